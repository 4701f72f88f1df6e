// The model file's export and import on the main window: the controls go into
// the core's model file and come back out of it.

#include "window/window1.h"

#include "modelfile/modelfile.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"

#include <QSignalBlocker>

namespace {

QList<ListBox*> inputTables(const Window1& window)
{
    return {window.ListBox1(), window.ListBox2(), window.ListBox3(), window.ListBox4()};
}

// An open cell editor holds the user's words: the edit is finished, as when the user leaves the
// cell, before the model is written or a file dialog takes the focus.
void finishCellEdits(const Window1& window)
{
    for (ListBox* table : inputTables(window))
        table->finishEdit();
}

// Replaces the table's rows; a program write, so no editing handler runs.
void replaceRows(ListBox& table, InputTable which, const TableData& rows)
{
    ProgramWriteGuard guard(table);
    table.setRowCount(0);
    table.setRowCount(rows.rowCount());
    const QList<int>& checkBoxColumns = RulesOf(which).checkBoxColumns;
    for (int index = 0; index < rows.rowCount(); ++index) {
        const TableData::Row& row = rows.rows().at(index);
        table.fillRow(index, row.cells, checkBoxColumns, row.checked, row.color);
    }
}

} // namespace

void Window1::ExportAllListBoxesToCSV()
{
    finishCellEdits(*this);
    const QString path = dialogs().saveFileName(ModelFileFilter, ModelFileSuggestedName);
    if (!path.isEmpty())
        ExportAllListBoxes(path);
}

void Window1::ExportAllListBoxes(const QString& path)
{
    finishCellEdits(*this);
    const QString failure = ExportModelFile(
        path, ModelOf(TextFieldStreckenLaenge()->text(), *ListBox1(), *ListBox2(), *ListBox3(), *ListBox4()));
    if (!failure.isEmpty())
        dialogs().showMessage(failure);
}

void Window1::ImportAllListBoxesFromCSV()
{
    finishCellEdits(*this);
    const QString path = dialogs().openFileName(ModelFileFilter);
    if (!path.isEmpty())
        ImportAllListBoxes(path);
}

void Window1::ImportAllListBoxes(const QString& path)
{
    // Also run at start-up, outside any event: nothing may leave it.
    try {
        ModelFileImport imported = ImportModelFile(path);
        if (!imported.model) {
            dialogs().showMessage(imported.message);
            return;
        }
        ModelFile& model = *imported.model;
        // No editor may stay open on a row that the import replaces; the file's texts win.
        for (ListBox* table : inputTables(*this))
            table->commitEditor();
        ColorRows(model, randomSource());
        for (const InputTable which : ModelFileSections)
            replaceRows(*control<ListBox>(RulesOf(which).objectName), which, model.table(which));
        m_editing.typedTable = nullptr;
        if (imported.hasSpanLine) {
            // The span's own handler would recalculate on half-written tables; the import does it once, below.
            TextField* span = TextFieldStreckenLaenge();
            const QSignalBlocker quiet(span);
            span->setText(model.span);
        }
        CalculateSupportReactions();
        Canvas1()->update();
    } catch (const std::exception& error) {
        dialogs().showMessage(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ")
                              + QString::fromUtf8(error.what()));
    }
}
