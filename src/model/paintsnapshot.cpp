/*
 * Builds a PaintSnapshot from the four table views and three setting texts in one pass. Each table
 * goes through readTable, which sizes the rows, fills name and colour and leaves the number and
 * check-box cells to a per-table lambda, then records the first unparsable number cell and the row
 * order by position. Number cells pass through ParseNumber, reaction cells through
 * ReadReactionCell, and the decimals and font size settings count only in the plain integer form.
 */
#include "model/paintsnapshot.h"

#include "model/errors.h"
#include "model/numbers.h"

#include <algorithm>

namespace {

NumberCell numberCell(const TableView& table, int row, int column)
{
    // A text that is no number keeps the NumberCell defaults: value 0, ok false.
    const std::optional<double> value = ParseNumber(table.cellText(row, column));
    return value ? NumberCell{*value, true} : NumberCell{};
}

std::optional<qint64> strictInteger(const QString& text)
{
    try {
        // An empty field name is enough here: the exception's message is dropped and only the
        // failure becomes an empty optional.
        return ValidateInteger(text, QString());
    } catch (const QuendrixError&) {
        return std::nullopt;
    }
}

// Every table has the name in column 0 and a colour per row; readRow reads the rest.
template <class Row, class ReadRow>
void readTable(SnapshotTable<Row>& table, const TableView& view, const NumberCell Row::*position,
               std::initializer_list<int> numberColumns, const ReadRow& readRow)
{
    // Resized first so that rows[i] exists for readRow; the rows keep the view's order.
    table.rows.resize(view.rowCount());
    for (int i = 0; i < table.size(); ++i) {
        Row& row = table.rows[i];
        row.name = view.cellText(i, 0);
        readRow(row, i);
        row.color = view.rowColor(i);
    }
    table.firstBad = table.firstBadCell(numberColumns);
    table.byPosition.reserve(table.rows.size());
    for (int row = 0; row < table.size(); ++row)
        if ((table.rows[row].*position).ok)
            table.byPosition.append(row);
    // stable_sort with this strict comparison keeps rows of equal position in table order.
    const auto before = [&](int a, int b) { return (table.rows[a].*position).value < (table.rows[b].*position).value; };
    // The window keeps the load tables sorted: then there is nothing to do.
    if (!std::is_sorted(table.byPosition.begin(), table.byPosition.end(), before))
        std::stable_sort(table.byPosition.begin(), table.byPosition.end(), before);
}

} // namespace

ReactionCell ReadReactionCell(const QString& text)
{
    ReactionCell cell;
    cell.text = text;
    QString reaction = text;
    // Every " kN" is removed wherever it stands, so "12.5 kN" reads as 12.5; a text that is blank
    // after that stays State::None with value 0.
    reaction.remove(QStringLiteral(" kN"));
    if (reaction.trimmed().isEmpty())
        return cell;
    if (const std::optional<double> value = ParseNumber(reaction)) {
        cell.state = ReactionCell::State::Number;
        cell.value = *value;
    } else {
        cell.state = ReactionCell::State::NotANumber;
    }
    return cell;
}

const NumberCell* SupportRow::number(int column) const
{
    // Columns not listed here (name, reaction, check boxes) give nullptr, which firstBadCell
    // passes over.
    switch (column) {
    case SupportColumn::Position: return &position;
    case SupportColumn::Height: return &height;
    default: return nullptr;
    }
}

const NumberCell* PointLoadRow::number(int column) const
{
    switch (column) {
    case PointLoadColumn::Force: return &force;
    case PointLoadColumn::Position: return &position;
    default: return nullptr;
    }
}

const NumberCell* HorizontalLoadRow::number(int column) const
{
    switch (column) {
    case HorizontalLoadColumn::Force: return &force;
    case HorizontalLoadColumn::Position: return &position;
    case HorizontalLoadColumn::Height: return &height;
    default: return nullptr;
    }
}

const NumberCell* DistributedLoadRow::number(int column) const
{
    switch (column) {
    case DistributedLoadColumn::Intensity: return &intensity;
    case DistributedLoadColumn::Start: return &start;
    case DistributedLoadColumn::Length: return &length;
    default: return nullptr;
    }
}

PaintSnapshot ReadPaintSnapshot(const TableView& supports, const TableView& pointLoads,
                                const TableView& horizontalLoads, const TableView& distributedLoads,
                                const QString& spanText, const QString& decimalsText, const QString& fontSizeText)
{
    PaintSnapshot s;
    // The reaction column is not among the number columns, so a reaction that is no number never
    // becomes the table's firstBad.
    readTable(s.supports, supports, &SupportRow::position, {SupportColumn::Position, SupportColumn::Height},
              [&](SupportRow& row, int i) {
                  row.position = numberCell(supports, i, SupportColumn::Position);
                  row.reaction = ReadReactionCell(supports.cellText(i, SupportColumn::Reaction));
                  row.height = numberCell(supports, i, SupportColumn::Height);
                  row.roller = supports.cellChecked(i, SupportColumn::Roller);
                  row.pivot = supports.cellChecked(i, SupportColumn::Pivot);
              });
    readTable(s.pointLoads, pointLoads, &PointLoadRow::position, {PointLoadColumn::Force, PointLoadColumn::Position},
              [&](PointLoadRow& row, int i) {
                  row.force = numberCell(pointLoads, i, PointLoadColumn::Force);
                  row.position = numberCell(pointLoads, i, PointLoadColumn::Position);
                  row.uplift = pointLoads.cellChecked(i, PointLoadColumn::Uplift);
              });
    readTable(s.horizontalLoads, horizontalLoads, &HorizontalLoadRow::position,
              {HorizontalLoadColumn::Force, HorizontalLoadColumn::Position, HorizontalLoadColumn::Height},
              [&](HorizontalLoadRow& row, int i) {
                  row.force = numberCell(horizontalLoads, i, HorizontalLoadColumn::Force);
                  row.position = numberCell(horizontalLoads, i, HorizontalLoadColumn::Position);
                  row.height = numberCell(horizontalLoads, i, HorizontalLoadColumn::Height);
                  row.positive = horizontalLoads.cellChecked(i, HorizontalLoadColumn::Positive);
              });
    readTable(s.distributedLoads, distributedLoads, &DistributedLoadRow::start,
              {DistributedLoadColumn::Intensity, DistributedLoadColumn::Start, DistributedLoadColumn::Length},
              [&](DistributedLoadRow& row, int i) {
                  row.intensity = numberCell(distributedLoads, i, DistributedLoadColumn::Intensity);
                  row.start = numberCell(distributedLoads, i, DistributedLoadColumn::Start);
                  row.length = numberCell(distributedLoads, i, DistributedLoadColumn::Length);
                  row.uplift = distributedLoads.cellChecked(i, DistributedLoadColumn::Uplift);
              });

    s.spanText = spanText;
    s.span = ParseNumber(spanText);
    s.decimalsText = decimalsText;
    // The strict integer reading leaves decimals and font size empty for "2.0" or " 2", texts that
    // ParseNumber would accept.
    s.decimals = strictInteger(decimalsText);
    s.fontSizeText = fontSizeText;
    s.fontSize = strictInteger(fontSizeText);
    return s;
}
