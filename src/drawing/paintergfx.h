#pragma once

#include "drawing/gfx.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <optional>

// Gfx on a QPainter, whatever device it paints on (a widget, a QImage).
// Transparency t becomes the alpha 255 - t; the font size is a pixel size.
class PainterGfx : public Gfx
{
public:
    // The painter must be active; its device gives width and height.
    explicit PainterGfx(QPainter& painter);

    double width() const override;
    double height() const override;

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x, double y, double w, double h) override;
    void fillRect(double x, double y, double w, double h) override;
    void drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight) override;
    void fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight) override;
    void drawOval(double x, double y, double w, double h) override;
    void fillOval(double x, double y, double w, double h) override;
    void drawPolygon(const QList<QPointF>& points) override;
    void fillPolygon(const QList<QPointF>& points) override;
    void drawPath(const QPainterPath& path) override;
    void fillPath(const QPainterPath& path) override;
    void drawText(const QString& text, double x, double y) override;

    double textWidth(const QString& text) const override;
    double textHeight() const override;
    double textAscent() const override;

private:
    enum class Mode { Stroke, Fill, Text };
    // Brings the painter up to the current state for one kind of call.
    void apply(Mode mode);
    const QFontMetricsF& metrics() const;

    QPainter& m_painter;
    QFont m_baseFont;
    // The font and metrics of the last font size and bold state asked for.
    mutable QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable double m_metricsSize = -1.0;
    mutable bool m_metricsBold = false;
};
