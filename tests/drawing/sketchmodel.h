#pragma once

#include "drawing/sketch.h"

// The window's input for one sketch paint, on the 1054 x 600 canvas where a
// span of 8.5 m gives 100 px per metre, the beam from x 102 to 952 and the
// axis at y 300. Dimension chains are off unless a test switches them on.
struct SketchModel
{
    TableData supports, pointLoads, horizontalLoads, distributedLoads;
    QString span = QStringLiteral("8.5");
    QString decimals = QStringLiteral("2");
    QString fontSize = QStringLiteral("20");
    bool pointLoadChain = false, distributedLoadChain = false, supportChain = false;
    bool showSupports = true, showPointLoads = true, showBands = true;
    double total = 0;
    qint64 width = 1054, height = 600;

    SketchInputs inputs() const
    {
        return SketchInputs{supports,       pointLoads,           horizontalLoads, distributedLoads,
                            span,           decimals,             fontSize,        pointLoadChain,
                            distributedLoadChain, supportChain,   showSupports,    showPointLoads,
                            showBands,      total,                width,           height};
    }
};
