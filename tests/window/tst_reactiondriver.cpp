/*
 * Runs Window1::CalculateSupportReactions on windows that use FakeDialogs and checks what it
 * writes: the reaction cells, the pivot mark, TotalLoad, SummeVertikalerKraefte, the debug log,
 * the selected tab and any message. A failed run, whether from unparsable text or from finite
 * values whose results overflow, must report exactly one message, set lastCalculationFailed and
 * keep the earlier reactions and log. Tables are filled either with the two helpers below or with
 * EditingTesting's FillTable. Runs with no supports, or with three supports, take their own paths.
 */
#include "drawing/recordinggfx.h"
#include "drawing/sketch.h"
#include "editingtesting.h"
#include "fakedialogs.h"
#include "model/numbers.h"
#include "model/readers.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/window1.h"
#include "windowtesting.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>

// The window's side of the recalculation: what it writes into its controls.
class TestReactionDriver : public QObject
{
    Q_OBJECT

    static void addSupport(ListBox* table, const QString& name, const QString& position, const QString& reaction)
    {
        // The support's height is 0, and both check columns are cleared explicitly, so no roller
        // or pivot is marked before the run.
        const int row = table->addRow({name, position, reaction, QStringLiteral("0")});
        table->setCellCheck(row, SupportColumn::Roller, false);
        table->setCellCheck(row, SupportColumn::Pivot, false);
    }
    static void addPointLoad(ListBox* table, const QString& name, const QString& force, const QString& position)
    {
        const int row = table->addRow({name, force, position});
        table->setCellCheck(row, PointLoadColumn::Uplift, false);
    }

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void writesReactionsMarksTotalsAndLog()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        // Tab 1 is selected so the check below can show that the run switches to tab 0.
        window.TabPanel2()->setCurrentIndex(1);
        addSupport(window.ListBox2(), "A", "0", "");
        addSupport(window.ListBox2(), "B", "10", "");
        // 10 kN at 2 m between supports at 0 and 10 m gives A = 10 * 8 / 10 = 8 and B = 10 * 2 /
        // 10 = 2.
        addPointLoad(window.ListBox1(), "Fz1", "10", "2");
        QSignalSpy actions(window.ListBox2(), &ListBox::cellAction);

        window.CalculateSupportReactions();

        QCOMPARE(window.TabPanel2()->currentIndex(), 0);
        QCOMPARE(ParseNumber(window.ListBox2()->cellText(0, SupportColumn::Reaction)), 8.0);
        QCOMPARE(ParseNumber(window.ListBox2()->cellText(1, SupportColumn::Reaction)), 2.0);
        QVERIFY(!window.ListBox2()->cellChecked(0, SupportColumn::Pivot));
        // The pivot goes to B, the second support.
        QVERIFY(window.ListBox2()->cellChecked(1, SupportColumn::Pivot));
        QCOMPARE(window.TotalLoad, 10.0);
        QCOMPARE(window.SummeVertikalerKraefte, 10.0);
        const QString log = window.txtDebug()->toPlainText();
        QVERIFY(log.startsWith(QStringLiteral("∑V: A + B - 10.00 kN = Ø")));
        // The log's last line works out B's share: 10 kN minus A's 8 kN gives 2 kN.
        QVERIFY(log.trimmed().endsWith(QStringLiteral("  B: 10.00 kN - 8.00 kN = 2.00 kN ↑")));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(actions.count(), 0); // program writes are no user edits
    }

    // A recalculation that comes to the same reactions and pivot changes no
    // cell, so the supports table repaints nothing.
    void unchangedResultsTouchNoCell()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        for (const auto& [name, position] : {std::pair{"A", "0"}, std::pair{"B", "10"}})
            addSupport(window.ListBox2(), name, position, "");
        addPointLoad(window.ListBox1(), "Fz1", "10", "2");
        window.CalculateSupportReactions();
        // Spies only after a first run, so the check covers only what a repeat run changes.
        QSignalSpy changes(window.ListBox2()->model(), &QAbstractItemModel::dataChanged);

        window.CalculateSupportReactions();
        QCOMPARE(changes.count(), 0);

        // With the load at 8 m, A becomes 2 and B becomes 8.
        window.ListBox1()->setCellText(0, PointLoadColumn::Position, QStringLiteral("8"));
        window.CalculateSupportReactions();
        QCOMPARE(changes.count(), 4); // both reactions, and the pivot mark moves from one row to the other
        QVERIFY(dialogs.messages.isEmpty());
    }

    void failureKeepsPreviousResults()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        addSupport(window.ListBox2(), "A", "0", "");
        addSupport(window.ListBox2(), "B", "10", "");
        addPointLoad(window.ListBox1(), "Fz1", "10", "2");
        window.CalculateSupportReactions();
        const QString log = window.txtDebug()->toPlainText();

        // Unparsable text in the force cell makes the next run fail.
        window.ListBox1()->setCellText(0, PointLoadColumn::Force, QStringLiteral("abc"));
        window.TabPanel2()->setCurrentIndex(1);
        window.CalculateSupportReactions();

        QCOMPARE(dialogs.messages,
                 QStringList{"Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: "
                             "Ungültiger Wert für Punktlast Fz1. | Grund: "});
        // Even a failed run switches back to tab 0.
        QCOMPARE(window.TabPanel2()->currentIndex(), 0);
        // Reaction, log and vertical sum keep the values of the last good run.
        QCOMPARE(window.ListBox2()->cellText(0, SupportColumn::Reaction), QStringLiteral("8"));
        QCOMPARE(window.txtDebug()->toPlainText(), log);
        QCOMPARE(window.SummeVertikalerKraefte, 10.0);
        QCOMPARE(window.TotalLoad, 0.0); // only the distributed part had been summed
        QVERIFY(window.lastCalculationFailed);

        // A good run after the failure clears the flag again.
        window.ListBox1()->setCellText(0, PointLoadColumn::Force, QStringLiteral("10"));
        window.CalculateSupportReactions();
        QVERIFY(!window.lastCalculationFailed);
    }

    // Finite inputs whose results overflow: the run fails with the reason, and no
    // "inf" or "nan" reaches a cell, the log or the sketch; the previous
    // reactions and log stay.
    void overflowingBeamIsRefused_data()
    {
        QTest::addColumn<QString>("positionB");
        QTest::addColumn<QString>("heightA");
        QTest::addColumn<QStringList>("pointLoads");
        QTest::addColumn<QStringList>("horizontalLoads");
        QTest::addColumn<QStringList>("distributedLoads");

        // Each row changes only positions, heights or loads; everything else comes from the
        // starting beam that the test builds.
        QTest::newRow("point load 1e308") << "10" << "0" << QStringList{"Fz1|1e308|2"} << QStringList{}
                                          << QStringList{};
        QTest::newRow("308 typed nines") << "10" << "0" << QStringList{"Fz1|" + QString(308, u'9') + "|2"}
                                         << QStringList{} << QStringList{};
        QTest::newRow("distributed load 1e308 over the span")
            << "10" << "0" << QStringList{} << QStringList{} << QStringList{"Qz1|1e308|0|10"};
        // 5e-324 is the smallest positive double, so any result divided by this distance
        // overflows.
        QTest::newRow("supports 5e-324 apart")
            << "5e-324" << "0" << QStringList{"Fz1|10|2"} << QStringList{} << QStringList{};
        QTest::newRow("first support at -1e308, inf - inf")
            << "10" << "-1e308" << QStringList{} << QStringList{"Fx1|5|1|0|[x]", "Fx2|3|2|0|[ ]"}
            << QStringList{};
    }
    void overflowingBeamIsRefused()
    {
        using namespace EditingTesting;
        QFETCH(QString, positionB);
        QFETCH(QString, heightA);
        QFETCH(QStringList, pointLoads);
        QFETCH(QStringList, horizontalLoads);
        QFETCH(QStringList, distributedLoads);

        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        ListBox* const tables[] = {window.ListBox2(), window.ListBox1(), window.ListBox3(), window.ListBox4()};
        // The starting beam gives reactions 8 and 2 and the log that must survive the failed run.
        FillTable(*window.ListBox2(), InputTable::Supports, {"A|0||0", "B|10||0"});
        FillTable(*window.ListBox1(), InputTable::PointLoads, {"Fz1|10|2"});
        window.CalculateSupportReactions();
        const QString log = window.txtDebug()->toPlainText();

        window.ListBox2()->setCellText(1, SupportColumn::Position, positionB);
        window.ListBox2()->setCellText(0, SupportColumn::Height, heightA);
        // The starting point load is removed so that only the row's loads act. An empty list then
        // leaves the table empty.
        window.ListBox1()->setRowCount(0);
        FillTable(*window.ListBox1(), InputTable::PointLoads, pointLoads);
        FillTable(*window.ListBox3(), InputTable::HorizontalLoads, horizontalLoads);
        FillTable(*window.ListBox4(), InputTable::DistributedLoads, distributedLoads);
        window.CalculateSupportReactions();

        QCOMPARE(dialogs.messages, QStringList{"Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: "
                                               "Die Werte sind zu gross für eine Berechnung. | Grund: "});
        QVERIFY(window.lastCalculationFailed);
        QCOMPARE(window.ListBox2()->cellText(0, SupportColumn::Reaction), QStringLiteral("8"));
        QCOMPARE(window.ListBox2()->cellText(1, SupportColumn::Reaction), QStringLiteral("2"));
        QCOMPARE(window.SummeVertikalerKraefte, 10.0);
        QCOMPARE(window.txtDebug()->toPlainText(), log);

        // Matches "inf" and "nan" in any case, so forms such as "Inf" or "NaN" are caught too.
        const auto notANumber = [](const QString& text) {
            return text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)
                   || text.contains(QStringLiteral("nan"), Qt::CaseInsensitive);
        };
        for (const ListBox* table : tables)
            for (const QString& line : TableLines(*table))
                QVERIFY2(!notANumber(line), qPrintable(line));

        // Draws the sketch into a 1054 by 600 recording surface with the tables as they now stand.
        RecordingGfx g(1054, 600);
        const SketchInputs inputs{*window.ListBox2(), *window.ListBox1(), *window.ListBox3(), *window.ListBox4(),
                                  window.TextFieldStreckenLaenge()->text(),
                                  window.PopupMenuDezimalStellen()->currentText(),
                                  window.PopupMenuGrafikSchriftGroesse()->currentText(),
                                  true, true, true, true, true, true, window.SummeVertikalerKraefte, 1054, 600};
        // The sketch runs to the end, and none of its texts may carry an infinite value or a NaN.
        QCOMPARE(DrawBeamSketch(g, inputs).stoppedAt, SketchStage::None);
        QVERIFY(!g.texts().isEmpty());
        for (const QString& text : g.texts())
            QVERIFY2(!notANumber(text), qPrintable(text));
    }

    void noSupportsChangesOnlyTheTotal()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        // The log is given a text of its own so the test can show that the run leaves it alone.
        window.txtDebug()->setPlainText(QStringLiteral("vorher"));
        addPointLoad(window.ListBox1(), "Fz1", "7", "2");
        window.CalculateSupportReactions();
        QCOMPARE(window.TotalLoad, 7.0);
        // With no supports, only TotalLoad changes; the vertical sum stays 0.
        QCOMPARE(window.SummeVertikalerKraefte, 0.0);
        QCOMPARE(window.txtDebug()->toPlainText(), QStringLiteral("vorher"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void threeSupportsEmptyTheReactionCells()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        // Each reaction cell starts with 5 so the test can show that the run empties it.
        addSupport(window.ListBox2(), "A", "0", "5");
        addSupport(window.ListBox2(), "B", "5", "5");
        addSupport(window.ListBox2(), "C", "10", "5");
        addPointLoad(window.ListBox1(), "Fz1", "15", "2");
        window.CalculateSupportReactions();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(window.ListBox2()->cellText(row, SupportColumn::Reaction), QString());
        // With three supports, the log carries a warning instead of a calculation.
        QVERIFY(window.txtDebug()->toPlainText().contains(
            QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager.")));
    }
};

QTEST_MAIN(TestReactionDriver)
#include "tst_reactiondriver.moc"
