#include "beams.h"
#include "model/numbers.h"

#include <QTest>

#include <cmath>

using namespace Beams;

namespace {

constexpr double tolerance = 1e-9;

bool near(double a, double b, double within = tolerance)
{
    return std::abs(a - b) <= within * std::max(1.0, std::abs(b));
}

QString show(const QList<double>& values)
{
    QStringList texts;
    for (double v : values)
        texts.append(QString::number(v, 'g', 12));
    return texts.join(QStringLiteral(", "));
}

bool sameValues(const QList<double>& actual, const QList<double>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i)
        if (!near(actual[i], expected[i]))
            return false;
    return true;
}

struct Built
{
    DiagramFrame frame;
    ShearEntries entries;
    ShearModel model;
};

Built build(const ShearLoads& loads, double span, qint64 width = 828, FirstPoint first = FirstPoint::BeamStart)
{
    Built b{frameOn(span, width), {}, {}};
    b.entries = BuildLoadEntries(loads, b.frame);
    b.model = BuildShearModel(b.entries, loads, b.frame, first);
    return b;
}

QList<double> keptAreas(const ShearModel& model)
{
    QList<double> areas;
    for (const AreaPiece& piece : model.keptPieces())
        areas.append(piece.area);
    return areas;
}

QList<double> keptEnds(const Built& b)
{
    QList<double> ends;
    for (const AreaPiece& piece : b.model.keptPieces())
        ends.append(metresAt(b.frame, piece.rightEndX));
    return ends;
}

} // namespace

// The shear model of textbook beams against closed-form mechanics.
class TestShearModel : public QObject
{
    Q_OBJECT

private slots:
    void entriesMergeWithinTheTolerance()
    {
        QList<LoadEntry> entries;
        AddLoadEntry(entries, 0, 1, QStringLiteral("Punktlast"));
        AddLoadEntry(entries, 0.000006, 2, QStringLiteral("Punktlast"));
        AddLoadEntry(entries, 0.000012, 4, QStringLiteral("Lagerreaktion"));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].position, 0.0);
        QCOMPARE(entries[0].force, 3.0);
        QCOMPARE(entries[0].name, QStringLiteral("Punktlast, Punktlast"));
        QCOMPARE(entries[1].position, 0.000012);

        // The first entry in list order wins, although a later one lies closer.
        entries.clear();
        AddLoadEntry(entries, 1.000012, 1, QStringLiteral("Punktlast"));
        AddLoadEntry(entries, 1.0, 1, QStringLiteral("Punktlast"));
        AddLoadEntry(entries, 1.000005, 5, QStringLiteral("StreckenlastStart"));
        QCOMPARE(entries[0].force, 6.0);
        QCOMPARE(entries[0].name, QStringLiteral("Punktlast, StreckenlastStart"));
        QCOMPARE(entries[1].force, 1.0);

        // The model's own reading merges the same way: 1.000006 lies near both
        // entries and joins the first; 0.999995 lies near 1.0 only.
        const ShearEntries read = BuildLoadEntries(
            beam({}, {{1.000012, 1, false}, {1.0, 1, false}, {1.000006, 5, false}, {0.999995, 7, false}}), frameOn(8.5));
        QCOMPARE(read.entries.size(), 2);
        QCOMPARE(read.entries[0].force, 6.0);
        QCOMPARE(read.entries[1].force, 8.0);
    }

    void entriesOfTheThreeTables()
    {
        // Point load typed -10 without uplift counts downward; an uplift band and
        // a band of length 0; a support reading 4 at the point load.
        const ShearLoads loads = beam({{3, 4}, {0, -2.5}}, {{3, -10, false}, {6, 2, true}},
                                      {{4, 2, 4, true}, {1, 1, 0, false}});
        const ShearEntries e = BuildLoadEntries(loads, frameOn(8.5));
        QCOMPARE(e.entries.size(), 5);
        const auto entryAt = [&](double position) {
            for (const LoadEntry& entry : e.entries)
                if (entry.position == position)
                    return entry;
            return LoadEntry{-1, 0, {}};
        };
        QCOMPARE(entryAt(3).force, 6.0);
        QCOMPARE(entryAt(3).name, QStringLiteral("Punktlast, Lagerreaktion"));
        QCOMPARE(entryAt(6).force, -18.0);
        QCOMPARE(entryAt(6).name, QStringLiteral("Punktlast, StreckenlastEnde"));
        QCOMPARE(entryAt(2).name, QStringLiteral("StreckenlastStart"));
        QCOMPARE(entryAt(1).name, QStringLiteral("StreckenlastStart, StreckenlastEnde"));
        QCOMPARE(entryAt(1).force, 0.0);
        QCOMPARE(entryAt(0).force, 2.5);
        // Ordered by position, the entries keep their places.
        QList<double> ordered;
        for (int index : e.entryOrder)
            ordered.append(e.entries[index].position);
        QCOMPARE(ordered, (QList<double>{0, 1, 2, 3, 6}));
        QCOMPARE(e.entries.first().position, 3.0);
    }

    void textbookBeams_data()
    {
        QTest::addColumn<ShearLoads>("loads");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("vmax");
        QTest::addColumn<QList<double>>("areas"); // kNm of the kept pieces, left to right
        QTest::addColumn<QList<double>>("ends");  // m, right ends of those pieces

        // P = 10 at a = 2, b = 8: V = +P b / L = 8 then -P a / L = -2; areas
        // +-P a b / L. The model's values carry the opposite sign.
        QTest::newRow("simply supported, point load")
            << beam({{0, 8}, {10, 2}}, {{2, 10, false}}) << 10.0 << 8.0 << QList<double>{16, -16}
            << QList<double>{2, 10};
        // q = 2 on 10 m: V = q L / 2 = 10, zero at L / 2, areas q L^2 / 8 = 25.
        QTest::newRow("simply supported, uniform load")
            << beam({{0, 10}, {10, 10}}, {}, {{2, 0, 10, false}}) << 10.0 << 10.0 << QList<double>{25, -25}
            << QList<double>{5, 10};
        // q = 2 on 10 m, supports at 2 and 8: V = -+4 and +-6 at the supports.
        QTest::newRow("overhangs left and right")
            << beam({{2, 10}, {8, 10}}, {}, {{2, 0, 10, false}}) << 10.0 << 6.0 << QList<double>{-4, 9, -9, 4}
            << QList<double>{2, 5, 8, 10};
        // P = 5 at the tip of a 2 m overhang, supports at 0 and 6, L = 8: the
        // hogging moment P a = 10 over the right support.
        QTest::newRow("point load on an overhang")
            << beam({{0, -5.0 / 3}, {6, 5 + 5.0 / 3}}, {{8, 5, false}}) << 8.0 << 5.0 << QList<double>{-10, 10}
            << QList<double>{6, 8};
        QTest::newRow("uplift point load, mirrored")
            << beam({{0, -8}, {10, -2}}, {{2, 10, true}}) << 10.0 << 8.0 << QList<double>{-16, 16}
            << QList<double>{2, 10};
        // q = 10 on [2, 5] and P = 5 at 3.5: R_A = 22.75, R_B = 12.25, V = 0 at 3.775.
        QTest::newRow("partial uniform load with a point load inside")
            << beam({{0, 22.75}, {10, 12.25}}, {{3.5, 5, false}}, {{10, 2, 3, false}}) << 10.0 << 22.75
            << QList<double>{45.5, 22.875, 0.378125, -7.503125, -61.25} << QList<double>{2, 3.5, 3.775, 5, 10};
        // The band ends at 0.1 + 4.1 = 4.199999999999999, the point load stands at
        // 4.2: the point before that entry carries the whole band, q l = 8.2.
        const double rB = -16.81 / 5.8;
        QTest::newRow("point load at a band end summed in floating point")
            << beam({{4.2, 18.2 - rB}, {10, rB}}, {{4.2, 10, false}}, {{2, 0.1, 4.1, false}}) << 10.0 << 8.2
            << QList<double>{-16.81, 16.81} << QList<double>{4.2, 10};
        // Reactions 7.8 and 4.2 under q = 4 on [2, 5]: the value at the band end is 4.2.
        QTest::newRow("band between supports")
            << beam({{0, 7.8}, {10, 4.2}}, {}, {{4, 2, 3, false}}) << 10.0 << 7.8
            << QList<double>{15.6, 7.605, -2.205, -21} << QList<double>{2, 3.95, 5, 10};
    }

    void textbookBeams()
    {
        QFETCH(ShearLoads, loads);
        QFETCH(double, span);
        QFETCH(double, vmax);
        QFETCH(QList<double>, areas);
        QFETCH(QList<double>, ends);
        // The window width changes the pixels, never the values.
        for (qint64 width : {828, 1000, 1408, 2333}) {
            const Built b = build(loads, span, width);
            QVERIFY(b.model.finite);
            QVERIFY2(near(b.model.secondMaxShear, vmax), qPrintable(QString::number(b.model.secondMaxShear, 'g', 17)));
            QVERIFY2(sameValues(keptAreas(b.model), areas), qPrintable(show(keptAreas(b.model))));
            QVERIFY2(sameValues(keptEnds(b), ends), qPrintable(show(keptEnds(b))));
        }
    }

    void floatingBandEndMissesThePixel()
    {
        // The case above is only a test of the end rule when the two ends map to different pixels.
        const DiagramFrame frame = frameOn(10);
        // The load's end lies a hair left of the point load: a walk in pixels
        // would stop there before giving the point its share.
        QVERIFY(frame.xOf(0.1 + 4.1) < frame.xOf(4.2));
        QVERIFY(frame.xOf(4.2) - frame.xOf(0.1 + 4.1) < 0.1);
    }

    void shearValuesJumpAtTheLoads()
    {
        const Built b = build(beam({{0, 8}, {10, 2}}, {{2, 10, false}}), 10);
        QList<double> positions, values;
        for (const ShearPoint& point : b.model.points) {
            positions.append(point.position);
            values.append(point.value);
        }
        // The support at the right end is left out: it lands on the diagram's end.
        QCOMPARE(positions, (QList<double>{0, 0, 2, 2, 10}));
        QCOMPARE(values, (QList<double>{0, -8, -8, 2, 2}));
        QCOMPARE(b.model.points.first().x, b.frame.beamStartX);
        QCOMPARE(b.model.points.last().x, b.model.diagramEndX);
        QCOMPARE(b.model.diagramEndX, 828.0 - 102);
        // Final scale: (705 - 50) / 16 = 40.9375 would reach above 70 px; (335 - 70) / 8.
        QCOMPARE(b.model.finalScale, 265.0 / 8);
        QCOMPARE(b.model.points[1].y, 335.0 + 265);
    }

    void scalesKeepClearOfTheTop_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("baselineY");
        QTest::addColumn<double>("clearance");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("adjusted");
        QTest::newRow("first, top check") << 600.0 << 300.0 << 50.0 << 25.0 << true;
        QTest::newRow("second, top check") << 600.0 << 300.0 << 70.0 << 23.0 << true;
        QTest::newRow("second, exactly 70") << 330.0 << 210.0 << 70.0 << 14.0 << false;
        QTest::newRow("no check") << 300.0 << 200.0 << 70.0 << 12.5 << false;
    }

    void scalesKeepClearOfTheTop()
    {
        QFETCH(double, height);
        QFETCH(double, baselineY);
        QFETCH(double, clearance);
        const DiagramFrame frame{1000, height, baselineY, 100, 10};
        const DiagramScale scale(10, frame, clearance);
        QTEST(scale.scale, "scale");
        QTEST(scale.adjusted, "adjusted");
        QCOMPARE(DiagramScale(0, frame, clearance).scale, 1.0);
    }

    void areaLogOfAPointLoadBeam()
    {
        const ShearLoads loads = beam({{0, 8}, {10, 2}}, {{2, 10, false}});
        const DiagramFrame frame = frameOn(10);
        const ShearModel model = BuildShearModel(BuildLoadEntries(loads, frame), loads, frame, FirstPoint::BeamStart);
        const QString eol = LineEnd();
        QCOMPARE(AreaLog(model, 2), QStringLiteral("Berechnungen der Querkraftflächen:") + eol
                                    + QStringLiteral("   Positiv: (2.00 m * (8.00 + 8.00)) / 2 = 16.00 kNm") + eol
                                    + QStringLiteral("   Negativ: (8.00 m * ((-2.00) + (-2.00))) / 2 = -16.00 kNm")
                                    + eol);
    }

    void areaLogOfCrossings()
    {
        // q = 2 on 10 m: one crossing segment, two triangles.
        const ShearLoads loads = beam({{0, 10}, {10, 10}}, {}, {{2, 0, 10, false}});
        const DiagramFrame frame = frameOn(10);
        const ShearModel model = BuildShearModel(BuildLoadEntries(loads, frame), loads, frame, FirstPoint::BeamStart);
        const QStringList lines = AreaLog(model, 2).split(LineEnd());
        QCOMPARE(lines.value(1), QStringLiteral("   Positiv (Schnittpunkt): (5.00 m * (10.00)) / 2 = 25.00 kNm"));
        QCOMPARE(lines.value(2), QStringLiteral("   Negativ (Schnittpunkt): (5.00 m * (-10.00)) / 2 = -25.00 kNm"));
        QCOMPARE(lines.size(), 4);
    }

    void stepLogOfTheComputingStages()
    {
        // One 12.5 kN uplift load at 3 m on an empty span: the documented lines, in order.
        const ShearLoads loads = beam({}, {{3, 12.5, true}});
        const DiagramFrame frame{1004, 600, 333, 102, 8};
        DiagramLog log(2);
        const ShearEntries entries = BuildLoadEntries(loads, frame, &log);
        BuildShearModel(entries, loads, frame, FirstPoint::BeamStart, &log);
        const QStringList lines = log.text().split(LineEnd());
        const QStringList expected{
            "Lese Punktlasten und Positionen aus ListBox1 ein...",
            "Punktlast hinzugefügt: Position=3.00, Kraft=-12.50, Name=Punktlast",
            "Lese Streckenlasten und Positionen aus ListBox4 ein...",
            "Lese Lagerreaktionen aus ListBox2 ein...",
            "Sortiere Kräfte und Positionen...",
            "Berechne Maximalwert der Querkraft...",
            "Maximale Querkraft: 12.50",
            "Skalierungsfaktor: 22.00",
            "Punkt hinzugefügt: X=102.00, Y=333.00, Kraft=0.00, Name=Startpunkt",
            "Punkt hinzugefügt: X=402.00, Y=333.00, Kraft=0.00 (vor Last: 0.00), Name=Punktlast",
            "Punkt hinzugefügt: X=402.00, Y=608.00, Kraft=-12.50 (nach Last: -12.50), Name=Punktlast",
            "Punkte hinzugefügt: X1=402.00, Y1=333.00, Kraft1=0.00, X2=402.00, Y2=608.00, Kraft2=-12.50, Name=Punktlast",
            "Endpunkt hinzugefügt: X=902.00, Y=608.00, Kraft=-12.50, Name=Endpunkt",
            "Berücksichtige Streckenlasten im zweiten Durchgang...",
            "Berechne Maximalwert der Querkraft nach Streckenlasten...",
            "Maximale Querkraft nach Streckenlasten: 12.50",
            "Skalierungsfaktor nach Streckenlasten: 22.00",
            "Angepasster Skalierungsfaktor nach Streckenlasten: 21.04",
            ""};
        QCOMPARE(lines, expected);
    }

    void bandLogLines()
    {
        // q = 10 on [2, 5] with a point load at 3.5: both points at 3.5 gain 15,
        // the first point at 5 gains 30 and ends the walk.
        const ShearLoads loads = beam({}, {{3.5, 1, false}}, {{10, 2, 3, false}});
        const DiagramFrame frame{1100, 600, 300, 50, 10}; // 100 px per metre
        DiagramLog log(1);
        BuildShearModel(BuildLoadEntries(loads, frame), loads, frame, FirstPoint::BeamStart, &log);
        const QStringList lines = log.text().split(LineEnd());
        const qsizetype from = lines.indexOf(QStringLiteral("Berücksichtige Streckenlasten im zweiten Durchgang..."));
        QVERIFY(from >= 0);
        QCOMPARE(lines.mid(from + 1, 5),
                 (QStringList{"Aktualisierter Punkt: X=250.0, Y=300.0, Kraft=0.0 (nach Streckenlast: 10.0 * 0.0), Name=Streckenlast",
                              "Aktualisierter Punkt: X=400.0, Y=179.0, Kraft=15.0 (nach Streckenlast: 10.0 * 1.5), Name=Streckenlast",
                              "Aktualisierter Punkt: X=400.0, Y=171.0, Kraft=16.0 (nach Streckenlast: 10.0 * 1.5), Name=Streckenlast",
                              "Aktualisierter Punkt: X=550.0, Y=50.0, Kraft=31.0 (nach Streckenlast: 10.0 * 3.0), Name=Streckenlast",
                              "Ignoriere Punkt am Ende der Streckenlast: X=550.0, Y=50.0"}));
    }

    void degenerateInputs()
    {
        // No loads at all: start and end point, nothing kept.
        const Built empty = build({}, 10);
        QCOMPARE(empty.model.points.size(), 2);
        QCOMPARE(empty.model.secondMaxShear, 0.0);
        QCOMPARE(empty.model.finalScale, 1.0);
        QVERIFY(empty.model.keptPieces().isEmpty());

        QVERIFY(!frameOn(0).usable());
        QVERIFY(!(DiagramFrame{828, 705, 335, 102, -1}.usable()));
        QVERIFY(!(DiagramFrame{828, 705, 335, 102, std::nan("")}.usable()));
        QVERIFY(!(DiagramFrame{204, 705, 335, 102, 10}.usable()));
        QVERIFY(frameOn(10).usable());

        // Finite inputs that overflow leave a model that must not be shown.
        const Built huge = build(beam({{0, -1e308}, {10, -1e308}}, {{5, 1e308, false}, {6, 1e308, false}}), 10);
        QVERIFY(!huge.model.finite);
    }
};

QTEST_MAIN(TestShearModel)
#include "tst_shearmodel.moc"
