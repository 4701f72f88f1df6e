/*
 * Exercises DrawBeamSketch by drawing SketchModel inputs into a RecordingGfx, which keeps every
 * drawing call with the pen state at that moment, and then checking those calls and the returned
 * SketchResult. The helper draw builds the recorder at the model's size and keeps it beside the
 * result; the other helpers filter recorded calls by kind, colour and pen size. Tests cover
 * ComputeSketchGeometry alone, then each drawn element at the default 1054 × 600 canvas, where a
 * span of 8.5 m gives 100 px per metre from x 102. Last, they check how unreadable table text
 * stops the sketch at a named stage and row.
 */
#include "drawing/primitives.h"
#include "drawing/recordinggfx.h"
#include "drawing/sketch.h"
#include "model/numbers.h"
#include "sketchmodel.h"

#include <QTest>

#include <cmath>

using namespace GfxColors;
using Kind = GfxCall::Kind;

// Registered so that QFETCH and the test columns can carry these types as data.
Q_DECLARE_METATYPE(SketchStage)
Q_DECLARE_METATYPE(RowColor)

namespace {

// Fill colour given to rows; tests find a row's box, band or support triangle by matching this
// colour exactly.
const RowColor rowColour{245, 248, 255, 200};
// Colour expected for outlines and band arrows of a row filled with rowColour; its first three
// values are 0.8 times rowColour's, truncated (248 × 0.8 = 198.4 gives 198).
const RowColor darkerRowColour{196, 198, 204, 0};
// Colour expected for a support's percentage share.
const RowColor shareGreen{20, 90, 50, 0};

// Keeps the recorder and the result together so a test can inspect both after one draw.
struct Drawn
{
    RecordingGfx gfx;
    SketchResult result;
};

// Sizes the recorder from the model's width and height, then draws into it; the result is assigned
// after construction because DrawBeamSketch draws into the recorder the Drawn already holds.
std::unique_ptr<Drawn> draw(const SketchModel& model)
{
    auto drawn = std::make_unique<Drawn>(Drawn{RecordingGfx(model.width, model.height), {}});
    drawn->result = DrawBeamSketch(drawn->gfx, model.inputs());
    return drawn;
}

// Keeps calls of one kind whose colour equals the given one exactly, in the order the recorder
// returns them; empty when none match.
QList<GfxCall> callsIn(const RecordingGfx& gfx, Kind kind, const RowColor& colour)
{
    QList<GfxCall> found;
    for (const GfxCall& call : gfx.callsOf(kind))
        if (call.state.color == colour)
            found.append(call);
    return found;
}

// Texts drawn in one colour, in recorded order; the chain tests use Grey to pick out dimension
// labels.
QStringList textsIn(const RecordingGfx& gfx, const RowColor& colour)
{
    QStringList found;
    for (const GfxCall& call : callsIn(gfx, Kind::Text, colour))
        found.append(call.text);
    return found;
}

// True when some line the recorder finds between a and b has this colour and exactly this pen
// size; sizes are compared with ==, so 2 does not match 2.0001.
bool hasLine(const RecordingGfx& gfx, QPointF a, QPointF b, const RowColor& colour, double pen)
{
    for (const GfxCall& call : gfx.linesBetween(a, b))
        if (call.state.color == colour && call.state.penSize == pen)
            return true;
    return false;
}

// The tick of a dimension chain at (x, y): one "/" of pen size 4 in black.
bool hasTick(const RecordingGfx& gfx, double x, double y)
{
    // At x 302, y 200 the stroke runs from (295, 204) to (305, 194): 10 px across and 10 px up.
    return hasLine(gfx, QPointF(x - 7, y + 4), QPointF(x + 3, y - 6), Black, 4);
}

// On zero or several matches this only warns and returns the first, or a default GfxCall when
// none, so the caller's comparisons are what fail.
GfxCall onlyText(const RecordingGfx& gfx, const QString& text)
{
    const QList<GfxCall> calls = gfx.textCalls(text);
    if (calls.size() != 1)
        qWarning() << text << "drawn" << calls.size() << "times";
    return calls.value(0);
}

// The beam at the default 1054 × 600 size: y 300 from 102 to 948, 4 px short of the geometry's
// beamEndX of 952.
bool beamLineDrawn(const RecordingGfx& gfx)
{
    return hasLine(gfx, QPointF(102, 300), QPointF(948, 300), Black, 4);
}

} // namespace

// Each slot draws its own model, so no state passes between tests; each _data slot fills the table
// its namesake reads.
class TestSketch : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<double>("span");
        QTest::addColumn<qint64>("baselineY");
        QTest::addColumn<qint64>("beamStartX");
        QTest::addColumn<qint64>("beamEndX");

        // At 828 wide the beam runs 624 px from 102 to 726 for any span that fits exactly; both
        // rows with height 705 keep the baseline at 335, and height 600 gives 300.
        QTest::newRow("design size, 8.5 m") << qint64(828) << qint64(705) << 8.5 << qint64(335) << qint64(102) << qint64(726);
        QTest::newRow("design size, 10 m") << qint64(828) << qint64(705) << 10.0 << qint64(335) << qint64(102) << qint64(726);
        // 4.53 * (624 / 4.53) falls just below 624.
        QTest::newRow("design size, 4.53 m") << qint64(828) << qint64(705) << 4.53 << qint64(335) << qint64(102) << qint64(725);
        QTest::newRow("520 wide, 8.5 m") << qint64(520) << qint64(705) << 8.5 << qint64(335) << qint64(102) << qint64(418);
        // At 600 m the end also falls one short, 417 instead of 418, as in the 4.53 m row.
        QTest::newRow("520 wide, 600 m") << qint64(520) << qint64(705) << 600.0 << qint64(335) << qint64(102) << qint64(417);
        // An odd width moves the start to 101 and the end to 598.
        QTest::newRow("odd width") << qint64(701) << qint64(705) << 8.5 << qint64(335) << qint64(101) << qint64(598);
        QTest::newRow("1054 x 600") << qint64(1054) << qint64(600) << 8.5 << qint64(300) << qint64(102) << qint64(952);
    }

    // Every row must give a usable geometry whose spanLength is the span passed in, unchanged.
    void geometry()
    {
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(double, span);
        const SketchGeometry geo = ComputeSketchGeometry(width, height, span);
        QVERIFY(geo.usable);
        QTEST(geo.baselineY, "baselineY");
        QTEST(geo.beamStartX, "beamStartX");
        QTEST(geo.beamEndX, "beamEndX");
        QCOMPARE(geo.spanLength, span);
    }

    // Spans that are not positive finite numbers, and one so small that 624 / 1e-320 exceeds the
    // largest double and becomes infinite.
    void unusableSpanIsNeverDividedBy_data()
    {
        QTest::addColumn<double>("span");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("infinite") << HUGE_VAL;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("scale overflows") << 1e-320;
    }

    void unusableSpanIsNeverDividedBy()
    {
        QFETCH(double, span);
        // Such spans give usable false and pixelsPerMetre 0, while baselineY stays 335 as for a
        // usable span at this size.
        const SketchGeometry geo = ComputeSketchGeometry(828, 705, span);
        QVERIFY(!geo.usable);
        QCOMPARE(geo.pixelsPerMetre, 0.0);
        QCOMPARE(geo.baselineY, qint64(335));
    }

    // Text that does not read as a number sets spanCheckFailed and falls back to 1 m while drawing
    // continues; a number read but not positive stops at the Span stage and forbids the diagrams.
    void spanText_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("checkFailed");
        QTest::addColumn<double>("spanLength");
        QTest::addColumn<bool>("diagramsAllowed");
        QTest::addColumn<SketchStage>("stoppedAt");

        QTest::newRow("letters") << "abc" << true << 1.0 << true << SketchStage::None;
        QTest::newRow("empty") << "" << true << 1.0 << true << SketchStage::None;
        QTest::newRow("blanks") << "  " << true << 1.0 << true << SketchStage::None;
        QTest::newRow("half a metre") << "0.5" << false << 0.5 << true << SketchStage::None;
        QTest::newRow("zero") << "0" << false << 0.0 << false << SketchStage::Span;
        QTest::newRow("negative") << "-1" << false << -1.0 << false << SketchStage::Span;
    }

    void spanText()
    {
        QFETCH(QString, span);
        QFETCH(SketchStage, stoppedAt);
        SketchModel model;
        model.span = span;
        // Every table is filled and all three chains are on, so a stop at Span is seen to leave
        // them all undrawn.
        model.pointLoadChain = model.distributedLoadChain = model.supportChain = true;
        model.pointLoads = {{{"Fz1", "25", "0.2", ""}}};
        model.supports = {{{"A", "0.1", "12.5", "0", ""}}};
        model.distributedLoads = {{{"Qz1", "10", "0.1", "0.3", ""}}};
        model.horizontalLoads = {{{"Fx1", "5", "0.2", "0", ""}}};
        const auto drawn = draw(model);

        QTEST(drawn->result.spanCheckFailed, "checkFailed");
        QTEST(drawn->result.geometry.spanLength, "spanLength");
        QTEST(drawn->result.diagramsAllowed, "diagramsAllowed");
        QCOMPARE(drawn->result.stoppedAt, stoppedAt);
        if (stoppedAt == SketchStage::Span) {
            // Background, frame and the axes (six strokes, two letters), nothing else.
            const QList<GfxCall>& calls = drawn->gfx.calls();
            QCOMPARE(calls.size(), 10);
            QCOMPARE(calls.at(0).kind, Kind::FillRect);
            QCOMPARE(calls.at(1).kind, Kind::Rect);
            QCOMPARE(drawn->gfx.texts(), (QStringList{"X", "Z"}));
        } else {
            QVERIFY(beamLineDrawn(drawn->gfx));
            // The beam is 850 px at width 1054, so 0.5 m gives 1700 px per metre and the 1 m
            // fallback gives 850.
            QCOMPARE(drawn->result.geometry.pixelsPerMetre, 850 / drawn->result.geometry.spanLength);
        }
    }

    // The default model is 1054 × 600 with empty tables.
    void frameAndAxes()
    {
        const auto drawn = draw(SketchModel{});
        const RecordingGfx& gfx = drawn->gfx;
        const GfxCall background = gfx.calls().at(0);
        QCOMPARE(background.kind, Kind::FillRect);
        // The background covers the whole canvas and is already drawn with antialiasing and square
        // caps, so that state is set before the first call.
        QCOMPARE(background.rect, QRectF(0, 0, 1054, 600));
        QCOMPARE(background.state.color, White);
        QVERIFY(background.state.antiAliasing && background.state.squareCaps);
        const GfxCall frame = gfx.calls().at(1);
        QCOMPARE(frame.kind, Kind::Rect);
        QCOMPARE(frame.state.color, Grey);
        // The axes start 10 px in from the left and bottom edges: x along y 590 to 1044, z up x 10
        // to y 10.
        QVERIFY(hasLine(gfx, QPointF(10, 590), QPointF(1044, 590), Black, 2));
        QVERIFY(hasLine(gfx, QPointF(10, 590), QPointF(10, 10), Black, 2));
        // X is centred as one 12 px character, (1054 − 12) / 2 = 521, 15 px above the bottom; Z
        // sits 10 px above half the height.
        QCOMPARE(onlyText(gfx, "X").points.at(0), QPointF((1054 - 12) / 2.0, 585));
        QCOMPARE(onlyText(gfx, "Z").points.at(0), QPointF(15, 290));
        QVERIFY(beamLineDrawn(gfx));
        QVERIFY(drawn->result.diagramsAllowed);
    }

    // A point load of 25 kN at 2 m, downward or uplift, free or under a band of
    // its own or of the other direction (the band starts at the load: ends count).
    void pointLoadArrow_data()
    {
        QTest::addColumn<bool>("uplift");
        QTest::addColumn<int>("band"); // 0 none, 1 same direction, 2 other direction
        QTest::addColumn<double>("shaftTop");
        QTest::addColumn<double>("shaftBottom");
        QTest::addColumn<double>("apexY");
        QTest::addColumn<double>("headBaseY");
        QTest::addColumn<double>("labelY");
        QTest::addColumn<double>("boxTop");
        QTest::addColumn<double>("nameY");

        // Downward: the shaft 165 to 290 ends 5 px above the apex at 295 and the head is 15 px
        // tall; the name's y is 160 − 20 − 20 / 6 ≈ 136.67.
        QTest::newRow("downward") << false << 0 << 165.0 << 290.0 << 295.0 << 280.0 << 160.0 << 115.0 << 160 - 20 - 20 / 6.0;
        // A band of the same direction shortens the shaft by 45 px to 245 and lifts the head with
        // it; label, box and name stay.
        QTest::newRow("downward under a band") << false << 1 << 165.0 << 245.0 << 250.0 << 235.0 << 160.0 << 115.0 << 160 - 20 - 20 / 6.0;
        QTest::newRow("downward under an uplift band") << false << 2 << 165.0 << 290.0 << 295.0 << 280.0 << 160.0 << 115.0 << 160 - 20 - 20 / 6.0;
        // Uplift: apex 309 just below the beam, head base 324, shaft 314 to 474; label and box top
        // at 504 and the name 20 px lower.
        QTest::newRow("uplift") << true << 0 << 314.0 << 474.0 << 309.0 << 324.0 << 504.0 << 504.0 << 524.0;
        // Under an uplift band the head moves 45 px down to 354 and the shaft starts at 359, while
        // label, box and name move 5 px up.
        QTest::newRow("uplift under an uplift band") << true << 1 << 359.0 << 469.0 << 354.0 << 369.0 << 499.0 << 499.0 << 519.0;
        QTest::newRow("uplift under a downward band") << true << 2 << 314.0 << 474.0 << 309.0 << 324.0 << 504.0 << 504.0 << 524.0;
    }

    void pointLoadArrow()
    {
        QFETCH(bool, uplift);
        QFETCH(int, band);
        QFETCH(double, apexY);
        QFETCH(double, headBaseY);
        QFETCH(double, boxTop);
        QFETCH(double, shaftTop);
        QFETCH(double, shaftBottom);
        QFETCH(double, labelY);
        QFETCH(double, nameY);
        SketchModel model;
        // The set {3} marks a point-load row as uplift; rowColour fills its name box.
        model.pointLoads = {{{"Fz1", "25", "2", ""}, uplift ? QSet<int>{3} : QSet<int>{}, rowColour}};
        // Band 1 takes the load's direction, band 2 the other; the value is unused for band 0.
        const bool bandUplift = band == 1 ? uplift : !uplift;
        if (band != 0)
            model.distributedLoads = {{{"Qz1", "10", "2", "3", ""}, bandUplift ? QSet<int>{4} : QSet<int>{}}};
        model.showBands = false; // the cover test does not depend on the bands being shown
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;

        // The load at 2 m is at x 302; its shaft is drawn one pixel left, at 301.
        QVERIFY(hasLine(gfx, QPointF(301, shaftTop), QPointF(301, shaftBottom), Black, 2));
        const QList<GfxCall> heads = callsIn(gfx, Kind::FillPolygon, Black);
        QCOMPARE(heads.size(), 1);
        // The head's apex is at x 302, its base corners 7.5 px to either side.
        QCOMPARE(heads.at(0).points,
                 (QList<QPointF>{QPointF(302, apexY), QPointF(294.5, headBaseY), QPointF(309.5, headBaseY)}));

        // "25.00 kN" is 8 characters of 12 px; "Fz1" 3 bold characters of 14 px.
        const GfxCall label = onlyText(gfx, "25.00 kN");
        // 8 × 12 / 2 = 48, so the label starts at 302 − 48 = 254.
        QCOMPARE(label.points.at(0), QPointF(254, labelY));
        QCOMPARE(label.state.color, Black);
        QVERIFY(!label.state.bold);

        // A 52 × 30 box centred on 302 (302 − 26 = 276), with 10 px corner arcs.
        const QRectF box(276, boxTop, 52, 30);
        const QList<GfxCall> fills = callsIn(gfx, Kind::FillRoundRect, rowColour);
        QCOMPARE(fills.size(), 1);
        QCOMPARE(fills.at(0).rect, box);
        QCOMPARE(fills.at(0).arc, QSizeF(10, 10));
        const QList<GfxCall> outlines = callsIn(gfx, Kind::RoundRect, darkerRowColour);
        QCOMPARE(outlines.size(), 1);
        QCOMPARE(outlines.at(0).rect, box);
        const GfxCall name = onlyText(gfx, "Fz1");
        // The name starts 5 px inside the box, 276 + 5 = 281.
        QCOMPARE(name.points.at(0), QPointF(281, nameY));
        QVERIFY(name.state.bold);
        QCOMPARE(name.state.color, Black);
    }

    // Many bands over one load: the load is covered when any band of its own
    // direction reaches over it, however the bands lie in the table.
    void pointLoadAmongManyBands_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("bands"); // start:length, "^" for uplift
        QTest::addColumn<bool>("covered");
        const QStringList longThenShort{"1:5", "2:0.5", "7:1"};
        // The bands cover 1–6, 2–2.5 and 7–8 m, so 4 and 6 lie under the first while 6.01 and 0.5
        // lie under none.
        QTest::newRow("inside a long band that starts first") << "4" << longThenShort << true;
        QTest::newRow("at the long band's end") << "6" << longThenShort << true;
        QTest::newRow("just past it") << "6.01" << longThenShort << false;
        QTest::newRow("before every band") << "0.5" << longThenShort << false;
        // The band over 1–2 m comes second in the table and still covers 1.5.
        QTest::newRow("unsorted bands") << "1.5" << QStringList{"5:1", "1:1"} << true;
        // Bands of the other direction do not cover: the uplift band over 3–5 m is passed over and
        // 5–6 m misses 4.
        QTest::newRow("only an uplift band over it") << "4" << QStringList{"^3:2", "5:1"} << false;
        // A negative length does not reach back from the start: 2.5 is left uncovered.
        QTest::newRow("negative length") << "2.5" << QStringList{"3:-1"} << false;
        // A zero-length band still covers a load at its own start.
        QTest::newRow("length 0 at the load") << "3" << QStringList{"3:0"} << true;
    }

    void pointLoadAmongManyBands()
    {
        QFETCH(QString, position);
        QFETCH(QStringList, bands);
        QFETCH(bool, covered);
        SketchModel model;
        model.showBands = false;
        model.pointLoads = {{{"Fz1", "25", position, ""}}};
        // band is a copy, so removing the caret leaves the data table intact; "^3:2" gives an
        // uplift band from 3 m, 2 m long.
        for (QString band : bands) {
            const bool uplift = band.startsWith(u'^');
            const QStringList parts = band.remove(u'^').split(u':');
            model.distributedLoads.addRow({{"Qz", "1", parts[0], parts[1], ""}, uplift ? QSet<int>{4} : QSet<int>{}});
        }
        const auto drawn = draw(model);
        // 100 px per metre from x 102; the shaft at x − 1 ends at 245 when covered and 290 when
        // free.
        const double x = 102 + 100 * position.toDouble();
        QVERIFY(hasLine(drawn->gfx, QPointF(x - 1, 165), QPointF(x - 1, covered ? 245 : 290), Black, 2));
        QVERIFY(drawn->result.diagramsAllowed);
    }

    // A band whose start or length is no number stops the first stage that
    // asks that band whether it covers something: the point loads ask every
    // band, a support asks the bands in table order only until one covers it.
    void badBandStopsTheFirstStageThatAsks_data()
    {
        QTest::addColumn<bool>("pointLoad");
        QTest::addColumn<QString>("supportAt");
        QTest::addColumn<SketchStage>("stage");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("apexY"); // of the support, 0 when none is drawn
        // The downward load at 2 m gets no cover from the uplift Qz1 and goes on to ask Qz2,
        // stopping before any support is drawn.
        QTest::newRow("point load asks every band") << true << "4" << SketchStage::PointLoads << 1 << 0.0;
        // Qz1 covers 2.5, so the support asks no further and is drawn lowered; the stop comes
        // later, when the band stage reads Qz2 after drawing Qz1.
        QTest::newRow("support under the first band") << false << "2.5" << SketchStage::DistributedLoads << 1 << 353.0;
        // At 6 m Qz1 does not cover, so Qz2 is asked and the support stage stops with no triangle
        // drawn.
        QTest::newRow("support beside it asks on") << false << "6" << SketchStage::Supports << 1 << 0.0;
    }

    void badBandStopsTheFirstStageThatAsks()
    {
        QFETCH(bool, pointLoad);
        QFETCH(QString, supportAt);
        QFETCH(double, apexY);
        SketchModel model;
        if (pointLoad)
            model.pointLoads = {{{"Fz1", "25", "2", ""}}};
        model.supports = {{{"A", supportAt, "1", "0", ""}, {}, rowColour}};
        // Both bands are uplift; rows count from 0, so the bad Qz2 is row 1.
        model.distributedLoads = {{{"Qz1", "10", "2", "1", ""}, {4}}, {{"Qz2", "10", "5", "x", ""}, {4}}};
        const auto drawn = draw(model);
        QTEST(drawn->result.stoppedAt, "stage");
        QTEST(drawn->result.stoppedAtRow, "row");
        // The load asks the bands before it is drawn, so a stop at PointLoads leaves its arrow and
        // label out; the other rows have no load.
        QVERIFY(drawn->gfx.textCalls("25.00 kN").isEmpty()); // the load's arrow and label are not drawn
        const QList<GfxCall> triangles = callsIn(drawn->gfx, Kind::FillPolygon, rowColour);
        QCOMPARE(triangles.size(), apexY > 0 ? 1 : 0);
        if (apexY > 0)
            QCOMPARE(triangles.at(0).points.at(0).y(), apexY);
        // The band before the bad one is drawn when its stage is reached.
        QCOMPARE(drawn->gfx.textCalls("Qz1 = 10.00 kN/m").size(),
                 drawn->result.stoppedAt == SketchStage::DistributedLoads ? 1 : 0);
    }

    void band_data()
    {
        QTest::addColumn<bool>("uplift");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("tail");
        QTest::addColumn<double>("tip");
        // A 2–5 m band is 300 px wide and 40 px tall: downward it ends 5 px above the beam with
        // arrows 260 to 290; uplift it starts at 309 with arrows 344 to 314.
        QTest::newRow("downward") << false << 255.0 << 260.0 << 290.0;
        QTest::newRow("uplift") << true << 309.0 << 344.0 << 314.0;
    }

    void band()
    {
        QFETCH(bool, uplift);
        QFETCH(double, top);
        QFETCH(double, tail);
        QFETCH(double, tip);
        SketchModel model;
        model.distributedLoads = {{{"Qz1", "10", "2", "3", ""}, uplift ? QSet<int>{4} : QSet<int>{}, rowColour}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;

        const QRectF rect(302, top, 300, 40);
        const QList<GfxCall> fills = gfx.filledRects(rowColour);
        QCOMPARE(fills.size(), 1);
        QCOMPARE(fills.at(0).rect, rect);
        // The band is the only black rectangle outline, 2 px wide.
        const QList<GfxCall> outlines = callsIn(gfx, Kind::Rect, Black);
        QCOMPARE(outlines.size(), 1);
        QCOMPARE(outlines.at(0).rect, rect);
        QCOMPARE(outlines.at(0).state.penSize, 2.0);

        QList<double> shafts;
        for (const GfxCall& line : callsIn(gfx, Kind::Line, darkerRowColour)) {
            QCOMPARE(line.state.penSize, 2.0);
            // Vertical strokes are shafts; the others are barbs, which also end at the tip.
            if (line.points.at(0).x() == line.points.at(1).x()) {
                QCOMPARE(line.points.at(0).y(), tail);
                QCOMPARE(line.points.at(1).y(), tip);
                shafts.append(line.points.at(0).x());
            } else {
                QCOMPARE(line.points.at(1).y(), tip);
            }
        }
        // Eleven shafts over the 296 px left after 2 px at each side, spaced 296 / 12 ≈ 24.67
        // apart, so none sits on an edge.
        QCOMPARE(shafts.size(), 11);
        QCOMPARE(shafts.first(), 302 + 2 + 296 / 12.0);
        QCOMPARE(shafts.last(), 302 + 2 + 11 * 296 / 12.0);

        // Centred by its regular width (16 characters of 12 px) although drawn bold.
        const GfxCall label = onlyText(gfx, "Qz1 = 10.00 kN/m");
        // Centre 302 + 150 = 452 less 16 × 12 / 2 = 96; the y works out to top + 26.
        QCOMPARE(label.points.at(0), QPointF(452 - 96, top + 20 - 10 + 16));
        QVERIFY(label.state.bold);
        QCOMPARE(label.state.color, Black);
    }

    // Band widths in pixels at 128 px per metre, so that the lengths are exact.
    void bandArrowCount_data()
    {
        // Each arrow is three strokes; the counts here match floor((width − 4) / 25), spread
        // evenly over the width less 2 px per side.
        QTest::addColumn<double>("widthPx");
        QTest::addColumn<int>("arrows");
        QTest::addColumn<double>("firstOffset");
        QTest::newRow("28 px") << 28.0 << 0 << 0.0;
        // A single arrow sits in the middle: 2 + 25 / 2 = 14.5.
        QTest::newRow("29 px") << 29.0 << 1 << 14.5;
        // 50 px in three gaps puts the first arrow at 2 + 50 / 3.
        QTest::newRow("54 px") << 54.0 << 2 << 2 + 50 / 3.0;
        // 100 px in five gaps puts the first at 2 + 20 = 22.
        QTest::newRow("104 px") << 104.0 << 4 << 22.0;
        // A zero-length band draws no arrows but still a fill of width 0.
        QTest::newRow("length 0") << 0.0 << 0 << 0.0;
    }

    void bandArrowCount()
    {
        QFETCH(double, widthPx);
        QFETCH(int, arrows);
        QFETCH(double, firstOffset);
        SketchModel model;
        model.span = QStringLiteral("6.640625"); // 850 px / 6.640625 m = 128 px per metre
        // The band starts at 0 m, x 102; widthPx / 128 is exact in binary, so the fill's width
        // comes back as widthPx.
        model.distributedLoads = {{{"q", "1", "0", PlainNumberText(widthPx / 128), ""}, {}, rowColour}};
        const auto drawn = draw(model);
        QCOMPARE(drawn->result.geometry.pixelsPerMetre, 128.0);
        const QList<GfxCall> strokes = callsIn(drawn->gfx, Kind::Line, darkerRowColour);
        QCOMPARE(strokes.size(), 3 * arrows);
        if (arrows > 0)
            QCOMPARE(strokes.at(0).points.at(0).x() - 102, firstOffset);
        QCOMPARE(drawn->gfx.filledRects(rowColour).at(0).rect.width(), widthPx);
    }

    // An imported band may be far longer than the canvas: only arrows that can
    // show are drawn, and the paint ends at once.
    void hugeBandDrawsOnlyVisibleArrows()
    {
        SketchModel model;
        // 1e12 m from x 102 reaches far past the right edge.
        model.distributedLoads = {{{"q", "1", "0", "1e12", ""}, {}, rowColour}};
        const auto drawn = draw(model);
        const QList<GfxCall> strokes = callsIn(drawn->gfx, Kind::Line, darkerRowColour);
        QVERIFY(!strokes.isEmpty());
        // Fewer than 60 arrows, each stroke starting within 10 px of the canvas.
        QVERIFY(strokes.size() < 3 * 60);
        for (const GfxCall& line : strokes)
            QVERIFY(line.points.at(0).x() >= -10 && line.points.at(0).x() <= 1054 + 10);
        QVERIFY(drawn->result.diagramsAllowed);
    }

    void horizontalLoad_data()
    {
        QTest::addColumn<bool>("positive");
        QTest::addColumn<RowColor>("colour");
        QTest::addColumn<double>("tipX");
        QTest::addColumn<double>("barbX");
        // The set {4} marks a horizontal load positive: red pointing right, else black pointing
        // left; the tip is 15 px from the load point, the barbs 5 px back and 5 px to either side.
        QTest::newRow("Positiv: red, to the right") << true << Red << 517.0 << 512.0;
        QTest::newRow("not Positiv: black, to the left") << false << Black << 487.0 << 492.0;
    }

    void horizontalLoad()
    {
        QFETCH(bool, positive);
        QFETCH(RowColor, colour);
        QFETCH(double, tipX);
        QFETCH(double, barbX);
        SketchModel model;
        // At 4 m with 0.5 the load point is (502, 250), 50 px above the beam at 300.
        model.horizontalLoads = {{{"Fx1", "25", "4", "0.5", ""}, positive ? QSet<int>{4} : QSet<int>{}, rowColour}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;

        QVERIFY(hasLine(gfx, QPointF(502, 250), QPointF(tipX, 250), colour, 1));
        QVERIFY(hasLine(gfx, QPointF(tipX, 250), QPointF(barbX, 245), colour, 1));
        QVERIFY(hasLine(gfx, QPointF(tipX, 250), QPointF(barbX, 255), colour, 1));
        const GfxCall label = onlyText(gfx, "25.00 kN");
        // The label is centred on 502 by 8 × 12 / 2 = 48, 20 px above the load point.
        QCOMPARE(label.points.at(0), QPointF(502 - 48, 230));
        QCOMPARE(label.state.color, colour);
        QVERIFY(!label.state.bold);

        // The name box ends 5 px below the load point.
        const QList<GfxCall> boxes = callsIn(gfx, Kind::FillRoundRect, rowColour);
        QCOMPARE(boxes.size(), 1);
        // A 52 × 30 box centred on 502, from 225 down to 255; the name starts 5 px in, at 481.
        QCOMPARE(boxes.at(0).rect, QRectF(476, 225, 52, 30));
        const GfxCall name = onlyText(gfx, "Fx1");
        QCOMPARE(name.points.at(0), QPointF(481, 245));
        QCOMPARE(name.state.color, Black);
        QVERIFY(name.state.bold);
    }

    // Loads at 2 and 5 m split 8.5 m into 2, 3 and 3.5 m; each label is centred on its segment
    // (202, 452, 777) less 4 × 12 / 2 = 24, at y 195 above the chain at 200.
    void pointLoadChain()
    {
        SketchModel model;
        model.pointLoadChain = true;
        model.showPointLoads = false;
        model.pointLoads = {{{"Fz1", "1", "2", ""}}, {{"Fz2", "1", "5", ""}}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;

        QCOMPARE(textsIn(gfx, Grey), (QStringList{"2.00", "3.00", "3.50"}));
        QCOMPARE(onlyText(gfx, "2.00").points.at(0), QPointF(202 - 24, 195));
        QCOMPARE(onlyText(gfx, "3.00").points.at(0), QPointF(452 - 24, 195));
        QCOMPARE(onlyText(gfx, "3.50").points.at(0), QPointF(777 - 24, 195));
        // The chain line runs 20 px past each beam end.
        QVERIFY(hasLine(gfx, QPointF(82, 200), QPointF(972, 200), Grey, 1));
        for (double x : {102.0, 302.0, 602.0, 952.0})
            QVERIFY2(hasTick(gfx, x, 200), qPrintable(QString::number(x)));
        // At the span ends the extension lines reach from 185 down to the beam at 300; at the
        // loads they are short, 185 to 215.
        QVERIFY(hasLine(gfx, QPointF(102, 185), QPointF(102, 300), Grey, 1));
        QVERIFY(hasLine(gfx, QPointF(952, 185), QPointF(952, 300), Grey, 1));
        QVERIFY(hasLine(gfx, QPointF(302, 185), QPointF(302, 215), Grey, 1));
        QVERIFY(hasLine(gfx, QPointF(602, 185), QPointF(602, 215), Grey, 1));
    }

    void chainLabelsThatDoNotFitAreLeftOut()
    {
        // The segment to a load beyond the span would be centred at x 1152.
        SketchModel model;
        model.pointLoadChain = true;
        model.showPointLoads = false;
        // Fz2 at 19 m puts its tick at 102 + 1900 = 2002, off the 1054 px canvas.
        model.pointLoads = {{{"Fz1", "1", "2", ""}}, {{"Fz2", "1", "19", ""}}};
        const auto drawn = draw(model);
        // Only the first segment's label fits; the tick at 2002 is still drawn.
        QCOMPARE(textsIn(drawn->gfx, Grey), QStringList{"2.00"});
        QVERIFY(hasTick(drawn->gfx, 2002, 200));
    }

    void distributedLoadChain_data()
    {
        QTest::addColumn<bool>("uplift");
        QTest::addColumn<double>("extensionEnd");
        QTest::newRow("downward") << false << 299.0;
        QTest::newRow("uplift") << true << 309.0;
    }

    void distributedLoadChain()
    {
        QFETCH(bool, uplift);
        QFETCH(double, extensionEnd);
        SketchModel model;
        model.span = QStringLiteral("8"); // 106.25 px per metre
        model.distributedLoadChain = true;
        model.showBands = false;
        const QSet<int> checked = uplift ? QSet<int>{4} : QSet<int>{};
        // Bands 1–3 and 3–5 m give segments of 1, 2, 2 and 3 m up to the 8 m span.
        model.distributedLoads = {{{"Qz1", "1", "1", "2", ""}, checked}, {{"Qz2", "1", "3", "2", ""}, checked}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;

        QCOMPARE(textsIn(gfx, Grey), (QStringList{"1.00", "2.00", "2.00", "3.00"}));
        for (double metres : {1.0, 3.0, 5.0}) {
            // At 1, 3 and 5 m the extension lines climb from 475 to 299, or 309 for uplift, and
            // the ticks sit on the chain at y 460.
            const double x = 102 + metres * 106.25;
            QVERIFY(hasLine(gfx, QPointF(x, 475), QPointF(x, extensionEnd), Grey, 1));
            QVERIFY(hasTick(gfx, x, 460));
        }
        // At the span end, x 952, the extension stops at 304 in both rows.
        QVERIFY(hasLine(gfx, QPointF(952, 475), QPointF(952, 304), Grey, 1));
    }

    void supportChain()
    {
        SketchModel model;
        model.supportChain = true;
        model.showSupports = false;
        // Supports at both span ends leave one 8.5 m segment.
        model.supports = {{{"A", "0", "1", "0", ""}}, {{"B", "8.5", "1", "0", ""}}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;

        QCOMPARE(textsIn(gfx, Grey), QStringList{"8.50"});
        // Centred on 527, midway between 102 and 952, at y 535.
        QCOMPARE(onlyText(gfx, "8.50").points.at(0), QPointF(527 - 24, 535));
        QVERIFY(hasLine(gfx, QPointF(952, 555), QPointF(952, 420), Grey, 1));
        // An extension is drawn at x 952 but none at x 102 over the same height.
        QVERIFY(gfx.linesBetween(QPointF(102, 555), QPointF(102, 420)).isEmpty());
    }

    // With empty tables each enabled chain is one whole-span segment, labelled in the order point
    // loads (195), bands (455), supports (535).
    void emptyTablesGiveTheWholeSpanOnEachChain()
    {
        SketchModel model;
        model.pointLoadChain = model.distributedLoadChain = model.supportChain = true;
        const auto drawn = draw(model);
        const QList<GfxCall> labels = callsIn(drawn->gfx, Kind::Text, Grey);
        QCOMPARE(labels.size(), 3);
        QCOMPARE(labels.at(0).points.at(0), QPointF(527 - 24, 195));
        QCOMPARE(labels.at(1).points.at(0), QPointF(527 - 24, 455));
        QCOMPARE(labels.at(2).points.at(0), QPointF(527 - 24, 535));
        for (const GfxCall& label : labels)
            QCOMPARE(label.text, QStringLiteral("8.50"));
    }

    void support_data()
    {
        QTest::addColumn<QString>("reactionText");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("share");
        QTest::addColumn<bool>("negative");

        // 12.5 of a total of 50 is 25%, written with the 2 decimals given.
        QTest::newRow("12.5 of 50") << "12.5" << 50.0 << "2" << "12.50 kN" << "25.00%" << false;
        // Text with its unit is shown as written, a negative reaction is red, and −3.2 / 10 gives
        // −32.0% at 1 decimal.
        QTest::newRow("negative with unit") << "-3.2 kN" << 10.0 << "1" << "-3.2 kN" << "-32.0%" << true;
        // A total of 0 gives 100% carrying the reaction's sign.
        QTest::newRow("total 0") << "5" << 0.0 << "0" << "5 kN" << "100%" << false;
        QTest::newRow("total 0, negative") << "-5" << 0.0 << "0" << "-5 kN" << "-100%" << true;
    }

    void support()
    {
        QFETCH(QString, reactionText);
        QFETCH(QString, label);
        QFETCH(QString, share);
        QFETCH(bool, negative);
        QFETCH(double, total);
        QFETCH(QString, decimals);
        SketchModel model;
        model.total = total;
        model.decimals = decimals;
        // Support at 0 m, x 102; the third cell holds the reaction.
        model.supports = {{{"Az1", "0", reactionText, "0", ""}, {}, rowColour}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;
        const RowColor signColour = negative ? Red : Black;

        const QList<GfxCall> triangles = callsIn(gfx, Kind::FillPolygon, rowColour);
        QCOMPARE(triangles.size(), 1);
        // A 30 × 20 triangle with its apex 4 px below the beam.
        QCOMPARE(triangles.at(0).points, (QList<QPointF>{QPointF(102, 304), QPointF(87, 324), QPointF(117, 324)}));
        // The ground line is 60 px wide under the base.
        QVERIFY(hasLine(gfx, QPointF(72, 324), QPointF(132, 324), Black, 1));
        // The name is centred by the width measured before bold is switched on.
        QCOMPARE(onlyText(gfx, "Az1").points.at(0), QPointF(102 - 18, 354));

        // Drawn black, then again in the sign's colour; bold, 14 px per character.
        const QList<GfxCall> labels = gfx.textCalls(label);
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(1).state.color, signColour);
        QVERIFY(labels.at(1).state.bold);
        // Bold labels take 14 px per character, starting half their length × 14 left of 102,
        // truncated: "12.50 kN" starts at 102 − 56 = 46.
        QCOMPARE(labels.at(1).points.at(0), QPointF(std::trunc(102 - label.size() * 7.0), 374));

        const GfxCall shareCall = onlyText(gfx, share);
        QCOMPARE(shareCall.state.color, shareGreen);
        // "25.00%" is 6 characters: 102 − 42 = 60.
        QCOMPARE(shareCall.points.at(0), QPointF(102 - share.size() * 7.0, 394));

        // The reaction arrow from 5 px below the share down to 35 px above the bottom.
        QVERIFY(hasLine(gfx, QPointF(101.5, 404), QPointF(101.5, 560), signColour, 2));
        const QList<GfxCall> heads = callsIn(gfx, Kind::FillPolygon, signColour);
        QCOMPARE(heads.size(), 1);
        // The head's apex is at 399 for a positive reaction and at 565 for a negative one.
        QCOMPARE(heads.at(0).points.at(0), QPointF(102.5, negative ? 565 : 399));
    }

    void rollerSupport()
    {
        SketchModel model;
        // {4} makes B a roller: at 8.5 m (x 952) the ground line drops 10 px to 334 and the name
        // to 364.
        model.supports = {{{"B", "8.5", "12.5", "0", ""}, {4}}};
        const auto drawn = draw(model);
        QVERIFY(hasLine(drawn->gfx, QPointF(922, 334), QPointF(982, 334), Black, 1));
        QCOMPARE(onlyText(drawn->gfx, "B").points.at(0).y(), 364.0);
    }

    // A support under an uplift band, its ends included, stands 49 px lower.
    void supportUnderUpliftBand_data()
    {
        // Support at 4.5 m (x 552) with a 2 m band: from 3.5 it covers, from 2.5 it ends at 4.5,
        // from 5 it misses.
        QTest::addColumn<QString>("bandStart");
        QTest::addColumn<bool>("uplift");
        QTest::addColumn<double>("apexY");
        QTest::newRow("uplift band over it") << "3.5" << true << 353.0;
        QTest::newRow("uplift band ending at it") << "2.5" << true << 353.0;
        QTest::newRow("downward band over it") << "3.5" << false << 304.0;
        QTest::newRow("uplift band beside it") << "5" << true << 304.0;
    }

    void supportUnderUpliftBand()
    {
        QFETCH(QString, bandStart);
        QFETCH(bool, uplift);
        QFETCH(double, apexY);
        SketchModel model;
        model.supports = {{{"B", "4.5", "1", "0", ""}, {}, rowColour}};
        model.distributedLoads = {{{"q", "1", bandStart, "2", ""}, uplift ? QSet<int>{4} : QSet<int>{}}};
        const auto drawn = draw(model);
        const QList<GfxCall> triangles = callsIn(drawn->gfx, Kind::FillPolygon, rowColour);
        QCOMPARE(triangles.size(), 1);
        QCOMPARE(triangles.at(0).points.at(0), QPointF(552, apexY));
    }

    // No reaction computed (more than two supports): symbol and name only.
    void supportWithoutReaction()
    {
        SketchModel model;
        // Empty reaction cells leave only the axes and the three names as text.
        model.supports = {{{"A", "0", "", "0", ""}}, {{"B", "4", "", "0", ""}}, {{"C", "8.5", "", "0", ""}}};
        const auto drawn = draw(model);
        const RecordingGfx& gfx = drawn->gfx;
        QCOMPARE(gfx.texts(), (QStringList{"X", "Z", "A", "B", "C"}));
        QCOMPARE(gfx.callsOf(Kind::FillPolygon).size(), 3); // the triangles, no arrow heads
        QVERIFY(drawn->result.diagramsAllowed);
        // The pen ends black and not bold after the bold names.
        QCOMPARE(gfx.state().color, Black);
        QVERIFY(!gfx.state().bold);
    }

    void displaySwitchesOff()
    {
        SketchModel model;
        // With the three switches off only the horizontal load is drawn, label before name; the
        // beam and the diagrams are unaffected.
        model.showPointLoads = model.showSupports = model.showBands = false;
        model.pointLoads = {{{"Fz1", "25", "2", ""}}};
        model.supports = {{{"A", "0", "12.5", "0", ""}}};
        model.distributedLoads = {{{"Qz1", "10", "2", "3", ""}}};
        model.horizontalLoads = {{{"Fx1", "5", "4", "0", ""}, {4}}};
        const auto drawn = draw(model);
        QCOMPARE(drawn->gfx.texts(), (QStringList{"X", "Z", "5.00 kN", "Fx1"}));
        QVERIFY(beamLineDrawn(drawn->gfx));
        QVERIFY(drawn->result.diagramsAllowed);
    }

    // A text that is no number ends the sketch at the stage that reads it;
    // what was drawn stays, later stages and the diagrams are left out.
    void badInputEndsTheSketchCleanly_data()
    {
        // fault picks which cell gets bad text; row is -1 for stages that read no table row.
        QTest::addColumn<int>("fault");
        QTest::addColumn<SketchStage>("stage");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("beamLine");
        // The font size is read before anything is drawn, so the recorder stays empty.
        QTest::newRow("font size") << 0 << SketchStage::FontSize << -1 << false;
        QTest::newRow("decimals") << 1 << SketchStage::Decimals << -1 << false;
        // Stages up to PointLoads stop before the beam line; from Supports on it is already drawn.
        QTest::newRow("distributed load start") << 2 << SketchStage::DistributedLoadChain << 1 << false;
        QTest::newRow("point load force") << 3 << SketchStage::PointLoads << 1 << false;
        QTest::newRow("reaction") << 4 << SketchStage::Supports << 0 << true;
        QTest::newRow("horizontal load position") << 5 << SketchStage::HorizontalLoads << 0 << true;
    }

    void badInputEndsTheSketchCleanly()
    {
        QFETCH(int, fault);
        QFETCH(SketchStage, stage);
        SketchModel model;
        model.distributedLoadChain = true;
        model.pointLoads = {{{"Fz1", "25", "2", ""}}, {{"Fz2", "25", "3", ""}}};
        model.supports = {{{"A", "0", "12.5", "0", ""}}};
        model.distributedLoads = {{{"Qz1", "10", "2", "3", ""}}, {{"Qz2", "10", "6", "1", ""}}};
        model.horizontalLoads = {{{"Fx1", "5", "4", "0", ""}}};
        // Cell 2 is a band's start, a support's reaction and a horizontal load's position; cell 1
        // is a point load's force.
        switch (fault) {
        case 0: model.fontSize = QStringLiteral("x"); break;
        // 2.5 reads as a number but not as one the Decimals stage accepts.
        case 1: model.decimals = QStringLiteral("2.5"); break;
        case 2: model.distributedLoads.rows()[1].cells[2] = QStringLiteral("1,5"); break;
        case 3: model.pointLoads.rows()[1].cells[1] = QStringLiteral("-"); break;
        case 4: model.supports.rows()[0].cells[2] = QStringLiteral("abc"); break;
        case 5: model.horizontalLoads.rows()[0].cells[2] = QString(); break;
        }
        const auto drawn = draw(model);
        QCOMPARE(drawn->result.stoppedAt, stage);
        QTEST(drawn->result.stoppedAtRow, "row");
        QVERIFY(!drawn->result.diagramsAllowed);
        QVERIFY(!drawn->result.spanCheckFailed);
        QTEST(beamLineDrawn(drawn->gfx), "beamLine");
        if (stage == SketchStage::FontSize)
            QVERIFY(drawn->gfx.calls().isEmpty());
        // The first load is drawn before the second's bad force is read.
        if (stage == SketchStage::PointLoads) // the first load is drawn
            QCOMPARE(drawn->gfx.textCalls("Fz1").size(), 1);
        if (stage == SketchStage::Supports) // the symbol up to its name, no band after it
            QCOMPARE(drawn->gfx.textCalls("A").size(), 1);
        // For every stage before HorizontalLoads no Qz1 label is expected.
        if (stage != SketchStage::HorizontalLoads)
            QVERIFY(drawn->gfx.textCalls("Qz1 = 10.00 kN/m").isEmpty());
    }
};

// Builds a main that runs every private slot of TestSketch; the moc include supplies the
// meta-object code for a class declared in this .cpp.
QTEST_MAIN(TestSketch)
#include "tst_sketch.moc"
