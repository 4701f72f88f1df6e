#include "fakedialogs.h"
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
