/*
 * Data-driven Qt tests for the table-editing rules in model/editing.h. The rules covered are
 * clamping typed text when a cell is committed, mouse-wheel stepping of cells and of the span
 * field, checkbox and cell actions that reorder or rename rows, the pivot switch, settings
 * parsing, popup row stepping and number masks. Each test table is built from pipe-separated
 * literal lines with TableFromLines and read back with LinesOf. RowIdentities is used to follow a
 * row after a step has re-sorted the table. Each slot with a matching _data slot runs once per
 * newRow, fetching that row's columns with QFETCH.
 */
#include "model/editing.h"

#include "tableliterals.h"

#include <QTest>

// Registers the enum with the meta-type system so QTest::addColumn<InputTable> and QFETCH can
// carry it in test rows.
Q_DECLARE_METATYPE(InputTable)

namespace {

// Single-letter aliases keep each newRow on one line.
const InputTable S = InputTable::Supports;
const InputTable P = InputTable::PointLoads;
const InputTable H = InputTable::HorizontalLoads;
const InputTable D = InputTable::DistributedLoads;

// The row that was line `line` of the literal, wherever a sort has put it.
int rowOfLine(const TableData& table, int line)
{
    return static_cast<int>(RowIdentities(table).indexOf(line + 1));
}

} // namespace

// QTest runs every private slot as a test; a slot named X_data supplies the rows that X runs
// against.
class TestEditingCells : public QObject
{
    Q_OBJECT

private slots:
    // Cases show positions clamped to 0..span, with span taken as a text. Support positions are
    // also bounded by the neighbouring rows' values, and support heights by the next row's height.
    // Support and horizontal heights may go below 0. Empty, "0." or "-" text commits as "0".
    // Horizontal and distributed results come back with four decimals, and force and reaction
    // columns are never touched.
    void clampAtCommit_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("expected"); // null: the text stays as typed

        const QStringList loads{"Fz1|10|1", "Fz2|10|2"};
        QTest::newRow("point load below 0") << P << loads << 0 << 2 << "-3" << "8.5" << "0";
        QTest::newRow("point load beyond span") << P << loads << 0 << 2 << "12" << "8.5" << "8.5";
        QTest::newRow("point load inside") << P << loads << 0 << 2 << "4.25" << "8.5" << "4.25";
        QTest::newRow("half-typed point") << P << loads << 0 << 2 << "0." << "8.5" << "0";
        QTest::newRow("point load force left alone") << P << loads << 0 << 1 << "abc" << "8.5" << QString();

        const QStringList supports{"Az1|2||0", "Az2|5||0", "Az3|7||1"};
        QTest::newRow("support above next") << S << supports << 1 << 1 << "8" << "8.5" << "7";
        QTest::newRow("support below previous") << S << supports << 1 << 1 << "1" << "8.5" << "2";
        QTest::newRow("first support below 0") << S << supports << 0 << 1 << "-1" << "8.5" << "0";
        QTest::newRow("last support beyond span") << S << supports << 2 << 1 << "20" << "8.5" << "8.5";
        QTest::newRow("support emptied") << S << supports << 1 << 1 << "" << "8.5" << "0";
        // With neighbours out of order the previous row's bound wins: 5 is raised to the previous
        // 6 and kept there, although the next row holds 4.
        QTest::newRow("unsorted supports: lower bound first")
            << S << QStringList{"Az1|6", "Az2|0", "Az3|4"} << 1 << 1 << "5" << "8.5" << "6";
        QTest::newRow("neighbour that is no number")
            << S << QStringList{"Az1|abc", "Az2|0", "Az3|7"} << 1 << 1 << "-2" << "8.5" << "0";
        QTest::newRow("support height below 0 stays") << S << supports << 1 << 3 << "-1.5" << "8.5" << "-1.5";
        // Heights in column 3 are 0, 0, 1, so row 1's typed 3 is capped at the next row's height
        // 1.
        QTest::newRow("support height above next") << S << supports << 1 << 3 << "3" << "8.5" << "1";
        QTest::newRow("last support height beyond span") << S << supports << 2 << 3 << "10" << "8.5" << "8.5";
        QTest::newRow("lone minus in support height") << S << supports << 1 << 3 << "-" << "8.5" << "0";
        QTest::newRow("reaction left alone") << S << supports << 1 << 2 << "x" << "8.5" << QString();

        const QStringList horizontal{"Fx1|5|1|0|"};
        QTest::newRow("horizontal height below 0") << H << horizontal << 0 << 3 << "-0.5" << "8.5" << "-0.5000";
        QTest::newRow("horizontal position below 0") << H << horizontal << 0 << 2 << "-0.5" << "8.5" << "0.0000";
        QTest::newRow("horizontal position beyond") << H << horizontal << 0 << 2 << "10" << "8.5" << "8.5000";
        QTest::newRow("horizontal height beyond") << H << horizontal << 0 << 3 << "10" << "8.5" << "8.5000";
        QTest::newRow("horizontal position inside") << H << horizontal << 0 << 2 << "2" << "8.5" << "2.0000";
        QTest::newRow("horizontal force minus") << H << horizontal << 0 << 1 << "-" << "8.5" << QString();

        const QStringList distributed{"Qz1|10|6|4|"};
        QTest::newRow("distributed length beyond") << D << distributed << 0 << 3 << "12" << "8.5" << "8.5000";
        // A start of 6 with length 4 passes 8.5 in total, yet the commit keeps 6; only span caps
        // the start here.
        QTest::newRow("distributed start inside") << D << distributed << 0 << 2 << "6" << "8.5" << "6.0000";
        QTest::newRow("distributed start emptied") << D << distributed << 0 << 2 << "" << "8.5" << "0";
        // An empty span removes the upper bound, so 12 is kept.
        QTest::newRow("span field blank bounds nothing") << P << loads << 0 << 2 << "12" << "" << "12";
    }
    // ClampedCellText only computes the text and does not write it back; nullopt means the typed
    // text is committed unchanged.
    void clampAtCommit()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, lines);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, span);
        QFETCH(QString, expected);
        const std::optional<QString> text = ClampedCellText(table, TableFromLines(lines), row, column, typed, span);
        QCOMPARE(text.has_value(), !expected.isNull());
        if (text)
            QCOMPARE(*text, expected);
    }

    // Without Ctrl one notch moves by 0.1 whatever the size of delta; with Ctrl it moves by 1.
    // Delta 0 only reformats the value. Bounds match the commit rules, and the result keeps its
    // column's decimals.
    void wheel_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("expected"); // null: not stepped, the table scrolls

        const QStringList supports{"Az1|0||0", "Az2|4||0", "Az3|8.5||0"};
        QTest::newRow("support up") << S << supports << 1 << 1 << 1 << false << "4.1";
        QTest::newRow("support up with ctrl") << S << supports << 1 << 1 << 1 << true << "5.0";
        QTest::newRow("large delta is one step") << S << supports << 1 << 1 << 3 << false << "4.1";
        QTest::newRow("delta 0 rewrites") << S << supports << 1 << 1 << 0 << false << "4.0";
        // 8.45 + 0.1 would pass the next support at 8.5, so it stops there.
        QTest::newRow("support up to next")
            << S << QStringList{"Az1|0", "Az2|8.45", "Az3|8.5"} << 1 << 1 << 1 << false << "8.5";
        QTest::newRow("first support down at 0") << S << supports << 0 << 1 << -1 << false << "0.0";
        // 4 - 0.1 = 3.9 lies below the previous support, so 3.95 is taken.
        QTest::newRow("support down to previous")
            << S << QStringList{"Az1|3.95", "Az2|4", "Az3|8.5"} << 1 << 1 << -1 << false << "3.95";
        const QStringList heights{"Az1|0||0", "Az2|5||0"};
        // Row 0's height is capped by row 1's height of 0, so stepping up only rewrites it as 0.0.
        QTest::newRow("height up to next row's") << S << heights << 0 << 3 << 1 << false << "0.0";
        QTest::newRow("height down below 0") << S << heights << 0 << 3 << -1 << false << "-0.1";
        QTest::newRow("last height up") << S << heights << 1 << 3 << 1 << false << "0.1";
        // An empty height steps as if it were 0.
        QTest::newRow("empty last height up") << S << QStringList{"Az1|0||0", "Az2|5||"} << 1 << 3 << 1 << false
                                              << "0.1";
        QTest::newRow("reaction does not step") << S << supports << 1 << 2 << 1 << false << QString();
        QTest::newRow("name does not step") << S << supports << 1 << 0 << 1 << false << QString();
        QTest::newRow("check box does not step") << S << supports << 1 << 4 << 1 << false << QString();
        QTest::newRow("below the rows") << S << supports << -1 << 1 << 1 << false << QString();

        const QStringList loads{"Fz1|20|0.2|", "Fz2|0.05|8.45|"};
        // 0.2 + 0.1 must read 0.3, with no binary rounding tail.
        QTest::newRow("point load position without noise") << P << loads << 0 << 2 << 1 << false << "0.3";
        QTest::newRow("point load up to span") << P << loads << 1 << 2 << 1 << false << "8.5";
        // Force has a floor of 0, so 0.05 - 0.1 ends at 0.
        QTest::newRow("point force down to 0") << P << loads << 1 << 1 << -1 << false << "0";
        QTest::newRow("point force with ctrl") << P << loads << 0 << 1 << 1 << true << "21";
        QTest::newRow("point text no number") << P << QStringList{"Fz1|abc|1|"} << 0 << 1 << 1 << false << QString();
        QTest::newRow("uplift box") << P << QStringList{"Fz1|1|1|[x]"} << 0 << 3 << 1 << false << QString();

        // Horizontal force and height keep the two decimals of their text (2.25, -1.50), while the
        // position keeps one.
        const QStringList horizontal{"Fx1|2.25|3|-1.50|", "Fx2|0.05|1|8.45|"};
        QTest::newRow("horizontal force up") << H << horizontal << 0 << 1 << 1 << false << "2.35";
        QTest::newRow("horizontal position up") << H << horizontal << 0 << 2 << 1 << false << "3.1";
        QTest::newRow("horizontal position delta 0") << H << horizontal << 0 << 2 << 0 << false << "3.0";
        QTest::newRow("horizontal height down with ctrl") << H << horizontal << 0 << 3 << -1 << true << "-2.50";
        QTest::newRow("horizontal height up to span") << H << horizontal << 1 << 3 << 1 << false << "8.50";
        QTest::newRow("horizontal force down to 0") << H << horizontal << 1 << 1 << -1 << false << "0.00";

        // Ctrl would make 3.0, but start 6 plus length may not pass 8.5, so the length stops at
        // 2.5.
        QTest::newRow("distributed length with ctrl")
            << D << QStringList{"Qz1|10|6|2.0|"} << 0 << 3 << 1 << true << "2.5";
        // 7.1 plus length 2 passes 8.5, so the start is pulled back to 8.5 - 2 = 6.5.
        QTest::newRow("distributed start held by length")
            << D << QStringList{"Qz1|10|7.0|2|"} << 0 << 2 << 1 << false << "6.5";
        QTest::newRow("distributed intensity up") << D << QStringList{"Qz1|10|1|2|"} << 0 << 1 << 1 << false << "10.1";
        // The cap 8.5 - 9 = -0.5 is raised to the floor of 0.
        QTest::newRow("distributed length never negative")
            << D << QStringList{"Qz1|10|9|2.0|"} << 0 << 3 << -1 << false << "0.0";
    }
    // WheelStep edits rows in place with the span fixed at "8.5". When it returns nullopt the
    // table must be unchanged, which lets the wheel scroll the view instead. The stepped cell is
    // looked up by identity because the step may have re-sorted the rows.
    void wheel()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, lines);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, delta);
        QFETCH(bool, ctrl);
        QFETCH(QString, expected);
        TableData rows = TableFromLines(lines);
        const std::optional<EditOutcome> outcome = WheelStep(table, rows, row, column, delta, ctrl, "8.5");
        QCOMPARE(outcome.has_value(), !expected.isNull());
        if (!outcome) {
            QCOMPARE(LinesOf(rows), lines);
            return;
        }
        QVERIFY(outcome->recalculate);
        QCOMPARE(outcome->message, QString());
        QCOMPARE(rows.cellText(rowOfLine(rows, row), column), expected);
    }

    void wheelRenamesAndSortsPointLoads()
    {
        TableData rows = TableFromLines({"Fz1|10|2.0|", "Fz2|20|2.05|[x]"});
        QVERIFY(WheelStep(P, rows, 0, 2, 1, false, "8.5"));
        QCOMPARE(LinesOf(rows), QStringList({"Fz1|20|2.05|[x]", "Fz2|10|2.1|"}));
        QCOMPARE(RowIdentities(rows), QList<int>({2, 1}));
    }

    // The span steps by 0.1, or by 1 with Ctrl. It is capped at 600 (599.5 + 1 gives 600) and
    // floored at 0, and empty text counts as 0.
    void spanWheel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up") << "8.5" << 1 << false << "8.6";
        QTest::newRow("up without noise") << "0.2" << 1 << false << "0.3";
        QTest::newRow("ctrl up to 600") << "599.5" << 1 << true << "600";
        QTest::newRow("down to 0") << "0.05" << -1 << false << "0";
        QTest::newRow("empty up") << "" << 1 << false << "0.1";
    }
    void spanWheel()
    {
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(bool, ctrl);
        QFETCH(QString, expected);
        QCOMPARE(SpanWheelStep(text, delta, ctrl), expected);
    }

    // CellAction on a distributed load acts on column 2 (start) or 3 (length). When the start plus
    // the length passes the span, the start is lowered: 7 + 3 gives 8.5 - 3 = 5.5. A start with no
    // number, or whose length alone passes the span, becomes 0.0. A whole number in the acted-on
    // column gains one decimal, and the other column is left as typed.
    void distributedSpanRule_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("startAfter");
        QTest::addColumn<QString>("lengthAfter");
        QTest::newRow("start lowered") << "7.0000" << "3.0000" << 2 << "5.5000" << "3.0000";
        QTest::newRow("start inside") << "2.2500" << "3.0000" << 2 << "2.2500" << "3.0000";
        QTest::newRow("sum equal to span") << "5.5000" << "3.0000" << 2 << "5.5000" << "3.0000";
        QTest::newRow("zero gets a decimal") << "0" << "3.0000" << 2 << "0.0" << "3.0000";
        QTest::newRow("whole number gets a decimal") << "2" << "4" << 3 << "2" << "4.0";
        QTest::newRow("length too long alone") << "2" << "10" << 2 << "0.0" << "10";
        QTest::newRow("start no number") << "abc" << "3" << 2 << "0.0" << "3";
        // The length is not a number, so the start of 9.25 is capped at the span alone and reads
        // 8.50.
        QTest::newRow("partner no number") << "9.25" << "abc" << 2 << "8.50" << "abc";
    }
    void distributedSpanRule()
    {
        QFETCH(QString, start);
        QFETCH(QString, length);
        QFETCH(int, column);
        QFETCH(QString, startAfter);
        QFETCH(QString, lengthAfter);
        TableData rows = TableFromLines({"Qz1|10|" + start + "|" + length + "|"});
        const EditOutcome outcome = CellAction(D, rows, 0, column, "8.5");
        QVERIFY(outcome.recalculate);
        QCOMPARE(rows.cellText(0, 2), startAfter);
        QCOMPARE(rows.cellText(0, 3), lengthAfter);
    }

    // Column 5 of supports holds the pivot mark; acting on a row leaves at most that row marked.
    // Column 4 only asks for a recalculation. Point and distributed actions sort rows by position
    // or start and rename them in order (q1/q2 become Qz1/Qz2). Horizontal loads keep their names
    // and order, and name or reaction cells report no recalculation and change nothing.
    void cellActions_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("recalculate");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("pivot moves to the toggled row")
            << S << QStringList{"Az1|0|1|0||[x]", "Az2|4|1|0||", "Az3|8|1|0||[x]"} << 2 << 5 << true
            << QStringList{"Az1|0|1|0||", "Az2|4|1|0||", "Az3|8|1|0||[x]"};
        QTest::newRow("pivot unchecked leaves none")
            << S << QStringList{"Az1|0|1|0||", "Az2|4|1|0||"} << 1 << 5 << true
            << QStringList{"Az1|0|1|0||", "Az2|4|1|0||"};
        QTest::newRow("roller recalculates")
            << S << QStringList{"Az1|0|1|0|[x]|[x]", "Az2|4|1|0||[x]"} << 0 << 4 << true
            << QStringList{"Az1|0|1|0|[x]|[x]", "Az2|4|1|0||[x]"};
        QTest::newRow("support name does nothing") << S << QStringList{"Az1|0|1|0||"} << 0 << 0 << false
                                                   << QStringList{"Az1|0|1|0||"};
        QTest::newRow("reaction does nothing") << S << QStringList{"Az1|0|1|0||"} << 0 << 2 << false
                                               << QStringList{"Az1|0|1|0||"};
        QTest::newRow("point force renames and sorts")
            << P << QStringList{"Fz1|12|5.0|", "Fz2|15|2.0|[x]"} << 0 << 1 << true
            << QStringList{"Fz1|15|2.0|[x]", "Fz2|12|5.0|"};
        QTest::newRow("point name does nothing") << P << QStringList{"Fz1|12|5.0|", "Fz2|15|2.0|"} << 0 << 0 << false
                                                 << QStringList{"Fz1|12|5.0|", "Fz2|15|2.0|"};
        QTest::newRow("horizontal keeps names and order")
            << H << QStringList{"Fx2|1|5|0|", "Fx1|1|2|0|[x]"} << 1 << 2 << true
            << QStringList{"Fx2|1|5|0|", "Fx1|1|2|0|[x]"};
        QTest::newRow("distributed uplift renames and sorts")
            << D << QStringList{"q1|10|4.0|1.0|", "q2|10|1.0|1.0|"} << 1 << 4 << true
            << QStringList{"Qz1|10|1.0|1.0|", "Qz2|10|4.0|1.0|"};
    }
    // The message must stay empty for every row here; only the recalculate flag and the resulting
    // lines vary.
    void cellActions()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, lines);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, recalculate);
        QFETCH(QStringList, after);
        TableData rows = TableFromLines(lines);
        const EditOutcome outcome = CellAction(table, rows, row, column, "8.5");
        QCOMPARE(outcome.recalculate, recalculate);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(LinesOf(rows), after);
    }

    // A recalculation is reported when the flag is false, or when it is true and some row is
    // marked; true with no marked row reports none.
    void pivotSwitch()
    {
        const TableData marked = TableFromLines({"Az1|0|1|0||", "Az2|4|1|0||[x]"});
        const TableData unmarked = TableFromLines({"Az1|0|1|0||", "Az2|4|1|0||"});
        QVERIFY(PivotSwitchRecalculates(false, unmarked));
        QVERIFY(PivotSwitchRecalculates(true, marked));
        QVERIFY(!PivotSwitchRecalculates(true, unmarked));
    }

    // Font size parses an integer or gives nullopt for empty or non-numeric text; an empty timber
    // size reads as 0.
    void settings()
    {
        QCOMPARE(LogFontSize("20"), std::optional<int>(20));
        QCOMPARE(LogFontSize("abc"), std::nullopt);
        QCOMPARE(LogFontSize(""), std::nullopt);
        QCOMPARE(TimberSizeValue(""), 0.0);
        QCOMPARE(TimberSizeValue("300"), 300.0);
    }

    // The row count is fixed at 5 in the test body. With nothing selected either direction picks
    // row 0, steps stop at rows 0 and 4, and delta 0 gives nullopt.
    void popupWheel_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected"); // -1: unchanged
        QTest::newRow("none selected, down") << -1 << -1 << 0;
        QTest::newRow("none selected, up") << -1 << 1 << 0;
        QTest::newRow("first, down") << 0 << -1 << 0;
        QTest::newRow("last, up") << 4 << 1 << 4;
        QTest::newRow("middle, up") << 2 << 1 << 3;
        QTest::newRow("middle, down") << 2 << -1 << 1;
        QTest::newRow("no delta") << 2 << 0 << -1;
    }
    void popupWheel()
    {
        QFETCH(int, selected);
        QFETCH(int, delta);
        QFETCH(int, expected);
        // value_or(-1) maps the unchanged case onto the -1 in the expected column.
        QCOMPARE(PopupWheelRow(selected, 5, delta).value_or(-1), expected);
    }

    // Fixed masks pad to the given decimals, use no digit grouping and drop the minus sign when
    // rounding reaches zero. The up-to-four mask rounds to four decimals, trims trailing zeros and
    // keeps at least one.
    void masks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals"); // -1: up to four
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals padded") << 3.1 << 2 << "3.10";
        QTest::newRow("negative two decimals") << -1.0 << 2 << "-1.00";
        QTest::newRow("rounds to zero without sign") << -0.001 << 2 << "0.00";
        QTest::newRow("no decimals, no point") << 3.0 << 0 << "3";
        QTest::newRow("large without grouping") << 1234.5 << 4 << "1234.5000";
        QTest::newRow("up to four, whole") << 4.0 << -1 << "4.0";
        QTest::newRow("up to four, two") << 4.25 << -1 << "4.25";
        QTest::newRow("up to four, negative") << -0.5 << -1 << "-0.5";
        QTest::newRow("up to four, rounded") << 1.23456 << -1 << "1.2346";
        QTest::newRow("up to four, tiny negative") << -0.00001 << -1 << "0.0";
    }
    void masks()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(decimals < 0 ? UpToFourDecimalsText(value) : FixedDecimalsText(value, decimals), expected);
    }
};

// Builds main without creating any application object, since none of these tests need an event
// loop or widgets.
QTEST_APPLESS_MAIN(TestEditingCells)
#include "tst_editingcells.moc"
