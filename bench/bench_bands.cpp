// What painting the beam sketch in vertical bands on several threads would
// give. The sketch's calls are recorded once; then every band paints the calls
// that can touch its columns, whole and unclipped, into a canvas-sized image
// of its own and copies its columns into the result. Whole calls on a device of the canvas's
// size rasterise exactly as on the canvas (a clip would move the anti-aliasing
// of strokes), so the pixels are the canvas's. The bands run as tasks of Qt's
// global pool: there Qt blends large span batches itself instead of handing
// them to that same pool; fonts and shaped texts belong to one thread, so each
// pool thread keeps its own.
//
// Prints one plain paint on this thread and, for 1 to 8 bands, the CPU time of
// the recording and of the longest band, measured with the bands painted one
// after the other so that they do not compete: on an idle machine with a core
// for each band, their sum is the time of a paint. Then the time the bands
// painted at the same time took on this machine, and whether the pixels of
// both agree with the plain paint.
//
//   bench_bands [loads ...] [--runs n] [--png file]   (file: the last banded paint)

#include "benchmodel.h"

#include "drawing/paintergfx.h"
#include "drawing/recordinggfx.h"
#include "drawing/sketch.h"
#include "model/paintsnapshot.h"
#include "window/controls.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// CPU time of this thread in ms.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Records the calls with the text metrics of a real painter.
class MeasuredRecording : public RecordingGfx
{
public:
    MeasuredRecording(double width, double height, const QFont& font, GfxTextCache& cache)
        : RecordingGfx(width, height), m_probe(1, 1, QImage::Format_ARGB32_Premultiplied), m_painter(&m_probe)
    {
        m_painter.setFont(font);
        m_g.emplace(m_painter, &cache);
    }
    double textWidth(const QString& text) const override { return sync().textWidth(text); }
    double textHeight() const override { return sync().textHeight(); }
    double textAscent() const override { return sync().textAscent(); }

private:
    PainterGfx& sync() const
    {
        m_g->setFontSize(fontSize());
        m_g->setBold(bold());
        return *m_g;
    }
    QImage m_probe;
    QPainter m_painter;
    mutable std::optional<PainterGfx> m_g;
};

void replay(Gfx& g, const GfxCall& c)
{
    g.setColor(c.state.color);
    g.setPenSize(c.state.penSize);
    g.setSquareCaps(c.state.squareCaps);
    g.setAntiAliasing(c.state.antiAliasing);
    g.setFontSize(c.state.fontSize);
    g.setBold(c.state.bold);
    const QRectF& r = c.rect;
    switch (c.kind) {
    case GfxCall::Kind::Line: g.drawLine(c.points[0].x(), c.points[0].y(), c.points[1].x(), c.points[1].y()); break;
    case GfxCall::Kind::Rect: g.drawRect(r.x(), r.y(), r.width(), r.height()); break;
    case GfxCall::Kind::FillRect: g.fillRect(r.x(), r.y(), r.width(), r.height()); break;
    case GfxCall::Kind::RoundRect:
        g.drawRoundRect(r.x(), r.y(), r.width(), r.height(), c.arc.width(), c.arc.height());
        break;
    case GfxCall::Kind::FillRoundRect:
        g.fillRoundRect(r.x(), r.y(), r.width(), r.height(), c.arc.width(), c.arc.height());
        break;
    case GfxCall::Kind::Oval: g.drawOval(r.x(), r.y(), r.width(), r.height()); break;
    case GfxCall::Kind::FillOval: g.fillOval(r.x(), r.y(), r.width(), r.height()); break;
    case GfxCall::Kind::Polygon: g.drawPolygon(c.points); break;
    case GfxCall::Kind::FillPolygon: g.fillPolygon(c.points); break;
    case GfxCall::Kind::Path: g.drawPath(c.path); break;
    case GfxCall::Kind::FillPath: g.fillPath(c.path); break;
    case GfxCall::Kind::Text: g.drawText(c.text, c.points[0].x(), c.points[0].y()); break;
    }
}

// The columns a call can touch, generously: pen, caps, miter joins,
// anti-aliasing, and glyphs up to one and a half times the font size wide.
std::pair<double, double> columnsOf(const GfxCall& c)
{
    const double pen = c.state.penSize;
    const double margin = 3 * pen + 3;
    switch (c.kind) {
    case GfxCall::Kind::Text: {
        const double size = c.state.fontSize;
        return {c.points[0].x() - 2 * size, c.points[0].x() + 1.5 * size * static_cast<double>(c.text.size()) + 2 * size};
    }
    case GfxCall::Kind::Path:
    case GfxCall::Kind::FillPath: {
        const QRectF b = c.path.controlPointRect();
        return {b.left() - margin, b.right() + margin};
    }
    case GfxCall::Kind::Line:
    case GfxCall::Kind::Polygon:
    case GfxCall::Kind::FillPolygon: {
        double left = c.points[0].x(), right = left;
        for (const QPointF& p : c.points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        return {left - margin, right + margin};
    }
    default: {
        const QRectF b = c.rect.normalized();
        return {b.left() - margin, b.right() + margin};
    }
    }
}

// Runs on threads of Qt's global pool: there Qt blends large span batches
// itself instead of handing them to the same pool and waiting.
class BandPainter
{
public:
    BandPainter(int threads, QSize size, const QString& font) : m_count(threads), m_size(size), m_font(font) {}
    // The bands one after the other on one pool thread, so that they do not
    // compete with each other: gives the longest band's CPU time in ms.
    double paintInTurn(const QList<GfxCall>& calls, QImage& target)
    {
        QSemaphore done;
        double longest = 0;
        QThreadPool::globalInstance()->start([&] {
            for (int i = 0; i < m_count; ++i) {
                double cpu = 0;
                band(i, calls, target, cpu);
                longest = std::max(longest, cpu);
            }
            done.release();
        });
        done.acquire();
        return longest;
    }

    // The bands at the same time.
    void paint(const QList<GfxCall>& calls, QImage& target)
    {
        QSemaphore done;
        for (int i = 0; i < m_count; ++i)
            QThreadPool::globalInstance()->start([&, i] {
                double cpu = 0;
                band(i, calls, target, cpu);
                done.release();
            });
        done.acquire(m_count);
    }

private:
    struct Worker
    {
        QString fontName;
        QFont font;
        GfxTextCache cache;
        QImage image;
    };
    void band(int index, const QList<GfxCall>& calls, QImage& target, double& cpu)
    {
        const double start = threadMilliseconds();
        thread_local Worker w;
        if (w.fontName != m_font) {
            w.fontName = m_font;
            w.font.fromString(m_font);
        }
        if (w.image.size() != m_size)
            w.image = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
        const int left = m_size.width() * index / m_count;
        const int right = m_size.width() * (index + 1) / m_count;
        {
            QPainter painter(&w.image);
            painter.setFont(w.font);
            PainterGfx g(painter, &w.cache);
            for (const GfxCall& call : calls) {
                const auto [from, to] = columnsOf(call);
                if (to >= left && from < right)
                    replay(g, call);
            }
        }
        for (int y = 0; y < m_size.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(y)) + left,
                        reinterpret_cast<const QRgb*>(w.image.constScanLine(y)) + left,
                        static_cast<size_t>(right - left) * sizeof(QRgb));
        cpu = threadMilliseconds() - start;
    }

    int m_count;
    QSize m_size;
    QString m_font;
};

} // namespace

int main(int argc, char** argv)
{
    Bench::Application app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype pngAt = arguments.indexOf(QStringLiteral("--png"));
    const QString png = pngAt > 0 && pngAt + 1 < arguments.size() ? arguments[pngAt + 1] : QString();

    // The sketch alone, at the canvas's size in the window.
    Window1 window;
    window.show();
    Bench::displayModes().first().apply(window);
    const QSize size = window.Canvas1()->size();
    const QFont font;

    for (int loads : app.options.loads) {
        Bench::load(window, Bench::randomModel(loads));
        window.CalculateSupportReactions();
        const PaintSnapshot snapshot = ReadPaintSnapshot(
            *window.ListBox2(), *window.ListBox1(), *window.ListBox3(), *window.ListBox4(),
            window.TextFieldStreckenLaenge()->text(), window.PopupMenuDezimalStellen()->currentText(),
            window.PopupMenuGrafikSchriftGroesse()->currentText());
        const SketchSettings settings{window.CheckBoxVertikalKraefte()->isChecked(),
                                      window.CheckBoxStreckenlasten()->isChecked(),
                                      window.CheckBoxAuflager()->isChecked(),
                                      window.AuflagerAnzeigen,
                                      window.EinzellastenAnzeigen,
                                      window.StreckenlastenAnzeigen,
                                      window.SummeVertikalerKraefte,
                                      size.width(),
                                      size.height()};
        const int runs = app.options.runsFor(loads);

        QImage plain(size, QImage::Format_ARGB32_Premultiplied);
        GfxTextCache cache;
        const Bench::Spread direct = Bench::measure(runs, [&] {
            QPainter painter(&plain);
            painter.setFont(font);
            PainterGfx g(painter, &cache);
            DrawBeamSketch(g, snapshot, settings);
        });
        std::printf("%4d loads: one paint on this thread %8.3f ms\n", loads, direct.median);

        for (int threads : {1, 2, 4, 6, 8}) {
            BandPainter bands(threads, size, font.toString());
            QImage banded(size, QImage::Format_ARGB32_Premultiplied), inTurn = banded;
            GfxTextCache metrics; // kept from one recording to the next, as a canvas keeps its own
            QList<double> recordings, longest, walls;
            const auto step = [&] {
                QElapsedTimer wall;
                wall.start();
                const double start = threadMilliseconds();
                MeasuredRecording recording(size.width(), size.height(), font, metrics);
                DrawBeamSketch(recording, snapshot, settings);
                recordings.append(threadMilliseconds() - start);
                bands.paint(recording.calls(), banded);
                walls.append(static_cast<double>(wall.nsecsElapsed()) / 1e6);
                longest.append(bands.paintInTurn(recording.calls(), inTurn));
            };
            // Every pool thread shapes its texts once.
            for (int warm = 0; warm < 3; ++warm)
                step();
            recordings.clear();
            longest.clear();
            walls.clear();
            Bench::measure(runs, step);
            const double recorded = Bench::spreadOf(recordings).median, band = Bench::spreadOf(longest).median;
            std::printf("%4d loads, %d bands: recording %7.3f ms + longest band %7.3f ms = %7.3f ms CPU; "
                        "on this machine now %7.3f ms  %s\n",
                        loads, threads, recorded, band, recorded + band, Bench::spreadOf(walls).median,
                        banded == plain && inTurn == plain ? "same pixels" : "PIXELS DIFFER");
            if (!png.isEmpty())
                banded.save(png);
            std::fflush(stdout);
        }
    }
    return 0;
}
