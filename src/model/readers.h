#pragma once

#include "model/tableview.h"

#include <QList>
#include <QString>
#include <QStringList>

// Column layout of the four input tables.
namespace SupportColumn {
enum { Name = 0, Position = 1, Reaction = 2, Height = 3, Roller = 4, Pivot = 5, Count = 6 };
}
namespace PointLoadColumn {
enum { Name = 0, Force = 1, Position = 2, Uplift = 3, Count = 4 };
}
namespace HorizontalLoadColumn {
enum { Name = 0, Force = 1, Position = 2, Height = 3, Positive = 4, Count = 5 };
}
namespace DistributedLoadColumn {
enum { Name = 0, Intensity = 1, Start = 2, Length = 3, Uplift = 4, Count = 5 };
}

// Each reader replaces the arrays by one element per table row, in row order,
// validating every numeric cell; the first bad cell in reading order raises the
// validation error and ends the read.

void ReadSupportPositions(const TableView& lb, QList<double>& positions, QStringList& names, QList<double>& heights);

// Forces are positive downward, negative for uplift rows; the log gets one
// line per row: "  <name>: <force> kN @ <position> m".
void ReadPointLoadsAndPositions(const TableView& lb, QList<double>& forces, QList<double>& positions, QString& log,
                                qint64 decimals);

// Forces are positive to the right ("Positiv" checked) and negated otherwise.
void ReadHorizontalLoadsAndPositions(const TableView& lb, QList<double>& forces, QList<double>& positions,
                                     QList<double>& heights);

// Intensities come back as typed; the uplift sign is the consumer's.
void ReadDistributedLoadsAndPositions(const TableView& lb, QList<double>& intensities, QList<double>& startPositions,
                                      QList<double>& lengths, QList<bool>& upliftFlags);
