#include "beams.h"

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
    m.values = ComputeMomentValues(m.model, m.frame);
    return m;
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
        QTest::addColumn<double>("mmax");
        QTest::addColumn<double>("at"); // m, where the largest moment stands
        QTest::addColumn<double>("vmax");

        // P a b / L = 10 * 2 * 8 / 10 under the load.
        QTest::newRow("point load") << beam({{0, 8}, {10, 2}}, {{2, 10, false}}) << 10.0
                                    << QList<double>{0, 16, 0} << 16.0 << 2.0 << 8.0;
        // q L^2 / 8 = 2 * 100 / 8 at midspan.
        QTest::newRow("uniform load") << beam({{0, 10}, {10, 10}}, {}, {{2, 0, 10, false}}) << 10.0
                                      << QList<double>{0, 25, 0} << 25.0 << 5.0 << 10.0;
        // P a = 5 * 2 over the right support.
        QTest::newRow("point load on an overhang")
            << beam({{0, -5.0 / 3}, {6, 5 + 5.0 / 3}}, {{8, 5, false}}) << 8.0 << QList<double>{0, -10, 0} << 10.0
            << 6.0 << 5.0;
        // q = 2 over 10 m on supports at 2 and 8: -q a^2 / 2 = -4 over the
        // supports, q l^2 / 8 - 4 = 5 at midspan.
        QTest::newRow("two overhangs, uniform load")
            << beam({{2, 10}, {8, 10}}, {}, {{2, 0, 10, false}}) << 10.0 << QList<double>{0, -4, 5, -4, 0} << 5.0
            << 5.0 << 6.0;
        QTest::newRow("uplift point load, mirrored")
            << beam({{0, -8}, {10, -2}}, {{2, 10, true}}) << 10.0 << QList<double>{0, -16, 0} << 16.0 << 2.0 << 8.0;
        // q = 10 on [2, 5] and P = 5 at 3.5: V = 0 at 3.775, M = 22.75 * 3.775 - 5 * 0.275 - 10 * 1.775^2 / 2.
        QTest::newRow("partial uniform load with a point load")
            << beam({{0, 22.75}, {10, 12.25}}, {{3.5, 5, false}}, {{10, 2, 3, false}}) << 10.0
            << QList<double>{0, 45.5, 68.375, 68.753125, 61.25, 0} << 68.753125 << 3.775 << 22.75;
        // 0.3 kN at the middle of 1 m: P L / 4. Both halves stay under the
        // labelling threshold, the maximum is exact all the same.
        QTest::newRow("small load") << beam({{0, 0.15}, {1, 0.15}}, {{0.5, 0.3, false}}) << 1.0 << QList<double>{0}
                                    << 0.075 << 0.0 << 0.15;
        // q = 1 from -1 m over 4 m on supports at 0 and 3 (span 3): R_A = 8/3,
        // R_B = 4/3; the curve starts at the band's start, left of the beam.
        QTest::newRow("band starting left of the beam")
            << beam({{0, 8.0 / 3}, {3, 4.0 / 3}}, {}, {{1, -1, 4, false}}) << 3.0 << QList<double>{0, -0.5, 8.0 / 9, 0}
            << 8.0 / 9 << 5.0 / 3 << 5.0 / 3;
    }

    void textbookBeams()
    {
        QFETCH(ShearLoads, loads);
        QFETCH(double, span);
        QFETCH(QList<double>, moments);
        QFETCH(double, mmax);
        QFETCH(double, at);
        QFETCH(double, vmax);
        const Moments m = momentsOf(loads, span);
        QVERIFY(m.values.finite);
        QCOMPARE(m.values.points.size(), moments.size());
        for (qsizetype i = 0; i < moments.size(); ++i)
            QVERIFY2(near(m.values.points[i].moment, moments[i]),
                     qPrintable(QStringLiteral("point %1: %2").arg(i).arg(m.values.points[i].moment, 0, 'g', 17)));
        QVERIFY2(near(m.values.maxMoment, mmax), qPrintable(QString::number(m.values.maxMoment, 'g', 17)));
        QVERIFY(near(m.model.secondMaxShear, vmax));
        if (moments.size() > 1) {
            const auto largest = std::max_element(m.values.points.begin(), m.values.points.end(),
                                                  [](const MomentPoint& a, const MomentPoint& b) {
                                                      return std::abs(a.moment) < std::abs(b.moment);
                                                  });
            QVERIFY(near(metresAt(m.frame, largest->x), at));
        }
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
        const MomentValues values = ComputeMomentValues(moment, frame);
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
