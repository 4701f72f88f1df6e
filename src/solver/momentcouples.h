#pragma once

#include <QList>
#include <QString>

// A horizontal force acting above or below the beam axis turns the beam as a
// couple at the point where it acts: the bending moment steps there by the
// force's term of the moment sum, and the shear stays as it is.
struct MomentCouple
{
    double position = 0; // m, "Achse X" where the couple acts
    double moment = 0;   // kNm, clockwise positive, as in the moment sum
    QString label;       // "Fx" + row number, or "Gegenkraft"
};

// The couples of the horizontal loads and of their counterforce, in the order
// of their terms in the moment sum: each load whose lever arm from the first
// support row's height is not 0, at its own position, then the counterforce,
// when its lever arm is not 0, at the first support row at its height. Arrays
// in table row order, forces signed (positive to the right).
QList<MomentCouple> HorizontalLoadCouples(const QList<double>& horizontalLoads,
                                          const QList<double>& horizontalLoadPositions,
                                          const QList<double>& horizontalLoadHeights,
                                          const QList<double>& supportPositions, const QList<double>& supportHeights);
