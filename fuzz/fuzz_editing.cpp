// The editing rules that take free text: the key filters, the clamping of a finished
// edit, the cell actions, the wheel steps and the small parsers of the setting popups.
//
// Input, one line each:
//     <table S, P, H or D><row digit><column digit><wheel delta +, - or 0><ctrl 0 or 1>|<span text>
//     <keys typed into the cell, one character each, the first 64; also the text pasted into it>
//     <checked columns>|<cells>       the table's rows, as many as follow
//
// A number written by a rule stays within the bounds of its column. Where the written form
// has fewer decimals than the bound, the value is the bound rounded to them: the check allows
// half a unit of the last decimal written.

#include "fuzzing.h"

#include "model/editing.h"
#include "model/readers.h"
#include "model/tablerows.h"

#include <QRegularExpression>

namespace {

// Longer typing finds nothing new and only slows every run down.
constexpr qsizetype kTypedKeys = 64;

struct Edit
{
    InputTable table = InputTable::Supports;
    int row = 0;
    int column = 1;
    int delta = 0;
    bool ctrl = false;
    QString span;
    QString keys;
    TableData rows;
};

Edit cutEdit(const QString& text)
{
    QStringList lines = text.split(u'\n');
    Edit edit;
    const QString head = lines.takeFirst();
    const qsizetype bar = head.indexOf(u'|');
    const QString settings = head.left(bar < 0 ? head.size() : bar);
    edit.span = bar < 0 ? QString() : head.mid(bar + 1);
    const auto digit = [&](int at) { return settings.size() > at ? settings.at(at).digitValue() : -1; };
    switch (settings.isEmpty() ? u'S' : settings.at(0).unicode()) {
    case u'P':
        edit.table = InputTable::PointLoads;
        break;
    case u'H':
        edit.table = InputTable::HorizontalLoads;
        break;
    case u'D':
        edit.table = InputTable::DistributedLoads;
        break;
    default:
        edit.table = InputTable::Supports;
    }
    edit.row = digit(1);
    edit.column = digit(2);
    const QChar wheel = settings.size() > 3 ? settings.at(3) : QChar(u'0');
    edit.delta = wheel == u'+' ? 120 : wheel == u'-' ? -120 : 0;
    edit.ctrl = digit(4) == 1;
    edit.keys = lines.isEmpty() ? QString() : lines.takeFirst();
    edit.rows = FuzzTable(lines.mid(0, 40));
    return edit;
}

// Half a unit of the last decimal of a number text written with fixed decimals.
double writtenTolerance(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    return 0.5 * std::pow(10.0, point < 0 ? 0.0 : -static_cast<double>(text.size() - point - 1));
}

// Bounds of a value; a missing bound bounds nothing.
struct Bounds
{
    std::optional<double> lower;
    std::optional<double> upper;

    bool crossed() const { return lower && upper && *lower > *upper; }
};

// Within the bounds, give or take the rounding of the written form and of one subtraction.
bool within(double value, std::optional<double> lower, std::optional<double> upper, double tolerance)
{
    const auto slack = [&](double bound) { return tolerance + 1e-12 * (std::fabs(bound) + std::fabs(value)); };
    return (!lower || value >= *lower - slack(*lower)) && (!upper || value <= *upper + slack(*upper));
}

bool near(double value, double target, double tolerance)
{
    return within(value, target, target, tolerance);
}

std::optional<double> numberIn(const TableView& rows, int row, int column)
{
    if (row < 0 || row >= rows.rowCount())
        return std::nullopt;
    return ParseNumber(rows.cellText(row, column));
}

// The row that started as line `line`, wherever a sort put it.
int rowOfLine(const TableData& rows, int line)
{
    for (int i = 0; i < rows.rowCount(); ++i)
        if (rows.rowColor(i).red == line)
            return i;
    FuzzFailure(__FILE__, __LINE__, "row kept", QStringLiteral("line %1 lost").arg(line));
}

QString describe(const Edit& edit, const QString& text, const QString& written)
{
    return QStringLiteral("table %1 row %2 column %3 span \"%4\": \"%5\" written as \"%6\"")
        .arg(RulesOf(edit.table).objectName)
        .arg(edit.row)
        .arg(edit.column)
        .arg(edit.span, text, written);
}

// The tables kept in order are renamed by every edit that recalculates; after a rename
// without a message the rows stand in ascending order of position.
void requireSorted(InputTable table, const TableData& rows, const EditOutcome& outcome)
{
    if (RulesOf(table).renamePrefix.isEmpty() || !outcome.recalculate || !outcome.message.isEmpty())
        return;
    for (int i = 1; i < rows.rowCount(); ++i) {
        const std::optional<double> above = numberIn(rows, i - 1, 2), here = numberIn(rows, i, 2);
        FUZZ_REQUIRE(above && here && *above <= *here, QStringLiteral("row %1 out of order").arg(i));
    }
}

// The bounds of a finished edit in a clamped column, none for the other columns.
std::optional<Bounds> clampBounds(const Edit& edit, int column)
{
    const std::optional<double> span = ParseNumber(edit.span);
    switch (edit.table) {
    case InputTable::Supports:
        if (column == SupportColumn::Position || column == SupportColumn::Height) {
            const std::optional<double> below = numberIn(edit.rows, edit.row + 1, column);
            std::optional<double> lower;
            if (column == SupportColumn::Position)
                lower = numberIn(edit.rows, edit.row - 1, column).value_or(0.0);
            return Bounds{lower, below ? below : span};
        }
        return std::nullopt;
    case InputTable::PointLoads:
        if (column == PointLoadColumn::Position)
            return Bounds{0.0, span};
        return std::nullopt;
    case InputTable::HorizontalLoads:
        if (column == HorizontalLoadColumn::Position)
            return Bounds{0.0, span};
        if (column == HorizontalLoadColumn::Height)
            return Bounds{std::nullopt, span};
        return std::nullopt;
    case InputTable::DistributedLoads:
        if (column == DistributedLoadColumn::Start || column == DistributedLoadColumn::Length)
            return Bounds{0.0, span};
        return std::nullopt;
    }
    return std::nullopt;
}

// A finished edit of `text` in (edit.row, column): text that is no number becomes "0"; a
// number within its bounds stays; where the bounds of unsorted supports cross, the value
// becomes one of them.
void checkClamped(const Edit& edit, int column, const QString& text)
{
    const std::optional<QString> written =
        ClampedCellText(edit.table, edit.rows, edit.row, column, text, edit.span);
    const std::optional<Bounds> bounds = clampBounds(edit, column);
    const QString detail = describe(edit, text, written.value_or(QStringLiteral("(left alone)")));
    FUZZ_REQUIRE(written.has_value() == bounds.has_value(), detail);
    if (!written)
        return;
    const std::optional<double> typed = ParseNumber(text);
    if (!typed) {
        FUZZ_REQUIRE(*written == QStringLiteral("0"), detail);
        return;
    }
    const double value = RequireNumberText(*written, "clamped cell");
    const bool plain = edit.table == InputTable::Supports || edit.table == InputTable::PointLoads;
    const double tolerance = plain ? 0.0 : 0.00005;
    if (bounds->crossed())
        FUZZ_REQUIRE(near(value, *bounds->lower, tolerance) || near(value, *bounds->upper, tolerance), detail);
    else if (within(*typed, bounds->lower, bounds->upper, 0.0))
        FUZZ_REQUIRE(near(value, *typed, tolerance), detail);
    else
        FUZZ_REQUIRE(within(value, bounds->lower, bounds->upper, tolerance), detail);
}

// The keys that the input's control characters stand for; any other character is typed.
int qtKeyOf(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
        return Qt::Key_Tab;
    case u'\r':
        return Qt::Key_Return;
    case u'\b':
        return Qt::Key_Backspace;
    case 0x7f:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

// Typing the keys one after the other at the end of the cell: the text stays one that can
// still become a number, and its commit is checked as above.
void checkTyping(const Edit& edit)
{
    const TableRules& rules = RulesOf(edit.table);
    const int column = rules.editable.at(std::max(edit.column, 0) % rules.editable.size());
    static const QRegularExpression withMinus(QStringLiteral("^-?[0-9]*(\\.[0-9]{0,4})?$"));
    static const QRegularExpression withoutMinus(QStringLiteral("^[0-9]*(\\.[0-9]{0,4})?$"));
    const QRegularExpression& typable = rules.minusColumns.contains(column) ? withMinus : withoutMinus;
    const int rowCount = edit.rows.rowCount();

    QString cell;
    for (const QChar c : edit.keys.left(kTypedKeys)) {
        const QString key = KeyTextOf(qtKeyOf(c), QString(c));
        const KeyDecision d = CellKeyDown(edit.table, rowCount, edit.row, column, cell, key);
        switch (d.action) {
        case KeyDecision::PassOn:
            if (key == KeyText::Backspace)
                cell.chop(1);
            else if (key != KeyText::Delete)
                cell += key;
            break;
        case KeyDecision::Insert:
            cell += d.text;
            break;
        case KeyDecision::SetText:
            cell = d.text;
            break;
        case KeyDecision::OpenCell:
            FUZZ_REQUIRE(rules.editable.contains(d.column), QStringLiteral("opens column %1").arg(d.column));
            if (key == KeyText::Return)
                FUZZ_REQUIRE(d.row == 0 || (d.row == edit.row + 1 && d.row < rowCount),
                             QStringLiteral("opens row %1").arg(d.row));
            break;
        case KeyDecision::Swallow:
            break;
        }
        FUZZ_REQUIRE(typable.match(cell).hasMatch(), QStringLiteral("typed: ") + cell);
    }
    if (edit.row >= 0 && edit.row < rowCount)
        checkClamped(edit, column, cell);
}

// The span field takes digits and one "." after at least one digit.
void checkSpanTyping(const Edit& edit)
{
    static const QRegularExpression typable(QStringLiteral("^([0-9]+(\\.[0-9]*)?)?$"));
    QString field;
    for (const QChar c : edit.keys.left(kTypedKeys)) {
        const QString key = KeyTextOf(qtKeyOf(c), QString(c));
        const KeyDecision d = SpanFieldKeyDown(field, key);
        if (d.action == KeyDecision::PassOn && key == KeyText::Backspace)
            field.chop(1);
        else if (d.action == KeyDecision::PassOn && key != KeyText::Return)
            field += key;
        else if (d.action == KeyDecision::Insert)
            field += d.text;
        FUZZ_REQUIRE(d.action != KeyDecision::SetText && d.action != KeyDecision::OpenCell, field);
        FUZZ_REQUIRE(typable.match(field).hasMatch(), QStringLiteral("typed into the span: ") + field);
    }
}

// A finished edit of the cell holding the pasted keys, and the cell action that follows.
void checkCellAction(const Edit& edit)
{
    if (edit.row < 0 || edit.row >= edit.rows.rowCount() || edit.column < 0)
        return;
    TableData rows = edit.rows;
    SetCellText(rows, edit.row, edit.column, edit.keys);
    const EditOutcome outcome = CellAction(edit.table, rows, edit.row, edit.column, edit.span);
    requireSorted(edit.table, rows, outcome);
    const int row = rowOfLine(rows, edit.row);

    if (edit.table == InputTable::Supports && edit.column == SupportColumn::Pivot)
        for (int i = 0; i < rows.rowCount(); ++i)
            FUZZ_REQUIRE(i == row || !rows.cellChecked(i, SupportColumn::Pivot), QStringLiteral("pivot kept"));

    if (edit.table == InputTable::DistributedLoads
        && (edit.column == DistributedLoadColumn::Start || edit.column == DistributedLoadColumn::Length)) {
        // Start plus length within the span; 0 where the partner alone is beyond it.
        const QString written = rows.cellText(row, edit.column);
        const double value = RequireNumberText(written, "start or length");
        const int partner = edit.column == DistributedLoadColumn::Start ? DistributedLoadColumn::Length
                                                                        : DistributedLoadColumn::Start;
        const double other = numberIn(rows, row, partner).value_or(0.0);
        const std::optional<double> span = ParseNumber(edit.span);
        const QString detail = describe(edit, edit.keys, written);
        FUZZ_REQUIRE(value >= 0.0, detail);
        if (span && other <= *span && value > 0.0)
            FUZZ_REQUIRE(within(other + value, std::nullopt, *span, writtenTolerance(written)), detail);
    }
}

// One wheel step over (edit.row, edit.column): the value stays within its column's bounds.
void checkWheel(const Edit& edit)
{
    TableData rows = edit.rows;
    const std::optional<EditOutcome> outcome =
        WheelStep(edit.table, rows, edit.row, edit.column, edit.delta, edit.ctrl, edit.span);
    if (!outcome)
        return;
    FUZZ_REQUIRE(outcome->recalculate, QStringLiteral("a step without recalculation"));
    requireSorted(edit.table, rows, *outcome);
    const int row = rowOfLine(rows, edit.row);
    const QString written = rows.cellText(row, edit.column);
    const QString detail = describe(edit, edit.rows.cellText(edit.row, edit.column), written);
    const double value = RequireNumberText(written, "stepped cell");
    const std::optional<double> span = ParseNumber(edit.span);
    // Point loads: plain number text; supports: four decimals at most; the others: kept decimals.
    const double tolerance = edit.table == InputTable::PointLoads ? 0.0
                             : edit.table == InputTable::Supports ? 0.00005
                                                                  : writtenTolerance(written);

    switch (edit.table) {
    case InputTable::Supports: {
        // The upper bound is applied last and decides where the bounds cross.
        const std::optional<double> below = numberIn(edit.rows, edit.row + 1, edit.column);
        const std::optional<double> upper = below ? below : span;
        std::optional<double> lower;
        if (edit.column == SupportColumn::Position)
            lower = numberIn(edit.rows, edit.row - 1, edit.column).value_or(0.0);
        FUZZ_REQUIRE(within(value, upper && lower && *lower > *upper ? std::nullopt : lower, upper, tolerance),
                     detail);
        return;
    }
    case InputTable::PointLoads:
    case InputTable::HorizontalLoads: {
        std::optional<double> lower = 0.0;
        if (edit.table == InputTable::HorizontalLoads && edit.column == HorizontalLoadColumn::Height)
            lower.reset();
        const std::optional<double> upper = edit.column == 1 ? std::nullopt : span;
        FUZZ_REQUIRE(within(value, upper && *upper < 0.0 ? std::nullopt : lower, upper, tolerance), detail);
        return;
    }
    case InputTable::DistributedLoads: {
        FUZZ_REQUIRE(value >= 0.0, detail);
        if (edit.column != DistributedLoadColumn::Start && edit.column != DistributedLoadColumn::Length)
            return;
        const int partner = edit.column == DistributedLoadColumn::Start ? DistributedLoadColumn::Length
                                                                        : DistributedLoadColumn::Start;
        const double other = numberIn(rows, row, partner).value_or(0.0);
        if (span && other <= *span && value > 0.0)
            FUZZ_REQUIRE(within(other + value, std::nullopt, *span, tolerance), detail);
        return;
    }
    }
}

// The span field's wheel, the popups and the fixed forms of the cells.
void checkFieldsAndForms(const Edit& edit)
{
    const QString span = SpanWheelStep(edit.span, edit.delta, edit.ctrl);
    const double spanValue = RequireNumberText(span, "span");
    FUZZ_REQUIRE(spanValue >= 0.0 && spanValue <= 600.0, edit.span + QStringLiteral(" stepped to ") + span);

    if (const std::optional<int> size = LogFontSize(edit.keys))
        FUZZ_REQUIRE(*size > 0 && *size == edit.keys.toInt(), edit.keys);
    const double timber = TimberSizeValue(edit.keys);
    FUZZ_REQUIRE(timber == ParseNumber(edit.keys).value_or(0.0), edit.keys);
    // A popup's selection is one of its rows or none.
    const int popupRows = edit.rows.rowCount();
    if (edit.row < popupRows)
        if (const std::optional<int> popupRow = PopupWheelRow(edit.row, popupRows, edit.delta))
            FUZZ_REQUIRE(*popupRow >= 0 && *popupRow < popupRows, QStringLiteral("popup row %1").arg(*popupRow));

    const std::optional<double> number = ParseNumber(edit.keys);
    if (!number)
        return;
    const int decimals = edit.column;
    const QString fixed = FixedDecimalsText(*number, decimals);
    const int places = std::clamp(decimals, 0, 30);
    const QString detail = edit.keys + QStringLiteral(" with %1 decimals: ").arg(decimals) + fixed;
    const double fixedValue = RequireNumberText(fixed, "fixed decimals");
    FUZZ_REQUIRE(near(fixedValue, *number, 0.5 * std::pow(10.0, -places)), detail);
    const qsizetype point = fixed.indexOf(u'.');
    FUZZ_REQUIRE(places == 0 ? point < 0 : fixed.size() - point - 1 == places, detail);
    FUZZ_REQUIRE(!fixed.startsWith(u'-') || fixedValue < 0.0, detail);

    const QString upToFour = UpToFourDecimalsText(*number);
    static const QRegularExpression upToFourForm(QStringLiteral("^-?[0-9]+\\.([0-9]|[0-9]{1,3}[1-9])$"));
    FUZZ_REQUIRE(upToFourForm.match(upToFour).hasMatch(), edit.keys + QStringLiteral(": ") + upToFour);
    const double upToFourValue = RequireNumberText(upToFour, "up to four decimals");
    FUZZ_REQUIRE(near(upToFourValue, *number, 0.00005), edit.keys + QStringLiteral(": ") + upToFour);
    FUZZ_REQUIRE(!upToFour.startsWith(u'-') || upToFourValue < 0.0, edit.keys + QStringLiteral(": ") + upToFour);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Edit edit = cutEdit(FuzzText(data, size));
    checkTyping(edit);
    checkSpanTyping(edit);
    if (edit.row >= 0 && edit.row < edit.rows.rowCount() && edit.column >= 0)
        checkClamped(edit, edit.column, edit.keys);
    checkCellAction(edit);
    checkWheel(edit);
    checkFieldsAndForms(edit);
    return 0;
}
