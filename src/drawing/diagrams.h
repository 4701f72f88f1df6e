#pragma once

#include "drawing/gfx.h"
#include "drawing/shearmodel.h"
#include "drawing/sketch.h"
#include "model/paintsnapshot.h"

#include <QString>

#include <optional>

// What one paint hands to the two diagrams, after the sketch.
struct DiagramInputs
{
    ShearLoads loads;
    DiagramFrame frame;
    qint64 decimals = 2;
    qint64 fontSize = 20;
    double canvasHeight = 0; // of Canvas1: the chain's extension lines end 50 px above its bottom
    bool MomentenverlaufAnzeigen = false;
    bool QuerkraftverlaufAnzeigen = false;
    bool QuerkraftverlaufDebug = false;
    // The reaction cells are stale: the diagrams must not be built from them.
    bool lastCalculationFailed = false;
};

struct DiagramOutputs
{
    bool drawn = false;           // false: nothing drawn, both maxima 0, no text written
    double maxQuerkraftWert = 0;  // kN
    double maxMomentWert = 0;     // kNm
    // The text that txtDebug holds after the paint: the moment log when the
    // curve is shown, the area log when the shear diagram is; otherwise none.
    std::optional<QString> calculationLog;
    // The shear diagram's step log, while it is shown and QuerkraftverlaufDebug is set.
    std::optional<QString> stepLog;
};

// The moment diagram (always computed, so the maxima are current; drawn when
// MomentenverlaufAnzeigen is set) and then the shear force diagram (when
// QuerkraftverlaufAnzeigen is set), from one shear model. With more than two
// supports (statically indeterminate: no reactions), after a failed
// calculation, on an unusable frame or when a value overflows, nothing is drawn
// and both maxima are 0.
DiagramOutputs DrawDiagrams(Gfx& g, const DiagramInputs& in);

struct DiagramMaxima
{
    double maxQuerkraftWert = 0; // kN
    double maxMomentWert = 0;    // kNm
};

// The two maxima as DrawDiagrams finds them on the same frame, without drawing
// or writing anything: 0 where it would draw nothing. The caller leaves out a
// failed calculation.
DiagramMaxima ComputeDiagramMaxima(const ShearLoads& loads, const DiagramFrame& frame);

// The diagrams' frame on a graphics context of width x height: the zero line
// and the left end are the sketch's beam axis and beam start.
DiagramFrame DiagramFrameOf(const SketchGeometry& geometry, double width, double height);

// The two maxima that the next paint of a canvas of width x height will find
// for the tables as the snapshot read them; 0 where it would draw nothing.
DiagramMaxima ComputeDiagramMaxima(const PaintSnapshot& snapshot, qint64 width, qint64 height);

// The loads and reactions of the point-load, distributed-load and supports
// tables, and the couples of the horizontal loads, as one paint read them; none
// when a cell that the diagrams need is not a number (such as the empty
// reaction cells of a beam on more than two supports).
std::optional<ShearLoads> ShearLoadsOf(const PaintSnapshot& snapshot);
