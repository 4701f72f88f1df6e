#include "model/tablerows.h"

#include "model/numbers.h"
#include "model/readers.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

void SetCellText(TableData& rows, int row, int column, const QString& text)
{
    QStringList& cells = rows.rows()[row].cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

namespace {

constexpr int DistinctColors = 50;

// How far a candidate is from a used colour: its largest channel difference.
int separation(const RowColor& a, const RowColor& b)
{
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// The cube of a channel value: 0 to 49, 50 to 99, ..., 250 to 254.
int cubeOf(int channel)
{
    return std::clamp(channel / DistinctColors, 0, 5);
}

int cubeIndex(int red, int green, int blue)
{
    return (red * 6 + green) * 6 + blue;
}

// Calls visit(cube) for the cube (red, green, blue) and its neighbours, the cube itself first;
// stops when visit returns true and then returns true.
template <class Visit>
bool visitNeighbourhood(int red, int green, int blue, Visit visit)
{
    if (visit(cubeIndex(red, green, blue)))
        return true;
    for (int r = std::max(red - 1, 0); r <= std::min(red + 1, 5); ++r)
        for (int g = std::max(green - 1, 0); g <= std::min(green + 1, 5); ++g)
            for (int b = std::max(blue - 1, 0); b <= std::min(blue + 1, 5); ++b)
                if ((r != red || g != green || b != blue) && visit(cubeIndex(r, g, b)))
                    return true;
    return false;
}

// A random channel value inside the cube's span of that channel.
int channelIn(int cube, RandomSource& random)
{
    const int width = cube == 5 ? 255 - 5 * DistinctColors : DistinctColors;
    return cube * DistinctColors + std::min(static_cast<int>(width * random.real()), width - 1);
}

// A random colour in the cube that holds the fewest colours, of those the one with the fewest around
// it; a tie goes to a random one of them. Draws four random numbers and costs the same however many
// colours are held.
RowColor colorOfTheLeastUsedCube(const UsedColors& used, RandomSource& random)
{
    std::array<int, UsedColors::CubeCount> least{};
    int ties = 0;
    std::pair<qsizetype, qsizetype> fewest{std::numeric_limits<qsizetype>::max(), 0};
    for (int cube = 0; cube < UsedColors::CubeCount; ++cube) {
        const std::pair<qsizetype, qsizetype> held{used.inCube(cube), used.nearCube(cube)};
        if (held < fewest) {
            fewest = held;
            ties = 0;
        }
        if (held == fewest)
            least[ties++] = cube;
    }
    const int cube = least[std::min(static_cast<int>(ties * random.real()), ties - 1)];
    RowColor color;
    color.red = channelIn(cube / 36, random);
    color.green = channelIn(cube / 6 % 6, random);
    color.blue = channelIn(cube % 6, random);
    color.transparency = 200;
    return color;
}

} // namespace

UsedColors::UsedColors(const QList<RowColor>& colors)
{
    for (const RowColor& color : colors)
        append(color);
}

void UsedColors::append(const RowColor& color)
{
    const int red = cubeOf(color.red), green = cubeOf(color.green), blue = cubeOf(color.blue);
    m_cubes[cubeIndex(red, green, blue)].append(static_cast<int>(m_colors.size()));
    // The cubes around a colour's own are the cubes it lies around: it counts as near each of them.
    visitNeighbourhood(red, green, blue, [this](int cube) {
        ++m_near[cube];
        return false;
    });
    m_colors.append(color);
}

int UsedColors::separation(const RowColor& candidate, int limit, int floor) const
{
    // Colours closer than `limit` (at most the cube size) lie in the candidate's cube or a neighbour.
    Q_ASSERT(limit <= DistinctColors);
    int nearest = limit;
    // The candidate's own cube first: a close colour is most likely there, and it ends the search.
    visitNeighbourhood(cubeOf(candidate.red), cubeOf(candidate.green), cubeOf(candidate.blue), [&](int cube) {
        for (const int index : m_cubes[cube]) {
            ++m_comparisons;
            nearest = std::min(nearest, ::separation(candidate, m_colors[index]));
            if (nearest <= floor)
                return true;
        }
        return false;
    });
    return nearest;
}

RowColor GenerateUniqueColor(UsedColors& used, RandomSource& random)
{
    // More colours than can keep the distance from one another: a search has failed before, and
    // would cost more with every colour held.
    if (used.size() > MostDistinctColors)
        return colorOfTheLeastUsedCube(used, random);
    const int draws = used.crowded ? CrowdedColorDraws : UniqueColorDraws;
    RowColor best;
    int bestSeparation = -1;
    for (int draw = 0; draw < draws; ++draw) {
        RowColor candidate;
        candidate.red = static_cast<int>(255.0 * random.real());
        candidate.green = static_cast<int>(255.0 * random.real());
        candidate.blue = static_cast<int>(255.0 * random.real());
        candidate.transparency = 200;
        // A candidate no farther than the best so far cannot replace it: its search may stop there.
        const int nearest = used.separation(candidate, DistinctColors, bestSeparation);
        if (nearest >= DistinctColors)
            return candidate;
        if (nearest > bestSeparation) {
            best = candidate;
            bestSeparation = nearest;
        }
    }
    if (draws == UniqueColorDraws)
        used.crowded = true;
    return best;
}

RowColor GenerateUniqueColor(const QList<RowColor>& used, RandomSource& random)
{
    UsedColors indexed(used);
    return GenerateUniqueColor(indexed, random);
}

QString SupportCountWarning(const TableView& supports)
{
    if (supports.rowCount() >= 3)
        return QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager.");
    return {};
}

// The highest number that a name of the form prefix + number carries; renamed rows ("Fz1" under
// the prefix "F") read as 0.
static qint64 highestNameNumber(const TableView& rows, const QString& prefix, qint64 counter)
{
    // Leaves room for the next name's number.
    constexpr qint64 largest = std::numeric_limits<qint64>::max() - 1;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString name = rows.cellText(i, 0);
        if (!name.startsWith(prefix))
            continue;
        qsizetype end = prefix.size();
        while (end < name.size() && name.at(end).isDigit() && name.at(end).unicode() < 128)
            ++end;
        const QStringView digits = QStringView(name).mid(prefix.size(), end - prefix.size());
        if (digits.isEmpty())
            continue;
        bool ok = false;
        const qint64 number = digits.toLongLong(&ok);
        counter = std::max(counter, ok ? std::min(number, largest) : largest);
    }
    return counter;
}

static qint64 wholePart(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

// A value of 10 to 99 for a new force, intensity or load.
static QString randomLoadText(RandomSource& random)
{
    return QString::number(wholePart(10.0 + 90.0 * random.real()));
}

// The first of up to 100 random positions that keeps 0.4 m from every position in the table.
static std::optional<double> freePosition(const TableView& rows, double span, RandomSource& random)
{
    for (int candidate = 0; candidate < 100; ++candidate) {
        const double position = span * random.real();
        bool free = true;
        for (int i = 0; i < rows.rowCount() && free; ++i) {
            if (const auto taken = ParseNumber(rows.cellText(i, 2)))
                free = std::abs(position - *taken) >= 0.4;
        }
        if (free)
            return position;
    }
    return std::nullopt;
}

static RowColor drawColor(InsertionState& state, RandomSource& random)
{
    const RowColor color = GenerateUniqueColor(state.usedColors, random);
    state.usedColors.append(color);
    return color;
}

static RowInsertion insertSupport(TableData& rows, const QString& spanText, InsertionState& state,
                                  RandomSource& random)
{
    const TableRules& rules = RulesOf(InputTable::Supports);
    if (rows.rowCount() == 0)
        state.counter = 0;
    QString name;
    bool taken = true;
    while (taken) {
        name = rules.insertPrefix + QString::number(++state.counter);
        taken = false;
        for (int i = 0; i < rows.rowCount() && !taken; ++i)
            taken = rows.cellText(i, SupportColumn::Name) == name;
    }

    QStringList cells(SupportColumn::Count);
    cells[SupportColumn::Name] = name;
    const RowColor color = drawColor(state, random);
    RowInsertion result;
    result.added = true;
    const std::optional<double> span = ParseNumber(spanText);
    if (!span) {
        // The half-filled row stays for the user to complete or delete.
        rows.addRow({cells, {}, color});
        result.newRow = rows.rowCount() - 1;
        result.checkBoxCells = false;
        result.message = QStringLiteral("Bitte geben Sie einen gültigen numerischen Wert für die Balkenlänge ein.");
        return result;
    }
    cells[SupportColumn::Position] = FixedDecimalsText(*span * random.real(), 2);
    // The reaction stays empty until the recalculation writes it: a random number is never shown as one.
    cells[SupportColumn::Height] = QStringLiteral("0.00");
    rows.addRow({cells, {}, color});
    result.newRow = rows.rowCount() - 1;
    result.message = SupportCountWarning(rows);
    result.openEditor = true;
    result.recalculate = true;
    return result;
}

RowInsertion InsertRow(InputTable table, TableData& rows, const QString& spanText, InsertionState& state,
                       RandomSource& random)
{
    if (table == InputTable::Supports)
        return insertSupport(rows, spanText, state, random);

    const TableRules& rules = RulesOf(table);
    state.counter = highestNameNumber(rows, rules.insertPrefix, state.counter) + 1;
    QStringList cells(rules.headings.size());
    cells[0] = rules.insertPrefix + QString::number(state.counter);
    const RowColor color = drawColor(state, random);
    cells[1] = randomLoadText(random);

    RowInsertion result;
    // A span that is no number places every load at 0; the paint resets such a span at once.
    const std::optional<double> position = freePosition(rows, ParseNumber(spanText).value_or(0.0), random);
    if (!position) {
        result.message = QStringLiteral("Es konnte keine gültige Position gefunden werden. Versuchen Sie es erneut.");
        return result;
    }
    cells[2] = FixedDecimalsText(*position, 2);
    if (table == InputTable::HorizontalLoads)
        cells[HorizontalLoadColumn::Height] = FixedDecimalsText(-2.0 + 4.0 * random.real(), 2);
    else if (table == InputTable::DistributedLoads)
        cells[DistributedLoadColumn::Length] = FixedDecimalsText(1.0 + 4.0 * random.real(), 2);
    rows.addRow({cells, {}, color});

    result.added = true;
    result.newRow = rows.rowCount() - 1;
    result.openEditor = true;
    result.recalculate = true;
    if (!rules.renamePrefix.isEmpty()) {
        const RenameResult renamed = UpdateColumnNames(rows, rules.renamePrefix);
        result.message = renamed.message;
        if (!renamed.order.isEmpty())
            result.newRow = static_cast<int>(renamed.order.indexOf(result.newRow));
    }
    return result;
}

EditOutcome DeleteSelectedRow(InputTable table, TableData& rows, int selectedRow)
{
    EditOutcome outcome;
    if (selectedRow < 0 || selectedRow >= rows.rowCount())
        return outcome;
    rows.rows().removeAt(selectedRow);
    outcome.recalculate = true;
    const QString& prefix = RulesOf(table).renamePrefix;
    if (!prefix.isEmpty())
        outcome.message = UpdateColumnNames(rows, prefix).message;
    return outcome;
}

EditOutcome DeleteAllRows(TableData& rows)
{
    rows.rows().clear();
    EditOutcome outcome;
    outcome.recalculate = true;
    return outcome;
}

RenameResult UpdateColumnNames(TableData& rows, const QString& prefix)
{
    // Position to the first row holding it; equal numbers are one position (2.5 and 2.50).
    QMap<double, int> firstRowAt;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const std::optional<double> position = ParseNumber(rows.cellText(i, 2));
        if (!position)
            return {QStringLiteral("Ungültiger Meterwert in Zeile ") + QString::number(i + 1), {}};
        if (!firstRowAt.contains(*position))
            firstRowAt.insert(*position, i);
    }
    int rank = 0;
    for (const int row : std::as_const(firstRowAt))
        SetCellText(rows, row, 0, prefix + QString::number(++rank));
    return {QString(), NumericSort(rows, 2)};
}

namespace {

// Texts that are no number come first; the renaming lets none through to the sort.
double sortKey(const TableData::Row& row, int column)
{
    return ParseNumber(row.cells.value(column)).value_or(-std::numeric_limits<double>::infinity());
}

} // namespace

QList<int> NumericSort(TableData& rows, int column)
{
    QList<int> order(rows.rowCount());
    std::iota(order.begin(), order.end(), 0);
    const QList<TableData::Row> before = rows.rows();
    // Each row's number is read once, not in every comparison.
    QList<double> keys(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        keys[i] = sortKey(before.at(i), column);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys.at(a) < keys.at(b); });
    for (int i = 0; i < order.size(); ++i)
        rows.rows()[i] = before.at(order.at(i));
    return order;
}

int CompareRows(const TableData::Row& a, const TableData::Row& b, int column)
{
    const double x = sortKey(a, column);
    const double y = sortKey(b, column);
    return x < y ? -1 : y < x ? 1 : 0;
}

QList<int> SortIndicesByValues(const QList<double>& values)
{
    QList<int> indices(values.size());
    std::iota(indices.begin(), indices.end(), 0);
    for (qsizetype j = 0; j + 1 < indices.size(); ++j) {
        for (qsizetype k = j + 1; k < indices.size(); ++k) {
            if (values.at(indices.at(k)) < values.at(indices.at(j)))
                std::swap(indices[j], indices[k]);
        }
    }
    return indices;
}
