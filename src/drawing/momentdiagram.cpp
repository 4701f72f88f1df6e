#include "drawing/momentdiagram.h"

#include "drawing/primitives.h"
#include "drawing/shearforces.h"
#include "model/numbers.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const RowColor DotColour{0, 0, 255, 0};
const RowColor SaggingBox{0, 0, 255, 200};
const RowColor HoggingBox{255, 0, 0, 200};
const RowColor CurveColour{0, 100, 255, 170};
constexpr double LabelThreshold = 0.1; // kNm

// The share of the segment from xp to x that distributed loads cover; loads
// that overlap count twice.
double coveredShare(const DiagramFrame& frame, const QList<ShearLoads::DistributedLoad>& bands, double xp, double x)
{
    const double w = std::abs(x - xp);
    double share = 0;
    for (const ShearLoads::DistributedLoad& band : bands) {
        const double xa = frame.xOf(band.start);
        const double xb = frame.xOf(band.start + band.length);
        if (xa < x && xb > xp)
            share += (std::min(x, xb) - std::max(xp, xa)) / w;
    }
    return share;
}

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
        } else if (x != xp && coveredShare(frame, distributedLoads, xp, x) > 0.5) {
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
    for (qsizetype n = 1; n < moments.points.size(); ++n) {
        const MomentPoint& point = moments.points[n];
        log += QStringLiteral("Moment ") + QString::number(n) + QStringLiteral(": (") + F(point.momentBefore)
               + QStringLiteral(" kNm) + (") + F(point.pieceArea) + QStringLiteral(" kNm) = ") + F(point.moment)
               + QStringLiteral(" kNm") + eol;
    }
    log += eol;
    log += QStringLiteral(" Das Maximale Feldmoment (Mmax) beträgt: ") + F(maxMomentWert) + QStringLiteral(" kNm") + eol;
    log += QStringLiteral(" Die Maximale Querkraft (Vmax) beträgt: ") + F(maxQuerkraftWert) + QStringLiteral(" kN") + eol;
    return log;
}
