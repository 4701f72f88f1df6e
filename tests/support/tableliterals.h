#pragma once

#include "model/tableview.h"

#include <QList>
#include <QStringList>

// Tables written as lines: cells separated by "|", "[x]" for a checked check box.
// Row i gets the colour with red i + 1, so that a row can be followed through a sort.
inline TableData TableFromLines(const QStringList& lines)
{
    TableData table;
    for (const QString& line : lines) {
        TableData::Row row;
        const QStringList cells = line.split(u'|');
        for (int column = 0; column < cells.size(); ++column) {
            const bool checked = cells.at(column) == QStringLiteral("[x]");
            row.cells.append(checked ? QString() : cells.at(column));
            if (checked)
                row.checked.insert(column);
        }
        row.color = RowColor{table.rowCount() + 1, 0, 0, 200};
        table.addRow(row);
    }
    return table;
}

inline QStringList LinesOf(const TableData& table)
{
    QStringList lines;
    for (const TableData::Row& row : table.rows()) {
        QStringList cells = row.cells;
        for (const int column : row.checked) {
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = QStringLiteral("[x]");
        }
        lines.append(cells.join(u'|'));
    }
    return lines;
}

// The red channel of each row's colour: the row's line number in TableFromLines.
inline QList<int> RowIdentities(const TableData& table)
{
    QList<int> reds;
    for (const TableData::Row& row : table.rows())
        reds.append(row.color.red);
    return reds;
}
