#include "sections/sectionchecks.h"

#include "model/errors.h"
#include "model/finite.h"
#include "model/numbers.h"

#include <cmath>

namespace {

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
    if (Vd == 0.0 || Md == 0.0)
        return QStringLiteral("Fehler: Vd (Maximale Querkraft) und Md (Maximales Moment) dürfen nicht 0 sein.");
    // A yield strength of 0 would make every requirement infinite, a negative one
    // would let the first row of every series pass.
    const std::optional<double> fy = ParseNumber(yieldStrengthText);
    if (!fy || !(*fy > 0.0))
        return QStringLiteral("Fehler: Die Mindeststreckgrenze muss eine Zahl größer als 0 sein.");

    try {
        const qint64 decimals = ValidateInteger(decimalsText, QStringLiteral("Dezimalstellen"));
        const auto F = [decimals](double value) { return FormatWithDecimalPlaces(value, decimals); };
        const double gammaM1 = 1.05;
        const double sqrt3 = std::sqrt(3.0);
        const double VdN = Vd * 1000.0;
        const double MdNmm = Md * 1000000.0;
        const double Av_ef = VdN * gammaM1 * sqrt3 / *fy;
        const double Wply_ef = MdNmm * gammaM1 / *fy;
        RequireFinite({Vd, Md, VdN, MdNmm, Av_ef, Wply_ef});

        const QString n = LineEnd();
        QString log;
        log += QStringLiteral("Eingabewerte: ") + n;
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
        for (const QString& series : {QStringLiteral("HEA"), QStringLiteral("HEB"), QStringLiteral("HEM")}) {
            const QList<SectionRow> rows = steelbeams.value(series);
            if (rows.isEmpty())
                continue;
            log += QStringLiteral("Trägertyp: ") + series + n;
            // The tables list their sections from small to large: the first row that suffices is proposed.
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const double Av = numberCell(rows[i], QStringLiteral("Av"), series, i);
                const double Wply = numberCell(rows[i], QStringLiteral("Wply"), series, i) * 1000.0;
                if (!(Av >= Av_ef && Wply >= Wply_ef))
                    continue;
                RequireFinite({Av, Wply});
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
