// The "Einfügen", "Löschen" and "Alle Löschen" buttons of the four tables on
// the real window: names, colours, default values, the free position search,
// the editor left open, and the recalculations.

#include "editingtesting.h"

#include "model/readers.h"
#include "window/controls.h"

#include <QPushButton>

using namespace EditingTesting;

namespace {

const QString NoFreePosition =
    QStringLiteral("Es konnte keine gültige Position gefunden werden. Versuchen Sie es erneut.");
const QString ThirdSupport =
    QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager.");
const QString SpanNoNumber =
    QStringLiteral("Bitte geben Sie einen gültigen numerischen Wert für die Balkenlänge ein.");

// Finds the push button whose object name is given through the window's control lookup and clicks
// it, so the press runs the same slot a user's click would.
void press(Window1& window, const QString& button)
{
    window.control<QPushButton>(button)->click();
}

} // namespace

class TestRowButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    // Each row gives the button, its table, the rows already there, the span text, the random
    // numbers the fixture hands out, the expected table lines and row identities, the messages,
    // the count of recalculations and the row left in the editor, where -1 means no editor is
    // open.
    void insert_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QList<double>>("reals");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("identities");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("recalculations");
        QTest::addColumn<int>("editorRow");

        // Random numbers in the order they are drawn: red, green, blue, the value
        // of column 1, the position candidates, then the height or length.
        QTest::newRow("point load into an empty table")
            << "Button1" << InputTable::PointLoads << QStringList{} << "8.5" << QList<double>{0.1, 0.5, 0.9, 0.5, 0.5}
            << QStringList{"Fz1|55|4.25|[ ]"} << QList<int>{25} << QStringList{} << 1 << 0;
        // The new load lands at 0.1 × 8.5 = 0.85 m, ahead of both rows, so it is sorted to row 0
        // and every load is renamed by position. A value draw of 0.0 gives 10 where 0.5 gave 55,
        // and each expected identity matches red × 255 truncated: 0.9 gives 229.
        QTest::newRow("point load named and sorted in")
            << "Button1" << InputTable::PointLoads << QStringList{"Fz1|10|2.00|", "Fz2|20|5.00|[x]"} << "8.5"
            << QList<double>{0.9, 0.9, 0.9, 0.0, 0.1}
            << QStringList{"Fz1|10|0.85|[ ]", "Fz2|10|2.00|[ ]", "Fz3|20|5.00|[x]"} << QList<int>{229, 1, 2}
            << QStringList{} << 1 << 0;
        // Unlike point loads, the new horizontal load is appended as row 2 and takes the next
        // number. Its position comes from the candidate 0.8: 0.8 × 8.5 = 6.80.
        QTest::newRow("horizontal load keeps its name and place")
            << "Button8" << InputTable::HorizontalLoads << QStringList{"Fx1|5|1.00|0.00|", "Fx2|5|3.00|0.00|"} << "8.5"
            << QList<double>{0.2, 0.2, 0.2, 0.5, 0.8, 0.25}
            << QStringList{"Fx1|5|1.00|0.00|[ ]", "Fx2|5|3.00|0.00|[ ]", "Fx3|55|6.80|-1.00|[ ]"}
            << QList<int>{1, 2, 51} << QStringList{} << 1 << 2;
        QTest::newRow("distributed load") << "Button11" << InputTable::DistributedLoads << QStringList{} << "8.5"
                                          << QList<double>{0.3, 0.3, 0.3, 0.1, 0.2, 0.5}
                                          << QStringList{"Qz1|19|1.70|3.00|[ ]"} << QList<int>{76} << QStringList{}
                                          << 1 << 0;
        // A new support starts with an empty reaction column; its position is the draw 0.2 × 8.5 =
        // 1.70.
        QTest::newRow("support: no placeholder reaction")
            << "Button2" << InputTable::Supports << QStringList{} << "8.5" << QList<double>{0.4, 0.4, 0.4, 0.2}
            << QStringList{"Az1|1.70||0.00|[ ]|[ ]"} << QList<int>{102} << QStringList{} << 1 << 0;
        // The third support is still added and recalculated, and the editor opens on it, but the
        // warning is shown as well.
        QTest::newRow("third support warns and stays")
            << "Button2" << InputTable::Supports << QStringList{"Az1|0.00||0.00", "Az2|4.00||0.00"} << "8.5"
            << QList<double>{0.4, 0.4, 0.4, 0.5}
            << QStringList{"Az1|0.00||0.00|[ ]|[ ]", "Az2|4.00||0.00|[ ]|[ ]", "Az3|4.25||0.00|[ ]|[ ]"}
            << QList<int>{1, 2, 102} << QStringList{ThirdSupport} << 1 << 2;
        // The only candidate, 0.5 × 0.3 = 0.15 m, does not give a free spot beside the load at
        // 0.1, so the table stays as it was, nothing is recalculated and no editor opens.
        QTest::newRow("no free position") << "Button1" << InputTable::PointLoads << QStringList{"Fz1|10|0.1|"}
                                          << "0.3" << QList<double>{0.5} << QStringList{"Fz1|10|0.1|[ ]"}
                                          << QList<int>{1} << QStringList{NoFreePosition} << 0 << -1;
        // With a span that is not a number the support row is still added, with empty cells, but
        // only the message follows: no recalculation and no editor.
        QTest::newRow("support on a span that is no number")
            << "Button2" << InputTable::Supports << QStringList{} << "x" << QList<double>{0.4}
            << QStringList{"Az1||||[ ]|[ ]"} << QList<int>{102} << QStringList{SpanNoNumber} << 0 << -1;
    }

    void insert()
    {
        QFETCH(QString, button);
        QFETCH(InputTable, table);
        QFETCH(QStringList, rows);
        QFETCH(QString, span);
        QFETCH(QList<double>, reals);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, identities);
        QFETCH(QStringList, messages);
        QFETCH(int, recalculations);
        QFETCH(int, editorRow);

        // The fixture hands out these numbers in order wherever the window asks for a random
        // value.
        Fixture f(reals);
        ListBox* box = TableOf(*f.window, table);
        FillTable(*box, table, rows);
        f.window->TextFieldStreckenLaenge()->setText(span);
        // Counting starts only after the table and span are filled, so only the recalculations
        // caused by the press are compared.
        f.countRecalculations();
        press(*f.window, button);
        QCOMPARE(TableLines(*box), after);
        QCOMPARE(RowIdentities(*box), identities);
        QCOMPARE(f.otherMessages(), messages);
        QCOMPARE(f.recalculations(), recalculations);
        QCOMPARE(box->editedRow(), editorRow);
        // The editor column is checked only when an editor is expected; it always opens on column
        // 1.
        if (editorRow >= 0)
            QCOMPARE(box->editedColumn(), 1);
    }

    // The new support's position draw 0.8 gives 6.80 m, which makes the load at 3.4 m sit exactly
    // halfway between the supports.
    void insertedSupportShowsComputedReactions()
    {
        // Loads at 3.4 m between supports at 0 and 6.8 m: each carries half.
        Fixture f({0.4, 0.4, 0.4, 0.8});
        FillTable(*f.window->ListBox2(), InputTable::Supports, {"Az1|0.00||0.00"});
        FillTable(*f.window->ListBox1(), InputTable::PointLoads, {"Fz1|10|3.4|"});
        press(*f.window, QStringLiteral("Button2"));
        QCOMPARE(f.window->ListBox2()->cellText(1, SupportColumn::Position), QStringLiteral("6.80"));
        QCOMPARE(f.window->ListBox2()->cellText(0, SupportColumn::Reaction), QStringLiteral("5"));
        QCOMPARE(f.window->ListBox2()->cellText(1, SupportColumn::Reaction), QStringLiteral("5"));
        // The reactions must come from the calculation alone, without any dialog.
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Horizontal load numbers keep counting after their rows are gone, while support numbers start
    // again from Az1 once the table is empty.
    void countersOutliveTheRows()
    {
        Fixture f({0.1, 0.5, 0.9, 0.3, 0.45, 0.7, 0.2});
        press(*f.window, QStringLiteral("Button8"));
        press(*f.window, QStringLiteral("Button8"));
        press(*f.window, QStringLiteral("Button9"));
        press(*f.window, QStringLiteral("Button8"));
        // After the two inserts and Button9, the next load is Fx3 and not Fx1.
        QCOMPARE(f.window->ListBox3()->cellText(0, 0), QStringLiteral("Fx3"));

        press(*f.window, QStringLiteral("Button2"));
        press(*f.window, QStringLiteral("Button2"));
        ListBox* supports = f.window->ListBox2();
        QCOMPARE(supports->cellText(1, 0), QStringLiteral("Az2"));
        // Row 1 is deleted before row 0, so each selected index still exists when its Löschen is
        // pressed.
        for (int row : {1, 0}) {
            supports->setSelectedRowIndex(row);
            press(*f.window, QStringLiteral("Button3"));
        }
        QCOMPARE(supports->rowCount(), 0);
        press(*f.window, QStringLiteral("Button2"));
        QCOMPARE(supports->cellText(0, 0), QStringLiteral("Az1"));
    }

    // A selected value of -1 means no row is selected when the button is pressed.
    void remove_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("identities");
        QTest::addColumn<int>("recalculations");

        const QStringList points{"Fz1|10|1.00|", "Fz2|20|2.00|[x]", "Fz3|30|3.00|"};
        // Without a selection nothing is removed and nothing is recalculated.
        QTest::newRow("Löschen without a selection") << "Button4" << InputTable::PointLoads << points << -1
                                                      << QStringList{"Fz1|10|1.00|[ ]", "Fz2|20|2.00|[x]",
                                                                     "Fz3|30|3.00|[ ]"}
                                                      << QList<int>{1, 2, 3} << 0;
        // Removing Fz2 renames the old Fz3 to Fz2, but it keeps identity 3, so names follow
        // position while identities follow the row.
        QTest::newRow("point load renamed after") << "Button4" << InputTable::PointLoads << points << 1
                                                  << QStringList{"Fz1|10|1.00|[ ]", "Fz2|30|3.00|[ ]"}
                                                  << QList<int>{1, 3} << 1;
        // Horizontal loads keep their names after a removal, leaving a gap between Fx1 and Fx3.
        QTest::newRow("horizontal load leaves a gap")
            << "Button5" << InputTable::HorizontalLoads << QStringList{"Fx1|1|1|0|", "Fx2|2|2|0|", "Fx3|3|3|0|"} << 1
            << QStringList{"Fx1|1|1|0|[ ]", "Fx3|3|3|0|[ ]"} << QList<int>{1, 3} << 1;
        // Supports keep their names too: Az2 stays Az2 with identity 2.
        QTest::newRow("support") << "Button3" << InputTable::Supports << QStringList{"Az1|0||0", "Az2|4||0"} << 0
                                 << QStringList{"Az2|4||0|[ ]|[ ]"} << QList<int>{2} << 1;
        // Distributed loads are renamed like point loads: Qz2 becomes Qz1 and keeps its checkbox
        // and identity 2.
        QTest::newRow("distributed load") << "Button6" << InputTable::DistributedLoads
                                          << QStringList{"Qz1|1|1|1|", "Qz2|2|2|1|[x]"} << 0
                                          << QStringList{"Qz1|2|2|1|[x]"} << QList<int>{2} << 1;
        // Alle Löschen recalculates even when the table is already empty.
        QTest::newRow("Alle Löschen, empty table") << "Button7" << InputTable::PointLoads << QStringList{} << -1
                                                    << QStringList{} << QList<int>{} << 1;
        QTest::newRow("Alle Löschen") << "Button10" << InputTable::DistributedLoads
                                       << QStringList{"Qz1|1|1|1|", "Qz2|2|2|1|"} << 1 << QStringList{}
                                       << QList<int>{} << 1;
    }

    void remove()
    {
        QFETCH(QString, button);
        QFETCH(InputTable, table);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, identities);
        QFETCH(int, recalculations);

        // No random numbers are given, since removing rows draws none.
        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        FillTable(*box, table, rows);
        box->setSelectedRowIndex(selected);
        f.countRecalculations();
        press(*f.window, button);
        QCOMPARE(TableLines(*box), after);
        QCOMPARE(RowIdentities(*box), identities);
        QCOMPARE(f.recalculations(), recalculations);
        QCOMPARE(f.otherMessages(), QStringList());
        // Whenever the press recalculated, the selection is cleared afterwards.
        if (recalculations > 0)
            QCOMPARE(box->selectedRowIndex(), -1);
    }
};

QTEST_MAIN(TestRowButtons)
#include "tst_rowbuttons.moc"
