/*
 * Reads each input table into parallel lists, one entry per row, for the calculation. Every number
 * cell passes through the local cell helper; the first that is no number raises QuendrixError
 * through ValidateReal and leaves the reader with its lists sized and partly filled. Check boxes
 * set the sign of point and horizontal loads, and the point-load reader also writes one log line
 * per row.
 */
#include "model/readers.h"

#include "model/numbers.h"

namespace {

// The field name of the message is made only for a cell that is no number.
double cell(const TableView& lb, int row, int column, const QString& field)
{
    const QString text = lb.cellText(row, column);
    if (const std::optional<double> value = ParseNumber(text))
        return *value;
    // ValidateReal fails on the same text and throws; its field name is the given prefix followed
    // by the row's column 0 text.
    return ValidateReal(text, field + lb.cellText(row, 0));
}

} // namespace

void ReadSupportPositions(const TableView& lb, QList<double>& positions, QStringList& names, QList<double>& heights)
{
    const int rows = lb.rowCount();
    // The outputs are replaced, not appended: each is sized to the row count before any cell is
    // read.
    positions = QList<double>(rows);
    names = QStringList(rows);
    heights = QList<double>(rows);
    for (int i = 0; i < rows; ++i) {
        positions[i] = cell(lb, i, SupportColumn::Position, QStringLiteral("Lagerposition "));
        names[i] = lb.cellText(i, SupportColumn::Name);
        heights[i] = cell(lb, i, SupportColumn::Height, QStringLiteral("Lagerhöhe "));
    }
}

void ReadPointLoadsAndPositions(const TableView& lb, QList<double>& forces, QList<double>& positions, QString& log,
                                qint64 decimals)
{
    const int rows = lb.rowCount();
    forces = QList<double>(rows);
    positions = QList<double>(rows);
    // Cleared first; a throw part way leaves the lines of the rows already read.
    log.clear();
    for (int i = 0; i < rows; ++i) {
        const QString name = lb.cellText(i, PointLoadColumn::Name);
        const double force = cell(lb, i, PointLoadColumn::Force, QStringLiteral("Punktlast "));
        const double position = cell(lb, i, PointLoadColumn::Position, QStringLiteral("Position der Punktlast "));
        const bool uplift = lb.cellChecked(i, PointLoadColumn::Uplift);
        // A checked uplift box flips the sign: force 5 is stored and logged as -5.
        forces[i] = force * (uplift ? -1.0 : 1.0);
        positions[i] = position;
        log += QStringLiteral("  ") + name + QStringLiteral(": ") + FormatWithDecimalPlaces(forces[i], decimals)
               + QStringLiteral(" kN @ ") + FormatWithDecimalPlaces(positions[i], decimals) + QStringLiteral(" m")
               + LineEnd();
    }
}

void ReadHorizontalLoadsAndPositions(const TableView& lb, QList<double>& forces, QList<double>& positions,
                                     QList<double>& heights)
{
    const int rows = lb.rowCount();
    forces = QList<double>(rows);
    positions = QList<double>(rows);
    heights = QList<double>(rows);
    for (int i = 0; i < rows; ++i) {
        const double force = cell(lb, i, HorizontalLoadColumn::Force, QStringLiteral("Horizontale Last "));
        const double position =
            cell(lb, i, HorizontalLoadColumn::Position, QStringLiteral("Position der horizontalen Last "));
        const double height = cell(lb, i, HorizontalLoadColumn::Height, QStringLiteral("Höhe der horizontalen Last "));
        const bool positive = lb.cellChecked(i, HorizontalLoadColumn::Positive);
        // The opposite rule: an unchecked box makes the force negative, so 3 kN pointing left is
        // stored as -3.
        forces[i] = force * (positive ? 1.0 : -1.0);
        positions[i] = position;
        heights[i] = height;
    }
}

void ReadDistributedLoadsAndPositions(const TableView& lb, QList<double>& intensities, QList<double>& startPositions,
                                      QList<double>& lengths, QList<bool>& upliftFlags)
{
    const int rows = lb.rowCount();
    intensities = QList<double>(rows);
    startPositions = QList<double>(rows);
    lengths = QList<double>(rows);
    upliftFlags = QList<bool>(rows);
    for (int i = 0; i < rows; ++i) {
        intensities[i] = cell(lb, i, DistributedLoadColumn::Intensity, QStringLiteral("Streckenlast "));
        startPositions[i] = cell(lb, i, DistributedLoadColumn::Start, QStringLiteral("Position der Streckenlast "));
        lengths[i] = cell(lb, i, DistributedLoadColumn::Length, QStringLiteral("Länge der Streckenlast "));
        // Distributed loads keep the intensity as typed and return the uplift flag beside it
        // instead of applying it as a sign.
        upliftFlags[i] = lb.cellChecked(i, DistributedLoadColumn::Uplift);
    }
}
