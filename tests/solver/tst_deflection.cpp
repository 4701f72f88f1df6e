/*
 * Tests DeflectionLog, which takes point loads, support rows, a section designation and a section
 * catalogue. It returns either a German log of each load's midspan deflection and their sum, or a
 * single error message. The tables are built from pipe-separated text rows through TableFromLines.
 * The catalogue is a fixture whose "HEA" series holds rows that exercise the Iy lookup. Numeric
 * tests read the results back from the log and compare them with closed forms to within the log's
 * rounding; refusal tests compare the whole log with one message; and one test pins a complete
 * log.
 */
#include "model/numbers.h"
#include "solver/deflection.h"
#include "tableliterals.h"

#include <QTest>
#include <cmath>

// Registers TableData so QTest can use it as a data column type.
Q_DECLARE_METATYPE(TableData)

namespace {

constexpr double E = 210000.0; // N/mm²
// Equal to the Iy of the fixture row that "HEA 300" resolves to, so the closed forms and the log
// use one stiffness.
constexpr double I = 1e8;      // mm⁴, the fixture section "HEA 300"

const QString kMissing = QStringLiteral("Fehler: Punktlasten oder Auflagerdaten fehlen.");
const QString kNoIy = QStringLiteral("Fehler: Iy-Wert konnte nicht abgerufen werden.");
const QString kZeroSpan = QStringLiteral("Fehler: Die Spannweite zwischen den Auflagern ist 0.");
// Returned for three or more supports; fewer than two distinct positions give the zero-span
// message instead.
const QString kTooManySupports =
    QStringLiteral("Fehler: Die Durchbiegung wird nur für einen Balken auf zwei Auflagern berechnet.");

SectionCatalogue fixtureSections()
{
    // The designation is looked up as series "HEA" plus a section cell. The refusal rows show that
    // a row without Iy is skipped, the first row with Iy is used, and an Iy that is zero, negative
    // or not a number is refused.
    SectionCatalogue catalogue;
    catalogue["HEA"] = {
        {{"Section", "100"}, {"Iy", "3492000"}},
        {{"Section", "300"}}, // no Iy: passed over
        {{"Section", "300"}, {"Iy", "100000000"}},
        {{"Section", "300"}, {"Iy", "1"}}, // a later match is never read
        {{"Section", "zero"}, {"Iy", "0"}},
        {{"Section", "negative"}, {"Iy", "-5"}},
        {{"Section", "text"}, {"Iy", "viel"}},
    };
    return catalogue;
}

TableData supports(const QStringList& positions)
{
    QStringList lines;
    for (const QString& x : positions)
        lines.append(QStringLiteral("A%1|%2|0|0||").arg(lines.size() + 1).arg(x));
    return TableFromLines(lines);
}

// "name|force|x|" rows; "[x]" in the last cell for uplift.
TableData loads(const QStringList& lines)
{
    // Forces in kN and positions in metres; the log shows them converted to N and mm.
    return TableFromLines(lines);
}

// Midspan deflection of a simply supported span L under P at a from the left
// support, from the elastic line y(x) = P·b·x·(L² − b² − x²)/(6·L·E·I) on the
// side x ≤ L − b away from the load, b being the load's distance to the nearer
// support (the beam mirrored when the load is left of midspan), at x = L/2.
double elasticLineAtMidspan(double P, double a, double L)
{
    // b is the distance to the nearer support: a = 4500 on L = 6000 gives b = 1500, as does a =
    // 1500.
    const double b = std::min(a, L - a);
    const double x = L / 2.0;
    // For P = 50 kN, a = 1.5 m and L = 6 m: 50e3·1500·3000·(36e6 − 2.25e6 − 9e6)/(6·6000·E·I) ≈
    // 7.37 mm. At a = L/2 the form reduces to P·L³/(48·E·I).
    return P * b * x * (L * L - b * b - x * x) / (6.0 * L * E * I);
}

// The numbers of the result lines and of the total line.
QList<double> results(const QString& log)
{
    QList<double> values;
    // Values come in log order, so the list is each load's δ followed by the total.
    for (const QString& line : log.split(LineEnd())) {
        for (const QString& prefix : {QStringLiteral("  Ergebnis: δ = "), QStringLiteral("Gesamtdurchbiegung: ")})
            if (line.startsWith(prefix))
                values.append(line.mid(prefix.size()).section(u' ', 0, 0).toDouble());
    }
    return values;
}

} // namespace

class TestDeflection : public QObject
{
    Q_OBJECT

private slots:
    // N and mm: P in N, lengths in mm. Expected values from closed forms.
    void midspanDeflection_data()
    {
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("supportRows");
        QTest::addColumn<QList<double>>("expected"); // each load's δ, then the total

        // The span in mm, while the load and support rows give positions in metres.
        const double L = 6000.0;
        const double central = 50e3 * L * L * L / (48.0 * E * I); // P·L³/(48·E·I) = 10.71 mm
        // A load at 3 m on supports at 0 and 6 m sits at midspan. With one load, its δ and the
        // total agree.
        QTest::newRow("central load") << loads({"Fz1|50|3|"}) << supports({"0", "6"})
                                      << QList<double>{central, central};
        const double eccentric = elasticLineAtMidspan(50e3, 1500.0, L);
        QTest::newRow("eccentric load") << loads({"Fz1|50|1.5|"}) << supports({"0", "6"})
                                        << QList<double>{eccentric, eccentric};
        // 4.5 m is 1.5 m from the right support, the mirror of the row before.
        QTest::newRow("mirrored load gives the same") << loads({"Fz1|50|4.5|"}) << supports({"0", "6"})
                                                      << QList<double>{eccentric, eccentric};
        QTest::newRow("two loads add up") << loads({"Fz1|50|1.5|", "Fz2|50|3|"}) << supports({"0", "6"})
                                          << QList<double>{eccentric, central, eccentric + central};
        // The uplift mark flips the sign of the force and so of δ.
        QTest::newRow("uplift is negative") << loads({"Fz1|50|3|[x]"}) << supports({"0", "6"})
                                            << QList<double>{-central, -central};
        // The moment P·d at the support lifts midspan by M·L²/(16·E·I).
        const double lift = -(50e3 * 2000.0) * L * L / (16.0 * E * I);
        QTest::newRow("overhang load lifts midspan") << loads({"Fz1|50|8|"}) << supports({"0", "6"})
                                                     << QList<double>{lift, lift};
        // Supports at 2 and 8 with the load at 0 give the same 6 m span and the same 2 m arm, on
        // the left.
        QTest::newRow("overhang on the left") << loads({"Fz1|50|0|"}) << supports({"2", "8"})
                                              << QList<double>{lift, lift};
        // The rows give the support at 6 first. The results match those of sorted supports, so the
        // span does not depend on row order.
        QTest::newRow("supports out of row order") << loads({"Fz1|50|1.5|", "Fz2|50|8|"}) << supports({"6", "0"})
                                                   << QList<double>{eccentric, lift, eccentric + lift};
        // With supports at 1 and 7, the load at 4 sits at the middle of the span and gives the
        // central value.
        QTest::newRow("span measured from the left support")
            << loads({"Fz1|50|4|"}) << supports({"1", "7"}) << QList<double>{central, central};
        // A load exactly on a support does not deflect midspan, and the total is zero too.
        QTest::newRow("load on a support") << loads({"Fz1|50|6|"}) << supports({"0", "6"})
                                           << QList<double>{0.0, 0.0};
    }
    void midspanDeflection()
    {
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, supportRows);
        QFETCH(QList<double>, expected);
        const QList<double> actual =
            results(DeflectionLog(pointLoads, supportRows, QStringLiteral("HEA 300"), fixtureSections()));
        QCOMPARE(actual.size(), expected.size());
        // A tolerance of half a unit in the log's second decimal, since the results are read back
        // from the printed text.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(std::fabs(actual[i] - expected[i]) <= 0.005,
                     qPrintable(QStringLiteral("%1: %2 instead of %3").arg(i).arg(actual[i]).arg(expected[i])));
    }

    void refusals_data()
    {
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("supportRows");
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QString>("log");
        const TableData load = loads({"Fz1|50|3|"});
        const TableData span = supports({"0", "6"});
        // The support position "x" is invalid, yet the missing-data message comes first, so empty
        // tables are checked before any support is parsed.
        QTest::newRow("no point loads, supports unread") << TableData() << supports({"x", "6"}) << "HEA 300"
                                                         << kMissing;
        QTest::newRow("no supports") << load << TableData() << "HEA 300" << kMissing;
        QTest::newRow("no section chosen") << load << span << "" << kNoIy;
        // The designation is not trimmed: a leading blank makes the lookup fail.
        QTest::newRow("designation with a leading blank") << load << span << " HEA 300" << kNoIy;
        QTest::newRow("series not loaded") << load << span << "HEB 300" << kNoIy;
        QTest::newRow("section not in the series") << load << span << "HEA 320" << kNoIy;
        QTest::newRow("Iy 0") << load << span << "HEA zero" << kNoIy;
        QTest::newRow("Iy below 0") << load << span << "HEA negative" << kNoIy;
        QTest::newRow("Iy not a number") << load << span << "HEA text" << kNoIy;
        // One support, or two at the same place, leaves a span of zero.
        QTest::newRow("one support") << load << supports({"0"}) << "HEA 300" << kZeroSpan;
        QTest::newRow("two supports at one position") << load << supports({"4", "4"}) << "HEA 300" << kZeroSpan;
        // Three rows are refused even though two of them would make a valid span.
        QTest::newRow("three supports") << load << supports({"0", "6", "3"}) << "HEA 300" << kTooManySupports;
        // The error names the row that failed, here the second load after a valid first one.
        QTest::newRow("force not a number") << loads({"Fz1|50|3|", "Fz2|viel|4|"}) << span << "HEA 300"
                                            << "Fehler: Ungültiger Wert für Punktlast Fz2.";
        QTest::newRow("support height not a number") << load << TableFromLines({"A1|0|0|0||", "A2|6|0|hoch||"})
                                                     << "HEA 300" << "Fehler: Ungültiger Wert für Lagerhöhe A2.";
        // 1e306 kN is finite, but its conversion to N already exceeds the double range.
        QTest::newRow("values beyond every number") << loads({"Fz1|1e306|3|"}) << span << "HEA 300"
                                                    << "Fehler: Die Werte sind zu gross für eine Berechnung.";
    }
    void refusals()
    {
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, supportRows);
        QFETCH(QString, designation);
        QFETCH(QString, log);
        QCOMPARE(DeflectionLog(pointLoads, supportRows, designation, fixtureSections()), log);
    }

    void wholeLog()
    {
        const QString log = DeflectionLog(loads({"Fz1|50|3|", "Fz2|12.5|8|[x]"}), supports({"0", "6"}),
                                          QStringLiteral("HEA 300"), fixtureSections());
        // The log has no heading: it opens with the loads as read, with the uplift Fz2 as −12.50
        // kN. Both formulas are printed for every load, and the filled-in line shows which one
        // applies: Fz1 at midspan with c = 3000 mm, and Fz2 on the overhang with d = 8 − 6 = 2 m.
        // Fz2 gives −(−12500·2000·6000²)/(16·E·Iy) ≈ 2.68 mm, and 10.71 + 2.68 = 13.39. The list
        // ends without an empty entry, so the log ends without a line end.
        const QStringList expected{
            "  Fz1: 50.00 kN @ 3.00 m",
            "  Fz2: -12.50 kN @ 8.00 m",
            "Elastizitätsmodul (E): 210000 N/mm²",
            "Flächenträgheitsmoment (Iy): 100000000 mm⁴",
            "Spannweite (L): 6.00 m",
            "",
            "Berechnung der Durchbiegung für Punktlast 1:",
            "  Formel: δ = (P * c * (3 * L² - 4 * c²)) / (48 * E * Iy) zwischen den Auflagern",
            "  Formel: δ = -(P * d * L²) / (16 * E * Iy) auf dem Kragarm",
            "  Eingesetzte Werte: δ = (50000.00 N * 3000.00 mm * (3 * 6000.00² mm² - 4 * 3000.00² mm²)) / "
            "(48 * 210000.00 N/mm² * 100000000.00 mm⁴)",
            "  Ergebnis: δ = 10.71 mm",
            "",
            "Berechnung der Durchbiegung für Punktlast 2:",
            "  Formel: δ = (P * c * (3 * L² - 4 * c²)) / (48 * E * Iy) zwischen den Auflagern",
            "  Formel: δ = -(P * d * L²) / (16 * E * Iy) auf dem Kragarm",
            "  Eingesetzte Werte: δ = -(-12500.00 N * 2000.00 mm * 6000.00² mm²) / "
            "(16 * 210000.00 N/mm² * 100000000.00 mm⁴)",
            "  Ergebnis: δ = 2.68 mm",
            "",
            "Gesamtdurchbiegung: 13.39 mm",
        };
        const QStringList lines = log.split(LineEnd());
        // Line by line first so a failure names the line, then the whole text.
        for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines[i], expected[i]);
        QCOMPARE(log, expected.join(LineEnd()));
    }
};

// Builds main without an application object; the .moc include serves the Q_OBJECT class declared
// here.
QTEST_APPLESS_MAIN(TestDeflection)
#include "tst_deflection.moc"
