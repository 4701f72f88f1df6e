/*
 * Paints one input-table cell's background in cell coordinates, in three layers: a fill chosen by
 * row parity, then for table rows either a rounded box for editable cells or a badge behind the
 * name, then edge lines on even rows.
 */
#include "window/tableediting.h"

#include "drawing/primitives.h"

namespace {

constexpr RowColor EvenRowTint{234, 242, 248, 0};
constexpr RowColor OddRowTint{255, 255, 255, 0};
constexpr RowColor EditableBox{255, 255, 204, 0};
constexpr RowColor RowLineBase{245, 248, 255, 0};
constexpr double CornerArc = 10.0;

} // namespace

void PaintTableCellBackground(Gfx& g, const TableCell& cell)
{
    const double w = cell.width;
    const double h = cell.height;
    const bool evenRow = cell.row % 2 == 0;
    g.setColor(evenRow ? EvenRowTint : OddRowTint);
    g.fillRect(0, 0, w, h);

    if (cell.inTable && cell.editable) {
        g.setColor(EditableBox);
        // The box is inset by 2 on each side, so a 100 by 30 cell gets a box at (2, 2) of size 96
        // by 26.
        g.fillRoundRect(2, 2, w - 4, h - 4, CornerArc, CornerArc);
        g.setColor(DarkerColor(EditableBox, 0.2));
        g.drawRoundRect(2, 2, w - 4, h - 4, CornerArc, CornerArc);
    } else if (cell.inTable && cell.nameColumn) {
        // The badge is the name's text size plus 8 in each direction, not the cell's size, so its
        // width follows the name rather than the column.
        const double badgeWidth = g.textWidth(cell.name) + 8;
        const double badgeHeight = g.textHeight() + 8;
        g.setColor(cell.rowColor);
        g.fillRoundRect(2, 2, badgeWidth, badgeHeight, CornerArc, CornerArc);
        g.setColor(DarkerColor(cell.rowColor, 0.2));
        g.drawRoundRect(2, 2, badgeWidth, badgeHeight, CornerArc, CornerArc);
    }

    // Each even row draws both its edges, so every boundary between rows has one line.
    if (evenRow) {
        g.setColor(DarkerColor(RowLineBase, 0.2));
        g.drawLine(0, 0, w, 0);
        g.drawLine(0, h - 1, w, h - 1);
    }
}
