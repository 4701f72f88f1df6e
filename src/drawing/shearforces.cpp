/*
 * Paints the shear force diagram from a ShearModel that has already been computed. The area pieces
 * are filled first, then the shear line goes over them. Next come the rounded area labels of the
 * kept pieces and the dimension chain. Last comes a dot for each distinct point, with a value
 * label set where it overlaps no earlier value label. The value labels of one call share a list of
 * placed boxes that PlaceLabelBox grows; area labels are not in it. Later drawing covers earlier
 * drawing, so the order of these steps decides what stays visible. A DiagramLog, when given,
 * receives a line per step.
 */
#include "drawing/shearforces.h"

#include "drawing/primitives.h"
#include "model/numbers.h"

#include <QPainterPath>

#include <cmath>

namespace {

const RowColor ShearLineColour{128, 0, 128, 150};
const RowColor PointColour{0, 0, 255, 0};
const RowColor ValueBoxColour{0, 0, 0, 128};
// A point whose absolute value is at most this gets a dot but no label.
constexpr double LabelThreshold = 0.01; // kN

// Boxes that only share an edge or a corner do not overlap.
bool overlap(const QRectF& a, const QRectF& b)
{
    // With strict comparisons, a box spanning x 0 to 10 and one spanning x 10 to 20 do not
    // overlap.
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// The value with the sign a reader expects: the model counts downward loads
// positive, the labels show the usual shear sign.
QString signedLabel(double value, qint64 decimals, bool minus)
{
    // The sign of value itself is dropped; the caller decides it. Value points pass value > 0, so
    // a point value of 3 is shown as -3.
    const QString magnitude = FormatWithDecimalPlaces(std::abs(value), decimals);
    return minus ? QStringLiteral("-") + magnitude : magnitude;
}

// A piece whose corners share one x (the vertical jump at a load) or one y
// has no inside: filling it would paint no pixel.
bool flat(const QList<QPointF>& corners)
{
    // An empty list leaves both flags true, so it counts as flat and is never handed to outline,
    // which reads its first corner.
    bool sameX = true, sameY = true;
    for (const QPointF& corner : corners) {
        sameX = sameX && corner.x() == corners.first().x();
        sameY = sameY && corner.y() == corners.first().y();
    }
    return sameX || sameY;
}

QPainterPath outline(const QList<QPointF>& corners)
{
    // The path is left open; filling it closes it from the last corner back to the first.
    QPainterPath path(corners.first());
    for (qsizetype i = 1; i < corners.size(); ++i)
        path.lineTo(corners[i]);
    return path;
}

void drawAreaLabel(Gfx& g, const AreaPiece& piece, qint64 decimals)
{
    const QString text = signedLabel(piece.area, decimals, piece.area < 0);
    const double tw = g.textWidth(text);
    const double th = g.textHeight();
    // The box is padded 5 px left and right and 3 px above and below. For a 36 px wide, 20 px high
    // text it is 46 by 26, centred on the label point.
    const double w = tw + 10, h = th + 6;
    const double left = piece.labelX - w / 2, top = piece.labelY - h / 2;
    g.setColor(piece.colour);
    g.fillRoundRect(left, top, w, h, 3, 3);
    // The border and the text that follows are both in the piece colour darkened by half.
    g.setColor(DarkerColor(piece.colour, 0.5));
    g.drawRoundRect(left, top, w, h, 3, 3);
    g.drawText(text, left + 5, piece.labelY + g.textHeight() * 0.25);
}

double drawValuePoints(Gfx& g, const ShearModel& model, qint64 decimals, DiagramLog* log)
{
    if (log)
        log->line(QStringLiteral("Zeichnen der blauen Punkte mit Kräften..."));
    SpotSet drawn;
    QList<QRectF> placed;
    double largest = 0;
    for (const ShearPoint& point : model.points) {
        const QString text = signedLabel(point.value, decimals, point.value > 0);
        // The largest value is taken before the duplicate check, so a point at a spot that is
        // already dotted still counts.
        largest = std::max(largest, std::abs(point.value));
        // A repeated spot gets neither a dot nor a label.
        if (!drawn.insert(point.x, point.y))
            continue;
        g.setColor(PointColour);
        g.fillOval(point.x - 3, point.y - 3, 6, 6);
        // The negated form also skips a NaN value.
        if (!(std::abs(point.value) > LabelThreshold))
            continue;
        const double tw = g.textWidth(text), th = g.textHeight();
        const std::optional<QRectF> box = PlaceLabelBox(point.x, point.y, tw, th, placed);
        if (!box)
            continue;
        g.setColor(ValueBoxColour);
        g.fillRoundRect(box->left(), box->top(), box->width(), box->height(), 3, 3);
        g.setColor(GfxColors::White);
        // The text is centred across the box. For th 20 and a box height of 26, the baseline lies
        // at top + 23 - 3.33, which is top + 19.67.
        g.drawText(text, box->left() + (box->width() - tw) / 2, box->top() + (box->height() + th) / 2 - th / 6);
        if (log)
            log->line(QStringLiteral("Gezeichneter blauer Punkt: X=") + log->number(point.x) + QStringLiteral(", Y=")
                      + log->number(point.y) + QStringLiteral(", Kraft: ") + log->number(point.value));
    }
    return largest;
}

} // namespace

std::optional<QRectF> PlaceLabelBox(double anchorX, double anchorY, double textWidth, double textHeight,
                                    QList<QRectF>& placed)
{
    const double w = textWidth + 10, h = textHeight + 6;
    // Each move changes the offset that the moves before it left.
    static constexpr double moves[8][2] = {{5, 0}, {-5, -0.5}, {0, -0.5}, {-5, 0.5},
                                           {5, -0.5}, {-5, 0.5}, {5, 0.5}, {-5, -0.5}};
    // The first candidate starts 5 px right of the anchor and is centred on it vertically.
    double ox = 5, oy = -h / 2;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QRectF candidate(anchorX + ox, anchorY + oy, w, h);
        // Labels are placed from left to right: the latest boxes are the likely obstacles.
        bool free = true;
        // The check stops at the first overlap it finds.
        for (auto it = placed.crbegin(); it != placed.crend() && free; ++it)
            free = !overlap(candidate, *it);
        if (free) {
            placed.append(candidate);
            return candidate;
        }
        // The offsets add up over the attempts. From (5, -h/2) they go to (10, -h/2), then (5,
        // -h), then (5, -1.5h), then (0, -h). Each full round of eight moves shifts the box 5 px
        // left and h/2 up.
        ox += moves[attempt % 8][0];
        oy += moves[attempt % 8][1] * h;
    }
    return std::nullopt;
}

void DrawDiagramDimensionChain(Gfx& g, double beamStartX, double spanLength, const QList<AreaPiece>& pieces,
                               qint64 decimals, double canvasHeight)
{
    const double B = beamStartX, L = spanLength;
    // The margins are taken as equal on both sides. For a width of 800 and B = 50, U is 700 and
    // the right end E is 750.
    const double U = g.width() - 2 * B;
    const double E = U + B;
    const auto tick = [&](double x) { DrawSquareWithDiagonal(g, x, 50, 10, 4, 1); };
    const auto extension = [&](double x) { g.drawLine(x, 35, x, canvasHeight - 50); };
    // A stretch's text stands 5 px left of its middle.
    const auto stretchText = [&](double from, double to, double metres) {
        const QString text = FormatWithDecimalPlaces(metres, decimals);
        g.drawText(text, (from + to) * 0.5 - (g.textWidth(text) + 10) * 0.5, 45);
    };

    g.setColor(GfxColors::Grey);
    g.drawLine(B - 15, 50, E + 15, 50);
    tick(B);
    extension(B);
    if (!pieces.isEmpty()) {
        // The left end of the first piece is its right end less its width scaled to pixels. For L
        // = 10 m, U = 700, a width of 2 m and rightEndX = 330, xL is 330 - 140 = 190.
        const double xL = pieces.first().rightEndX - pieces.first().width / L * U;
        extension(xL);
        tick(xL);
        // The stretches at both ends are measured in metres: a first piece that
        // begins at the beam's start has none, whatever the pixels' rounding.
        const double d = pieces.first().leftPosition;
        if (d > 0)
            stretchText(B, xL, d);
    }
    for (const AreaPiece& piece : pieces) {
        const QString text = FormatWithDecimalPlaces(piece.width, decimals);
        g.setColor(GfxColors::Grey);
        // Subtracting half of tw + 10 and then adding 5 centres each piece's width text exactly on
        // its labelX.
        g.drawText(text, piece.labelX - (g.textWidth(text) + 10) / 2 + 5, 45);
        extension(piece.rightEndX);
        tick(piece.rightEndX);
    }
    tick(E);
    extension(E);
    if (!pieces.isEmpty()) {
        const double xR = pieces.last().rightEndX;
        // The right stretch is measured in metres from the last piece's right position, for the
        // same reason as the left one.
        const double d = L - pieces.last().rightPosition;
        if (d > 0)
            stretchText(xR, E, d);
    }
}

double DrawShearForces(Gfx& g, const DiagramFrame& frame, const ShearModel& model, qint64 decimals, qint64 fontSize,
                       double canvasHeight, DiagramLog* stepLog)
{
    g.setAntiAliasing(true);
    g.setSquareCaps(true);
    g.setFontSize(static_cast<double>(fontSize));

    // Every piece with an inside is filled, also those too small to keep; the
    // line goes over all fills.
    if (stepLog)
        stepLog->line(QStringLiteral("Zeichnen der roten Linien und Füllen der Flächen..."));
    // model.points must not be empty, because the line starts at its first point.
    QPainterPath line(QPointF(model.points.first().x, model.points.first().y));
    for (qsizetype k = 1; k < model.points.size(); ++k)
        line.lineTo(model.points[k].x, model.points[k].y);
    // The line ends by dropping to the baseline at the diagram's end.
    line.lineTo(model.diagramEndX, frame.baselineY);
    for (const AreaPiece& piece : model.pieces) {
        if (flat(piece.corners))
            continue;
        g.setColor(piece.colour);
        g.fillPath(outline(piece.corners));
    }
    // The line is drawn after all fills so that it lies on top of them.
    g.setColor(ShearLineColour);
    g.setPenSize(2);
    g.drawPath(line);
    // The pen is reset so that the area labels and the dimension chain are drawn 1 px wide.
    g.setPenSize(1);
    if (stepLog)
        stepLog->line(QStringLiteral("Zeichnen der roten Linie und Füllen der Flächen abgeschlossen."));

    // Only kept pieces get a label and ticks in the chain; the small ones were still filled above.
    const QList<AreaPiece> kept = model.keptPieces();
    for (const AreaPiece& piece : kept)
        drawAreaLabel(g, piece, decimals);
    DrawDiagramDimensionChain(g, frame.beamStartX, frame.spanLength, kept, decimals, canvasHeight);
    if (stepLog) {
        stepLog->append(AreaLog(model, decimals));
        stepLog->line(QString());
    }

    // The value points come last so that their dots and labels cover the line and the areas.
    const double largest = drawValuePoints(g, model, decimals, stepLog);
    if (stepLog)
        stepLog->line(QStringLiteral("Maximale tatsächliche Querkraft: ") + stepLog->number(largest));
    return largest;
}
