// The mouse wheel over the tables and the span field: one step per event,
// held within the bounds, written at once and recalculated once; over
// anything that holds no value the table scrolls.

#include "editingtesting.h"

#include "window/controls.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace EditingTesting;

class TestWheelSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void stepOverANumberCell_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QStringList>("after");

        const auto P = InputTable::PointLoads;
        // A plain step is 0.1: 0.2 becomes 0.3.
        QTest::newRow("position 0.2 up") << P << QStringList{"Fz1|10|0.2"} << 0 << 2 << 120 << false
                                         << QStringList{"Fz1|10|0.3|[ ]"};
        // Ctrl steps by 1: 20 becomes 21.
        QTest::newRow("force 20, Ctrl up") << P << QStringList{"Fz1|20|1"} << 0 << 1 << 120 << true
                                           << QStringList{"Fz1|21|1|[ ]"};
        // 0.05 − 0.1 would go below zero, so the force is held at 0.
        QTest::newRow("force 0.05 down") << P << QStringList{"Fz1|0.05|1"} << 0 << 1 << -120 << false
                                         << QStringList{"Fz1|0|1|[ ]"};
        // 8.45 + 0.1 = 8.55 would pass the span, so the position is held at 8.5.
        QTest::newRow("position up to the span") << P << QStringList{"Fz1|10|8.45"} << 0 << 2 << 120 << false
                                                 << QStringList{"Fz1|10|8.5|[ ]"};
        // Fz1 moves from 1 to 1.1, past Fz2 at 1.05; the rows are sorted by position and renamed
        // in order, so the load of 20 becomes Fz1 and the stepped one Fz2.
        QTest::newRow("past the neighbour: renamed and sorted") << P << QStringList{"Fz1|10|1", "Fz2|20|1.05"} << 0
                                                                << 2 << 120 << false
                                                                << QStringList{"Fz1|20|1.05|[ ]", "Fz2|10|1.1|[ ]"};

        const auto S = InputTable::Supports;
        const QStringList supports{"A1|0||0", "A2|4||0", "A3|8.5||0"};
        QTest::newRow("support up") << S << supports << 1 << 1 << 120 << false
                                    << QStringList{"A1|0||0|[ ]|[ ]", "A2|4.1||0|[ ]|[ ]", "A3|8.5||0|[ ]|[ ]"};
        // The stepped support is written with one decimal: Ctrl gives 4 → 5.0, the plain step
        // above 4 → 4.1.
        QTest::newRow("support Ctrl up") << S << supports << 1 << 1 << 120 << true
                                         << QStringList{"A1|0||0|[ ]|[ ]", "A2|5.0||0|[ ]|[ ]", "A3|8.5||0|[ ]|[ ]"};
        // A delta of 0 still rewrites the cell, here 4 as 4.0, and still counts as the one
        // recalculation the test expects.
        QTest::newRow("support, delta 0 rewrites") << S << supports << 1 << 1 << 0 << false
                                                   << QStringList{"A1|0||0|[ ]|[ ]", "A2|4.0||0|[ ]|[ ]",
                                                                  "A3|8.5||0|[ ]|[ ]"};
        // The height column may go negative: 0 − 0.1 = −0.1.
        QTest::newRow("support height down") << S << QStringList{"A1|0||0", "A2|4||0"} << 0 << 3 << -120 << false
                                             << QStringList{"A1|0||-0.1|[ ]|[ ]", "A2|4||0|[ ]|[ ]"};

        const auto H = InputTable::HorizontalLoads;
        // The force keeps its two decimals: 2.25 + 0.1 = 2.35; Ctrl down on the height gives −1.50
        // − 1 = −2.50.
        QTest::newRow("horizontal force") << H << QStringList{"Fx1|2.25|3|-1.50"} << 0 << 1 << 120 << false
                                          << QStringList{"Fx1|2.35|3|-1.50|[ ]"};
        QTest::newRow("horizontal height, Ctrl down") << H << QStringList{"Fx1|2.25|3|-1.50"} << 0 << 3 << -120
                                                      << true << QStringList{"Fx1|2.25|3|-2.50|[ ]"};

        const auto D = InputTable::DistributedLoads;
        // With start 6, Ctrl on the length 2.0 ends at 2.5, where start plus length meets the
        // span: 6 + 2.5 = 8.5.
        QTest::newRow("length, Ctrl up within the span") << D << QStringList{"Qz1|10|6|2.0"} << 0 << 3 << 120 << true
                                                         << QStringList{"Qz1|10|6|2.5|[ ]"};
        // Stepping the start from 7.0 yields 6.5, where start plus length 2 equals the span: 8.5 −
        // 2 = 6.5.
        QTest::newRow("start up within the span") << D << QStringList{"Qz1|10|7.0|2"} << 0 << 2 << 120 << false
                                                  << QStringList{"Qz1|10|6.5|2|[ ]"};
        // A start beyond the span never turns the length negative.
        QTest::newRow("length never negative") << D << QStringList{"Qz1|10|9|2.0"} << 0 << 3 << -120 << false
                                               << QStringList{"Qz1|10|9|0.0|[ ]"};
    }

    void stepOverANumberCell()
    {
        QFETCH(InputTable, table);
        QFETCH(QStringList, rows);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, delta);
        QFETCH(bool, ctrl);
        QFETCH(QStringList, after);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        FillTable(*box, table, rows);
        QVERIFY(WindowTesting::showWindow(*f.window));
        ShowTable(*f.window, *box);
        // The scroll position is kept to show that the wheel was taken by the cell and did not
        // scroll the table.
        const int scrolled = box->verticalScrollBar()->value();
        // Recalculations are counted from here on, so filling and showing the table does not
        // count.
        f.countRecalculations();
        // The wheel event must end up at the table's viewport.
        QCOMPARE(TurnWheelOnScreen(box->viewport(), CellCentre(*box, row, column), delta,
                                   ctrl ? Qt::ControlModifier : Qt::NoModifier),
                 box->viewport());
        QCOMPARE(TableLines(*box), after);
        QCOMPARE(f.recalculations(), 1);
        QCOMPARE(box->verticalScrollBar()->value(), scrolled);
    }

    void noValueUnderThePointerScrolls_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");

        // The text goes into fields two and three of every row; the columns are a name, a
        // non-number, the reaction and an empty check box.
        QTest::newRow("name") << InputTable::PointLoads << 0 << "1";
        QTest::newRow("point load text no number") << InputTable::PointLoads << 2 << "x";
        QTest::newRow("reaction") << InputTable::Supports << 2 << "5";
        QTest::newRow("roller box") << InputTable::Supports << 4 << "";
    }

    void noValueUnderThePointerScrolls()
    {
        QFETCH(InputTable, table);
        QFETCH(int, column);
        QFETCH(QString, text);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        QStringList rows;
        // Thirty rows make the table scrollable.
        for (int row = 0; row < 30; ++row)
            rows.append(QStringLiteral("N%1|%2|%2|0").arg(row).arg(text));
        FillTable(*box, table, rows);
        QVERIFY(WindowTesting::showWindow(*f.window));
        ShowTable(*f.window, *box);
        const QStringList before = TableLines(*box);
        f.countRecalculations();
        // A negative delta turns down, so the scroll bar must leave 0 while no cell changes and
        // nothing is recalculated.
        TurnWheel(box->viewport(), CellCentre(*box, 0, column), -120);
        QVERIFY(box->verticalScrollBar()->value() > 0);
        QCOMPARE(TableLines(*box), before);
        QCOMPARE(f.recalculations(), 0);
    }

    // Delivered as the platform does: to the header under the pointer, which
    // ignores the wheel and lets it travel up to the table.
    void overAHeadingTheTableScrolls_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::newRow("supports") << InputTable::Supports;
        QTest::newRow("point loads") << InputTable::PointLoads;
        QTest::newRow("horizontal loads") << InputTable::HorizontalLoads;
        QTest::newRow("distributed loads") << InputTable::DistributedLoads;
    }

    void overAHeadingTheTableScrolls()
    {
        QFETCH(InputTable, table);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        QStringList rows;
        for (int row = 0; row < 30; ++row)
            rows.append(QStringLiteral("N%1|1|1|1|1").arg(row));
        FillTable(*box, table, rows);
        QVERIFY(WindowTesting::showWindow(*f.window));
        ShowTable(*f.window, *box);
        const QStringList before = TableLines(*box);
        f.countRecalculations();
        QHeaderView* header = box->horizontalHeader();
        for (int column = 0; column < box->columnCount(); ++column) {
            // Reset for each column so every heading has to scroll the table by itself.
            box->verticalScrollBar()->setValue(0);
            // The point lies halfway along the heading and halfway down the header.
            const QPoint heading(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2);
            QCOMPARE(TurnWheelOnScreen(header->viewport(), heading, -120), header->viewport());
            // A failure names the heading that did not scroll.
            QVERIFY2(box->verticalScrollBar()->value() > 0, qPrintable(header->model()->headerData(
                                                                column, Qt::Horizontal).toString()));
        }
        QCOMPARE(TableLines(*box), before);
        QCOMPARE(f.recalculations(), 0);
    }

    void emptyAreaBelowTheRowsStepsNothing()
    {
        Fixture f;
        ListBox* box = f.window->ListBox2();
        FillTable(*box, InputTable::Supports, {"A1|1||0"});
        QVERIFY(WindowTesting::showWindow(*f.window));
        f.countRecalculations();
        // The pointer sits 3 px above the viewport's bottom in column 1, below the single row.
        TurnWheel(box->viewport(), QPoint(CellCentre(*box, 0, 1).x(), box->viewport()->height() - 3), 120);
        QCOMPARE(box->cellText(0, 1), QStringLiteral("1"));
        QCOMPARE(f.recalculations(), 0);
    }

    void spanField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("after");

        // A plain step is 0.1: 8.5 → 8.6. With Ctrl, 599.5 + 1 would pass 600 and is held there,
        // as is 600 itself.
        QTest::newRow("up") << "8.5" << 120 << false << "8.6";
        QTest::newRow("Ctrl up to the limit") << "599.5" << 120 << true << "600";
        QTest::newRow("at the limit") << "600" << 120 << true << "600";
        QTest::newRow("down to 0") << "0.05" << -120 << false << "0";
        // Empty text counts as 0, giving 0.1; a delta of 3, far under 120, still makes one whole
        // step: 1 → 1.1.
        QTest::newRow("empty up") << "" << 120 << false << "0.1";
        QTest::newRow("delta 3 is one step") << "1" << 3 << false << "1.1";
    }

    void spanField()
    {
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(bool, ctrl);
        QFETCH(QString, after);

        Fixture f;
        TextField* span = f.window->TextFieldStreckenLaenge();
        span->setText(text);
        f.countRecalculations();
        TurnWheel(span, span->rect().center(), delta, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(span->text(), after);
        // One recalculation even where the value stays, as at 600.
        QCOMPARE(f.recalculations(), 1);
    }

    void settingPopupsIgnoreTheWheel()
    {
        Fixture f;
        for (PopupMenu* popup : {f.window->PopupMenuLogSchriftGroesse(), f.window->PopupMenuGrafikSchriftGroesse(),
                                 f.window->PopupMenuDezimalStellen()}) {
            // Each popup's selection is taken before the wheel and must be unchanged after it,
            // with no message shown.
            const int selected = popup->currentIndex();
            TurnWheel(popup, popup->rect().center(), -120);
            QCOMPARE(popup->currentIndex(), selected);
        }
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestWheelSteps)
#include "tst_wheelsteps.moc"
