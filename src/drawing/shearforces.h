#pragma once

#include "drawing/gfx.h"
#include "drawing/shearmodel.h"

#include <QList>
#include <QRectF>

#include <optional>

// A free place for a value label beside the point (anchorX, anchorY): a box
// textWidth + 10 wide and textHeight + 6 high, first right of the point and
// centred on it, then up to 99 further places nearby. The box may touch, but
// not overlap, the boxes placed before; a found box is appended to placed.
// Nothing found: no label, placed unchanged.
std::optional<QRectF> PlaceLabelBox(double anchorX, double anchorY, double textWidth, double textHeight,
                                    QList<QRectF>& placed);

// The dimension chain of both diagrams along y 50: ticks and extension lines
// at the diagram's ends and at the ends of the given pieces, their widths in
// metres above the line. Leaves the colour grey; draws with the pen in force.
void DrawDiagramDimensionChain(Gfx& g, double beamStartX, double spanLength, const QList<AreaPiece>& pieces,
                               qint64 decimals, double canvasHeight);

// The shear force diagram over the sketch: the filled areas (red above, blue
// below the zero line), the shear line, the area labels, the dimension chain
// and the value points with their labels. A step log, when given, already
// holds the lines of the model's computing stages; the diagram appends its own
// and the closing line. Returns the largest absolute shear value.
double DrawShearForces(Gfx& g, const DiagramFrame& frame, const ShearModel& model, qint64 decimals, qint64 fontSize,
                       double canvasHeight, DiagramLog* stepLog = nullptr);
