#include "fakedialogs.h"
#include "model/numbers.h"
#include "model/readers.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/toolbar1.h"
#include "window/window1.h"
#include "window/window2.h"
#include "windowtesting.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

// The canvas paint runs both diagrams after the sketch: the maxima follow the
// current model on every paint, the logs go where they are documented.
class TestDiagramsPaint : public QObject
{
    Q_OBJECT

    static void addSupport(ListBox* table, const QString& name, const QString& position)
    {
        const int row = table->addRow({name, position, QString(), QStringLiteral("0")});
        table->setCellCheck(row, SupportColumn::Roller, false);
        table->setCellCheck(row, SupportColumn::Pivot, false);
    }

    // The worked example: A at 0, B at 10, 10 kN at 2 m; R_A = 8, R_B = 2.
    static void workedExample(Window1& window)
    {
        window.TextFieldStreckenLaenge()->setText(QStringLiteral("10"));
        addSupport(window.ListBox2(), "A", "0");
        addSupport(window.ListBox2(), "B", "10");
        const int row = window.ListBox1()->addRow({"Fz1", "10", "2"});
        window.ListBox1()->setCellCheck(row, PointLoadColumn::Uplift, false);
        window.CalculateSupportReactions();
    }

    static QImage paint(Window1& window)
    {
        QImage image(window.Canvas1()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        window.Canvas1()->render(&image);
        return image;
    }

    static void choose(Window1& window, const QString& text)
    {
        for (QAction* entry : window.Toolbar11()->ToolItemSchnittVerlaeufe->menu<QMenu*>()->actions())
            if (entry->text() == text)
                return entry->trigger();
        QFAIL(qPrintable(QStringLiteral("no entry ") + text));
    }

    // Pixels of the translucent blue shear fill (below the zero line) in a column.
    static int blueFill(const QImage& image, int x)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() == 255 && c.red() > 150 && c.red() < 230 && c.red() == c.green() ? 1 : 0;
        }
        return count;
    }

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }
    void cleanup() { Window2::closeInstance(); }

    void maximaOnEveryPaintWithTheCurveHidden()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        workedExample(window);
        const QString reactionLog = window.txtDebug()->toPlainText();
        paint(window);
        // P a b / L = 16 kNm, P b / L = 8 kN.
        QCOMPARE(window.maxMomentWert, 16.0);
        QCOMPARE(window.maxQuerkraftWert, 8.0);
        QCOMPARE(window.txtDebug()->toPlainText(), reactionLog);

        // A changed model gives new maxima at the next paint: 10 kN at 5 m.
        window.ListBox1()->setCellText(0, PointLoadColumn::Position, QStringLiteral("5"));
        window.CalculateSupportReactions();
        paint(window);
        QCOMPARE(window.maxMomentWert, 25.0);
        QCOMPARE(window.maxQuerkraftWert, 5.0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void menuEntriesShowTheDiagramsAndTheirLogs()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        workedExample(window);
        // Left of the load the shear is +8 kN: its fill lies below the zero line.
        const int x = window.Canvas1()->width() / 2 - 250;
        QCOMPARE(blueFill(paint(window), x), 0);

        choose(window, QStringLiteral("Momentenverlauf anzeigen"));
        paint(window);
        QVERIFY(window.txtDebug()->toPlainText().startsWith(QStringLiteral("Berechnung der Momente aus den Querkraftflächen:")));
        QVERIFY(window.txtDebug()->toPlainText().contains(QStringLiteral(" Das Maximale Feldmoment (Mmax) beträgt: 16.00 kNm")));

        choose(window, QStringLiteral("Querkraftverlauf anzeigen"));
        QVERIFY(blueFill(paint(window), x) > 100);
        // The shear diagram paints last and writes the log last.
        QVERIFY(window.txtDebug()->toPlainText().startsWith(QStringLiteral("Berechnungen der Querkraftflächen:")));
        QVERIFY(!Window2::isOpen());
    }

    void windowShowsWhatTheCanvasAloneShows()
    {
        // On screen the canvas paints at its place inside the window, with
        // the fills of both diagrams reaching to the canvas's far edges.
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QVERIFY(WindowTesting::showWindow(window));
        workedExample(window);
        window.MomentenverlaufAnzeigen = true;
        window.QuerkraftverlaufAnzeigen = true;
        Canvas* canvas = window.Canvas1();
        const QImage alone = canvas->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage inWindow = window.grab()
                                    .toImage()
                                    .convertToFormat(QImage::Format_ARGB32)
                                    .copy(QRect(canvas->mapTo(&window, QPoint(0, 0)), canvas->size()));
        QCOMPARE(inWindow.size(), alone.size());
        QVERIFY(blueFill(alone, canvas->width() / 2 - 250) > 100);
        // Qt anti-aliases strokes a little differently under the window's clip
        // (a few edge pixels of the ticks drawn twice); every fill is the same.
        int differ = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                differ += inWindow.pixel(x, y) != alone.pixel(x, y) ? 1 : 0;
        QVERIFY2(differ < 100, qPrintable(QString::number(differ)));
    }

    void stepLogGoesToTheDebuggingWindow()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        workedExample(window);
        window.QuerkraftverlaufAnzeigen = true;
        window.QuerkraftverlaufDebug = true;
        paint(window);
        QVERIFY(!Window2::isOpen()); // not created inside the paint
        QCoreApplication::processEvents();
        QVERIFY(Window2::isOpen());
        const QString log = Window2::instance()->TextArea1()->toPlainText();
        QVERIFY(log.startsWith(QStringLiteral("Initialisiere Querkraft-Berechnung...")));
        QVERIFY(log.trimmed().endsWith(QStringLiteral("Maximale tatsächliche Querkraft: 8.00")));
    }

    void nothingFromStaleOrIndeterminateReactions()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        workedExample(window);
        window.MomentenverlaufAnzeigen = true;
        window.QuerkraftverlaufAnzeigen = true;
        const int x = window.Canvas1()->width() / 2 - 250;
        QVERIFY(blueFill(paint(window), x) > 100);

        // Two supports at one position: the calculation fails, the reaction
        // cells keep their old numbers, and the diagrams must not use them.
        window.ListBox2()->setCellText(1, SupportColumn::Position, QStringLiteral("0"));
        window.CalculateSupportReactions();
        QVERIFY(window.lastCalculationFailed);
        QCOMPARE(window.ListBox2()->cellText(0, SupportColumn::Reaction), QStringLiteral("8"));
        const QString failedLog = window.txtDebug()->toPlainText();
        QCOMPARE(blueFill(paint(window), x), 0);
        QCOMPARE(window.maxMomentWert, 0.0);
        QCOMPARE(window.maxQuerkraftWert, 0.0);
        QCOMPARE(window.txtDebug()->toPlainText(), failedLog);

        // A third support: no reactions, no diagrams, no error of their own.
        window.ListBox2()->setCellText(1, SupportColumn::Position, QStringLiteral("10"));
        addSupport(window.ListBox2(), "C", "5");
        window.CalculateSupportReactions();
        const int messages = dialogs.messages.size();
        QCOMPARE(blueFill(paint(window), x), 0);
        QCOMPARE(window.maxMomentWert, 0.0);
        QVERIFY(window.txtDebug()->toPlainText().contains(
            QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager.")));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.messages.size(), messages);
    }
};

QTEST_MAIN(TestDiagramsPaint)
#include "tst_diagramspaint.moc"
