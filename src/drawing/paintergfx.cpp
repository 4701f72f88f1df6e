#include "drawing/paintergfx.h"

#include <QPaintDevice>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

static QColor toQColor(const RowColor& c)
{
    const auto channel = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(channel(c.red), channel(c.green), channel(c.blue), 255 - channel(c.transparency));
}

PainterGfx::PainterGfx(QPainter& painter) : m_painter(painter), m_baseFont(painter.font()) {}

double PainterGfx::width() const
{
    return m_painter.device()->width();
}

double PainterGfx::height() const
{
    return m_painter.device()->height();
}

const QFontMetricsF& PainterGfx::metrics() const
{
    if (!m_metrics || m_metricsSize != fontSize() || m_metricsBold != bold()) {
        m_font = m_baseFont;
        m_font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize()))));
        m_font.setBold(bold());
        m_metrics.emplace(m_font, m_painter.device());
        m_metricsSize = fontSize();
        m_metricsBold = bold();
    }
    return *m_metrics;
}

void PainterGfx::apply(Mode mode)
{
    const GfxState& s = state();
    m_painter.setRenderHint(QPainter::Antialiasing, s.antiAliasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing, s.antiAliasing);
    const QColor color = toQColor(s.color);
    switch (mode) {
    case Mode::Stroke: {
        QPen pen(color, s.penSize);
        pen.setCapStyle(s.squareCaps ? Qt::SquareCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        break;
    }
    case Mode::Fill:
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(color);
        break;
    case Mode::Text:
        metrics();
        m_painter.setFont(m_font);
        m_painter.setPen(color);
        break;
    }
}

void PainterGfx::drawLine(double x1, double y1, double x2, double y2)
{
    apply(Mode::Stroke);
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterGfx::drawRect(double x, double y, double w, double h)
{
    apply(Mode::Stroke);
    m_painter.drawRect(QRectF(x, y, w, h));
}

void PainterGfx::fillRect(double x, double y, double w, double h)
{
    apply(Mode::Fill);
    m_painter.drawRect(QRectF(x, y, w, h));
}

// Corner arcs are given by their full width and height, Qt wants radii.
void PainterGfx::drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    apply(Mode::Stroke);
    m_painter.drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2);
}

void PainterGfx::fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    apply(Mode::Fill);
    m_painter.drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2);
}

void PainterGfx::drawOval(double x, double y, double w, double h)
{
    apply(Mode::Stroke);
    m_painter.drawEllipse(QRectF(x, y, w, h));
}

void PainterGfx::fillOval(double x, double y, double w, double h)
{
    apply(Mode::Fill);
    m_painter.drawEllipse(QRectF(x, y, w, h));
}

void PainterGfx::drawPolygon(const QList<QPointF>& points)
{
    apply(Mode::Stroke);
    m_painter.drawPolygon(QPolygonF(points));
}

void PainterGfx::fillPolygon(const QList<QPointF>& points)
{
    apply(Mode::Fill);
    m_painter.drawPolygon(QPolygonF(points));
}

void PainterGfx::drawPath(const QPainterPath& path)
{
    apply(Mode::Stroke);
    m_painter.drawPath(path);
}

void PainterGfx::fillPath(const QPainterPath& path)
{
    apply(Mode::Fill);
    m_painter.drawPath(path);
}

void PainterGfx::drawText(const QString& text, double x, double y)
{
    apply(Mode::Text);
    m_painter.drawText(QPointF(x, y), text);
}

double PainterGfx::textWidth(const QString& text) const
{
    return metrics().horizontalAdvance(text);
}

double PainterGfx::textHeight() const
{
    return metrics().height();
}

double PainterGfx::textAscent() const
{
    return metrics().ascent();
}
