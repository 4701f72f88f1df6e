#include "drawing/bandedpaint.h"

#include "drawing/paintergfx.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>


#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>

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

// What the canvases of all bands may take together: a canvas is as large as
// the target, so a large target gets fewer bands, and one that not even two
// canvases fit in is painted by one painter.
constexpr qsizetype CanvasBudget = qsizetype(32) << 20;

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

void PaintRecording::replay(Gfx& g, double left, double right) const
{
    for (const Op& op : m_ops)
        if (op.right >= left && op.left < right)
            replay(g, op, true);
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

// What one thread keeps from paint to paint.
struct BandPainters::Slot
{
    QString fontText;
    QFont font;
    GfxTextCache cache;
    QImage canvas;
};

// What every band of one paint needs.
struct BandPainters::Job
{
    const PaintRecording* recording = nullptr;
    // The target's pixels, taken once: QImage's own accessors may write to
    // the image's data, which threads must not do at the same time.
    uchar* pixels = nullptr;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    QRect area;             // of the target that the painter may paint on
    QPoint shift;           // of the recording's origin on the target
    QString font;           // the painter's font, as text: a QFont belongs to one thread
    Qt::LayoutDirection direction = Qt::LeftToRight;
    std::vector<int> bounds; // band i has the recording's columns bounds[i] up to bounds[i + 1]

    // A band's canvas covers the area as the target does, so that Qt cuts
    // off at the area's edges what it would cut off on the target.
    void paintBand(int band, Slot& slot) const
    {
        const size_t i = static_cast<size_t>(band);
        // A thread without a band this time lets go of its canvas: all
        // canvases together stay within the budget.
        if (i + 1 >= bounds.size()) {
            slot.canvas = QImage();
            return;
        }
        const int left = i == 0 ? area.left() : std::max(area.left(), bounds[i] + shift.x());
        const int right = i + 2 == bounds.size() ? area.right() + 1 : std::min(area.right() + 1, bounds[i + 1] + shift.x());
        if (left >= right)
            return;
        if (slot.canvas.size() != area.size() || slot.canvas.format() != format)
            slot.canvas = QImage(area.size(), format);
        QImage& canvas = slot.canvas;
        if (slot.fontText != font) {
            slot.fontText = font;
            slot.font.fromString(font);
        }
        // The band's own pixels start as the target's, for what is translucent.
        const size_t bytes = static_cast<size_t>(right - left) * 4;
        const auto targetRow = [&](int y) {
            return pixels + static_cast<ptrdiff_t>(y) * bytesPerLine + static_cast<ptrdiff_t>(left) * 4;
        };
        const auto canvasRow = [&](int y) {
            return canvas.scanLine(y - area.top()) + static_cast<ptrdiff_t>(left - area.left()) * 4;
        };
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(canvasRow(y), targetRow(y), bytes);
        {
            QPainter painter(&canvas);
            painter.setFont(slot.font);
            painter.setLayoutDirection(direction);
            painter.translate(shift - area.topLeft());
            PainterGfx g(painter, &slot.cache);
            g.setColumns(left - shift.x(), right - shift.x());
            recording->replay(g, left - shift.x(), right - shift.x());
        }
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(targetRow(y), canvasRow(y), bytes);
    }
};

// A thread that paints one band of each paint it is given.
class BandPainters::Worker
{
public:
    Worker()
    {
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
    }
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread->wait();
    }

    void start(const Job& job, int band)
    {
        {
            std::lock_guard lock(m_mutex);
            m_job = &job;
            m_band = band;
        }
        m_wake.notify_one();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !m_job; });
    }

    // The bytes of its canvas, as of its last band.
    qsizetype heldBytes() const { return m_held; }

private:
    void run()
    {
        Slot slot; // made and ended on this thread, as its fonts must be
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_job || m_quit; });
            if (m_quit)
                return;
            lock.unlock();
            m_job->paintBand(m_band, slot);
            m_held = slot.canvas.sizeInBytes();
            lock.lock();
            m_job = nullptr;
            m_done.notify_one();
        }
    }

    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const Job* m_job = nullptr;
    int m_band = 0;
    bool m_quit = false;
    std::atomic<qsizetype> m_held{0};
};

BandPainters::BandPainters(int bands)
    : m_bands(bands > 0 ? bands : std::clamp(QThread::idealThreadCount(), 1, MostBands))
{
}

BandPainters::~BandPainters()
{
    finish();
}

qsizetype BandPainters::heldBytes() const
{
    qsizetype bytes = 0;
    for (const auto& worker : m_workers)
        bytes += worker->heldBytes();
    return bytes;
}

bool BandPainters::start(const PaintRecording& recording, QPainter& painter)
{
    finish();
    QPaintEngine* engine = painter.paintEngine();
    if (m_bands < 2 || !engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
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
    job->bytesPerLine = image->bytesPerLine();
    job->format = image->format();
    job->shift = QPoint(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    job->direction = painter.layoutDirection();
    job->area = systemClip.isEmpty() ? image->rect() : systemClip.boundingRect().intersected(image->rect());
    if (job->area.isEmpty()) {
        ++m_bandedPaints;
        return true;
    }
    const qsizetype canvasBytes = qsizetype(job->area.width()) * job->area.height() * 4;
    const int bandsThatFit = static_cast<int>(std::min<qsizetype>(m_bands, CanvasBudget / canvasBytes));
    if (bandsThatFit < 2)
        return false;
    job->bounds = recording.bandBounds(bandsThatFit);
    const size_t bands = job->bounds.size() - 1;
    m_canvasBytes = canvasBytes * static_cast<qsizetype>(bands);
    while (m_workers.size() < bands)
        m_workers.push_back(std::make_unique<Worker>());
    m_job = std::move(job);
    ++m_bandedPaints;
    for (size_t band = 0; band < m_workers.size(); ++band)
        m_workers[band]->start(*m_job, static_cast<int>(band));
    return true;
}

void BandPainters::finish()
{
    if (!m_job)
        return;
    for (const auto& worker : m_workers)
        worker->wait();
    m_job.reset();
}

bool BandPainters::paint(const PaintRecording& recording, QPainter& painter)
{
    const bool started = start(recording, painter);
    finish();
    return started;
}
