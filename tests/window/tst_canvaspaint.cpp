#include "drawing/bandedpaint.h"
#include "drawing/diagrams.h"
#include "drawing/paintergfx.h"
#include "model/paintsnapshot.h"
#include "drawing/sketch.h"
#include "fakedialogs.h"
#include "model/numbers.h"
#include "model/readers.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/window1.h"
#include "windowtesting.h"

#include <QImage>
#include <QTest>

// The canvas paints the sketch from the window's controls; a bad span is
// reported after the paint, once, and reset to "1".
class TestCanvasPaint : public QObject
{
    Q_OBJECT

    struct PaintCounter : QObject
    {
        explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
        int paints = 0;
    };

    static QImage paint(Window1& window)
    {
        QImage image(window.Canvas1()->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        window.Canvas1()->render(&image);
        return image;
    }

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void drawsTheBeamFromTheControls()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        const QImage image = paint(window);
        const int baselineY = window.Canvas1()->height() / 3 + 100;
        const int middle = window.Canvas1()->width() / 2;
        QCOMPARE(image.pixelColor(middle, 10), QColor(Qt::white));
        // The beam line crosses the middle of the canvas on the beam axis.
        QVERIFY(image.pixelColor(middle, baselineY) != QColor(Qt::white));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The sketch paints every pixel, so the page behind the canvas is not
    // painted again for it; with no drawing font size it draws nothing, and
    // then the page shows through.
    void canvasIsOpaqueWhileTheSketchCoversIt()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QVERIFY(WindowTesting::showWindow(window));
        Canvas* canvas = window.Canvas1();
        QVERIFY(canvas->testAttribute(Qt::WA_OpaquePaintEvent));

        PaintCounter painted(canvas), behind(window.TabPanel2());
        canvas->update();
        QTRY_VERIFY(painted.paints > 0);
        QCOMPARE(behind.paints, 0);

        window.PopupMenuGrafikSchriftGroesse()->setCurrentIndex(-1);
        QVERIFY(!canvas->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage shown = window.grab(QRect(canvas->mapTo(&window, QPoint(0, 0)), canvas->size())).toImage();
        QVERIFY(shown.pixelColor(canvas->width() / 2, 10) != QColor(Qt::white));
        window.PopupMenuGrafikSchriftGroesse()->setCurrentIndex(0);
        QVERIFY(canvas->testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // What the window shows of the canvas, painted where the canvas sits in
    // the window, is pixel for pixel the sketch painted plainly on its own:
    // a crowded beam with translucent bands and boxes above and below it.
    void windowShowsThePlainSketch()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QVERIFY(WindowTesting::showWindow(window));
        ListBox* supports = window.ListBox2();
        for (const auto& [name, position] : {std::pair{"A", "0"}, std::pair{"B", "8.5"}}) {
            const int row = supports->addRow({name, position, QString(), QStringLiteral("0")});
            supports->setCellCheck(row, SupportColumn::Roller, false);
            supports->setCellCheck(row, SupportColumn::Pivot, false);
            supports->setRowTag(row, RowColor{40, 160, 90, 200});
        }
        for (int i = 0; i < 40; ++i) {
            const RowColor colour{(i * 53) % 256, (i * 97) % 256, (i * 31) % 256, 200};
            const QString position = PlainNumberText(0.2 * i + 0.05);
            int row = window.ListBox1()->addRow({QStringLiteral("Fz%1").arg(i + 1), PlainNumberText(3.5 + i), position});
            window.ListBox1()->setCellCheck(row, PointLoadColumn::Uplift, i % 3 == 0);
            window.ListBox1()->setRowTag(row, colour);
            row = window.ListBox4()->addRow({QStringLiteral("Qz%1").arg(i + 1), PlainNumberText(1.25 * i), position,
                                             PlainNumberText(0.1 * (i % 9) + 0.5)});
            window.ListBox4()->setCellCheck(row, DistributedLoadColumn::Uplift, i % 4 == 1);
            window.ListBox4()->setRowTag(row, colour);
        }
        const int row = window.ListBox3()->addRow({QStringLiteral("Fx1"), QStringLiteral("12"), QStringLiteral("4"),
                                                   QStringLiteral("-1.5")});
        window.ListBox3()->setCellCheck(row, HorizontalLoadColumn::Positive, true);
        window.ListBox3()->setRowTag(row, RowColor{200, 40, 40, 200});
        window.CalculateSupportReactions();
        QVERIFY(dialogs.messages.isEmpty());

        Canvas* canvas = window.Canvas1();
        // The whole window, so that the canvas is painted at its place in it:
        // with this many loads, in bands on several threads where there are
        // cores for them, while the hidden diagrams' maxima are found.
        const int bandedBefore = canvas->bandPainters().bandedPaints();
        const QImage shown = window.grab().toImage().copy(QRect(canvas->mapTo(&window, QPoint(0, 0)), canvas->size()));
        if (canvas->bandPainters().bands() > 1)
            QVERIFY(canvas->bandPainters().bandedPaints() > bandedBefore);
        const PaintSnapshot snapshot = ReadPaintSnapshot(
            *window.ListBox2(), *window.ListBox1(), *window.ListBox3(), *window.ListBox4(),
            window.TextFieldStreckenLaenge()->text(), window.PopupMenuDezimalStellen()->currentText(),
            window.PopupMenuGrafikSchriftGroesse()->currentText());
        const DiagramMaxima maxima = ComputeDiagramMaxima(snapshot, canvas->width(), canvas->height());
        QVERIFY(maxima.maxMomentWert > 0);
        QCOMPARE(window.maxMomentWert, maxima.maxMomentWert);
        QCOMPARE(window.maxQuerkraftWert, maxima.maxQuerkraftWert);
        QImage plain(canvas->size(), shown.format());
        {
            QPainter painter(&plain);
            PainterGfx gfx(painter, nullptr, PainterGfx::Speed::Plain);
            const SketchInputs inputs{*window.ListBox2(),
                                      *window.ListBox1(),
                                      *window.ListBox3(),
                                      *window.ListBox4(),
                                      window.TextFieldStreckenLaenge()->text(),
                                      window.PopupMenuDezimalStellen()->currentText(),
                                      window.PopupMenuGrafikSchriftGroesse()->currentText(),
                                      {true, true, true, true, true, true, window.SummeVertikalerKraefte, canvas->width(),
                                       canvas->height()}};
            QVERIFY(DrawBeamSketch(gfx, inputs).diagramsAllowed);
        }
        QCOMPARE(shown.size(), plain.size());
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (shown.pixel(x, y) != plain.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("differs at %1, %2").arg(x).arg(y)));
    }

    void badSpanIsReportedOnceAfterThePaint_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("reported");
        QTest::newRow("letters") << "abc" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("half") << "0.5" << false;
    }
    void badSpanIsReportedOnceAfterThePaint()
    {
        QFETCH(QString, span);
        QFETCH(bool, reported);
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        window.maxMomentWert = 12.0;
        window.TextFieldStreckenLaenge()->setText(span);
        paint(window);
        paint(window);
        QVERIFY(dialogs.messages.isEmpty()); // nothing modal inside the paint
        QCoreApplication::processEvents();
        if (reported) {
            QCOMPARE(dialogs.messages,
                     QStringList{"Bitte geben Sie einen gültigen numerischen Wert in das Textfeld ein."});
            QCOMPARE(window.TextFieldStreckenLaenge()->text(), QStringLiteral("1"));
        } else {
            QVERIFY(dialogs.messages.isEmpty());
            QCOMPARE(window.TextFieldStreckenLaenge()->text(), span);
        }
        // A stale maximum never survives a paint: an unusable span gives 0, a
        // usable one the maximum of the current model, which has no loads here.
        QCOMPARE(window.maxMomentWert, 0.0);
    }
};

QTEST_MAIN(TestCanvasPaint)
#include "tst_canvaspaint.moc"
