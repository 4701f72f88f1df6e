/*
 * Turns the largest shear force and moment of a beam into a readable calculation log for a steel
 * or a timber section. The steel check converts kN and kNm to N and Nmm and derives the needed
 * shear area and plastic modulus. It then walks the HEA, HEB and HEM rows of the loaded catalogue
 * for the first row that reaches both. Table faults are thrown as QuendrixError by the helpers in
 * the anonymous namespace and caught once into a single error line. The timber check looks up a
 * built-in strength class, solves for the one missing size from bending and from shear, and rounds
 * the larger value up to a grid.
 */
#include "sections/sectionchecks.h"

#include "model/errors.h"
#include "model/finite.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Both a missing number column and a missing "Section" column of a steel table are reported
// through this one error, which carries the series name and the column name.
QuendrixError missingColumn(const QString& series, const QString& column)
{
    return QuendrixError(ErrorKind::TypeMismatch,
                         QStringLiteral("Die Trägertabelle %1 hat keine Spalte \"%2\".").arg(series, column));
}

// A number cell of a section row; a missing column or a text that is no
// number is an error of the table, named so that the user can mend it.
double numberCell(const SectionRow& row, const QString& column, const QString& series, qsizetype index)
{
    const auto cell = row.constFind(column);
    if (cell == row.constEnd())
        throw missingColumn(series, column);
    const std::optional<double> value = ParseNumber(*cell);
    if (!value)
        throw QuendrixError(ErrorKind::TypeMismatch,
                            QStringLiteral("Ungültiger Wert für %1 in Zeile %2 der Trägertabelle %3.")
                                .arg(column)
                                .arg(index + 1)
                                .arg(series));
    return *value;
}

} // namespace

QString LastCalculationFailedMessage()
{
    return QStringLiteral("Fehler: Die letzte Berechnung ist fehlgeschlagen. Bitte zuerst die Eingaben korrigieren.");
}

QString SteelSectionLog(double Vd, double Md, const QString& yieldStrengthText, const QString& decimalsText,
                        const SectionCatalogue& steelbeams)
{
    // Only an exact zero of either maximum is refused here; the sign is not tested.
    if (Vd == 0.0 || Md == 0.0)
        return QStringLiteral("Fehler: Vd (Maximale Querkraft) und Md (Maximales Moment) dürfen nicht 0 sein.");
    // A yield strength of 0 would make every requirement infinite, a negative one
    // would let the first row of every series pass.
    const std::optional<double> fy = ParseNumber(yieldStrengthText);
    // Written as !(fy > 0) so that a parsed NaN is refused along with zero and negative values.
    if (!fy || !(*fy > 0.0))
        return QStringLiteral("Fehler: Die Mindeststreckgrenze muss eine Zahl größer als 0 sein.");

    // Any QuendrixError raised from here on, for example by numberCell or missingColumn, ends the
    // check with one "Fehler: " line, and the log built so far is dropped.
    try {
        const qint64 decimals = ValidateInteger(decimalsText, QStringLiteral("Dezimalstellen"));
        const auto F = [decimals](double value) { return FormatWithDecimalPlaces(value, decimals); };
        const double gammaM1 = 1.05;
        const double sqrt3 = std::sqrt(3.0);
        // kN becomes N and kNm becomes Nmm, because fy is in N/mm² and the table values are in
        // mm-based units.
        const double VdN = Vd * 1000.0;
        const double MdNmm = Md * 1000000.0;
        // With Vd = 100 kN and fy = 235 N/mm²: 100000 * 1.05 * 1.732 / 235 ≈ 774 mm² of shear area
        // are needed.
        const double Av_ef = VdN * gammaM1 * sqrt3 / *fy;
        // With Md = 50 kNm and fy = 235: 50000000 * 1.05 / 235 ≈ 223404 mm³, so a row needs a Wply
        // of about 223.4 cm³ or more.
        const double Wply_ef = MdNmm * gammaM1 / *fy;
        // The inputs and the derived requirements are checked as a group before any log text is
        // built.
        RequireFinite({Vd, Md, VdN, MdNmm, Av_ef, Wply_ef});

        const QString n = LineEnd();
        QString log;
        log += QStringLiteral("Eingabewerte: ") + n;
        // The yield strength is echoed exactly as typed, not reformatted with the decimals
        // setting.
        log += QStringLiteral("  Mindeststreckgrenze (Mpa): ") + yieldStrengthText + n;
        log += QStringLiteral("  γM1 (Beanspruchbarkeit bei Stabilitätsversagen): 1.05") + n;
        log += QStringLiteral("  Vd (Maximale Querkraft): ") + F(Vd) + QStringLiteral(" kN") + n;
        log += QStringLiteral("  Md (Maximales Moment): ") + F(Md) + QStringLiteral(" kNm") + n + n;
        log += QStringLiteral("Umgerechnete Werte: ") + n;
        log += QStringLiteral("  Vd (Maximale Querkraft in N): ") + F(VdN) + QStringLiteral(" N") + n;
        log += QStringLiteral("  Md (Maximales Moment in Nmm): ") + F(MdNmm) + QStringLiteral(" Nmm") + n + n;
        log += QStringLiteral("Erforderliche wirksame Schubfläche (Av_ef):") + n;
        log += QStringLiteral("  Formel: (Vd * γM1 * √3) / fy") + n;
        log += QStringLiteral("  Lösungsweg: (") + F(VdN) + QStringLiteral(" * ") + F(gammaM1)
               + QStringLiteral(" * √3) / ") + F(*fy) + QStringLiteral(" = ") + F(Av_ef) + QStringLiteral(" mm²") + n
               + n;
        log += QStringLiteral("Erforderliches plastisches Widerstandsmoment (Wply_ef):") + n;
        log += QStringLiteral("  Formel: (Md * γM1) / fy") + n;
        log += QStringLiteral("  Lösungsweg: (") + F(MdNmm) + QStringLiteral(" * ") + F(gammaM1) + QStringLiteral(") / ")
               + F(*fy) + QStringLiteral(" = ") + F(Wply_ef) + QStringLiteral(" mm³") + n + n;

        bool seen = false;
        bool found = false;
        // The inner break ends only the scan of one series, so every series with a sufficient row
        // gets its own proposal, and one log can name an HEA, an HEB and an HEM section.
        for (const QString& series : {QStringLiteral("HEA"), QStringLiteral("HEB"), QStringLiteral("HEM")}) {
            // value() yields an empty list for a series the catalogue lacks, and that series is
            // skipped like one without rows.
            const QList<SectionRow> rows = steelbeams.value(series);
            if (rows.isEmpty())
                continue;
            log += QStringLiteral("Trägertyp: ") + series + n;
            // The tables list their sections from small to large: the first row that suffices is proposed.
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const double Av = numberCell(rows[i], QStringLiteral("Av"), series, i);
                // The table gives Wply in cm³; multiplying by 1000 gives mm³, comparable with
                // Wply_ef.
                const double Wply = numberCell(rows[i], QStringLiteral("Wply"), series, i) * 1000.0;
                // Rows before the first sufficient one are only parsed, and a bad Av or Wply cell
                // after the proposed row is never read.
                if (!(Av >= Av_ef && Wply >= Wply_ef))
                    continue;
                RequireFinite({Av, Wply});
                // The designation is read only for the proposed row, so a table without a
                // "Section" column fails only when one of its rows suffices.
                const auto section = rows[i].constFind(QStringLiteral("Section"));
                if (section == rows[i].constEnd())
                    throw missingColumn(series, QStringLiteral("Section"));
                log += *section + n;
                log += QStringLiteral("    Wirksame Schubfläche (Av): ") + F(Av) + QStringLiteral(" mm²") + n;
                log += QStringLiteral("    Plastisches Widerstandsmoment (Wply): ") + F(Wply) + QStringLiteral(" mm³")
                       + n + n;
                found = true;
                break;
            }
            // seen is set for each non-empty series that was scanned, matched or not, so the
            // no-data error appears only when all three series are absent or empty.
            seen = true;
        }
        if (!seen)
            log += QStringLiteral("Fehler: Es wurden keine gültigen Trägerdaten für die vorgegebenen Typen gefunden.") + n;
        else if (!found)
            log += QStringLiteral("Kein passender Träger gefunden, der die Anforderungen erfüllt.") + n;
        return log;
    } catch (const QuendrixError& error) {
        return QStringLiteral("Fehler: ") + error.message();
    }
}

std::optional<WoodStrengthClass> GetWoodStrengthClass(int index)
{
    // Each entry holds the name, fm,d and fv,d in N/mm²; the position in this array is the index
    // callers pass.
    static const WoodStrengthClass classes[] = {
        {QStringLiteral("C16"), 9.4, 1.5},    {QStringLiteral("C24"), 14.1, 1.5},   {QStringLiteral("C30"), 17.6, 1.5},
        {QStringLiteral("D30"), 17.6, 2.0},   {QStringLiteral("GL20h"), 13.3, 1.8}, {QStringLiteral("GL24c"), 16.0, 1.8},
        {QStringLiteral("GL24h"), 16.0, 1.8}, {QStringLiteral("GL28c"), 18.7, 1.8}, {QStringLiteral("GL28h"), 18.7, 1.8},
        {QStringLiteral("GL32c"), 21.3, 1.8}, {QStringLiteral("GL32h"), 21.3, 1.8},
    };
    // The bound comes from the array size, so the accepted index range follows the number of
    // entries.
    if (index < 0 || index >= static_cast<int>(std::size(classes)))
        return std::nullopt;
    return classes[index];
}

QString TimberSizingLog(double b, double h, double Md, double Vd, int classIndex)
{
    // Refused when neither size is above 0, or when either force is not above 0; two given sizes
    // pass this test but produce no sizing below.
    if ((b <= 0.0 && h <= 0.0) || Md <= 0.0 || Vd <= 0.0)
        return QStringLiteral(
            "Fehler: Entweder Breite oder Höhe und das Moment und die Querkraft müssen größer als 0 sein.");
    const std::optional<WoodStrengthClass> wood = GetWoodStrengthClass(classIndex);
    if (!wood)
        return QStringLiteral("Fehler: Ungültige Holzart ausgewählt.");

    // The order of the operations decides the last bits, and so the size at a grid line.
    const double V_N = Vd * 1e3;
    // shown starts with the force values and collects every number that F formats, so the final
    // AllFinite covers every number that reached the log.
    QList<double> shown{Md, V_N, V_N / 1e3};
    const auto F = [&shown](double value) {
        shown.append(value);
        return FormatWithDecimalPlaces(value, 2);
    };
    // A size that is not given is written as text; because it bypasses F, it is not collected in
    // shown.
    const auto given = [&F](double size) { return size > 0.0 ? F(size) : QStringLiteral("Nicht angegeben"); };
    const QString n = LineEnd();
    QString log;
    log += QStringLiteral("Eingabewerte:") + n;
    log += QStringLiteral("  Gewünschte Breite (b): ") + given(b) + QStringLiteral(" mm") + n;
    log += QStringLiteral("  Gewünschte Höhe (h): ") + given(h) + QStringLiteral(" mm") + n;
    log += QStringLiteral("  Moment (Md): ") + F(Md) + QStringLiteral(" kNm") + n;
    log += QStringLiteral("  Querkraft (Vd): ") + F(V_N / 1e3) + QStringLiteral(" kN") + n;
    log += QStringLiteral("  Holzart: ") + wood->name + n;
    log += QStringLiteral("  Biegefestigkeit (fm,d): ") + F(wood->fmd) + QStringLiteral(" N/mm²") + n;
    log += QStringLiteral("  Schubfestigkeit (fv,d): ") + F(wood->fvd) + QStringLiteral(" N/mm²") + n + n;

    // The width is wanted for a given height, or the height for a given width;
    // with both or neither given the log ends after the input.
    const bool widthWanted = b <= 0.0 && h > 0.0;
    if (widthWanted || (h <= 0.0 && b > 0.0)) {
        // Inside this block, given is the supplied size and shadows the lambda of the same name.
        const double given = widthWanted ? h : b;
        const QString x = widthWanted ? QStringLiteral("b") : QStringLiteral("h");
        double bending = 0.0;
        QString bendingFormula, bendingWay;
        if (widthWanted) {
            const double h2 = std::pow(h, 2);
            // Follows from the rectangular modulus b·h²/6. For example, Md = 10 kNm, C24 (fm,d
            // 14.1) and h = 200 mm give 60000000 / (14.1 * 40000) ≈ 106.38 mm.
            bending = ((Md * 1e6) * 6.0) / (wood->fmd * h2);
            bendingFormula = QStringLiteral("b = (Md * 10⁶ * 6) / (fm,d * h²)");
            bendingWay = QStringLiteral("b = (") + F(Md) + QStringLiteral(" kNm * 10⁶ * 6) / (") + F(wood->fmd)
                         + QStringLiteral(" N/mm² * ") + F(h2) + QStringLiteral(" mm²)");
        } else {
            // The same relation is solved for h, hence the square root.
            bending = std::sqrt(((Md * 1e6) * 6.0) / (wood->fmd * b));
            bendingFormula = QStringLiteral("h = √((Md * 10⁶ * 6) / (fm,d * b))");
            bendingWay = QStringLiteral("h = √((") + F(Md) + QStringLiteral(" kNm * 10⁶ * 6) / (") + F(wood->fmd)
                         + QStringLiteral(" N/mm² * ") + F(b) + QStringLiteral(" mm))");
        }
        // Shear needs 1.5·V / (fv,d · given); the factors 1e3 cancel in value. With Vd = 20 kN,
        // C24 (fv,d 1.5) and h = 200 mm: 30000 / (1.5 * 200) = 100 mm.
        const double shear = ((V_N * 1.5) / ((wood->fvd * given) * 1e3)) * 1e3;
        // Widths come in steps of 20 mm, heights in steps of 40 mm.
        const double grid = widthWanted ? 20.0 : 40.0;
        // The larger requirement governs and is rounded up to the next grid line. In the example,
        // max(106.38, 100) / 20 = 5.32 has a ceiling of 6, so b = 120 mm. A value already on a
        // grid line stays unchanged.
        const double chosen = std::ceil(std::max(bending, shear) / grid) * grid;

        const QString heading = widthWanted ? QStringLiteral("Berechnung der Mindestbreite (b_")
                                            : QStringLiteral("Berechnung der Mindesthöhe (h_");
        const QString forGiven = (widthWanted ? QStringLiteral(" für die gewünschte Höhe (")
                                              : QStringLiteral(" für die gewünschte Breite ("))
                                 + F(given) + QStringLiteral(" mm):");
        log += heading + QStringLiteral("Md)") + forGiven + n;
        log += QStringLiteral("  Formel: ") + bendingFormula + n;
        log += QStringLiteral("  Lösungsweg: ") + bendingWay + n;
        log += QStringLiteral("  Ergebnis: ") + x + QStringLiteral(" = ") + F(bending) + QStringLiteral(" mm") + n + n;
        log += heading + QStringLiteral("Vd)") + forGiven + n;
        // The formula names the supplied dimension: h when the width is wanted, b otherwise.
        log += QStringLiteral("  Formel: ") + x + QStringLiteral(" = (1.5 * Vd) / (") + (widthWanted ? u'h' : u'b')
               + QStringLiteral(" * fv,d * 10³)") + n;
        // This line shows Vd in kN times 1.5, while the result above uses the force in N.
        log += QStringLiteral("  Lösungsweg: ") + x + QStringLiteral(" = (") + F((V_N / 1e3) * 1.5)
               + QStringLiteral(" kN * 10³) / (") + F(given) + QStringLiteral(" mm * ") + F(wood->fvd)
               + QStringLiteral(" N/mm²)") + n;
        log += QStringLiteral("  Ergebnis: ") + x + QStringLiteral(" = ") + F(shear) + QStringLiteral(" mm") + n + n;
        log += (widthWanted ? QStringLiteral("Gewählte endgültige Breite (b): ")
                            : QStringLiteral("Gewählte endgültige Höhe (h): "))
               + F(chosen)
               + (widthWanted ? QStringLiteral(" mm (aufgerundet auf 20er Raster)")
                              : QStringLiteral(" mm (aufgerundet auf 40er Raster)"))
               + n + n;
    }
    // Checked only after the whole log is built; any non-finite value in shown replaces the log
    // with one error line.
    if (!AllFinite(shown))
        return QStringLiteral("Fehler: ") + NotFiniteReason();
    return log;
}
