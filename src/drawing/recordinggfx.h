#pragma once

#include "drawing/gfx.h"

#include <QRectF>
#include <QSizeF>
#include <QStringList>

// One drawing call as it was made, with the settings in force at the time.
struct GfxCall
{
    enum class Kind { Line, Rect, FillRect, RoundRect, FillRoundRect, Oval, FillOval, Polygon, FillPolygon, Path, FillPath, Text };

    Kind kind = Kind::Line;
    QList<QPointF> points; // a line's two end points, a polygon's corners, a text's left end on its baseline
    QRectF rect;           // rectangles and ovals
    QSizeF arc;            // corner arc width and height of a round rectangle
    QPainterPath path;
    QString text;
    GfxState state;
};

// A Gfx that paints nothing and remembers every call, for tests.
//
// Fixed text metrics, whatever the font family, so that positions can be
// worked out by hand (n characters, font size s):
//   width  = 0.6 * s * n regular, 0.7 * s * n bold
//   height = s (line height)
//   ascent = 0.8 * s
// At size 20: 12 px per character (14 bold), height 20, ascent 16.
class RecordingGfx : public Gfx
{
public:
    RecordingGfx(double width, double height);

    double width() const override { return m_width; }
    double height() const override { return m_height; }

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

    const QList<GfxCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    QList<GfxCall> callsOf(GfxCall::Kind kind) const;
    // The texts in drawing order.
    QStringList texts() const;
    // Every call that drew exactly this text.
    QList<GfxCall> textCalls(const QString& text) const;
    // Lines from a to b or from b to a, each coordinate within the tolerance.
    QList<GfxCall> linesBetween(QPointF a, QPointF b, double tolerance = 1e-6) const;
    QList<GfxCall> filledRects(const RowColor& color) const;

private:
    GfxCall& record(GfxCall::Kind kind);

    double m_width;
    double m_height;
    QList<GfxCall> m_calls;
};
