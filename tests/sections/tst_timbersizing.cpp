/*
 * Tests TimberSizingLog, which sizes a rectangular timber beam. Given a width or a height, a
 * design moment, a shear force and a strength class index, it computes the missing dimension once
 * from bending and once from shear, rounds the larger requirement up to a grid and writes every
 * step as German text. The function returns only that text, so the tests read numbers back out of
 * it by line prefix. That makes the labels, the number format and LineEnd() as separator part of
 * what they check. Data-driven rows cover the sizing arithmetic and the refusals, and fixed tests
 * pin whole logs and the thousands separator.
 */
#include "model/numbers.h"
#include "sections/sectionchecks.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {

// The whole log when a size, the moment or the shear force is not positive. The refusal rows show
// that this check runs before the strength class is looked up.
const QString kRefused =
    QStringLiteral("Fehler: Entweder Breite oder Höhe und das Moment und die Querkraft müssen größer als 0 sein.");
// The whole log for a class index outside 0..10, once the other inputs pass.
const QString kInvalidClass = QStringLiteral("Fehler: Ungültige Holzart ausgewählt.");

// The number after "<prefix>" on the line that starts with it, up to " mm".
QString valueAfter(const QString& log, const QString& prefix)
{
    // Only the first matching line counts, and only its text after the prefix up to the first
    // space. For example, "  Ergebnis: h = 269.32 mm" with the prefix "  Ergebnis: h = " gives
    // "269.32".
    for (const QString& line : log.split(LineEnd()))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).section(u' ', 0, 0);
    // A visible sentinel rather than an empty string, so a missing line shows up plainly in the
    // failed comparison.
    return QStringLiteral("none");
}

} // namespace

class TestTimberSizing : public QObject
{
    Q_OBJECT

private slots:
    // Index i must give the i-th name and its design strengths. GL24c/GL24h, GL28c/GL28h and
    // GL32c/GL32h carry equal values, and -1 and 11, one step past either end, give no class.
    void strengthClasses()
    {
        const QStringList names{"C16",   "C24",   "C30",   "D30",   "GL20h", "GL24c",
                                "GL24h", "GL28c", "GL28h", "GL32c", "GL32h"};
        // fm,d and fv,d in N/mm², in the same order as the names.
        const double fmd[] = {9.4, 14.1, 17.6, 17.6, 13.3, 16.0, 16.0, 18.7, 18.7, 21.3, 21.3};
        const double fvd[] = {1.5, 1.5, 1.5, 2.0, 1.8, 1.8, 1.8, 1.8, 1.8, 1.8, 1.8};
        for (int i = 0; i < names.size(); ++i) {
            const std::optional<WoodStrengthClass> wood = GetWoodStrengthClass(i);
            QVERIFY(wood);
            QCOMPARE(wood->name, names[i]);
            QCOMPARE(wood->fmd, fmd[i]);
            QCOMPARE(wood->fvd, fvd[i]);
        }
        QVERIFY(!GetWoodStrengthClass(-1));
        QVERIFY(!GetWoodStrengthClass(11));
    }

    // Requirements from bending and shear and the size on the grid. Closed forms:
    // width b = 6·Md/(fm,d·h²) and 1.5·Vd/(fv,d·h); height h = √(6·Md/(fm,d·b)) and 1.5·Vd/(fv,d·b).
    void sizing_data()
    {
        // Given b with h = 0 the log computes h, and given h it computes b. The strings are the
        // log's two-decimal results and the rounded size. For C16 (fm,d 9.4, fv,d 1.5) with b =
        // 220, Md = 25 kNm and Vd = 20 kN: h = √(6·25·10⁶/(9.4·220)) = 269.32 and
        // 1.5·20·10³/(1.5·220) = 90.91, and 269.32 rounded up to the 40 mm grid is 280.
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("Md");
        QTest::addColumn<double>("Vd");
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QString>("fromBending");
        QTest::addColumn<QString>("fromShear");
        QTest::addColumn<QString>("chosen");

        QTest::newRow("height, bending governs, C16") << 220.0 << 0.0 << 25.0 << 20.0 << 0 << "269.32" << "90.91"
                                                      << "280.00";
        // Widths round on a 20 mm grid: b = 6·25·10⁶/(14.1·200²) = 265.96 goes up to 280.
        QTest::newRow("width, bending governs, C24") << 0.0 << 200.0 << 25.0 << 20.0 << 1 << "265.96" << "100.00"
                                                     << "280.00";
        // Shear gives 1.5·60·10³/(1.5·200) = 300 exactly, a multiple of 20, so it is kept and not
        // raised by one step.
        QTest::newRow("width, shear on the grid stays") << 0.0 << 200.0 << 5.0 << 60.0 << 1 << "53.19" << "300.00"
                                                        << "300.00";
        // GL24c has fv,d 1.8: 1.5·80·10³/(1.8·100) = 666.67 outweighs 86.60 from bending and rises
        // to 680.
        QTest::newRow("height, shear governs, GL24c") << 100.0 << 0.0 << 2.0 << 80.0 << 5 << "86.60" << "666.67"
                                                      << "680.00";
        // Same strengths as GL24c, so the same numbers.
        QTest::newRow("GL24h sizes as GL24c") << 100.0 << 0.0 << 2.0 << 80.0 << 6 << "86.60" << "666.67"
                                              << "680.00";
        // fv,d 2.0 gives exactly 600, already on the 40 mm grid; fm,d 17.6 gives √(12·10⁶/1760) =
        // 82.57.
        QTest::newRow("D30 shears at 2.0") << 100.0 << 0.0 << 2.0 << 80.0 << 3 << "82.57" << "600.00" << "600.00";
        // Bending governs: √(6·50·10⁶/(21.3·200)) = 265.37 against 1.5·30·10³/(1.8·200) = 125, so
        // 280.
        QTest::newRow("GL32h") << 200.0 << 0.0 << 50.0 << 30.0 << 10 << "265.37" << "125.00" << "280.00";
        // 64.4·10³ is a hair above 64'400 in double precision: the shear width a hair above 460.
        QTest::newRow("no tolerance at the grid") << 0.0 << 140.0 << 1.0 << 64.4 << 1 << "21.71" << "460.00"
                                                  << "480.00";
        // Requirements of 0.11 and 0.05 mm both round up to one grid step, 20 mm.
        QTest::newRow("smallest width") << 0.0 << 200.0 << 0.01 << 0.01 << 1 << "0.11" << "0.05" << "20.00";
        // Likewise for a height, one 40 mm step: √(6·0.01·10⁶/(14.1·100)) = 6.52 becomes 40.
        QTest::newRow("smallest height") << 100.0 << 0.0 << 0.01 << 0.01 << 1 << "6.52" << "0.10" << "40.00";
        // With h = 200 given, the width is the value computed, so a width of -100 changes nothing
        // and the numbers match the C24 width row.
        QTest::newRow("negative width counts as not given") << -100.0 << 200.0 << 25.0 << 20.0 << 1 << "265.96"
                                                            << "100.00" << "280.00";
    }
    void sizing()
    {
        QFETCH(double, b);
        QFETCH(double, h);
        QFETCH(double, Md);
        QFETCH(double, Vd);
        QFETCH(int, classIndex);
        QFETCH(QString, fromBending);
        QFETCH(QString, fromShear);
        QFETCH(QString, chosen);
        const QString log = TimberSizingLog(b, h, Md, Vd, classIndex);
        // Which dimension the log computes follows from h alone, the same rule the negative-width
        // row relies on.
        const QString x = h > 0.0 ? QStringLiteral("b") : QStringLiteral("h");
        QCOMPARE(valueAfter(log, QStringLiteral("  Ergebnis: ") + x + QStringLiteral(" = ")),
                 fromBending); // the first result line is the bending one
        // The shear result is the second result line, and valueAfter would stop at the first. So
        // it is found by what follows it: two line ends and then the chosen-size line.
        QVERIFY(log.contains(QStringLiteral("  Ergebnis: ") + x + QStringLiteral(" = ") + fromShear
                             + QStringLiteral(" mm") + LineEnd() + LineEnd() + QStringLiteral("Gewählte")));
        QCOMPARE(valueAfter(log, QStringLiteral("Gewählte endgültige ")
                                     + (h > 0.0 ? QStringLiteral("Breite (b): ") : QStringLiteral("Höhe (h): "))),
                 chosen);
    }

    void refusals_data()
    {
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("Md");
        QTest::addColumn<double>("Vd");
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QString>("log");
        QTest::newRow("neither size") << 0.0 << 0.0 << 25.0 << 20.0 << 0 << kRefused;
        QTest::newRow("no moment") << 220.0 << 0.0 << 0.0 << 20.0 << 0 << kRefused;
        QTest::newRow("negative moment") << 220.0 << 0.0 << -25.0 << 20.0 << 0 << kRefused;
        QTest::newRow("no shear force") << 220.0 << 0.0 << 25.0 << 0.0 << 0 << kRefused;
        QTest::newRow("negative shear force") << 220.0 << 0.0 << 25.0 << -20.0 << 0 << kRefused;
        // With no size given and an invalid class, the size refusal wins, so the class is checked
        // afterwards.
        QTest::newRow("refusal before the class") << 0.0 << 0.0 << 25.0 << 20.0 << -1 << kRefused;
        // An index of -1 is refused in the same way as one past the end.
        QTest::newRow("no class selected") << 220.0 << 0.0 << 25.0 << 20.0 << -1 << kInvalidClass;
        QTest::newRow("index beyond the classes") << 220.0 << 0.0 << 25.0 << 20.0 << 11 << kInvalidClass;
        // The log's bending formula multiplies Md by 10⁶ and by 6, so 1e305 kNm leaves the double
        // range even though the input is finite.
        QTest::newRow("moment overflows") << 220.0 << 0.0 << 1e305 << 20.0 << 0
                                          << "Fehler: Die Werte sind zu gross für eine Berechnung.";
        // An infinite width passes the "greater than 0" test and is caught by the same overflow
        // message.
        QTest::newRow("width beyond every number") << std::numeric_limits<double>::infinity() << 0.0 << 25.0 << 20.0
                                                   << 0 << "Fehler: Die Werte sind zu gross für eine Berechnung.";
    }
    void refusals()
    {
        QFETCH(double, b);
        QFETCH(double, h);
        QFETCH(double, Md);
        QFETCH(double, Vd);
        QFETCH(int, classIndex);
        QFETCH(QString, log);
        // On a refusal the whole log is the message alone, with no input block and no line end.
        QCOMPARE(TimberSizingLog(b, h, Md, Vd, classIndex), log);
    }

    // The state after start-up: C16, width 220, no height.
    void goldenLogOfTheStartUpState()
    {
        // A missing height prints as "Nicht angegeben", still followed by its unit. The shear line
        // shows 1.5·Vd already multiplied, 30.00 kN for 20 kN. The two empty strings at the end
        // mean the log ends with two line ends.
        const QStringList expected{
            "Eingabewerte:",
            "  Gewünschte Breite (b): 220.00 mm",
            "  Gewünschte Höhe (h): Nicht angegeben mm",
            "  Moment (Md): 25.00 kNm",
            "  Querkraft (Vd): 20.00 kN",
            "  Holzart: C16",
            "  Biegefestigkeit (fm,d): 9.40 N/mm²",
            "  Schubfestigkeit (fv,d): 1.50 N/mm²",
            "",
            "Berechnung der Mindesthöhe (h_Md) für die gewünschte Breite (220.00 mm):",
            "  Formel: h = √((Md * 10⁶ * 6) / (fm,d * b))",
            "  Lösungsweg: h = √((25.00 kNm * 10⁶ * 6) / (9.40 N/mm² * 220.00 mm))",
            "  Ergebnis: h = 269.32 mm",
            "",
            "Berechnung der Mindesthöhe (h_Vd) für die gewünschte Breite (220.00 mm):",
            "  Formel: h = (1.5 * Vd) / (b * fv,d * 10³)",
            "  Lösungsweg: h = (30.00 kN * 10³) / (220.00 mm * 1.50 N/mm²)",
            "  Ergebnis: h = 90.91 mm",
            "",
            "Gewählte endgültige Höhe (h): 280.00 mm (aufgerundet auf 40er Raster)",
            "",
            "",
        };
        const QString log = TimberSizingLog(220.0, 0.0, 25.0, 20.0, 0);
        const QStringList lines = log.split(LineEnd());
        // Compared line by line first, so a failure names the differing line. The full comparison
        // then catches extra lines and the trailing line ends.
        for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines[i], expected[i]);
        QCOMPARE(log, expected.join(LineEnd()));
    }

    void widthLog()
    {
        // The first nine entries are the input block: the heading, seven inputs and a blank.
        // mid(9, 11) takes the two calculations and the choice.
        const QStringList lines = TimberSizingLog(0.0, 200.0, 25.0, 20.0, 1).split(LineEnd());
        // The width log prints h squared, 200² as 40'000.00 mm², with an apostrophe grouping
        // thousands, and rounds on the 20 mm grid.
        QCOMPARE(lines.mid(9, 11), (QStringList{
                                       "Berechnung der Mindestbreite (b_Md) für die gewünschte Höhe (200.00 mm):",
                                       "  Formel: b = (Md * 10⁶ * 6) / (fm,d * h²)",
                                       "  Lösungsweg: b = (25.00 kNm * 10⁶ * 6) / (14.10 N/mm² * 40'000.00 mm²)",
                                       "  Ergebnis: b = 265.96 mm",
                                       "",
                                       "Berechnung der Mindestbreite (b_Vd) für die gewünschte Höhe (200.00 mm):",
                                       "  Formel: b = (1.5 * Vd) / (h * fv,d * 10³)",
                                       "  Lösungsweg: b = (30.00 kN * 10³) / (200.00 mm * 1.50 N/mm²)",
                                       "  Ergebnis: b = 100.00 mm",
                                       "",
                                       "Gewählte endgültige Breite (b): 280.00 mm (aufgerundet auf 20er Raster)",
                                   }));
    }

    void bothSizesGiven()
    {
        // With both sizes positive there is nothing to compute, so the log stops after the input
        // block. Its eight lines and two trailing line ends split into ten entries.
        const QString log = TimberSizingLog(220.0, 300.0, 25.0, 20.0, 0);
        QVERIFY(log.endsWith(QStringLiteral("  Schubfestigkeit (fv,d): 1.50 N/mm²") + LineEnd() + LineEnd()));
        QCOMPARE(log.split(LineEnd()).size(), 10);
        QVERIFY(log.contains(QStringLiteral("  Gewünschte Höhe (h): 300.00 mm")));
    }

    void thousandsSeparator()
    {
        // 1'200.00 appears five times: in the input line, the two calculation headings and the two
        // filled-in formulas. Vd = 50 shows as 75.00 kN after the factor 1.5.
        const QString log = TimberSizingLog(1200.0, 0.0, 100.0, 50.0, 5);
        QCOMPARE(log.count(QStringLiteral("1'200.00")), 5);
        QVERIFY(log.contains(QStringLiteral("  Gewünschte Breite (b): 1'200.00 mm")));
        QVERIFY(log.contains(QStringLiteral("  Lösungsweg: h = √((100.00 kNm * 10⁶ * 6) / (16.00 N/mm² * 1'200.00 mm))")));
        QVERIFY(log.contains(QStringLiteral("  Lösungsweg: h = (75.00 kN * 10³) / (1'200.00 mm * 1.80 N/mm²)")));
    }
};

// QTEST_APPLESS_MAIN builds main without an application object. The .moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestTimberSizing)
#include "tst_timbersizing.moc"
