/*
 * Tests how rows are added, coloured, renamed, sorted and deleted in the input tables. InsertRow
 * names a new row, places it at a free position along the span, gives it a colour from
 * GenerateUniqueColor, and records the number and colour in an InsertionState. UpdateColumnNames
 * renumbers rows by position, relying on the order CompareRows and SortIndicesByValues give, and
 * DeleteSelectedRow and DeleteAllRows remove rows. Tables are written as lines of cells split by
 * "|" and read back with LinesOf. Random draws come from a scripted source consumed in order or
 * from a seeded one, so each expected position and colour traces back to its draw.
 */
#include "model/tablerows.h"

#include "fakerandom.h"
#include "tableliterals.h"

#include <QTest>

// Both types travel through QTest data columns.
Q_DECLARE_METATYPE(InputTable)
Q_DECLARE_METATYPE(RowColor)

namespace {

const InputTable S = InputTable::Supports;
const InputTable P = InputTable::PointLoads;
const InputTable H = InputTable::HorizontalLoads;
const InputTable D = InputTable::DistributedLoads;

// Expected message when InsertRow finds no free load position.
const QString noPositionMessage =
    QStringLiteral("Es konnte keine gültige Position gefunden werden. Versuchen Sie es erneut.");

// Draws that give the colour (127, 127, 127), then the value 55, then the given reals.
ScriptedRandomSource drawsAfterGreyAnd55(const QList<double>& reals)
{
    // Each 0.5 gives a channel 127 (0.5 × 255 = 127.5, cut down), so the draw order is colour,
    // value, then the placement reals of the test.
    return ScriptedRandomSource(QList<double>{0.5, 0.5, 0.5, 0.5} + reals);
}

// The cube of 50 x 50 x 50 channel values that holds a colour, the last of each channel 250 to 254.
int cubeOf(const RowColor& c)
{
    // Channels 0–49 fall in cube 0, 50–99 in cube 1 and so on, and the cap puts 250–254 into cube
    // 5. The index is (r·6 + g)·6 + b, so (130, 60, 190) lies in cubes 2, 1 and 3 and gets (2·6 +
    // 1)·6 + 3 = 81, of 216 in all.
    const auto cube = [](int channel) { return std::min(channel / 50, 5); };
    return (cube(c.red) * 6 + cube(c.green)) * 6 + cube(c.blue);
}

bool keepsTheDistance(const RowColor& a, const RowColor& b)
{
    // Two colours keep the distance when any one channel differs by 50 or more, i.e. their largest
    // channel difference is at least 50.
    return std::abs(a.red - b.red) >= 50 || std::abs(a.green - b.green) >= 50 || std::abs(a.blue - b.blue) >= 50;
}

// Seeded, and counting what it is asked for.
class CountingRandomSource : public SeededRandomSource
{
public:
    using SeededRandomSource::SeededRandomSource;
    // Every bounded and real draw is counted, so a test can compare how many draws a batch of
    // colours needs.
    qint64 calls = 0;
    int bounded(int low, int high) override
    {
        ++calls;
        return SeededRandomSource::bounded(low, high);
    }
    double real() override
    {
        ++calls;
        return SeededRandomSource::real();
    }
};

} // namespace

class TestEditingRows : public QObject
{
    Q_OBJECT

private slots:
    // newRow is the index the inserted row ends up at, after any sorting.
    void insertLoad_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("reals"); // after colour and value: candidates, then height or length
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("newRow");

        // With a span of 8.5 a candidate draw d gives the position d × 8.5: 0.5 → 4.25, 0.2 →
        // 1.70, 0.8 → 6.80, 0.9 → 7.65.
        QTest::newRow("first point load takes the first candidate")
            << P << QStringList() << QList<double>{0.5} << QStringList{"Fz1|55|4.25|"} << 0;
        // Point loads are sorted by position and renumbered: the new load at 1.70 comes before 5.0
        // and becomes Fz1, and the old one becomes Fz2.
        QTest::newRow("point load sorted in front")
            << P << QStringList{"Fz1|20|5.0|[x]"} << QList<double>{0.2}
            << QStringList{"Fz1|55|1.70|", "Fz2|20|5.0|[x]"} << 0;
        // 4.25 lies only 0.25 from the load at 4.0, so it is rejected and the second candidate,
        // 6.80, is taken.
        QTest::newRow("too close, next candidate")
            << P << QStringList{"Fz1|20|4.0|"} << QList<double>{0.5, 0.8}
            << QStringList{"Fz1|20|4.0|", "Fz2|55|6.80|"} << 1;
        // Horizontal loads are appended as the last row under the next name, although 4.25 lies
        // before 6; the draw after the candidate sets the height.
        QTest::newRow("horizontal load keeps its name, last")
            << H << QStringList{"Fx1|5|6|0|"} << QList<double>{0.5, 0.25}
            << QStringList{"Fx1|5|6|0|", "Fx2|55|4.25|-1.00|"} << 1;
        // The length draw gives 4.50, which from 7.65 runs past the span end at 8.5 and is kept as
        // it is.
        QTest::newRow("distributed load may overlap and overrun")
            << D << QStringList{"Qz1|5|4.0|3|"} << QList<double>{0.9, 0.875}
            << QStringList{"Qz1|5|4.0|3|", "Qz2|55|7.65|4.50|"} << 1;
    }
    void insertLoad()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, reals);
        QFETCH(QStringList, after);
        QFETCH(int, newRow);
        TableData rows = TableFromLines(lines);
        InsertionState state;
        ScriptedRandomSource random = drawsAfterGreyAnd55(reals);
        // The span is passed as text, as typed in the span field.
        const RowInsertion result = InsertRow(table, rows, "8.5", state, random);
        QVERIFY(result.added);
        QVERIFY(result.recalculate);
        QVERIFY(result.openEditor);
        QVERIFY(result.checkBoxCells);
        QCOMPARE(result.message, QString());
        QCOMPARE(LinesOf(rows), after);
        QCOMPARE(result.newRow, newRow);
        const RowColor grey{127, 127, 127, 200};
        // The new row gets the grey of the first three draws with transparency 200, and the state
        // records it as the only used colour.
        QCOMPARE(rows.rowColor(newRow), grey);
        QCOMPARE(state.usedColors, QList<RowColor>{grey});
        // Each scripted real is used exactly once: four for colour and value, then one per
        // candidate, then one for the height or length where the table has one.
        QCOMPARE(random.realCalls, 4 + reals.size());
    }

    void candidateExactly04Away()
    {
        // A load sits at 0 and the span is 10, so candidate 0.04 gives 0.40, exactly 0.40 away
        // from it; at that distance the position is still accepted and written with two decimals.
        TableData rows = TableFromLines({"Fx1|5|0|0|"});
        InsertionState state;
        ScriptedRandomSource random = drawsAfterGreyAnd55({0.04, 0.5});
        QVERIFY(InsertRow(H, rows, "10", state, random).added);
        QCOMPARE(rows.cellText(1, 2), QStringLiteral("0.40"));
    }

    void noFreePositionGivesUp()
    {
        // With a span of 0.3 every position lies within 0.2 of the load at 0.1, so each candidate
        // (0.09, 0.27 and 0.0 from the draws) is too close.
        TableData rows = TableFromLines({"Fz1|20|0.1|"});
        InsertionState state;
        ScriptedRandomSource random = drawsAfterGreyAnd55({0.3, 0.9, 0.0});
        const RowInsertion result = InsertRow(P, rows, "0.3", state, random);
        QVERIFY(!result.added);
        QVERIFY(!result.recalculate);
        QCOMPARE(result.message, noPositionMessage);
        QCOMPARE(LinesOf(rows), QStringList{"Fz1|20|0.1|"});
        // The search gives up after 100 candidate draws, besides the four for colour and value.
        QCOMPARE(random.realCalls, 4 + 100);
        // The number and the colour stay spent.
        QCOMPARE(state.counter, 1);
        QCOMPARE(state.usedColors.size(), 1);
    }

    void loadNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("expected");
        // The next name is one above the larger of the counter and the highest number after "Fx":
        // Fx1 and Fx2 with counter 0 give Fx3, counter 3 gives Fx4 and leaves the gap at Fx2, and
        // counter 5 with no rows gives Fx6.
        QTest::newRow("after an import") << QStringList{"Fx1", "Fx2"} << qint64(0) << "Fx3";
        QTest::newRow("gap stays") << QStringList{"Fx1", "Fx3"} << qint64(3) << "Fx4";
        QTest::newRow("emptied table counts on") << QStringList() << qint64(5) << "Fx6";
        // Only the leading digits count (Fx7b reads as 7), and a name without digits adds nothing.
        QTest::newRow("number before other text") << QStringList{"Fx7b", "Fx"} << qint64(0) << "Fx8";
        // A number beyond qint64 yields the qint64 maximum itself as the name, with no
        // wrap-around.
        QTest::newRow("huge number") << QStringList{"Fx99999999999999999999"} << qint64(0)
                                     << "Fx9223372036854775807";
    }
    void loadNames()
    {
        QFETCH(QStringList, names);
        QFETCH(qint64, counter);
        QFETCH(QString, expected);
        TableData rows;
        for (int i = 0; i < names.size(); ++i)
            rows.addRow({{names.at(i), "1", QString::number(2 * i), "0"}});
        InsertionState state;
        state.counter = counter;
        ScriptedRandomSource random({0.99});
        // The new load is appended last, so its name is read from the final row.
        QVERIFY(InsertRow(H, rows, "100", state, random).added);
        QCOMPARE(rows.cellText(rows.rowCount() - 1, 0), expected);
    }

    void insertSupport_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("expected");
        // An empty table starts at Az1 whatever the counter (7 here); with Az1 and Az3 a counter
        // of 0 gives the free Az2 but a counter of 3 gives Az4, and Az1 and Az2 give Az3.
        QTest::newRow("empty table starts at 1") << QStringList() << qint64(7) << "Az1";
        QTest::newRow("first free number") << QStringList{"Az1", "Az3"} << qint64(0) << "Az2";
        QTest::newRow("after the counter") << QStringList{"Az1", "Az3"} << qint64(3) << "Az4";
        QTest::newRow("after an import") << QStringList{"Az1", "Az2"} << qint64(0) << "Az3";
    }
    void insertSupport()
    {
        QFETCH(QStringList, names);
        QFETCH(qint64, counter);
        QFETCH(QString, expected);
        TableData rows;
        for (const QString& name : names)
            rows.addRow({{name, "1", "5", "0", "", ""}});
        InsertionState state;
        state.counter = counter;
        ScriptedRandomSource random = drawsAfterGreyAnd55({});
        const RowInsertion result = InsertRow(S, rows, "8.5", state, random);
        QVERIFY(result.added);
        // The new support is appended as the last row, at half the span (8.5 / 2 = 4.25) and with
        // 0.00 in column 3.
        QCOMPARE(result.newRow, rows.rowCount() - 1);
        // No random placeholder in the reaction column: the recalculation fills it.
        QCOMPARE(rows.rows().last().cells, QStringList({expected, "4.25", "", "0.00", "", ""}));
        QVERIFY(result.recalculate);
        QVERIFY(result.openEditor);
        QVERIFY(result.checkBoxCells);
        // The warning about more than two supports appears exactly when the insert brings the
        // table to three rows, here only in the row that started with two names.
        QCOMPARE(result.message.isEmpty(), rows.rowCount() < 3);
    }

    void thirdSupportWarns()
    {
        // Two supports are already present, so the insert makes a third.
        TableData rows = TableFromLines({"Az1|0||0||", "Az2|8||0||"});
        InsertionState state;
        ScriptedRandomSource random({0.5});
        const RowInsertion result = InsertRow(S, rows, "8.5", state, random);
        // The warning does not stop the insert: the row is added, opened for editing and
        // recalculated.
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(result.message,
                 QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager."));
        QVERIFY(result.openEditor);
        QVERIFY(result.recalculate);
    }

    void supportWithoutSpan()
    {
        TableData rows;
        InsertionState state;
        ScriptedRandomSource random({0.5});
        // An empty span gives no position, so only the name is filled in and the row is neither
        // edited nor recalculated.
        const RowInsertion result = InsertRow(S, rows, "", state, random);
        QVERIFY(result.added);
        QCOMPARE(result.message,
                 QStringLiteral("Bitte geben Sie einen gültigen numerischen Wert für die Balkenlänge ein."));
        QCOMPARE(rows.rows().at(0).cells, QStringList({"Az1", "", "", "", "", ""}));
        QVERIFY(!result.checkBoxCells);
        QVERIFY(!result.openEditor);
        QVERIFY(!result.recalculate);
        // A colour is still drawn and recorded even though the row has no position.
        QCOMPARE(state.usedColors.size(), 1);
    }

    void colorFromEmptyCollection()
    {
        ScriptedRandomSource random({0.2, 0.4, 0.6});
        // With nothing to keep away from, the first three draws are taken as they are: 0.2, 0.4
        // and 0.6 × 255 give 51, 102 and 153.
        QCOMPARE(GenerateUniqueColor({}, random), (RowColor{51, 102, 153, 200}));
        QCOMPARE(random.realCalls, 3);
    }

    void colorsOfOneHandlerAreDistinct()
    {
        // A fixed seed gives the same 40 colours on every run.
        SeededRandomSource random(20240611);
        QList<RowColor> used;
        // Each colour is drawn against all before it, and every pair must differ by 50 in some
        // channel.
        for (int i = 0; i < 40; ++i)
            used.append(GenerateUniqueColor(used, random));
        for (int i = 0; i < used.size(); ++i) {
            QCOMPARE(used.at(i).transparency, 200);
            for (int j = 0; j < i; ++j) {
                const RowColor& a = used.at(i);
                const RowColor& b = used.at(j);
                QVERIFY2(std::abs(a.red - b.red) >= 50 || std::abs(a.green - b.green) >= 50
                             || std::abs(a.blue - b.blue) >= 50,
                         qPrintable(QStringLiteral("colours %1 and %2 are too close").arg(i).arg(j)));
            }
        }
    }

    // Every colour from 0 to 254 lies within 25 of this grid in each channel: nothing can pass.
    static QList<RowColor> fullGrid()
    {
        // Six values per channel, 0 to 250 in steps of 50, give 216 colours.
        QList<RowColor> grid;
        for (int r = 0; r <= 250; r += 50)
            for (int g = 0; g <= 250; g += 50)
                for (int b = 0; b <= 250; b += 50)
                    grid.append({r, g, b, 200});
        return grid;
    }
    // Candidates 10, 25 and 5 away from their nearest grid colour.
    static ScriptedRandomSource candidatesNearTheGrid()
    {
        // Scaled by 255 these give (10, 60, 110), (25, 75, 125) and (5, 55, 105); the 1e-9 keeps
        // each product from landing just under the integer and being cut down to one less.
        return ScriptedRandomSource({10 / 255.0 + 1e-9, 60 / 255.0 + 1e-9, 110 / 255.0 + 1e-9,
                                     25 / 255.0 + 1e-9, 75 / 255.0 + 1e-9, 125 / 255.0 + 1e-9,
                                     5 / 255.0 + 1e-9, 55 / 255.0 + 1e-9, 105 / 255.0 + 1e-9});
    }

    void colorSearchIsBounded()
    {
        ScriptedRandomSource random = candidatesNearTheGrid();
        // No candidate can keep 50 away, so after the full search the one farthest from its
        // nearest grid colour, 25 away, is returned.
        QCOMPARE(GenerateUniqueColor(fullGrid(), random), (RowColor{25, 75, 125, 200}));
        QCOMPARE(random.realCalls, 3 * UniqueColorDraws);
    }

    void crowdedCollectionSearchesBriefly()
    {
        // The first search that finds nothing is a whole one; the searches after it in the same
        // collection take the most distinct of a few draws.
        UsedColors used(fullGrid());
        ScriptedRandomSource random = candidatesNearTheGrid();
        QCOMPARE(GenerateUniqueColor(used, random), (RowColor{25, 75, 125, 200}));
        // Three reals per candidate and UniqueColorDraws candidates in all.
        QCOMPARE(random.realCalls, 3 * UniqueColorDraws);
        // The failed full search marks the collection as crowded.
        QVERIFY(used.crowded);
        // Reset so that the second search is counted alone.
        random.realCalls = 0;
        QCOMPARE(GenerateUniqueColor(used, random), (RowColor{25, 75, 125, 200}));
        // Now only CrowdedColorDraws candidates are drawn, and the most distant of them still
        // wins.
        QCOMPARE(random.realCalls, 3 * CrowdedColorDraws);
    }

    void separationFromTheNearestColor_data()
    {
        QTest::addColumn<QList<RowColor>>("used");
        QTest::addColumn<RowColor>("candidate");
        QTest::addColumn<int>("separation"); // counted up to 50

        // Separation is the largest channel difference to the nearest held colour, capped at 50;
        // an empty collection gives the cap.
        QTest::newRow("none held") << QList<RowColor>{} << RowColor{10, 20, 30, 200} << 50;
        // 98 − 49 = 49 is one short, although the two colours lie in different cubes; 99 − 49 = 50
        // reaches the cap.
        QTest::newRow("49 across a cube border") << QList<RowColor>{{49, 0, 0, 200}} << RowColor{98, 0, 0, 200} << 49;
        QTest::newRow("exactly 50 passes") << QList<RowColor>{{49, 0, 0, 200}} << RowColor{99, 0, 0, 200} << 50;
        // Channel differences of 49, 44 and 0 give 49 inside the top cube.
        QTest::newRow("top cube") << QList<RowColor>{{205, 210, 254, 200}} << RowColor{254, 254, 254, 200} << 49;
        // Differences of 30, 20 and 10 give 30; the transparency of the held colour plays no part.
        QTest::newRow("largest channel counts")
            << QList<RowColor>{{100, 100, 100, 0}} << RowColor{130, 80, 110, 200} << 30;
        QTest::newRow("one channel 50 away is enough")
            << QList<RowColor>{{100, 100, 100, 200}} << RowColor{100, 100, 150, 200} << 50;
        // Black is capped at 50, and both other colours give 10 (differences 10, 0, 10 and 10, 10,
        // 10), so the nearest yields 10.
        QTest::newRow("nearest of several")
            << QList<RowColor>{{0, 0, 0, 200}, {140, 60, 200, 200}, {120, 70, 180, 200}}
            << RowColor{130, 60, 190, 200} << 10;
    }

    void separationFromTheNearestColor()
    {
        QFETCH(QList<RowColor>, used);
        QFETCH(RowColor, candidate);
        QFETCH(int, separation);
        QCOMPARE(UsedColors(used).separation(candidate, 50, -1), separation);
    }

    // An import colours every row against the colours of the rows before it: a colour must cost
    // the same however many came before, or the import grows with the square of the rows.
    void colorCostDoesNotGrowWithTheCollection()
    {
        // The same collection and seeded source run through all three sizes, so only the number of
        // colours held changes between the measured batches.
        UsedColors used;
        CountingRandomSource random(20240611);
        QList<qint64> compared, drawn; // for the next 100 colours
        for (const int before : {1000, 10000, 100000}) {
            while (used.size() < before)
                used.append(GenerateUniqueColor(used, random));
            // comparisons() counts the colour comparisons made so far; its rise over a batch is
            // the batch's cost.
            const qint64 comparisons = used.comparisons();
            const qint64 calls = random.calls;
            for (int i = 0; i < 100; ++i)
                used.append(GenerateUniqueColor(used, random));
            compared.append(used.comparisons() - comparisons);
            drawn.append(random.calls - calls);
        }
        // Equal counts at 1000, 10000 and 100000 held colours show that neither comparisons nor
        // draws depend on the size of the collection.
        QCOMPARE(compared.at(1), compared.at(0));
        QCOMPARE(compared.at(2), compared.at(0));
        QCOMPARE(drawn.at(1), drawn.at(0));
        QCOMPARE(drawn.at(2), drawn.at(0));
    }

    // Once no colour can keep the distance, the colours fill the cubes of 50 evenly: after 2160
    // colours every one of the 216 cubes holds 10.
    void crowdedColorsSpreadOverTheCubes()
    {
        UsedColors used;
        SeededRandomSource random(7);
        while (used.size() < 2160)
            used.append(GenerateUniqueColor(used, random));
        QList<int> perCube(216, 0);
        // cubeOf assigns each held colour to one of the 216 cubes.
        for (const RowColor& color : used.colors())
            ++perCube[cubeOf(color)];
        // 216 cubes of 10 each account for all 2160 colours, so no cube holds more than another.
        QCOMPARE(perCube, QList<int>(216, 10));
    }

    // More colours than can keep the distance from one another, but held so close together that a
    // colour still can: it must.
    void distanceKeptBeyondACrowdWhereItCan_data()
    {
        QTest::addColumn<QList<RowColor>>("used");
        QTest::addColumn<int>("cube"); // where the new colours lie, -1 anywhere

        // Against 300 copies of black, any colour with a channel of 50 or more still keeps the
        // distance.
        QTest::newRow("300 times black") << QList<RowColor>(300, RowColor{0, 0, 0, 200}) << -1;
        QList<RowColor> middle;
        // Red runs from 100 to 149 as green runs from 149 down to 100, with blue at 120, so all
        // 250 lie in cube (2, 2, 2).
        for (int i = 0; i < 250; ++i)
            middle.append({100 + i % 50, 149 - i % 50, 120, 200});
        QTest::newRow("250 in the middle cube") << middle << -1;
        // The centre of every cube twice, but none near black: only colours from 0 to 49 in every
        // channel stay 50 away (the nearest centres are 125 in some channel).
        QList<RowColor> allButBlack;
        // Cubes whose indices are all below 2 are skipped: 216 − 8 = 208 cubes, two colours each,
        // give 416.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    if (std::max({r, g, b}) >= 2)
                        allButBlack << RowColor{25 + 50 * r, 25 + 50 * g, 25 + 50 * b, 200}
                                    << RowColor{24 + 50 * r, 24 + 50 * g, 24 + 50 * b, 200};
        // Cube 0 holds only channels from 0 to 49.
        QTest::newRow("416 everywhere but around black") << allButBlack << 0;
    }
    void distanceKeptBeyondACrowdWhereItCan()
    {
        QFETCH(QList<RowColor>, used);
        QFETCH(int, cube);
        // Each collection must hold more than MostDistinctColors for these cases to test a crowd.
        QVERIFY(used.size() > MostDistinctColors);
        UsedColors held(used);
        SeededRandomSource random(11);
        // The drawn colours are not added to held, so each of the 20 is checked against the
        // original crowd only.
        for (int draw = 0; draw < 20; ++draw) {
            const RowColor color = GenerateUniqueColor(held, random);
            QCOMPARE(color.transparency, 200);
            if (cube >= 0)
                QCOMPARE(cubeOf(color), cube);
            for (const RowColor& other : used)
                QVERIFY2(keepsTheDistance(color, other),
                         qPrintable(QStringLiteral("(%1, %2, %3) too close to (%4, %5, %6)")
                                        .arg(color.red).arg(color.green).arg(color.blue)
                                        .arg(other.red).arg(other.green).arg(other.blue)));
        }
    }

    void rename_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("identities"); // line numbers (from 1) of the rows in their new order
        QTest::addColumn<QString>("message");

        // Rows are sorted by ascending numeric position in column 2 and named by the prefix plus
        // 1, 2, 3; each row keeps its other cells, the trailing [x] included.
        QTest::newRow("by ascending position, colours and checks kept")
            << "Fz" << QStringList{"F1|10|5.0|", "F2|20|2.0|[x]", "F3|30|7.5|"}
            << QStringList{"Fz1|20|2.0|[x]", "Fz2|10|5.0|", "Fz3|30|7.5|"} << QList<int>{2, 1, 3} << QString();
        // F1 and F2 share 2.0: F1 becomes Fz2 after F3 at 1.5, and F2 keeps its old name instead
        // of becoming Fz3.
        QTest::newRow("equal positions: the lower row keeps its name")
            << "Fz" << QStringList{"F1|10|2.0|", "F2|20|2.0|", "F3|30|1.5|"}
            << QStringList{"Fz1|30|1.5|", "Fz2|10|2.0|", "F2|20|2.0|"} << QList<int>{3, 1, 2} << QString();
        // Positions compare as numbers, so 2.50 equals 2.5 and the second row, q2, keeps its name.
        QTest::newRow("2.5 and 2.50 are one position")
            << "Qz" << QStringList{"q1|1|2.50|1|", "q2|1|2.5|1|[x]"}
            << QStringList{"Qz1|1|2.50|1|", "q2|1|2.5|1|[x]"} << QList<int>{1, 2} << QString();
        // As text, "10" would come before "9.5".
        QTest::newRow("numeric, not text order")
            << "Qz" << QStringList{"a|1|10|1|", "b|1|9.5|1|"} << QStringList{"Qz1|1|9.5|1|", "Qz2|1|10|1|"}
            << QList<int>{2, 1} << QString();
        QTest::newRow("position that is no number")
            << "Fz" << QStringList{"F1|10|5.0|", "F2|20||", "F3|30|1.0|"}
            << QStringList{"F1|10|5.0|", "F2|20||", "F3|30|1.0|"} << QList<int>{1, 2, 3}
            << "Ungültiger Meterwert in Zeile 2";
        QTest::newRow("empty table") << "Fz" << QStringList() << QStringList() << QList<int>() << QString();
    }
    void rename()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, identities);
        QFETCH(QString, message);
        TableData rows = TableFromLines(lines);
        const RenameResult result = UpdateColumnNames(rows, prefix);
        QCOMPARE(result.message, message);
        QCOMPARE(LinesOf(rows), after);
        // RowIdentities shows where each row came from, so the check covers rows moving whole and
        // not only their names.
        QCOMPARE(RowIdentities(rows), identities);
    }

    // CompareRows reads the given column of two rows as numbers and returns -1, 0 or 1.
    void compareRows_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("10 after 9.5") << "10" << "9.5" << 1;
        QTest::newRow("3 equals 3.0") << "3" << "3.0" << 0;
        QTest::newRow("2 before 9.5") << "2" << "9.5" << -1;
    }
    void compareRows()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        // Only column 2 differs; the names and values are filler.
        QCOMPARE(CompareRows({{"x", "1", a}}, {{"y", "1", b}}, 2), expected);
    }

    // SortIndicesByValues returns the indices that list the values in ascending order: {3, 1, 2}
    // gives {1, 2, 0}.
    void sortIndices_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("three") << QList<double>{3, 1, 2} << QList<int>{1, 2, 0};
        // Equal values do not keep their order: the two 2s come out as index 1 before index 0.
        QTest::newRow("equal values move with a swap") << QList<double>{2, 2, 1} << QList<int>{2, 1, 0};
        QTest::newRow("empty") << QList<double>() << QList<int>();
    }
    void sortIndices()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, expected);
        QCOMPARE(SortIndicesByValues(values), expected);
    }

    void deleteRows_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("selected"); // -2: delete all
        QTest::addColumn<bool>("recalculate");
        QTest::addColumn<QStringList>("after");

        // A selection of -1 means no row is selected: nothing is removed and nothing recalculated.
        QTest::newRow("nothing selected") << P << QStringList{"Fz1|1|1|"} << -1 << false << QStringList{"Fz1|1|1|"};
        // After a deletion, point and distributed loads are renumbered from 1, so Fz3 becomes Fz2
        // and Qz2 becomes Qz1.
        QTest::newRow("point loads renamed")
            << P << QStringList{"Fz1|1|1|", "Fz2|2|2|[x]", "Fz3|3|3|"} << 1 << true
            << QStringList{"Fz1|1|1|", "Fz2|3|3|"};
        QTest::newRow("distributed loads renamed") << D << QStringList{"Qz1|1|1|1|", "Qz2|2|2|1|[x]"} << 0 << true
                                                   << QStringList{"Qz1|2|2|1|[x]"};
        // Horizontal loads and supports keep their names, leaving a gap where the deleted row was.
        QTest::newRow("horizontal loads keep a gap")
            << H << QStringList{"Fx1|1|1|0|", "Fx2|2|2|0|", "Fx3|3|3|0|"} << 1 << true
            << QStringList{"Fx1|1|1|0|", "Fx3|3|3|0|"};
        QTest::newRow("supports keep their names") << S << QStringList{"Az1|0", "Az2|4"} << 0 << true
                                                   << QStringList{"Az2|4"};
        // Deleting all asks for a recalculation even when the table was already empty.
        QTest::newRow("all of an empty table") << P << QStringList() << -2 << true << QStringList();
        QTest::newRow("all") << H << QStringList{"Fx1|1|1|0|", "Fx2|2|2|0|"} << -2 << true << QStringList();
    }
    void deleteRows()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, lines);
        QFETCH(int, selected);
        QFETCH(bool, recalculate);
        QFETCH(QStringList, after);
        TableData rows = TableFromLines(lines);
        // DeleteAllRows takes no table kind, as it removes every row.
        const EditOutcome outcome = selected == -2 ? DeleteAllRows(rows) : DeleteSelectedRow(table, rows, selected);
        QCOMPARE(outcome.recalculate, recalculate);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(LinesOf(rows), after);
    }
};

// Runs the tests without creating a QApplication; the moc include below builds the Q_OBJECT class
// defined in this file.
QTEST_APPLESS_MAIN(TestEditingRows)
#include "tst_editingrows.moc"
