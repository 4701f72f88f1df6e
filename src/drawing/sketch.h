#pragma once

#include "drawing/gfx.h"
#include "model/paintsnapshot.h"
#include "model/tableview.h"

#include <QString>

// Where the beam lies on the canvas. The beam is centred and spans the canvas
// width less 204 px, whatever the span length.
struct SketchGeometry
{
    double spanLength = 0;     // m
    double pixelsPerMetre = 0; // not rounded; 0 when the span is unusable
    qint64 baselineY = 0;      // y of the beam axis
    qint64 beamStartX = 0;     // x of the left beam end
    qint64 beamEndX = 0;       // x of the right beam end
    bool usable = false;       // the span is a positive finite number with a finite scale
};

// The geometry of a canvas of width x height pixels. A span that is zero,
// negative or not finite (or so small that the scale overflows) is never
// divided by: the scale is 0 and both beam ends lie at the middle.
SketchGeometry ComputeSketchGeometry(qint64 canvasWidth, qint64 canvasHeight, double spanLength);

// The window's display switches and sizes that one paint of the sketch reads.
struct SketchSettings
{
    bool CheckBoxVertikalKraefte = true; // dimension chain of the point loads
    bool CheckBoxStreckenlasten = true;  // dimension chain of the distributed loads
    bool CheckBoxAuflager = true;        // dimension chain of the supports
    bool AuflagerAnzeigen = true;
    bool EinzellastenAnzeigen = true;
    bool StreckenlastenAnzeigen = true;
    double SummeVertikalerKraefte = 0; // kN, the 100 % of the reaction shares
    qint64 canvasWidth = 0;
    qint64 canvasHeight = 0;
};

// What one paint of the sketch reads: the window's tables and settings.
struct SketchInputs
{
    const TableView& supports;         // ListBox2
    const TableView& pointLoads;       // ListBox1
    const TableView& horizontalLoads;  // ListBox3
    const TableView& distributedLoads; // ListBox4
    QString spanText;                  // TextFieldStreckenLänge
    QString decimalsText;              // selected row of PopupMenuDezimalStellen
    QString fontSizeText;              // selected row of PopupMenuGrafikSchriftGrösse
    SketchSettings settings;

    PaintSnapshot snapshot() const;
};

// How far one paint got. A stage stops at the first cell whose text is not a
// number; what it drew before stays drawn and the later stages are left out.
enum class SketchStage {
    None,                 // the whole sketch is drawn
    FontSize,             // the drawing font size is no integer: nothing drawn
    Span,                 // the span is zero, negative or not finite: frame and axes only
    Decimals,             // the decimals count is no integer: frame and axes only
    PointLoadChain,
    DistributedLoadChain,
    SupportChain,
    PointLoads,
    Supports,
    DistributedLoads,
    HorizontalLoads,
};

struct SketchResult
{
    SketchGeometry geometry;
    // The span text was empty, blank or no number: drawn with a span of 1. The
    // window shows "Bitte geben Sie einen gültigen numerischen Wert in das
    // Textfeld ein." after the paint and then sets the span field to "1".
    bool spanCheckFailed = false;
    // The sketch is complete on a usable span: the diagrams may follow.
    bool diagramsAllowed = false;
    SketchStage stoppedAt = SketchStage::None;
    int stoppedAtRow = -1; // the row of the offending cell, when a table stage stopped
};

// Draws the whole beam sketch into g: background, frame, axes, the dimension
// chains, point loads, beam, supports, distributed loads and horizontal loads.
// Never throws and never shows a message.
SketchResult DrawBeamSketch(Gfx& g, const PaintSnapshot& snapshot, const SketchSettings& settings);
// The same, reading the tables first.
SketchResult DrawBeamSketch(Gfx& g, const SketchInputs& in);
