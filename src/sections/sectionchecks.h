#pragma once

// The section checks on the largest shear force and moment of the beam. Each
// returns the whole new text of the calculation log: its calculation, or one
// line beginning "Fehler: ". None of them throws.

#include "model/windowstate.h"

#include <QString>
#include <optional>

// What both checks write instead of sizing when the last reaction calculation
// failed: the maxima belong to a model that no longer stands.
QString LastCalculationFailedMessage();

// The steel check: for HEA, HEB and HEM in turn, the first row of the series
// whose "Av" (mm²) and "Wply" (cm³) reach the shear area and the plastic
// section modulus that Vd (kN) and Md (kNm) need at the yield strength typed
// or chosen (N/mm²). Numbers are written with the decimals setting's text.
QString SteelSectionLog(double Vd, double Md, const QString& yieldStrengthText, const QString& decimalsText,
                        const SectionCatalogue& steelbeams);

// A built-in timber strength class: bending and shear strength in N/mm².
struct WoodStrengthClass
{
    QString name;
    double fmd;
    double fvd;
};

// The eleven classes in the order of the class popup PopupMenu5, looked up by
// its row index; none for an index outside 0 to 10.
std::optional<WoodStrengthClass> GetWoodStrengthClass(int index);

// The timber check: the missing width (b, on the 20 mm grid) or height (h, on
// the 40 mm grid) of a rectangular beam, from bending and from shear; a size
// that is not above 0 counts as not given. Md in kNm, Vd in kN, sizes in mm,
// every number with 2 decimals.
QString TimberSizingLog(double b, double h, double Md, double Vd, int classIndex);
