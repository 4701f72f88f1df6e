/*
 * Tests ComputeSupportReactions, which turns tables of distributed, point and horizontal loads and
 * of supports, a decimals setting and an automatic-pivot flag into a ReactionResult. The result
 * holds an outcome, an error message, the total vertical load, the vertical sum, pivot marks per
 * support, the reactions as numbers and as texts, and a German log. The row helpers build
 * TableData rows from cells plus a set of checked column indices, which act as flags for uplift,
 * direction, roller and pivot mark. The data-driven tests pin whole logs, solve each beam in every
 * pivot mode, check the two equilibrium warnings and the fields a failed run sets. The last two
 * tests call CalculateHorizontalSum and HorizontalLoadCouples directly.
 */
#include "model/numbers.h"
#include "solver/momentcouples.h"
#include "solver/supportreactions.h"

#include <QTest>
#include <cmath>

// Registers TableData so QTest can use it as a data column type.
Q_DECLARE_METATYPE(TableData)

namespace {

using Row = TableData::Row;
using Outcome = ReactionResult::Outcome;

// Cells are name, position in metres, a fixed third value, height z, and two empty cells. Column 4
// checked is the roller flag and column 5 the pivot mark, as roller and withPivotMark set them.
Row support(const QString& name, const QString& x, const QString& z = QStringLiteral("0"))
{
    return Row({name, x, QStringLiteral("123"), z, QString(), QString()});
}
// Column 3 checked marks uplift, which the expected sums show turns the force negative.
Row pointLoad(const QString& name, const QString& force, const QString& x, bool uplift = false)
{
    return Row({name, force, x, QString()}, uplift ? QSet<int>{3} : QSet<int>{});
}
// Column 4 checked means the force points right. Unchecked it is taken as leftward, so a "5" shows
// as −5 kN in the sum line.
Row horizontalLoad(const QString& name, const QString& force, const QString& x, const QString& z, bool positive)
{
    return Row({name, force, x, z, QString()}, positive ? QSet<int>{4} : QSet<int>{});
}
// q in kN/m acts from start over length: q = 2 from 0 over 3 m is a 6 kN resultant at 1.5 m.
// Column 4 checked makes it uplift, −6 kN.
Row distributedLoad(const QString& name, const QString& q, const QString& start, const QString& length,
                    bool uplift = false)
{
    return Row({name, q, start, length, QString()}, uplift ? QSet<int>{4} : QSet<int>{});
}

// A "Loslager": a support that takes no horizontal force.
Row roller(Row support)
{
    // The expected warnings show that only when every support carries this flag is the horizontal
    // sum left untaken.
    support.checked.insert(4);
    return support;
}

TableData withPivotMark(TableData supports, int row)
{
    // Column 5 of the given row is the user's pivot mark. A manual run takes that row as pivot and
    // leaves the marks alone, while the automatic mode overrides it.
    supports.rows()[row].checked.insert(5);
    return supports;
}

// Every log line ends with the platform's line end.
QString logText(const QStringList& lines)
{
    // The joined lines plus one final line end, the form every log here has.
    return lines.join(LineEnd()) + LineEnd();
}

// Line by line first, so that a failure names the line.
void compareLog(const QString& actual, const QStringList& expectedLines)
{
    QVERIFY(actual.endsWith(LineEnd()));
    // Drops the final line end before splitting, so the list has no trailing empty entry.
    const QStringList actualLines = actual.chopped(LineEnd().size()).split(LineEnd());
    for (qsizetype i = 0; i < std::min(actualLines.size(), expectedLines.size()); ++i)
        QCOMPARE(actualLines[i], expectedLines[i]);
    // The counts are checked after the loop, which only walks the shorter list.
    QCOMPARE(actualLines.size(), expectedLines.size());
    // The exact text last, which catches any difference the split could hide.
    QCOMPARE(actual, logText(expectedLines));
}

// Each failure row expects this prefix, then the reason, " | Grund: " and a detail that most rows
// leave empty.
const QString kErrorPrefix = QStringLiteral("Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: ");
// The overflow reason with an empty detail.
const QString kNotFinite = QStringLiteral("Die Werte sind zu gross für eine Berechnung. | Grund: ");
// The detail given when two supports share a position.
const QString kCoincidentReason = QStringLiteral(
    "Zwei Auflager an derselben Stelle ergeben keine eindeutigen Auflagerkräfte. "
    "Bitte verschieben Sie eines der beiden Auflager.");

} // namespace

class TestSupportReactions : public QObject
{
    Q_OBJECT

private slots:
    // Whole runs, the log compared line by line. Glyphs are written by code point:
    // U+2211 sum, U+2192/U+2190 right/left, U+21B7/U+21B6 clockwise/anticlockwise,
    // U+2191/U+2193 up/down, U+00D8 the closing mark of the summary line.
    void completeRun_data()
    {
        // The four input tables, the pivot mode, whether pivotMarks is written and its values, the
        // reaction texts in support row order, the total vertical load, and the log without its
        // final line end.
        QTest::addColumn<TableData>("supports");
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("horizontalLoads");
        QTest::addColumn<TableData>("distributedLoads");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("marksWritten");
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<QStringList>("reactionTexts");
        QTest::addColumn<double>("totalLoad");
        QTest::addColumn<QStringList>("log");

        // A 10 m span with one 10 kN load at 2 m, shared by the four pivot rows.
        const TableData beam{support("A", "0"), support("B", "10")};
        const TableData tenAtTwo{pointLoad("Fz1", "10", "2")};
        // About B the load's arm is 2 − 10 = −8 m, giving −80 kNm anticlockwise. So A = −80/−10 =
        // 8 kN, and B takes the rest, 10 − 8 = 2. The ∑V line names the support solved from
        // moments first and the pivot last.
        const QStringList pivotB{
            QStringLiteral("\u2211V: A + B - 10.00 kN = \u00D8"),
            QString(),
            QStringLiteral("\u2211H:"),
            QStringLiteral("  Summe aller horizontalen Kräfte:  = 0.00 kN \u2192"),
            QString(),
            QStringLiteral("\u2211M (DP: B):"),
            QStringLiteral("Drehpunkt: B bei 10.00 m"),
            QStringLiteral("  Fz1: 10.00 kN * -8 m = -80.00 kNm \u21B6"),
            QStringLiteral("  Summe aller Lasten: -80.00 kNm \u21B6"),
            QString(),
            QStringLiteral("Resultate:"),
            QStringLiteral("  A: -80.00 kNm / -10.00 m = 8.00 kN \u2191"),
            QStringLiteral("  B: 10.00 kN - 8.00 kN = 2.00 kN \u2191"),
        };
        // The automatic mode picks B for this beam and writes the marks false for A and true for
        // B.
        QTest::newRow("automatic: the mirrored choice B")
            << beam << tenAtTwo << TableData{} << TableData{} << true << true << QList<bool>{false, true}
            << QStringList{"8", "2"} << 10.0 << pivotB;
        // A manual run with no mark takes A as pivot and writes that mark. The arm is now +2 m, so
        // B = 20/10 = 2 and A = 10 − 2 = 8: the same reactions, another path.
        QTest::newRow("manual, nothing marked: the unmirrored choice A")
            << beam << tenAtTwo << TableData{} << TableData{} << false << true << QList<bool>{true, false}
            << QStringList{"8", "2"} << 10.0
            << QStringList{
                   QStringLiteral("\u2211V: B + A - 10.00 kN = \u00D8"),
                   QString(),
                   QStringLiteral("\u2211H:"),
                   QStringLiteral("  Summe aller horizontalen Kräfte:  = 0.00 kN \u2192"),
                   QString(),
                   QStringLiteral("\u2211M (DP: A):"),
                   QStringLiteral("Drehpunkt: A bei 0.00 m"),
                   QStringLiteral("  Fz1: 10.00 kN * 2 m = 20.00 kNm \u21B7"),
                   QStringLiteral("  Summe aller Lasten: 20.00 kNm \u21B7"),
                   QString(),
                   QStringLiteral("Resultate:"),
                   QStringLiteral("  B: 20.00 kNm / 10.00 m = 2.00 kN \u2191"),
                   QStringLiteral("  A: 10.00 kN - 2.00 kN = 8.00 kN \u2191"),
               };
        // A mark the user set on A does not bind the automatic mode. The run gives the same log as
        // without the mark and writes the marks anew.
        QTest::newRow("automatic moves the user's mark")
            << withPivotMark(beam, 0) << tenAtTwo << TableData{} << TableData{} << true << true
            << QList<bool>{false, true} << QStringList{"8", "2"} << 10.0 << pivotB;
        // In manual mode the marked row B is the pivot and the marks are left as they are. So
        // pivotMarks stays unset while the log matches the automatic one.
        QTest::newRow("manual, B marked: B without touching the marks")
            << withPivotMark(beam, 1) << tenAtTwo << TableData{} << TableData{} << false << false << QList<bool>{}
            << QStringList{"8", "2"} << 10.0 << pivotB;

        // Overhang to the right, an uplift distributed load, a horizontal load at the
        // support height and one above it: both count in the horizontal sum, and both
        // counterforce lines name the support height (0), not the last load's (1).
        QTest::newRow("overhang with uplift and horizontal loads")
            << TableData{support("A", "0"), support("B", "4")} << TableData{pointLoad("Fz1", "10", "6")}
            << TableData{horizontalLoad("Fx1", "5", "1", "0", false), horizontalLoad("Fx2", "2", "2", "1", true)}
            << TableData{distributedLoad("q1", "2", "0", "3", true)} << true << true << QList<bool>{true, false}
            << QStringList{"-9.25", "13.25"} << 4.0
            << QStringList{
                   QStringLiteral("\u2211V: B + A - 4.00 kN = \u00D8"),
                   QString(),
                   QStringLiteral("\u2211H:"),
                   QStringLiteral("  Fx2: 2 kN @ 2 m "),
                   QStringLiteral("  Summe aller horizontalen Kräfte: -5 kN + 2 kN = -3.00 kN \u2190"),
                   QStringLiteral("  Resultierende Gegenkraft: 3.00 kN bei Höhe 0.00 m \u2192"),
                   QString(),
                   QStringLiteral("\u2211M (DP: A):"),
                   QStringLiteral("Drehpunkt: A bei 0.00 m"),
                   QStringLiteral("  Fz1: 10.00 kN * 6 m = 60.00 kNm \u21B7"),
                   QStringLiteral("  Fx2: 2.00 kN * 1 m = 2.00 kNm \u21B7"),
                   QStringLiteral("  Horizontale Gegenkraft: 3.00 kN * 0 m = 0.00 kNm "),
                   QStringLiteral("  q1: -6.00 kN * 1.5 m = -9.00 kNm \u21B6"),
                   QStringLiteral("  Summe aller Lasten: 53.00 kNm \u21B7"),
                   QString(),
                   QStringLiteral("Resultate:"),
                   QStringLiteral("  Horizontale Gegenkraft erforderlich: 3.00 kN bei Höhe 0.00 m \u2192"),
                   QStringLiteral("  B: 53.00 kNm / 4.00 m = 13.25 kN \u2191"),
                   QStringLiteral("  A: 4.00 kN - 13.25 kN = -9.25 kN \u2193"),
               };
        // 3 kN to the right at the support height and 2 kN to the left 0.5 m above it:
        // the supports take 1 kN to the left at their height. About A: 10 kN * 2 m and
        // -2 kN * 0.5 m give 19 kNm, so B = 1.9 kN and A = 8.1 kN.
        QTest::newRow("every horizontal load counts, the counterforce at the support")
            << beam << tenAtTwo
            << TableData{horizontalLoad("Fx1", "3", "1", "0", true), horizontalLoad("Fx2", "2", "4", "0.5", false)}
            << TableData{} << false << true << QList<bool>{true, false} << QStringList{"8.1", "1.9"} << 10.0
            << QStringList{
                   QStringLiteral("\u2211V: B + A - 10.00 kN = \u00D8"),
                   QString(),
                   QStringLiteral("\u2211H:"),
                   QStringLiteral("  Fx2: -2 kN @ 4 m "),
                   QStringLiteral("  Summe aller horizontalen Kräfte: 3 kN + -2 kN = 1.00 kN \u2192"),
                   QStringLiteral("  Resultierende Gegenkraft: -1.00 kN bei Höhe 0.00 m \u2190"),
                   QString(),
                   QStringLiteral("\u2211M (DP: A):"),
                   QStringLiteral("Drehpunkt: A bei 0.00 m"),
                   QStringLiteral("  Fz1: 10.00 kN * 2 m = 20.00 kNm \u21B7"),
                   QStringLiteral("  Fx2: -2.00 kN * 0.5 m = -1.00 kNm \u21B6"),
                   QStringLiteral("  Horizontale Gegenkraft: -1.00 kN * 0 m = 0.00 kNm "),
                   QStringLiteral("  Summe aller Lasten: 19.00 kNm \u21B7"),
                   QString(),
                   QStringLiteral("Resultate:"),
                   QStringLiteral("  Horizontale Gegenkraft erforderlich: -1.00 kN bei Höhe 0.00 m \u2190"),
                   QStringLiteral("  B: 19.00 kNm / 10.00 m = 1.90 kN \u2191"),
                   QStringLiteral("  A: 10.00 kN - 1.90 kN = 8.10 kN \u2191"),
               };
        // Supports at height 1, 5 kN to the right at height 2: the load's 5 kNm is the
        // whole moment, the counterforce at the support height adds none. A couple of
        // 0.5 kN over the 10 m span balances it.
        QTest::newRow("a load above raised supports: the counterforce adds no moment")
            << TableData{support("A", "0", "1"), support("B", "10", "1")} << TableData{}
            << TableData{horizontalLoad("Fx1", "5", "3", "2", true)} << TableData{} << false << true
            << QList<bool>{true, false} << QStringList{"-0.5", "0.5"} << 0.0
            << QStringList{
                   QStringLiteral("\u2211V: B + A - 0.00 kN = \u00D8"),
                   QString(),
                   QStringLiteral("\u2211H:"),
                   QStringLiteral("  Fx1: 5 kN @ 3 m "),
                   QStringLiteral("  Summe aller horizontalen Kräfte: 5 kN = 5.00 kN \u2192"),
                   QStringLiteral("  Resultierende Gegenkraft: -5.00 kN bei Höhe 1.00 m \u2190"),
                   QString(),
                   QStringLiteral("\u2211M (DP: A):"),
                   QStringLiteral("Drehpunkt: A bei 0.00 m"),
                   QStringLiteral("  Fx1: 5.00 kN * 1 m = 5.00 kNm \u21B7"),
                   QStringLiteral("  Horizontale Gegenkraft: -5.00 kN * 0 m = 0.00 kNm "),
                   QStringLiteral("  Summe aller Lasten: 5.00 kNm \u21B7"),
                   QString(),
                   QStringLiteral("Resultate:"),
                   QStringLiteral("  Horizontale Gegenkraft erforderlich: -5.00 kN bei Höhe 1.00 m \u2190"),
                   QStringLiteral("  B: 5.00 kNm / 10.00 m = 0.50 kN \u2191"),
                   QStringLiteral("  A: 0.00 kN - 0.50 kN = -0.50 kN \u2193"),
               };
        // Rollers only: the reactions are those of the beam, but nothing takes the 3 kN.
        QTest::newRow("rollers only under a horizontal load")
            << TableData{roller(support("A", "0")), roller(support("B", "10"))} << tenAtTwo
            << TableData{horizontalLoad("Fx1", "3", "5", "0", true)} << TableData{} << true << true
            << QList<bool>{false, true} << QStringList{"8", "2"} << 10.0
            << QStringList{
                   QStringLiteral("\u2211V: A + B - 10.00 kN = \u00D8"),
                   QString(),
                   QStringLiteral("\u2211H:"),
                   QStringLiteral("  Summe aller horizontalen Kräfte: 3 kN = 3.00 kN \u2192"),
                   QStringLiteral("  Resultierende Gegenkraft: -3.00 kN bei Höhe 0.00 m \u2190"),
                   QString(),
                   QStringLiteral("\u2211M (DP: B):"),
                   QStringLiteral("Drehpunkt: B bei 10.00 m"),
                   QStringLiteral("  Fz1: 10.00 kN * -8 m = -80.00 kNm \u21B6"),
                   QStringLiteral("  Horizontale Gegenkraft: -3.00 kN * 0 m = 0.00 kNm "),
                   QStringLiteral("  Summe aller Lasten: -80.00 kNm \u21B6"),
                   QString(),
                   QStringLiteral("Resultate:"),
                   QStringLiteral("  Horizontale Gegenkraft erforderlich: -3.00 kN bei Höhe 0.00 m \u2190"),
                   QStringLiteral("  A: -80.00 kNm / -10.00 m = 8.00 kN \u2191"),
                   QStringLiteral("  B: 10.00 kN - 8.00 kN = 2.00 kN \u2191"),
                   QString(),
                   QStringLiteral("Achtung: Alle Auflager sind Loslager; die horizontale Kraft von 3.00 kN kann "
                                  "nicht aufgenommen werden; der Balken ist nicht im Gleichgewicht."),
               };
        // A single support carries the whole vertical load, listed as the total minus 0.00 kN. Its
        // moment of 12·(1 − 3) = −24 kNm stays unbalanced, so after an empty line a warning
        // follows the results.
        QTest::newRow("one support takes the whole load")
            << TableData{support("Az1", "3")} << TableData{pointLoad("Fz1", "12", "1")} << TableData{}
            << TableData{} << true << true << QList<bool>{true} << QStringList{"12"} << 12.0
            << QStringList{
                   QStringLiteral("\u2211V: Az1 - 12.00 kN = \u00D8"),
                   QString(),
                   QStringLiteral("\u2211H:"),
                   QStringLiteral("  Summe aller horizontalen Kräfte:  = 0.00 kN \u2192"),
                   QString(),
                   QStringLiteral("\u2211M (DP: Az1):"),
                   QStringLiteral("Drehpunkt: Az1 bei 3.00 m"),
                   QStringLiteral("  Fz1: 12.00 kN * -2 m = -24.00 kNm \u21B6"),
                   QStringLiteral("  Summe aller Lasten: -24.00 kNm \u21B6"),
                   QString(),
                   QStringLiteral("Resultate:"),
                   QStringLiteral("  Az1: 12.00 kN - 0.00 kN = 12.00 kN \u2191"),
                   QString(),
                   QStringLiteral("Achtung: Ein einzelnes Auflager kann das Moment von -24.00 kNm nicht aufnehmen; "
                                  "der Balken ist nicht im Gleichgewicht."),
               };
    }
    void completeRun()
    {
        QFETCH(TableData, supports);
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, horizontalLoads);
        QFETCH(TableData, distributedLoads);
        QFETCH(bool, automatic);
        QFETCH(bool, marksWritten);
        QFETCH(QList<bool>, marks);
        QFETCH(QStringList, reactionTexts);
        QFETCH(double, totalLoad);
        QFETCH(QStringList, log);

        // The decimals setting "2" sets the digits of the log's formatted numbers.
        const ReactionResult r = ComputeSupportReactions(distributedLoads, pointLoads, supports, horizontalLoads,
                                                         QStringLiteral("2"), automatic);
        QCOMPARE(r.outcome, Outcome::Completed);
        QVERIFY(r.errorMessage.isEmpty());
        // pivotMarks is written in the automatic rows and in the manual row without a mark. The
        // manual row with B marked leaves it unset.
        QCOMPARE(r.pivotMarks.has_value(), marksWritten);
        if (marksWritten)
            QCOMPARE(*r.pivotMarks, marks);
        QVERIFY(r.reactionTexts);
        // Texts are unrounded numbers in support row order. In the overhang row the total is 10 −
        // 2·3 = 4 kN, and the moments about A are 10·6 + 2·1 + 3·0 − 6·1.5 = 53 kNm, so B = 53/4 =
        // 13.25 and A = 4 − 13.25 = −9.25.
        QCOMPARE(*r.reactionTexts, reactionTexts);
        QCOMPARE(r.totalLoad, std::optional<double>(totalLoad));
        // A completed run gives the vertical sum the same value as the total load. In the
        // raised-supports row no vertical load acts, so both are 0 while the 5 kNm couple gives B
        // = 0.5 and A = −0.5.
        QCOMPARE(r.summeVertikalerKraefte, std::optional<double>(totalLoad));
        QVERIFY(r.log);
        // In the rollers-only row the reactions are the plain beam's. The warning about the 3 kN
        // that nothing takes follows the results after an empty line.
        compareLog(*r.log, log);
    }

    // Expected reactions from equilibrium by hand (R = P·b/L, moments about the
    // other support, resultants of distributed loads at their middle), each beam
    // solved about every pivot the modes can give.
    void equilibrium_data()
    {
        // Reactions in support row order; totalLoad is the signed vertical sum.
        QTest::addColumn<TableData>("supports");
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("horizontalLoads");
        QTest::addColumn<TableData>("distributedLoads");
        QTest::addColumn<QList<double>>("reactions");
        QTest::addColumn<double>("totalLoad");

        const TableData span10{support("A", "0"), support("B", "10")};
        const TableData none;
        // B = 10·2/10 = 2 kN and A = 8 kN.
        QTest::newRow("simple span") << span10 << TableData{pointLoad("Fz1", "10", "2")} << none << none
                                     << QList<double>{8, 2} << 10.0;
        // The rows are in reverse order, and the reactions follow the rows, so B's 2 comes first.
        QTest::newRow("rows not sorted by position")
            << TableData{support("B", "10"), support("A", "0")} << TableData{pointLoad("Fz1", "10", "2")} << none
            << none << QList<double>{2, 8} << 10.0;
        // Moments about A: 10·6 = 60 kNm over the 4 m span give B = 15, and A = 10 − 15 = −5 pulls
        // down.
        QTest::newRow("overhang right: 10 kN at 6 over a 4 m span")
            << TableData{support("A", "0"), support("B", "4")} << TableData{pointLoad("Fz1", "10", "6")} << none
            << none << QList<double>{-5, 15} << 10.0;
        // About A at 2 m: 12·(0 − 2) = −24 kNm over 4 m gives B = −6, and A = 12 + 6 = 18.
        QTest::newRow("overhang left: 12 kN at 0 over supports at 2 and 6")
            << TableData{support("A", "2"), support("B", "6")} << TableData{pointLoad("Fz1", "12", "0")} << none
            << none << QList<double>{18, -6} << 12.0;
        // −10 at 2 and 20 at 5 give −20 + 100 = 80 kNm about A, so B = 8, A = 10 − 8 = 2, and the
        // total is 10.
        QTest::newRow("uplift point load")
            << span10 << TableData{pointLoad("Fz1", "10", "2", true), pointLoad("Fz2", "20", "5")} << none << none
            << QList<double>{2, 8} << 10.0;
        // Uplift alone makes the total and both reactions negative.
        QTest::newRow("uplift only") << span10 << TableData{pointLoad("Fz1", "10", "2", true)} << none << none
                                     << QList<double>{-8, -2} << -10.0;
        // 5 kN/m over 8 m is 40 kN at 4 m, 20 to each support.
        QTest::newRow("distributed load over the span")
            << TableData{support("A", "0"), support("B", "8")} << none << none
            << TableData{distributedLoad("q1", "5", "0", "8")} << QList<double>{20, 20} << 40.0;
        // 4 kN/m from 6 m over 4 m is 16 kN at 8 m: B = 16·8/10 = 12.8 and A = 3.2.
        QTest::newRow("distributed load on part of the span")
            << span10 << none << none << TableData{distributedLoad("q1", "4", "6", "4")} << QList<double>{3.2, 12.8}
            << 16.0;
        // The same load as uplift: every sign flips.
        QTest::newRow("distributed uplift")
            << span10 << none << none << TableData{distributedLoad("q1", "4", "6", "4", true)}
            << QList<double>{-3.2, -12.8} << -16.0;
        // 10 kN plus 2·2 = 4 kN: the single support takes 14, whatever the moment.
        QTest::newRow("single support takes everything")
            << TableData{support("A", "3")} << TableData{pointLoad("Fz1", "10", "1")} << none
            << TableData{distributedLoad("q1", "2", "0", "2")} << QList<double>{14} << 14.0;
        QTest::newRow("load on the left support") << span10 << TableData{pointLoad("Fz1", "10", "0")} << none
                                                  << none << QList<double>{10, 0} << 10.0;
        QTest::newRow("load on the right support") << span10 << TableData{pointLoad("Fz1", "10", "10")} << none
                                                   << none << QList<double>{0, 10} << 10.0;
        // 1/3 and 2/3 have no exact decimal form. The texts must still read back to the very
        // doubles, and the values must match to 1e-12 relative.
        QTest::newRow("thirds") << TableData{support("A", "0"), support("B", "3")}
                                << TableData{pointLoad("Fz1", "1", "1")} << none << none
                                << QList<double>{2.0 / 3.0, 1.0 / 3.0} << 1.0;
        // At the supports' height the 5 kN has no arm, so the reactions stay 5 and 5.
        QTest::newRow("horizontal load at the support height: no moment")
            << span10 << TableData{pointLoad("Fz1", "10", "5")}
            << TableData{horizontalLoad("Fx1", "5", "3", "0", true)} << none << QList<double>{5, 5} << 10.0;
        // 4 kN to the right at 2.5 m above the axis: 10 kNm clockwise, a couple of ±1 kN.
        QTest::newRow("horizontal load above the support height, right")
            << span10 << none << TableData{horizontalLoad("Fx1", "4", "3", "2.5", true)} << none
            << QList<double>{-1, 1} << 0.0;
        // Mirrored: 4 kN to the left gives −10 kNm, and the couple turns over, A = 1 and B = −1.
        QTest::newRow("horizontal load above the support height, left")
            << span10 << none << TableData{horizontalLoad("Fx1", "4", "3", "2.5", false)} << none
            << QList<double>{1, -1} << 0.0;
        // At the height of the raised support B the load goes straight into B.
        QTest::newRow("horizontal load at a raised support's height")
            << TableData{support("A", "0", "0"), support("B", "10", "1")} << TableData{pointLoad("Fz1", "10", "5")}
            << TableData{horizontalLoad("Fx1", "3", "4", "1", true)} << none << QList<double>{5, 5} << 10.0;
    }
    // In the raised-support row the load acts at B's height 1. The counterforce acts at that
    // height too, being the last load at a support height, so the two moments cancel and the
    // reactions are the point load's 5 and 5.
    void equilibrium()
    {
        QFETCH(TableData, supports);
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, horizontalLoads);
        QFETCH(TableData, distributedLoads);
        QFETCH(QList<double>, reactions);
        QFETCH(double, totalLoad);

        // Each beam runs in three pivot modes; the reactions must not depend on which support is
        // the pivot.
        struct Mode
        {
            const char* name;
            bool automatic;
            bool lastRowMarked;
        };
        for (const Mode mode : {Mode{"automatic", true, false}, Mode{"manual, unmarked", false, false},
                                Mode{"manual, last row marked", false, true}}) {
            // Marking the last row makes the manual run use B where the unmarked manual run uses
            // A, so with two supports both pivots are tried.
            const TableData table =
                mode.lastRowMarked ? withPivotMark(supports, supports.rowCount() - 1) : supports;
            const ReactionResult r = ComputeSupportReactions(distributedLoads, pointLoads, table, horizontalLoads,
                                                             QStringLiteral("2"), mode.automatic);
            QVERIFY2(r.outcome == Outcome::Completed, mode.name);
            QVERIFY2(r.reactionTexts && r.reactionTexts->size() == reactions.size(), mode.name);
            QCOMPARE(r.reactions.size(), reactions.size());
            for (qsizetype i = 0; i < reactions.size(); ++i) {
                const QString& text = r.reactionTexts->at(i);
                // The text is the shared format: it reads back as exactly the computed double.
                const std::optional<double> readBack = ParseNumber(text);
                QVERIFY2(readBack && *readBack == r.reactions[i], qPrintable(text));
                // No grouping apostrophe and no blank, unlike the formatted numbers of the log.
                QVERIFY2(!text.contains(u'\'') && !text.contains(u' '), qPrintable(text));
                // A relative tolerance of 1e-12, or an absolute one for values below 1.
                QVERIFY2(std::fabs(r.reactions[i] - reactions[i]) <= 1e-12 * std::max(1.0, std::fabs(reactions[i])),
                         qPrintable(QStringLiteral("%1, row %2: %3").arg(mode.name).arg(i).arg(text)));
            }
            QVERIFY(r.totalLoad && std::fabs(*r.totalLoad - totalLoad) < 1e-12);
            QCOMPARE(r.summeVertikalerKraefte, r.totalLoad);
            // Marks are written by the automatic and the unmarked manual runs, and the test then
            // requires exactly one true entry. A manual run with a marked row writes none.
            QCOMPARE(r.pivotMarks.has_value(), !mode.lastRowMarked);
            if (r.pivotMarks)
                QCOMPARE(r.pivotMarks->count(true), 1);
        }
    }

    // One support takes the whole vertical load but no moment: a moment sum that is
    // more than rounding of its terms is a beam out of equilibrium, and the log says so.
    void singleSupportAndItsMoment_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("distributedLoads");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<double>("reaction");
        QTest::addColumn<QString>("warning");

        // The moment is formatted with the decimals setting and thousands grouping.
        const QString warning = QStringLiteral(
            "Achtung: Ein einzelnes Auflager kann das Moment von %1 kNm nicht aufnehmen; der Balken ist nicht im "
            "Gleichgewicht.");
        // 12 kN at 1 m about the support at 3 m: 12·(1 − 3) = −24 kNm.
        QTest::newRow("a load beside the support") << "3" << TableData{pointLoad("Fz1", "12", "1")} << TableData{}
                                                   << "2" << 12.0 << warning.arg("-24.00");
        // With decimals "0", 1234.5·(5 − 3) = 2469 prints as 2'469, with the grouping apostrophe.
        QTest::newRow("formatted with the decimals setting")
            << "3" << TableData{pointLoad("Fz1", "1234.5", "5")} << TableData{} << "0" << 1234.5
            << warning.arg("2'469");
        // 10·(1 − 3) + 10·(5 − 3) = 0, so no warning.
        QTest::newRow("balanced loads") << "3" << TableData{pointLoad("Fz1", "10", "1"), pointLoad("Fz2", "10", "5")}
                                        << TableData{} << "2" << 20.0 << QString();
        // -0.19999999999999998 + 0.2: a sum of 2.8e-17 kNm is rounding, not a moment.
        QTest::newRow("balanced within rounding")
            << "0.3" << TableData{pointLoad("Fz1", "1", "0.1"), pointLoad("Fz2", "1", "0.5")} << TableData{} << "2"
            << 2.0 << QString();
        // 2 kN/m over 0 to 6 m has its 12 kN resultant at 3 m, on the support, so there is no
        // moment.
        QTest::newRow("distributed load centred on the support")
            << "3" << TableData{} << TableData{distributedLoad("q1", "2", "0", "6")} << "2" << 12.0 << QString();
    }
    void singleSupportAndItsMoment()
    {
        QFETCH(QString, position);
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, distributedLoads);
        QFETCH(QString, decimals);
        QFETCH(double, reaction);
        QFETCH(QString, warning);

        // Automatic mode, one support at the row's position, and no horizontal loads.
        const ReactionResult r = ComputeSupportReactions(distributedLoads, pointLoads,
                                                         TableData{support("A", position)}, TableData{}, decimals, true);
        QCOMPARE(r.outcome, Outcome::Completed);
        QCOMPARE(r.reactions, QList<double>{reaction});
        QVERIFY(r.log);
        const QStringList lines = r.log->chopped(LineEnd().size()).split(LineEnd());
        // Without a warning the log ends with the support's result line. With one, the result
        // line, an empty line and the warning close it.
        if (warning.isEmpty()) {
            QVERIFY2(lines.last().startsWith(QStringLiteral("  A: ")), qPrintable(lines.last()));
            QVERIFY(!r.log->contains(QStringLiteral("Achtung")));
        } else {
            QCOMPARE(lines.last(), warning);
            QCOMPARE(lines.at(lines.size() - 2), QString());
            QVERIFY2(lines.at(lines.size() - 3).startsWith(QStringLiteral("  A: ")), qPrintable(lines.last()));
        }
    }

    // A roller takes no horizontal force: with rollers only, a horizontal sum that is more than
    // rounding leaves the beam out of equilibrium, and the log says so below the results.
    void rollersOnlyAndTheHorizontalSum_data()
    {
        QTest::addColumn<TableData>("supports");
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("horizontalLoads");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QStringList>("warnings"); // the lines after the last result, in order

        const QString rollers = QStringLiteral(
            "Achtung: Alle Auflager sind Loslager; die horizontale Kraft von %1 kN kann nicht aufgenommen werden; "
            "der Balken ist nicht im Gleichgewicht.");
        // Both supports are rollers, so neither takes horizontal force.
        const TableData bothRollers{roller(support("A", "0")), roller(support("B", "10"))};
        const TableData tenAtFive{pointLoad("Fz1", "10", "5")};
        const TableData threeRight{horizontalLoad("Fx1", "3", "5", "0", true)};
        // −1.5 − 1 = −2.50 kN. The warning keeps the sum's sign, and the load above the supports
        // counts like the one at their height.
        QTest::newRow("left: the sum's sign")
            << bothRollers << tenAtFive
            << TableData{horizontalLoad("Fx1", "1.5", "2", "0", false), horizontalLoad("Fx2", "1", "7", "0.5", false)}
            << "2" << QStringList{QString(), rollers.arg("-2.50")};
        // Decimals "1" with grouping: 1'234.5.
        QTest::newRow("formatted with the decimals setting")
            << bothRollers << tenAtFive << TableData{horizontalLoad("Fx1", "1234.5", "5", "0", true)} << "1"
            << QStringList{QString(), rollers.arg("1'234.5")};
        // One fixed support takes the horizontal sum, so there is no warning; both orders are
        // tried.
        QTest::newRow("one fixed support takes it")
            << TableData{roller(support("A", "0")), support("B", "10")} << tenAtFive << threeRight << "2"
            << QStringList{};
        QTest::newRow("the other one fixed")
            << TableData{support("A", "0"), roller(support("B", "10"))} << tenAtFive << threeRight << "2"
            << QStringList{};
        // Without horizontal loads there is nothing for the rollers to take.
        QTest::newRow("no horizontal load") << bothRollers << tenAtFive << TableData{} << "2" << QStringList{};
        // The sum is exactly 0, so there is nothing to take.
        QTest::newRow("horizontal loads that cancel")
            << bothRollers << tenAtFive
            << TableData{horizontalLoad("Fx1", "3", "2", "0", true), horizontalLoad("Fx2", "3", "8", "0", false)}
            << "2" << QStringList{};
        // 0.1 + 0.2 - 0.3 leaves 5.6e-17 kN: rounding, not a force.
        QTest::newRow("cancelling within rounding")
            << bothRollers << tenAtFive
            << TableData{horizontalLoad("Fx1", "0.1", "2", "0", true), horizontalLoad("Fx2", "0.2", "4", "0", true),
                         horizontalLoad("Fx3", "0.3", "8", "0", false)}
            << "2" << QStringList{};
        // 12 kN at 1 beside the roller at 3: -24 kNm that it cannot hold either.
        QTest::newRow("one roller alone: both warnings")
            << TableData{roller(support("A", "3"))} << TableData{pointLoad("Fz1", "12", "1")} << threeRight << "2"
            << QStringList{QString(),
                           QStringLiteral("Achtung: Ein einzelnes Auflager kann das Moment von -24.00 kNm nicht "
                                          "aufnehmen; der Balken ist nicht im Gleichgewicht."),
                           QString(), rollers.arg("3.00")};
        // 10 kN at the support's own position makes no moment, and a fixed support takes the 3 kN,
        // so there is no warning.
        QTest::newRow("one fixed support alone") << TableData{support("A", "5")} << tenAtFive << threeRight << "2"
                                                 << QStringList{};
    }
    void rollersOnlyAndTheHorizontalSum()
    {
        QFETCH(TableData, supports);
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, horizontalLoads);
        QFETCH(QString, decimals);
        QFETCH(QStringList, warnings);

        // No distributed loads, automatic mode.
        const ReactionResult r =
            ComputeSupportReactions(TableData{}, pointLoads, supports, horizontalLoads, decimals, true);
        QCOMPARE(r.outcome, Outcome::Completed);
        QVERIFY(r.log);
        const QStringList lines = r.log->chopped(LineEnd().size()).split(LineEnd());
        // The warnings are located relative to the "Resultate:" line.
        const qsizetype results = lines.indexOf(QStringLiteral("Resultate:"));
        QVERIFY(results > 0);
        // The results: an optional counterforce line, then one line per support.
        qsizetype last = results + supports.rowCount();
        if (lines.at(results + 1).startsWith(QStringLiteral("  Horizontale Gegenkraft erforderlich: ")))
            ++last;
        // The computed last line must still be a result line, indented by two blanks.
        QVERIFY2(lines.at(last).startsWith(QStringLiteral("  ")), qPrintable(lines.at(last)));
        // Everything after the last result must be exactly the listed warnings. When both apply,
        // the moment warning comes before the roller warning.
        QCOMPARE(lines.mid(last + 1), warnings);
    }

    void largeReactionIsPlainText()
    {
        const ReactionResult r = ComputeSupportReactions(TableData{}, TableData{pointLoad("Fz1", "1234.5", "1")},
                                                         TableData{support("A", "0")}, TableData{},
                                                         QStringLiteral("0"), true);
        // The reaction text keeps 1234.5 although decimals is "0", and it has no grouping. The
        // log, by contrast, prints the position as 0 m, with no decimals.
        QVERIFY(r.reactionTexts);
        QCOMPARE(*r.reactionTexts, QStringList{"1234.5"});
        QVERIFY(r.log->contains(LineEnd() + QStringLiteral("Drehpunkt: A bei 0 m") + LineEnd()));
    }

    // Runs that stop: what is set is exactly what the window changes.
    void failure_data()
    {
        // The inputs, the full error message, whether and what total was written, and whether and
        // what marks were written.
        QTest::addColumn<TableData>("supports");
        QTest::addColumn<TableData>("pointLoads");
        QTest::addColumn<TableData>("horizontalLoads");
        QTest::addColumn<TableData>("distributedLoads");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("totalWritten");
        QTest::addColumn<double>("totalLoad");
        QTest::addColumn<bool>("marksWritten");
        QTest::addColumn<QList<bool>>("marks");

        const TableData beam{support("A", "0"), support("B", "10")};
        const TableData loads{pointLoad("Fz1", "10", "2")};
        const TableData sixKn{distributedLoad("q1", "2", "0", "3")};
        const TableData none;
        // The decimals are read before any load, so no total is written.
        QTest::newRow("bad decimals: TotalLoad untouched")
            << beam << loads << none << sixKn << "zwei" << true
            << kErrorPrefix + "Ungültiger Wert für Dezimalstellen. | Grund: " << false << 0.0 << false
            << QList<bool>{};
        // A bad distributed load also stops the run before any total exists.
        QTest::newRow("bad distributed load: TotalLoad untouched")
            << beam << loads << none << TableData{distributedLoad("q1", "x", "0", "3")} << "2" << true
            << kErrorPrefix + "Ungültiger Wert für Streckenlast q1. | Grund: " << false << 0.0 << false
            << QList<bool>{};
        // Distributed loads are summed first: 2·3 = 6 kN is written before the bad point load
        // stops the run.
        QTest::newRow("bad point load: only the distributed part")
            << beam << TableData{pointLoad("Fz1", "zehn", "2")} << none << sixKn << "2" << true
            << kErrorPrefix + "Ungültiger Wert für Punktlast Fz1. | Grund: " << true << 6.0 << false
            << QList<bool>{};
        // "1O" holds a letter. Supports are read after all loads, so the full 10 + 6 = 16 kN is
        // written.
        QTest::newRow("bad support: the whole total")
            << TableData{support("A", "0"), support("B", "1O")} << loads << none << sixKn << "2" << true
            << kErrorPrefix + "Ungültiger Wert für Lagerposition B. | Grund: " << true << 16.0 << false
            << QList<bool>{};
        // An empty height cell is refused; the total is already written by then.
        QTest::newRow("bad horizontal load")
            << beam << loads << TableData{horizontalLoad("Fx1", "1", "1", "", true)} << sixKn << "2" << false
            << kErrorPrefix + "Ungültiger Wert für Höhe der horizontalen Last Fx1. | Grund: " << true << 16.0
            << false << QList<bool>{};
        // Never an infinite reaction: the run fails after the pivot was marked.
        QTest::newRow("two supports at one position, automatic")
            << TableData{support("A", "5"), support("B", "5")} << loads << none << none << "2" << true
            << kErrorPrefix + "Die Auflager A und B stehen an derselben Position (5.00 m). | Grund: "
                   + kCoincidentReason
            << true << 10.0 << true << QList<bool>{false, true};
        // The same failure with B marked in manual mode. The position is formatted with decimals
        // "1" as 5.0, and no marks are written, while the automatic row writes them before
        // failing.
        QTest::newRow("two supports at one position, B marked")
            << withPivotMark(TableData{support("A", "5"), support("B", "5")}, 1) << loads << none << none << "1"
            << false
            << kErrorPrefix + "Die Auflager A und B stehen an derselben Position (5.0 m). | Grund: "
                   + kCoincidentReason
            << true << 10.0 << false << QList<bool>{};
        // Finite inputs whose results overflow or cancel into nan.
        QTest::newRow("two point loads of 1e308: the total overflows")
            << beam << TableData{pointLoad("Fz1", "1e308", "2"), pointLoad("Fz2", "1e308", "8")} << none << none
            << "2" << true << kErrorPrefix + kNotFinite << true << 0.0 << false << QList<bool>{};
        // 1e308 is finite, but its moment about a support is not. The total of 1e308 and the marks
        // are written first.
        QTest::newRow("point load 1e308: the moment overflows")
            << beam << TableData{pointLoad("Fz1", "1e308", "2")} << none << none << "2" << true
            << kErrorPrefix + kNotFinite << true << 1e308 << true << QList<bool>{false, true};
        // 308 nines parse to a finite double near 1e308. The expected total is whatever
        // ParseNumber makes of the same text.
        QTest::newRow("308 typed nines")
            << beam << TableData{pointLoad("Fz1", QString(308, u'9'), "2")} << none << none << "2" << true
            << kErrorPrefix + kNotFinite << true << *ParseNumber(QString(308, u'9')) << true
            << QList<bool>{false, true};
        // q·length = 1e309 overflows in the distributed sum itself, so no total is written.
        QTest::newRow("distributed load 1e308 over the span: the total overflows")
            << beam << none << none << TableData{distributedLoad("q1", "1e308", "0", "10")} << "2" << true
            << kErrorPrefix + kNotFinite << false << 0.0 << false << QList<bool>{};
        // 5e-324 is the smallest positive double: dividing the moment by that span overflows. The
        // total of 10 and the marks are already written.
        QTest::newRow("supports 5e-324 apart: the reaction overflows")
            << TableData{support("A", "0"), support("B", "5e-324")} << loads << none << none << "2" << true
            << kErrorPrefix + kNotFinite << true << 10.0 << true << QList<bool>{false, true};
        // With A at height −1e308, loads at height 0 have arms of 1e308 m above the first support
        // row. So 5·1e308 and −3·1e308 overflow to opposite infinities, whose sum is nan.
        QTest::newRow("first support at -1e308: inf - inf")
            << TableData{support("A", "0", "-1e308"), support("B", "10", "0")} << none
            << TableData{horizontalLoad("Fx1", "5", "1", "0", true), horizontalLoad("Fx2", "3", "2", "0", false)}
            << none << "2" << true << kErrorPrefix + kNotFinite << true << 0.0 << true << QList<bool>{false, true};
    }
    void failure()
    {
        QFETCH(TableData, supports);
        QFETCH(TableData, pointLoads);
        QFETCH(TableData, horizontalLoads);
        QFETCH(TableData, distributedLoads);
        QFETCH(QString, decimals);
        QFETCH(bool, automatic);
        QFETCH(QString, message);
        QFETCH(bool, totalWritten);
        QFETCH(double, totalLoad);
        QFETCH(bool, marksWritten);
        QFETCH(QList<bool>, marks);

        const ReactionResult r =
            ComputeSupportReactions(distributedLoads, pointLoads, supports, horizontalLoads, decimals, automatic);
        // A failed run never fills the vertical sum, the reaction texts, the reactions or the log,
        // whatever else it wrote.
        QCOMPARE(r.outcome, Outcome::Failed);
        QCOMPARE(r.errorMessage, message);
        QCOMPARE(r.totalLoad.has_value(), totalWritten);
        if (totalWritten)
            QCOMPARE(*r.totalLoad, totalLoad);
        QCOMPARE(r.pivotMarks.has_value(), marksWritten);
        if (marksWritten)
            QCOMPARE(*r.pivotMarks, marks);
        QVERIFY(!r.summeVertikalerKraefte);
        QVERIFY(!r.reactionTexts);
        QVERIFY(r.reactions.isEmpty());
        QVERIFY(!r.log);
    }

    void noSupportsChangesOnlyTheTotal()
    {
        const ReactionResult r = ComputeSupportReactions(
            TableData{distributedLoad("q1", "2", "0", "3", true)}, TableData{pointLoad("Fz1", "10", "2")},
            TableData{}, TableData{horizontalLoad("Fx1", "5", "1", "0", true)}, QStringLiteral("2"), true);
        // With no supports the run stops with its own outcome but still writes the total, 10 − 2·3
        // = 4 kN, and leaves the error message empty.
        QCOMPARE(r.outcome, Outcome::NoSupports);
        QCOMPARE(r.totalLoad, std::optional<double>(4.0));
        QVERIFY(!r.summeVertikalerKraefte && !r.pivotMarks && !r.reactionTexts && !r.log);
        QVERIFY(r.errorMessage.isEmpty());
    }

    // Three supports on a rigid beam are statically indeterminate: no reaction,
    // no pivot, only the horizontal block and the warning.
    void moreThanTwoSupports_data()
    {
        QTest::addColumn<TableData>("supports");
        QTest::addColumn<bool>("automatic");
        const TableData three{support("A", "0"), support("B", "5"), support("C", "10")};
        QTest::newRow("automatic") << three << true;
        QTest::newRow("manual, nothing marked") << three << false;
        QTest::newRow("manual, B marked") << withPivotMark(three, 1) << false;
        QTest::newRow("four supports")
            << TableData{support("A", "0"), support("B", "5"), support("C", "10"), support("D", "12")} << true;
    }
    void moreThanTwoSupports()
    {
        QFETCH(TableData, supports);
        QFETCH(bool, automatic);
        const ReactionResult r = ComputeSupportReactions(
            TableData{distributedLoad("q1", "1", "0", "4")}, TableData{pointLoad("Fz1", "10", "2")}, supports,
            TableData{horizontalLoad("Fx1", "5", "1", "0", true)}, QStringLiteral("2"), automatic);
        // Three or more supports still complete. The total is 10 + 1·4 = 14, and there are no
        // numeric reactions and no pivot marks.
        QCOMPARE(r.outcome, Outcome::Completed);
        QVERIFY(r.reactionTexts);
        // QStringList(n) is n empty strings, one per support row.
        QCOMPARE(*r.reactionTexts, QStringList(supports.rowCount()));
        QVERIFY(r.reactions.isEmpty());
        QVERIFY(!r.pivotMarks);
        QCOMPARE(r.totalLoad, std::optional<double>(14.0));
        QCOMPARE(r.summeVertikalerKraefte, std::optional<double>(14.0));
        QVERIFY(r.log);
        // The log opens with the empty line before the ∑H block and keeps the counterforce line
        // there.
        compareLog(*r.log,
                   {
                       QString(),
                       QStringLiteral("\u2211H:"),
                       QStringLiteral("  Summe aller horizontalen Kräfte: 5 kN = 5.00 kN \u2192"),
                       QStringLiteral("  Resultierende Gegenkraft: -5.00 kN bei Höhe 0.00 m \u2190"),
                       QString(),
                       QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager."),
                   });
    }

    // Every horizontal load counts, wherever it acts; one off every support height
    // is also listed on its own. The counterforce acts at a support: the height of
    // the last load at a support height, else the first support row's.
    void horizontalSum_data()
    {
        QTest::addColumn<QList<double>>("forces");
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<QList<double>>("supportHeights");
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("counterforceHeight");
        QTest::addColumn<QStringList>("lines");

        // Without loads the sum line has an empty term list and no counterforce line follows. The
        // height is the first support's 0.
        QTest::newRow("no loads") << QList<double>{} << QList<double>{} << QList<double>{0, 0} << 0.0 << 0.0
                                  << QStringList{"  Summe aller horizontalen Kräfte:  = 0.00 kN \u2192"};
        // Both loads sit at a support height, so neither gets its own line. The sum is 0 with no
        // counterforce line, yet the height output is 0.5, the last such load's.
        QTest::newRow("cancelling at a support height")
            << QList<double>{5, -5} << QList<double>{0.5, 0.5} << QList<double>{0, 0.5} << 0.0 << 0.5
            << QStringList{"  Summe aller horizontalen Kräfte: 5 kN + -5 kN = 0.00 kN \u2192"};
        // The load at 0.25 is at no support height, so it is listed. The counterforce then acts at
        // the first support row's height, 0.5, not at the lower support's 0.
        QTest::newRow("no support at the load's height: the first support row's")
            << QList<double>{5} << QList<double>{0.25} << QList<double>{0.5, 0} << 5.0 << 0.5
            << QStringList{"  Fx1: 5 kN @ 1 m ", "  Summe aller horizontalen Kräfte: 5 kN = 5.00 kN \u2192",
                           "  Resultierende Gegenkraft: -5.00 kN bei Höhe 0.50 m \u2190"};
        // Fx1 at 0.5 and Fx2 at 0 are at support heights, and Fx3 at 0.3 is not. The last load at
        // a support height is Fx2, hence 0.0, and only Fx3 is listed, at its position 3 m.
        QTest::newRow("mixed: the last load at a support height, not the last one")
            << QList<double>{2, -3, 1.5} << QList<double>{0.5, 0, 0.3} << QList<double>{0, 0.5} << 0.5 << 0.0
            << QStringList{"  Fx3: 1.5 kN @ 3 m ",
                           "  Summe aller horizontalen Kräfte: 2 kN + -3 kN + 1.5 kN = 0.50 kN \u2192",
                           "  Resultierende Gegenkraft: -0.50 kN bei Höhe 0.00 m \u2190"};
    }
    void horizontalSum()
    {
        QFETCH(QList<double>, forces);
        QFETCH(QList<double>, heights);
        QFETCH(QList<double>, supportHeights);
        QFETCH(double, sum);
        QFETCH(double, counterforceHeight);
        QFETCH(QStringList, lines);

        // Positions 1, 2, 3, ... give each load's listed position, and the labels Fx1, Fx2, ...
        // follow the same index.
        QList<double> positions;
        for (qsizetype i = 0; i < forces.size(); ++i)
            positions.append(double(i + 1));
        QString log;
        // Start values of 99 show that both outputs are assigned, even where the expected value is
        // 0.
        double actualSum = 99;
        double actualHeight = 99;
        CalculateHorizontalSum(forces, positions, heights, supportHeights, log, 2, actualSum, actualHeight);
        QCOMPARE(actualSum, sum);
        QCOMPARE(actualHeight, counterforceHeight);
        // The function appends an empty line and the ∑H heading before its own lines.
        compareLog(log, QStringList{QString(), QStringLiteral("\u2211H:")} + lines);
    }

    // The couples that the moment diagram steps by: each horizontal load's
    // term of the moment sum, force times its height above the first support
    // row, at its "Achse X"; the counterforce's at the first support row of its height.
    void couplesOfHorizontalLoads_data()
    {
        QTest::addColumn<QList<double>>("forces"); // signed, at x 1, 2, 3, ...
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<QList<double>>("supportPositions");
        QTest::addColumn<QList<double>>("supportHeights");
        QTest::addColumn<QStringList>("couples"); // label @ x: moment

        // Both loads are at the first row's height 0.5, so their arms are zero. The sum of 3 acts
        // there as well, so there is no counterforce couple either.
        QTest::newRow("at the first support row's height: none")
            << QList<double>{5, -2} << QList<double>{0.5, 0.5} << QList<double>{0, 10} << QList<double>{0.5, 0}
            << QStringList();
        // 5 * 2 and -3 * (0 - 0.5); the sum 2 acts at height 0.5 (no load at a support height).
        QTest::newRow("above and below, counterforce at the reference")
            << QList<double>{5, -3} << QList<double>{2.5, 0} << QList<double>{0, 10} << QList<double>{0.5, 0.5}
            << QStringList{"Fx1 @ 1: 10", "Fx2 @ 2: 1.5"};
        // The last load at a support height stands at 1: -(5 + 1) * 1 at the first row at 1, x 4.
        QTest::newRow("counterforce at the first support of its height")
            << QList<double>{5, 1} << QList<double>{1, 3} << QList<double>{0, 4, 8} << QList<double>{0, 1, 1}
            << QStringList{"Fx1 @ 1: 5", "Fx2 @ 2: 3", "Gegenkraft @ 4: -6"};
        // The sum is 0, so there is no counterforce couple, only the two loads' ±5.
        QTest::newRow("loads that cancel: no counterforce")
            << QList<double>{5, -5} << QList<double>{1, 1} << QList<double>{0, 4} << QList<double>{0, 1}
            << QStringList{"Fx1 @ 1: 5", "Fx2 @ 2: -5"};
        // Without supports there is no reference height, and no couple is returned at all.
        QTest::newRow("no supports") << QList<double>{5} << QList<double>{1} << QList<double>{} << QList<double>{}
                                     << QStringList();
    }
    void couplesOfHorizontalLoads()
    {
        QFETCH(QList<double>, forces);
        QFETCH(QList<double>, heights);
        QFETCH(QList<double>, supportPositions);
        QFETCH(QList<double>, supportHeights);
        QFETCH(QStringList, couples);
        QList<double> positions;
        for (qsizetype i = 0; i < forces.size(); ++i)
            positions.append(double(i + 1));
        QStringList actual;
        const QList<MomentCouple> found =
            HorizontalLoadCouples(forces, positions, heights, supportPositions, supportHeights);
        for (const MomentCouple& couple : found)
            actual.append(couple.label + QStringLiteral(" @ ") + PlainNumberText(couple.position) + QStringLiteral(": ")
                          + PlainNumberText(couple.moment));
        QCOMPARE(actual, couples);
    }
};

QTEST_APPLESS_MAIN(TestSupportReactions)
#include "tst_supportreactions.moc"
