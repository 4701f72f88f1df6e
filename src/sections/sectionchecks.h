#pragma once

// The section checks on the largest shear force and moment of the beam. Each
// returns the whole new text of the calculation log: its calculation, or one
// line beginning "Fehler: ". None of them throws.

#include "model/windowstate.h"

#include <QString>

// What both checks write instead of sizing when the last reaction calculation
// failed: the maxima belong to a model that no longer stands.
QString LastCalculationFailedMessage();

// The steel check: for HEA, HEB and HEM in turn, the first row of the series
// whose "Av" (mm²) and "Wply" (cm³) reach the shear area and the plastic
// section modulus that Vd (kN) and Md (kNm) need at the yield strength typed
// or chosen (N/mm²). Numbers are written with the decimals setting's text.
QString SteelSectionLog(double Vd, double Md, const QString& yieldStrengthText, const QString& decimalsText,
                        const SectionCatalogue& steelbeams);
