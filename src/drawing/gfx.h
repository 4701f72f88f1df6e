#pragma once

#include "model/tableview.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

// Colours of the drawings are RowColors: red, green, blue and transparency
// (0 opaque, 255 fully transparent).
namespace GfxColors {
inline constexpr RowColor Black{0, 0, 0, 0};
inline constexpr RowColor White{255, 255, 255, 0};
inline constexpr RowColor Red{255, 0, 0, 0};
inline constexpr RowColor Grey{100, 100, 100, 0};
} // namespace GfxColors

// The settings that every drawing call uses. One drawing colour serves lines,
// outlines, fills and text.
struct GfxState
{
    RowColor color = GfxColors::Black;
    double penSize = 1.0;
    bool squareCaps = false; // a stroke reaches half the pen size beyond its end points
    bool antiAliasing = false;
    double fontSize = 12.0; // pixels of the context
    bool bold = false;

    bool operator==(const GfxState&) const = default;
};

// A 2-D graphics context: pixels, x to the right, y downward, origin at the
// top left corner. Text is drawn on one line, its left end at x and its
// baseline at y. The drawings only ever talk to this interface, so they paint
// on any device and can be recorded in tests.
class Gfx
{
public:
    virtual ~Gfx() = default;

    virtual double width() const = 0;
    virtual double height() const = 0;

    const GfxState& state() const { return m_state; }
    void setColor(const RowColor& color) { m_state.color = color; }
    RowColor color() const { return m_state.color; }
    void setPenSize(double size) { m_state.penSize = size; }
    double penSize() const { return m_state.penSize; }
    void setSquareCaps(bool on) { m_state.squareCaps = on; }
    void setAntiAliasing(bool on) { m_state.antiAliasing = on; }
    void setFontSize(double size) { m_state.fontSize = size; }
    double fontSize() const { return m_state.fontSize; }
    void setBold(bool on) { m_state.bold = on; }
    bool bold() const { return m_state.bold; }

    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawRect(double x, double y, double w, double h) = 0;
    virtual void fillRect(double x, double y, double w, double h) = 0;
    virtual void drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight) = 0;
    virtual void fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight) = 0;
    virtual void drawOval(double x, double y, double w, double h) = 0;
    virtual void fillOval(double x, double y, double w, double h) = 0;
    virtual void drawPolygon(const QList<QPointF>& points) = 0;
    virtual void fillPolygon(const QList<QPointF>& points) = 0;
    // Paths may hold straight and cubic segments; a filled path counts as closed.
    virtual void drawPath(const QPainterPath& path) = 0;
    virtual void fillPath(const QPainterPath& path) = 0;
    virtual void drawText(const QString& text, double x, double y) = 0;

    // Metrics of the current font (size and bold).
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight() const = 0; // line height
    virtual double textAscent() const = 0;

protected:
    void resetState() { m_state = GfxState{}; }

private:
    GfxState m_state;
};
