/*
 * Builds the main window's input table on a QTableWidget and keeps the user's changes apart from
 * the program's. Every program write runs inside a ProgramWriteGuard, and the delegate raises
 * cellAction or cellTextChanged only while isProgramWrite is false. The delegate records the open
 * line editor and its cell in the table's m_editor and m_editedCell, which setCellText, endEdit
 * and the key hook read and which destroyEditor clears. A row's colour is kept as a QColor under
 * TagRole on the row's column-0 item. Presses, header presses, wheel turns, editor keys and cell
 * painting go first to the optional std::function hooks, and Qt's own handling runs only when a
 * hook is missing or returns false.
 */
#include "window/listbox.h"

#include "window/controls.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

// Column 0 always holds the row's name, so its item carries the row's tag
// and moves with the row when rows are sorted or taken out.
constexpr int TagColumn = 0;
// A role above Qt::UserRole, so the tag shares the column-0 item with its text and check state
// without overwriting either.
constexpr int TagRole = Qt::UserRole + 1;

// Transparency is stored as the inverse of alpha: transparency 0 gives alpha 255 (opaque) and 255
// gives alpha 0. rowTag undoes this with the same subtraction.
QColor tagOf(const RowColor& color)
{
    return QColor(color.red, color.green, color.blue, 255 - color.transparency);
}

} // namespace

// Reports the user's own changes of a cell: the finished edit (the editor's
// text goes into the cell) and the toggled check box. Everything else that
// changes a cell is the program's, so it never reaches these two paths.
class ListBoxDelegate : public QStyledItemDelegate
{
public:
    // Parented to the table, so Qt deletes the delegate together with it.
    explicit ListBoxDelegate(ListBox* box) : QStyledItemDelegate(box), m_box(box) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Only a QLineEdit editor is tracked; any other editor is returned untouched and leaves
        // m_editor unset. The column's alignment, when one is set, is copied so the typed text
        // sits where the cell's text is drawn.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (const Qt::Alignment alignment = m_box->columnAlignment(index.column()))
                line->setAlignment(alignment);
            m_box->m_editor = line;
            m_box->m_editedCell = index;
            // A persistent index follows the cell when rows are inserted or removed while the
            // editor is open, and turns invalid when the cell's row goes away, which the lambda
            // checks before emitting.
            const QPersistentModelIndex cell(index);
            ListBox* box = m_box;
            // textEdited: only the user's typing, not the program's setText.
            connect(line, &QLineEdit::textEdited, box, [box, cell] {
                if (cell.isValid() && !box->isProgramWrite())
                    emit box->cellTextChanged(cell.row(), cell.column());
            });
        }
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The record is cleared only when the tracked editor itself is destroyed, so the
        // destruction of an older editor cannot wipe the record of a newer one.
        if (editor == m_box->m_editor) {
            m_box->m_editor = nullptr;
            m_box->m_editedCell = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Runs whenever the editor's text is committed, whether the user leaves the cell or
        // endEdit commits it; endEdit(true) holds a guard around the commit, so that commit raises
        // no cellAction.
        QStyledItemDelegate::setModelData(editor, model, index);
        if (!m_box->isProgramWrite())
            emit m_box->cellAction(index.row(), index.column());
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // A click anywhere in a check-box cell toggles the box, not only a click on the box itself.
        const bool checkBoxCell = index.data(Qt::CheckStateRole).isValid()
                                  && (model->flags(index) & (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled))
                                         == (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // Both the release and the double click are consumed, so the default check-box handling
        // never acts on them as well; only the release toggles and reports.
        if (checkBoxCell && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonRelease) {
                const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                // The new state is the opposite of the one read just before, so a tristate value
                // other than Checked becomes Checked.
                model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                if (!m_box->isProgramWrite())
                    emit m_box->cellAction(index.row(), index.column());
            }
            return true;
        }
        // Other events take the default path; comparing the check state before and after catches a
        // toggle made there, for instance by a key, and reports it like a click.
        const QVariant before = index.data(Qt::CheckStateRole);
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (handled && before.isValid() && index.data(Qt::CheckStateRole) != before && !m_box->isProgramWrite())
            emit m_box->cellAction(index.row(), index.column());
        return handled;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& styleOption, const QModelIndex& index) const override
    {
        // Works on a copy filled by initStyleOption, so both hooks already see the column
        // alignment and the state without the focus flag.
        QStyleOptionViewItem option = styleOption;
        initStyleOption(&option, index);
        if (m_box->paintCellBackground) {
            painter->save();
            const bool handled = m_box->paintCellBackground(*painter, index.row(), index.column(), option.rect);
            painter->restore();
            // When the hook has painted the background, the selected state and brush are dropped
            // so the default drawing does not cover it with the highlight.
            if (handled) {
                option.state &= ~QStyle::State_Selected;
                option.backgroundBrush = Qt::NoBrush;
            }
        }
        if (m_box->paintCellText) {
            painter->save();
            const bool drawn = m_box->paintCellText(*painter, index.row(), index.column(), option);
            painter->restore();
            if (drawn)
                return;
        }
        const QWidget* widget = option.widget;
        // Falls back to the application style when the option carries no widget.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const Qt::Alignment alignment = m_box->columnAlignment(index.column()))
            option->displayAlignment = alignment;
        // No focus ring around the current cell.
        option->state &= ~QStyle::State_HasFocus;
    }

    // Returning true keeps the key from both the editor and the delegate's own Tab, Return and
    // Escape handling, so the hook alone decides what the key does; the hook runs only while the
    // tracked editor and its cell are valid.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Runs before Qt's own handling of Tab, Return and Escape in the editor.
        if (event->type() == QEvent::KeyPress && object == m_box->m_editor && m_box->cellKeyDown
            && m_box->m_editedCell.isValid()
            && m_box->cellKeyDown(m_box->m_editedCell.row(), m_box->m_editedCell.column(),
                                  *static_cast<QKeyEvent*>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ListBox* m_box;
};

ListBox::ListBox(QWidget* parent) : QTableWidget(parent)
{
    // The table starts with one column; setColumns later sets the count and headings and shows the
    // header.
    setItemDelegate(new ListBoxDelegate(this));
    setColumnCount(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a press (through the cell-pressed hook) or the program opens an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves the focus out of the table instead of from cell to cell.
    setTabKeyNavigation(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    // Stretch splits the width equally between the columns and keeps the user from dragging their
    // borders.
    header->setSectionResizeMode(QHeaderView::Stretch);
    // The header receives its mouse presses on its viewport, so the filter sits there; eventFilter
    // below catches them.
    header->viewport()->installEventFilter(this);
}

int ListBox::rowCount() const
{
    // Implements TableView's rowCount by forwarding to QTableWidget's.
    return QTableWidget::rowCount();
}

QString ListBox::cellText(int row, int column) const
{
    // A cell never written has no item and reads as an empty string; cellChecked likewise reads it
    // as unchecked.
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool ListBox::cellChecked(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

RowColor ListBox::rowColor(int row) const
{
    // A row without a tag reads as a default-constructed RowColor.
    return rowTag(row).value_or(RowColor{});
}

void ListBox::setColumns(const QStringList& headings)
{
    setColumnCount(static_cast<int>(headings.size()));
    setHorizontalHeaderLabels(headings);
    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The alignments follow the column count: shrinking drops those of removed columns, growing
    // adds empty ones, which columnAlignment treats as the default.
    m_alignments.resize(headings.size());
    viewport()->update();
}

void ListBox::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0)
        return;
    // Grows the list for a column beyond it, so an alignment may be set before setColumns;
    // setColumns then trims or extends the list to the column count.
    if (column >= m_alignments.size())
        m_alignments.resize(column + 1);
    m_alignments[column] = alignment;
    viewport()->update();
}

Qt::Alignment ListBox::columnAlignment(int column) const
{
    // value() gives an empty alignment for a column beyond the list, which means the default.
    return m_alignments.value(column);
}

void ListBox::setDefaultRowHeight(int height)
{
    // Lowers the minimum section size to the height when it is larger, so rows can be as short as
    // asked: minimum 20 and height 16 gives minimum 16, while a taller height leaves the minimum
    // as it is. Fixed keeps every row at the default size.
    verticalHeader()->setMinimumSectionSize(qMin(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

int ListBox::addRow(const QStringList& cells)
{
    // Guards nest: setCellText opens its own inside this one, and the counter stays above zero
    // until the outermost guard ends. Cells beyond the given list get no item.
    ProgramWriteGuard guard(*this);
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        setCellText(row, column, cells.at(column));
    return row;
}

QTableWidgetItem* ListBox::cellItem(int row, int column)
{
    // Creates a missing item only for a cell inside the table; outside it the result is nullptr,
    // so the writes that call this do nothing there.
    QTableWidgetItem* cell = item(row, column);
    if (!cell && row >= 0 && row < rowCount() && column >= 0 && column < columnCount()) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    return cell;
}

void ListBox::setCellText(int row, int column, const QString& text)
{
    ProgramWriteGuard guard(*this);
    if (QTableWidgetItem* cell = cellItem(row, column))
        cell->setText(text);
    // The open editor holds its own copy of the text, so a program write into the edited cell is
    // mirrored into it; setText does not emit textEdited, so cellTextChanged stays silent.
    if (m_editor && m_editedCell.isValid() && m_editedCell.row() == row && m_editedCell.column() == column)
        m_editor->setText(text);
}

void ListBox::setCellCheck(int row, int column, bool checked)
{
    ProgramWriteGuard guard(*this);
    if (QTableWidgetItem* cell = cellItem(row, column)) {
        // Each change repaints the cell: a recalculation marks the pivot again and again.
        if (!(cell->flags() & Qt::ItemIsUserCheckable))
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
        cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void ListBox::setRowTag(int row, const RowColor& color)
{
    ProgramWriteGuard guard(*this);
    // Creates the column-0 item when missing, so an empty row can still be given a colour.
    if (QTableWidgetItem* cell = cellItem(row, TagColumn))
        cell->setData(TagRole, tagOf(color));
}

void ListBox::fillRow(int row, const QStringList& cells, const QList<int>& checkBoxColumns, const QSet<int>& checked,
                      const RowColor& color)
{
    ProgramWriteGuard guard(*this);
    // Rows outside the table are ignored. Each column up to columnCount gets a new item that
    // replaces any existing one, so earlier texts, checks and tags are dropped and a missing text
    // becomes empty: cells {"a"}, three columns, checkBoxColumns {2} and checked {} give "a", an
    // empty cell and an unchecked box.
    if (row < 0 || row >= rowCount())
        return;
    // Each cell is made whole before it enters the table: one change per cell, not one per property.
    for (int column = 0; column < columnCount(); ++column) {
        auto* cell = new QTableWidgetItem(cells.value(column));
        if (checkBoxColumns.contains(column)) {
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
            cell->setCheckState(checked.contains(column) ? Qt::Checked : Qt::Unchecked);
        }
        if (column == TagColumn)
            cell->setData(TagRole, tagOf(color));
        setItem(row, column, cell);
    }
}

std::optional<RowColor> ListBox::rowTag(int row) const
{
    const QTableWidgetItem* cell = item(row, TagColumn);
    if (!cell)
        return std::nullopt;
    const QVariant tag = cell->data(TagRole);
    // A missing tag, or one that is not a colour, reads as nullopt; otherwise alpha is turned back
    // into transparency, so alpha 200 gives 55.
    if (!tag.canConvert<QColor>() || !tag.isValid())
        return std::nullopt;
    const QColor color = tag.value<QColor>();
    return RowColor{color.red(), color.green(), color.blue(), 255 - color.alpha()};
}

int ListBox::selectedRowIndex() const
{
    // With single selection of whole rows at most one row is selected; selectedRows counts a row
    // only when all its columns are selected.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::setSelectedRowIndex(int row)
{
    // Any out-of-range index, -1 included, clears the selection.
    if (row < 0 || row >= rowCount())
        clearSelection();
    else
        selectRow(row);
}

void ListBox::editCell(int row, int column)
{
    // Cells outside the table are ignored; edit() with an index opens the editor even though the
    // edit triggers are off.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    setCurrentCell(row, column);
    edit(model()->index(row, column));
}

void ListBox::finishEdit()
{
    // No guard here, so the commit goes through setModelData and is reported as a cell action.
    endEdit(false);
}

bool ListBox::commitEditor()
{
    return endEdit(true);
}

bool ListBox::endEdit(bool programWrite)
{
    // The QPointer becomes null if the editor is deleted while commitData runs, so the check below
    // never touches a deleted widget; the guard lives only around the commit, not around the
    // closing.
    const QPointer<QLineEdit> editor = m_editor;
    if (!editor)
        return false;
    {
        std::optional<ProgramWriteGuard> guard;
        if (programWrite)
            guard.emplace(*this);
        commitData(editor);
    }
    // A message box shown by the cell action may have closed the editor already.
    if (editor && editor == m_editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    // True whenever an editor was open, even if the cell action had already closed it.
    return true;
}

QLineEdit* ListBox::cellEditor() const
{
    return m_editor;
}

int ListBox::editedRow() const
{
    // -1 also when the editor is open but its row has gone and the persistent index is invalid.
    return m_editor && m_editedCell.isValid() ? m_editedCell.row() : -1;
}

int ListBox::editedColumn() const
{
    return m_editor && m_editedCell.isValid() ? m_editedCell.column() : -1;
}

bool ListBox::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the header never sorts and never selects a column; the hook only learns of it.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // logicalIndexAt gives -1 past the last section; such presses, and those the hook
        // declines, go on to the header's normal handling.
        const int column = horizontalHeader()->logicalIndexAt(press->position().toPoint());
        if (headerPressed && column >= 0 && headerPressed(column))
            return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && cellPressed) {
        // The offset is taken from the cell's top left, both in viewport coordinates: a press at
        // (130, 45) in a cell starting at (100, 40) gives x 30 and y 5. An accepted press skips
        // the base handling, so neither the selection nor the current cell changes.
        const QPoint inCell = event->position().toPoint() - visualRect(index).topLeft();
        if (cellPressed(index.row(), index.column(), inCell.x(), inCell.y())) {
            event->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(event);
}

void ListBox::wheelEvent(QWheelEvent* event)
{
    // The default scrolling runs only when DealtWith reports the event as not dealt with by the
    // mouseWheel hook.
    if (!DealtWith(mouseWheel, event))
        QTableWidget::wheelEvent(event);
}
