#pragma once

#include "model/tableview.h"
#include "model/windowstate.h"

#include <QString>

// The deflection check: the elastic deflection at midspan of the span between
// the two supports, by superposition of the vertical point loads, for the
// steel section named by `sectionDesignation` (series, one blank, the
// "Section" text) and E = 210000 N/mm²; N and mm throughout. Returns the whole
// new text of the calculation log: the calculation, or one line beginning
// "Fehler: ". Never throws.
QString DeflectionLog(const TableView& pointLoads, const TableView& supports, const QString& sectionDesignation,
                      const SectionCatalogue& steelbeams);
