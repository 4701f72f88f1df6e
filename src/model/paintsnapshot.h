#pragma once

#include "model/readers.h"
#include "model/tableview.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

// What one paint reads of the window: the four tables and the drawing
// settings, each cell read and parsed once. Every stage of the sketch, and the
// diagrams after it, take their numbers from here instead of the widgets.
//
// A cell that a stage reads as a number keeps whether its text is one. A stage
// that reaches a cell that is no number stops there, exactly as if it had read
// the widget itself; firstBadCell answers where that is for a given reading
// order, so a stage need not look at every cell to know that all are fine.

// A cell read as a number: its value when ParseNumber accepts the text.
struct NumberCell
{
    double value = 0.0; // 0 when the text is no number
    bool ok = false;
};

// A support's "Kraft (kN)" cell as the drawings read it back: every " kN"
// taken out, a blank text means that no reaction has been computed.
struct ReactionCell
{
    enum class State {
        None,       // blank: no reaction (more than two supports)
        Number,     // value holds the reaction, upward positive
        NotANumber, // any other text
    };
    State state = State::None;
    double value = 0.0;
    QString text; // as stored in the cell
};

ReactionCell ReadReactionCell(const QString& text);

// One cell of a table; false when there is none.
struct CellRef
{
    int row = -1;
    int column = -1;

    explicit operator bool() const { return row >= 0; }
    bool operator==(const CellRef&) const = default;
};

// The rows of the four tables. number(column) gives the cell of a column that
// is read as a number, nullptr for the other columns.

struct SupportRow
{
    QString name;
    NumberCell position; // "Achse X", m
    ReactionCell reaction;
    NumberCell height; // "Achse Z", m
    bool roller = false;
    bool pivot = false;
    RowColor color;

    const NumberCell* number(int column) const;
};

struct PointLoadRow
{
    QString name;
    NumberCell force;    // kN as typed, also for an uplift load
    NumberCell position; // m
    bool uplift = false;
    RowColor color;

    const NumberCell* number(int column) const;
};

struct HorizontalLoadRow
{
    QString name;
    NumberCell force;    // kN as typed
    NumberCell position; // m
    NumberCell height;   // m above the beam axis
    bool positive = false; // pointing right
    RowColor color;

    const NumberCell* number(int column) const;
};

struct DistributedLoadRow
{
    QString name;
    NumberCell intensity; // kN/m as typed, also for an uplift load
    NumberCell start;     // m
    NumberCell length;    // m
    bool uplift = false;
    RowColor color;

    const NumberCell* number(int column) const;
};

template <class Row>
struct SnapshotTable
{
    QList<Row> rows; // in table order

    // The rows whose position ("Achse X"; the start of a distributed load) is a
    // number, in ascending order of it; rows of equal position in table order.
    QList<int> byPosition;

    // The first cell in reading order, row by row and within a row in the
    // order of `columns`, whose text is no number.
    CellRef firstBadCell(std::initializer_list<int> columns) const
    {
        for (int row = 0; row < rows.size(); ++row)
            for (int column : columns)
                if (const NumberCell* cell = rows[row].number(column); cell && !cell->ok)
                    return {row, column};
        return {};
    }

    // As firstBadCell over every column that is read as a number, in column
    // order; found once when the snapshot is read.
    CellRef firstBad;

    int size() const { return static_cast<int>(rows.size()); }
};

struct PaintSnapshot
{
    SnapshotTable<SupportRow> supports;               // ListBox2
    SnapshotTable<PointLoadRow> pointLoads;           // ListBox1
    SnapshotTable<HorizontalLoadRow> horizontalLoads; // ListBox3
    SnapshotTable<DistributedLoadRow> distributedLoads; // ListBox4

    QString spanText;
    std::optional<double> span; // empty when the text is no number (ParseNumber)
    QString decimalsText;
    std::optional<qint64> decimals; // empty unless the plain text of an integer
    QString fontSizeText;
    std::optional<qint64> fontSize; // empty unless the plain text of an integer
};

// Reads the tables and settings of one paint.
PaintSnapshot ReadPaintSnapshot(const TableView& supports, const TableView& pointLoads,
                                const TableView& horizontalLoads, const TableView& distributedLoads,
                                const QString& spanText, const QString& decimalsText, const QString& fontSizeText);
