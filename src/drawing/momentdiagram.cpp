#include "drawing/momentdiagram.h"

#include "drawing/primitives.h"
#include "drawing/shearforces.h"
#include "model/numbers.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const RowColor DotColour{0, 0, 255, 0};
const RowColor SaggingBox{0, 0, 255, 200};
const RowColor HoggingBox{255, 0, 0, 200};
const RowColor CurveColour{0, 100, 255, 170};
constexpr double LabelThreshold = 0.1; // kNm

// Whether distributed loads cover more than half of the segment from xp to
// x: the share that each load covers, added in the order of the loads (loads
// that overlap count twice). Found without a walk through every load where
// that gives the same sum.
class BandCover
{
public:
    BandCover(const DiagramFrame& frame, const QList<ShearLoads::DistributedLoad>& bands)
    {
        m_starts.reserve(bands.size());
        m_ends.reserve(bands.size());
        for (const ShearLoads::DistributedLoad& band : bands) {
            const double xa = frame.xOf(band.start);
            const double xb = frame.xOf(band.start + band.length);
            m_starts.push_back(xa);
            m_ends.push_back(xb);
            // A load that ends left of its start covers a negative share.
            m_ordered = m_ordered && std::isfinite(xa) && std::isfinite(xb) && xa <= xb;
        }
        if (!m_ordered)
            return;
        m_byStart = sortedIndices(m_starts);
        m_byEnd = sortedIndices(m_ends);
        double furthest = -std::numeric_limits<double>::infinity();
        for (int i : m_byStart) {
            furthest = std::max(furthest, m_ends[i]);
            m_furthestEndByStart.push_back(furthest);
        }
    }

    bool moreThanHalf(double xp, double x) const
    {
        if (!m_ordered || !(x > xp))
            return share(xp, x, [n = m_starts.size()](const auto& add) {
                for (size_t i = 0; i < n; ++i)
                    add(static_cast<int>(i));
            }) > 0.5;
        // Every share is then at least 0, so the sum never falls: one load
        // over the whole segment adds exactly 1 to it.
        const auto startsUpTo = std::upper_bound(m_byStart.begin(), m_byStart.end(), xp,
                                                 [&](double v, int i) { return v < m_starts[i]; });
        if (startsUpTo != m_byStart.begin() && m_furthestEndByStart[startsUpTo - m_byStart.begin() - 1] >= x)
            return true;
        // Otherwise every load that reaches into the segment begins or ends inside it.
        std::vector<int> inside;
        const auto collect = [&](const std::vector<int>& sorted, const std::vector<double>& at) {
            auto it = std::upper_bound(sorted.begin(), sorted.end(), xp, [&](double v, int i) { return v < at[i]; });
            for (; it != sorted.end() && at[*it] < x; ++it)
                inside.push_back(*it);
        };
        collect(m_byStart, m_starts);
        collect(m_byEnd, m_ends);
        std::sort(inside.begin(), inside.end());
        inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
        return share(xp, x, [&](const auto& add) {
            for (int i : inside)
                add(i);
        }) > 0.5;
    }

private:
    static std::vector<int> sortedIndices(const std::vector<double>& values)
    {
        std::vector<int> indices(values.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<int>(i);
        std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) { return values[a] < values[b]; });
        return indices;
    }

    // The sum over the loads that each(add) names, in ascending order.
    template <class Each>
    double share(double xp, double x, const Each& each) const
    {
        const double w = std::abs(x - xp);
        double share = 0;
        each([&](int i) {
            const double xa = m_starts[i], xb = m_ends[i];
            if (xa < x && xb > xp)
                share += (std::min(x, xb) - std::max(xp, xa)) / w;
        });
        return share;
    }

    std::vector<double> m_starts, m_ends; // px, in the order of the loads
    bool m_ordered = true;                // every load ends right of its start, all finite
    std::vector<int> m_byStart, m_byEnd;  // load indices by start and by end
    std::vector<double> m_furthestEndByStart; // the furthest end among the first k loads by start
};

void drawLabel(Gfx& g, double x, double y, double moment, qint64 decimals, QList<QRectF>& placed)
{
    const QString magnitude = FormatWithDecimalPlaces(std::abs(moment), decimals);
    const QString text = moment < 0 ? QStringLiteral("-") + magnitude : magnitude;
    const double tw = g.textWidth(text), th = g.textHeight();
    const RowColor box = moment >= 0 ? SaggingBox : HoggingBox;
    const std::optional<QRectF> place = PlaceLabelBox(x, y, tw, th, placed);
    if (!place)
        return;
    g.setColor(box);
    g.fillRoundRect(place->left(), place->top(), place->width(), place->height(), 3, 3);
    g.setColor(DarkerColor(box, 0.5));
    g.drawRoundRect(place->left(), place->top(), place->width(), place->height(), 3, 3);
    g.drawText(text, place->left() + (place->width() - tw) / 2, place->top() + th - th / 6);
}

} // namespace

void DrawMomentDiagram(Gfx& g, const DiagramFrame& frame, const ShearModel& model, const MomentValues& moments,
                       const QList<ShearLoads::DistributedLoad>& distributedLoads, qint64 decimals, qint64 fontSize,
                       double canvasHeight, bool shown)
{
    g.setAntiAliasing(true);
    g.setSquareCaps(true);
    g.setFontSize(static_cast<double>(fontSize));
    if (!shown)
        return;

    DrawDiagramDimensionChain(g, frame.beamStartX, frame.spanLength, model.keptPieces(), decimals, canvasHeight);

    // Dots and labels point by point, the curve over them at the end.
    QPainterPath curve;
    QList<QRectF> placed;
    const BandCover cover(frame, distributedLoads);
    double xp = 0, yp = 0;
    for (qsizetype i = 0; i < moments.points.size(); ++i) {
        const double x = moments.points[i].x;
        double moment = moments.points[i].moment;
        if (!(std::abs(moment) > LabelThreshold))
            moment = 0;
        // Sagging moments hang below the beam line.
        const double y = frame.baselineY + moment * moments.scale;
        g.setColor(DotColour);
        g.fillOval(x - 3, y - 3, 6, 6);
        if (moment != 0)
            drawLabel(g, x, y, moment, decimals, placed);

        if (i == 0) {
            curve.moveTo(x, y);
        } else if (x != xp && cover.moreThanHalf(xp, x)) {
            curve.cubicTo(QPointF(xp, yp), QPointF((xp + x) / 2, std::max(yp, y)), QPointF(x, y));
        } else {
            curve.lineTo(x, y);
        }
        xp = x;
        yp = y;
    }
    g.setColor(CurveColour);
    g.setPenSize(4);
    g.drawPath(curve);
    g.setPenSize(1);
}

QString MomentLog(const MomentValues& moments, double maxMomentWert, double maxQuerkraftWert, qint64 decimals)
{
    const auto F = [decimals](double v) { return FormatWithDecimalPlaces(v, decimals); };
    const QString eol = LineEnd();
    QString log = QStringLiteral("Berechnung der Momente aus den Querkraftflächen:") + eol;
    // Every change of the running moment, so that each line begins with the
    // result of the line before it.
    qsizetype n = 0;
    for (const MomentStep& step : moments.steps) {
        const QString name = step.couples.isEmpty() ? QString::number(++n) : QStringLiteral("aus ") + step.couples;
        log += QStringLiteral("Moment ") + name + QStringLiteral(": (") + F(step.before) + QStringLiteral(" kNm) + (")
               + F(step.change) + QStringLiteral(" kNm) = ") + F(step.after) + QStringLiteral(" kNm") + eol;
    }
    log += eol;
    log += QStringLiteral(" Das Maximale Feldmoment (Mmax) beträgt: ") + F(maxMomentWert) + QStringLiteral(" kNm") + eol;
    log += QStringLiteral(" Die Maximale Querkraft (Vmax) beträgt: ") + F(maxQuerkraftWert) + QStringLiteral(" kN") + eol;
    return log;
}
