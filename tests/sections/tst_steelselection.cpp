/*
 * Tests SteelSectionLog, which takes Vd in kN, Md in kNm, the yield strength and the decimals as
 * text, and a catalogue. It returns a log of the input values, converted values, required Av and
 * Wply and, for each series, the first row that suffices, or a single error line. shippedCatalogue
 * loads the shipped tables once for all tests, and handSearch recomputes the expected section from
 * the CSV files without the program's code. proposals pulls each series' outcome out of the log,
 * so the search can be checked apart from the formatting; the golden test then checks the
 * formatting line by line.
 */
#include "model/numbers.h"
#include "sections/sectionchecks.h"
#include "sections/sectiontables.h"

#include <QFile>
#include <QTest>
#include <cmath>

namespace {

// A refused call returns exactly one of these texts, with no line end after it.
const QString kGuard = QStringLiteral("Fehler: Vd (Maximale Querkraft) und Md (Maximales Moment) dürfen nicht 0 sein.");
const QString kBadYield = QStringLiteral("Fehler: Die Mindeststreckgrenze muss eine Zahl größer als 0 sein.");
const QString kNoFit = QStringLiteral("Kein passender Träger gefunden, der die Anforderungen erfüllt.");
const QString kNoSeries =
    QStringLiteral("Fehler: Es wurden keine gültigen Trägerdaten für die vorgegebenen Typen gefunden.");
const QString kTooLarge = QStringLiteral("Fehler: Die Werte sind zu gross für eine Berechnung.");
// This order, HEA, HEB, HEM, is the order of the results of proposals.
const QString kSeries[] = {QStringLiteral("HEA"), QStringLiteral("HEB"), QStringLiteral("HEM")};

const SectionCatalogue& shippedCatalogue()
{
    // A function-local static: the shipped tables are loaded on first use and then shared by every
    // test; the load messages are dropped.
    static const SectionCatalogue catalogue =
        LoadSteelCatalogue(QStringLiteral(QUENDRIX_SOURCE_DIR "/src/resources")).catalogue;
    return catalogue;
}

// The search as the engineer does it by hand, on the file itself: first row
// with Av >= Vd·1000·1.05·√3/fy and Wply·1000 >= Md·10⁶·1.05/fy.
QString handSearch(const QString& series, double Vd, double Md, double fy)
{
    QFile file(QStringLiteral(QUENDRIX_SOURCE_DIR "/src/resources/Tabellen/") + series + QStringLiteral(".csv"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no file");
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList header = lines.first().trimmed().split(u',');
    // Vd in kN becomes N through 1e3, and Md in kNm becomes Nmm through 1e6; with Vd 50 and fy
    // 355, 50'000 · 1.05 · √3 / 355 = 256.15 mm².
    const double avRequired = Vd * 1e3 * 1.05 * std::sqrt(3.0) / fy;
    const double wplRequired = Md * 1e6 * 1.05 / fy;
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.trimmed().split(u',');
        // Wply in the table is scaled by 1000 before it is compared with the mm³ requirement; Av
        // is compared as it stands.
        if (cells[header.indexOf("Av")].toDouble() >= avRequired
            && cells[header.indexOf("Wply")].toDouble() * 1000.0 >= wplRequired)
            return cells[header.indexOf("Section")];
    }
    // An empty result means no row fits, matching the empty entry of proposals.
    return QString();
}

// The proposal of each series in the log: the line after "Trägertyp: X",
// "" when that series was searched without a fit, "-" when it was not searched.
QStringList proposals(const QString& log)
{
    const QStringList lines = log.split(LineEnd());
    QStringList result;
    for (const QString& series : kSeries) {
        // A series without its "Trägertyp" line was not searched and gives "-".
        const qsizetype at = lines.indexOf(QStringLiteral("Trägertyp: ") + series);
        if (at < 0)
            result.append(QStringLiteral("-"));
        else if (lines.value(at + 2).startsWith(QStringLiteral("    Wirksame Schubfläche (Av): ")))
            result.append(lines.value(at + 1));
        else
            result.append(QString());
    }
    return result;
}

// Every line, the last one included, is followed by a line end, so a list ending in "" rebuilds a
// log ending in two line ends.
QString logText(const QStringList& lines)
{
    return lines.join(LineEnd()) + LineEnd();
}

// Only the three columns the search reads; rows missing some of them are built inline in the
// tests.
SectionRow steelRow(const QString& section, const QString& av, const QString& wply)
{
    return SectionRow{{"Section", section}, {"Av", av}, {"Wply", wply}};
}

} // namespace

class TestSteelSelection : public QObject
{
    Q_OBJECT

private slots:
    void shippedTables_data()
    {
        QTest::addColumn<double>("Vd");
        QTest::addColumn<double>("Md");
        // fy is text as the user types it, so the rows also test how it is parsed.
        QTest::addColumn<QString>("fy");
        QTest::addColumn<QStringList>("expected");
        // Shear governs: bending alone would give 140, 120, 100.
        QTest::newRow("shear governs") << 500.0 << 50.0 << "355" << QStringList{"260", "220", "160"};
        // Vd 1e-9 is small enough that bending alone decides, yet not 0, which would be refused.
        QTest::newRow("bending alone") << 1e-9 << 50.0 << "355" << QStringList{"140", "120", "100"};
        QTest::newRow("light beam at 355") << 10.0 << 2.0 << "355" << QStringList{"100", "100", "100"};
        QTest::newRow("light beam at 235") << 10.0 << 2.0 << "235" << QStringList{"100", "100", "100"};
        QTest::newRow("heavy beam at 355") << 150.0 << 400.0 << "355" << QStringList{"300", "260", "220"};
        QTest::newRow("heavy beam at 235") << 150.0 << 400.0 << "235" << QStringList{"340", "300", "240"};
        // Empty proposals for every series mean the log ends with the no-fit line.
        QTest::newRow("too much shear for every series") << 5000.0 << 50.0 << "355" << QStringList{"", "", ""};
        QTest::newRow("too much moment for every series") << 50.0 << 20000.0 << "355" << QStringList{"", "", ""};
        // Blanks and ".0" are accepted, and the log repeats fy exactly as typed, blanks included.
        QTest::newRow("typed with blanks and decimals") << 150.0 << 400.0 << " 235.0 "
                                                        << QStringList{"340", "300", "240"};
    }
    void shippedTables()
    {
        QFETCH(double, Vd);
        QFETCH(double, Md);
        QFETCH(QString, fy);
        QFETCH(QStringList, expected);
        if (Vd > 0) {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(handSearch(kSeries[i], Vd, Md, fy.toDouble()), expected[i]);
        }

        const QString log = SteelSectionLog(Vd, Md, fy, QStringLiteral("2"), shippedCatalogue());
        QCOMPARE(proposals(log), expected);
        // The no-fit line ends the log exactly when no series has a fitting row.
        QCOMPARE(log.endsWith(kNoFit + LineEnd()), expected == QStringList({"", "", ""}));
        QVERIFY(log.contains(QStringLiteral("  Mindeststreckgrenze (Mpa): ") + fy + LineEnd()));
    }

    // The first row in table order that suffices, equality included.
    void firstFitInTableOrder()
    {
        // Vd 1 kN at this yield strength needs exactly 1 mm², and Md 1 kNm exactly
        // 577.3502691896258 mm³ (both exact in double precision).
        const QString fy = QStringLiteral("1818.653347947321");
        // Vd 1 kN at this fy needs exactly 1 mm², so the two "short" rows fail by one unit in the
        // last digit and "exact" fits by equality.
        QCOMPARE((1.0 * 1000.0 * 1.05) * std::sqrt(3.0) / fy.toDouble(), 1.0);
        QCOMPARE(1.0 * 1e6 * 1.05 / fy.toDouble(), QStringLiteral("0.5773502691896258").toDouble() * 1000.0);

        SectionCatalogue catalogue;
        // "later" would fit too, but the search stops at "exact", the first row that suffices.
        catalogue["HEA"] = {steelRow("Av short", "0.9999999999999999", "1"),
                            steelRow("Wply short", "1", "0.5773502691896257"),
                            steelRow("exact", "1", "0.5773502691896258"), steelRow("later", "2", "2")};
        // The large "900" comes first and is taken: the search does not look for the smallest
        // fitting row.
        catalogue["HEB"] = {steelRow("900", "1e6", "1e6"), steelRow("100", "1", "1")}; // large listed first
        // "bad" follows a fitting row and is never parsed, so its "x" raises no error.
        catalogue["HEM"] = {steelRow("100", "1", "1"), steelRow("bad", "x", "1")};     // never read
        const QString log = SteelSectionLog(1.0, 1.0, fy, QStringLiteral("2"), catalogue);
        QCOMPARE(proposals(log), (QStringList{"exact", "900", "100"}));
        // The last series' Wply of 1 is printed as 1'000.00 mm³, followed by the empty line that
        // ends each series' block.
        QVERIFY(log.endsWith(QStringLiteral("    Plastisches Widerstandsmoment (Wply): 1'000.00 mm³") + LineEnd()
                             + LineEnd()));
    }

    void whichSeriesAreSearched_data()
    {
        // Each entry is "key:value"; an empty value gives the key an empty list, otherwise one row
        // with Av and Wply both set to the value.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("lastLine");
        // Neither an empty catalogue nor series without rows print any series block; both end with
        // the no-series line.
        QTest::newRow("no series") << QStringList() << QStringList{"-", "-", "-"} << kNoSeries;
        QTest::newRow("every series without rows") << QStringList{"HEA:", "HEB:", "HEM:"}
                                                   << QStringList{"-", "-", "-"} << kNoSeries;
        // Av 1 is far below the 256.15 mm² that Vd 50 needs, so HEB is searched without a fit.
        QTest::newRow("only HEB, no fit") << QStringList{"HEB:1"} << QStringList{"-", "", "-"} << kNoFit;
        // Wply 1e9 is printed times 1000, as 1e12 mm³ with apostrophes between thousands.
        QTest::newRow("only HEB, a fit") << QStringList{"HEB:1e9"} << QStringList{"-", "100", "-"}
                                         << QStringLiteral("    Plastisches Widerstandsmoment (Wply): "
                                                           "1'000'000'000'000.00 mm³")
                                                + LineEnd();
        // Keys are matched whole and case-sensitively, so "HEAA" and "hea" do not count as series.
        QTest::newRow("other keys are not series") << QStringList{"HEAA:1e9", "hea:1e9"}
                                                   << QStringList{"-", "-", "-"} << kNoSeries;
    }
    void whichSeriesAreSearched()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, expected);
        QFETCH(QString, lastLine);
        SectionCatalogue catalogue;
        for (const QString& entry : present) {
            // The text after the first colon is the value, the text before it the key.
            const QString value = entry.section(u':', 1);
            catalogue[entry.section(u':', 0, 0)] =
                value.isEmpty() ? QList<SectionRow>() : QList<SectionRow>{steelRow("100", value, value)};
        }
        const QString log = SteelSectionLog(50.0, 100.0, QStringLiteral("355"), QStringLiteral("2"), catalogue);
        QCOMPARE(proposals(log), expected);
        QVERIFY(log.endsWith(lastLine + LineEnd()));
    }

    void refusals_data()
    {
        QTest::addColumn<double>("Vd");
        QTest::addColumn<double>("Md");
        QTest::addColumn<QString>("fy");
        QTest::addColumn<QString>("log");
        // The Vd and Md check comes first, so the bad yield strength is never read or reported.
        QTest::newRow("Vd 0, bad yield strength unread") << 0.0 << 100.0 << "abc" << kGuard;
        QTest::newRow("Md 0") << 50.0 << 0.0 << "355" << kGuard;
        // -0.0 equals 0, so it is refused like 0.
        QTest::newRow("Vd -0") << -0.0 << 100.0 << "355" << kGuard;
        QTest::newRow("yield strength text") << 50.0 << 100.0 << "abc" << kBadYield;
        QTest::newRow("yield strength empty") << 50.0 << 100.0 << "" << kBadYield;
        // A decimal comma is not accepted; only a decimal point is.
        QTest::newRow("yield strength with comma") << 50.0 << 100.0 << "235,5" << kBadYield;
        QTest::newRow("yield strength 0") << 50.0 << 100.0 << "0" << kBadYield;
        QTest::newRow("yield strength -0") << 50.0 << 100.0 << "-0" << kBadYield;
        QTest::newRow("yield strength below 0") << 50.0 << 100.0 << "-235" << kBadYield;
        // "1e999" reads as infinite and is refused as a bad yield strength, not as too large.
        QTest::newRow("yield strength not finite") << 50.0 << 100.0 << "1e999" << kBadYield;
        QTest::newRow("yield strength inf") << 50.0 << 100.0 << "inf" << kBadYield;
        // 1e306 · 1e3 is already beyond the largest double, about 1.8e308.
        QTest::newRow("shear force overflows") << 1e306 << 100.0 << "355" << kTooLarge;
        // 1e303 · 1e6 = 1e309 overflows the same way.
        QTest::newRow("moment overflows") << 50.0 << 1e303 << "355" << kTooLarge;
        // 50'000 · 1.05 · √3 / 1e-305 is about 9.1e309, an overflow, although fy itself is valid.
        QTest::newRow("tiny yield strength overflows") << 50.0 << 100.0 << "1e-305" << kTooLarge;
        // NaN is not equal to 0, so it passes the Vd and Md check and is refused as too large.
        QTest::newRow("shear force nan") << std::nan("") << 100.0 << "355" << kTooLarge;
    }
    void refusals()
    {
        QFETCH(double, Vd);
        QFETCH(double, Md);
        QFETCH(QString, fy);
        QFETCH(QString, log);
        QCOMPARE(SteelSectionLog(Vd, Md, fy, QStringLiteral("2"), shippedCatalogue()), log);
    }

    void faultyTables_data()
    {
        QTest::addColumn<QList<SectionRow>>("rows");
        QTest::addColumn<QString>("log");
        // Missing columns are reported with the series key as the table name.
        QTest::newRow("no Av column") << QList<SectionRow>{{{"Section", "100"}, {"Wply", "1"}}}
                                      << "Fehler: Die Trägertabelle HEA hat keine Spalte \"Av\".";
        // Av 0 cannot fit, yet the missing Wply is reported: both columns are read before the
        // comparison.
        QTest::newRow("no Wply column, read before the test")
            << QList<SectionRow>{{{"Section", "100"}, {"Av", "0"}}}
            << "Fehler: Die Trägertabelle HEA hat keine Spalte \"Wply\".";
        // Rows are counted from 1 among data rows; row 1 (Av 1) does not fit, so row 2 is read and
        // its text fails.
        QTest::newRow("Av not a number in a row that is read")
            << QList<SectionRow>{steelRow("100", "1", "1"), steelRow("120", "viel", "1e9")}
            << "Fehler: Ungültiger Wert für Av in Zeile 2 der Trägertabelle HEA.";
        // The missing "Section" is noticed only once a row fits and its name is needed.
        QTest::newRow("no Section column in the fitting row")
            << QList<SectionRow>{{{"Av", "1e9"}, {"Wply", "1e9"}}}
            << "Fehler: Die Trägertabelle HEA hat keine Spalte \"Section\".";
        // Wply 1e306 times 1000 overflows, so the fitting row is refused as too large.
        QTest::newRow("values beyond every number")
            << QList<SectionRow>{steelRow("100", "1e9", "1e306")} << kTooLarge;
    }
    void faultyTables()
    {
        QFETCH(QList<SectionRow>, rows);
        QFETCH(QString, log);
        SectionCatalogue catalogue;
        catalogue["HEA"] = rows;
        // Only HEA is present, so the error comes from that series alone.
        QCOMPARE(SteelSectionLog(50.0, 100.0, QStringLiteral("355"), QStringLiteral("2"), catalogue), log);
    }

    void goldenLogAtTwoDecimals()
    {
        const QString log = SteelSectionLog(50.0, 100.0, QStringLiteral("355"), QStringLiteral("2"), shippedCatalogue());
        // Av,req = 50'000 · 1.05 · √3 / 355 = 256.148 mm², Wpl,req = 10⁸ · 1.05 / 355 = 295'774.648 mm³.
        const QStringList expected{
            "Eingabewerte: ",
            "  Mindeststreckgrenze (Mpa): 355",
            "  γM1 (Beanspruchbarkeit bei Stabilitätsversagen): 1.05",
            "  Vd (Maximale Querkraft): 50.00 kN",
            "  Md (Maximales Moment): 100.00 kNm",
            "",
            "Umgerechnete Werte: ",
            "  Vd (Maximale Querkraft in N): 50'000.00 N",
            "  Md (Maximales Moment in Nmm): 100'000'000.00 Nmm",
            "",
            "Erforderliche wirksame Schubfläche (Av_ef):",
            "  Formel: (Vd * γM1 * √3) / fy",
            "  Lösungsweg: (50'000.00 * 1.05 * √3) / 355.00 = 256.15 mm²",
            "",
            "Erforderliches plastisches Widerstandsmoment (Wply_ef):",
            "  Formel: (Md * γM1) / fy",
            "  Lösungsweg: (100'000'000.00 * 1.05) / 355.00 = 295'774.65 mm³",
            "",
            "Trägertyp: HEA",
            "180",
            "    Wirksame Schubfläche (Av): 1'447.00 mm²",
            "    Plastisches Widerstandsmoment (Wply): 324'900.00 mm³",
            "",
            "Trägertyp: HEB",
            "160",
            "    Wirksame Schubfläche (Av): 1'759.00 mm²",
            "    Plastisches Widerstandsmoment (Wply): 354'000.00 mm³",
            "",
            "Trägertyp: HEM",
            "120",
            "    Wirksame Schubfläche (Av): 2'115.00 mm²",
            "    Plastisches Widerstandsmoment (Wply): 350'600.00 mm³",
            "",
        };
        // Comparing line by line first points at the first differing line; the whole-text
        // comparison then catches extra lines and the final line end.
        const QStringList lines = log.split(LineEnd());
        for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines[i], expected[i]);
        QCOMPARE(log, logText(expected));
    }

    void decimalsSetting()
    {
        // With 0 decimals the input line still prints γM1 as 1.05, while the worked lines round it
        // to 1 and 295'774.65 to 295'775.
        const QString log = SteelSectionLog(50.0, 100.0, QStringLiteral("355"), QStringLiteral("0"), shippedCatalogue());
        const QStringList lines = log.split(LineEnd());
        QCOMPARE(lines[2], QStringLiteral("  γM1 (Beanspruchbarkeit bei Stabilitätsversagen): 1.05"));
        QCOMPARE(lines[12], QStringLiteral("  Lösungsweg: (50'000 * 1 * √3) / 355 = 256 mm²"));
        QCOMPARE(lines[16], QStringLiteral("  Lösungsweg: (100'000'000 * 1) / 355 = 295'775 mm³"));
        // Decimals that are not a number give only the decimals error line.
        QCOMPARE(SteelSectionLog(50.0, 100.0, QStringLiteral("355"), QStringLiteral("x"), shippedCatalogue()),
                 QStringLiteral("Fehler: Ungültiger Wert für Dezimalstellen."));
    }
};

QTEST_APPLESS_MAIN(TestSteelSelection)
#include "tst_steelselection.moc"
