#pragma once

// What the main window's editing handlers keep between events, and how an
// input table paints the background of its cells.

#include "drawing/gfx.h"
#include "model/tablerows.h"

#include <QString>

#include <array>

class QObject;

struct EditingMemory
{
    // The cell the user has typed into since its editor opened: its text is
    // held within its bounds when the edit is committed, not while typing, so
    // that "-" and "0." can still become numbers.
    const QObject* typedTable = nullptr;
    int typedRow = -1;
    int typedColumn = -1;

    // Each "Einfügen" button's name counter and colours, indexed by InputTable;
    // kept for as long as the program runs.
    std::array<InsertionState, 4> insertions;
};

// One cell of an input table as its background shows it.
struct TableCell
{
    double width = 0.0;
    double height = 0.0;
    int row = 0;
    bool inTable = false;    // a row of the table, not the empty area below the rows
    bool editable = false;   // one of the columns the user types into
    bool nameColumn = false; // column 0
    QString name;            // the row's name, measured for its badge
    RowColor rowColor;       // the row's colour, with its transparency
};

// In cell coordinates (origin at the cell's top left): the row tint (even rows
// tinted, odd rows white), the rounded box of an editable cell or the badge
// behind the name in the row's colour, and on even rows a line along the top
// and the bottom edge. The badge is measured in g's current font.
void PaintTableCellBackground(Gfx& g, const TableCell& cell);
