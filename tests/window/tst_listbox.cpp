// The input table widget: what the core reads from it, which changes count as
// the user's, and the hooks that the editing handlers build on.

#include "windowtesting.h"

#include "window/listbox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <memory>

namespace {

// A shown three-column table with the rows given.
std::unique_ptr<ListBox> makeTable(std::initializer_list<QStringList> rows)
{
    // Builds a shown three-column table with rows 30 pixels high; returns null when the window is
    // never exposed, so each test's QVERIFY(table) fails instead of crashing.
    auto table = std::make_unique<ListBox>();
    table->setColumns({QStringLiteral("Name"), QStringLiteral("Wert"), QStringLiteral("Haken")});
    table->setDefaultRowHeight(30);
    // Rows shorter than three entries leave the later cells without an item, which is the "no item
    // yet" case tested below.
    for (const QStringList& row : rows)
        table->addRow(row);
    table->resize(400, 300);
    table->show();
    if (!QTest::qWaitForWindowExposed(table.get()))
        return nullptr;
    return table;
}

// Centre of the cell in viewport coordinates, where mouse events for the cells are sent.
QPoint cellCentre(const ListBox& table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column)).center();
}

// The texts of one column from top to bottom, used to check row order after sorting or header
// clicks.
QStringList column(const ListBox& table, int index)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts.append(table.cellText(row, index));
    return texts;
}

} // namespace

class TestListBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    // Reads through the TableView interface; cellText returns the stored text with its spaces kept
    // and an empty string for a missing item, row or column, and cellChecked is true only for a
    // full check.
    void readsCellsAsTheCoreNeedsThem()
    {
        const auto table = makeTable({{QStringLiteral(" 1.5 "), QStringLiteral("x")}});
        QVERIFY(table);
        const TableView& view = *table;
        QCOMPARE(view.rowCount(), 1);
        QCOMPARE(view.cellText(0, 0), QStringLiteral(" 1.5 "));
        QCOMPARE(view.cellText(0, 2), QString());  // no item yet
        QCOMPARE(view.cellText(3, 0), QString());  // no such row
        QCOMPARE(view.cellText(0, 9), QString());  // no such column

        QVERIFY(!view.cellChecked(0, 1)); // a text cell
        table->setCellCheck(0, 2, true);
        QVERIFY(view.cellChecked(0, 2));
        table->item(0, 2)->setCheckState(Qt::PartiallyChecked);
        QVERIFY(!view.cellChecked(0, 2)); // only a full check counts
        table->setCellCheck(0, 2, false);
        QVERIFY(!view.cellChecked(0, 2));
        QVERIFY(!view.cellChecked(5, 2));
    }

    // A row tag of four numbers is read back by rowColor, which gives a default RowColor for an
    // untagged row; after sorting, the colours follow their rows.
    void rowColourLivesInTheRowAndMovesWithIt()
    {
        const auto table = makeTable({{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}});
        QVERIFY(table);
        QCOMPARE(table->rowTag(0), std::nullopt);
        QCOMPARE(table->rowColor(0), RowColor{});
        table->setRowTag(0, {10, 20, 30, 40});
        table->setRowTag(1, {200, 100, 0, 0});
        QCOMPARE(table->rowColor(0), (RowColor{10, 20, 30, 40}));

        // Sorting by column 1 puts "1" before "2", so rows "b" and "a" swap places.
        table->sortItems(1); // as the program sorts its load tables
        QCOMPARE(column(*table, 0), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(table->rowColor(0), (RowColor{200, 100, 0, 0}));
        QCOMPARE(table->rowColor(1), (RowColor{10, 20, 30, 40}));
        // Writing the name again keeps the row's colour.
        table->setCellText(1, 0, QStringLiteral("b2"));
        QCOMPARE(table->rowColor(1), (RowColor{10, 20, 30, 40}));
    }

    // Program setters, including setCellCheck, setCellText, setRowTag and addRow, emit no
    // cellAction; only the user's toggle by Space or click does, with the row and column as
    // arguments.
    void userToggleIsACellActionProgramWritesAreNot()
    {
        const auto table = makeTable({{QStringLiteral("Az1"), QStringLiteral("1")}});
        QVERIFY(table);
        QSignalSpy actions(table.get(), &ListBox::cellAction);
        table->setCellCheck(0, 2, false);
        table->setCellText(0, 1, QStringLiteral("2"));
        table->setRowTag(0, {1, 2, 3, 0});
        table->addRow({QStringLiteral("Az2")});
        QCOMPARE(actions.count(), 0);

        // Space toggles the check of the current cell, so the cell is made current first.
        table->setCurrentCell(0, 2);
        QTest::keyClick(table.get(), Qt::Key_Space);
        QVERIFY(table->cellChecked(0, 2));
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0), (QVariantList{0, 2}));

        // A click on the box toggles it back.
        const QRect cell = table->visualRect(table->model()->index(0, 2));
        // The check box rectangle is asked of the style itself, so the click lands on the
        // indicator under whichever style the program uses; HasCheckIndicator makes the style lay
        // out an indicator within the cell.
        QStyleOptionViewItem option;
        option.initFrom(table->viewport());
        option.rect = cell;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table.get());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!table->cellChecked(0, 2));
        QCOMPARE(actions.count(), 2);
        QCOMPARE(actions.at(1), (QVariantList{0, 2}));

        // A space on a text cell changes nothing and is no cell action.
        table->setCurrentCell(0, 1);
        QTest::keyClick(table.get(), Qt::Key_Space);
        QCOMPARE(actions.count(), 2);
    }

    // Typing in the editor emits cellTextChanged once for each key with the row and column; a
    // commit by Return emits a single cellAction.
    void finishedEditIsOneCellActionTypingIsTextChanged()
    {
        const auto table = makeTable({{QStringLiteral("Fz1"), QStringLiteral("1.5")}});
        QVERIFY(table);
        QSignalSpy actions(table.get(), &ListBox::cellAction);
        QSignalSpy typing(table.get(), &ListBox::cellTextChanged);

        table->editCell(0, 1);
        QLineEdit* editor = table->cellEditor();
        QVERIFY(editor);
        QCOMPARE(table->editedRow(), 0);
        QCOMPARE(table->editedColumn(), 1);
        // After clear and two keys the count is 2, so clearing the editor is not counted as
        // typing.
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("12"));
        QCOMPARE(typing.count(), 2);
        QCOMPARE(typing.at(1), (QVariantList{0, 1}));

        // The program's correction goes into the open editor and is no typing.
        table->setCellText(0, 1, QStringLiteral("7"));
        QCOMPARE(editor->text(), QStringLiteral("7"));
        QCOMPARE(typing.count(), 2);
        QCOMPARE(actions.count(), 0);

        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_VERIFY polls, because the editor may close only after further events are processed.
        QTRY_VERIFY(!table->cellEditor());
        QCOMPARE(table->cellText(0, 1), QStringLiteral("7"));
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0), (QVariantList{0, 1}));
    }

    // The cellKeyDown hook sees every key typed in the editor with its row and column; returning
    // true swallows the key, so "1x2" leaves "12" while all three keys are seen.
    void keyHookFiltersTheEditor()
    {
        const auto table = makeTable({{QStringLiteral("Fz1"), QString()}});
        QVERIFY(table);
        QStringList seen;
        table->cellKeyDown = [&seen](int row, int column, const QKeyEvent& key) {
            seen.append(QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(key.text()));
            return key.text() == u"x";
        };
        table->editCell(0, 1);
        QTest::keyClicks(table->cellEditor(), QStringLiteral("1x2"));
        QCOMPARE(table->cellEditor()->text(), QStringLiteral("12"));
        QCOMPARE(seen, (QStringList{QStringLiteral("0,1:1"), QStringLiteral("0,1:x"), QStringLiteral("0,1:2")}));
    }

    void headerPressNeverSorts_data()
    {
        QTest::addColumn<bool>("handled");
        QTest::newRow("handled") << true;
        QTest::newRow("not handled") << false;
    }

    // Header presses reach the hook with the section's column whether it returns true or false,
    // and in both cases nothing is sorted and nothing selected.
    void headerPressNeverSorts()
    {
        QFETCH(bool, handled);
        const auto table = makeTable({{QStringLiteral("b")}, {QStringLiteral("c")}, {QStringLiteral("a")}});
        QVERIFY(table);
        QList<int> pressed;
        table->headerPressed = [&pressed, handled](int column) {
            pressed.append(column);
            return handled;
        };
        QHeaderView* header = table->horizontalHeader();
        // Two clicks, so a second press, which could reverse a sort order, is checked as well;
        // each lands 5 pixels inside section 0, halfway down the header.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(pressed, (QList<int>{0, 0}));
        QCOMPARE(column(*table, 0), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
        QVERIFY(table->selectedItems().isEmpty());
    }

    void cellPressHook_data()
    {
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("selected");
        QTest::newRow("handled: no selection") << true << -1;
        QTest::newRow("not handled: the row is selected") << false << 1;
    }

    // The cellPressed hook gets the row, the column and the press position relative to the cell's
    // top-left corner; returning true keeps the row from being selected, false lets row 1 be
    // selected.
    void cellPressHook()
    {
        QFETCH(bool, handled);
        QFETCH(int, selected);
        const auto table = makeTable({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(table);
        QList<QList<int>> presses;
        table->cellPressed = [&presses, handled](int row, int column, int x, int y) {
            presses.append({row, column, x, y});
            return handled;
        };
        const QRect cell = table->visualRect(table->model()->index(1, 1));
        // The offset (7, 4) from the cell's corner must come back unchanged as the hook's x and y.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(7, 4));
        QCOMPARE(presses, (QList<QList<int>>{{1, 1, 7, 4}}));
        QCOMPARE(table->selectedRowIndex(), selected);

        // Below the last row there is no cell to report.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(5, table->viewport()->height() - 5));
        QCOMPARE(presses.size(), 1);
    }

    // Neither a double click nor a typed digit opens an editor; only editCell does, as in the
    // other tests, and the cell keeps "1".
    void pressOpensNoEditorByItself()
    {
        const auto table = makeTable({{QStringLiteral("a"), QStringLiteral("1")}});
        QVERIFY(table);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cellCentre(*table, 0, 1));
        QTest::keyClick(table.get(), Qt::Key_5);
        QVERIFY(!table->cellEditor());
        QCOMPARE(table->cellText(0, 1), QStringLiteral("1"));
    }

    // The tables show no focus, so a change of focus repaints nothing: not
    // the cells, not the frame and not the page behind it. A table entered
    // from the keyboard still gets its first cell as the current one.
    void focusChangesRepaintNothing()
    {
        QWidget window;
        // The field's own repaints stop at its holder, which paints its background itself.
        auto* holder = new QWidget(&window);
        // The holder paints its own background, so the line edit's repaints do not pass through to
        // the window, whose paint events are counted.
        holder->setAutoFillBackground(true);
        holder->setGeometry(0, 0, 300, 30);
        auto* before = new QLineEdit(holder);
        auto* table = new ListBox(&window);
        table->setColumns({QStringLiteral("Name"), QStringLiteral("Wert")});
        table->addRow({QStringLiteral("Fz1"), QStringLiteral("5")});
        table->addRow({QStringLiteral("Fz2"), QStringLiteral("7")});
        table->setGeometry(0, 30, 300, 200);
        window.resize(300, 230);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        QCoreApplication::processEvents();
        // The picture taken before the table ever had focus is the reference that the focused
        // table must match.
        const QImage unfocused = table->grab().toImage();

        // No current cell before the first Tab; entering by keyboard makes (0,0) current without
        // selecting its row.
        QVERIFY(!table->currentIndex().isValid());
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(table->hasFocus());
        QCOMPARE(table->currentIndex(), table->model()->index(0, 0));
        QVERIFY(table->selectedRowIndex() < 0); // made current, not selected
        QCoreApplication::processEvents();

        struct Paints : QObject
        {
            int count = 0;
            // Counts paint events only and returns false, so every event still reaches its widget.
            bool eventFilter(QObject*, QEvent* event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } paints;
        const QList<QWidget*> watched{&window, table, table->viewport()};
        for (QWidget* widget : watched)
            widget->installEventFilter(&paints);
        // Filters are installed before focus leaves the table and comes back, so both the
        // focus-out and the second focus-in are counted; on this entry (0,0) is already current.
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        QCoreApplication::processEvents();
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(table->hasFocus());
        QCoreApplication::processEvents();
        // Zero paints on the window, the table and its viewport during both changes of focus.
        QCOMPARE(paints.count, 0);
        for (QWidget* widget : watched)
            widget->removeEventFilter(&paints);

        // Nothing was left unpainted: focused, the table looks as it did.
        QCOMPARE(table->grab().toImage(), unfocused);
    }

    // -1 means no selected row; setSelectedRowIndex(-1) clears a selection made before.
    void selectedRow()
    {
        const auto table = makeTable({{QStringLiteral("a")}, {QStringLiteral("b")}});
        QVERIFY(table);
        QCOMPARE(table->selectedRowIndex(), -1);
        table->setSelectedRowIndex(1);
        QCOMPARE(table->selectedRowIndex(), 1);
        table->setSelectedRowIndex(-1);
        QCOMPARE(table->selectedRowIndex(), -1);
    }
};

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
