#include "beams.h"
#include "drawing/diagrams.h"
#include "drawing/paintergfx.h"
#include "drawing/recordinggfx.h"
#include "model/numbers.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace Beams;
using Kind = GfxCall::Kind;

namespace {

// 100 px per metre: the diagrams run from x 102 to 902 over 8 m, zero line at y 333.
const DiagramFrame frame8{1004, 600, 333, 102, 8};

const RowColor saggingBox{0, 0, 255, 200};
const RowColor hoggingBox{255, 0, 0, 200};
const RowColor curveColour{0, 100, 255, 170};

DiagramInputs momentShown(const ShearLoads& loads, const DiagramFrame& frame = frame8)
{
    DiagramInputs in;
    in.loads = loads;
    in.frame = frame;
    in.canvasHeight = 600;
    in.MomentenverlaufAnzeigen = true;
    return in;
}

QList<GfxCall> boxesIn(const RecordingGfx& gfx, const RowColor& colour)
{
    QList<GfxCall> found;
    for (const GfxCall& call : gfx.callsOf(Kind::FillRoundRect))
        if (call.state.color == colour)
            found.append(call);
    return found;
}

QPainterPath theCurve(const RecordingGfx& gfx)
{
    for (const GfxCall& call : gfx.callsOf(Kind::Path))
        if (call.state.color == curveColour && call.state.penSize == 4)
            return call.path;
    return {};
}

int cubicSegments(const QPainterPath& path)
{
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).type == QPainterPath::CurveToElement ? 1 : 0;
    return count;
}

} // namespace

class TestMomentDiagram : public QObject
{
    Q_OBJECT

private slots:
    void momentLogOfAPointLoadBeam()
    {
        // P = 8 kN at 2 m on 8 m: M = P a b / L = 12 under the load, V = 6.
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, momentShown(beam({{0, 6}, {8, 2}}, {{2, 8, false}})));
        const QString eol = LineEnd();
        QCOMPARE(out.calculationLog,
                 QStringLiteral("Berechnung der Momente aus den Querkraftflächen:") + eol
                     + QStringLiteral("Moment 1: (0.00 kNm) + (12.00 kNm) = 12.00 kNm") + eol
                     + QStringLiteral("Moment 2: (12.00 kNm) + (-12.00 kNm) = 0.00 kNm") + eol + eol
                     + QStringLiteral(" Das Maximale Feldmoment (Mmax) beträgt: 12.00 kNm") + eol
                     + QStringLiteral(" Die Maximale Querkraft (Vmax) beträgt: 6.00 kN") + eol);
        QCOMPARE(out.maxMomentWert, 12.0);
        QCOMPARE(out.maxQuerkraftWert, 6.0);
    }

    // An engineer adds the log up by hand: every change of the running moment
    // has its line, so each line begins with the result of the line before,
    // the first with 0.
    void momentLogChains_data()
    {
        QTest::addColumn<ShearLoads>("loads");
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("lines"); // "Moment ..." lines

        // 10 kN at 5 and 1 kN at 5.01 on 10 m: R_B = (50 + 5.01) / 10. Between the
        // loads -4.501 kN over 0.01 m: -0.045 kNm, too small for a label.
        QTest::newRow("small piece in the middle")
            << beam({{0, 5.499}, {10, 5.501}}, {{5, 10, false}, {5.01, 1, false}}) << 10.0 << 3;
        // q = 10 on [2, 5] and 5 kN at 3.5 on 10 m, ending on its support.
        QTest::newRow("distributed load and point load")
            << beam({{0, 22.75}, {10, 12.25}}, {{3.5, 5, false}}, {{10, 2, 3, false}}) << 10.0 << 5;
        // The 0.4 kN at 0.3 m left of the first support: its -0.08 kNm comes first.
        QTest::newRow("small piece first")
            << beam({{0.5, 10.4 - 14.92 / 3.5}, {4, 14.92 / 3.5}}, {{0.3, 0.4, false}, {2, 10, false}}) << 4.0 << 3;
        // Couples at the start (x 0, left of A), inside the band (x 5) and at
        // the end (x 8): 3 * 2 = 6, -1 * 1 = -1, 2 * 0.5 = 1 kNm. q = 2 over
        // [2, 8], supports 2 and 8: R_B = (12 * 3 + 6 - 1 + 1) / 6 = 7, R_A = 5.
        // The shear changes sign at 4.5: two pieces, the second split by the
        // couple inside it, and three couples.
        QTest::newRow("couples at the start, inside and at the end")
            << withHorizontalLoads(beam({{2, 5}, {8, 7}}, {}, {{2, 2, 6, false}}), {0, 0},
                                   {{3, 0, 2}, {-1, 5, 1}, {2, 8, 0.5}})
            << 8.0 << 6;
    }
    void momentLogChains()
    {
        QFETCH(ShearLoads, loads);
        QFETCH(double, span);
        QFETCH(int, lines);
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, momentShown(loads, DiagramFrame{1004, 600, 333, 102, span}));
        QVERIFY(out.calculationLog);
        static const QRegularExpression line(
            QStringLiteral("^Moment [^:]+: \\((.+) kNm\\) \\+ \\((.+) kNm\\) = (.+) kNm$"));
        QString previous = QStringLiteral("0.00");
        int count = 0;
        for (const QString& text : out.calculationLog->split(LineEnd())) {
            const QRegularExpressionMatch match = line.match(text);
            if (!match.hasMatch())
                continue;
            ++count;
            QVERIFY2(match.captured(1) == previous, qPrintable(text));
            previous = match.captured(3);
        }
        QCOMPARE(count, lines);
    }

    void hiddenCurveStillStoresTheMaxima()
    {
        DiagramInputs in = momentShown(beam({{0, 6}, {8, 2}}, {{2, 8, false}}));
        in.MomentenverlaufAnzeigen = false;
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, in);
        QVERIFY(out.drawn);
        QCOMPARE(out.maxMomentWert, 12.0);
        QCOMPARE(out.maxQuerkraftWert, 6.0);
        QVERIFY(!out.calculationLog); // txtDebug keeps its text
        QVERIFY(gfx.calls().isEmpty());
    }

    void saggingBelowHoggingAbove()
    {
        // Sagging: 12 kNm under the load, scale 550 / 24: y = 333 + 275, a blue box
        // right of the dot, centred on it.
        RecordingGfx sagging(1004, 600);
        DrawDiagrams(sagging, momentShown(beam({{0, 6}, {8, 2}}, {{2, 8, false}})));
        const QList<GfxCall> blue = boxesIn(sagging, saggingBox);
        QCOMPARE(blue.size(), 1);
        QCOMPARE(blue.first().rect, QRectF(307, 595, 70, 26));
        const GfxCall text = sagging.textCalls(QStringLiteral("12.00")).value(0);
        QCOMPARE(text.state.color, (RowColor{0, 0, 127, 0}));
        QCOMPARE(text.points.first().x(), 312.0);
        QVERIFY(std::abs(text.points.first().y() - (595 + 20 - 20.0 / 6)) < 1e-9);
        QVERIFY(boxesIn(sagging, hoggingBox).isEmpty());

        // Hogging: P = 5 at the tip of a 2 m overhang, -P a = -10 over the right
        // support, drawn above the beam line in a red box.
        RecordingGfx hogging(1004, 600);
        DrawDiagrams(hogging, momentShown(beam({{0, -5.0 / 3}, {6, 5 + 5.0 / 3}}, {{8, 5, false}})));
        const QList<GfxCall> red = boxesIn(hogging, hoggingBox);
        QCOMPARE(red.size(), 1);
        QVERIFY(red.first().rect.bottom() < 333);
        QCOMPARE(hogging.textCalls(QStringLiteral("-10.00")).size(), 1);
        // Dots at the start (0), over the support and at the tip.
        QCOMPARE(hogging.callsOf(Kind::FillOval).size(), 3);
    }

    void curveBowsUnderDistributedLoads()
    {
        RecordingGfx straight(1004, 600);
        DrawDiagrams(straight, momentShown(beam({{0, 6}, {8, 2}}, {{2, 8, false}})));
        QCOMPARE(theCurve(straight).elementCount(), 3);
        QCOMPARE(cubicSegments(theCurve(straight)), 0);

        // q = 2 over 8 m: the two halves, each wholly covered, are cubic.
        RecordingGfx bowed(1004, 600);
        DrawDiagrams(bowed, momentShown(beam({{0, 8}, {8, 8}}, {}, {{2, 0, 8, false}})));
        QCOMPARE(cubicSegments(theCurve(bowed)), 2);
        QCOMPARE(bowed.textCalls(QStringLiteral("16.00")).size(), 1); // q L^2 / 8
    }

    // 10 kN at 5 m on 10 m and 5 kN at 5 m, height 2: the couple of 10 kNm
    // steps the curve straight down or up at 5 m (x 602), a dot and a label at
    // each end of the step. Mmax 30: scale (600 - 50) / 60 px per kNm.
    void coupleStepsTheCurve_data()
    {
        QTest::addColumn<double>("force");      // of the horizontal load, signed
        QTest::addColumn<QList<double>>("reactions");
        QTest::addColumn<QList<double>>("moments"); // at 0, 5-, 5+ and 10 m
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("pointing right") << 5.0 << QList<double>{4, 6} << QList<double>{0, 20, 30, 0}
                                        << QStringList{"20.00", "30.00"};
        QTest::newRow("pointing left") << -5.0 << QList<double>{6, 4} << QList<double>{0, 30, 20, 0}
                                       << QStringList{"30.00", "20.00"};
    }
    void coupleStepsTheCurve()
    {
        QFETCH(double, force);
        QFETCH(QList<double>, reactions);
        QFETCH(QList<double>, moments);
        QFETCH(QStringList, labels);
        const ShearLoads loads = withHorizontalLoads(
            beam({{0, reactions[0]}, {10, reactions[1]}}, {{5, 10, false}}), {0, 0}, {{force, 5, 2}});
        RecordingGfx gfx(1204, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, momentShown(loads, DiagramFrame{1204, 600, 333, 102, 10}));
        QVERIFY(std::abs(out.maxMomentWert - 30) < 1e-9);
        QCOMPARE(out.maxQuerkraftWert, 6.0); // a couple has no shear

        const double scale = 550.0 / 60;
        const QList<double> xs{102, 602, 602, 1102};
        const QList<GfxCall> dots = gfx.callsOf(Kind::FillOval);
        QCOMPARE(dots.size(), 4);
        const QPainterPath curve = theCurve(gfx);
        QCOMPARE(curve.elementCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const QPointF point(xs[i], 333 + moments[i] * scale);
            QVERIFY(QLineF(dots[i].rect.center(), point).length() < 1e-9);
            QVERIFY(QLineF(QPointF(curve.elementAt(i)), point).length() < 1e-9);
            QVERIFY(curve.elementAt(i).type != QPainterPath::CurveToElement);
        }
        const QList<GfxCall> boxes = boxesIn(gfx, saggingBox);
        QCOMPARE(boxes.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const GfxCall text = gfx.textCalls(labels[i]).value(0);
            QVERIFY(boxes[i].rect.contains(text.points.value(0)));
            // Right of its dot, centred on it, as every label.
            QCOMPARE(boxes[i].rect.left(), 607.0);
            QVERIFY(std::abs(boxes[i].rect.center().y() - (333 + moments[i + 1] * scale)) < 1e-9);
        }
    }

    // Dots, labels and the curve stand only at moments that the beam carries,
    // on 10 m at 100 px per metre: a couple inside a piece steps the curve
    // where it acts; couples at one x step it by their sum, not at all when it
    // is 0; the curve begins with the moment of the couples left of it.
    void dotsWhereTheBeamCarriesTheMoment_data()
    {
        QTest::addColumn<ShearLoads>("loads");
        QTest::addColumn<QList<QPointF>>("dots"); // m, kNm
        QTest::addColumn<QStringList>("labels");
        // 10 kN at 2, 10 kN to the right at 6, height 3: couple 30. A = B = 5.
        QTest::newRow("couple inside a piece")
            << withHorizontalLoads(beam({{0, 5}, {10, 5}}, {{2, 10, false}}), {0, 0}, {{10, 6, 3}})
            << QList<QPointF>{{0, 0}, {2, 10}, {6, -10}, {6, 20}, {10, 0}}
            << QStringList{"10.00", "-10.00", "20.00"};
        // 40 kN to the left at B, at B's height: -40 and the counterforce's +40 at B.
        QTest::newRow("load and counterforce at one support")
            << withHorizontalLoads(beam({{0, 5}, {10, 5}}, {{5, 10, false}}), {0, 1}, {{-40, 10, 1}})
            << QList<QPointF>{{0, 0}, {5, 25}, {10, 0}} << QStringList{"25.00"};
        // 3 kN to the right at 0, height 2, left of A at 2: the overhang carries 6.
        QTest::newRow("couple left of the curve")
            << withHorizontalLoads(beam({{2, 4.25}, {10, 5.75}}, {{6, 10, false}}), {0, 0}, {{3, 0, 2}})
            << QList<QPointF>{{2, 6}, {6, 23}, {10, 0}} << QStringList{"6.00", "23.00"};
    }
    void dotsWhereTheBeamCarriesTheMoment()
    {
        QFETCH(ShearLoads, loads);
        QFETCH(QList<QPointF>, dots);
        QFETCH(QStringList, labels);
        RecordingGfx gfx(1204, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, momentShown(loads, DiagramFrame{1204, 600, 333, 102, 10}));
        double mmax = 0;
        for (const QPointF& dot : dots)
            mmax = std::max(mmax, std::abs(dot.y()));
        QVERIFY(std::abs(out.maxMomentWert - mmax) < 1e-9);
        const double scale = 550 / (2 * mmax);
        const QList<GfxCall> drawn = gfx.callsOf(Kind::FillOval);
        const QPainterPath curve = theCurve(gfx);
        QCOMPARE(drawn.size(), dots.size());
        QCOMPARE(curve.elementCount(), dots.size());
        for (qsizetype i = 0; i < dots.size(); ++i) {
            const QPointF point(102 + 100 * dots[i].x(), 333 + dots[i].y() * scale);
            QVERIFY2(QLineF(drawn[i].rect.center(), point).length() < 1e-9, qPrintable(QString::number(i)));
            QVERIFY(QLineF(QPointF(curve.elementAt(i)), point).length() < 1e-9);
        }
        QCOMPARE(boxesIn(gfx, saggingBox).size() + boxesIn(gfx, hoggingBox).size(), labels.size());
        for (const QString& label : labels)
            QCOMPARE(gfx.textCalls(label).size(), 1);
    }

    void peakOfAPartialLoadWhereTheClosedFormPutsIt()
    {
        // q = 10 on [2, 5] and 5 kN at 3.5 m on 10 m: Mmax 68.753125 kNm at 3.775 m.
        const DiagramFrame frame{1204, 600, 333, 102, 10};
        RecordingGfx gfx(1204, 600);
        const DiagramOutputs out =
            DrawDiagrams(gfx, momentShown(beam({{0, 22.75}, {10, 12.25}}, {{3.5, 5, false}}, {{10, 2, 3, false}}), frame));
        QVERIFY(std::abs(out.maxMomentWert - 68.753125) < 1e-9);
        QCOMPARE(out.maxQuerkraftWert, 22.75);
        const QList<GfxCall> dots = gfx.callsOf(Kind::FillOval);
        const auto peak = std::max_element(dots.begin(), dots.end(),
                                           [](const GfxCall& a, const GfxCall& b) { return a.rect.y() < b.rect.y(); });
        QVERIFY(std::abs(peak->rect.center().x() - (102 + 377.5)) < 1e-9);
        QCOMPARE(gfx.textCalls(QStringLiteral("68.75")).size(), 1);
    }

    void smallLoadsKeepExactMaxima()
    {
        // 0.3 kN at the middle of a 1 m span: P L / 4 = 0.075 kNm, V = 0.15 kN.
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(
            gfx, momentShown(beam({{0, 0.15}, {1, 0.15}}, {{0.5, 0.3, false}}), DiagramFrame{1004, 600, 333, 102, 1}));
        QVERIFY(std::abs(out.maxMomentWert - 0.075) < 1e-12);
        QVERIFY(std::abs(out.maxQuerkraftWert - 0.15) < 1e-12);
        // Below 0.1 kNm nothing is labelled.
        QVERIFY(boxesIn(gfx, saggingBox).isEmpty());
    }

    void ownFirstPointLeftOfTheBeam()
    {
        // q = 1 from -1 m over 4 m on supports at 0 and 3 (span 3): -q a^2 / 2 =
        // -0.5 over the left support, 8/9 in the field.
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(
            gfx, momentShown(beam({{0, 8.0 / 3}, {3, 4.0 / 3}}, {}, {{1, -1, 4, false}}), DiagramFrame{1004, 600, 333, 102, 3}));
        QVERIFY(std::abs(out.maxMomentWert - 8.0 / 9) < 1e-12);
        QCOMPARE(gfx.textCalls(QStringLiteral("-0.50")).size(), 1);
        QCOMPARE(gfx.textCalls(QStringLiteral("0.89")).size(), 1);
    }

    void shearDiagramWritesTheLogLast()
    {
        DiagramInputs in = momentShown(beam({{0, 6}, {8, 2}}, {{2, 8, false}}));
        in.QuerkraftverlaufAnzeigen = true;
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, in);
        QVERIFY(out.calculationLog->startsWith(QStringLiteral("Berechnungen der Querkraftflächen:")));
        // The moment curve first, the shear line over it.
        const QList<GfxCall> paths = gfx.callsOf(Kind::Path);
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths.first().state.color, curveColour);
    }

    void sagsBelowTheBeamOnScreen()
    {
        // q = 2 over 8 m: the curve hangs below the beam line at midspan, nothing above it.
        // The canvas of the window's design size: the peak at 335 + (705 - 50) / 2.
        QImage image(1004, 705, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PainterGfx gfx(painter);
            DrawDiagrams(gfx, momentShown(beam({{0, 8}, {8, 8}}, {}, {{2, 0, 8, false}}), DiagramFrame{1004, 705, 335, 102, 8}));
        }
        const auto curveIn = [&](int x, int fromY, int toY) {
            for (int y = fromY; y < toY; ++y) {
                const QColor c = image.pixelColor(x, y);
                // The translucent curve colour over white.
                if (c.blue() == 255 && c.red() < 200 && c.green() < 230)
                    return true;
            }
            return false;
        };
        QVERIFY(curveIn(482, 340, 705));
        QVERIFY(!curveIn(482, 60, 330));
    }
};

QTEST_MAIN(TestMomentDiagram)
#include "tst_momentdiagram.moc"
