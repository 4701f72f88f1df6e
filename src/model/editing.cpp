/*
 * Decides how the four input tables and the span field react to typed keys, wheel steps and
 * finished cell edits, and formats the numbers written back into them. RulesOf supplies each
 * table's fixed rules (headings, editable columns, minus columns, rename prefix), which
 * CellKeyDown, IsEditableColumn and renamedRecalculation read. The key handlers only return a
 * KeyDecision that tells the caller to pass the key on, swallow it, insert or set text, or open
 * another cell; they never touch the table. CellAction and WheelStep change TableData in place and
 * return an EditOutcome that asks for recalculation and may carry the message of the renaming.
 * Every stored number uses "." as its decimal point.
 */
#include "model/editing.h"

#include "model/numbers.h"
#include "model/readers.h"
#include "model/tablerows.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

// The four rule sets are function-local statics, built once on the first call, so the returned
// reference stays valid for the whole program.
const TableRules& RulesOf(InputTable table)
{
    static const TableRules supports{
        QStringLiteral("ListBox2"),
        {QStringLiteral("Name"), QStringLiteral("Achse X"), QStringLiteral("Kraft (kN)"), QStringLiteral("Achse Z"),
         QStringLiteral("Loslager"), QStringLiteral("Drehpunkt")},
        {1, 2, 3},
        {1, 3},
        {4, 5},
        {3},
        QStringLiteral("Az"),
        {}};
    static const TableRules pointLoads{
        QStringLiteral("ListBox1"),
        {QStringLiteral("Name"), QStringLiteral("Kraft (kN)"), QStringLiteral("Achse X"),
         QStringLiteral("Auftriebskraft")},
        {1, 2},
        {1, 2},
        {3},
        {},
        QStringLiteral("F"),
        QStringLiteral("Fz")};
    static const TableRules horizontalLoads{
        QStringLiteral("ListBox3"),
        {QStringLiteral("Name"), QStringLiteral("Kraft (kN)"), QStringLiteral("Achse X"), QStringLiteral("Achse Z)"),
         QStringLiteral("Positiv")},
        {1, 2, 3},
        {1, 2, 3},
        {4},
        {1, 2, 3},
        QStringLiteral("Fx"),
        {}};
    static const TableRules distributedLoads{
        QStringLiteral("ListBox4"),
        {QStringLiteral("Name"), QStringLiteral("kN/m"), QStringLiteral("Achse X"), QStringLiteral("Länge (m)"),
         QStringLiteral("Auftriebskraft")},
        {1, 2, 3},
        {1, 2, 3},
        {4},
        {},
        QStringLiteral("q"),
        QStringLiteral("Qz")};
    // DistributedLoads and any value outside the enum both fall through to the distributed loads'
    // rules, so a reference is always returned.
    switch (table) {
    case InputTable::Supports:
        return supports;
    case InputTable::PointLoads:
        return pointLoads;
    case InputTable::HorizontalLoads:
        return horizontalLoads;
    case InputTable::DistributedLoads:
        break;
    }
    return distributedLoads;
}

bool IsEditableColumn(InputTable table, int column)
{
    return RulesOf(table).editable.contains(column);
}

// Tab, Return or Enter, Backspace and Delete become the KeyText constants; any other text is
// returned as it is unless it holds a control character (below 0x20 or DEL), which yields an empty
// text that the handlers pass on.
QString KeyTextOf(int qtKey, const QString& eventText)
{
    switch (qtKey) {
    case Qt::Key_Tab:
        return KeyText::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyText::Return;
    case Qt::Key_Backspace:
        return KeyText::Backspace;
    case Qt::Key_Delete:
        return KeyText::Delete;
    default:
        break;
    }
    for (const QChar c : eventText) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    return eventText;
}

static KeyDecision decision(KeyDecision::Action action, const QString& text = {})
{
    KeyDecision result;
    result.action = action;
    result.text = text;
    return result;
}

static KeyDecision openCell(int row, int column)
{
    KeyDecision result = decision(KeyDecision::OpenCell);
    result.row = row;
    result.column = column;
    return result;
}

// Only the first character is looked at, so a longer key text that starts with a digit also counts
// as a digit.
static bool isDigitKey(const QString& key)
{
    return !key.isEmpty() && key.at(0) >= u'0' && key.at(0) <= u'9';
}

// A "," is judged as "." but typed by the editor as ","; the decimal point of every stored text is ".".
static KeyDecision handOn(bool comma)
{
    return comma ? decision(KeyDecision::Insert, QStringLiteral(".")) : decision(KeyDecision::PassOn);
}

// Checks run in a fixed order: navigation keys first, then which characters may be typed at all,
// then the point, the minus and finally the four-decimal limit.
KeyDecision CellKeyDown(InputTable table, int rowCount, int row, int column, const QString& cellText,
                        const QString& key)
{
    const TableRules& rules = RulesOf(table);
    if (key == KeyText::Tab) {
        const int columns = static_cast<int>(rules.headings.size());
        // The column is clamped first so that an out-of-range column still starts the search
        // inside the headings; the search wraps past the last column to the first editable one.
        int next = std::clamp(column, 0, columns - 1);
        do
            next = (next + 1) % columns;
        while (!rules.editable.contains(next));
        return openCell(row, next);
    }
    if (key == KeyText::Return)
        return openCell(row + 1 < rowCount ? row + 1 : 0, column);
    if (key.isEmpty())
        return decision(KeyDecision::PassOn);

    const bool comma = key == u',';
    const QString judged = comma ? QStringLiteral(".") : key;
    const bool point = judged == u'.';
    const bool erase = judged == KeyText::Backspace || judged == KeyText::Delete;
    const bool minus = judged == u'-' && rules.minusColumns.contains(column);
    if (!(isDigitKey(judged) || point || erase || minus))
        return decision(KeyDecision::Swallow);
    if (point && cellText.contains(u'.'))
        return decision(KeyDecision::Swallow);
    // A point typed into an empty cell becomes "0.", so a stored text never starts with the point.
    if (point && cellText.isEmpty())
        return decision(KeyDecision::SetText, QStringLiteral("0."));
    // A minus is only accepted in the table's minus columns and only as the first character of an
    // empty cell.
    if (minus && !cellText.isEmpty())
        return decision(KeyDecision::Swallow);
    const qsizetype pointAt = cellText.indexOf(u'.');
    // Typing is allowed while there is no point or fewer than four digits follow it, and erasing
    // is always allowed. Example: "1.234" accepts another digit, "1.2345" swallows it, wherever
    // the caret stands.
    if (pointAt < 0 || cellText.size() - pointAt - 1 < 4 || erase)
        return handOn(comma);
    return decision(KeyDecision::Swallow);
}

// Accepts digits, a point or comma, Backspace and Return; a minus and Delete are swallowed. Unlike
// a cell, a point into an empty field is swallowed instead of becoming "0.".
KeyDecision SpanFieldKeyDown(const QString& fieldText, const QString& key)
{
    if (key.isEmpty())
        return decision(KeyDecision::PassOn);
    const bool comma = key == u',';
    const QString judged = comma ? QStringLiteral(".") : key;
    const bool point = judged == u'.';
    if (!(isDigitKey(judged) || point || judged == KeyText::Backspace || judged == KeyText::Return))
        return decision(KeyDecision::Swallow);
    if (!point)
        return decision(KeyDecision::PassOn);
    if (fieldText.isEmpty() || fieldText.contains(u'.'))
        return decision(KeyDecision::Swallow);
    return handOn(comma);
}

// The places are clamped to 0 to 30, and the buffer of 340 characters plus the places holds the
// longest fixed text of any finite double. Example: -0.00001 with 4 places gives "-0.0000", which
// the sign check below turns into "0.0000".
QString FixedDecimalsText(double value, int decimals)
{
    if (!std::isfinite(value))
        return PlainNumberText(value);
    const int places = std::clamp(decimals, 0, 30);
    std::string text(340 + places, '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, places);
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    // A value that rounds to zero carries no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return QString::fromLatin1(text);
}

// Trailing zeros are cut but one decimal is always kept: 2.5 gives "2.5000" and then "2.5", 3
// gives "3.0".
QString UpToFourDecimalsText(double value)
{
    QString text = FixedDecimalsText(value, 4);
    const qsizetype pointAt = text.indexOf(u'.');
    if (pointAt < 0)
        return text;
    while (text.size() > pointAt + 2 && text.endsWith(u'0'))
        text.chop(1);
    if (text.startsWith(u'-') && text == QStringLiteral("-0.0"))
        text.remove(0, 1);
    return text;
}

// Digits after the "." of a number text; exponent texts count as many.
static int fractionDigits(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.contains(u'e', Qt::CaseInsensitive))
        return 12;
    const qsizetype pointAt = trimmed.indexOf(u'.');
    return pointAt < 0 ? 0 : static_cast<int>(trimmed.size() - pointAt - 1);
}

// One wheel step. The sum of two decimals has no more decimals than the longer of them, so the
// result is taken back to that grid: 0.2 + 0.1 gives 0.3, not the binary neighbour 0.30000000000000004.
static double steppedValue(double value, const QString& text, int verticalDelta, bool ctrlHeld)
{
    // Ctrl steps by 1, otherwise by 0.1; a delta of 0 leaves the value but still rounds it to the
    // grid. The kept decimals are at least 1 and at most 12, e.g. "0.25" plus 0.1 is written with
    // 2 decimals as "0.35" and read back as 0.35; "3" plus 0.1 keeps 1 decimal and gives 3.1.
    const double step = ctrlHeld ? 1.0 : 0.1;
    const double stepped = verticalDelta > 0 ? value + step : verticalDelta < 0 ? value - step : value;
    const int decimals = std::clamp(fractionDigits(text), 1, 12);
    return ParseNumber(FixedDecimalsText(stepped, decimals)).value_or(stepped);
}

// The neighbour's number in the supports table, when the row exists and holds one.
static std::optional<double> neighbourValue(const TableView& rows, int row, int column)
{
    if (row < 0 || row >= rows.rowCount())
        return std::nullopt;
    return ParseNumber(rows.cellText(row, column));
}

static bool isClampedColumn(InputTable table, int column)
{
    switch (table) {
    case InputTable::Supports:
        return column == SupportColumn::Position || column == SupportColumn::Height;
    case InputTable::PointLoads:
        return column == PointLoadColumn::Position;
    case InputTable::HorizontalLoads:
    case InputTable::DistributedLoads:
        return column == 2 || column == 3;
    }
    return false;
}

// Returns nothing for columns that are not held in bounds; a text that is no number becomes "0".
// Bounds start as 0 and the span; in the supports table the row above raises the lower bound of
// the position and the row below lowers the upper bound of both columns, and the heights of
// supports and horizontal loads have no lower bound.
std::optional<QString> ClampedCellText(InputTable table, const TableView& rows, int row, int column,
                                       const QString& text, const QString& spanText)
{
    if (!isClampedColumn(table, column))
        return std::nullopt;
    const std::optional<double> typed = ParseNumber(text);
    if (!typed)
        return QStringLiteral("0");

    std::optional<double> lower = 0.0;
    std::optional<double> upper = ParseNumber(spanText);
    if (table == InputTable::Supports) {
        if (column == SupportColumn::Height)
            lower.reset();
        else if (const auto above = neighbourValue(rows, row - 1, column))
            lower = above;
        if (const auto below = neighbourValue(rows, row + 1, column))
            upper = below;
    } else if (table == InputTable::HorizontalLoads && column == HorizontalLoadColumn::Height) {
        lower.reset();
    }

    // The lower bound wins where the neighbours of unsorted supports cross.
    double value = *typed;
    if (lower && value < *lower)
        value = *lower;
    else if (upper && value > *upper)
        value = *upper;

    // Supports and point loads keep their plain number text; the other tables are written with
    // four decimals.
    if (table == InputTable::Supports || table == InputTable::PointLoads)
        return PlainNumberText(value);
    return FixedDecimalsText(value, 4);
}

// Leaves at most the given row marked as pivot; that row's own mark is left as it is.
void ClearOtherPivotMarks(TableData& supports, int row)
{
    for (int i = 0; i < supports.rowCount(); ++i) {
        if (i != row)
            supports.rows()[i].checked.remove(SupportColumn::Pivot);
    }
}

// Switching the pivot off always recalculates; switching it on does so only when some support in
// the view already carries the pivot mark.
bool PivotSwitchRecalculates(bool checked, const TableView& supports)
{
    if (!checked)
        return true;
    for (int i = 0; i < supports.rowCount(); ++i) {
        if (supports.cellChecked(i, SupportColumn::Pivot))
            return true;
    }
    return false;
}

static EditOutcome recalculation()
{
    EditOutcome outcome;
    outcome.recalculate = true;
    return outcome;
}

// Point and distributed loads stay named and sorted by position after every change.
static EditOutcome renamedRecalculation(InputTable table, TableData& rows)
{
    EditOutcome outcome = recalculation();
    const QString& prefix = RulesOf(table).renamePrefix;
    // Tables with an empty rename prefix are neither renamed nor given a message.
    if (!prefix.isEmpty())
        outcome.message = UpdateColumnNames(rows, prefix).message;
    return outcome;
}

// A distributed load's start plus length stays within the span when one of them was edited.
static void holdLoadWithinSpan(TableData& rows, int row, int column, const QString& spanText)
{
    const QString text = rows.cellText(row, column);
    const std::optional<double> typed = ParseNumber(text);
    const int partner = column == DistributedLoadColumn::Start ? DistributedLoadColumn::Length
                                                               : DistributedLoadColumn::Start;
    const double other = ParseNumber(rows.cellText(row, partner)).value_or(0.0);
    const std::optional<double> span = ParseNumber(spanText);
    if (!typed) {
        SetCellText(rows, row, column, QStringLiteral("0.0"));
        return;
    }
    const double value = span && *span < *typed + other ? *span - other : *typed;
    if (value < 0.0) {
        SetCellText(rows, row, column, QStringLiteral("0.0"));
        return;
    }
    // As many decimals as were typed, one when none were.
    const qsizetype pointAt = text.indexOf(u'.');
    const int decimals = pointAt < 0 ? 1 : static_cast<int>(text.size() - pointAt - 1);
    SetCellText(rows, row, column, FixedDecimalsText(value, decimals));
}

EditOutcome CellAction(InputTable table, TableData& rows, int row, int column, const QString& spanText)
{
    // A row outside the table changes nothing and asks for no recalculation.
    if (row < 0 || row >= rows.rowCount())
        return {};
    switch (table) {
    case InputTable::Supports:
        if (column == SupportColumn::Pivot)
            ClearOtherPivotMarks(rows, row);
        if (column == SupportColumn::Position || column == SupportColumn::Height || column == SupportColumn::Roller
            || column == SupportColumn::Pivot)
            return recalculation();
        return {};
    case InputTable::PointLoads:
        if (column >= PointLoadColumn::Force && column <= PointLoadColumn::Uplift)
            return renamedRecalculation(table, rows);
        return {};
    case InputTable::HorizontalLoads:
        if (column >= HorizontalLoadColumn::Force && column <= HorizontalLoadColumn::Positive)
            return recalculation();
        return {};
    case InputTable::DistributedLoads:
        // The start and length are held within the span before the renaming, so the naming and
        // sorting see the held value.
        if (column == DistributedLoadColumn::Start || column == DistributedLoadColumn::Length)
            holdLoadWithinSpan(rows, row, column, spanText);
        if (column >= DistributedLoadColumn::Intensity && column <= DistributedLoadColumn::Uplift)
            return renamedRecalculation(table, rows);
        return {};
    }
    return {};
}

// The supports step from 0 when their cell holds no number, held between their neighbours;
// the height has no lower bound.
static QString steppedSupportText(const TableData& rows, int row, int column, int verticalDelta, bool ctrlHeld,
                                  const std::optional<double>& span)
{
    const QString text = rows.cellText(row, column);
    double value = ParseNumber(text).value_or(0.0);
    const double lower = neighbourValue(rows, row - 1, column).value_or(0.0);
    std::optional<double> upper = span;
    if (const auto below = neighbourValue(rows, row + 1, column))
        upper = below;
    value = steppedValue(value, text, verticalDelta, ctrlHeld);
    if (column == SupportColumn::Position && lower > value)
        value = lower;
    // Last, so that the upper bound decides where the bounds cross.
    if (upper && *upper < value)
        value = *upper;
    return UpToFourDecimalsText(value);
}

// The value has already been read from the cell by the caller. Column 1 is never limited by the
// span; the other columns are, and in the distributed loads the start and length together are held
// within it.
static QString steppedLoadText(InputTable table, const TableData& rows, int row, int column, double value,
                               int verticalDelta, bool ctrlHeld, const std::optional<double>& span)
{
    const QString text = rows.cellText(row, column);
    value = steppedValue(value, text, verticalDelta, ctrlHeld);
    const bool hasLower = !(table == InputTable::HorizontalLoads && column == HorizontalLoadColumn::Height);
    if (hasLower && value < 0.0)
        value = 0.0;

    if (table == InputTable::DistributedLoads) {
        if (column == DistributedLoadColumn::Start || column == DistributedLoadColumn::Length) {
            const int partner = column == DistributedLoadColumn::Start ? DistributedLoadColumn::Length
                                                                       : DistributedLoadColumn::Start;
            const double sum = ParseNumber(rows.cellText(row, partner)).value_or(0.0) + value;
            // Example: span 10, a length of 4 and a start of 6.5 stepped to 6.6 give a sum of
            // 10.6, so the start becomes 6.0 and is written "6.0".
            if (span && *span < sum)
                value -= sum - *span;
            // A partner beyond the span would otherwise push the value below 0.
            value = std::max(value, 0.0);
        }
    } else if (span && column != 1 && *span < value) {
        value = *span;
    }

    if (table == InputTable::PointLoads)
        return PlainNumberText(value);
    // Kept decimals: those of the text before the step, one when it has none.
    const QStringList pieces = text.split(u'.');
    // The kept decimals are capped at 10, so an exponent text such as "1e-5" keeps those after its
    // point or one.
    const int decimals = pieces.size() > 1 ? static_cast<int>(std::min<qsizetype>(pieces.at(1).size(), 10)) : 1;
    return FixedDecimalsText(value, decimals);
}

std::optional<EditOutcome> WheelStep(InputTable table, TableData& rows, int row, int column, int verticalDelta,
                                     bool ctrlHeld, const QString& spanText)
{
    // Column 0 is never stepped, nor is a row outside the table; then nothing is written and no
    // outcome is returned.
    if (row < 0 || row >= rows.rowCount() || column < 1)
        return std::nullopt;
    const std::optional<double> span = ParseNumber(spanText);
    QString written;
    if (table == InputTable::Supports) {
        if (column != SupportColumn::Position && column != SupportColumn::Height)
            return std::nullopt;
        written = steppedSupportText(rows, row, column, verticalDelta, ctrlHeld, span);
    } else {
        const std::optional<double> value = ParseNumber(rows.cellText(row, column));
        // A load cell that holds no number is left untouched, while a support cell steps from 0.
        if (!value)
            return std::nullopt;
        written = steppedLoadText(table, rows, row, column, *value, verticalDelta, ctrlHeld, span);
    }
    SetCellText(rows, row, column, written);
    return renamedRecalculation(table, rows);
}

QString SpanWheelStep(const QString& fieldText, int verticalDelta, bool ctrlHeld)
{
    // An empty or non-numeric field steps from 0, and the result is held between 0 and 600.
    double value = steppedValue(ParseNumber(fieldText).value_or(0.0), fieldText, verticalDelta, ctrlHeld);
    value = std::min(std::max(value, 0.0), 600.0);
    return PlainNumberText(value);
}

// Only a positive integer counts; "0", "-2" or "12.5" give nothing.
std::optional<int> LogFontSize(const QString& selectedText)
{
    bool ok = false;
    const int size = selectedText.toInt(&ok);
    if (!ok || size <= 0)
        return std::nullopt;
    return size;
}

// A selection that is no number gives 0.
double TimberSizeValue(const QString& selectedText)
{
    return ParseNumber(selectedText).value_or(0.0);
}

// No change for a delta of 0 or an empty list; with nothing selected row 0 is chosen in either
// direction. A negative delta moves up; the row stays at either end, e.g. row 2 of 3 stays 2 for a
// positive delta.
std::optional<int> PopupWheelRow(int selectedRow, int rowCount, int verticalDelta)
{
    if (verticalDelta == 0 || rowCount <= 0)
        return std::nullopt;
    if (selectedRow < 0)
        return 0;
    return verticalDelta < 0 ? std::max(selectedRow - 1, 0) : std::min(selectedRow + 1, rowCount - 1);
}
