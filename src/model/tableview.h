#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A row colour: red, green, blue and transparency (0 opaque, 255 fully transparent).
struct RowColor
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int transparency = 0;

    bool operator==(const RowColor&) const = default;
};

// What the core needs of an input table: the widgets implement it, tests fill a TableData.
class TableView
{
public:
    virtual ~TableView() = default;
    virtual int rowCount() const = 0;
    // The cell's text exactly as stored (not trimmed); empty for cells that do not exist.
    virtual QString cellText(int row, int column) const = 0;
    // Only the checked state counts as checked.
    virtual bool cellChecked(int row, int column) const = 0;
    virtual RowColor rowColor(int row) const = 0;
};

// A table held in memory: rows of texts with the set of checked columns.
class TableData : public TableView
{
public:
    struct Row
    {
        Row(QStringList cells = {}, QSet<int> checked = {}, RowColor color = {})
            : cells(std::move(cells)), checked(std::move(checked)), color(color)
        {
        }
        QStringList cells;
        QSet<int> checked;
        RowColor color;
    };

    TableData() = default;
    TableData(std::initializer_list<Row> rows) : m_rows(rows) {}

    void addRow(const Row& row) { m_rows.append(row); }
    QList<Row>& rows() { return m_rows; }
    const QList<Row>& rows() const { return m_rows; }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QString cellText(int row, int column) const override { return m_rows.at(row).cells.value(column); }
    bool cellChecked(int row, int column) const override { return m_rows.at(row).checked.contains(column); }
    RowColor rowColor(int row) const override { return m_rows.at(row).color; }

private:
    QList<Row> m_rows;
};
