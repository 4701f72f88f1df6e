// How an input table paints its cells: row tints and lines, the boxes of the
// editable cells and the name badge in the row's colour, recorded and on the
// real widget.

#include "editingtesting.h"

#include "drawing/recordinggfx.h"
#include "window/tableediting.h"

#include <QPainter>
#include <QStyleOptionViewItem>

using namespace EditingTesting;

namespace {

// Formats a RowColor as red,green,blue,transparency so expected calls compare as text. The fourth
// field is transparency, not alpha: paintedTable reads transparency 200 as alpha 255 − 200 = 55.
QString colourText(const RowColor& c)
{
    return QStringLiteral("%1,%2,%3,%4").arg(c.red).arg(c.green).arg(c.blue).arg(c.transparency);
}

// One line per call: kind, geometry, corner arcs, colour.
QStringList describe(const RecordingGfx& g)
{
    QStringList calls;
    // Each recorded call becomes one line in recording order, so the expected lists also fix the
    // order of painting.
    for (const GfxCall& call : g.calls()) {
        const QString colour = colourText(call.state.color);
        const QRectF r = call.rect;
        // QString::arg(double) uses the shortest general format, so a whole-number coordinate such
        // as 100.0 prints as 100 and the expected strings can hold integers.
        const QString rect = QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        switch (call.kind) {
        case GfxCall::Kind::FillRect:
            calls.append(QStringLiteral("fill ") + rect + u' ' + colour);
            break;
        case GfxCall::Kind::FillRoundRect:
        case GfxCall::Kind::RoundRect:
            // Filled and outlined rounded rectangles share one format and differ only in the
            // leading word.
            calls.append((call.kind == GfxCall::Kind::FillRoundRect ? QStringLiteral("fill round ")
                                                                     : QStringLiteral("round "))
                         + rect + QStringLiteral(" arcs %1x%2 ").arg(call.arc.width()).arg(call.arc.height())
                         + colour);
            break;
        case GfxCall::Kind::Line:
            // A line is written from its first two points.
            calls.append(QStringLiteral("line %1,%2 to %3,%4 ")
                             .arg(call.points.at(0).x())
                             .arg(call.points.at(0).y())
                             .arg(call.points.at(1).x())
                             .arg(call.points.at(1).y())
                         + colour);
            break;
        default:
            // Any other kind of call still yields a line, so a stray call makes the comparison
            // fail instead of going unseen.
            calls.append(QStringLiteral("unexpected"));
        }
    }
    return calls;
}

} // namespace

class TestTablePainting : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all test functions, so every case paints under the style that
    // WindowTesting::useProgramStyle sets.
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void cellBackground_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("inTable");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("nameColumn");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("calls");

        const QString tint = QStringLiteral("fill 0,0 100x30 234,242,248,0");
        const QString white = QStringLiteral("fill 0,0 100x30 255,255,255,0");
        // The editable box sits 2 px inside the 100x30 cell on each side: 100 − 4 = 96 wide and 30
        // − 4 = 26 high.
        const QString box = QStringLiteral("fill round 2,2 96x26 arcs 10x10 255,255,204,0");
        const QString boxBorder = QStringLiteral("round 2,2 96x26 arcs 10x10 204,204,163,0");
        // The two row lines run across the full width, at the cell's top y 0 and at its last pixel
        // row y 29.
        const QStringList lines{QStringLiteral("line 0,0 to 100,0 196,198,204,0"),
                                QStringLiteral("line 0,29 to 100,29 196,198,204,0")};

        // Row 0 is even: tint, box and outline, then the lines. Row 1 is odd: white and no lines.
        QTest::newRow("even editable cell") << 0 << true << true << false << "Fz1"
                                            << (QStringList{tint, box, boxBorder} + lines);
        QTest::newRow("odd editable cell") << 1 << true << true << false << "Fz1" << QStringList{white, box, boxBorder};
        // At font size 20 the recorder's characters are 12 px wide and the line 20 px high.
        QTest::newRow("name badge") << 2 << true << false << true << "Fz1"
                                    << (QStringList{tint, "fill round 2,2 44x28 arcs 10x10 200,10,10,200",
                                                    "round 2,2 44x28 arcs 10x10 160,8,8,0"}
                                        + lines);
        QTest::newRow("empty name") << 1 << true << false << true << ""
                                    << QStringList{white, "fill round 2,2 8x28 arcs 10x10 200,10,10,200",
                                                   "round 2,2 8x28 arcs 10x10 160,8,8,0"};
        QTest::newRow("neither editable nor name") << 0 << true << false << false << "Az1"
                                                   << (QStringList{tint} + lines);
        // Row 4 lies outside the table, so the editable flag draws no box here: only the even-row
        // tint and lines.
        QTest::newRow("below the rows") << 4 << false << true << false << "" << (QStringList{tint} + lines);
    }

    void cellBackground()
    {
        QFETCH(int, row);
        QFETCH(bool, inTable);
        QFETCH(bool, editable);
        QFETCH(bool, nameColumn);
        QFETCH(QString, name);
        QFETCH(QStringList, calls);

        // The recorder matches the cell's size, so the recorded coordinates are the cell's own.
        RecordingGfx g(100, 30);
        g.setFontSize(20);
        TableCell cell;
        cell.width = 100;
        cell.height = 30;
        cell.row = row;
        cell.inTable = inTable;
        cell.editable = editable;
        cell.nameColumn = nameColumn;
        cell.name = name;
        // Only the name-column rows show this colour in the expected calls; the other rows ignore
        // it.
        cell.rowColor = RowColor{200, 10, 10, 200};
        PaintTableCellBackground(g, cell);
        QCOMPARE(describe(g), calls);
    }

    void paintedTable()
    {
        Fixture f;
        ListBox* box = f.window->ListBox1();
        FillTable(*box, InputTable::PointLoads, {"|10|1|", "|20|2|"});
        box->setRowTag(0, RowColor{200, 0, 0, 200});
        QVERIFY(WindowTesting::showWindow(*f.window));
        ShowTable(*f.window, *box);
        // Grabbing the viewport renders the real widget, so these checks go through its actual
        // painting rather than the recorder.
        const QImage image = box->viewport()->grab().toImage();
        // Samples a cell at its vertical centre, dx pixels from its left edge.
        const auto pixel = [&](int row, int column, int dx) {
            const QRect cell = box->visualRect(box->model()->index(row, column));
            return image.pixelColor(cell.left() + dx, cell.center().y());
        };

        // The badge: the row colour with alpha 255 - 200 over the row tint.
        const QColor badge = pixel(0, 0, 6);
        // Blending red 200 over the tint's 234 at alpha 55 gives 234 + (200 − 234) × 55 / 255 ≈
        // 227, and likewise about 190 and 195; two units of slack allow for rounding in the blend.
        QVERIFY2(qAbs(badge.red() - 227) <= 2 && qAbs(badge.green() - 190) <= 2 && qAbs(badge.blue() - 195) <= 2,
                 qPrintable(badge.name()));
        QCOMPARE(pixel(0, 0, 40), QColor(234, 242, 248));  // tint beside the badge
        QCOMPARE(pixel(1, 0, 40), QColor(255, 255, 255));  // odd row
        QCOMPARE(pixel(1, 1, 12), QColor(255, 255, 204));  // editable box
        QCOMPARE(pixel(0, 3, 40), QColor(234, 242, 248));  // check-box column: tint only
        const QRect first = box->visualRect(box->model()->index(0, 1));
        // Row 0 is even, so its top pixel row carries the line colour.
        QCOMPARE(image.pixelColor(first.center().x(), first.top()), QColor(196, 198, 204)); // row line
    }

    void namesAreBold_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("bold");
        QTest::newRow("name") << 0 << true;
        QTest::newRow("number") << 1 << false;
        QTest::newRow("check box") << 3 << false;
    }

    void namesAreBold()
    {
        QFETCH(int, column);
        QFETCH(bool, bold);
        Fixture f;
        QImage image(10, 10, QImage::Format_ARGB32);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // The font starts with the opposite boldness, so the check below only passes if the call
        // sets it.
        option.font.setBold(!bold);
        // The 10x10 image only gives the painter a target; the call is expected to return false
        // and leave the boldness on the option it was given.
        QVERIFY(!f.window->ListBox1_PaintCellText(painter, 0, column, option));
        QCOMPARE(option.font.bold(), bold);
    }
};

QTEST_MAIN(TestTablePainting)
#include "tst_tablepainting.moc"
