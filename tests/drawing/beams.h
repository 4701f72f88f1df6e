#pragma once

#include "drawing/shearmodel.h"
#include "drawing/sketch.h"

#include <QMetaType>

// Beams for the diagram tests, written as the tables hold them: loads as
// typed, reactions as the reaction calculation writes them (worked out by hand).
namespace Beams {

using Point = ShearLoads::PointLoad;
using Band = ShearLoads::DistributedLoad;
using Support = ShearLoads::Support;

inline ShearLoads beam(QList<Support> supports, QList<Point> points = {}, QList<Band> bands = {})
{
    ShearLoads loads;
    loads.supports = std::move(supports);
    loads.pointLoads = std::move(points);
    loads.distributedLoads = std::move(bands);
    return loads;
}

// A horizontal load as the horizontal-load table holds it, its force signed by
// "Positiv" (positive to the right).
struct Horizontal
{
    double force = 0;    // kN
    double position = 0; // m, "Achse X"
    double height = 0;   // m, "Achse Z)"
};

// The beam with the couples of its horizontal loads, the supports at the given
// heights (in the order of the supports).
inline ShearLoads withHorizontalLoads(ShearLoads loads, const QList<double>& supportHeights,
                                      const QList<Horizontal>& horizontal)
{
    QList<double> forces, positions, heights, supportPositions;
    for (const Horizontal& h : horizontal) {
        forces.append(h.force);
        positions.append(h.position);
        heights.append(h.height);
    }
    for (const Support& support : loads.supports)
        supportPositions.append(support.position);
    loads.couples = HorizontalLoadCouples(forces, positions, heights, supportPositions, supportHeights);
    return loads;
}

// The frame that the sketch hands over on a canvas of the given size.
inline DiagramFrame frameOn(double span, qint64 width = 828, qint64 height = 705)
{
    const SketchGeometry geo = ComputeSketchGeometry(width, height, span);
    return DiagramFrame{static_cast<double>(width), static_cast<double>(height), static_cast<double>(geo.baselineY),
                        static_cast<double>(geo.beamStartX), span};
}

// The position in metres of a pixel x of the diagrams.
inline double metresAt(const DiagramFrame& frame, double x)
{
    return (x - frame.beamStartX) / frame.diagramWidth() * frame.spanLength;
}

} // namespace Beams

Q_DECLARE_METATYPE(ShearLoads)
