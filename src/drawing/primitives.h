#pragma once

#include "drawing/gfx.h"
#include "model/paintsnapshot.h"

#include <QString>

// The small drawing operations shared by the beam sketch, the diagrams and the
// table painting. Each sets only what it says it sets; callers set the
// colour, pen size and font they need again after a call.

// Red, green and blue each times (1 - factor), truncated; always opaque.
RowColor DarkerColor(const RowColor& color, double factor);

// A vertical arrow whose extent runs from y down to y + length (length may be
// zero or negative): the shaft at x, 5 px short of both ends, and a filled head
// centred on x + pen size / 2, at the top when up. Switches anti-aliasing on;
// draws with the current pen size and colour.
void DrawArrow(Gfx& g, double x, double y, qint64 length, double headWidth, double headLength, bool up);

// A 15 px arrow from (x, y) with an open head, to the right or to the left,
// in the current pen size and colour.
void DrawArrowHorizontal(Gfx& g, double x, double y, bool toTheRight);

// The X and Z axes along the bottom and left edges of g; leaves pen size 1 and black.
void DrawAxes(Gfx& g);

// The text centred on centreX with its baseline at y, only when it fits
// within the width of g; otherwise nothing.
void DrawCenteredText(Gfx& g, const QString& text, double centreX, double y);

// The tick of a dimension chain near (x, y): direction 1 a "/", 0 a "\",
// anything else nothing. Pen size and colour come back as they were.
void DrawSquareWithDiagonal(Gfx& g, double x, double y, double size, double penWidth, qint64 direction);

// A rounded box in the background colour whose bottom edge lies at y + 5, and
// the text centred on centreX over it, in black, when it fits within the width
// of g. Leaves the colour black.
void DrawTextWithBackground(Gfx& g, const QString& text, double centreX, double y, const RowColor& background);

// One support: triangle with its apex at (x, y) filled in fill, ground line
// (10 px lower for a roller), hatching, the name in bold, the reaction in kN
// (red when negative), its share of total in percent and the reaction arrow
// down to 35 px above the bottom of g. A reaction text that is empty (no
// reaction computed) leaves out reaction, share and arrow. Ends with pen size 1,
// bold off and the colour of entry, and returns true; returns false, with the
// symbol drawn up to its name, when the reaction text is not a number.
bool DrawTriangleDirect(Gfx& g, double x, double y, const QString& name, const QString& reactionText, double total,
                        bool roller, qint64 decimals, const RowColor& fill, qint64 fontSize);
// The same with the reaction text read already (ReadReactionCell).
bool DrawTriangleDirect(Gfx& g, double x, double y, const QString& name, const ReactionCell& reaction, double total,
                        bool roller, qint64 decimals, const RowColor& fill, qint64 fontSize);
