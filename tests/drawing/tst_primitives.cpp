/*
 * Checks the drawing helpers against a RecordingGfx, which logs each draw call together with the
 * colour, pen and font state in force at that call. Each data-driven test feeds rows through
 * QFETCH and compares the logged calls: their kind, points, rectangles, text and state. Several
 * tests also read the surface's state after the helper returns, to pin down which settings a
 * helper restores and which it leaves changed, such as black colour or pen size 1.
 */
#include "drawing/primitives.h"
#include "drawing/recordinggfx.h"

#include <QTest>

using namespace GfxColors;
using Kind = GfxCall::Kind;

// Registering RowColor as a metatype lets it serve as a QTest column type and as a QFETCH target.
Q_DECLARE_METATYPE(RowColor)

class TestPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void darkerColor_data()
    {
        QTest::addColumn<RowColor>("colour");
        QTest::addColumn<double>("factor");
        QTest::addColumn<RowColor>("expected");
        // The expected values keep the integer part of each channel times (1 - factor): 255 * 0.8
        // = 204 and 204 * 0.8 = 163.2 gives 163. The result's alpha is 0 whatever the input alpha.
        QTest::newRow("cream") << RowColor{255, 255, 204, 0} << 0.2 << RowColor{204, 204, 163, 0};
        QTest::newRow("pale blue") << RowColor{245, 248, 255, 0} << 0.2 << RowColor{196, 198, 204, 0};
        // Halving truncates rather than rounds: 101 * 0.5 = 50.5 gives 50, and 7 * 0.5 = 3.5 gives
        // 3.
        QTest::newRow("half, transparent in") << RowColor{255, 101, 7, 200} << 0.5 << RowColor{127, 50, 3, 0};
        QTest::newRow("a fifth") << RowColor{255, 101, 7, 0} << 0.2 << RowColor{204, 80, 5, 0};
        QTest::newRow("nothing taken") << RowColor{10, 20, 30, 200} << 0.0 << RowColor{10, 20, 30, 0};
        QTest::newRow("all taken") << RowColor{10, 20, 30, 200} << 1.0 << Black;
    }

    void darkerColor()
    {
        QFETCH(RowColor, colour);
        QFETCH(double, factor);
        QTEST(DarkerColor(colour, factor), "expected");
    }

    // "0123456789" at size 10 is 60 px wide; both bounds are inclusive.
    void centeredTextOnlyWhenItFits_data()
    {
        QTest::addColumn<double>("centre");
        QTest::addColumn<bool>("drawn");
        // The text is 60 px wide, so a centre of 30 puts its left edge at 0, and a centre of 370
        // puts its right edge at 400, the canvas width.
        QTest::newRow("left edge at 0") << 30.0 << true;
        QTest::newRow("left edge below 0") << 29.9 << false;
        QTest::newRow("right edge at the width") << 370.0 << true;
        QTest::newRow("right edge beyond") << 370.1 << false;
    }

    void centeredTextOnlyWhenItFits()
    {
        QFETCH(double, centre);
        QFETCH(bool, drawn);
        RecordingGfx g(400, 300);
        g.setFontSize(10);
        DrawCenteredText(g, QStringLiteral("0123456789"), centre, 50);
        QCOMPARE(g.texts().size(), drawn ? 1 : 0);
        // The first logged point is the text's left anchor at the given y, half the 60 px width
        // left of the centre.
        if (drawn)
            QCOMPARE(g.calls().at(0).points.at(0), QPointF(centre - 30, 50));
    }

    void textWithBackground_data()
    {
        QTest::addColumn<double>("centre");
        QTest::addColumn<bool>("textDrawn");
        QTest::newRow("fits") << 100.0 << true;
        QTest::newRow("runs past the right edge") << 380.0 << false;
    }

    void textWithBackground()
    {
        QFETCH(double, centre);
        QFETCH(bool, textDrawn);
        const RowColor background{10, 200, 30, 200};
        RecordingGfx g(400, 300);
        g.setFontSize(10);
        g.setColor(Red);
        DrawTextWithBackground(g, QStringLiteral("0123456789"), centre, 50, background);

        // The box is filled whether or not the text fits; its bottom edge lies at y + 5.
        const GfxCall box = g.calls().at(0);
        QCOMPARE(box.kind, Kind::FillRoundRect);
        QCOMPARE(box.state.color, background);
        // The box is the 60 px text width plus 5 px on each side, so it starts at centre - 35 and
        // is 70 wide.
        QCOMPARE(box.rect, QRectF(centre - 35, 35, 70, 20));
        QCOMPARE(box.arc, QSizeF(10, 10));
        QCOMPARE(g.texts().size(), textDrawn ? 1 : 0);
        if (textDrawn) {
            QCOMPARE(g.calls().at(1).points.at(0), QPointF(centre - 30, 50));
            QCOMPARE(g.calls().at(1).state.color, Black);
        }
        // The helper leaves the colour black rather than returning it to the red that was set
        // before the call.
        QCOMPARE(g.color(), Black);
    }

    void squareWithDiagonal_data()
    {
        QTest::addColumn<qint64>("direction");
        QTest::addColumn<QList<QPointF>>("line");
        // Direction 1 draws the diagonal from lower left to upper right, 0 from upper left to
        // lower right, and any other value draws nothing.
        QTest::newRow("rising") << qint64(1) << QList<QPointF>{QPointF(93, 54), QPointF(103, 44)};
        QTest::newRow("falling") << qint64(0) << QList<QPointF>{QPointF(93, 44), QPointF(103, 54)};
        QTest::newRow("other") << qint64(2) << QList<QPointF>{};
    }

    void squareWithDiagonal()
    {
        QFETCH(qint64, direction);
        QFETCH(QList<QPointF>, line);
        RecordingGfx g(400, 300);
        g.setPenSize(1);
        g.setColor(Grey);
        DrawSquareWithDiagonal(g, 100, 50, 10, 4, direction);
        QCOMPARE(g.calls().size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty()) {
            QCOMPARE(g.calls().at(0).points, line);
            QCOMPARE(g.calls().at(0).state.penSize, 4.0);
            QCOMPARE(g.calls().at(0).state.color, Black);
        }
        // Pen size and colour go back to the caller's values even though the line was drawn at pen
        // 4 in black.
        QCOMPARE(g.penSize(), 1.0);
        QCOMPARE(g.color(), Grey);
    }

    void arrow_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<QPointF>>("head");
        // The tip sits at x + 2. The base is 15 wide, so 102 ± 7.5, and lies 15 px from the tip:
        // 10 + 15 = 25 upward, 70 - 15 = 55 downward.
        QTest::newRow("up") << true << QList<QPointF>{QPointF(102, 10), QPointF(94.5, 25), QPointF(109.5, 25)};
        QTest::newRow("down") << false << QList<QPointF>{QPointF(102, 70), QPointF(94.5, 55), QPointF(109.5, 55)};
    }

    void arrow()
    {
        QFETCH(bool, up);
        QFETCH(QList<QPointF>, head);
        RecordingGfx g(400, 300);
        g.setPenSize(4);
        g.setColor(Red);
        DrawArrow(g, 100, 10, 60, 15, 15, up);
        QCOMPARE(g.calls().size(), 2);
        QCOMPARE(g.calls().at(0).points, (QList<QPointF>{QPointF(100, 15), QPointF(100, 65)}));
        QCOMPARE(g.calls().at(0).state.penSize, 4.0);
        QCOMPARE(g.calls().at(1).kind, Kind::FillPolygon);
        QCOMPARE(g.calls().at(1).points, head);
        QCOMPARE(g.calls().at(1).state.color, Red);
        // Anti-aliasing stays switched on after the arrow is drawn.
        QVERIFY(g.state().antiAliasing);
    }

    void axesLeavePenOneAndBlack()
    {
        RecordingGfx g(400, 300);
        g.setPenSize(3);
        g.setColor(Red);
        DrawAxes(g);
        QCOMPARE(g.penSize(), 1.0);
        QCOMPARE(g.color(), Black);
        // The horizontal axis is drawn at pen 2, while the helper ends at pen 1 and black whatever
        // was set before.
        QCOMPARE(g.linesBetween(QPointF(10, 290), QPointF(390, 290)).at(0).state.penSize, 2.0);
        QCOMPARE(g.linesBetween(QPointF(380, 285), QPointF(390, 290)).size(), 1);
        QCOMPARE(g.linesBetween(QPointF(10, 290), QPointF(10, 10)).size(), 1);
        QCOMPARE(g.linesBetween(QPointF(5, 20), QPointF(10, 10)).size(), 1);
        QCOMPARE(g.texts(), (QStringList{"X", "Z"}));
    }

    void supportSymbolRestoresTheCallersColour()
    {
        RecordingGfx g(400, 300);
        g.setColor(Grey);
        g.setBold(true); // the name is measured in the caller's weight
        // A reaction of 1 against a total of 2 yields the "50.00%" share. Afterwards bold is off
        // and the font size is the 24 passed last.
        QVERIFY(DrawTriangleDirect(g, 100, 50, QStringLiteral("A"), QStringLiteral("1"), 2, false, 2, Red, 24));
        QCOMPARE(g.color(), Grey);
        QCOMPARE(g.penSize(), 1.0);
        QVERIFY(!g.bold());
        QCOMPARE(g.fontSize(), 24.0);
        QCOMPARE(g.textCalls("A").at(0).points.at(0).x(), 100.0 - 8); // trunc(16.8) / 2
        QCOMPARE(g.textCalls("50.00%").size(), 1);
    }

    // A share too large for a double (a total close to zero) is left out, never written as "inf%".
    void supportSymbolLeavesOutAShareThatOverflows()
    {
        RecordingGfx g(400, 300);
        // 8 / 1e-320 is not finite, so no share text is written; the reaction text still appears
        // twice.
        QVERIFY(DrawTriangleDirect(g, 100, 50, QStringLiteral("A"), QStringLiteral("8"), 1e-320, false, 2, Red, 20));
        QCOMPARE(g.texts(), (QStringList{"A", "8.00 kN", "8.00 kN"}));
    }

    void supportSymbolStopsAtAReactionThatIsNoNumber()
    {
        RecordingGfx g(400, 300);
        // "12,5" does not parse as a number with a comma, so the helper returns false after
        // drawing only the name.
        QVERIFY(!DrawTriangleDirect(g, 100, 50, QStringLiteral("A"), QStringLiteral("12,5"), 2, false, 2, Red, 20));
        QCOMPARE(g.texts(), QStringList{"A"});
    }
};

// The .moc include is needed because the Q_OBJECT class is declared inside this .cpp file.
QTEST_MAIN(TestPrimitives)
#include "tst_primitives.moc"
