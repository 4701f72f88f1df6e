#include "drawing/bandedpaint.h"

#include "drawing/paintergfx.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// A path of its own with the same elements. QPainter fills caches inside a
// path it is given, so threads that share one path's data would write to
// it at the same time; reading its elements only is safe.
QPainterPath unsharedCopy(const QPainterPath& path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    const int count = path.elementCount();
    copy.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: copy.moveTo(e.x, e.y); break;
        case QPainterPath::LineToElement: copy.lineTo(e.x, e.y); break;
        case QPainterPath::CurveToElement:
            if (i + 2 < count) {
                const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                copy.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break; // taken with its curve
        }
    }
    return copy;
}

constexpr double Everywhere = std::numeric_limits<double>::max();

// More threads than this gain little on a canvas of a window's size: the
// calls that cross bands are painted in each of them.
constexpr int MostBands = 8;

} // namespace

void PaintRecording::restart(Gfx& metrics)
{
    m_metrics = &metrics;
    resetState();
    m_sealed = false;
    m_ops.clear();
    m_shapes.clear();
    m_paths.clear();
    m_texts.clear();
}

double PaintRecording::margin() const
{
    return 3 * std::fabs(state().penSize) + 3;
}

PaintRecording::Op& PaintRecording::record(Kind kind, double left, double right)
{
    // A bound that is not a number (never drawn anyway) counts as everywhere.
    if (!(left <= right)) {
        left = -Everywhere;
        right = Everywhere;
    }
    // Sealed, the calls are being painted: nothing may move them.
    Op& op = m_sealed ? m_dropped : m_ops.emplace_back();
    op.kind = kind;
    op.item = -1;
    op.left = left;
    op.right = right;
    op.state = state();
    return op;
}

void PaintRecording::recordBox(Kind kind, double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    const double m = margin();
    Op& op = record(kind, std::min(x, x + w) - m, std::max(x, x + w) + m);
    op.v[0] = x;
    op.v[1] = y;
    op.v[2] = w;
    op.v[3] = h;
    op.v[4] = arcWidth;
    op.v[5] = arcHeight;
}

void PaintRecording::drawLine(double x1, double y1, double x2, double y2)
{
    const double m = margin();
    Op& op = record(Kind::Line, std::min(x1, x2) - m, std::max(x1, x2) + m);
    op.v[0] = x1;
    op.v[1] = y1;
    op.v[2] = x2;
    op.v[3] = y2;
}

void PaintRecording::drawRect(double x, double y, double w, double h)
{
    recordBox(Kind::Rect, x, y, w, h);
}

void PaintRecording::fillRect(double x, double y, double w, double h)
{
    recordBox(Kind::FillRect, x, y, w, h);
}

void PaintRecording::drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    recordBox(Kind::RoundRect, x, y, w, h, arcWidth, arcHeight);
}

void PaintRecording::fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    recordBox(Kind::FillRoundRect, x, y, w, h, arcWidth, arcHeight);
}

void PaintRecording::drawOval(double x, double y, double w, double h)
{
    recordBox(Kind::Oval, x, y, w, h);
}

void PaintRecording::fillOval(double x, double y, double w, double h)
{
    recordBox(Kind::FillOval, x, y, w, h);
}

void PaintRecording::drawPolygon(const QList<QPointF>& points)
{
    if (m_sealed)
        return;
    if (points.isEmpty())
        return;
    const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const double m = margin();
    Op& op = record(Kind::Polygon, left->x() - m, right->x() + m);
    op.item = static_cast<int>(m_shapes.size());
    m_shapes.push_back(points);
}

void PaintRecording::fillPolygon(const QList<QPointF>& points)
{
    if (m_sealed)
        return;
    if (points.isEmpty())
        return;
    drawPolygon(points);
    m_ops.back().kind = Kind::FillPolygon;
}

void PaintRecording::drawPath(const QPainterPath& path)
{
    if (m_sealed)
        return;
    const QRectF bounds = path.controlPointRect();
    const double m = margin();
    Op& op = record(Kind::Path, bounds.left() - m, bounds.right() + m);
    op.item = static_cast<int>(m_paths.size());
    m_paths.push_back(path);
}

void PaintRecording::fillPath(const QPainterPath& path)
{
    if (m_sealed)
        return;
    drawPath(path);
    m_ops.back().kind = Kind::FillPath;
}

void PaintRecording::drawText(const QString& text, double x, double y)
{
    if (m_sealed)
        return;
    // Glyphs may reach beyond their advance by less than the font size on either side.
    const double size = std::fabs(fontSize()) + 2;
    // Texts that are no plain line are laid out by Qt as it likes: they may reach anywhere.
    Op& op = PlainTextLine(text) ? record(Kind::Text, x - size, x + textWidth(text) + size)
                             : record(Kind::Text, -Everywhere, Everywhere);
    op.v[0] = x;
    op.v[1] = y;
    op.item = static_cast<int>(m_texts.size());
    m_texts.push_back(text);
}

Gfx& PaintRecording::metricsInForce() const
{
    m_metrics->setFontSize(fontSize());
    m_metrics->setBold(bold());
    return *m_metrics;
}

double PaintRecording::textWidth(const QString& text) const
{
    return metricsInForce().textWidth(text);
}

double PaintRecording::textHeight() const
{
    return metricsInForce().textHeight();
}

double PaintRecording::textAscent() const
{
    return metricsInForce().textAscent();
}

void PaintRecording::replay(Gfx& g, const Op& op, bool ownPaths) const
{
    g.setColor(op.state.color);
    g.setPenSize(op.state.penSize);
    g.setSquareCaps(op.state.squareCaps);
    g.setAntiAliasing(op.state.antiAliasing);
    g.setFontSize(op.state.fontSize);
    g.setBold(op.state.bold);
    const double* v = op.v;
    switch (op.kind) {
    case Kind::Line: g.drawLine(v[0], v[1], v[2], v[3]); break;
    case Kind::Rect: g.drawRect(v[0], v[1], v[2], v[3]); break;
    case Kind::FillRect: g.fillRect(v[0], v[1], v[2], v[3]); break;
    case Kind::RoundRect: g.drawRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case Kind::FillRoundRect: g.fillRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case Kind::Oval: g.drawOval(v[0], v[1], v[2], v[3]); break;
    case Kind::FillOval: g.fillOval(v[0], v[1], v[2], v[3]); break;
    case Kind::Polygon: g.drawPolygon(m_shapes[static_cast<size_t>(op.item)]); break;
    case Kind::FillPolygon: g.fillPolygon(m_shapes[static_cast<size_t>(op.item)]); break;
    case Kind::Path:
    case Kind::FillPath: {
        const QPainterPath& path = m_paths[static_cast<size_t>(op.item)];
        const QPainterPath own = ownPaths ? unsharedCopy(path) : QPainterPath();
        if (op.kind == Kind::Path)
            g.drawPath(ownPaths ? own : path);
        else
            g.fillPath(ownPaths ? own : path);
        break;
    }
    case Kind::Text: g.drawText(m_texts[static_cast<size_t>(op.item)], v[0], v[1]); break;
    }
}

void PaintRecording::replay(PainterGfx& g, const Band& band) const
{
    double limitLeft = 0, limitRight = -1;
    bool clipped = true;
    for (const Op& op : m_ops) {
        double left = Everywhere, right = -Everywhere;
        for (const Columns& range : band.ranges) {
            if (op.right >= range.left && op.left < range.right) {
                left = std::min(left, range.left);
                right = std::max(right, range.right);
            }
        }
        if (left >= right)
            continue;
        if (left != limitLeft || right != limitRight) {
            g.setColumns(left, right);
            limitLeft = left;
            limitRight = right;
        }
        // A call touches the columns from its left bound less one pixel up
        // to its right bound.
        const bool alone = op.left >= band.alone.left && op.right < band.alone.right;
        if (alone == clipped) {
            g.setClipping(!alone);
            clipped = !alone;
        }
        replay(g, op, true);
    }
}

void PaintRecording::replay(Gfx& g) const
{
    for (const Op& op : m_ops)
        replay(g, op, false);
}

// Each call is painted whole in every band it touches. What it costs
// there, roughly, in tenths of a microsecond: measured on a crowded beam.
int PaintRecording::cost(const Op& op) const
{
    const auto bounded = [](double v) { return std::isfinite(v) ? std::min(std::fabs(v), 1e6) : 1e6; };
    const int area = static_cast<int>(bounded(op.v[2] * op.v[3]) / 400);
    switch (op.kind) {
    case Kind::Line: return 15;
    case Kind::Rect: return 60 + static_cast<int>((bounded(op.v[2]) + bounded(op.v[3])) / 20);
    case Kind::FillRect: return 25 + area;
    case Kind::RoundRect: return 90;
    case Kind::FillRoundRect: return 50 + area;
    case Kind::Text: return 10 + 3 * static_cast<int>(std::min<qsizetype>(m_texts[static_cast<size_t>(op.item)].size(), 1000));
    case Kind::Path:
    case Kind::FillPath: return 20 + 5 * std::min(m_paths[static_cast<size_t>(op.item)].elementCount(), 1 << 20);
    default: return 30;
    }
}

std::vector<int> PaintRecording::bandBounds(int bands) const
{
    const int columns = std::max(1, static_cast<int>(width()));
    bands = std::clamp(bands, 1, columns);
    // A band of the columns a up to b paints every call with left < b and
    // right >= a: those with left < b, less those with right < a, which all
    // have left < b too. Both sums are kept by column.
    std::vector<long long> leftBefore(static_cast<size_t>(columns) + 1, 0), rightBefore(leftBefore);
    const auto firstColumnAfter = [columns](double x) {
        return static_cast<size_t>(std::clamp(std::floor(x) + 1, 0.0, static_cast<double>(columns)));
    };
    for (const Op& op : m_ops) {
        const int c = cost(op);
        leftBefore[firstColumnAfter(op.left)] += c;
        rightBefore[firstColumnAfter(op.right)] += c;
    }
    for (size_t i = 1; i < leftBefore.size(); ++i) {
        leftBefore[i] += leftBefore[i - 1];
        rightBefore[i] += rightBefore[i - 1];
    }
    const auto costOf = [&](int a, int b) {
        return leftBefore[static_cast<size_t>(b)] - rightBefore[static_cast<size_t>(a)];
    };
    // Bands from the left, each as wide as it can be within a budget; the
    // least budget that needs no more than the given bands.
    const auto cut = [&](long long budget) {
        std::vector<int> bounds{0};
        while (bounds.back() < columns) {
            const int a = bounds.back();
            int b = a + 1;
            for (int step = columns; step > 0; step /= 2)
                while (b + step <= columns && costOf(a, b + step) <= budget)
                    b += step;
            bounds.push_back(b);
        }
        return bounds;
    };
    long long low = 0, high = costOf(0, columns);
    while (low < high) {
        const long long middle = low + (high - low) / 2;
        if (static_cast<int>(cut(middle).size()) - 1 <= bands)
            high = middle;
        else
            low = middle + 1;
    }
    return cut(low);
}

namespace {

// What a thread of the pool keeps from paint to paint: fonts and shaped
// texts belong to the thread that made them.
struct Slot
{
    QString fontText;
    QFont font;
    GfxTextCache cache;
    size_t band = 0; // painted last: its texts are shaped here already
};

// The slot of this thread, made with its first band and ended on the thread
// as it finishes, before Qt ends the thread's own font caches.
Slot& threadSlot()
{
    thread_local Slot* slot = nullptr;
    thread_local QMetaObject::Connection ending;
    if (!slot) {
        slot = new Slot;
        // Without a context object the call is made on the finishing thread.
        ending = QObject::connect(QThread::currentThread(), &QThread::finished, [] {
            QObject::disconnect(ending);
            delete slot;
            slot = nullptr;
        });
    }
    return *slot;
}

} // namespace

// What every band of one paint needs.
struct BandPainters::Job
{
    const PaintRecording* recording = nullptr;
    // The target's pixels, taken once: QImage's own accessors may write to
    // the image's data, which threads must not do at the same time.
    uchar* pixels = nullptr;
    QSize size;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    QRegion systemClip;     // of the target's painter, in device pixels; empty: none
    QPoint shift;           // of the recording's origin on the target
    QString font;           // the painter's font, as text: a QFont belongs to one thread
    Qt::LayoutDirection direction = Qt::LeftToRight;
    struct Band
    {
        QRegion pixels;               // of the target that the band paints
        PaintRecording::Band columns; // of the recording that they lie in
    };
    std::vector<Band> bands;
    std::unique_ptr<std::atomic<bool>[]> taken; // by a thread, for each band
    QSemaphore done;                            // a band painted

    // Paints a band that no other thread has taken: the one this thread
    // painted last where it is free, whose texts it has shaped already.
    void paintABand()
    {
        Slot& slot = threadSlot();
        size_t i = slot.band;
        if (i >= bands.size() || taken[i].exchange(true))
            for (i = 0; i < bands.size() && taken[i].exchange(true); ++i) {
            }
        if (i < bands.size()) {
            slot.band = i;
            paintBand(bands[i], slot);
        }
        done.release();
    }

    void paintBand(const Band& band, Slot& slot) const
    {
        if (slot.fontText != font) {
            slot.fontText = font;
            slot.font.fromString(font);
        }
        // The target's own pixels, not a copy: the image shares them and
        // never detaches. Its system clip gives it the target's sides, for
        // the calls painted without the band's clip.
        QImage view(pixels, size.width(), size.height(), bytesPerLine, format);
        if (!systemClip.isEmpty())
            view.paintEngine()->setSystemClip(systemClip);
        QPainter painter(&view);
        // The clip comes before the adapter: on a clipped painter it cuts no
        // fill into strips, which would take clips of their own.
        painter.setClipRegion(band.pixels);
        painter.setFont(slot.font);
        painter.setLayoutDirection(direction);
        painter.translate(shift);
        PainterGfx g(painter, &slot.cache);
        recording->replay(g, band.columns);
    }
};

BandPainters::BandPainters(int bands)
    : m_bands(bands > 0 ? bands : std::clamp(QThread::idealThreadCount(), 1, MostBands))
{
}

BandPainters::~BandPainters()
{
    finish();
}

bool BandPainters::start(const PaintRecording& recording, QPainter& painter)
{
    finish();
    QPaintEngine* engine = painter.paintEngine();
    QThreadPool* pool = QThreadPool::globalInstance();
    if (m_bands < 2 || pool->maxThreadCount() < 2 || !engine || engine->type() != QPaintEngine::Raster
        || !engine->paintDevice() || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    const QTransform toDevice = painter.deviceTransform();
    const QRegion systemClip = engine->systemClip();
    if (image->isNull() || image->devicePixelRatio() != 1 || image->depth() != 32 || painter.hasClipping()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1
        || systemClip.rectCount() > 1 || toDevice.type() > QTransform::TxTranslate
        || toDevice.dx() != std::round(toDevice.dx()) || toDevice.dy() != std::round(toDevice.dy())
        || std::fabs(toDevice.dx()) > 1e6 || std::fabs(toDevice.dy()) > 1e6)
        return false;
    // Every thread makes its font from its text: where the text does not
    // give the same font, one painter paints.
    auto job = std::make_unique<Job>();
    job->font = painter.font().toString();
    QFont font;
    font.fromString(job->font);
    if (font != painter.font())
        return false;

    job->recording = &recording;
    // The painter has made the pixels its own already: constBits does not copy them.
    job->pixels = const_cast<uchar*>(image->constBits());
    job->size = image->size();
    job->bytesPerLine = image->bytesPerLine();
    job->format = image->format();
    job->systemClip = systemClip;
    job->shift = QPoint(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    job->direction = painter.layoutDirection();
    // What the painter may paint on: what Qt takes for the device's sides.
    const QRect area = systemClip.isEmpty() ? image->rect() : systemClip.boundingRect().intersected(image->rect());
    if (area.isEmpty()) {
        ++m_bandedPaints;
        return true;
    }
    // Each band's columns of the area, where the recording's bands cross it.
    // Every band but one needs a row of its own (see below).
    const std::vector<int> bounds = recording.bandBounds(std::min(m_bands, area.height()));
    std::vector<std::pair<int, int>> columns;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        const int left = i == 0 ? area.left() : std::max(area.left(), bounds[i] + job->shift.x());
        const int right = i + 2 == bounds.size() ? area.right() + 1 : std::min(area.right() + 1, bounds[i + 1] + job->shift.x());
        if (left < right)
            columns.emplace_back(left, right);
    }
    if (columns.size() < 2)
        return false;
    // Qt rasterises wide lines and rectangles within the bounding rectangle
    // of the clip, and anti-aliases what it cuts there otherwise than what
    // the device's sides cut: every band's clip must reach across the whole
    // area. So the first band lends each other band one pixel of the
    // area's left column, and the last band one of its right column, each
    // in the band's own row; a band paints there every call that touches
    // that column, and no two bands paint the same pixel. What a band
    // paints in every row is its columns less those far ones.
    const size_t count = columns.size();
    const int farLeft = area.left(), farRight = area.right();
    const auto pixel = [](int x, int y) { return QRegion(x, y, 1, 1); };
    const auto recorded = [&](int left, int right) {
        return PaintRecording::Columns{static_cast<double>(left - job->shift.x()),
                                       static_cast<double>(right - job->shift.x())};
    };
    job->bands.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Job::Band& band = job->bands[i];
        const auto [left, right] = columns[i];
        const int row = area.top() + static_cast<int>(i);
        band.pixels = QRegion(left, area.top(), right - left, area.height());
        band.columns.alone = recorded(left == farLeft ? left + 1 : left, right - 1 == farRight ? right - 1 : right);
        band.columns.ranges.push_back(recorded(left, right));
        if (i == 0) {
            band.pixels -= QRegion(farLeft, area.top() + 1, 1, static_cast<int>(count) - 1);
        } else {
            band.pixels += pixel(farLeft, row);
            band.columns.ranges.push_back(recorded(farLeft, farLeft + 1));
        }
        if (i + 1 == count) {
            band.pixels -= QRegion(farRight, area.top(), 1, static_cast<int>(count) - 1);
        } else {
            band.pixels += pixel(farRight, row);
            band.columns.ranges.push_back(recorded(farRight, farRight + 1));
        }
    }
    job->taken = std::make_unique<std::atomic<bool>[]>(count);
    m_job = std::move(job);
    ++m_bandedPaints;
    for (size_t i = 0; i < count; ++i)
        pool->start([job = m_job.get()] { job->paintABand(); });
    return true;
}

void BandPainters::finish()
{
    if (!m_job)
        return;
    m_job->done.acquire(static_cast<int>(m_job->bands.size()));
    m_job.reset();
}

bool BandPainters::paint(const PaintRecording& recording, QPainter& painter)
{
    const bool started = start(recording, painter);
    finish();
    return started;
}
