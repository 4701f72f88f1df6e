/*
 * Stands in for a painter in tests. Each drawing call is appended to a list as a GfxCall that
 * holds its kind, its geometry or text, and a copy of the settings in force. The text metrics are
 * fixed functions of the font size and bold, so a test can work out positions by hand. The query
 * methods walk the whole list in drawing order and return copies of the matching calls. clear
 * empties the list between runs.
 */
#include "drawing/recordinggfx.h"

#include <cmath>

RecordingGfx::RecordingGfx(double width, double height) : m_width(width), m_height(height) {}

// The state is copied now, so a later setColor or setPenSize leaves the calls already recorded
// unchanged. The returned reference is only for the caller to fill in the geometry at once: a
// further append can move the list's elements.
GfxCall& RecordingGfx::record(GfxCall::Kind kind)
{
    GfxCall call;
    call.kind = kind;
    call.state = state();
    m_calls.append(call);
    return m_calls.last();
}

void RecordingGfx::drawLine(double x1, double y1, double x2, double y2)
{
    // The ends are kept in the given order; linesBetween matches them either way round.
    record(GfxCall::Kind::Line).points = {QPointF(x1, y1), QPointF(x2, y2)};
}

void RecordingGfx::drawRect(double x, double y, double w, double h)
{
    record(GfxCall::Kind::Rect).rect = QRectF(x, y, w, h);
}

void RecordingGfx::fillRect(double x, double y, double w, double h)
{
    record(GfxCall::Kind::FillRect).rect = QRectF(x, y, w, h);
}

void RecordingGfx::drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    GfxCall& call = record(GfxCall::Kind::RoundRect);
    call.rect = QRectF(x, y, w, h);
    call.arc = QSizeF(arcWidth, arcHeight);
}

void RecordingGfx::fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    GfxCall& call = record(GfxCall::Kind::FillRoundRect);
    call.rect = QRectF(x, y, w, h);
    call.arc = QSizeF(arcWidth, arcHeight);
}

void RecordingGfx::drawOval(double x, double y, double w, double h)
{
    record(GfxCall::Kind::Oval).rect = QRectF(x, y, w, h);
}

void RecordingGfx::fillOval(double x, double y, double w, double h)
{
    record(GfxCall::Kind::FillOval).rect = QRectF(x, y, w, h);
}

void RecordingGfx::drawPolygon(const QList<QPointF>& points)
{
    record(GfxCall::Kind::Polygon).points = points;
}

void RecordingGfx::fillPolygon(const QList<QPointF>& points)
{
    record(GfxCall::Kind::FillPolygon).points = points;
}

void RecordingGfx::drawPath(const QPainterPath& path)
{
    record(GfxCall::Kind::Path).path = path;
}

void RecordingGfx::fillPath(const QPainterPath& path)
{
    record(GfxCall::Kind::FillPath).path = path;
}

void RecordingGfx::drawText(const QString& text, double x, double y)
{
    GfxCall& call = record(GfxCall::Kind::Text);
    call.text = text;
    call.points = {QPointF(x, y)};
}

// Integer products first, so that the widths are exact.
double RecordingGfx::textWidth(const QString& text) const
{
    // At size 20 with three characters, regular text is 20 * 3 * 6 / 10 = 36 px wide and bold text
    // 20 * 3 * 7 / 10 = 42 px.
    return fontSize() * static_cast<double>(text.size()) * (bold() ? 7 : 6) / 10;
}

double RecordingGfx::textHeight() const
{
    return fontSize();
}

double RecordingGfx::textAscent() const
{
    // At size 20 the ascent is 20 * 8 / 10 = 16.
    return fontSize() * 8 / 10;
}

// The result is a copy of each matching call, in drawing order.
QList<GfxCall> RecordingGfx::callsOf(GfxCall::Kind kind) const
{
    QList<GfxCall> found;
    for (const GfxCall& call : m_calls)
        if (call.kind == kind)
            found.append(call);
    return found;
}

QStringList RecordingGfx::texts() const
{
    QStringList found;
    for (const GfxCall& call : m_calls)
        if (call.kind == GfxCall::Kind::Text)
            found.append(call.text);
    return found;
}

QList<GfxCall> RecordingGfx::textCalls(const QString& text) const
{
    QList<GfxCall> found;
    for (const GfxCall& call : m_calls)
        if (call.kind == GfxCall::Kind::Text && call.text == text)
            found.append(call);
    return found;
}

QList<GfxCall> RecordingGfx::linesBetween(QPointF a, QPointF b, double tolerance) const
{
    // Each coordinate is checked separately, so this is a square around the point, not a distance.
    const auto near = [tolerance](QPointF p, QPointF q) {
        return std::fabs(p.x() - q.x()) <= tolerance && std::fabs(p.y() - q.y()) <= tolerance;
    };
    QList<GfxCall> found;
    for (const GfxCall& call : m_calls) {
        if (call.kind != GfxCall::Kind::Line)
            continue;
        const QPointF p = call.points.at(0), q = call.points.at(1);
        // Only Line calls are compared. Polygon edges and path segments never match. For example,
        // a line drawn from (0, 0) to (10, 0) is found for a = (10, 0) and b = (0, 0).
        if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a)))
            found.append(call);
    }
    return found;
}

QList<GfxCall> RecordingGfx::filledRects(const RowColor& color) const
{
    QList<GfxCall> found;
    // The colour is the one in force when the fill was made. Round and oval fills are not counted.
    for (const GfxCall& call : m_calls)
        if (call.kind == GfxCall::Kind::FillRect && call.state.color == color)
            found.append(call);
    return found;
}
