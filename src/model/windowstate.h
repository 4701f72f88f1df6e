#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// A section table row: column name to cell text.
using SectionRow = QMap<QString, QString>;
// Series or table key ("HEA", "C24", ...) to the rows of its table files, in file order.
using SectionCatalogue = QMap<QString, QList<SectionRow>>;

// The main window's own state, beside what its controls hold: display switches
// set from the toolbar, results handed from one calculation or paint to the
// next, and the section catalogues.
struct WindowState
{
    bool AuflagerAnzeigen = true;
    bool EinzellastenAnzeigen = true;
    bool StreckenlastenAnzeigen = true;
    bool LastenLager = true;
    bool MomentenverlaufAnzeigen = false;
    bool QuerkraftverlaufAnzeigen = false;
    bool QuerkraftverlaufDebug = false;

    double TotalLoad = 0.0;              // kN, net downward load of the last reaction calculation
    double SummeVertikalerKraefte = 0.0; // kN, the 100 % of the reaction shares in the sketch
    // Stored by every paint, and brought up to date by the section checks before they size.
    double maxQuerkraftWert = 0.0;       // kN, largest absolute shear force of the model
    double maxMomentWert = 0.0;          // kNm, largest absolute moment of the model
    // The last reaction calculation failed (a bad cell, two supports at one
    // position, a result that is not finite): the reaction cells are stale until
    // the next calculation succeeds, so the diagrams draw nothing and the section
    // checks refuse to size from them.
    bool lastCalculationFailed = false;

    std::optional<SectionCatalogue> steelbeams; // empty until the steel tables are loaded
    std::optional<SectionCatalogue> woodbeams;  // empty until the timber tables are loaded

    // Not full-precision pi: the support symbols' hatch angles use exactly this value.
    static constexpr double PI = 3.1415926536;
    qint64 SortColumn = 0;
};
