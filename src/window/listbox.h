#pragma once

#include "model/tableview.h"

#include <QTableWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QPainter;
class QStyleOptionViewItem;
class QWheelEvent;

// An input table of the main window: cells of text or check boxes, one row
// colour per row, at most one selected row, and a header that never sorts.
//
// Writes by the program go through the helpers below (or inside a
// ProgramWriteGuard); cellAction then fires only for what the user did: a
// finished cell edit or a toggled check box.
class ListBox : public QTableWidget, public TableView
{
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // TableView: what the calculations read.
    int rowCount() const override;
    QString cellText(int row, int column) const override;
    bool cellChecked(int row, int column) const override;
    // The row's colour; opaque black when the row has none.
    RowColor rowColor(int row) const override;

    // Columns: count and headings, equal widths that the user cannot drag.
    void setColumns(const QStringList& headings);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;
    void setDefaultRowHeight(int height);

    // Program writes (never reported as cell actions).
    int addRow(const QStringList& cells = {});
    // Also updates the open cell editor when it edits this cell.
    void setCellText(int row, int column, const QString& text);
    // Makes the cell a check box with the given state.
    void setCellCheck(int row, int column, bool checked);
    void setRowTag(int row, const RowColor& color);
    // Fills a row whose cells are still empty in one go: the texts, the check-box cells with
    // their states (checked: those in `checked`) and the row's colour.
    void fillRow(int row, const QStringList& cells, const QList<int>& checkBoxColumns, const QSet<int>& checked,
                 const RowColor& color);
    std::optional<RowColor> rowTag(int row) const;
    bool isProgramWrite() const { return m_programWrites > 0; }

    // -1 when no row is selected.
    int selectedRowIndex() const;
    void setSelectedRowIndex(int row);

    // Opens the cell editor on a cell (only a press or the program does; typing
    // into a cell does not open one).
    void editCell(int row, int column);
    // Puts the open editor's text into its cell (a cell action, as when the user
    // leaves the cell) and closes the editor; nothing when none is open.
    void finishEdit();
    // Puts the open editor's text into its cell as a program write (no cell
    // action) and closes the editor: what the user typed is kept when the
    // program rewrites the table next. False when no editor is open.
    bool commitEditor();
    // The open cell editor and its cell, or nullptr and -1.
    QLineEdit* cellEditor() const;
    int editedRow() const;
    int editedColumn() const;

    // Event hooks; each answers whether it has dealt with the event, so that
    // Qt's own handling is left out.
    std::function<bool(int row, int column, int x, int y)> cellPressed;
    std::function<bool(int row, int column, const QKeyEvent&)> cellKeyDown;
    std::function<bool(const QWheelEvent&)> mouseWheel;
    std::function<bool(int column)> headerPressed;
    // Painter in the table's viewport coordinates, the cell's rectangle in them.
    // true: the default background (the selection highlight) is left out.
    std::function<bool(QPainter&, int row, int column, const QRect& cell)> paintCellBackground;
    // May change the font, colours and alignment in option before the text is
    // drawn; true: the hook has drawn the text itself.
    std::function<bool(QPainter&, int row, int column, QStyleOptionViewItem& option)> paintCellText;

signals:
    // The user finished editing a cell or toggled a check-box cell.
    void cellAction(int row, int column);
    // The user changed the text in the open cell editor.
    void cellTextChanged(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class ProgramWriteGuard;
    friend class ListBoxDelegate;

    QTableWidgetItem* cellItem(int row, int column);
    // Commits and closes the open editor; a program write does not raise a cell action.
    bool endEdit(bool programWrite);

    int m_programWrites = 0;
    QList<Qt::Alignment> m_alignments;
    QLineEdit* m_editor = nullptr;
    QPersistentModelIndex m_editedCell;
};

// Everything written into the table while a guard lives counts as the program's.
class ProgramWriteGuard
{
public:
    explicit ProgramWriteGuard(ListBox& table) : m_table(table) { ++m_table.m_programWrites; }
    ~ProgramWriteGuard() { --m_table.m_programWrites; }
    ProgramWriteGuard(const ProgramWriteGuard&) = delete;
    ProgramWriteGuard& operator=(const ProgramWriteGuard&) = delete;

private:
    ListBox& m_table;
};
