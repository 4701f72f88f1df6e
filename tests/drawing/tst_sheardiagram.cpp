#include "beams.h"
#include "drawing/diagrams.h"
#include "drawing/paintergfx.h"
#include "drawing/recordinggfx.h"
#include "drawing/shearforces.h"
#include "model/numbers.h"

#include <QImage>
#include <QTest>

using namespace Beams;
using Kind = GfxCall::Kind;

namespace {

// 100 px per metre: the diagrams run from x 102 to 902 over 8 m, zero line at y 333.
const DiagramFrame frame8{1004, 600, 333, 102, 8};
constexpr double canvasHeight = 600;

// P = 8 kN at 2 m on supports at 0 and 8 m: R_A = 6, R_B = 2.
ShearLoads pointLoadBeam()
{
    return beam({{0, 6}, {8, 2}}, {{2, 8, false}});
}

DiagramInputs shearOnly(const ShearLoads& loads, const DiagramFrame& frame = frame8)
{
    DiagramInputs in;
    in.loads = loads;
    in.frame = frame;
    in.canvasHeight = canvasHeight;
    in.QuerkraftverlaufAnzeigen = true;
    return in;
}

bool hasLine(const RecordingGfx& gfx, QPointF a, QPointF b, const RowColor& colour)
{
    for (const GfxCall& call : gfx.linesBetween(a, b, 1e-9))
        if (call.state.color == colour)
            return true;
    return false;
}

// A dimension-chain mark at x: the black tick and the grey extension line.
bool hasChainMark(const RecordingGfx& gfx, double x)
{
    return hasLine(gfx, QPointF(x - 7, 54), QPointF(x + 3, 44), GfxColors::Black)
           && hasLine(gfx, QPointF(x, 35), QPointF(x, canvasHeight - 50), GfxColors::Grey);
}

QStringList textsIn(const RecordingGfx& gfx, const RowColor& colour)
{
    QStringList texts;
    for (const GfxCall& call : gfx.callsOf(Kind::Text))
        if (call.state.color == colour)
            texts.append(call.text);
    return texts;
}

QRectF placeAfter(const QList<QRectF>& blockers, double textWidth = 10, double textHeight = 4)
{
    QList<QRectF> placed = blockers;
    const std::optional<QRectF> box = PlaceLabelBox(0, 0, textWidth, textHeight, placed);
    return box.value_or(QRectF());
}

// Everything from y downward, far to both sides.
QRectF floorFrom(double y)
{
    return QRectF(-1000, y, 2000, 1000);
}

} // namespace

class TestShearDiagram : public QObject
{
    Q_OBJECT

private slots:
    void labelBoxCandidates_data()
    {
        // The box is 20 x 10 (h = 10); offsets of the documented sequence are
        // (5, -5), (10, -5), (5, -10), (5, -15), (0, -10), ... (0, -20) is the
        // twelfth and (-55, -75) the hundredth.
        QTest::addColumn<QList<QRectF>>("blockers");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("first place: right of the point, centred") << QList<QRectF>{} << QRectF(5, -5, 20, 10);
        QTest::newRow("third: one box height up, touching the blocker")
            << QList<QRectF>{floorFrom(0)} << QRectF(5, -10, 20, 10);
        QTest::newRow("fourth") << QList<QRectF>{floorFrom(-4.5)} << QRectF(5, -15, 20, 10);
        QTest::newRow("twelfth") << QList<QRectF>{floorFrom(-9.5)} << QRectF(0, -20, 20, 10);
        QTest::newRow("second: 5 px further right")
            << QList<QRectF>{QRectF(-1000, -1000, 1010, 2000)} << QRectF(10, -5, 20, 10);
        QTest::newRow("hundredth") << QList<QRectF>{floorFrom(-64.5)} << QRectF(-55, -75, 20, 10);
        // The 108th place would be free, but the search gives up after 100.
        QTest::newRow("none after 100") << QList<QRectF>{floorFrom(-69.5)} << QRectF();
    }

    void labelBoxCandidates()
    {
        QFETCH(QList<QRectF>, blockers);
        QFETCH(QRectF, box);
        QCOMPARE(placeAfter(blockers), box);

        QList<QRectF> placed = blockers;
        PlaceLabelBox(0, 0, 10, 4, placed);
        QCOMPARE(placed.size(), blockers.size() + (box.isNull() ? 0 : 1));
    }

    void chainMarksTheKeptPieces()
    {
        RecordingGfx gfx(1004, 600);
        DrawDiagrams(gfx, shearOnly(pointLoadBeam()));
        // Main line 15 px beyond both ends of the diagram.
        QVERIFY(hasLine(gfx, QPointF(87, 50), QPointF(917, 50), GfxColors::Grey));
        for (double x : {102.0, 302.0, 902.0})
            QVERIFY2(hasChainMark(gfx, x), qPrintable(QString::number(x)));
        // The main line, five ticks and five extension lines (the first piece's left end is B).
        QCOMPARE(gfx.callsOf(Kind::Line).size(), 11);
        // Widths of the two pieces centred on their middles; no text for the
        // empty stretches before and after them.
        QCOMPARE(textsIn(gfx, GfxColors::Grey), (QStringList{"2.00", "6.00"}));
        QCOMPARE(gfx.textCalls("2.00").first().points.first(), QPointF(202 - 24, 45));
        QCOMPARE(gfx.textCalls("6.00").first().points.first(), QPointF(602 - 24, 45));
    }

    void chainStretchesBeforeAndAfter()
    {
        // Supports at 1 and 3 of a 4 m span (200 px per metre), 10 kN at 2 m.
        const DiagramFrame frame{1004, 600, 333, 102, 4};
        RecordingGfx gfx(1004, 600);
        DrawDiagrams(gfx, shearOnly(beam({{1, 5}, {3, 5}}, {{2, 10, false}}), frame));
        for (double x : {102.0, 302.0, 502.0, 702.0, 902.0})
            QVERIFY2(hasChainMark(gfx, x), qPrintable(QString::number(x)));
        // Stretch texts 5 px left of the middle of their stretch.
        QCOMPARE(textsIn(gfx, GfxColors::Grey), (QStringList{"1.00", "1.00", "1.00", "1.00"}));
        QList<double> lefts;
        for (const GfxCall& call : gfx.textCalls("1.00"))
            lefts.append(call.points.first().x());
        QCOMPARE(lefts, (QList<double>{202 - 29, 402 - 24, 602 - 24, 802 - 29}));
    }

    void noStretchTextFromRounding()
    {
        // A first piece that begins at the beam's start leaves no stretch to
        // label, on any canvas width; in pixels the round trip leaves a few
        // hundredths of a pixel of noise on one width in seven.
        for (double width = 600; width < 1400; ++width) {
            const SketchGeometry geo = ComputeSketchGeometry(static_cast<qint64>(width), 705, 10);
            DiagramInputs in = shearOnly(beam({{0, 6.7}, {10, 3.3}}, {{3.3, 10, false}}),
                                         DiagramFrame{width, 705, static_cast<double>(geo.baselineY),
                                                      static_cast<double>(geo.beamStartX), 10});
            RecordingGfx gfx(width, 705);
            DrawDiagrams(gfx, in);
            QVERIFY2(gfx.textCalls(QStringLiteral("0.00")).isEmpty(), qPrintable(QString::number(width)));
            QCOMPARE(gfx.textCalls(QStringLiteral("3.30")).size(), 1);
        }
    }

    void valueLabelsShowTheTextbookSign()
    {
        RecordingGfx gfx(1004, 600);
        DrawDiagrams(gfx, shearOnly(pointLoadBeam()));
        // V = +P b / L = 6 right of A and -P a / L = -2 right of the load, at both
        // ends of each level; the start point's 0 gets no label.
        QCOMPARE(textsIn(gfx, GfxColors::White), (QStringList{"6.00", "6.00", "-2.00", "-2.00"}));
        // Area labels: P a b / L below the zero line, its negative above.
        QCOMPARE(textsIn(gfx, RowColor{0, 0, 127, 0}), QStringList{"12.00"});
        QCOMPARE(textsIn(gfx, RowColor{127, 0, 0, 0}), QStringList{"-12.00"});
        // The first label sits right of its point, centred on it: the point at
        // (102, 596) with the box 58 x 26.
        const QList<GfxCall> boxes = gfx.callsOf(Kind::FillRoundRect);
        QVERIFY(std::any_of(boxes.begin(), boxes.end(), [](const GfxCall& c) {
            return c.rect == QRectF(107, 583, 58, 26) && c.state.color == RowColor{0, 0, 0, 128};
        }));
        // Blue points at every vertex, opaque.
        QCOMPARE(gfx.callsOf(Kind::FillOval).size(), 5);
    }

    void fillsAboveRedBelowBlue()
    {
        QImage image(1004, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PainterGfx gfx(painter);
            DrawDiagrams(gfx, shearOnly(pointLoadBeam()));
        }
        // Below the zero line left of the load (V = +6): blue; above it right of the load: red.
        const QColor below = image.pixelColor(150, 400);
        const QColor above = image.pixelColor(450, 320);
        QVERIFY2(below.blue() == 255 && below.red() < 230 && below.red() > 150, qPrintable(below.name()));
        QVERIFY2(above.red() == 255 && above.blue() < 230 && above.blue() > 150, qPrintable(above.name()));
        QCOMPARE(image.pixelColor(450, 200), QColor(Qt::white)); // above the red area
    }

    void stepLogWithoutLoads()
    {
        RecordingGfx gfx(1004, 600);
        DiagramInputs in = shearOnly(beam({}));
        in.QuerkraftverlaufDebug = true;
        const DiagramOutputs out = DrawDiagrams(gfx, in);
        const QString eol = LineEnd();
        QVERIFY(out.stepLog);
        QVERIFY(out.stepLog->startsWith(QStringLiteral("Initialisiere Querkraft-Berechnung...") + eol
                                        + QStringLiteral("Lese Punktlasten und Positionen aus ListBox1 ein...") + eol
                                        + QStringLiteral("Lese Streckenlasten und Positionen aus ListBox4 ein...") + eol
                                        + QStringLiteral("Lese Lagerreaktionen aus ListBox2 ein...") + eol
                                        + QStringLiteral("Sortiere Kräfte und Positionen...") + eol));
        QVERIFY(out.stepLog->endsWith(QStringLiteral("Maximale tatsächliche Querkraft: 0.00") + eol));
        QCOMPARE(out.calculationLog, QStringLiteral("Berechnungen der Querkraftflächen:") + eol);

        // Without the debugging flag there is no step log to show.
        in.QuerkraftverlaufDebug = false;
        QVERIFY(!DrawDiagrams(gfx, in).stepLog);
    }

    void stepLogOfTheDrawingStages()
    {
        RecordingGfx gfx(1004, 600);
        DiagramInputs in = shearOnly(pointLoadBeam());
        in.QuerkraftverlaufDebug = true;
        const QStringList lines = DrawDiagrams(gfx, in).stepLog->split(LineEnd());
        const qsizetype from = lines.indexOf(QStringLiteral("Zeichnen der roten Linien und Füllen der Flächen..."));
        QVERIFY(from > 0);
        QCOMPARE(lines.mid(from),
                 (QStringList{"Zeichnen der roten Linien und Füllen der Flächen...",
                              "Zeichnen der roten Linie und Füllen der Flächen abgeschlossen.",
                              "Berechnungen der Querkraftflächen:",
                              "   Positiv: (2.00 m * (6.00 + 6.00)) / 2 = 12.00 kNm",
                              "   Negativ: (6.00 m * ((-2.00) + (-2.00))) / 2 = -12.00 kNm",
                              "",
                              "Zeichnen der blauen Punkte mit Kräften...",
                              "Gezeichneter blauer Punkt: X=102.00, Y=596.00, Kraft: -6.00",
                              "Gezeichneter blauer Punkt: X=302.00, Y=596.00, Kraft: -6.00",
                              "Gezeichneter blauer Punkt: X=302.00, Y=245.33, Kraft: 2.00",
                              "Gezeichneter blauer Punkt: X=902.00, Y=245.33, Kraft: 2.00",
                              "Maximale tatsächliche Querkraft: 6.00",
                              ""}));
    }

    void nothingWhenTheReactionsCannotBeTrusted_data()
    {
        QTest::addColumn<ShearLoads>("loads");
        QTest::addColumn<double>("span");
        QTest::addColumn<bool>("failed");
        QTest::newRow("three supports") << beam({{0, 1}, {4, 1}, {8, 1}}, {{2, 3, false}}) << 8.0 << false;
        QTest::newRow("last calculation failed") << pointLoadBeam() << 8.0 << true;
        QTest::newRow("span zero") << pointLoadBeam() << 0.0 << false;
        QTest::newRow("span negative") << pointLoadBeam() << -8.0 << false;
        QTest::newRow("span not finite") << pointLoadBeam() << qInf() << false;
        QTest::newRow("overflowing values")
            << beam({{0, -1e308}, {8, -1e308}}, {{2, 1e308, false}, {3, 1e308, false}}) << 8.0 << false;
    }

    void nothingWhenTheReactionsCannotBeTrusted()
    {
        QFETCH(ShearLoads, loads);
        QFETCH(double, span);
        QFETCH(bool, failed);
        DiagramFrame frame = frame8;
        frame.spanLength = span;
        DiagramInputs in = shearOnly(loads, frame);
        in.MomentenverlaufAnzeigen = true;
        in.QuerkraftverlaufDebug = true;
        in.lastCalculationFailed = failed;
        RecordingGfx gfx(1004, 600);
        const DiagramOutputs out = DrawDiagrams(gfx, in);
        QVERIFY(!out.drawn);
        QVERIFY(gfx.calls().isEmpty());
        QCOMPARE(out.maxQuerkraftWert, 0.0);
        QCOMPARE(out.maxMomentWert, 0.0);
        QVERIFY(!out.calculationLog);
        QVERIFY(!out.stepLog);
    }
};

QTEST_MAIN(TestShearDiagram)
#include "tst_sheardiagram.moc"
