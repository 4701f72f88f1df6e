#pragma once

// The rules of input editing: what a key, a finished edit or a wheel step does
// to the span field and the four input tables. The widgets read their texts,
// call these functions and write the results back through their program-write
// guard; nothing here touches a widget.

#include "model/tableview.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class InputTable {
    Supports,         // ListBox2
    PointLoads,       // ListBox1, vertical point loads
    HorizontalLoads,  // ListBox3
    DistributedLoads, // ListBox4
};

// The fixed layout of an input table and the editing rules that depend only on the column.
struct TableRules
{
    QString objectName;          // "ListBox2", ...
    QStringList headings;        // one per column, column 0 first
    QList<int> rightAligned;     // the number columns
    QList<int> editable;         // opened by a press, boxed by the painting, visited by Tab
    QList<int> checkBoxColumns;  // check-box cells in every row
    QList<int> minusColumns;     // where "-" may start an empty cell
    QString insertPrefix;        // name of an inserted row: prefix + counter
    QString renamePrefix;        // tables kept named and sorted by position ("Fz", "Qz"); empty otherwise
};

const TableRules& RulesOf(InputTable table);
bool IsEditableColumn(InputTable table, int column);

// Key texts as the filters see them.
namespace KeyText {
inline const QString Tab = QStringLiteral("\t");
inline const QString Return = QStringLiteral("\r");
inline const QString Backspace = QStringLiteral("\b");
inline const QString Delete = QStringLiteral("\x7f");
}

// The text a filter is given for a key event: Tab, Return/Enter, Backspace and
// Delete by their key code; otherwise the event's text. Keys that type nothing
// printable (arrows, Home, End, Escape, Ctrl shortcuts) give the empty text and
// stay the editor's own business.
QString KeyTextOf(int qtKey, const QString& eventText);

struct KeyDecision
{
    enum Action {
        PassOn,   // the editor applies the key as typed (handler result False)
        Swallow,  // the key is dropped
        Insert,   // `text` is typed at the caret in place of the key ("." for ",")
        SetText,  // the whole text becomes `text` ("0.")
        OpenCell, // Tab and Return: leave the cell (committing it) and open (row, column)
    };
    Action action = Swallow;
    QString text;
    int row = -1;
    int column = -1;

    // The key handler's Boolean result: True keeps the key out of the editor.
    bool handled() const { return action != PassOn; }
};

// ListBoxN_CellKeyDown: a key pressed while cell (row, column) is open; cellText is its text so far.
// Judged on the whole text, not on caret or selection; "," counts as "." and is typed as ".".
KeyDecision CellKeyDown(InputTable table, int rowCount, int row, int column, const QString& cellText,
                        const QString& key);

// TextFieldStreckenLaenge_KeyDown: digits, one "." (not into an empty field), backspace and Return;
// "," counts as "." and is typed as ".".
KeyDecision SpanFieldKeyDown(const QString& fieldText, const QString& key);

// ListBoxN_CellTextChanged, applied when the editor of cell (row, column) commits `text`, so that
// half-typed texts ("-", "0.") survive the typing. The text the cell must hold: a text that is no
// number becomes "0", a number is held within its column's bounds (0, the span, in the supports
// table the neighbouring rows) and written in the table's form. No value for columns that hold
// free values (names, forces, reactions, check boxes): the text stays as typed.
// A span text that is no number bounds nothing.
std::optional<QString> ClampedCellText(InputTable table, const TableView& rows, int row, int column,
                                       const QString& text, const QString& spanText);

// What a table edit asks of its handler once the rows are written back.
struct EditOutcome
{
    bool recalculate = false; // run CalculateSupportReactions, then request one redraw of Canvas1
    QString message;          // to show in a message box when not empty
};

// ListBoxN_CellAction: the user finished editing cell (row, column) or toggled its check box.
// Supports: a "Drehpunkt" mark clears the other rows' marks. Distributed loads: start plus length
// is held within the span. Point and distributed loads are renamed and re-sorted.
EditOutcome CellAction(InputTable table, TableData& rows, int row, int column, const QString& spanText);

// CheckBoxChanged and the first step of ListBox2_CellAction: only `row` may keep its "Drehpunkt" mark.
void ClearOtherPivotMarks(TableData& supports, int row);

// CheckBoxDrehpunkt_ValueChanged: whether the switch's new value calls for the recalculation.
bool PivotSwitchRecalculates(bool checked, const TableView& supports);

// ListBoxN_MouseWheel over cell (row, column), row -1 or column 0 where the pointer is on no number
// cell. One step of 0.1 (1.0 with Ctrl held) up for a positive delta, down for a negative one,
// none for 0; the value is held within its bounds, written back, and the table renamed where it is
// kept sorted. No value: the wheel is not the table's, it scrolls.
std::optional<EditOutcome> WheelStep(InputTable table, TableData& rows, int row, int column, int verticalDelta,
                                     bool ctrlHeld, const QString& spanText);

// TextFieldStreckenLaenge_MouseWheel: the field's new text, held from 0 to 600.
QString SpanWheelStep(const QString& fieldText, int verticalDelta, bool ctrlHeld);

// PopupMenuLogSchriftGroesse_SelectionChanged: the log's font size, none when the text is no size.
std::optional<int> LogFontSize(const QString& selectedText);

// Button13_Pressed: a timber size popup's selected text in mm; no selection (empty text) is 0.
double TimberSizeValue(const QString& selectedText);

// The macOS build's wheel over a setting popup: the row to select, none for no change.
std::optional<int> PopupWheelRow(int selectedRow, int rowCount, int verticalDelta);

// Number texts of the cells. Exactly `decimals` decimals ("0.00", "-0.00", "0.0000", "0." and n
// zeros; no point for 0 decimals), "-" before a negative value that does not round to zero.
QString FixedDecimalsText(double value, int decimals);
// One to four decimals, zeros after the first dropped ("0.0###", "-0.0###"): 4 -> "4.0", 4.25 -> "4.25".
QString UpToFourDecimalsText(double value);
