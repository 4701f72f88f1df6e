#pragma once

#include "drawing/gfx.h"
#include "drawing/shearmodel.h"

// The bending moment diagram of a shear model whose polyline starts at the
// leftmost load entry: the dimension chain, a dot at every moment point, a
// label beside every moment above 0.1 kNm in magnitude (sagging, positive,
// below the beam line in a blue box; hogging above it in a red box) and the
// curve through the points, bowed where distributed loads cover a segment.
// Sets up anti-aliasing, square caps and the font size whether shown or not.
void DrawMomentDiagram(Gfx& g, const DiagramFrame& frame, const ShearModel& model, const MomentValues& moments,
                       const QList<ShearLoads::DistributedLoad>& distributedLoads, qint64 decimals, qint64 fontSize,
                       double canvasHeight, bool shown);

// "Berechnung der Momente aus den Querkraftflächen:", one line per change of
// the running moment ("Moment 1", "Moment 2", ... for the area pieces, "Moment
// aus Fx1" for a couple), and the two maxima that the section checks use.
QString MomentLog(const MomentValues& moments, double maxMomentWert, double maxQuerkraftWert, qint64 decimals);
