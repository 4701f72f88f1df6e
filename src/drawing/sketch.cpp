/*
 * Draws the beam sketch from one snapshot of the tables: ComputeSketchGeometry fixes the baseline,
 * scale and beam ends, then a SketchPainter draws the enabled dimension chains, the point loads,
 * the beam, the supports, the distributed loads and the horizontal loads, in that order. Every
 * stage sets its stage before reading cells. A cell that is no number throws StageStop, which
 * DrawBeamSketch catches to report the stage and row, leaving whatever was drawn so far. Band
 * coverage is built once, on first use, and is shared by point loads and supports. Diagrams are
 * allowed only when every stage finished.
 */
#include "drawing/sketch.h"

#include "drawing/primitives.h"
#include "model/numbers.h"
#include "model/readers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace GfxColors;

// The baseline lies a third of the height plus 100 px down, and the scale leaves 204 px of margin
// across the width. Example: width 828 and span 4.53 give a scale of 624 / 4.53; halfWidth is 414,
// beamPixels is 623, beamStartX is 414 - 311.5 truncated to 102, and beamEndX is 725.
SketchGeometry ComputeSketchGeometry(qint64 canvasWidth, qint64 canvasHeight, double spanLength)
{
    SketchGeometry geo;
    geo.spanLength = spanLength;
    geo.baselineY = static_cast<qint64>(static_cast<double>(canvasHeight) / 3 + 100);
    const auto halfWidth = static_cast<qint64>(static_cast<double>(canvasWidth) * 0.5);
    double scale = 0;
    if (spanLength > 0 && std::isfinite(spanLength))
        scale = static_cast<double>(canvasWidth - 204) / spanLength;
    // A span that is zero, negative or not finite leaves the geometry unusable, with both beam
    // ends at the centre; DrawBeamSketch then stops at the Span stage.
    if (scale == 0 || !std::isfinite(scale)) {
        geo.beamStartX = geo.beamEndX = halfWidth;
        return geo;
    }
    geo.usable = true;
    geo.pixelsPerMetre = scale;
    // The product can come out just below the width and is truncated: 4.53 m on 624 px gives 623.
    const auto beamPixels = static_cast<qint64>(spanLength * scale);
    geo.beamStartX = static_cast<qint64>(static_cast<double>(halfWidth) - static_cast<double>(beamPixels) * 0.5);
    geo.beamEndX = geo.beamStartX + beamPixels;
    return geo;
}

namespace {

// A cell text that is no number ends the sketch at the stage that read it.
struct StageStop
{
    SketchStage stage;
    int row;
};

// One dimension chain: its line, label baseline and extension lines.
struct Chain
{
    double lineY;
    double labelY;
    double extensionFrom; // where every extension line starts, away from the beam
    double endsTo;        // where the extension lines at the two beam ends stop
    double prev = 0;      // m, the position the next segment is measured from
    double lastX = 0;     // px, the last point drawn
};

// Which bands of one direction cover an x, in pixels, for many x: the bands'
// left ends sorted, with the rightmost right end among each prefix. A band
// covers x when left <= x <= right, both ends included; the right end is
// computed the way the asking stage computes it.
class BandCover
{
public:
    void add(double left, double right) { m_bands.push_back({left, right}); }

    void seal()
    {
        // seal must follow every add and come before any covers call. After sorting, m_reach[i] is
        // the largest right end among bands 0..i.
        std::sort(m_bands.begin(), m_bands.end(), [](const Band& a, const Band& b) { return a.left < b.left; });
        double reach = -std::numeric_limits<double>::infinity();
        m_reach.reserve(m_bands.size());
        for (const Band& band : m_bands) {
            if (band.right > reach) // a right end that is not a number covers nothing
                reach = band.right;
            m_reach.push_back(reach);
        }
    }

    bool covers(double x) const
    {
        // end is the first band starting right of x, so every band before it starts at or left of
        // x. x is covered when the largest right end in that prefix reaches x. Example: bands
        // [0,10] and [5,7] with x = 9 give a prefix of both and a reach of 10, so x is covered.
        const auto end = std::upper_bound(m_bands.begin(), m_bands.end(), x,
                                          [](double at, const Band& band) { return at < band.left; });
        // An empty prefix means no band starts at or left of x.
        return end != m_bands.begin() && m_reach[static_cast<size_t>(end - m_bands.begin()) - 1] >= x;
    }

private:
    struct Band
    {
        double left, right;
    };
    std::vector<Band> m_bands;
    std::vector<double> m_reach;
};

class SketchPainter
{
public:
    SketchPainter(Gfx& g, const PaintSnapshot& in, const SketchSettings& settings, const SketchGeometry& geo,
                  qint64 decimals)
        : g(g), in(in), settings(settings), geo(geo), decimals(decimals), bY(static_cast<double>(geo.baselineY)),
          H(static_cast<double>(settings.canvasHeight))
    {
    }

    // Later stages paint over earlier ones, so the beam line lies over the point-load arrows and
    // the bands lie over the supports.
    void draw()
    {
        if (settings.CheckBoxVertikalKraefte)
            pointLoadChain();
        if (settings.CheckBoxStreckenlasten)
            distributedLoadChain();
        if (settings.CheckBoxAuflager)
            supportChain();
        if (settings.EinzellastenAnzeigen)
            pointLoads();
        beamLine();
        if (settings.AuflagerAnzeigen)
            supports();
        if (settings.StreckenlastenAnzeigen)
            distributedLoads();
        horizontalLoads();
    }

private:
    // The stop carries the stage set by the caller, so each stage must set stage before its first
    // read.
    double number(const NumberCell& cell, int row) const
    {
        if (!cell.ok)
            throw StageStop{stage, row};
        return cell.value;
    }

    // The same pixel rule is used by every stage: metres times pixelsPerMetre, offset by the
    // integer beam start.
    double xOf(double metres) const { return metres * geo.pixelsPerMetre + static_cast<double>(geo.beamStartX); }
    double startX() const { return static_cast<double>(geo.beamStartX); }
    double endX() const { return static_cast<double>(geo.beamEndX); }

    // ----- dimension chains

    void tick(double x, double y) { DrawSquareWithDiagonal(g, x, y, 10, 4, 1); }

    void chainFrame(Chain& chain)
    {
        g.setColor(Grey);
        g.drawLine(startX() - 20, chain.lineY, endX() + 20, chain.lineY);
        g.drawLine(startX(), chain.extensionFrom, startX(), chain.endsTo);
        g.drawLine(endX(), chain.extensionFrom, endX(), chain.endsTo);
        tick(startX(), chain.lineY);
        // Resetting prev and lastX here makes each chain measure its first segment from the beam
        // start.
        chain.prev = 0;
        chain.lastX = startX();
    }

    void chainPoint(const Chain& chain, double x, double extensionTo)
    {
        g.drawLine(x, chain.extensionFrom, x, extensionTo);
        tick(x, chain.lineY);
    }

    void segmentLabel(const Chain& chain, double from, double to)
    {
        DrawCenteredText(g, FormatWithDecimalPlaces(to - from, decimals), ((from + to) * 0.5) * geo.pixelsPerMetre + startX(),
                         chain.labelY);
    }

    void finalLabel(const Chain& chain)
    {
        // The last segment runs from the last point to the span's end and is labelled only when it
        // is positive. Example: a span of 6 with the last point at 4 gives "2", centred between
        // lastX and endX.
        if (geo.spanLength - chain.prev > 0)
            DrawCenteredText(g, FormatWithDecimalPlaces(geo.spanLength - chain.prev, decimals), (chain.lastX + endX()) * 0.5,
                             chain.labelY);
    }

    void pointLoadChain()
    {
        stage = SketchStage::PointLoadChain;
        // The line lies 100 px above the axis, with labels 5 px higher. Extension lines start 115
        // px above the axis; they run to the axis at the beam ends and to 85 px above it at each
        // load.
        Chain chain{bY - 100, bY - 105, bY - 115, bY};
        chainFrame(chain);
        const auto& rows = in.pointLoads.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const double p = number(rows[i].position, i);
            // A load at or left of the beam start gets no point, but it still becomes the
            // reference for the next segment.
            if (!(p > 0)) {
                chain.prev = p;
                continue;
            }
            if (p - chain.prev > 0)
                segmentLabel(chain, chain.prev, p);
            const double x = xOf(p);
            chainPoint(chain, x, bY - 85);
            chain.prev = p;
            chain.lastX = x;
        }
        finalLabel(chain);
        tick(endX(), chain.lineY);
    }

    void distributedLoadChain()
    {
        stage = SketchStage::DistributedLoadChain;
        // This chain lies near the bottom of the canvas, 140 px up, and its extension lines start
        // 125 px up.
        Chain chain{H - 140, H - 145, H - 125, bY + 4};
        chainFrame(chain);
        const auto& rows = in.distributedLoads.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const double s = number(rows[i].start, i);
            const double length = number(rows[i].length, i);
            // An uplift band hangs below the axis: its extension lines reach its top edge.
            const double extensionTo = rows[i].uplift ? bY + 9 : bY - 1;
            // A start point is drawn for the first band, or for a band starting right of the beam
            // start. Any other band gets only its end point, and its segment is labelled from the
            // previous end.
            if (i == 0 || s > 0) {
                if (s - chain.prev > 0)
                    segmentLabel(chain, chain.prev, s);
                chainPoint(chain, xOf(s), extensionTo);
            }
            // A negative length puts the end left of the start: no segment label is drawn, but the
            // end point is drawn and becomes prev.
            const double e = length + s;
            if (e - s > 0)
                segmentLabel(chain, s, e);
            const double xe = xOf(e);
            chainPoint(chain, xe, extensionTo);
            chain.prev = e;
            chain.lastX = xe;
        }
        tick(endX(), chain.lineY);
        finalLabel(chain);
    }

    void supportChain()
    {
        stage = SketchStage::SupportChain;
        Chain chain{H - 60, H - 65, H - 45, bY + 4};
        chainFrame(chain);
        const auto& rows = in.supports.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const double p = number(rows[i].position, i);
            // A support at or left of the start is skipped entirely; unlike a point load, it
            // leaves prev unchanged.
            if (!(p > 0))
                continue;
            if (p - chain.prev > 0)
                segmentLabel(chain, chain.prev, p);
            const double x = xOf(p);
            chainPoint(chain, x, bY + 120);
            chain.prev = p;
            chain.lastX = x;
        }
        tick(endX(), chain.lineY);
        finalLabel(chain);
    }

    // ----- loads, beam and supports

    // Every point load and every support asks whether a band covers it, and
    // each asks every band in table order: a band whose start or length is no
    // number stops the stage at the first load that asks. Where all bands are
    // numbers, the answer comes from the bands sorted by their left ends.
    const CellRef& badBand() const { return m_badBand; }

    // The guard makes the work run once per painter. If any band's start or length is no number,
    // the covers stay empty and callers must check badBand first.
    void sortBands()
    {
        if (m_bandsSorted)
            return;
        m_bandsSorted = true;
        m_badBand = in.distributedLoads.firstBadCell({DistributedLoadColumn::Start, DistributedLoadColumn::Length});
        if (m_badBand)
            return;
        for (const DistributedLoadRow& band : in.distributedLoads.rows) {
            const double s = band.start.value, l = band.length.value;
            const double left = startX() + s * geo.pixelsPerMetre;
            (band.uplift ? m_upliftUnderLoads : m_downwardOverLoads).add(left, left + l * geo.pixelsPerMetre);
            if (band.uplift)
                m_upliftOverSupports.add(left, startX() + (s + l) * geo.pixelsPerMetre);
        }
        m_downwardOverLoads.seal();
        m_upliftUnderLoads.seal();
        m_upliftOverSupports.seal();
    }

    // Whether a band of the given direction covers x; its ends count as covered.
    bool pointLoadCovered(double x, bool uplift)
    {
        sortBands();
        // The stop names the point-load stage but the bad band's row.
        if (badBand())
            throw StageStop{stage, badBand().row};
        return (uplift ? m_upliftUnderLoads : m_downwardOverLoads).covers(x);
    }

    void pointLoads()
    {
        stage = SketchStage::PointLoads;
        const auto& rows = in.pointLoads.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const PointLoadRow& row = rows[i];
            const double p = number(row.position, i);
            const bool uplift = row.uplift;
            g.setColor(Black);
            const double x = startX() + p * geo.pixelsPerMetre;
            const bool covered = pointLoadCovered(x, uplift);

            // Arrows keep 5 px clear of a band of their own direction.
            const auto base = geo.baselineY;
            // A covered downward arrow spans 140 to 50 px above the axis, ending 5 px above a
            // band's top at 45 px. An uncovered one ends 5 px above the axis. A covered uplift
            // arrow starts 54 px below the axis, 5 px under a band's bottom at 49 px.
            const qint64 top = uplift ? (covered ? base + 54 : base + 9) : base - 140;
            const qint64 length = uplift ? (covered ? base - 180 : base - 130) : (covered ? 90 : 135);
            const double topY = static_cast<double>(top);
            const double endY = static_cast<double>(top + length);

            const double penBefore = g.penSize();
            g.setPenSize(2);
            if (!uplift)
                g.setColor(Black);
            // Shifting by half the pen centres the 2 px stroke on x.
            DrawArrow(g, x - g.penSize() / 2, topY, length, 15, 15, uplift);
            g.setPenSize(penBefore);

            const QString label = FormatWithDecimalPlaces(number(row.force, i), decimals) + QStringLiteral(" kN");
            g.setColor(Black);
            // The force label sits 25 px below an uplift arrow's end, or at a downward arrow's
            // top.
            g.drawText(label, x - g.textWidth(label) / 2, uplift ? endY + 25 : topY);

            const QString& name = row.name;
            g.setBold(true);
            const RowColor color = row.color;
            const double wn = g.textWidth(name);
            const double h = g.textHeight();
            // The name box sits above the force label for downward loads and below it for uplift
            // loads, padded by 5 px each side.
            const double boxTop = uplift ? endY + h + 5 : topY - 2 * h - 5;
            g.setColor(color);
            g.fillRoundRect(x - wn / 2 - 5, boxTop, wn + 10, h + 10, 10, 10);
            g.setColor(DarkerColor(color, 0.2));
            g.drawRoundRect(x - wn / 2 - 5, boxTop, wn + 10, h + 10, 10, 10);
            g.setColor(Black);
            g.drawText(name, x - wn / 2, uplift ? endY + 2 * h + 5 : topY - h - h / 6);
            g.setBold(false);
        }
    }

    void beamLine()
    {
        g.setPenSize(4);
        g.setColor(Black);
        // With square caps the stroke covers beamStartX - 2 to beamEndX - 2.
        g.drawLine(startX(), bY, endX() - 4, bY);
        g.setPenSize(1);
    }

    // The scan stops at the first uplift band that covers x: a band after it
    // whose start or length is no number is never read.
    bool supportUnderUpliftBand(double x)
    {
        sortBands();
        // Without a bad band the sorted cover answers. Otherwise bands are scanned in table order,
        // so a bad cell before the first covering uplift band stops the Supports stage at that
        // band's row.
        if (!badBand())
            return m_upliftOverSupports.covers(x);
        const auto& bands = in.distributedLoads.rows;
        for (int k = 0; k < bands.size(); ++k) {
            const double s = number(bands[k].start, k);
            const double l = number(bands[k].length, k);
            if (bands[k].uplift && startX() + s * geo.pixelsPerMetre <= x && x <= startX() + (s + l) * geo.pixelsPerMetre)
                return true;
        }
        return false;
    }

    void supports()
    {
        stage = SketchStage::Supports;
        const auto& rows = in.supports.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const SupportRow& row = rows[i];
            const double p = number(row.position, i);
            const double x = startX() + p * geo.pixelsPerMetre;
            // Clear of an uplift band, which reaches 49 px below the axis.
            const double y = (supportUnderUpliftBand(x) ? bY + 49 : bY) + 4;
            // A false return from the triangle drawing stops the stage at this support's row.
            if (!DrawTriangleDirect(g, x, y, row.name, row.reaction, settings.SummeVertikalerKraefte, row.roller,
                                    decimals, row.color, static_cast<qint64>(g.fontSize())))
                throw StageStop{stage, i};
        }
    }

    void bandArrows(double left, double top, double inner, bool uplift)
    {
        // The count is floor(inner / 25), with arrows spaced inner / (count + 1). Example: an
        // inner width of 100 gives 4 arrows 20 px apart, at left + 22 to left + 82.
        const double count = std::floor(inner / 25);
        // The negated test also returns for a width that is NaN or negative.
        if (!(count >= 1))
            return;
        const double spacing = inner / (count + 1);
        // Only the arrows that can touch the canvas: an imported band may be
        // millions of pixels long.
        const double first = std::max(1.0, std::ceil((-10 - left - 2) / spacing));
        const double last = std::min(count, std::floor((g.width() + 10 - left - 2) / spacing));
        if (!(first <= last))
            return;
        const auto arrows = static_cast<qint64>(last - first) + 1;
        // Uplift arrows point up, with the tip 5 px below the band's top; downward arrows point
        // down to 35 px below it.
        const double tip = uplift ? top + 5 : top + 35;
        const double tail = uplift ? top + 35 : top + 5;
        const double barbs = uplift ? top + 10 : top + 30;
        for (qint64 n = 0; n < arrows; ++n) {
            const double ax = left + 2 + (first + static_cast<double>(n)) * spacing;
            g.drawLine(ax, tail, ax, tip);
            g.drawLine(ax - 5, barbs, ax, tip);
            g.drawLine(ax + 5, barbs, ax, tip);
        }
    }

    void distributedLoads()
    {
        stage = SketchStage::DistributedLoads;
        const auto& rows = in.distributedLoads.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const DistributedLoadRow& row = rows[i];
            const double intensity = number(row.intensity, i);
            const double start = number(row.start, i);
            const double length = number(row.length, i);
            const bool uplift = row.uplift;
            const RowColor color = row.color;

            const double left = start * geo.pixelsPerMetre + startX();
            const double width = length * geo.pixelsPerMetre;
            const double right = left + width;
            // Uplift bands fill 9 to 49 px below the axis; downward bands fill 45 to 5 px above
            // it.
            const double top = uplift ? bY + 9 : bY - 45;

            g.setColor(color);
            g.fillRect(left, top, width, 40);
            g.setColor(Black);
            g.setPenSize(2);
            g.drawRect(left, top, width, 40);
            g.setPenSize(1);

            // Centred by its regular width although it is drawn bold.
            const QString label = row.name + QStringLiteral(" = ") + FormatWithDecimalPlaces(intensity, decimals)
                                  + QStringLiteral(" kN/m");
            const double labelWidth = g.textWidth(label);
            const double lineHeight = g.textHeight();
            const double ascent = g.textAscent();

            g.setColor(DarkerColor(color, 0.2));
            g.setPenSize(2);
            // Arrows fill the band inside a 2 px margin on each side.
            bandArrows(left, top, right - left - 4, uplift);

            g.setPenSize(1);
            g.setBold(true);
            g.setColor(Black);
            // top + 20 is the band's middle; subtracting half the line height and adding the
            // ascent gives the baseline that centres the text vertically.
            g.drawText(label, (left + right) / 2 - labelWidth / 2, top + 20 - lineHeight / 2 + ascent);
            g.setBold(false);
        }
    }

    void horizontalLoads()
    {
        stage = SketchStage::HorizontalLoads;
        const auto& rows = in.horizontalLoads.rows;
        for (int i = 0; i < rows.size(); ++i) {
            const HorizontalLoadRow& row = rows[i];
            const double force = number(row.force, i);
            const double position = number(row.position, i);
            const double height = number(row.height, i);
            const bool toTheRight = row.positive;
            const double x = xOf(position);
            // The height in metres is drawn above the axis at the beam's own scale.
            const double y = bY - height * geo.pixelsPerMetre;

            g.setColor(toTheRight ? Red : Black);
            DrawArrowHorizontal(g, x, y, toTheRight);
            DrawCenteredText(g, FormatWithDecimalPlaces(force, decimals) + QStringLiteral(" kN"), x, y - 20);
            g.setBold(true);
            DrawTextWithBackground(g, row.name, x, y, row.color);
            g.setBold(false);
        }
    }

    Gfx& g;
    const PaintSnapshot& in;
    const SketchSettings& settings;
    const SketchGeometry& geo;
    const qint64 decimals;
    const double bY; // baselineY
    const double H;  // canvas height
    SketchStage stage = SketchStage::None;

    bool m_bandsSorted = false;
    CellRef m_badBand;
    BandCover m_downwardOverLoads, m_upliftUnderLoads, m_upliftOverSupports;
};

} // namespace

// Every table and text cell is read once into a snapshot, so all stages see the same values.
PaintSnapshot SketchInputs::snapshot() const
{
    return ReadPaintSnapshot(supports, pointLoads, horizontalLoads, distributedLoads, spanText, decimalsText,
                             fontSizeText);
}

SketchResult DrawBeamSketch(Gfx& g, const SketchInputs& in)
{
    return DrawBeamSketch(g, in.snapshot(), in.settings);
}

SketchResult DrawBeamSketch(Gfx& g, const PaintSnapshot& in, const SketchSettings& settings)
{
    SketchResult result;
    // Without a font size nothing is drawn, not even the background.
    if (!in.fontSize) {
        result.stoppedAt = SketchStage::FontSize;
        return result;
    }

    g.setAntiAliasing(true);
    g.setSquareCaps(true);
    g.setPenSize(1);
    g.setFontSize(static_cast<double>(*in.fontSize));
    g.setBold(false);

    g.setColor(White);
    // The fill covers the whole context, while the grey frame uses the configured canvas size.
    g.fillRect(0, 0, g.width(), g.height());
    g.setColor(Grey);
    g.drawRect(0, 0, static_cast<double>(settings.canvasWidth), static_cast<double>(settings.canvasHeight));
    DrawAxes(g);

    // A span that fails to parse is replaced by 1 m and flagged, so the sketch is still drawn.
    double span = 1;
    if (in.span)
        span = *in.span;
    else
        result.spanCheckFailed = true;
    result.geometry = ComputeSketchGeometry(settings.canvasWidth, settings.canvasHeight, span);
    if (!result.geometry.usable) {
        result.stoppedAt = SketchStage::Span;
        return result;
    }

    // Missing decimals stop the sketch after the background and axes are drawn.
    if (!in.decimals) {
        result.stoppedAt = SketchStage::Decimals;
        return result;
    }

    try {
        // A StageStop from any stage leaves diagramsAllowed false and records where drawing ended.
        SketchPainter(g, in, settings, result.geometry, *in.decimals).draw();
    } catch (const StageStop& stop) {
        result.stoppedAt = stop.stage;
        result.stoppedAtRow = stop.row;
        return result;
    }
    // This is reached only when every enabled stage read all its rows.
    result.diagramsAllowed = true;
    return result;
}
