#include "beams.h"
#include "drawing/diagrams.h"
#include "drawing/recordinggfx.h"
#include "model/numbers.h"
#include "model/readers.h"
#include "solver/supportreactions.h"
#include "tableliterals.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace Beams;

namespace {

bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

struct Moments
{
    DiagramFrame frame;
    ShearModel model;
    MomentValues values;
};

Moments momentsOf(const ShearLoads& loads, double span, qint64 width = 828)
{
    Moments m{frameOn(span, width), {}, {}};
    m.model = BuildShearModel(BuildLoadEntries(loads, m.frame), loads, m.frame, FirstPoint::LeftmostEntry);
    m.values = ComputeMomentValues(m.model, m.frame, loads.couples);
    return m;
}

// The statics of the beam from its forces alone, without the shear line: the
// moment at a cut is that of the reactions, loads and couples left of it
// (sagging positive, couples clockwise positive).
struct Statics
{
    const ShearLoads& loads;

    static double down(double magnitude, bool uplift) { return uplift ? -std::abs(magnitude) : std::abs(magnitude); }

    // Just left of x, or just right of it: the forces at x count on the right.
    double momentAt(double x, bool right) const
    {
        const auto leftOfCut = [&](double p) { return right ? p <= x : p < x; };
        double m = 0;
        for (const Support& s : loads.supports)
            if (leftOfCut(s.position))
                m += s.reaction * (x - s.position);
        for (const Point& p : loads.pointLoads)
            if (leftOfCut(p.position))
                m -= down(p.force, p.uplift) * (x - p.position);
        for (const Band& b : loads.distributedLoads) {
            const double end = std::min(x, b.start + b.length);
            if (end > b.start)
                m -= down(b.intensity, b.uplift) * (end - b.start) * (x - (b.start + end) / 2);
        }
        for (const MomentCouple& c : loads.couples)
            if (leftOfCut(c.position))
                m += c.moment;
        return m;
    }

    // The shear just right of x, upward positive.
    double shearRightOf(double x) const
    {
        double v = 0;
        for (const Support& s : loads.supports)
            v += s.position <= x ? s.reaction : 0;
        for (const Point& p : loads.pointLoads)
            v -= p.position <= x ? down(p.force, p.uplift) : 0;
        for (const Band& b : loads.distributedLoads)
            v -= down(b.intensity, b.uplift) * std::clamp(x - b.start, 0.0, b.length);
        return v;
    }

    // Where the moment can be largest: at every force, band end and couple,
    // and where the straight shear line between them crosses zero.
    QList<double> cuts() const
    {
        QList<double> at;
        for (const Support& s : loads.supports)
            at.append(s.position);
        for (const Point& p : loads.pointLoads)
            at.append(p.position);
        for (const Band& b : loads.distributedLoads)
            at << b.start << b.start + b.length;
        for (const MomentCouple& c : loads.couples)
            at.append(c.position);
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        const qsizetype forces = at.size();
        for (qsizetype i = 1; i < forces; ++i) {
            const double u = at[i - 1], v = at[i];
            const double from = shearRightOf(u);
            const double to = from + (shearRightOf((u + v) / 2) - from) * 2; // linear between forces
            if ((from > 0 && to < 0) || (from < 0 && to > 0))
                at.append(u + (v - u) * from / (from - to));
        }
        return at;
    }

    // Right of everything the moment of a beam in equilibrium is 0.
    double beyondEveryForce() const
    {
        const QList<double> at = cuts();
        return momentAt(*std::max_element(at.begin(), at.end()) + 1, true);
    }
};

// A number as the log prints it.
double printed(QString text)
{
    return text.remove(u'\'').toDouble();
}

} // namespace

// Moments and both maxima of textbook beams against closed-form mechanics.
class TestMomentValues : public QObject
{
    Q_OBJECT

private slots:
    void textbookBeams_data()
    {
        QTest::addColumn<ShearLoads>("loads");
        QTest::addColumn<double>("span");
        QTest::addColumn<QList<double>>("moments"); // kNm at the moment points, left to right
        QTest::addColumn<QList<double>>("positions"); // m, where they stand
        QTest::addColumn<double>("mmax");
        QTest::addColumn<double>("at"); // m, where the largest moment stands
        QTest::addColumn<double>("vmax");

        // P a b / L = 10 * 2 * 8 / 10 under the load.
        QTest::newRow("point load") << beam({{0, 8}, {10, 2}}, {{2, 10, false}}) << 10.0
                                    << QList<double>{0, 16, 0} << QList<double>{0, 2, 10} << 16.0 << 2.0 << 8.0;
        // q L^2 / 8 = 2 * 100 / 8 at midspan.
        QTest::newRow("uniform load") << beam({{0, 10}, {10, 10}}, {}, {{2, 0, 10, false}}) << 10.0
                                      << QList<double>{0, 25, 0} << QList<double>{0, 5, 10} << 25.0 << 5.0 << 10.0;
        // P a = 5 * 2 over the right support.
        QTest::newRow("point load on an overhang")
            << beam({{0, -5.0 / 3}, {6, 5 + 5.0 / 3}}, {{8, 5, false}}) << 8.0 << QList<double>{0, -10, 0}
            << QList<double>{0, 6, 8} << 10.0 << 6.0 << 5.0;
        // q = 2 over 10 m on supports at 2 and 8: -q a^2 / 2 = -4 over the
        // supports, q l^2 / 8 - 4 = 5 at midspan.
        QTest::newRow("two overhangs, uniform load")
            << beam({{2, 10}, {8, 10}}, {}, {{2, 0, 10, false}}) << 10.0 << QList<double>{0, -4, 5, -4, 0}
            << QList<double>{0, 2, 5, 8, 10} << 5.0 << 5.0 << 6.0;
        QTest::newRow("uplift point load, mirrored")
            << beam({{0, -8}, {10, -2}}, {{2, 10, true}}) << 10.0 << QList<double>{0, -16, 0}
            << QList<double>{0, 2, 10} << 16.0 << 2.0 << 8.0;
        // q = 10 on [2, 5] and P = 5 at 3.5: V = 0 at 3.775, M = 22.75 * 3.775 - 5 * 0.275 - 10 * 1.775^2 / 2.
        QTest::newRow("partial uniform load with a point load")
            << beam({{0, 22.75}, {10, 12.25}}, {{3.5, 5, false}}, {{10, 2, 3, false}}) << 10.0
            << QList<double>{0, 45.5, 68.375, 68.753125, 61.25, 0} << QList<double>{0, 2, 3.5, 3.775, 5, 10}
            << 68.753125 << 3.775 << 22.75;
        // 0.3 kN at the middle of 1 m: P L / 4. Both halves stay under the
        // labelling threshold, the maximum is exact all the same.
        QTest::newRow("small load") << beam({{0, 0.15}, {1, 0.15}}, {{0.5, 0.3, false}}) << 1.0 << QList<double>{0}
                                    << QList<double>{0} << 0.075 << 0.0 << 0.15;
        // q = 1 from -1 m over 4 m on supports at 0 and 3 (span 3): R_A = 8/3,
        // R_B = 4/3; the curve starts at the band's start, left of the beam.
        QTest::newRow("band starting left of the beam")
            << beam({{0, 8.0 / 3}, {3, 4.0 / 3}}, {}, {{1, -1, 4, false}}) << 3.0 << QList<double>{0, -0.5, 8.0 / 9, 0}
            << QList<double>{-1, 0, 5.0 / 3, 3} << 8.0 / 9 << 5.0 / 3 << 5.0 / 3;

        // Horizontal loads at a height: the moment left of a cut is that of the
        // forces left of it plus the couples H (z - z0) left of it, z0 being
        // the first support row's height. Reactions from the moment sum about A.
        // 10 kN at 5 on 10 m, 5 kN to the right at 5, height 2: couple +10 at 5;
        // B = (50 + 10) / 10 = 6, A = 4; M(5-) = 4 * 5 = 20, M(5+) = 30, M(10) = 30 - 6 * 5.
        QTest::newRow("couple at a point load, pointing right")
            << withHorizontalLoads(beam({{0, 4}, {10, 6}}, {{5, 10, false}}), {0, 0}, {{5, 5, 2}}) << 10.0
            << QList<double>{0, 20, 30, 0} << QList<double>{0, 5, 5, 10} << 30.0 << 5.0 << 6.0;
        // Pointing left: couple -10; B = (50 - 10) / 10 = 4, A = 6; M(5-) = 30, M(5+) = 20, M(10) = 20 - 4 * 5.
        QTest::newRow("couple at a point load, pointing left")
            << withHorizontalLoads(beam({{0, 6}, {10, 4}}, {{5, 10, false}}), {0, 0}, {{-5, 5, 2}}) << 10.0
            << QList<double>{0, 30, 20, 0} << QList<double>{0, 5, 5, 10} << 30.0 << 5.0 << 6.0;
        // B at height 1, 5 kN to the right at 5, height 1: couple 5 * 1 at 5; the
        // load stands at B's height, so the counterforce -5 acts there: couple
        // -5 * 1 at B. B = (50 + 5 - 5) / 10 = 5 = A; M(5-) = 25, M(5+) = 30,
        // M(10-) = 30 - 5 * 5 = 5, M(10+) = 5 - 5 = 0.
        QTest::newRow("counterforce at the support of its height")
            << withHorizontalLoads(beam({{0, 5}, {10, 5}}, {{5, 10, false}}), {0, 1}, {{5, 5, 1}}) << 10.0
            << QList<double>{0, 25, 30, 5, 0} << QList<double>{0, 5, 5, 10, 10} << 30.0 << 5.0 << 5.0;
        // Supports at height 0.5: 5 kN at height 0.5 adds nothing, nor does the
        // counterforce at that height; -3 kN at 8, height 2.5: couple -3 * 2 = -6.
        // B = (50 - 6) / 10 = 4.4, A = 5.6; M(5) = 28, M(8-) = 28 - 4.4 * 3 = 14.8,
        // M(8+) = 8.8, M(10) = 8.8 - 4.4 * 2 = 0.
        QTest::newRow("loads at the first support row's height add nothing")
            << withHorizontalLoads(beam({{0, 5.6}, {10, 4.4}}, {{5, 10, false}}), {0.5, 0.5},
                                   {{5, 3, 0.5}, {-3, 8, 2.5}})
            << 10.0 << QList<double>{0, 28, 14.8, 8.8, 0} << QList<double>{0, 5, 8, 8, 10} << 28.0 << 5.0 << 5.6;
        // q = 2 over 10 m, 4 kN to the right at 5, height 1: couple 4 inside the
        // load. B = (100 + 4) / 10 = 10.4, A = 9.6; V = 0 at 4.8, M = 9.6 * 4.8 -
        // 4.8^2 = 23.04; M(5-) = 48 - 25 = 23, M(5+) = 27, then falling: M(10) = 0.
        QTest::newRow("couple inside a distributed load")
            << withHorizontalLoads(beam({{0, 9.6}, {10, 10.4}}, {}, {{2, 0, 10, false}}), {0, 0}, {{4, 5, 1}})
            << 10.0 << QList<double>{0, 23.04, 23, 27, 0} << QList<double>{0, 4.8, 5, 5, 10} << 27.0 << 5.0 << 10.4;
        // 5 kN at the tip of a 2 m overhang (supports 0 and 6), 2 kN to the right
        // at the tip, height 1.5: couple 3. B = (40 + 3) / 6, A = 5 - 43/6 = -13/6;
        // M(6) = -13, M(8-) = -13 + (-13/6 + 43/6) * 2 = -3, M(8+) = 0 at the free end.
        QTest::newRow("couple at the tip of an overhang")
            << withHorizontalLoads(beam({{0, -13.0 / 6}, {6, 43.0 / 6}}, {{8, 5, false}}), {0, 0}, {{2, 8, 1.5}})
            << 8.0 << QList<double>{0, -13, -3, 0} << QList<double>{0, 6, 8, 8} << 13.0 << 6.0 << 5.0;
        // Supports at 2 and 10, 10 kN at 6, 3 kN to the right at 0, height 2:
        // couple 6 on the overhang, left of every vertical load. B = (40 + 6) / 8
        // = 5.75, A = 4.25; the overhang carries 6, so the curve begins with it:
        // M(2) = 6, M(6) = 6 + 4.25 * 4 = 23, M(10) = 23 - 5.75 * 4 = 0.
        QTest::newRow("couple left of every vertical load")
            << withHorizontalLoads(beam({{2, 4.25}, {10, 5.75}}, {{6, 10, false}}), {0, 0}, {{3, 0, 2}}) << 10.0
            << QList<double>{6, 23, 0} << QList<double>{2, 6, 10} << 23.0 << 6.0 << 5.75;
        // As before, and -2 kN at 1, height 4: couple -8. The overhang carries 6
        // on (0, 1) and -2 on (1, 2). B = (40 + 6 - 8) / 8 = 4.75, A = 5.25:
        // M(2) = -2, M(6) = -2 + 5.25 * 4 = 19, M(10) = 19 - 4.75 * 4 = 0.
        QTest::newRow("two couples on the overhang left of the curve")
            << withHorizontalLoads(beam({{2, 5.25}, {10, 4.75}}, {{6, 10, false}}), {0, 0}, {{3, 0, 2}, {-2, 1, 4}})
            << 10.0 << QList<double>{-2, 19, 0} << QList<double>{2, 6, 10} << 19.0 << 6.0 << 5.25;

        // Couples inside a piece of the shear line: the moment left of the
        // couple is that of the forces left of it, the couple steps it.
        // 10 kN at 2 on 10 m, 10 kN to the right at 6, height 3: couple 30.
        // B = (20 + 30) / 10 = 5 = A; M(2) = 10, M(6-) = 10 - 5 * 4 = -10,
        // M(6+) = 20, M(10) = 20 - 5 * 4 = 0.
        QTest::newRow("couple inside a piece")
            << withHorizontalLoads(beam({{0, 5}, {10, 5}}, {{2, 10, false}}), {0, 0}, {{10, 6, 3}}) << 10.0
            << QList<double>{0, 10, -10, 20, 0} << QList<double>{0, 2, 6, 6, 10} << 20.0 << 6.0 << 5.0;
        // Pointing left: couple -30, B = (20 - 30) / 10 = -1, A = 11; M(2) = 22,
        // M(6-) = 22 + 1 * 4 = 26 just left of the couple, M(6+) = -4, M(10) = 0.
        QTest::newRow("largest just left of a couple inside a piece")
            << withHorizontalLoads(beam({{0, 11}, {10, -1}}, {{2, 10, false}}), {0, 0}, {{-10, 6, 3}}) << 10.0
            << QList<double>{0, 22, 26, -4, 0} << QList<double>{0, 2, 6, 6, 10} << 26.0 << 6.0 << 11.0;
        // 2 kN to the right at 4, height 1 (couple 2), and 3 kN to the left at 8,
        // height 2 (couple -6), both in the piece from 2 to 10. B = (20 + 2 - 6) /
        // 10 = 1.6, A = 8.4; M(2) = 16.8, falling by 1.6 per metre: M(4-) = 13.6,
        // M(4+) = 15.6, M(8-) = 9.2, M(8+) = 3.2, M(10) = 0.
        QTest::newRow("two couples in one piece")
            << withHorizontalLoads(beam({{0, 8.4}, {10, 1.6}}, {{2, 10, false}}), {0, 0}, {{2, 4, 1}, {-3, 8, 2}})
            << 10.0 << QList<double>{0, 16.8, 13.6, 15.6, 9.2, 3.2, 0} << QList<double>{0, 2, 4, 4, 8, 8, 10} << 16.8
            << 2.0 << 8.4;
        // Supports 0 and 6, 5 kN at the tip at 8, 2 kN to the right at 7, height
        // 1.5: couple 3 inside the overhang. B = (40 + 3) / 6, A = -13/6; M(6) =
        // -13, M(7-) = -13 + 5 = -8, M(7+) = -5, M(8) = 0.
        QTest::newRow("couple inside an overhang")
            << withHorizontalLoads(beam({{0, -13.0 / 6}, {6, 43.0 / 6}}, {{8, 5, false}}), {0, 0}, {{2, 7, 1.5}})
            << 8.0 << QList<double>{0, -13, -8, -5, 0} << QList<double>{0, 6, 7, 7, 8} << 13.0 << 6.0 << 5.0;
        // A couple 2e-5 m right of the point load, beyond the merge tolerance:
        // inside the next piece. 5 kN to the right, height 2: couple 10; B = 6,
        // A = 4; M(5) = 20, M(5.00002-) = 20 - 6 * 2e-5, then 10 more, M(10) = 0.
        QTest::newRow("couple just beyond the tolerance from a piece end")
            << withHorizontalLoads(beam({{0, 4}, {10, 6}}, {{5, 10, false}}), {0, 0}, {{5, 5.00002, 2}}) << 10.0
            << QList<double>{0, 20, 19.99988, 29.99988, 0} << QList<double>{0, 5, 5.00002, 5.00002, 10} << 29.99988
            << 5.00002 << 6.0;

        // Couples at one x act together, by their sum. B at height 1, 40 kN to
        // the left at B, height 1: couple -40 at 10; the counterforce, 40 to the
        // right at B's height, +40 at 10. B = (50 - 40 + 40) / 10 = 5 = A:
        // M(5) = 25, M(10) = 0 on both sides of B.
        QTest::newRow("load and counterforce at one support")
            << withHorizontalLoads(beam({{0, 5}, {10, 5}}, {{5, 10, false}}), {0, 1}, {{-40, 10, 1}}) << 10.0
            << QList<double>{0, 25, 0} << QList<double>{0, 5, 10} << 25.0 << 5.0 << 5.0;
        // Two opposite 10 kN loads at 2 m, height 2: couples 20 and -20, no step.
        // B = A = 5, M(2) = 10.
        QTest::newRow("opposite couples at a point load")
            << withHorizontalLoads(beam({{0, 5}, {4, 5}}, {{2, 10, false}}), {0, 0}, {{10, 2, 2}, {-10, 2, 2}}) << 4.0
            << QList<double>{0, 10, 0} << QList<double>{0, 2, 4} << 10.0 << 2.0 << 5.0;
        // 5 kN at 6, height 2 (couple 10), and 2 kN at 6, height 1 (couple 2),
        // inside the piece from 2 to 10: one step by 12. B = (20 + 12) / 10 = 3.2,
        // A = 6.8; M(2) = 13.6, M(6-) = 13.6 - 3.2 * 4 = 0.8, M(6+) = 12.8, M(10) = 0.
        QTest::newRow("two couples at one x inside a piece")
            << withHorizontalLoads(beam({{0, 6.8}, {10, 3.2}}, {{2, 10, false}}), {0, 0}, {{5, 6, 2}, {2, 6, 1}})
            << 10.0 << QList<double>{0, 13.6, 0.8, 12.8, 0} << QList<double>{0, 2, 6, 6, 10} << 13.6 << 2.0 << 6.8;
        // Supports 0.5 and 4 (span 4), 0.4 kN at 0.3 and 10 kN at 2, 2 kN to the
        // right at A, height 1: couple 2 at 0.5. B = (0.4 * -0.2 + 10 * 1.5 + 2)
        // / 3.5 = 16.92 / 3.5, A = 10.4 - B. M(0.5-) = -0.4 * 0.2 = -0.08, too
        // small for a dot of its own but one where the curve steps; M(0.5+) = 1.92,
        // M(2) = 1.92 + (A - 0.4) * 1.5, M(4) = M(2) - 2 B = 0.
        QTest::newRow("couple after a piece too small for a dot")
            << withHorizontalLoads(
                   beam({{0.5, 10.4 - 16.92 / 3.5}, {4, 16.92 / 3.5}}, {{0.3, 0.4, false}, {2, 10, false}}), {0, 0},
                   {{2, 0.5, 1}})
            << 4.0 << QList<double>{0, -0.08, 1.92, 1.92 + (10 - 16.92 / 3.5) * 1.5, 0}
            << QList<double>{0.3, 0.5, 0.5, 2, 4} << 1.92 + (10 - 16.92 / 3.5) * 1.5 << 2.0 << 10 - 16.92 / 3.5;
        // A at height 1 (the reference), B at 0: 4 kN at 3, height 1, adds
        // nothing; 2 kN at 7, height 0: couple 2 * -1 = -2; the last load at a
        // support height is at 0, so the counterforce -6 acts at B: couple -6 * -1
        // = 6. 10 kN at 5: B = (50 - 2 + 6) / 10 = 5.4, A = 4.6; M(5) = 23,
        // M(7-) = 23 - 5.4 * 2 = 12.2, M(7+) = 10.2, M(10-) = 10.2 - 5.4 * 3 = -6, M(10+) = 0.
        QTest::newRow("loads at several heights, counterforce below the reference")
            << withHorizontalLoads(beam({{0, 4.6}, {10, 5.4}}, {{5, 10, false}}), {1, 0}, {{4, 3, 1}, {2, 7, 0}})
            << 10.0 << QList<double>{0, 23, 12.2, 10.2, -6, 0} << QList<double>{0, 5, 7, 7, 10, 10} << 23.0 << 5.0
            << 5.4;
    }

    void textbookBeams()
    {
        QFETCH(ShearLoads, loads);
        QFETCH(double, span);
        QFETCH(QList<double>, moments);
        QFETCH(QList<double>, positions);
        QFETCH(double, mmax);
        QFETCH(double, at);
        QFETCH(double, vmax);
        const Moments m = momentsOf(loads, span);
        QVERIFY(m.values.finite);
        QCOMPARE(m.values.points.size(), moments.size());
        for (qsizetype i = 0; i < moments.size(); ++i) {
            QVERIFY2(near(m.values.points[i].moment, moments[i]),
                     qPrintable(QStringLiteral("point %1: %2").arg(i).arg(m.values.points[i].moment, 0, 'g', 17)));
            const double metres = metresAt(m.frame, m.values.points[i].x);
            QVERIFY2(near(metres, positions[i]), qPrintable(QStringLiteral("point %1 at %2 m").arg(i).arg(metres)));
        }
        QVERIFY2(near(m.values.maxMoment, mmax), qPrintable(QString::number(m.values.maxMoment, 'g', 17)));
        QVERIFY(near(m.model.secondMaxShear, vmax));
        // Every beam here ends on a support or free: the curve closes to 0.
        QVERIFY2(std::abs(m.values.points.last().moment) <= 1e-9,
                 qPrintable(QString::number(m.values.points.last().moment, 'g', 17)));
        if (moments.size() > 1) {
            const auto largest = std::max_element(m.values.points.begin(), m.values.points.end(),
                                                  [](const MomentPoint& a, const MomentPoint& b) {
                                                      return std::abs(a.moment) < std::abs(b.moment);
                                                  });
            QVERIFY(near(metresAt(m.frame, largest->x), at));
        }
    }

    // The whole road: reactions from the moment sum, written into the supports
    // table, the loads and couples read back as a paint reads them, the log
    // as the canvas writes it. Where the beam ends on a support or free, the
    // curve must close to 0: each couple is exactly its term of the moment sum,
    // the counterforce's at its support. An engineer adds the log up by hand:
    // each line begins with the result of the line before, each result is a
    // moment that the beam carries, and Mmax is the largest of them, the
    // largest moment of the beam's own statics.
    void momentsOfTheTables_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QStringList>("supports");
        QTest::addColumn<QStringList>("pointLoads");
        QTest::addColumn<QStringList>("distributedLoads");
        QTest::addColumn<QStringList>("horizontalLoads");

        const QStringList ab10{"A|0||0", "B|10||0"};
        QTest::newRow("point load") << "10" << ab10 << QStringList{"Fz1|10|2"} << QStringList() << QStringList();
        QTest::newRow("small piece first") << "4" << QStringList{"A|0.5||0", "B|4||0"}
                                           << QStringList{"Fz1|0.4|0.3", "Fz2|10|2"} << QStringList() << QStringList();
        QTest::newRow("band, overhang and uplift")
            << "9" << QStringList{"A|0||0", "B|8||0"} << QStringList{"Fz1|5|3.5", "Fz2|2|9|[x]"}
            << QStringList{"Qz1|10|2|3|"} << QStringList();
        QTest::newRow("couple pointing right")
            << "10" << ab10 << QStringList{"Fz1|10|5"} << QStringList() << QStringList{"Fx1|5|5|2|[x]"};
        QTest::newRow("couple pointing left")
            << "10" << ab10 << QStringList{"Fz1|10|5"} << QStringList() << QStringList{"Fx1|5|5|2|"};
        QTest::newRow("counterforce at B") << "10" << QStringList{"A|0||0", "B|10||1"} << QStringList{"Fz1|10|5"}
                                           << QStringList() << QStringList{"Fx1|5|5|1|[x]"};
        QTest::newRow("overhang, band, loads at several heights")
            << "10" << QStringList{"A|2||0.5", "B|10||0"} << QStringList{"Fz1|8|4", "Fz2|3|9|[x]"}
            << QStringList{"Qz1|2|0|10|"} << QStringList{"Fx1|4|1|2.5|[x]", "Fx2|3|6|0|", "Fx3|2|9|0.5|[x]"};
        QTest::newRow("free end with a couple") << "8" << QStringList{"A|0||0", "B|6||0"} << QStringList{"Fz1|5|8"}
                                                << QStringList() << QStringList{"Fx1|2|8|1.5|[x]", "Fx2|1.5|3|-1|"};
        QTest::newRow("couple inside a piece") << "10" << QStringList{"A|0||0", "B|10||0|[x]"}
                                               << QStringList{"Fz1|10|2"} << QStringList()
                                               << QStringList{"Fx1|10|6|3|[x]"};
        QTest::newRow("couple inside a piece, pointing left")
            << "10" << ab10 << QStringList{"Fz1|10|2"} << QStringList() << QStringList{"Fx1|10|6|3|"};
        QTest::newRow("two couples inside a band")
            << "10" << ab10 << QStringList() << QStringList{"Qz1|2|0|10|"}
            << QStringList{"Fx1|4|3|1|[x]", "Fx2|3|7|2|"};
        QTest::newRow("couple just beyond the tolerance")
            << "10" << ab10 << QStringList{"Fz1|10|5"} << QStringList() << QStringList{"Fx1|5|5.00002|2|[x]"};
        QTest::newRow("load and counterforce at one support")
            << "10" << QStringList{"A|0||0", "B|10||1|[x]"} << QStringList{"Fz1|10|5"} << QStringList()
            << QStringList{"Fx1|40|10|1|"};
        QTest::newRow("opposite couples at one x")
            << "4" << QStringList{"A|0||0", "B|4||0"} << QStringList{"Fz1|10|2"} << QStringList()
            << QStringList{"Fx1|10|2|2|[x]", "Fx2|10|2|2|"};
        QTest::newRow("two couples at one x inside a piece")
            << "10" << ab10 << QStringList{"Fz1|10|2"} << QStringList() << QStringList{"Fx1|5|6|2|[x]", "Fx2|2|6|1|[x]"};
        QTest::newRow("couples on the overhang left of the curve")
            << "10" << QStringList{"A|2||0", "B|10||0"} << QStringList{"Fz1|10|6"} << QStringList()
            << QStringList{"Fx1|3|0|2|[x]", "Fx2|2|1|4|"};
    }
    void momentsOfTheTables()
    {
        QFETCH(QString, span);
        QFETCH(QStringList, supports);
        QFETCH(QStringList, pointLoads);
        QFETCH(QStringList, distributedLoads);
        QFETCH(QStringList, horizontalLoads);
        TableData supportTable = TableFromLines(supports);
        const TableData pointLoadTable = TableFromLines(pointLoads);
        const TableData distributedLoadTable = TableFromLines(distributedLoads);
        const TableData horizontalLoadTable = TableFromLines(horizontalLoads);
        const ReactionResult reactions = ComputeSupportReactions(distributedLoadTable, pointLoadTable, supportTable,
                                                                 horizontalLoadTable, QStringLiteral("2"), true);
        QCOMPARE(reactions.outcome, ReactionResult::Outcome::Completed);
        for (int row = 0; row < supportTable.rowCount(); ++row)
            supportTable.rows()[row].cells[SupportColumn::Reaction] = reactions.reactionTexts->at(row);
        const std::optional<ShearLoads> loads =
            ShearLoadsOf(ReadPaintSnapshot(supportTable, pointLoadTable, horizontalLoadTable, distributedLoadTable, span,
                                           QStringLiteral("2"), QStringLiteral("20")));
        QVERIFY(loads);
        QCOMPARE(loads->couples.isEmpty(), horizontalLoads.isEmpty());
        const Moments m = momentsOf(*loads, span.toDouble());
        QVERIFY(m.values.maxMoment > 1);
        QVERIFY2(std::abs(m.values.points.last().moment) <= 1e-9,
                 qPrintable(QString::number(m.values.points.last().moment, 'g', 17)));
        QCOMPARE(metresAt(m.frame, m.values.points.last().x), span.toDouble());

        const Statics statics{*loads};
        QVERIFY2(std::abs(statics.beyondEveryForce()) < 1e-9, "the reactions balance the loads and couples");
        DiagramInputs in;
        in.loads = *loads;
        in.frame = m.frame;
        in.canvasHeight = m.frame.height;
        in.MomentenverlaufAnzeigen = true;
        RecordingGfx gfx(m.frame.width, m.frame.height);
        const DiagramOutputs out = DrawDiagrams(gfx, in);
        QVERIFY(out.calculationLog);
        static const QRegularExpression line(
            QStringLiteral("^Moment [^:]+: \\((.+) kNm\\) \\+ \\((.+) kNm\\) = (.+) kNm$"));
        static const QRegularExpression mmaxLine(QStringLiteral("^ Das Maximale Feldmoment \\(Mmax\\) beträgt: (.+) kNm$"));
        const QList<double> cuts = statics.cuts();
        QString previous = QStringLiteral("0.00");
        QString printedMmax;
        double largest = 0;
        for (const QString& text : out.calculationLog->split(LineEnd())) {
            if (const QRegularExpressionMatch match = mmaxLine.match(text); match.hasMatch())
                printedMmax = match.captured(1);
            const QRegularExpressionMatch match = line.match(text);
            if (!match.hasMatch())
                continue;
            QVERIFY2(match.captured(1) == previous, qPrintable(text));
            previous = match.captured(3);
            const double value = printed(previous);
            largest = std::max(largest, std::abs(value));
            // Within the rounding of the printed decimals.
            const bool carried = std::any_of(cuts.begin(), cuts.end(), [&](double x) {
                return std::abs(statics.momentAt(x, false) - value) <= 0.005 + 1e-9
                       || std::abs(statics.momentAt(x, true) - value) <= 0.005 + 1e-9;
            });
            QVERIFY2(carried, qPrintable(text + QStringLiteral(": no moment of the beam")));
        }
        QCOMPARE(printedMmax, FormatWithDecimalPlaces(largest, 2));
        double mmax = 0;
        for (const double x : cuts)
            mmax = std::max({mmax, std::abs(statics.momentAt(x, false)), std::abs(statics.momentAt(x, true))});
        QCOMPARE(printedMmax, FormatWithDecimalPlaces(mmax, 2));
        QVERIFY(std::abs(out.maxMomentWert - mmax) < 1e-6);
    }

    void firstPointOfEachDiagram()
    {
        // Supports at 1 and 3 of a 4 m span: the moment curve starts at the
        // first support, the shear line at the beam's left end.
        const ShearLoads loads = beam({{1, 5}, {3, 5}}, {{2, 10, false}});
        const DiagramFrame frame = frameOn(4);
        const ShearEntries entries = BuildLoadEntries(loads, frame);
        const ShearModel shear = BuildShearModel(entries, loads, frame, FirstPoint::BeamStart);
        const ShearModel moment = BuildShearModel(entries, loads, frame, FirstPoint::LeftmostEntry);
        QCOMPARE(shear.points.first().x, frame.beamStartX);
        QCOMPARE(moment.points.first().x, frame.xOf(1));
        const MomentValues values = ComputeMomentValues(moment, frame, loads.couples);
        QCOMPARE(values.points.first().x, frame.xOf(1));
        QVERIFY(near(values.maxMoment, 5));
    }

    void momentScale()
    {
        // H 600, baselineY 300 and m = 10: 27.5 would reach 25 px from the top; (300 - 50) / 10.
        QCOMPARE(DiagramScale(10, DiagramFrame{1000, 600, 300, 100, 10}, 50).scale, 25.0);
        const Moments none = momentsOf(beam({}), 10);
        QCOMPARE(none.values.points.size(), 1);
        QCOMPARE(none.values.maxMoment, 0.0);
        QCOMPARE(none.values.scale, 1.0);
    }
};

QTEST_MAIN(TestMomentValues)
#include "tst_momentvalues.moc"
