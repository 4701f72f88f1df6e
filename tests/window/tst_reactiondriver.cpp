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
        window.TabPanel2()->setCurrentIndex(1);
        addSupport(window.ListBox2(), "A", "0", "");
        addSupport(window.ListBox2(), "B", "10", "");
        addPointLoad(window.ListBox1(), "Fz1", "10", "2");
        QSignalSpy actions(window.ListBox2(), &ListBox::cellAction);

        window.CalculateSupportReactions();

        QCOMPARE(window.TabPanel2()->currentIndex(), 0);
        QCOMPARE(ParseNumber(window.ListBox2()->cellText(0, SupportColumn::Reaction)), 8.0);
        QCOMPARE(ParseNumber(window.ListBox2()->cellText(1, SupportColumn::Reaction)), 2.0);
        QVERIFY(!window.ListBox2()->cellChecked(0, SupportColumn::Pivot));
        QVERIFY(window.ListBox2()->cellChecked(1, SupportColumn::Pivot));
        QCOMPARE(window.TotalLoad, 10.0);
        QCOMPARE(window.SummeVertikalerKraefte, 10.0);
        const QString log = window.txtDebug()->toPlainText();
        QVERIFY(log.startsWith(QStringLiteral("∑V: A + B - 10.00 kN = Ø")));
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
        QSignalSpy changes(window.ListBox2()->model(), &QAbstractItemModel::dataChanged);

        window.CalculateSupportReactions();
        QCOMPARE(changes.count(), 0);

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

        window.ListBox1()->setCellText(0, PointLoadColumn::Force, QStringLiteral("abc"));
        window.TabPanel2()->setCurrentIndex(1);
        window.CalculateSupportReactions();

        QCOMPARE(dialogs.messages,
                 QStringList{"Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: "
                             "Ungültiger Wert für Punktlast Fz1. | Grund: "});
        QCOMPARE(window.TabPanel2()->currentIndex(), 0);
        QCOMPARE(window.ListBox2()->cellText(0, SupportColumn::Reaction), QStringLiteral("8"));
        QCOMPARE(window.txtDebug()->toPlainText(), log);
        QCOMPARE(window.SummeVertikalerKraefte, 10.0);
        QCOMPARE(window.TotalLoad, 0.0); // only the distributed part had been summed
        QVERIFY(window.lastCalculationFailed);

        window.ListBox1()->setCellText(0, PointLoadColumn::Force, QStringLiteral("10"));
        window.CalculateSupportReactions();
        QVERIFY(!window.lastCalculationFailed);
    }

    void noSupportsChangesOnlyTheTotal()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        window.txtDebug()->setPlainText(QStringLiteral("vorher"));
        addPointLoad(window.ListBox1(), "Fz1", "7", "2");
        window.CalculateSupportReactions();
        QCOMPARE(window.TotalLoad, 7.0);
        QCOMPARE(window.SummeVertikalerKraefte, 0.0);
        QCOMPARE(window.txtDebug()->toPlainText(), QStringLiteral("vorher"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void threeSupportsEmptyTheReactionCells()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        addSupport(window.ListBox2(), "A", "0", "5");
        addSupport(window.ListBox2(), "B", "5", "5");
        addSupport(window.ListBox2(), "C", "10", "5");
        addPointLoad(window.ListBox1(), "Fz1", "15", "2");
        window.CalculateSupportReactions();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(window.ListBox2()->cellText(row, SupportColumn::Reaction), QString());
        QVERIFY(window.txtDebug()->toPlainText().contains(
            QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager.")));
    }
};

QTEST_MAIN(TestReactionDriver)
#include "tst_reactiondriver.moc"
