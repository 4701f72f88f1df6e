#include "drawing/paintergfx.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Qt fills 96 or more spans on its thread pool and waits for it. A span is a
// run of pixels of one coverage: a rectangle has three a row (an edge pixel at
// each side and the inside), a rounded box with corners of radius 5 up to 25
// rows stays below 96, any other shape has a few at each edge. Each strip
// costs one more call into Qt (and, clipped on a device that is no image, one
// more pass of its rasteriser over the whole shape), so strips are as tall as
// they can be (PainterGfx::ShapeStripRows for the other shapes).
constexpr int RectStripRows = 30;
constexpr int RoundRectStripRows = 22;
// Strips of an image begin and end on a grid of this many rows.
constexpr int StripGridRows = 6;
// Qt keeps a fill of fewer spans on this thread.
constexpr double MostSpansOnThisThread = 95;
// Taller fills (far off the canvas, or huge) go to Qt whole.
constexpr double MostStrippedRows = 4096;
// A strip reaches this far left and right of the origin, well past any device.
constexpr int StripReach = 1 << 24;

// Enough shaped texts for every label of a crowded beam in one font.
constexpr qsizetype MostTextsPerFont = 20000;

QColor toQColor(const RowColor& c)
{
    const auto channel = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(channel(c.red), channel(c.green), channel(c.blue), 255 - channel(c.transparency));
}

// QPainter::drawText lays a text out from its start point rounded toward zero
// to 1/64 px. Glyph positions relative to that point, given in 1/64 px, are
// added to it exactly, so drawing them at the rounded point puts every glyph
// where drawText puts it.
double textOrigin(double x)
{
    return std::trunc(x * 64) / 64;
}

// The glyphs of a text as QPainter::drawText places them, relative to the
// left end of its baseline.
QList<QGlyphRun> shapeText(const QString& text, const QFont& font, const QPainter& painter)
{
    QTextLayout layout(text, font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const QPointF baseline(line.x(), line.y() + line.ascent());
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

bool PlainTextLine(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// Strips of an image's rows, each painted by a painter of its own on the
// image's own pixels, which paints what the given painter would paint in
// those rows: it has the painter's shift, pen, brush and anti-aliasing, and
// the painter's system clip (the part of a window being repainted). Qt
// rasterises a shape only within the rows of the device it paints on. Strips
// begin and end on a grid of rows, so that the painters of one paint serve
// many shapes: a painter costs more to make than a strip costs to fill.
class PainterGfx::Bands
{
public:
    // None where the painter does not paint plainly on an image.
    static std::unique_ptr<Bands> of(const QPainter& painter)
    {
        QPaintEngine* engine = painter.paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
            || engine->paintDevice()->devType() != QInternal::Image)
            return nullptr;
        const auto* image = static_cast<const QImage*>(engine->paintDevice());
        const QRegion systemClip = engine->systemClip();
        if (image->isNull() || image->devicePixelRatio() != 1 || image->depth() < 8
            || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1
            || systemClip.rectCount() > 1)
            return nullptr;
        auto bands = std::unique_ptr<Bands>(new Bands);
        bands->m_image = image;
        bands->m_shift = QPoint(static_cast<int>(painter.deviceTransform().dx()),
                                static_cast<int>(painter.deviceTransform().dy()));
        if (!systemClip.isEmpty())
            bands->m_clip = systemClip.boundingRect();
        return bands;
    }

    // Draws rows first to last (of the painter) in strips of at most the given rows.
    template <class Draw>
    void draw(const QPainter& from, int first, int last, int rows, const Draw& draw)
    {
        const int top = std::max(0, first + m_shift.y());
        const int bottom = std::min(m_image->height() - 1, last + m_shift.y());
        const int cells = std::max(1, rows / GridRows);
        for (int cell = top / GridRows; cell <= bottom / GridRows; cell += cells) {
            QPainter& painter = this->painter(cell, cells);
            painter.setRenderHint(QPainter::Antialiasing, from.testRenderHint(QPainter::Antialiasing));
            painter.setPen(from.pen());
            painter.setBrush(from.brush());
            draw(painter);
        }
    }

private:
    static constexpr int GridRows = StripGridRows;

    Bands() = default;

    // The painter of the strip of the given cells of the grid, from the given one on.
    QPainter& painter(int cell, int cells)
    {
        Band& band = m_bands[{cell, cells}];
        if (!band.painter) {
            const int top = cell * GridRows;
            const int rows = std::min(cells * GridRows, m_image->height() - top);
            // The image's own pixels, not a copy: constBits does not detach,
            // and the painter on the image has made them its own already.
            uchar* const bits = const_cast<uchar*>(m_image->constBits());
            band.image = std::make_unique<QImage>(bits + static_cast<qsizetype>(top) * m_image->bytesPerLine(),
                                                  m_image->width(), rows, m_image->bytesPerLine(), m_image->format());
            band.painter = std::make_unique<QPainter>(band.image.get());
            if (m_clip)
                band.painter->setClipRect(m_clip->translated(0, -top));
            band.painter->translate(m_shift.x(), m_shift.y() - top);
        }
        return *band.painter;
    }

    struct Band
    {
        std::unique_ptr<QImage> image;
        std::unique_ptr<QPainter> painter; // ends before its image goes
    };
    const QImage* m_image = nullptr;
    QPoint m_shift;
    std::optional<QRect> m_clip;
    std::map<std::pair<int, int>, Band> m_bands; // by first cell and number of cells
};

GfxTextCache::GfxTextCache() = default;
GfxTextCache::~GfxTextCache() = default;

GfxTextCache::Font& GfxTextCache::font(const QPainter& painter, int pixelSize, bool bold)
{
    const auto key = std::make_pair(pixelSize, bold);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        QFont font = m_base;
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        const QFontMetricsF metrics(font, painter.device());
        found = m_fonts.emplace(key, Font{font, metrics, metrics.height(), metrics.ascent(), {}}).first;
    }
    return found->second;
}

PainterGfx::PainterGfx(QPainter& painter, GfxTextCache* cache, Speed speed)
    : m_painter(painter), m_speed(speed), m_cache(cache), m_baseFont(painter.font())
{
    if (!m_cache) {
        m_ownCache = std::make_unique<GfxTextCache>();
        m_cache = m_ownCache.get();
    }
    const QPaintDevice* device = painter.device();
    if (m_cache->m_base != m_baseFont || m_cache->m_dpiX != device->logicalDpiX()
        || m_cache->m_dpiY != device->logicalDpiY()) {
        m_cache->m_fonts.clear();
        m_cache->m_base = m_baseFont;
        m_cache->m_dpiX = device->logicalDpiX();
        m_cache->m_dpiY = device->logicalDpiY();
    }
    const QTransform toDevice = painter.deviceTransform();
    m_strips = speed == Speed::Fast && !painter.hasClipping() && toDevice.type() <= QTransform::TxTranslate
               && toDevice.dx() == std::round(toDevice.dx()) && toDevice.dy() == std::round(toDevice.dy())
               && std::fabs(toDevice.dx()) < StripReach / 2 && std::fabs(toDevice.dy()) < StripReach / 2;
    if (m_strips)
        m_bands = Bands::of(painter);
}

PainterGfx::~PainterGfx()
{
    flushLines();
}

void PainterGfx::flushLines()
{
    if (m_lines.isEmpty())
        return;
    m_painter.drawLines(m_lines.constData(), static_cast<int>(m_lines.size()));
    m_lines.clear();
}

double PainterGfx::width() const
{
    return m_painter.device()->width();
}

double PainterGfx::height() const
{
    return m_painter.device()->height();
}

GfxTextCache::Font& PainterGfx::font() const
{
    const std::pair<int, bool> key(std::max(1, static_cast<int>(std::lround(fontSize()))), bold());
    if (key != m_fontKey || !m_font) {
        m_font = &m_cache->font(m_painter, key.first, key.second);
        m_fontKey = key;
    }
    return *m_font;
}

GfxTextCache::Text& PainterGfx::text(const QString& text) const
{
    auto& texts = font().texts;
    if (texts.size() >= MostTextsPerFont && !texts.contains(text))
        texts.clear();
    return texts[text];
}

const QFontMetricsF& PainterGfx::plainMetrics() const
{
    if (!m_plainMetrics || m_plainMetricsSize != fontSize() || m_plainMetricsBold != bold()) {
        m_plainFont = m_baseFont;
        m_plainFont.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize()))));
        m_plainFont.setBold(bold());
        m_plainMetrics.emplace(m_plainFont, m_painter.device());
        m_plainMetricsSize = fontSize();
        m_plainMetricsBold = bold();
    }
    return *m_plainMetrics;
}

void PainterGfx::applyPlain(Mode mode)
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
        plainMetrics();
        m_painter.setFont(m_plainFont);
        m_painter.setPen(color);
        break;
    }
}

void PainterGfx::apply(Mode mode)
{
    if (m_speed == Speed::Plain) {
        applyPlain(mode);
        return;
    }
    const GfxState& s = state();
    Applied& a = m_applied;
    if (!a.valid || a.antiAliasing != s.antiAliasing)
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing, s.antiAliasing);
    const QColor color = toQColor(s.color);
    const QRgb rgba = color.rgba();
    switch (mode) {
    case Mode::Stroke:
        if (!a.valid || a.pen != Applied::Pen::Stroke || a.penColor != rgba || a.penSize != s.penSize
            || a.squareCaps != s.squareCaps) {
            QPen pen(color, s.penSize);
            pen.setCapStyle(s.squareCaps ? Qt::SquareCap : Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            m_painter.setPen(pen);
            a.pen = Applied::Pen::Stroke;
            a.penColor = rgba;
            a.penSize = s.penSize;
            a.squareCaps = s.squareCaps;
        }
        if (!a.valid || a.brush) {
            m_painter.setBrush(Qt::NoBrush);
            a.brush.reset();
        }
        break;
    case Mode::Fill:
        if (!a.valid || a.pen != Applied::Pen::None) {
            m_painter.setPen(Qt::NoPen);
            a.pen = Applied::Pen::None;
        }
        if (!a.valid || a.brush != rgba) {
            m_painter.setBrush(color);
            a.brush = rgba;
        }
        break;
    case Mode::Text:
        // Glyphs are drawn in the pen's colour; the brush does not matter.
        if (!a.valid || a.pen != Applied::Pen::Text || a.penColor != rgba) {
            m_painter.setPen(color);
            a.pen = Applied::Pen::Text;
            a.penColor = rgba;
        }
        break;
    }
    a.valid = true;
    a.antiAliasing = s.antiAliasing;
}

template <class Draw>
void PainterGfx::shape(Mode mode, const QRectF& bounds, const Draw& draw, int stripRows)
{
    flushLines();
    apply(mode);
    // Only translucent fills go to the thread pool: Qt copies opaque colours
    // in place. Clipping changes how Qt anti-aliases strokes, but not fills,
    // as long as no strip starts at the first two rows or the last row that
    // a fill touches. Rows are counted in the painter's coordinates, which
    // lie on device rows; Qt itself leaves out what is off the device. A row
    // holds at most one span for each pixel column: a narrow shape needs no
    // strips, or taller ones.
    const double firstRow = std::floor(bounds.top());
    const double lastRow = std::floor(bounds.bottom());
    const double rows = lastRow - firstRow + 1;
    const double columns = std::floor(bounds.right()) - std::floor(bounds.left()) + 1;
    const auto whole = [&] { draw(m_painter); };
    if (!m_strips || mode != Mode::Fill || !state().antiAliasing
        || toQColor(state().color).alpha() == 255
        || !(rows > stripRows && rows * columns > MostSpansOnThisThread && rows <= MostStrippedRows
             && std::fabs(firstRow) < StripReach / 2)) {
        whole();
        return;
    }
    const int first = static_cast<int>(firstRow);
    const int count = static_cast<int>(rows);
    if (columns < StripReach)
        stripRows = std::max(stripRows, static_cast<int>(MostSpansOnThisThread / columns));
    if (m_bands) {
        m_bands->draw(m_painter, first - 2, first + count + 2, stripRows, draw);
        return;
    }
    const int strips = (count + stripRows - 1) / stripRows;
    int from = first - 2; // a little room above and below for rounding
    for (int strip = 1; strip <= strips; ++strip) {
        const int to = strip == strips ? first + count + 2 : first + count * strip / strips;
        m_painter.setClipRect(QRect(-StripReach, from, 2 * StripReach, to - from));
        whole();
        from = to;
    }
    m_painter.setClipping(false);
}

void PainterGfx::drawLine(double x1, double y1, double x2, double y2)
{
    if (m_speed == Speed::Plain) {
        apply(Mode::Stroke);
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        return;
    }
    // Strokes are never cut into strips (see shape): they only wait for the next call.
    if (!m_lines.isEmpty() && (m_linesState != state() || m_lines.size() == m_lines.capacity()))
        flushLines();
    if (m_lines.isEmpty()) {
        apply(Mode::Stroke);
        m_linesState = state();
    }
    m_lines.append(QLineF(x1, y1, x2, y2));
}

void PainterGfx::drawRect(double x, double y, double w, double h)
{
    shape(Mode::Stroke, QRectF(x, y, w, h).normalized(), [&](QPainter& p) { p.drawRect(QRectF(x, y, w, h)); });
}

void PainterGfx::fillRect(double x, double y, double w, double h)
{
    shape(Mode::Fill, QRectF(x, y, w, h).normalized(), [&](QPainter& p) { p.drawRect(QRectF(x, y, w, h)); },
          RectStripRows);
}

// Corner arcs are given by their full width and height, Qt wants radii.
void PainterGfx::drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    shape(Mode::Stroke, QRectF(x, y, w, h).normalized(),
          [&](QPainter& p) { p.drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2); });
}

void PainterGfx::fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    shape(Mode::Fill, QRectF(x, y, w, h).normalized(),
          [&](QPainter& p) { p.drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2); },
          RoundRectStripRows);
}

void PainterGfx::drawOval(double x, double y, double w, double h)
{
    shape(Mode::Stroke, QRectF(x, y, w, h).normalized(), [&](QPainter& p) { p.drawEllipse(QRectF(x, y, w, h)); });
}

void PainterGfx::fillOval(double x, double y, double w, double h)
{
    shape(Mode::Fill, QRectF(x, y, w, h).normalized(), [&](QPainter& p) { p.drawEllipse(QRectF(x, y, w, h)); });
}

void PainterGfx::drawPolygon(const QList<QPointF>& points)
{
    const QPolygonF polygon(points);
    const QRectF bounds = polygon.boundingRect();
    shape(Mode::Stroke, bounds, [&](QPainter& p) { p.drawPolygon(polygon); });
}

void PainterGfx::fillPolygon(const QList<QPointF>& points)
{
    const QPolygonF polygon(points);
    const QRectF bounds = polygon.boundingRect();
    shape(Mode::Fill, bounds, [&](QPainter& p) { p.drawPolygon(polygon); });
}

void PainterGfx::drawPath(const QPainterPath& path)
{
    shape(Mode::Stroke, path.controlPointRect(), [&](QPainter& p) { p.drawPath(path); });
}

void PainterGfx::fillPath(const QPainterPath& path)
{
    const QRectF bounds = path.controlPointRect();
    shape(Mode::Fill, bounds, [&](QPainter& p) { p.drawPath(path); });
}

void PainterGfx::drawText(const QString& text, double x, double y)
{
    flushLines();
    apply(Mode::Text);
    // Far off the device the rounding to 1/64 px is out of range: there, as
    // for texts that are no plain line, drawText decides.
    if (m_speed == Speed::Plain || !PlainTextLine(text) || !(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) {
        if (m_speed == Speed::Fast)
            m_painter.setFont(font().font);
        m_painter.drawText(QPointF(x, y), text);
        return;
    }
    GfxTextCache::Text& shaped = this->text(text);
    if (!shaped.glyphs)
        shaped.glyphs = shapeText(text, font().font, m_painter);
    const QPointF origin(textOrigin(x), y);
    if (!m_columns) {
        for (const QGlyphRun& run : *shaped.glyphs)
            m_painter.drawGlyphRun(origin, run);
        return;
    }
    if (!shaped.inks) {
        shaped.inks.emplace();
        for (const QGlyphRun& run : *shaped.glyphs) {
            const QRawFont font = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            QList<std::pair<double, double>>& inks = shaped.inks->emplace_back();
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
                const QRectF ink = font.boundingRect(indexes[i]);
                inks.append({positions[i].x() + ink.left(), positions[i].x() + ink.right()});
            }
        }
    }
    for (qsizetype i = 0; i < shaped.glyphs->size(); ++i)
        drawGlyphsWithin(origin, shaped.glyphs->at(i), shaped.inks->at(i));
}

void PainterGfx::setColumns(double left, double right)
{
    if (m_speed == Speed::Fast)
        m_columns.emplace(left, right);
}

void PainterGfx::setClipping(bool on)
{
    flushLines();
    m_painter.setClipping(on);
}

// Qt draws each glyph of a run on its own, at its own position: leaving out
// glyphs changes nothing where they would not have drawn.
void PainterGfx::drawGlyphsWithin(const QPointF& origin, const QGlyphRun& run,
                                  const QList<std::pair<double, double>>& inks)
{
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (inks.size() != indexes.size() || positions.size() != indexes.size()) {
        m_painter.drawGlyphRun(origin, run);
        return;
    }
    // Anti-aliasing and the rounding of glyph positions reach a little
    // beyond the ink.
    constexpr double Blur = 2;
    const auto [left, right] = *m_columns;
    QVarLengthArray<quint32, 64> keptIndexes;
    QVarLengthArray<QPointF, 64> keptPositions;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (origin.x() + inks[i].second + Blur >= left && origin.x() + inks[i].first - Blur < right) {
            keptIndexes.append(indexes[i]);
            keptPositions.append(positions[i]);
        }
    }
    if (keptIndexes.size() == indexes.size()) {
        m_painter.drawGlyphRun(origin, run);
        return;
    }
    if (keptIndexes.isEmpty())
        return;
    QGlyphRun part = run;
    part.setRawData(keptIndexes.constData(), keptPositions.constData(), static_cast<int>(keptIndexes.size()));
    m_painter.drawGlyphRun(origin, part);
}

double PainterGfx::textWidth(const QString& text) const
{
    if (m_speed == Speed::Plain)
        return plainMetrics().horizontalAdvance(text);
    GfxTextCache::Text& measured = this->text(text);
    if (!measured.width)
        measured.width = font().metrics.horizontalAdvance(text);
    return *measured.width;
}

double PainterGfx::textHeight() const
{
    return m_speed == Speed::Plain ? plainMetrics().height() : font().height;
}

double PainterGfx::textAscent() const
{
    return m_speed == Speed::Plain ? plainMetrics().ascent() : font().ascent;
}
