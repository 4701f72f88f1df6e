/*
 * Draws small reusable figures on any Gfx: arrows, axes, centred or backed labels, a diagonal
 * mark, and a support triangle with its reaction value, share and arrow. All of them change the
 * Gfx's shared state (pen size, colour, bold, anti-aliasing, font size); some put back what they
 * changed, others leave it set for the calls that follow. DrawTriangleDirect draws the support and
 * its name first, then the reaction label, share and a DrawArrow.
 */
#include "drawing/primitives.h"

#include "model/finite.h"
#include "model/numbers.h"
#include "model/windowstate.h"

#include <cmath>

using namespace GfxColors;

// Scales each channel by 1 - factor, truncated toward zero, and sets the fourth field to 0; red
// 200 with factor 0.25 gives 150.
RowColor DarkerColor(const RowColor& color, double factor)
{
    const double keep = 1 - factor;
    return RowColor{static_cast<int>(color.red * keep), static_cast<int>(color.green * keep),
                    static_cast<int>(color.blue * keep), 0};
}

// The shaft runs from y + 5 to y + length - 5, and the head's tip sits at y (up) or y + length
// (down). The head is shifted right by half the pen size. With length 100 and head length 15, a
// down head spans y + 85 to y + 100.
void DrawArrow(Gfx& g, double x, double y, qint64 length, double headWidth, double headLength, bool up)
{
    g.setAntiAliasing(true);
    const double len = static_cast<double>(length);
    g.drawLine(x, y + 5, x, y + len - 5);
    const double hx = x + g.penSize() / 2;
    const double w = headWidth / 2;
    if (up)
        g.fillPolygon({QPointF(hx, y), QPointF(hx - w, y + headLength), QPointF(hx + w, y + headLength)});
    else
        g.fillPolygon({QPointF(hx, y + len), QPointF(hx - w, y + len - headLength), QPointF(hx + w, y + len - headLength)});
}

// The direction comes from s: a 15 px shaft, then two 5 px barbs that go back from its tip.
void DrawArrowHorizontal(Gfx& g, double x, double y, bool toTheRight)
{
    const double s = toTheRight ? 1 : -1;
    g.drawLine(x, y, x + s * 15, y);
    g.drawLine(x + s * 15, y, x + s * 10, y - 5);
    g.drawLine(x + s * 15, y, x + s * 10, y + 5);
}

// The axes lie 10 px in from the edges. Pen size goes to 1 afterwards, not to what it was, and the
// colour is left black.
void DrawAxes(Gfx& g)
{
    const double w = g.width(), h = g.height();
    g.setPenSize(2);
    g.setColor(Black);
    g.drawLine(10, h - 10, w - 10, h - 10);
    g.drawLine(w - 20, h - 15, w - 10, h - 10);
    g.drawLine(w - 20, h - 5, w - 10, h - 10);
    g.drawText(QStringLiteral("X"), (w - g.textWidth(QStringLiteral("X"))) / 2, h - 15);
    g.drawLine(10, h - 10, 10, 10);
    g.drawLine(5, 20, 10, 10);
    g.drawLine(15, 20, 10, 10);
    g.drawText(QStringLiteral("Z"), 15, (h - g.textHeight()) / 2);
    g.setPenSize(1);
}

// True when text of that width, centred on centreX, lies within 0..width. Width 20 centred at 5
// starts at -5, so it fails.
static bool fitsWidth(const Gfx& g, double centreX, double textWidth)
{
    return centreX - textWidth / 2 >= 0 && centreX + textWidth / 2 <= g.width();
}

// Text that does not fit is left out, with nothing drawn in its place.
void DrawCenteredText(Gfx& g, const QString& text, double centreX, double y)
{
    const double w = g.textWidth(text);
    if (fitsWidth(g, centreX, w))
        g.drawText(text, centreX - w / 2, y);
}

// Direction 1 draws bottom-left to top-right and 0 draws top-left to bottom-right; any other value
// draws nothing, but pen and colour are still put back.
void DrawSquareWithDiagonal(Gfx& g, double x, double y, double size, double penWidth, qint64 direction)
{
    const double penBefore = g.penSize();
    const RowColor colorBefore = g.color();
    g.setPenSize(penWidth);
    g.setColor(Black);
    const double left = x - size / 2 - 2;
    const double top = y - size / 2 - 1;
    if (direction == 1)
        g.drawLine(left, top + size, left + size, top);
    else if (direction == 0)
        g.drawLine(left, top, left + size, top + size);
    g.setPenSize(penBefore);
    g.setColor(colorBefore);
}

void DrawTextWithBackground(Gfx& g, const QString& text, double centreX, double y, const RowColor& background)
{
    const double w = g.textWidth(text);
    const double h = g.textHeight();
    g.setColor(background);
    const double left = centreX - w / 2;
    // The background, padded by 5 on each side, is filled even when the text is then left out.
    g.fillRoundRect(left - 5, y - h - 5, w + 10, h + 10, 10, 10);
    g.setColor(Black);
    if (fitsWidth(g, centreX, w))
        g.drawText(text, left, y - h / 2 + 5);
}

bool DrawTriangleDirect(Gfx& g, double x, double y, const QString& name, const QString& reactionText, double total,
                        bool roller, qint64 decimals, const RowColor& fill, qint64 fontSize)
{
    return DrawTriangleDirect(g, x, y, name, ReadReactionCell(reactionText), total, roller, decimals, fill, fontSize);
}

bool DrawTriangleDirect(Gfx& g, double x, double y, const QString& name, const ReactionCell& reaction, double total,
                        bool roller, qint64 decimals, const RowColor& fill, qint64 fontSize)
{
    g.setAntiAliasing(true);
    g.setFontSize(static_cast<double>(fontSize));
    const RowColor colorBefore = g.color();
    // A roller lowers the ground line by 2 * r = 10 below the triangle's base.
    const double r = roller ? 5 : 0;

    g.setColor(fill);
    g.fillPolygon({QPointF(x, y), QPointF(x - 15, y + 20), QPointF(x + 15, y + 20)});
    g.setColor(Black);
    g.drawLine(x, y, x - 15, y + 20);
    g.drawLine(x - 15, y + 20, x + 15, y + 20);
    g.drawLine(x + 15, y + 20, x, y);

    const double ground = y + 20 + 2 * r;
    g.drawLine(x - 30, ground, x + 30, ground);
    const double angle = WindowState::PI * (-40) / 180;
    // Five hatch strokes, 12 px apart, each 15 long at -40°, so they slant down and to the right
    // of the ground line.
    for (int i = 0; i < 5; ++i) {
        const double s = (x - 30) + i * 60 / 5;
        g.drawLine(s, ground, s + 15 * std::cos(angle), ground - 15 * std::sin(angle));
    }

    // The width is measured before bold is set, in whatever weight the font had then.
    const double nameWidth = g.textWidth(name);
    g.setColor(Black);
    g.setBold(true);
    g.setFontSize(static_cast<double>(fontSize));
    const double nameY = std::trunc(ground + 30);
    g.drawText(name, std::trunc(x - std::trunc(nameWidth) * 0.5), nameY);

    // No reaction computed for this support (more than two supports).
    if (reaction.state != ReactionCell::State::None) {
        // Returns at once, leaving pen, bold and colour as set above; only the support and its
        // name have been drawn.
        if (reaction.state == ReactionCell::State::NotANumber)
            return false;
        const double v = reaction.value;
        const RowColor signColor = v < 0 ? Red : Black;

        const QString label = FormatWithDecimalPlaces(v, decimals) + QStringLiteral(" kN");
        const double labelLeft = std::trunc(x - std::trunc(g.textWidth(label)) * 0.5);
        const double labelY = std::trunc(nameY + g.textHeight());
        g.drawText(label, labelLeft, labelY);
        g.setColor(signColor);
        g.drawText(label, labelLeft, labelY);

        g.setColor(RowColor{20, 90, 50, 0});
        // Percent of total: v = 5 with total 20 gives 25. A zero total gives ±100 by the sign of
        // v.
        const double share = total != 0 ? v / total * 100 : (v < 0 ? -100 : 100);
        const double shareY = std::trunc(labelY + g.textHeight());
        // A total close to zero can make the share overflow: then it is left out.
        if (AllFinite({share})) {
            const QString shareText = FormatWithDecimalPlaces(share, decimals) + QStringLiteral("%");
            g.drawText(shareText, x - g.textWidth(shareText) / 2, shareY);
        }

        g.setColor(signColor);
        g.setPenSize(2);
        const auto bottom = static_cast<qint64>(g.height());
        // Shaft length bottom - 40 - shareY, starting at shareY + 5, so the arrow ends 35 px above
        // the bottom. It points up when v >= 0.
        DrawArrow(g, x - 0.5, shareY + 5, bottom - 40 - static_cast<qint64>(shareY), 15, 15, v >= 0);
    }

    g.setPenSize(1);
    g.setBold(false);
    g.setColor(colorBefore);
    return true;
}
