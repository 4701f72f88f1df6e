#include "drawing/bandedpaint.h"
#include "drawing/diagrams.h"
#include "drawing/paintergfx.h"
#include "sketchmodel.h"

#include "model/numbers.h"

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTest>

#include <random>

using namespace GfxColors;

namespace {

QImage paintSketch(const SketchModel& model, SketchResult* result = nullptr)
{
    QImage image(static_cast<int>(model.width), static_cast<int>(model.height), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PainterGfx gfx(painter);
    const SketchResult drawn = DrawBeamSketch(gfx, model.inputs());
    if (result)
        *result = drawn;
    return image;
}

// A beam crowded with everything the sketch draws: loads of both directions
// on and off the beam, overlapping translucent bands, supports with positive,
// negative and no reactions, names in several scripts, labels at the edges.
SketchModel crowdedBeam()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(-0.4, 8.9), force(-20, 60);
    std::uniform_int_distribution<int> channel(0, 255);
    std::bernoulli_distribution oneIn3(1.0 / 3);
    const auto text = [](double v) { return PlainNumberText(v); };
    const auto colour = [&] { return RowColor{channel(random), channel(random), channel(random), 200}; };
    const QStringList names{"Fz", "Ω", "שלום", "Fz∑"};

    SketchModel model;
    model.pointLoadChain = model.distributedLoadChain = model.supportChain = true;
    model.total = 310.5;
    model.supports = {{{"A", "0", "140.25", "0", ""}, {}, colour()},
                      {{"B", "6.2", "-12.5", "0", ""}, {4}, colour()},
                      {{"C", "8.5", "", "0", ""}, {}, colour()}};
    for (int i = 0; i < 80; ++i) {
        model.pointLoads.addRow({{names[i % names.size()] + QString::number(i), text(force(random)),
                                  text(position(random)), ""},
                                 oneIn3(random) ? QSet<int>{3} : QSet<int>{}, colour()});
        model.distributedLoads.addRow({{QStringLiteral("Qz%1").arg(i), text(force(random)), text(position(random)),
                                        text(force(random) / 20), ""},
                                       oneIn3(random) ? QSet<int>{4} : QSet<int>{}, colour()});
    }
    for (int i = 0; i < 8; ++i)
        model.horizontalLoads.addRow({{QStringLiteral("Fx%1").arg(i), text(force(random)), text(position(random)),
                                       text(force(random) / 40), ""},
                                      oneIn3(random) ? QSet<int>{4} : QSet<int>{}, colour()});
    model.width = 828;
    model.height = 705;
    return model;
}

// A simply supported beam (A at 0, B at the end of the span) with its loads
// in the tables and, for the diagrams, as numbers with the reactions of statics.
struct DiagramBeam
{
    SketchModel model;
    ShearLoads loads;

    void addPointLoad(double position, double force, bool uplift, const RowColor& colour)
    {
        model.pointLoads.addRow({{QStringLiteral("Fz%1").arg(loads.pointLoads.size() + 1), PlainNumberText(force),
                                  PlainNumberText(position), ""},
                                 uplift ? QSet<int>{3} : QSet<int>{}, colour});
        loads.pointLoads.append({position, force, uplift});
    }
    void addBand(double intensity, double start, double length, bool uplift, const RowColor& colour)
    {
        model.distributedLoads.addRow({{QStringLiteral("Qz%1").arg(loads.distributedLoads.size() + 1),
                                        PlainNumberText(intensity), PlainNumberText(start), PlainNumberText(length), ""},
                                       uplift ? QSet<int>{4} : QSet<int>{}, colour});
        loads.distributedLoads.append({intensity, start, length, uplift});
    }
    // Reactions from the sums of forces and of moments about A.
    void support(double span)
    {
        double total = 0, aboutA = 0;
        for (const auto& load : loads.pointLoads) {
            const double f = load.uplift ? -load.force : load.force;
            total += f;
            aboutA += f * load.position;
        }
        for (const auto& band : loads.distributedLoads) {
            const double f = (band.uplift ? -band.intensity : band.intensity) * band.length;
            total += f;
            aboutA += f * (band.start + band.length / 2);
        }
        const double b = aboutA / span, a = total - b;
        model.supports.addRow({{"A", "0", PlainNumberText(a), "0", ""}, {}, RowColor{200, 200, 0, 200}});
        model.supports.addRow({{"B", PlainNumberText(span), PlainNumberText(b), "0", ""}, {4}, RowColor{0, 200, 200, 200}});
        loads.supports = {{0, a}, {span, b}};
        model.span = PlainNumberText(span);
        model.total = total;
        model.width = 828;
        model.height = 705;
    }
};

// Loads of both directions crowded on the span, bands overlapping.
DiagramBeam crowdedDiagramBeam()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> position(0, 8.5), force(0.5, 50);
    std::uniform_int_distribution<int> channel(0, 255);
    std::bernoulli_distribution oneIn5(0.2);
    const auto colour = [&] { return RowColor{channel(random), channel(random), channel(random), 200}; };
    DiagramBeam beam;
    for (int i = 0; i < 60; ++i) {
        beam.addPointLoad(position(random), force(random), oneIn5(random), colour());
        const double start = position(random);
        beam.addBand(force(random), start, std::uniform_real_distribution<double>(0, 8.5 - start)(random),
                     oneIn5(random), colour());
    }
    beam.support(8.5);
    return beam;
}

// A point load inside a partial uniform load.
DiagramBeam simpleDiagramBeam()
{
    DiagramBeam beam;
    beam.addPointLoad(2, 10, false, RowColor{255, 0, 0, 200});
    beam.addBand(4, 1, 5, false, RowColor{0, 0, 255, 200});
    beam.support(8.5);
    return beam;
}

// The sketch, and both diagrams over it when loads are given; false when
// the diagrams were not drawn.
bool drawModel(Gfx& gfx, const SketchModel& model, const std::optional<ShearLoads>& diagrams)
{
    const SketchResult sketch = DrawBeamSketch(gfx, model.inputs());
    if (!diagrams)
        return true;
    DiagramInputs in;
    in.loads = *diagrams;
    in.frame = DiagramFrame{gfx.width(), gfx.height(), static_cast<double>(sketch.geometry.baselineY),
                            static_cast<double>(sketch.geometry.beamStartX), sketch.geometry.spanLength};
    in.fontSize = model.fontSize.toLongLong();
    in.canvasHeight = static_cast<double>(model.height);
    in.MomentenverlaufAnzeigen = in.QuerkraftverlaufAnzeigen = true;
    return DrawDiagrams(gfx, in).drawn;
}

// An image of the model's size at a whole-pixel offset, of the given format,
// with a background that shows through what is translucent.
QImage backgroundFor(const SketchModel& model, QImage::Format format, QPoint offset)
{
    QImage image(static_cast<int>(model.width) + offset.x(), static_cast<int>(model.height) + offset.y(), format);
    image.fill(Qt::transparent);
    return image;
}

// The model painted at the offset into an image of the given format.
QImage paintWith(const SketchModel& model, PainterGfx::Speed speed, QImage::Format format, QPoint offset,
                 GfxTextCache* cache = nullptr, const std::optional<ShearLoads>& diagrams = std::nullopt)
{
    QImage image = backgroundFor(model, format, offset);
    QPainter painter(&image);
    painter.translate(offset);
    PainterGfx gfx(painter, cache, speed);
    return drawModel(gfx, model, diagrams) ? image : QImage();
}

// Calls that reach the far columns of the target in its top rows, and
// cross the sides of a system clip, among lines spread over the whole width
// that give every band work of its own.
void drawAtTheEdges(Gfx& g)
{
    const double w = g.width(), h = g.height();
    g.setAntiAliasing(true);
    g.setPenSize(1);
    for (int i = 0; i < 300; ++i) {
        g.setColor(RowColor{(i * 53) % 256, (i * 97) % 256, (i * 31) % 256, 120});
        const double x = 2.3 + i * (w - 4) / 300;
        g.drawLine(x, 25.5, x + 3.7, h - 20.25);
    }
    for (int i = 0; i < 40; ++i) {
        g.setAntiAliasing(i % 2 == 0);
        g.setPenSize(i % 3);
        g.setColor(RowColor{(i * 71) % 256, 40, 200, 30});
        g.drawLine(-7.3 + i * 0.37, 3.1 + i * 4.9, w + 3.3 - i * 0.7, h - 1.7 - i * 4.1);
        g.drawLine(i * 15.3 + 0.4, -3.2, i * 14.1 + 9.7, h + 2.9);
    }
    g.setAntiAliasing(true);
    g.setColor(RowColor{200, 30, 30, 90});
    g.fillRect(13.25, 9.5, w - 26.5, h - 19.75);
    g.fillOval(-20.5, h / 3, 60.3, 50.7);
    g.setPenSize(3);
    g.drawLine(-5.5, h - 3.3, w + 4.25, 17.75);
    g.setPenSize(1);
    g.setColor(RowColor{0, 0, 0, 0});
    g.drawLine(1.5, 0, 1.5, 11.5);
    g.drawLine(w - 0.5, 0.25, w - 0.5, 12.75);
    g.setColor(RowColor{20, 120, 240, 60});
    g.fillRect(w - 2.6, 0.4, 9, 7.3);
    g.fillRect(-3.1, 1.7, 4.45, 5.2);
    g.setColor(RowColor{250, 20, 20, 40});
    g.setFontSize(16);
    g.drawText(QStringLiteral("MW Fz1 Ω"), -4.5, 13);
    g.drawText(QStringLiteral("Qz9 WM"), w - 50.25, 13);
}

// A field of /proc/self/status in KiB, or -1.
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.read(1 << 16).split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

void compareImages(const QImage& plain, const QImage& other, int paint)
{
    QCOMPARE(other.size(), plain.size());
    for (int y = 0; y < plain.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x)
            if (a[x] != b[x])
                QFAIL(qPrintable(QStringLiteral("paint %1 differs at %2, %3: %4 instead of %5")
                                     .arg(paint).arg(x).arg(y).arg(b[x], 8, 16).arg(a[x], 8, 16)));
    }
}

} // namespace

// A few pixels of a real image prove that the adapter paints what the
// recorder tests assume: colours with transparency, square caps, the background.
class TestPainterGfx : public QObject
{
    Q_OBJECT

private slots:
    void alphaIsOpacity()
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            PainterGfx gfx(painter);
            QCOMPARE(gfx.width(), 20.0);
            gfx.setColor(RowColor{255, 0, 0, 200});
            gfx.fillRect(0, 0, 10, 10);
        }
        QCOMPARE(qAlpha(image.pixel(5, 5)), 55);
        QCOMPARE(qRed(image.pixel(5, 5)), 255);
        QCOMPARE(qAlpha(image.pixel(15, 15)), 0);
    }

    void shapesFillTheirInside()
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            PainterGfx gfx(painter);
            gfx.setColor(RowColor{0, 0, 255, 0});
            gfx.fillOval(0, 0, 20, 20);
            QPainterPath path(QPointF(20, 0));
            path.cubicTo(QPointF(40, 0), QPointF(40, 20), QPointF(20, 20)); // a half disc, closed by the fill
            gfx.fillPath(path);
        }
        QCOMPARE(image.pixel(10, 10), qRgba(0, 0, 255, 255));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixel(25, 10), qRgba(0, 0, 255, 255));
        QCOMPARE(qAlpha(image.pixel(39, 1)), 0);
    }

    void sketchPixels()
    {
        // A band 10 kN/m from 2 m over 3 m in a translucent red: (302, 255), 300 x 40.
        SketchModel model;
        model.distributedLoads = {{{"Qz1", "10", "2", "3", ""}, {}, RowColor{255, 0, 0, 200}}};
        SketchResult result;
        const QImage image = paintSketch(model, &result);
        QVERIFY(result.diagramsAllowed);

        // White background, opaque.
        QCOMPARE(image.pixel(700, 50), qRgba(255, 255, 255, 255));

        // Inside the band, clear of its outline and arrows: red at alpha 55 over white.
        const QRgb band = image.pixel(310, 265);
        QCOMPARE(qRed(band), 255);
        QVERIFY2(qAbs(qGreen(band) - 200) <= 1 && qAbs(qBlue(band) - 200) <= 1, qPrintable(QString::number(band, 16)));

        // The beam line from 102 to 948 with pen 4 and square caps covers 100 to 950.
        for (int y = 298; y <= 301; ++y) {
            QCOMPARE(image.pixel(100, y), qRgba(0, 0, 0, 255));
            QCOMPARE(image.pixel(949, y), qRgba(0, 0, 0, 255));
        }
        QCOMPARE(image.pixel(99, 299), qRgba(255, 255, 255, 255));
        QCOMPARE(image.pixel(950, 299), qRgba(255, 255, 255, 255));
        QCOMPARE(image.pixel(500, 297), qRgba(255, 255, 255, 255));
    }

    // The fast adapter paints exactly what the plain one paints: shapes filled
    // strip by strip, state set only where it changes, texts drawn from glyphs
    // shaped once. Pixel for pixel, on a crowded beam, in the formats of an
    // image and of a window, at an offset as in a table cell, with a cache
    // used for a second paint.
    void fastPaintsWhatPlainPaints_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QString>("diagrams"); // both diagrams over the sketch of this beam
        QTest::newRow("image") << QImage::Format_ARGB32_Premultiplied << QPoint() << "20" << "";
        QTest::newRow("window") << QImage::Format_RGB32 << QPoint() << "12" << "";
        QTest::newRow("at an offset") << QImage::Format_ARGB32 << QPoint(3, 17) << "40" << "";
        QTest::newRow("diagrams, crowded") << QImage::Format_ARGB32_Premultiplied << QPoint() << "20" << "crowded";
        QTest::newRow("diagrams, crowded, at an offset") << QImage::Format_RGB32 << QPoint(3, 17) << "12" << "crowded";
        QTest::newRow("diagrams, simple") << QImage::Format_ARGB32 << QPoint() << "20" << "simple";
    }

    void fastPaintsWhatPlainPaints()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QPoint, offset);
        QFETCH(QString, fontSize);
        QFETCH(QString, diagrams);
        std::optional<DiagramBeam> beam;
        if (!diagrams.isEmpty())
            beam = diagrams == QStringLiteral("crowded") ? crowdedDiagramBeam() : simpleDiagramBeam();
        SketchModel model = beam ? beam->model : crowdedBeam();
        model.fontSize = fontSize;
        const std::optional<ShearLoads> loads = beam ? std::optional(beam->loads) : std::nullopt;
        const QImage plain = paintWith(model, PainterGfx::Speed::Plain, format, offset, nullptr, loads);
        QVERIFY(!plain.isNull());
        GfxTextCache cache;
        for (int paint = 1; paint <= 2; ++paint) {
            compareImages(plain, paintWith(model, PainterGfx::Speed::Fast, format, offset, &cache, loads), paint);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A crowded beam recorded and painted in vertical bands on several
    // threads, each band on a canvas of its own, shows exactly what one plain
    // painter paints: over what the image held, at an offset, with both
    // diagrams. The threads keep their fonts and shaped texts for the next
    // paint, and the recording its storage.
    void bandedPaintsWhatPlainPaints_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("diagrams");
        QTest::newRow("sketch") << QImage::Format_ARGB32_Premultiplied << QPoint() << 4 << "";
        QTest::newRow("sketch, window format, offset") << QImage::Format_RGB32 << QPoint(5, 23) << 8 << "";
        QTest::newRow("diagrams") << QImage::Format_ARGB32 << QPoint() << 3 << "crowded";
        QTest::newRow("diagrams, offset") << QImage::Format_ARGB32_Premultiplied << QPoint(2, 9) << 8 << "crowded";
    }

    void bandedPaintsWhatPlainPaints()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QPoint, offset);
        QFETCH(int, bands);
        QFETCH(QString, diagrams);
        std::optional<DiagramBeam> beam;
        if (!diagrams.isEmpty())
            beam = crowdedDiagramBeam();
        const SketchModel model = beam ? beam->model : crowdedBeam();
        const std::optional<ShearLoads> loads = beam ? std::optional(beam->loads) : std::nullopt;
        const QImage plain = paintWith(model, PainterGfx::Speed::Plain, format, offset, nullptr, loads);
        QVERIFY(!plain.isNull());

        BandPainters painters(bands);
        PaintRecording recording;
        GfxTextCache metrics;
        for (int paint = 1; paint <= 2; ++paint) {
            QImage banded = backgroundFor(model, format, offset);
            QPainter painter(&banded);
            painter.translate(offset);
            PainterGfx direct(painter, &metrics);
            recording.restart(direct);
            QVERIFY(drawModel(recording, model, loads));
            QVERIFY(recording.size() > 1000);
            QVERIFY(painters.paint(recording, painter));
            painter.end();
            compareImages(plain, banded, paint);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(painters.bandedPaints(), 2);
    }

    // Bands paint what one painter paints where Qt cuts shapes: at the far
    // columns of the target, whose top rows the bands share out among
    // themselves, and at the sides of a system clip (the part of a window
    // being repainted), at an offset too.
    void bandsPaintTheEdgesAsOnePainter_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRect>("systemClip"); // none where null
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("far columns") << QImage::Format_ARGB32_Premultiplied << QRect() << QPoint();
        QTest::newRow("system clip") << QImage::Format_RGB32 << QRect(37, 21, 500, 150) << QPoint();
        QTest::newRow("system clip, offset") << QImage::Format_ARGB32 << QRect(3, 30, 590, 160) << QPoint(5, 23);
    }

    void bandsPaintTheEdgesAsOnePainter()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QRect, systemClip);
        QFETCH(QPoint, offset);
        const auto target = [&] {
            QImage image(600 + offset.x(), 200 + offset.y(), format);
            image.fill(Qt::transparent);
            if (!systemClip.isNull())
                image.paintEngine()->setSystemClip(systemClip);
            return image;
        };
        QImage plain = target();
        {
            QPainter painter(&plain);
            painter.translate(offset);
            PainterGfx gfx(painter, nullptr, PainterGfx::Speed::Plain);
            drawAtTheEdges(gfx);
        }
        QImage banded = target();
        QPainter painter(&banded);
        painter.translate(offset);
        PainterGfx direct(painter);
        PaintRecording recording;
        recording.restart(direct);
        drawAtTheEdges(recording);
        BandPainters painters(8);
        QVERIFY(painters.paint(recording, painter));
        painter.end();
        compareImages(plain, banded, 1);
    }

    // Where bands cannot paint what the painter would (a clip of its own),
    // they paint nothing and say so.
    void bandsLeaveClippedPaintersAlone()
    {
        const SketchModel model = crowdedBeam();
        QImage image = backgroundFor(model, QImage::Format_ARGB32_Premultiplied, QPoint());
        const QImage before = image;
        QPainter painter(&image);
        painter.setClipRect(10, 10, 300, 300);
        PainterGfx direct(painter);
        PaintRecording recording;
        recording.restart(direct);
        drawModel(recording, model, std::nullopt);
        BandPainters painters(4);
        QVERIFY(!painters.paint(recording, painter));
        painter.end();
        QCOMPARE(image, before);
        QCOMPARE(painters.bandedPaints(), 0);
    }

    // Without a second thread to paint on, the bands leave the painting to
    // one painter: where one band is asked for, and while Qt's pool is held
    // to one thread (as it is until the window's first paint).
    void bandsNeedASecondThread_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("poolThreads"); // 0: as many as it has
        QTest::newRow("one band") << 1 << 0;
        QTest::newRow("pool of one thread") << 8 << 1;
    }

    void bandsNeedASecondThread()
    {
        QFETCH(int, bands);
        QFETCH(int, poolThreads);
        QThreadPool* pool = QThreadPool::globalInstance();
        const auto restore = qScopeGuard([pool, threads = pool->maxThreadCount()] { pool->setMaxThreadCount(threads); });
        if (poolThreads > 0)
            pool->setMaxThreadCount(poolThreads);
        QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage before = image;
        QPainter painter(&image);
        PainterGfx direct(painter);
        PaintRecording recording;
        recording.restart(direct);
        drawAtTheEdges(recording);
        BandPainters painters(bands);
        QVERIFY(!painters.paint(recording, painter));
        painter.end();
        QCOMPARE(image, before);
    }

    // The bands paint on the target's own pixels, whatever its size: the
    // first banded paint of a window, of a large canvas and of 4K, after
    // smaller ones, raises the process's peak memory (reset before the
    // paint) by less than half the target, where a canvas for each band
    // would take several targets' worth, and shows what one painter paints.
    // On a window's size the bound is 6 MiB: what the paint allocates
    // besides pixels, all of it fresh memory under the address sanitizer.
    void bandsNeedNoMemoryOfTheTargetsSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("window") << QSize(1100, 884);
        QTest::newRow("large") << QSize(2200, 1700);
        QTest::newRow("4K") << QSize(3840, 2160);
    }

    void bandsNeedNoMemoryOfTheTargetsSize()
    {
        QFETCH(QSize, size);
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        if (!peak.open(QIODevice::WriteOnly))
            QSKIP("the peak memory of this process cannot be reset here");
        BandPainters painters(8);
        PaintRecording recording;
        GfxTextCache metrics;
        SketchModel model = crowdedBeam();
        // Threads, fonts and shaped texts first, on a smaller target, a few
        // times: each paint may give a thread another band.
        constexpr int SmallerPaints = 4;
        for (int paint = 1; paint <= SmallerPaints + 1; ++paint) {
            const QSize paintSize = paint <= SmallerPaints ? QSize(828, 705) : size;
            model.width = paintSize.width();
            model.height = paintSize.height();
            QImage image = backgroundFor(model, QImage::Format_ARGB32_Premultiplied, QPoint());
            QPainter painter(&image);
            PainterGfx direct(painter, &metrics);
            recording.restart(direct);
            QVERIFY(drawModel(recording, model, std::nullopt));
            QVERIFY(peak.write("5") == 1 && peak.flush());
            const qint64 before = statusKiB("VmRSS");
            QVERIFY(painters.paint(recording, painter));
            const qint64 growth = statusKiB("VmHWM") - before;
            painter.end();
            if (paint <= SmallerPaints)
                continue;
            const qint64 bound = std::max<qint64>(image.sizeInBytes() / 2 / 1024, 6 << 10);
            QVERIFY2(before > 0 && growth < bound,
                     qPrintable(QStringLiteral("%1 KiB more at the peak, at most %2").arg(growth).arg(bound)));
            compareImages(paintWith(model, PainterGfx::Speed::Plain, image.format(), QPoint()), image, 1);
        }
        QCOMPARE(painters.bandedPaints(), SmallerPaints + 1);
    }

    // Band bounds cover the width in order, and where the work lies in a few
    // columns, the bands there are narrow.
    void bandBoundsFollowTheWork()
    {
        QImage image(800, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PainterGfx direct(painter);
        PaintRecording recording;
        recording.restart(direct);
        recording.setAntiAliasing(true);
        for (int i = 0; i < 4000; ++i)
            recording.drawLine(600 + i % 100, 0, 600 + i % 100, 50);
        recording.drawLine(0, 60, 800, 60);
        const std::vector<int> bounds = recording.bandBounds(4);
        QCOMPARE(bounds.size(), size_t(5));
        QCOMPARE(bounds.front(), 0);
        QCOMPARE(bounds.back(), 800);
        QVERIFY(std::is_sorted(bounds.begin(), bounds.end()));
        QVERIFY(bounds[1] >= 590 && bounds[3] <= 710);
    }

    void textMetricsFollowFontSizeAndWeight()
    {
        QImage image(100, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        PainterGfx gfx(painter);
        gfx.setFontSize(20);
        const double regular = gfx.textWidth(QStringLiteral("Az1 12.50 kN"));
        const double height = gfx.textHeight();
        QVERIFY(regular > 0 && height >= 20 && gfx.textAscent() < height);
        gfx.setBold(true);
        QVERIFY(gfx.textWidth(QStringLiteral("Az1 12.50 kN")) > regular);
        gfx.setBold(false);
        gfx.setFontSize(40);
        QVERIFY(gfx.textHeight() > 1.5 * height);
    }
};

QTEST_MAIN(TestPainterGfx)
#include "tst_paintergfx.moc"
