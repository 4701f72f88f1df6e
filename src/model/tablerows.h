#pragma once

// Rows entering, leaving and being ordered in the input tables: insertion with
// names, colours and default values, deletion, and the naming and sorting by
// position that keeps the point and distributed loads in order.

#include "model/editing.h"
#include "model/randomsource.h"
#include "model/tableview.h"

#include <QList>
#include <QString>

#include <array>

// Writes a cell, giving the row as many cells as it needs.
void SetCellText(TableData& rows, int row, int column, const QString& text);

// How often GenerateUniqueColor draws before it settles for the most distinct colour it saw.
inline constexpr int UniqueColorDraws = 1000;
// The draws once a collection is crowded: a whole search of UniqueColorDraws found no colour that
// keeps the distance, and a collection only grows, so further long searches would be in vain.
inline constexpr int CrowdedColorDraws = 16;

// Channels from 0 to 254 hold no more colours that differ pairwise by 50 or more in some channel:
// six values per channel.
inline constexpr int MostDistinctColors = 6 * 6 * 6;

// An ordered collection of colours drawn so far, indexed by colour so that a candidate is compared
// only with the colours near it.
class UsedColors
{
public:
    // The cubes of 50 x 50 x 50 channel values (the last of each channel 250 to 254), each with
    // its neighbours: the cubes that hold every colour closer than 50 to one inside it.
    static constexpr int CubeCount = MostDistinctColors;

    UsedColors() = default;
    explicit UsedColors(const QList<RowColor>& colors);

    void append(const RowColor& color);
    const QList<RowColor>& colors() const { return m_colors; }
    qsizetype size() const { return m_colors.size(); }

    // The largest channel difference between `candidate` and its nearest held colour, counted up to
    // `limit` (also when nothing is held). Stops early with a value at or below `floor` once one
    // colour is that close.
    int separation(const RowColor& candidate, int limit, int floor) const;

    // The held colours inside a cube, and inside it and its neighbours.
    qsizetype inCube(int cube) const { return m_cubes[cube].size(); }
    qsizetype nearCube(int cube) const { return m_near[cube]; }

    // How many held colours the searches have compared a candidate with: what they cost.
    qint64 comparisons() const { return m_comparisons; }

    // Set by GenerateUniqueColor when a whole search found no colour that keeps the distance.
    bool crowded = false;

private:
    QList<RowColor> m_colors;
    // Indices into m_colors by cube.
    std::array<QList<int>, CubeCount> m_cubes;
    std::array<qsizetype, CubeCount> m_near{};
    mutable qint64 m_comparisons = 0;
};

// A random row colour (channels 0 to 254, transparency 200) that differs by 50 or more in at least
// one of red, green and blue from every colour in `used`. When no draw passes, the draw farthest
// from its nearest used colour is taken. A collection of more than MostDistinctColors colours is
// not searched: its colour comes from the cube that holds the fewest, of those the one with the
// fewest around it, so that a colour costs the same however many came before; where such a cube
// has no colour around it, the distance still holds. The colours are not changed; the caller
// appends the result.
RowColor GenerateUniqueColor(UsedColors& used, RandomSource& random);
RowColor GenerateUniqueColor(const QList<RowColor>& used, RandomSource& random);

// What one inserting handler keeps for as long as the program runs.
struct InsertionState
{
    qint64 counter = 0;          // the last number given to a name
    QList<RowColor> usedColors;  // every colour the handler drew
};

// CheckSupportCount: the warning for more supports than the calculation handles, empty otherwise.
QString SupportCountWarning(const TableView& supports);

struct RowInsertion : EditOutcome
{
    bool added = false;        // false: the table is unchanged (message says why)
    int newRow = -1;           // where the new row stands after the renaming
    bool openEditor = false;   // open column 1 of newRow for typing
    bool checkBoxCells = true; // make the table's check-box columns of newRow check boxes, unchecked
};

// Button2/1/8/11_Pressed: appends a named, coloured row with random default values to `rows`.
// Loads get a position at least 0.4 m from the other loads (at most 100 draws), and the point and
// distributed loads are then renamed and re-sorted. A support gets a random position, the height
// "0.00" and an empty reaction, and asks for the recalculation so that a reaction is never a guess.
RowInsertion InsertRow(InputTable table, TableData& rows, const QString& spanText, InsertionState& state,
                       RandomSource& random);

// Button3/4/5/6_Pressed: removes the selected row (none when selectedRow is -1) and renames where
// the table is kept sorted.
EditOutcome DeleteSelectedRow(InputTable table, TableData& rows, int selectedRow);
// Button7/9/10_Pressed: empties the table; always recalculates.
EditOutcome DeleteAllRows(TableData& rows);

struct RenameResult
{
    QString message;  // "Ungültiger Meterwert in Zeile N": nothing renamed, nothing sorted
    QList<int> order; // after the sort, order[i] is the former index of the row now at i
};

// Names the rows prefix + rank by ascending position (column 2), rank counted over the distinct
// positions; a row sharing the position of a row above keeps its name. Then sorts by position.
RenameResult UpdateColumnNames(TableData& rows, const QString& prefix);

// Sorts the rows by the number in `column`, rows of equal numbers in their former order. Every row
// keeps its cell texts, check states and colour. Returns the order as in RenameResult.
QList<int> NumericSort(TableData& rows, int column);

// -1, 0 or 1 as the number in `column` of a is below, equal to or above that of b.
int CompareRows(const TableData::Row& a, const TableData::Row& b, int column);

// The indices of `values` in ascending order of their values.
QList<int> SortIndicesByValues(const QList<double>& values);
