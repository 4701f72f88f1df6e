#pragma once

// Helpers for the tests of the main window's editing handlers: tables written
// as lines, a counter of recalculations, and real mouse and wheel events on
// table cells.

#include "fakedialogs.h"
#include "fakerandom.h"
#include "tableliterals.h"
#include "windowtesting.h"

#include "model/editing.h"
#include "window/listbox.h"

#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

namespace EditingTesting {

// The message of a recalculation that cannot read the number of decimals.
inline const QString RecalculationRefused = QStringLiteral(
    "Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: Ungültiger Wert für Dezimalstellen. | Grund: ");

// A window on fakes: the dialogs record, the random numbers come from the script.
struct Fixture
{
    FakeDialogs dialogs;
    ScriptedRandomSource random;
    std::unique_ptr<Window1> window;

    explicit Fixture(QList<double> reals = {}) : random(std::move(reals))
    {
        Window1Services services;
        services.dialogs = &dialogs;
        services.random = &random;
        window = std::make_unique<Window1>(services);
    }

    // From here on every recalculation stops at once with one message (the
    // decimals popup has no selection), so that the messages count the runs
    // and nothing but the handlers writes into the tables.
    void countRecalculations()
    {
        window->PopupMenuDezimalStellen()->setCurrentIndex(-1);
        dialogs.messages.clear();
    }
    int recalculations() const { return static_cast<int>(dialogs.messages.count(RecalculationRefused)); }
    QStringList otherMessages() const
    {
        QStringList others = dialogs.messages;
        others.removeAll(RecalculationRefused);
        return others;
    }
};

inline ListBox* TableOf(Window1& window, InputTable which)
{
    switch (which) {
    case InputTable::Supports:
        return window.ListBox2();
    case InputTable::PointLoads:
        return window.ListBox1();
    case InputTable::HorizontalLoads:
        return window.ListBox3();
    case InputTable::DistributedLoads:
        break;
    }
    return window.ListBox4();
}

// Fills the table as the program does: lines of cells separated by "|", "[x]"
// for a checked box; the table's check-box columns are boxes in every row.
// Row i gets the colour with red i + 1 (see TableFromLines).
inline void FillTable(ListBox& table, InputTable which, const QStringList& lines)
{
    const TableData rows = TableFromLines(lines);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int added = table.addRow(rows.rows().at(row).cells);
        for (const int column : RulesOf(which).checkBoxColumns)
            table.setCellCheck(added, column, rows.cellChecked(row, column));
        table.setRowTag(added, rows.rowColor(row));
    }
}

// The table as lines: check boxes as "[x]" and "[ ]".
inline QStringList TableLines(const ListBox& table)
{
    QStringList lines;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* cell = table.item(row, column);
            if (cell && cell->data(Qt::CheckStateRole).isValid())
                cells.append(table.cellChecked(row, column) ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
            else
                cells.append(table.cellText(row, column));
        }
        lines.append(cells.join(u'|'));
    }
    return lines;
}

// The red channel of each row's colour: which line of FillTable it came from.
inline QList<int> RowIdentities(const ListBox& table)
{
    QList<int> reds;
    for (int row = 0; row < table.rowCount(); ++row)
        reds.append(table.rowColor(row).red);
    return reds;
}

// Brings the table's tab page to the front so that its cells have their places.
inline void ShowTable(Window1& window, ListBox& table)
{
    WindowTesting::windowRect(window, &table);
}

inline QPoint CellCentre(const ListBox& table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column)).center();
}

// One wheel event at a point of the control, delta 120 per step up (negative: down).
inline void TurnWheel(QWidget* control, QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

// One wheel event as the platform delivers it: spontaneous, to the window under
// the pointer, which hands it to the widget there (a table's header, say) and on
// to its parents while they ignore it. Returns the widget that got it first.
inline QWidget* TurnWheelOnScreen(QWidget* control, QPoint at, int delta,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* top = control->window();
    const QPoint inWindow = control->mapTo(top, at);
    QWheelEvent wheel(inWindow, control->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(top->windowHandle(), &wheel);
    return top->childAt(inWindow);
}

// A click as the platform delivers it: press and release, spontaneous, to the
// window under the pointer, which hands them to the widget there.
inline void ClickOnScreen(QWidget* control, QPoint at)
{
    QWidget* top = control->window();
    const QPoint inWindow = control->mapTo(top, at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, inWindow, control->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&click);
        qApp->notify(top->windowHandle(), &click);
    }
}

} // namespace EditingTesting
