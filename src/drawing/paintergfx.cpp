#include "drawing/paintergfx.h"

#include <QPaintEngine>

#include <QPaintDevice>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Qt fills 96 or more spans on its thread pool and waits for it. A fill is a
// few spans a row (one for each edge pixel and one for the inside): 12 rows
// of a rectangle or of a rounded label box stay well below.
constexpr int MostStripRows = 12;

// Enough shaped texts for every label of a crowded beam in one font.
constexpr qsizetype MostTextsPerFont = 20000;

QColor toQColor(const RowColor& c)
{
    const auto channel = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(channel(c.red), channel(c.green), channel(c.blue), 255 - channel(c.transparency));
}

// Texts that QPainter::drawText does not lay out as one plain line.
bool plainLine(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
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
               && toDevice.dx() == std::round(toDevice.dx()) && toDevice.dy() == std::round(toDevice.dy());
    m_shiftY = toDevice.dy();
    // A widget paints into its window's backing store, shifted to its place
    // there: the rows and columns that strips are cut from are the store's.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : device;
    m_deviceRows = target->height();
    m_deviceColumns = target->width();
}

PainterGfx::~PainterGfx() = default;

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
void PainterGfx::shape(Mode mode, double top, double bottom, const Draw& draw)
{
    apply(mode);
    // Only translucent fills go to the thread pool: Qt copies opaque colours
    // in place. Clipping changes how Qt anti-aliases strokes, but not fills,
    // as long as no strip starts at the first two rows or the last row that
    // a fill touches.
    const int firstRow = static_cast<int>(std::clamp(std::floor(top + m_shiftY), -1.0, double(m_deviceRows)));
    const int lastRow = static_cast<int>(std::clamp(std::floor(bottom + m_shiftY), -1.0, double(m_deviceRows)));
    const int rows = lastRow - firstRow + 1;
    if (!m_strips || mode != Mode::Fill || !state().antiAliasing || toQColor(state().color).alpha() == 255
        || !(bottom >= top) || rows <= MostStripRows) {
        draw();
        return;
    }
    const QTransform toDevice = m_painter.deviceTransform();
    const int left = static_cast<int>(-toDevice.dx());
    const int width = m_deviceColumns;
    const int strips = (rows + MostStripRows - 1) / MostStripRows;
    int from = firstRow - 2; // a little room above and below for rounding
    for (int strip = 1; strip <= strips; ++strip) {
        const int to = strip == strips ? lastRow + 3 : firstRow + rows * strip / strips;
        m_painter.setClipRect(QRect(left, static_cast<int>(from - m_shiftY), width, to - from));
        draw();
        from = to;
    }
    m_painter.setClipping(false);
}

void PainterGfx::drawLine(double x1, double y1, double x2, double y2)
{
    shape(Mode::Stroke, std::min(y1, y2), std::max(y1, y2),
          [&] { m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); });
}

void PainterGfx::drawRect(double x, double y, double w, double h)
{
    shape(Mode::Stroke, std::min(y, y + h), std::max(y, y + h), [&] { m_painter.drawRect(QRectF(x, y, w, h)); });
}

void PainterGfx::fillRect(double x, double y, double w, double h)
{
    shape(Mode::Fill, std::min(y, y + h), std::max(y, y + h), [&] { m_painter.drawRect(QRectF(x, y, w, h)); });
}

// Corner arcs are given by their full width and height, Qt wants radii.
void PainterGfx::drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    shape(Mode::Stroke, std::min(y, y + h), std::max(y, y + h),
          [&] { m_painter.drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2); });
}

void PainterGfx::fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    shape(Mode::Fill, std::min(y, y + h), std::max(y, y + h),
          [&] { m_painter.drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2); });
}

void PainterGfx::drawOval(double x, double y, double w, double h)
{
    shape(Mode::Stroke, std::min(y, y + h), std::max(y, y + h), [&] { m_painter.drawEllipse(QRectF(x, y, w, h)); });
}

void PainterGfx::fillOval(double x, double y, double w, double h)
{
    shape(Mode::Fill, std::min(y, y + h), std::max(y, y + h), [&] { m_painter.drawEllipse(QRectF(x, y, w, h)); });
}

void PainterGfx::drawPolygon(const QList<QPointF>& points)
{
    const QPolygonF polygon(points);
    const QRectF bounds = polygon.boundingRect();
    shape(Mode::Stroke, bounds.top(), bounds.bottom(), [&] { m_painter.drawPolygon(polygon); });
}

void PainterGfx::fillPolygon(const QList<QPointF>& points)
{
    const QPolygonF polygon(points);
    const QRectF bounds = polygon.boundingRect();
    shape(Mode::Fill, bounds.top(), bounds.bottom(), [&] { m_painter.drawPolygon(polygon); });
}

void PainterGfx::drawPath(const QPainterPath& path)
{
    const QRectF bounds = path.controlPointRect();
    shape(Mode::Stroke, bounds.top(), bounds.bottom(), [&] { m_painter.drawPath(path); });
}

void PainterGfx::fillPath(const QPainterPath& path)
{
    const QRectF bounds = path.controlPointRect();
    shape(Mode::Fill, bounds.top(), bounds.bottom(), [&] { m_painter.drawPath(path); });
}

void PainterGfx::drawText(const QString& text, double x, double y)
{
    apply(Mode::Text);
    // Far off the device the rounding to 1/64 px is out of range: there, as
    // for texts that are no plain line, drawText decides.
    if (m_speed == Speed::Plain || !plainLine(text) || !(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) {
        if (m_speed == Speed::Fast)
            m_painter.setFont(font().font);
        m_painter.drawText(QPointF(x, y), text);
        return;
    }
    GfxTextCache::Text& shaped = this->text(text);
    if (!shaped.glyphs)
        shaped.glyphs = shapeText(text, font().font, m_painter);
    const QPointF origin(textOrigin(x), y);
    for (const QGlyphRun& run : *shaped.glyphs)
        m_painter.drawGlyphRun(origin, run);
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
