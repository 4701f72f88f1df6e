#pragma once

#include "drawing/gfx.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QVarLengthArray>

#include <map>
#include <memory>
#include <optional>
#include <utility>

// Whether QPainter::drawText lays the text out as one plain line: no
// control characters, no line or paragraph separators.
bool PlainTextLine(const QString& text);

// Fonts, metrics and shaped texts that a PainterGfx keeps from one paint to the
// next. A canvas keeps one for all its paints, so that a label that stays
// the same from paint to paint is shaped once. It belongs to one thread.
class GfxTextCache
{
public:
    GfxTextCache();
    ~GfxTextCache();
    GfxTextCache(const GfxTextCache&) = delete;
    GfxTextCache& operator=(const GfxTextCache&) = delete;

private:
    friend class PainterGfx;

    // A text in one font: its width and its glyphs, each found when first asked for.
    struct Text
    {
        std::optional<double> width;
        std::optional<QList<QGlyphRun>> glyphs;
        // Of each glyph of each run, where its ink begins and ends, from the
        // left end of the baseline: found when first asked for.
        std::optional<QList<QList<std::pair<double, double>>>> inks;
    };
    struct Font
    {
        QFont font;
        QFontMetricsF metrics;
        double height;
        double ascent;
        QHash<QString, Text> texts;
    };

    // The font of a pixel size and weight, made from the painter's font for
    // the painter's device; every font is forgotten when either changes.
    Font& font(const QPainter& painter, int pixelSize, bool bold);

    QFont m_base;
    int m_dpiX = 0;
    int m_dpiY = 0;
    std::map<std::pair<int, bool>, Font> m_fonts;
};

// Gfx on a QPainter, whatever device it paints on (a widget, a QImage).
// Transparency t becomes the alpha 255 - t; the font size is a pixel size.
// While the adapter lives, the painter is its own: nobody else changes the
// painter's state in between.
class PainterGfx : public Gfx
{
public:
    enum class Speed {
        // Paints as Plain does, pixel for pixel, faster: the painter's state
        // is set only where it changes; texts are shaped once (across paints
        // with a cache) and drawn as glyphs; and translucent shapes are filled
        // in strips of a few rows, because Qt hands every fill of 96 or more
        // spans to its thread pool and waits for it, which costs more than
        // the fill itself.
        Fast,
        // Every call one plain QPainter call, every text shaped where it is
        // drawn: what Fast is measured and tested against.
        Plain,
    };

    // The painter must be active; its device gives width and height. Without
    // a cache the adapter keeps one of its own for its lifetime.
    explicit PainterGfx(QPainter& painter, GfxTextCache* cache = nullptr, Speed speed = Speed::Fast);
    ~PainterGfx() override;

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

    // Only what can touch the columns from left up to right (of the
    // painter's coordinates) is asked for: texts leave out the glyphs that
    // cannot. What they draw there stays as it was.
    void setColumns(double left, double right);
    // Turns the painter's own clip off or on again for the calls that follow;
    // the lines still waiting are drawn first, under the clip they were asked for.
    void setClipping(bool on);

private:
    enum class Mode { Stroke, Fill, Text };
    // Brings the painter up to the current state for one kind of call.
    void apply(Mode mode);
    void applyPlain(Mode mode);
    // Draws a shape whose pixels lie within bounds (logical coordinates) with
    // draw(painter), strip by strip where that keeps Qt's fills on this thread.
    template <class Draw>
    void shape(Mode mode, const QRectF& bounds, const Draw& draw, int stripRows = ShapeStripRows);
    static constexpr int ShapeStripRows = 12;
    // Lines in a row with the same settings go to Qt as one call: the same
    // pixels, less work for each line.
    void flushLines();

    GfxTextCache::Font& font() const;
    GfxTextCache::Text& text(const QString& text) const;
    const QFontMetricsF& plainMetrics() const;

    QPainter& m_painter;
    const Speed m_speed;
    std::unique_ptr<GfxTextCache> m_ownCache;
    GfxTextCache* m_cache;

    // Fast: what the painter has been given, so that only changes are passed on.
    struct Applied
    {
        bool valid = false;
        bool antiAliasing = false;
        enum class Pen { None, Stroke, Text } pen = Pen::None;
        QRgb penColor = 0;
        double penSize = 0;
        bool squareCaps = false;
        std::optional<QRgb> brush; // none: no brush
    };
    Applied m_applied;
    mutable GfxTextCache::Font* m_font = nullptr; // of m_fontKey
    mutable std::pair<int, bool> m_fontKey{-1, false};
    QVarLengthArray<QLineF, 64> m_lines; // drawn with m_linesState
    GfxState m_linesState;
    // Strips are cut along device rows: possible where the painter maps its
    // coordinates to the device's by a whole-pixel shift and has no clip.
    bool m_strips = false;
    // Where the device is an image, a strip is painted on a painter of its
    // own rows: Qt then rasterises only those rows of the shape, where a clip
    // still makes it go through every row of it for every strip.
    class Bands;
    std::unique_ptr<Bands> m_bands; // none: strips are clipped on the painter

    // Fast: the columns asked for, where they are limited.
    std::optional<std::pair<double, double>> m_columns;
    // Draws those glyphs of the run whose ink (in the same order) can touch m_columns.
    void drawGlyphsWithin(const QPointF& origin, const QGlyphRun& run, const QList<std::pair<double, double>>& inks);

    // Plain: the font and metrics of the last font size and bold state asked for.
    QFont m_baseFont;
    mutable QFont m_plainFont;
    mutable std::optional<QFontMetricsF> m_plainMetrics;
    mutable double m_plainMetricsSize = -1.0;
    mutable bool m_plainMetricsBold = false;
};
