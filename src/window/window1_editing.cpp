// The input editing handlers of the main window: keys, wheel steps, finished
// edits and check boxes of the four tables and the span field, inserting and
// deleting rows, the table painting and the setting popups.
//
// Every table handler works the same way: the rows come out of the widget as
// TableData, an editing rule of the core changes them, and they go back in as
// program writes (which never look like the user's edits). A completed change
// ends in one CalculateSupportReactions and one redraw request.

#include "window/window1.h"

#include "drawing/paintergfx.h"
#include "model/editing.h"
#include "model/readers.h"
#include "model/tablerows.h"
#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

QString spanText(const Window1& window)
{
    return window.TextFieldStreckenLaenge()->text();
}

void recalculate(Window1& window)
{
    window.CalculateSupportReactions();
    window.Canvas1()->update();
}

TableData readRows(const ListBox& table)
{
    TableData rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        TableData::Row data;
        for (int column = 0; column < table.columnCount(); ++column) {
            data.cells.append(table.cellText(row, column));
            if (table.cellChecked(row, column))
                data.checked.insert(column);
        }
        data.color = table.rowColor(row);
        rows.addRow(data);
    }
    return rows;
}

bool isCheckBoxCell(const ListBox& table, int row, int column)
{
    const QTableWidgetItem* cell = table.item(row, column);
    return cell && cell->data(Qt::CheckStateRole).isValid();
}

// Brings the table to the rows given, writing only what differs, so that an
// open cell editor keeps what the user is typing unless its own cell changes.
// The table's check-box columns are check boxes in every row.
void writeRows(ListBox& table, InputTable which, const TableData& rows)
{
    ProgramWriteGuard guard(table);
    while (table.rowCount() > rows.rowCount())
        table.removeRow(table.rowCount() - 1);
    while (table.rowCount() < rows.rowCount())
        table.addRow();
    const QList<int>& checkBoxColumns = RulesOf(which).checkBoxColumns;
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (checkBoxColumns.contains(column)) {
                const bool checked = rows.cellChecked(row, column);
                if (!isCheckBoxCell(table, row, column) || table.cellChecked(row, column) != checked)
                    table.setCellCheck(row, column, checked);
            } else if (table.cellText(row, column) != rows.cellText(row, column)) {
                table.setCellText(row, column, rows.cellText(row, column));
            }
        }
        if (table.rowColor(row) != rows.rowColor(row))
            table.setRowTag(row, rows.rowColor(row));
    }
}

// Whether the rule behind the outcome has named the rows afresh and sorted them by position.
bool renamed(InputTable which, const EditOutcome& outcome)
{
    return !RulesOf(which).renamePrefix.isEmpty() && outcome.recalculate && outcome.message.isEmpty();
}

// Writes the rows back and ends the change as its outcome asks: the message,
// then the recalculation with its redraw request.
void completeChange(Window1& window, ListBox& table, InputTable which, const TableData& rows,
                    const EditOutcome& outcome, bool sorted)
{
    writeRows(table, which, rows);
    if (sorted) {
        window.SortColumn = 2;
        // The rows were rebuilt in a new order: no row stays selected.
        table.setSelectedRowIndex(-1);
    }
    if (!outcome.message.isEmpty())
        window.dialogs().showMessage(outcome.message);
    if (outcome.recalculate)
        recalculate(window);
}

// The text as it will be once a typed key has replaced the selection: editors
// open with their whole text selected, and typing over it must work.
QString textBeforeKey(const QLineEdit& editor)
{
    QString text = editor.text();
    if (editor.hasSelectedText())
        text.remove(editor.selectionStart(), editor.selectedText().size());
    return text;
}

// Carries out a key filter's decision in the editor; true when the key is dealt with.
bool applyKey(QLineEdit& editor, const KeyDecision& decision)
{
    switch (decision.action) {
    case KeyDecision::PassOn:
        return false;
    case KeyDecision::Insert:
        editor.insert(decision.text);
        return true;
    case KeyDecision::SetText:
        // As if typed: the caret ends after the text, and the change counts as the user's.
        editor.selectAll();
        editor.insert(decision.text);
        return true;
    case KeyDecision::Swallow:
    case KeyDecision::OpenCell:
        break;
    }
    return true;
}

bool cellKeyDown(ListBox& table, InputTable which, int row, int column, const QKeyEvent& event)
{
    QLineEdit* editor = table.cellEditor();
    if (!editor)
        return false;
    // Shift+Tab would open the cell before, which may be a name.
    if (event.key() == Qt::Key_Backtab)
        return true;
    const KeyDecision decision = CellKeyDown(which, table.rowCount(), row, column, textBeforeKey(*editor),
                                             KeyTextOf(event.key(), event.text()));
    if (decision.action != KeyDecision::OpenCell)
        return applyKey(*editor, decision);
    table.finishEdit();
    table.editCell(decision.row, decision.column);
    return true;
}

bool cellPressed(ListBox& table, InputTable which, int row, int column)
{
    if (IsEditableColumn(which, column))
        table.editCell(row, column);
    return false;
}

void cellTextChanged(EditingMemory& memory, const ListBox& table, int row, int column)
{
    memory.typedTable = &table;
    memory.typedRow = row;
    memory.typedColumn = column;
}

// The committed text of a cell the user typed into, held within its column's bounds.
void clampTypedCell(Window1& window, EditingMemory& memory, ListBox& table, InputTable which, int row, int column)
{
    if (memory.typedTable != &table || memory.typedRow != row || memory.typedColumn != column)
        return;
    memory.typedTable = nullptr;
    const QString text = table.cellText(row, column);
    const std::optional<QString> clamped = ClampedCellText(which, table, row, column, text, spanText(window));
    if (clamped && *clamped != text)
        table.setCellText(row, column, *clamped);
}

// Before the program rewrites a table, the text in its open editor goes into
// its cell, held within its bounds as a committed edit is, but without a cell
// action of its own: the rewrite that follows ends in the one recalculation.
// True when there was an editor.
bool commitTypedText(Window1& window, EditingMemory& memory, ListBox& table, InputTable which)
{
    const int row = table.editedRow();
    const int column = table.editedColumn();
    if (!table.commitEditor())
        return false;
    clampTypedCell(window, memory, table, which, row, column);
    return true;
}

void cellAction(Window1& window, EditingMemory& memory, ListBox& table, InputTable which, int row, int column)
{
    // A toggled check box re-sorts the rows under an editor left open in another cell.
    if (table.editedRow() != row || table.editedColumn() != column)
        commitTypedText(window, memory, table, which);
    clampTypedCell(window, memory, table, which, row, column);
    TableData rows = readRows(table);
    const EditOutcome outcome = CellAction(which, rows, row, column, spanText(window));
    completeChange(window, table, which, rows, outcome, renamed(which, outcome));
}

// The physical Control key (on macOS Qt reports it as Meta).
bool ctrlHeld(const QWheelEvent& event)
{
#ifdef Q_OS_MACOS
    return event.modifiers() & Qt::MetaModifier;
#else
    return event.modifiers() & Qt::ControlModifier;
#endif
}

// True when a value was stepped; false lets the table scroll.
bool tableWheel(Window1& window, EditingMemory& memory, ListBox& table, InputTable which, const QWheelEvent& event)
{
    if (!table.isEnabled())
        return false;
    // The cell under the pointer on the screen. The event's own position is no
    // cell-area point when a child (the header) has passed the wheel up to the
    // table: Qt then gives it in the table's coordinates.
    const QWidget* cells = table.viewport();
    const QPoint at = cells->mapFromGlobal(event.globalPosition().toPoint());
    if (!cells->rect().contains(at))
        return false;
    const int row = table.rowAt(at.y());
    const int column = table.columnAt(at.x());
    const auto step = [&](TableData& rows) {
        return WheelStep(which, rows, row, column, event.angleDelta().y(), ctrlHeld(event), spanText(window));
    };
    TableData rows = readRows(table);
    std::optional<EditOutcome> outcome = step(rows);
    if (!outcome)
        return false;
    if (commitTypedText(window, memory, table, which)) {
        rows = readRows(table);
        outcome = step(rows);
        // The committed text left no number under the pointer: it is still an edit to recalculate.
        if (!outcome) {
            recalculate(window);
            return true;
        }
    }
    completeChange(window, table, which, rows, *outcome, renamed(which, *outcome));
    return true;
}

void insertRow(Window1& window, EditingMemory& memory, InsertionState& state, ListBox& table, InputTable which)
{
    const bool committed = commitTypedText(window, memory, table, which);
    TableData rows = readRows(table);
    const RowInsertion insertion = InsertRow(which, rows, spanText(window), state, window.randomSource());
    if (!insertion.added) {
        if (!insertion.message.isEmpty())
            window.dialogs().showMessage(insertion.message);
        if (committed)
            recalculate(window);
        return;
    }
    // A support row whose values could not be drawn still gets its check boxes,
    // so that it can be completed like any other row.
    completeChange(window, table, which, rows, insertion, renamed(which, insertion));
    if (!insertion.recalculate)
        window.Canvas1()->update();
    // Last: the renaming rebuilds the rows and would close an editor opened before.
    if (insertion.openEditor)
        table.editCell(insertion.newRow, 1);
}

void deleteSelectedRow(Window1& window, EditingMemory& memory, ListBox& table, InputTable which)
{
    const bool committed = commitTypedText(window, memory, table, which);
    const int selected = table.selectedRowIndex();
    TableData rows = readRows(table);
    const EditOutcome outcome = DeleteSelectedRow(which, rows, selected);
    if (!outcome.recalculate) {
        if (committed)
            recalculate(window);
        return;
    }
    {
        ProgramWriteGuard guard(table);
        table.removeRow(selected);
    }
    table.setSelectedRowIndex(-1);
    completeChange(window, table, which, rows, outcome, renamed(which, outcome));
}

void deleteAllRows(Window1& window, EditingMemory& memory, ListBox& table, InputTable which)
{
    commitTypedText(window, memory, table, which);
    TableData rows = readRows(table);
    const EditOutcome outcome = DeleteAllRows(rows);
    completeChange(window, table, which, rows, outcome, false);
}

bool paintCellBackground(const ListBox& table, InputTable which, QPainter& painter, int row, int column,
                         const QRect& cell)
{
    painter.translate(cell.topLeft());
    PainterGfx g(painter);
    g.setFontSize(QFontInfo(painter.font()).pixelSize());
    TableCell background;
    background.width = cell.width();
    background.height = cell.height();
    background.row = row;
    background.inTable = row >= 0 && row < table.rowCount();
    background.editable = IsEditableColumn(which, column);
    background.nameColumn = column == 0;
    if (background.inTable) {
        background.name = table.cellText(row, 0);
        // Every row gets its colour when it enters the table; one without shows a clear badge.
        background.rowColor = table.rowTag(row).value_or(RowColor{255, 255, 255, 255});
    }
    PaintTableCellBackground(g, background);
    return false;
}

// The names are bold, every other cell regular.
bool paintCellText(QPainter& painter, int column, QStyleOptionViewItem& option)
{
    QFont font = painter.font();
    font.setBold(column == 0);
    painter.setFont(font);
    option.font.setBold(column == 0);
    return false;
}

// The macOS build lets the wheel move a setting popup's selection by one row, as a choice of the user.
bool popupWheel([[maybe_unused]] Window1& window, [[maybe_unused]] PopupMenu& popup,
                [[maybe_unused]] void (Window1::*selectionChanged)(int), [[maybe_unused]] const QWheelEvent& event)
{
#ifdef Q_OS_MACOS
    const std::optional<int> row = PopupWheelRow(popup.currentIndex(), popup.count(), event.angleDelta().y());
    if (row && *row != popup.currentIndex()) {
        popup.setCurrentIndex(*row);
        (window.*selectionChanged)(*row);
    }
    return true;
#else
    return false;
#endif
}

} // namespace

// --- Supports ------------------------------------------------------------------

bool Window1::ListBox2_CellPressed(int row, int column, int, int)
{
    return cellPressed(*ListBox2(), InputTable::Supports, row, column);
}
bool Window1::ListBox2_HeaderPressed(int) { return true; }
bool Window1::ListBox2_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell)
{
    return paintCellBackground(*ListBox2(), InputTable::Supports, g, row, column, cell);
}
bool Window1::ListBox2_PaintCellText(QPainter& g, int, int column, QStyleOptionViewItem& option)
{
    return paintCellText(g, column, option);
}
bool Window1::ListBox2_CellKeyDown(int row, int column, const QKeyEvent& event)
{
    return cellKeyDown(*ListBox2(), InputTable::Supports, row, column, event);
}
void Window1::ListBox2_CellTextChanged(int row, int column)
{
    cellTextChanged(m_editing, *ListBox2(), row, column);
}
void Window1::ListBox2_CellAction(int row, int column)
{
    cellAction(*this, m_editing, *ListBox2(), InputTable::Supports, row, column);
}
bool Window1::ListBox2_MouseWheel(const QWheelEvent& event)
{
    return tableWheel(*this, m_editing, *ListBox2(), InputTable::Supports, event);
}
void Window1::Button2_Pressed()
{
    insertRow(*this, m_editing, m_editing.insertions[int(InputTable::Supports)], *ListBox2(), InputTable::Supports);
}
void Window1::Button3_Pressed()
{
    deleteSelectedRow(*this, m_editing, *ListBox2(), InputTable::Supports);
}

// --- Vertical point loads -----------------------------------------------------

bool Window1::ListBox1_CellPressed(int row, int column, int, int)
{
    return cellPressed(*ListBox1(), InputTable::PointLoads, row, column);
}
bool Window1::ListBox1_HeaderPressed(int) { return true; }
bool Window1::ListBox1_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell)
{
    return paintCellBackground(*ListBox1(), InputTable::PointLoads, g, row, column, cell);
}
bool Window1::ListBox1_PaintCellText(QPainter& g, int, int column, QStyleOptionViewItem& option)
{
    return paintCellText(g, column, option);
}
bool Window1::ListBox1_CellKeyDown(int row, int column, const QKeyEvent& event)
{
    return cellKeyDown(*ListBox1(), InputTable::PointLoads, row, column, event);
}
void Window1::ListBox1_CellTextChanged(int row, int column)
{
    cellTextChanged(m_editing, *ListBox1(), row, column);
}
void Window1::ListBox1_CellAction(int row, int column)
{
    cellAction(*this, m_editing, *ListBox1(), InputTable::PointLoads, row, column);
}
bool Window1::ListBox1_MouseWheel(const QWheelEvent& event)
{
    return tableWheel(*this, m_editing, *ListBox1(), InputTable::PointLoads, event);
}
void Window1::Button1_Pressed()
{
    insertRow(*this, m_editing, m_editing.insertions[int(InputTable::PointLoads)], *ListBox1(), InputTable::PointLoads);
}
void Window1::Button4_Pressed()
{
    deleteSelectedRow(*this, m_editing, *ListBox1(), InputTable::PointLoads);
}
void Window1::Button7_Pressed()
{
    deleteAllRows(*this, m_editing, *ListBox1(), InputTable::PointLoads);
}

// --- Horizontal loads ---------------------------------------------------------

bool Window1::ListBox3_CellPressed(int row, int column, int, int)
{
    return cellPressed(*ListBox3(), InputTable::HorizontalLoads, row, column);
}
bool Window1::ListBox3_HeaderPressed(int) { return true; }
bool Window1::ListBox3_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell)
{
    return paintCellBackground(*ListBox3(), InputTable::HorizontalLoads, g, row, column, cell);
}
bool Window1::ListBox3_PaintCellText(QPainter& g, int, int column, QStyleOptionViewItem& option)
{
    return paintCellText(g, column, option);
}
bool Window1::ListBox3_CellKeyDown(int row, int column, const QKeyEvent& event)
{
    return cellKeyDown(*ListBox3(), InputTable::HorizontalLoads, row, column, event);
}
void Window1::ListBox3_CellTextChanged(int row, int column)
{
    cellTextChanged(m_editing, *ListBox3(), row, column);
}
void Window1::ListBox3_CellAction(int row, int column)
{
    cellAction(*this, m_editing, *ListBox3(), InputTable::HorizontalLoads, row, column);
}
bool Window1::ListBox3_MouseWheel(const QWheelEvent& event)
{
    return tableWheel(*this, m_editing, *ListBox3(), InputTable::HorizontalLoads, event);
}
void Window1::Button8_Pressed()
{
    insertRow(*this, m_editing, m_editing.insertions[int(InputTable::HorizontalLoads)], *ListBox3(),
              InputTable::HorizontalLoads);
}
void Window1::Button5_Pressed()
{
    deleteSelectedRow(*this, m_editing, *ListBox3(), InputTable::HorizontalLoads);
}
void Window1::Button9_Pressed()
{
    deleteAllRows(*this, m_editing, *ListBox3(), InputTable::HorizontalLoads);
}

// --- Distributed loads --------------------------------------------------------

bool Window1::ListBox4_CellPressed(int row, int column, int, int)
{
    return cellPressed(*ListBox4(), InputTable::DistributedLoads, row, column);
}
bool Window1::ListBox4_HeaderPressed(int) { return true; }
bool Window1::ListBox4_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell)
{
    return paintCellBackground(*ListBox4(), InputTable::DistributedLoads, g, row, column, cell);
}
bool Window1::ListBox4_PaintCellText(QPainter& g, int, int column, QStyleOptionViewItem& option)
{
    return paintCellText(g, column, option);
}
bool Window1::ListBox4_CellKeyDown(int row, int column, const QKeyEvent& event)
{
    return cellKeyDown(*ListBox4(), InputTable::DistributedLoads, row, column, event);
}
void Window1::ListBox4_CellTextChanged(int row, int column)
{
    cellTextChanged(m_editing, *ListBox4(), row, column);
}
void Window1::ListBox4_CellAction(int row, int column)
{
    cellAction(*this, m_editing, *ListBox4(), InputTable::DistributedLoads, row, column);
}
bool Window1::ListBox4_MouseWheel(const QWheelEvent& event)
{
    return tableWheel(*this, m_editing, *ListBox4(), InputTable::DistributedLoads, event);
}
void Window1::Button11_Pressed()
{
    insertRow(*this, m_editing, m_editing.insertions[int(InputTable::DistributedLoads)], *ListBox4(),
              InputTable::DistributedLoads);
}
void Window1::Button6_Pressed()
{
    deleteSelectedRow(*this, m_editing, *ListBox4(), InputTable::DistributedLoads);
}
void Window1::Button10_Pressed()
{
    deleteAllRows(*this, m_editing, *ListBox4(), InputTable::DistributedLoads);
}

// --- Span length --------------------------------------------------------------

bool Window1::TextFieldStreckenLaenge_KeyDown(const QKeyEvent& event)
{
    TextField* field = TextFieldStreckenLaenge();
    return applyKey(*field, SpanFieldKeyDown(textBeforeKey(*field), KeyTextOf(event.key(), event.text())));
}

void Window1::TextFieldStreckenLaenge_TextChanged()
{
    recalculate(*this);
}

bool Window1::TextFieldStreckenLaenge_MouseWheel(const QWheelEvent& event)
{
    TextField* field = TextFieldStreckenLaenge();
    if (!field->isEnabled())
        return false;
    const QString stepped = SpanWheelStep(field->text(), event.angleDelta().y(), ctrlHeld(event));
    // A new text recalculates through the text-changed handler; an unchanged one raises no change.
    if (stepped == field->text())
        recalculate(*this);
    else
        field->setText(stepped);
    return false;
}

// --- Check boxes --------------------------------------------------------------

void Window1::CheckBoxDrehpunkt_ValueChanged()
{
    if (PivotSwitchRecalculates(CheckBoxDrehpunkt()->isChecked(), *ListBox2()))
        recalculate(*this);
}

void Window1::CheckBoxAuflager_ValueChanged() { Canvas1()->update(); }
void Window1::CheckBoxVertikalKraefte_ValueChanged() { Canvas1()->update(); }
void Window1::CheckBoxHorizontalKraefte_ValueChanged() { Canvas1()->update(); }
void Window1::CheckBoxStreckenlasten_ValueChanged() { Canvas1()->update(); }

void Window1::CheckBoxChanged(ListBox* table, int row, int column)
{
    if (!table || column != SupportColumn::Pivot)
        return;
    ProgramWriteGuard guard(*table);
    for (int other = 0; other < table->rowCount(); ++other) {
        if (other != row && table->cellChecked(other, column))
            table->setCellCheck(other, column, false);
    }
}

// --- Setting popups and section checks ----------------------------------------

void Window1::PopupMenuLogSchriftGroesse_SelectionChanged(int)
{
    ApplyLogFontSize(*txtDebug(), PopupMenuLogSchriftGroesse()->selectedText());
}

void Window1::PopupMenuGrafikSchriftGroesse_SelectionChanged(int)
{
    Canvas1()->update();
}

void Window1::PopupMenuDezimalStellen_SelectionChanged(int)
{
    recalculate(*this);
}

bool Window1::PopupMenuLogSchriftGroesse_MouseWheel(const QWheelEvent& event)
{
    return popupWheel(*this, *PopupMenuLogSchriftGroesse(), &Window1::PopupMenuLogSchriftGroesse_SelectionChanged,
                      event);
}
bool Window1::PopupMenuGrafikSchriftGroesse_MouseWheel(const QWheelEvent& event)
{
    return popupWheel(*this, *PopupMenuGrafikSchriftGroesse(),
                      &Window1::PopupMenuGrafikSchriftGroesse_SelectionChanged, event);
}
bool Window1::PopupMenuDezimalStellen_MouseWheel(const QWheelEvent& event)
{
    return popupWheel(*this, *PopupMenuDezimalStellen(), &Window1::PopupMenuDezimalStellen_SelectionChanged, event);
}

// The popups report only the user's choices, so clearing the other one does not bounce back.
void Window1::PopupMenuHolzBalkenBreite_SelectionChanged(int)
{
    PopupMenuHolzBalkenHoehe()->setCurrentIndex(-1);
}
void Window1::PopupMenuHolzBalkenHoehe_SelectionChanged(int)
{
    PopupMenuHolzBalkenBreite()->setCurrentIndex(-1);
}

