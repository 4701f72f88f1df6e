// Presses, finished edits and check boxes of the four tables on the real
// widgets: which cells open, what a cell holds once its edit is committed,
// the pivot marks, the renaming by position, and how often they recalculate.

#include "editingtesting.h"

#include "model/readers.h"
#include "window/controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

using namespace EditingTesting;

namespace {

// Types the keys into cell (row, column) over its selected text and commits with Return.
void typeAndCommit(ListBox& table, int row, int column, const QString& keys)
{
    // Opens the cell's line editor directly, without a click, so the table need not be shown on
    // screen. If no editor opens, QVERIFY marks the test failed but returns only from this helper,
    // not from the calling test.
    table.editCell(row, column);
    QLineEdit* editor = table.cellEditor();
    QVERIFY(editor);
    // Selecting everything first makes the typed keys replace the old text rather than add to it.
    editor->selectAll();
    // keyClicks with an empty string types nothing, so Backspace is what empties the selected
    // text; the "emptied cell" row relies on this to commit an empty editor, which it expects to
    // read "0".
    if (keys.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, keys);
    // Return commits the edit, which the callers count as exactly one recalculation.
    QTest::keyClick(editor, Qt::Key_Return);
}

// A left click at the right end of a cell, well away from a check box's indicator.
void clickCellEnd(ListBox& table, int row, int column)
{
    // visualRect is in viewport coordinates, so the click goes to the viewport. Four pixels inside
    // the right edge stays inside the cell but away from a centred indicator.
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
}

} // namespace

// Drives the four input tables of a real Window1 through presses, typed keys and check boxes. Each
// test checks the committed cell text and, through the Fixture's counter, how many recalculations
// each action causes.
class TestCellEdits : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test function.
    void initTestCase() { WindowTesting::useProgramStyle(); }

    // Each row gives a table, a column index and whether a press there opens a line editor. Name
    // and reaction columns stay closed, and check-box columns toggle instead of opening.
    void pressOpensOnlyEditableCells_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opens");

        QTest::newRow("supports, name") << InputTable::Supports << 0 << false;
        QTest::newRow("supports, position") << InputTable::Supports << 1 << true;
        QTest::newRow("supports, reaction") << InputTable::Supports << 2 << false;
        QTest::newRow("supports, height") << InputTable::Supports << 3 << true;
        QTest::newRow("supports, roller box") << InputTable::Supports << 4 << false;
        QTest::newRow("point loads, force") << InputTable::PointLoads << 1 << true;
        QTest::newRow("horizontal, direction box") << InputTable::HorizontalLoads << 4 << false;
        QTest::newRow("horizontal, force") << InputTable::HorizontalLoads << 1 << true;
        QTest::newRow("horizontal, height") << InputTable::HorizontalLoads << 3 << true;
        QTest::newRow("distributed, length") << InputTable::DistributedLoads << 3 << true;
    }

    // Every table gets the same two five-field lines, so one fixture serves all rows. ShowTable is
    // needed for the viewport to have geometry to click on. The press on row 1 must select that
    // row whether or not an editor opens.
    void pressOpensOnlyEditableCells()
    {
        QFETCH(InputTable, table);
        QFETCH(int, column);
        QFETCH(bool, opens);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        FillTable(*box, table, {QStringLiteral("N1|1|2|0|"), QStringLiteral("N2|3|4|0|")});
        QVERIFY(WindowTesting::showActiveWindow(*f.window));
        ShowTable(*f.window, *box);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, CellCentre(*box, 1, column));
        QCOMPARE(box->cellEditor() != nullptr, opens);
        if (opens) {
            QCOMPARE(box->editedRow(), 1);
            QCOMPARE(box->editedColumn(), column);
        }
        QCOMPARE(box->selectedRowIndex(), 1);
        // A press anywhere in a check-box cell toggles the box.
        if (RulesOf(table).checkBoxColumns.contains(column))
            QVERIFY(box->cellChecked(1, column));
    }

    // Rows list table lines as pipe-separated fields, the cell to edit, what is typed and the
    // exact text expected after the commit. With supports at 2, 5 and 7, typing 8 or 1 into the
    // middle row is held to its neighbours, 7 and 2.
    void commitHoldsTheCellWithinItsBounds_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("committed");

        const QStringList supports{"A1|2||0", "A2|5||0", "A3|7||0"};
        QTest::newRow("support above the row below") << InputTable::Supports << supports << 1 << 1 << "8" << "7";
        QTest::newRow("support below the row above") << InputTable::Supports << supports << 1 << 1 << "1" << "2";
        // Beyond the span the position is held to 8.5, which the distributed rows also use: 8.5 −
        // 3 = 5.5 and 8.5 − 1 = 7.5.
        QTest::newRow("last support beyond the span") << InputTable::Supports << supports << 2 << 1 << "20"
                                                      << "8.5";
        QTest::newRow("support height may be negative") << InputTable::Supports << supports << 0 << 3 << "-1.5"
                                                        << "-1.5";
        QTest::newRow("point load beyond the span") << InputTable::PointLoads << QStringList{"Fz1|10|1"} << 0 << 2
                                                    << "12" << "8.5";
        QTest::newRow("point load within") << InputTable::PointLoads << QStringList{"Fz1|10|1"} << 0 << 2 << "4.25"
                                           << "4.25";
        QTest::newRow("emptied cell") << InputTable::PointLoads << QStringList{"Fz1|10|1"} << 0 << 2 << ""
                                      << "0";
        // A lone minus becomes 0 in the height column but stays as typed in the force column
        // below. Horizontal positions and heights come back with four decimals.
        QTest::newRow("lone minus") << InputTable::HorizontalLoads << QStringList{"Fx1|5|1.0000|1.0000"} << 0 << 3
                                    << "-" << "0";
        QTest::newRow("horizontal height") << InputTable::HorizontalLoads << QStringList{"Fx1|5|1.0000|1.0000"} << 0
                                           << 3 << "-0.5" << "-0.5000";
        QTest::newRow("horizontal position") << InputTable::HorizontalLoads << QStringList{"Fx1|5|1.0000|1.0000"}
                                             << 0 << 2 << "2" << "2.0000";
        QTest::newRow("force as typed") << InputTable::HorizontalLoads << QStringList{"Fx1|5|1.0000|1.0000"} << 0 << 1
                                        << "-" << "-";
        // Held within the span, then start plus length within the span.
        QTest::newRow("distributed start") << InputTable::DistributedLoads << QStringList{"Qz1|10|1.0000|3.0000"} << 0
                                           << 2 << "7" << "5.5000";
        QTest::newRow("distributed length") << InputTable::DistributedLoads << QStringList{"Qz1|10|1.0000|3.0000"}
                                            << 0 << 3 << "12" << "7.5000";
        // A length of 10 exceeds the 8.5 span, so the start would be 8.5 − 10 = −1.5 and is held
        // at 0.0 instead.
        QTest::newRow("start never negative") << InputTable::DistributedLoads << QStringList{"Qz1|10|1.0000|10"} << 0
                                              << 2 << "1" << "0.0";
    }

    void commitHoldsTheCellWithinItsBounds()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, rows);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, committed);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        FillTable(*box, table, rows);
        // Counting starts after FillTable, so filling the table never adds to the count and only
        // the commit does.
        f.countRecalculations();
        typeAndCommit(*box, row, column, typed);
        QCOMPARE(box->cellText(row, column), committed);
        QCOMPARE(f.recalculations(), 1);
        QCOMPARE(f.otherMessages(), QStringList());
    }

    // The partial texts "-" and "-0." stay in the editor as typed and are not reformatted while
    // the user types.
    void halfTypedTextSurvivesTyping()
    {
        Fixture f;
        ListBox* box = f.window->ListBox3();
        FillTable(*box, InputTable::HorizontalLoads, {"Fx1|5|1.0000|1.0000"});
        f.countRecalculations();
        box->editCell(0, 3);
        QLineEdit* editor = box->cellEditor();
        editor->selectAll();
        QTest::keyClick(editor, '-');
        QCOMPARE(editor->text(), QStringLiteral("-"));
        QTest::keyClicks(editor, QStringLiteral("0."));
        QCOMPARE(editor->text(), QStringLiteral("-0."));
        QTest::keyClick(editor, '5');
        QCOMPARE(box->cellText(0, 3), QStringLiteral("1.0000")); // nothing written while typing
        QCOMPARE(f.recalculations(), 0);
        box->finishEdit();
        QCOMPARE(box->cellText(0, 3), QStringLiteral("-0.5000"));
        QCOMPARE(f.recalculations(), 1);
    }

    // Checks that the commit still writes the cell and moves on to the next one when the message
    // box takes the focus in the middle of the commit.
    void messageDuringTheCommitRecalculatesOnce()
    {
        // A real message box takes the focus from the editor while the commit runs.
        struct FocusTakingDialogs : FakeDialogs
        {
            // Null until the window exists, so it is set only after the window is built and before
            // any edit can show a message.
            QWidget* elsewhere = nullptr;
            void showMessage(const QString& message, const QString& explanation) override
            {
                FakeDialogs::showMessage(message, explanation);
                elsewhere->setFocus();
            }
        } dialogs;
        Window1Services services;
        services.dialogs = &dialogs;
        Window1 window(services);
        dialogs.elsewhere = window.TextFieldStreckenLaenge();
        ListBox* box = window.ListBox3();
        FillTable(*box, InputTable::HorizontalLoads, {"Fx1|5|1.0000|1.0000"});
        QVERIFY(WindowTesting::showActiveWindow(window));
        ShowTable(window, *box);
        // With no decimal places selected, the test expects the recalculation to be refused with a
        // single message rather than one per focus change.
        window.PopupMenuDezimalStellen()->setCurrentIndex(-1);
        box->editCell(0, 2);
        // Focus arrives through the event loop after the window is shown, so the check is retried
        // until it holds.
        QTRY_VERIFY(box->cellEditor() && box->cellEditor()->hasFocus());
        QTest::keyClicks(box->cellEditor(), QStringLiteral("4"));
        QTest::keyClick(box->cellEditor(), Qt::Key_Tab);
        QCOMPARE(dialogs.messages, QStringList{RecalculationRefused});
        QCOMPARE(box->cellText(0, 2), QStringLiteral("4.0000"));
        QCOMPARE(box->editedColumn(), 3);
    }

    // Typed into the force of the load at 2 m and not committed: a rewrite of the
    // table that moves the rows takes the text along with its load, and still
    // recalculates once.
    void typedTextSurvivesARewriteOfItsTable_data()
    {
        // Each row sets whether the rewrite is an insertion and gives the table lines expected
        // afterwards, with "50" on the load at 2 m.
        QTest::addColumn<bool>("insertion");
        QTest::addColumn<QStringList>("after");
        // Ctrl and down: the other load moves from 2.05 m to 1.05 m, before the one at 2 m.
        QTest::newRow("wheel step re-sorts") << false << QStringList{"Fz1|20|1.05|[ ]", "Fz2|50|2|[ ]"};
        // The new load (19 kN at 0.85 m) comes first.
        QTest::newRow("insertion re-sorts")
            << true << QStringList{"Fz1|19|0.85|[ ]", "Fz2|50|2|[ ]", "Fz3|20|2.05|[ ]"};
    }

    // The force of the first row is clicked open and "50" is typed without a commit. The rewrite
    // then re-sorts the rows by position and renames them, and the typed text must follow the load
    // at 2 m to its new row.
    void typedTextSurvivesARewriteOfItsTable()
    {
        QFETCH(bool, insertion);
        QFETCH(QStringList, after);

        Fixture f({0.1});
        ListBox* box = f.window->ListBox1();
        FillTable(*box, InputTable::PointLoads, {"Fz1|10|2", "Fz2|20|2.05"});
        QVERIFY(WindowTesting::showActiveWindow(*f.window));
        ShowTable(*f.window, *box);
        f.countRecalculations();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, CellCentre(*box, 0, 1));
        QVERIFY(box->cellEditor());
        box->cellEditor()->selectAll();
        QTest::keyClicks(box->cellEditor(), QStringLiteral("50"));

        if (insertion)
            f.window->Button1_Pressed();
        else
            TurnWheelOnScreen(box->viewport(), CellCentre(*box, 1, 2), -120, Qt::ControlModifier);

        // In both cases the load at 2 m ends second as Fz2 and holds 50, so the pending text was
        // committed to its load and not to row 0.
        QCOMPARE(TableLines(*box), after);
        QCOMPARE(f.recalculations(), 1);
        QCOMPARE(f.otherMessages(), QStringList());
    }

    // Opening and closing an edit without typing keeps "2", whereas a typed "2" in the same column
    // is committed as "2.0000".
    void untouchedCellIsNotRewritten()
    {
        Fixture f;
        ListBox* box = f.window->ListBox3();
        FillTable(*box, InputTable::HorizontalLoads, {"Fx1|5|2|1"});
        box->editCell(0, 2);
        box->finishEdit();
        QCOMPARE(box->cellText(0, 2), QStringLiteral("2"));
    }

    // Tab commits with four decimals, opens column 3 of the same row and recalculates only once
    // for the whole step.
    void tabCommitsOnceAndOpensTheNextCell()
    {
        Fixture f;
        ListBox* box = f.window->ListBox3();
        FillTable(*box, InputTable::HorizontalLoads, {"Fx1|5|1.0000|1.0000"});
        f.countRecalculations();
        box->editCell(0, 2);
        box->cellEditor()->selectAll();
        QTest::keyClicks(box->cellEditor(), QStringLiteral("4"));
        QTest::keyClick(box->cellEditor(), Qt::Key_Tab);
        QCOMPARE(box->cellText(0, 2), QStringLiteral("4.0000"));
        QCOMPARE(box->editedColumn(), 3);
        QCOMPARE(f.recalculations(), 1);
    }

    // After the edit the loads are sorted by position, 2.0, 5.0 and 7.5, and renamed Fz1 to Fz3.
    // RowIdentities 2, 1, 3 shows the rows moved with their tags, and the [x] box stays with the
    // edited load. The selection is cleared and SortColumn is left at 2.
    void editRenamesAndSortsPointLoadsKeepingColoursAndBoxes()
    {
        Fixture f;
        ListBox* box = f.window->ListBox1();
        FillTable(*box, InputTable::PointLoads, {"F1|10|5.0|[x]", "F2|20|2.0|", "F3|30|7.5|"});
        f.countRecalculations();
        box->editCell(0, 1);
        QTest::keyClicks(box->cellEditor(), QStringLiteral("15"));
        QCOMPARE(box->selectedRowIndex(), 0);
        box->finishEdit();
        QCOMPARE(TableLines(*box), (QStringList{"Fz1|20|2.0|[ ]", "Fz2|15|5.0|[x]", "Fz3|30|7.5|[ ]"}));
        QCOMPARE(RowIdentities(*box), (QList<int>{2, 1, 3}));
        QCOMPARE(box->selectedRowIndex(), -1);
        QCOMPARE(f.window->SortColumn, 2);
        QCOMPARE(f.recalculations(), 1);
    }

    // Horizontal loads are neither re-sorted nor renamed: Fx2 stays first after its position
    // changes from 6 to 8. TableLines also lists the unchecked direction box.
    void horizontalLoadsKeepNamesAndOrder()
    {
        Fixture f;
        ListBox* box = f.window->ListBox3();
        FillTable(*box, InputTable::HorizontalLoads, {"Fx2|5|6.0000|0.0000", "Fx1|5|1.0000|0.0000"});
        typeAndCommit(*box, 0, 2, QStringLiteral("8"));
        QCOMPARE(TableLines(*box), (QStringList{"Fx2|5|8.0000|0.0000|[ ]", "Fx1|5|1.0000|0.0000|[ ]"}));
    }

    // A click anywhere in the pivot cell of A3 marks it and clears the mark on A1, with one
    // recalculation for both changes.
    void pivotMarkClearsTheOthersAndRecalculatesOnce()
    {
        Fixture f;
        ListBox* box = f.window->ListBox2();
        FillTable(*box, InputTable::Supports, {"A1|0||0||[x]", "A2|4||0||", "A3|8||0||"});
        QVERIFY(WindowTesting::showActiveWindow(*f.window));
        f.countRecalculations();
        clickCellEnd(*box, 2, SupportColumn::Pivot);
        QCOMPARE(TableLines(*box), (QStringList{"A1|0||0|[ ]|[ ]", "A2|4||0|[ ]|[ ]", "A3|8||0|[ ]|[x]"}));
        QCOMPARE(f.recalculations(), 1);

        // Unchecking the only mark leaves none; the recalculation decides.
        clickCellEnd(*box, 2, SupportColumn::Pivot);
        QVERIFY(!box->cellChecked(2, SupportColumn::Pivot));
        QCOMPARE(f.recalculations(), 2);

        // Roller marks do not clear each other, and each click still recalculates.
        clickCellEnd(*box, 0, SupportColumn::Roller);
        QVERIFY(box->cellChecked(0, SupportColumn::Roller));
        QCOMPARE(f.recalculations(), 3);
    }

    // Turning the automatic pivot on with no row marked adds no recalculation. Unchecking again,
    // marking row 1 and checking again bring the count to 3.
    void pivotSwitch()
    {
        Fixture f;
        ListBox* box = f.window->ListBox2();
        FillTable(*box, InputTable::Supports, {"A1|0||0||", "A2|4||0||"});
        QCheckBox* automatic = f.window->CheckBoxDrehpunkt();
        f.countRecalculations();
        automatic->setChecked(false);
        QCOMPARE(f.recalculations(), 1);
        automatic->setChecked(true); // no row marked: nothing to do
        QCOMPARE(f.recalculations(), 1);
        automatic->setChecked(false);
        box->setCellCheck(1, SupportColumn::Pivot, true);
        automatic->setChecked(true);
        QCOMPARE(f.recalculations(), 3);
    }

    // Called directly, CheckBoxChanged keeps only the given row's pivot mark and leaves roller
    // marks as they are. It does not recalculate, so the count stays 0.
    void checkBoxChangedLeavesOneMark()
    {
        Fixture f;
        ListBox* box = f.window->ListBox2();
        FillTable(*box, InputTable::Supports, {"A1|0||0|[x]|[x]", "A2|4||0||[x]", "A3|8||0||"});
        f.countRecalculations();
        f.window->CheckBoxChanged(box, 1, SupportColumn::Pivot);
        QCOMPARE(TableLines(*box), (QStringList{"A1|0||0|[x]|[ ]", "A2|4||0|[ ]|[x]", "A3|8||0|[ ]|[ ]"}));
        f.window->CheckBoxChanged(box, 2, SupportColumn::Roller);
        QVERIFY(box->cellChecked(0, SupportColumn::Roller));
        QCOMPARE(f.recalculations(), 0);
    }

    // Canvas1_Paint is overridden to count paints. With no decimal places selected, any
    // recalculation would add a message, so an empty message list shows that none ran.
    void settingsThatRedrawOnly()
    {
        struct PaintCounting : Window1
        {
            using Window1::Window1;
            int paints = 0;
            void Canvas1_Paint(QPainter&) override { ++paints; }
        };
        FakeDialogs dialogs;
        Window1Services services;
        services.dialogs = &dialogs;
        PaintCounting window(services);
        QVERIFY(WindowTesting::showWindow(window));
        window.PopupMenuDezimalStellen()->setCurrentIndex(-1);
        for (QCheckBox* box : {window.CheckBoxAuflager(), window.CheckBoxVertikalKraefte(),
                               window.CheckBoxHorizontalKraefte(), window.CheckBoxStreckenlasten()}) {
            // Waits for the paint from the previous change before resetting the count, so each
            // toggle is measured on its own.
            QTRY_VERIFY(window.paints > 0);
            window.paints = 0;
            box->toggle();
            QTRY_COMPARE(window.paints, 1);
        }
        window.paints = 0;
        QTest::keyClick(window.PopupMenuGrafikSchriftGroesse(), Qt::Key_Down);
        QTRY_COMPARE(window.paints, 1);
        QVERIFY(dialogs.messages.isEmpty()); // no recalculation
    }

    // Supports at 0 and 4 m with 10 kN at 2 m give 5 kN at each support. One step down selects
    // three decimals, so the log must read "5.000 kN".
    void decimalsRecalculate()
    {
        Fixture f;
        FillTable(*f.window->ListBox2(), InputTable::Supports, {"A1|0||0||", "A2|4||0||"});
        FillTable(*f.window->ListBox1(), InputTable::PointLoads, {"Fz1|10|2|"});
        QTest::keyClick(f.window->PopupMenuDezimalStellen(), Qt::Key_Down);
        QCOMPARE(f.window->PopupMenuDezimalStellen()->selectedText(), QStringLiteral("3"));
        QVERIFY(f.window->txtDebug()->toPlainText().contains(QStringLiteral("5.000 kN")));
    }

    // End selects the last size, 20, and the log font follows it in points.
    void logFontSize()
    {
        Fixture f;
        PopupMenu* sizes = f.window->PopupMenuLogSchriftGroesse();
        QTest::keyClick(sizes, Qt::Key_End);
        QCOMPARE(sizes->selectedText(), QStringLiteral("20"));
        QCOMPARE(f.window->txtDebug()->font().pointSizeF(), 20.0);
    }
};

// QTEST_MAIN supplies main and runs each private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCellEdits)
#include "tst_celledits.moc"
