/*
 * Builds the deflection log for a beam on two supports. After checking that both tables have rows,
 * it reads the point loads and the support positions and takes the span between the outermost
 * supports in mm. It then looks up Iy in the steel catalogue and adds one block per load: the span
 * formula for a load between the supports, the overhang formula for one beyond them. The
 * deflections are summed, every value written is passed to RequireFinite, and any QuendrixError
 * raised on the way becomes a single "Fehler: " line.
 */
#include "solver/deflection.h"

#include "model/editing.h"
#include "model/errors.h"
#include "model/finite.h"
#include "model/numbers.h"
#include "model/readers.h"

#include <algorithm>
#include <optional>

namespace {

const QString kNoIy = QStringLiteral("Fehler: Iy-Wert konnte nicht abgerufen werden.");

// Iy in mm⁴ of the first row of the series whose "Section" text is the
// designation's second field and that has an "Iy"; none when there is no such
// row or its "Iy" is no number above 0 (no stiffness to compute with).
std::optional<double> secondMomentOfArea(const QString& designation, const SectionCatalogue& steelbeams)
{
    // A designation "HEA 200" gives series "HEA" and section "200"; any text after a second blank
    // is ignored.
    const QString series = designation.section(u' ', 0, 0);
    const QString section = designation.section(u' ', 1, 1);
    // An unknown series gives an empty list, so the loop ends at once. Only the first matching row
    // counts: an unusable "Iy" there ends the search instead of moving on to a later row with the
    // same "Section".
    for (const SectionRow& row : steelbeams.value(series)) {
        const auto sectionCell = row.constFind(QStringLiteral("Section"));
        const auto iy = row.constFind(QStringLiteral("Iy"));
        if (sectionCell == row.constEnd() || *sectionCell != section || iy == row.constEnd())
            continue;
        const std::optional<double> value = ParseNumber(*iy);
        if (value && *value > 0.0)
            return value;
        return std::nullopt;
    }
    return std::nullopt;
}

// Two decimals, no grouping.
QString F(double value)
{
    return FixedDecimalsText(value, 2);
}

} // namespace

QString DeflectionLog(const TableView& pointLoads, const TableView& supports, const QString& sectionDesignation,
                      const SectionCatalogue& steelbeams)
{
    // Checked before anything is read, so an empty table gives this message rather than a reading
    // error.
    if (pointLoads.rowCount() == 0 || supports.rowCount() == 0)
        return QStringLiteral("Fehler: Punktlasten oder Auflagerdaten fehlen.");
    try {
        QList<double> forces, positions;
        QString log;
        ReadPointLoadsAndPositions(pointLoads, forces, positions, log, 2);
        QList<double> supportPositions, supportHeights;
        QStringList supportNames;
        ReadSupportPositions(supports, supportPositions, supportNames, supportHeights);

        // More supports make the beam statically indeterminate: these formulas no longer hold.
        if (supportPositions.size() > 2)
            return QStringLiteral("Fehler: Die Durchbiegung wird nur für einen Balken auf zwei Auflagern berechnet.");
        // Taking the smallest and the largest position makes the span independent of row order.
        // With a single support both iterators point at the same row, so L comes out 0 and the
        // span message is returned.
        const auto [leftmost, rightmost] = std::minmax_element(supportPositions.cbegin(), supportPositions.cend());
        const double left = *leftmost * 1000.0;
        const double L = *rightmost * 1000.0 - left;
        if (L == 0.0)
            return QStringLiteral("Fehler: Die Spannweite zwischen den Auflagern ist 0.");
        const std::optional<double> Iy = secondMomentOfArea(sectionDesignation, steelbeams);
        if (!Iy)
            return kNoIy;

        const double E = 210000.0;
        // Every value written into the log is collected here and checked in one RequireFinite call
        // after the loop; E is a constant and is left out.
        QList<double> shown{L, *Iy};
        const QString n = LineEnd();
        log += QStringLiteral("Elastizitätsmodul (E): ") + PlainNumberText(E) + QStringLiteral(" N/mm²") + n;
        log += QStringLiteral("Flächenträgheitsmoment (Iy): ") + PlainNumberText(*Iy) + QStringLiteral(" mm⁴") + n;
        log += QStringLiteral("Spannweite (L): ") + FormatWithDecimalPlaces(L / 1000.0, 2) + QStringLiteral(" m") + n
               + n;

        double total = 0.0;
        for (qsizetype i = 0; i < forces.size(); ++i) {
            // The factor 1000 turns the table's force and position into N and mm, to match E in
            // N/mm² and Iy in mm⁴.
            const double P = forces[i] * 1000.0;
            // Measured from the left support; beyond either support the load sits on an overhang.
            const double a = positions[i] * 1000.0 - left;
            // A load exactly on a support (a = 0 or a = L) counts as within the span; it gives c =
            // 0 and so δ = 0.
            const bool overhang = a < 0.0 || a > L;
            double delta = 0.0;
            log += QStringLiteral("Berechnung der Durchbiegung für Punktlast ") + QString::number(i + 1)
                   + QStringLiteral(":") + n;
            log += QStringLiteral("  Formel: δ = (P * c * (3 * L² - 4 * c²)) / (48 * E * Iy) zwischen den Auflagern")
                   + n;
            // Both formulas are logged for every load; only the "Eingesetzte Werte" line shows
            // which one was used.
            log += QStringLiteral("  Formel: δ = -(P * d * L²) / (16 * E * Iy) auf dem Kragarm") + n;
            if (overhang) {
                // The load's moment at the support bends the span upward.
                const double d = a < 0.0 ? -a : a - L;
                delta = -(P * d * (L * L)) / (16.0 * E * *Iy);
                log += QStringLiteral("  Eingesetzte Werte: δ = -(") + F(P) + QStringLiteral(" N * ") + F(d)
                       + QStringLiteral(" mm * ") + F(L) + QStringLiteral("² mm²) / (16 * ") + F(E)
                       + QStringLiteral(" N/mm² * ") + F(*Iy) + QStringLiteral(" mm⁴)") + n;
                shown << d;
            } else {
                // c is the distance to the nearer support, so it never exceeds L/2: with L = 6000
                // mm, a = 4000 mm gives c = 2000 mm.
                const double c = std::min(a, L - a);
                delta = (P * c * (3.0 * L * L - 4.0 * c * c)) / (48.0 * E * *Iy);
                log += QStringLiteral("  Eingesetzte Werte: δ = (") + F(P) + QStringLiteral(" N * ") + F(c)
                       + QStringLiteral(" mm * (3 * ") + F(L) + QStringLiteral("² mm² - 4 * ") + F(c)
                       + QStringLiteral("² mm²)) / (48 * ") + F(E) + QStringLiteral(" N/mm² * ") + F(*Iy)
                       + QStringLiteral(" mm⁴)") + n;
                shown << c;
            }
            log += QStringLiteral("  Ergebnis: δ = ") + F(delta) + QStringLiteral(" mm") + n + n;
            // The loads' deflections add by superposition, so the negative overhang terms reduce
            // the total.
            total += delta;
            shown << P << delta << total;
        }
        log += QStringLiteral("Gesamtdurchbiegung: ") + F(total) + QStringLiteral(" mm");
        RequireFinite(shown);
        return log;
    } catch (const QuendrixError& error) {
        return QStringLiteral("Fehler: ") + error.message();
    }
}
