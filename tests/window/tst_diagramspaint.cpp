#include "editingtesting.h"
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

    // The moment log as the canvas writes it from the tables, reactions and
    // couples as the program computes them. Each line begins with the result
    // of the line before; a horizontal load at a height adds its couple.
    void momentLogOfTheTables_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QStringList>("supports");
        QTest::addColumn<QStringList>("pointLoads");
        QTest::addColumn<QStringList>("horizontalLoads");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("maxMoment");

        // R_B = (0.4 * -0.2 + 10 * 1.5) / 3.5 = 4.2629, R_A = 6.1371. From 0.3 to
        // 0.5 m only the 0.4 kN: -0.4 * 0.2 = -0.08 kNm, below the labelling
        // threshold but in the sum; then (0.4 - 6.1371) * -1.5 = 8.6057 and
        // -4.2629 * 2 = -8.5257. The three add up to 0 but for the rounding of
        // the reactions, a few 1e-15 below it: a negative value, printed with its "-".
        QTest::newRow("small piece first")
            << "4" << QStringList{"A|0.5||0", "B|4||0"} << QStringList{"Fz1|0.4|0.3", "Fz2|10|2"} << QStringList()
            << QStringList{"Moment 1: (0.00 kNm) + (-0.08 kNm) = -0.08 kNm",
                           "Moment 2: (-0.08 kNm) + (8.61 kNm) = 8.53 kNm",
                           "Moment 3: (8.53 kNm) + (-8.53 kNm) = -0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 8.53 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.74 kN"}
            << 14.92 * 2 / 3.5;
        // 10 kN at 5 on 10 m, 5 kN at 5 m, height 2: couple 5 * 2 = 10 at 5 m.
        // R_A = 4, R_B = 6: 4 * 5 = 20, + 10, -6 * 5 = -30.
        QTest::newRow("couple, pointing right")
            << "10" << QStringList{"A|0||0", "B|10||0"} << QStringList{"Fz1|10|5"} << QStringList{"Fx1|5|5|2|[x]"}
            << QStringList{"Moment 1: (0.00 kNm) + (20.00 kNm) = 20.00 kNm",
                           "Moment aus Fx1: (20.00 kNm) + (10.00 kNm) = 30.00 kNm",
                           "Moment 2: (30.00 kNm) + (-30.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 30.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 6.00 kN"}
            << 30.0;
        // At the supports' height the load turns nothing: 5 * 5 = 25 as without it.
        QTest::newRow("horizontal load at the supports' height")
            << "10" << QStringList{"A|0||0", "B|10||0"} << QStringList{"Fz1|10|5"} << QStringList{"Fx1|5|5|0|[x]"}
            << QStringList{"Moment 1: (0.00 kNm) + (25.00 kNm) = 25.00 kNm",
                           "Moment 2: (25.00 kNm) + (-25.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 25.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.00 kN"}
            << 25.0;
        // Pointing left: couple -10, R_A = 6, R_B = 4.
        QTest::newRow("couple, pointing left")
            << "10" << QStringList{"A|0||0", "B|10||0"} << QStringList{"Fz1|10|5"} << QStringList{"Fx1|5|5|2|"}
            << QStringList{"Moment 1: (0.00 kNm) + (30.00 kNm) = 30.00 kNm",
                           "Moment aus Fx1: (30.00 kNm) + (-10.00 kNm) = 20.00 kNm",
                           "Moment 2: (20.00 kNm) + (-20.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 30.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 6.00 kN"}
            << 30.0;
        // B at height 1 and the load at that height: couple 5 * 1 at 5 m, the
        // counterforce's -5 * 1 at B. R_A = R_B = 5.
        QTest::newRow("counterforce at its support")
            << "10" << QStringList{"A|0||0", "B|10||1"} << QStringList{"Fz1|10|5"} << QStringList{"Fx1|5|5|1|[x]"}
            << QStringList{"Moment 1: (0.00 kNm) + (25.00 kNm) = 25.00 kNm",
                           "Moment aus Fx1: (25.00 kNm) + (5.00 kNm) = 30.00 kNm",
                           "Moment 2: (30.00 kNm) + (-25.00 kNm) = 5.00 kNm",
                           "Moment aus Gegenkraft: (5.00 kNm) + (-5.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 30.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.00 kN"}
            << 30.0;
        // Left of the first support: 3 kN at 0 m, height 2, couple 6 at the
        // start. R_B = (10 * 4 + 6) / 8 = 5.75, R_A = 4.25: 6 + 4.25 * 4 = 23.
        QTest::newRow("couple at the start")
            << "10" << QStringList{"A|2||0", "B|10||0"} << QStringList{"Fz1|10|6"} << QStringList{"Fx1|3|0|2|[x]"}
            << QStringList{"Moment aus Fx1: (0.00 kNm) + (6.00 kNm) = 6.00 kNm",
                           "Moment 1: (6.00 kNm) + (17.00 kNm) = 23.00 kNm",
                           "Moment 2: (23.00 kNm) + (-23.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 23.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.75 kN"}
            << 23.0;
        // A couple inside a piece splits its area. 10 kN at 2 m, 10 kN to the
        // right at 6 m, height 3: couple 30 between 2 and 10. R_A = R_B = 5: 5 * 2
        // = 10; -5 * 4 = -20 up to the couple, -10 just left of it, 20 just
        // right; -5 * 4 = -20 to B.
        QTest::newRow("couple inside a piece")
            << "10" << QStringList{"A|0||0", "B|10||0|[x]"} << QStringList{"Fz1|10|2"}
            << QStringList{"Fx1|10|6|3|[x]"}
            << QStringList{"Moment 1: (0.00 kNm) + (10.00 kNm) = 10.00 kNm",
                           "Moment 2: (10.00 kNm) + (-20.00 kNm) = -10.00 kNm",
                           "Moment aus Fx1: (-10.00 kNm) + (30.00 kNm) = 20.00 kNm",
                           "Moment 3: (20.00 kNm) + (-20.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 20.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.00 kN"}
            << 20.0;
        // 40 kN to the left at B, at B's height 1: its couple -40 and the
        // counterforce's +40 both act at B, together: no step. R_A = R_B = 5.
        QTest::newRow("load and counterforce at one support")
            << "10" << QStringList{"A|0||0", "B|10||1|[x]"} << QStringList{"Fz1|10|5"} << QStringList{"Fx1|40|10|1|"}
            << QStringList{"Moment 1: (0.00 kNm) + (25.00 kNm) = 25.00 kNm",
                           "Moment 2: (25.00 kNm) + (-25.00 kNm) = 0.00 kNm",
                           "Moment aus Fx1 + Gegenkraft: (0.00 kNm) + (0.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 25.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.00 kN"}
            << 25.0;
        // Two opposite 10 kN loads at 2 m, height 2, at the 10 kN point load:
        // +20 and -20 together. P L / 4 = 10.
        QTest::newRow("opposite couples at one x")
            << "4" << QStringList{"A|0||0", "B|4||0"} << QStringList{"Fz1|10|2"}
            << QStringList{"Fx1|10|2|2|[x]", "Fx2|10|2|2|"}
            << QStringList{"Moment 1: (0.00 kNm) + (10.00 kNm) = 10.00 kNm",
                           "Moment aus Fx1 + Fx2: (10.00 kNm) + (0.00 kNm) = 10.00 kNm",
                           "Moment 2: (10.00 kNm) + (-10.00 kNm) = 0.00 kNm", "",
                           " Das Maximale Feldmoment (Mmax) beträgt: 10.00 kNm",
                           " Die Maximale Querkraft (Vmax) beträgt: 5.00 kN"}
            << 10.0;
    }
    void momentLogOfTheTables()
    {
        QFETCH(QString, span);
        QFETCH(QStringList, supports);
        QFETCH(QStringList, pointLoads);
        QFETCH(QStringList, horizontalLoads);
        QFETCH(QStringList, lines);
        QFETCH(double, maxMoment);
        using namespace EditingTesting;
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        window.TextFieldStreckenLaenge()->setText(span);
        FillTable(*window.ListBox2(), InputTable::Supports, supports);
        FillTable(*window.ListBox1(), InputTable::PointLoads, pointLoads);
        FillTable(*window.ListBox3(), InputTable::HorizontalLoads, horizontalLoads);
        window.CalculateSupportReactions();
        window.MomentenverlaufAnzeigen = true;
        paint(window);
        const QStringList actual = window.txtDebug()->toPlainText().split(LineEnd());
        const QStringList expected =
            QStringList{QStringLiteral("Berechnung der Momente aus den Querkraftflächen:")} + lines + QStringList{""};
        for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
            QCOMPARE(actual[i], expected[i]);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(std::abs(window.maxMomentWert - maxMoment) < 1e-9);
        QVERIFY(dialogs.messages.isEmpty());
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
