#include "model/paintsnapshot.h"
#include "tableliterals.h"

#include <QTest>

Q_DECLARE_METATYPE(ReactionCell::State)

// One read of the four tables for a paint: numbers parsed once, where a stage
// would stop, and the rows in order of position.
class TestPaintSnapshot : public QObject
{
    Q_OBJECT

    static PaintSnapshot read(const TableData& supports, const TableData& pointLoads, const TableData& horizontal,
                              const TableData& distributed, const QString& span = QStringLiteral("8.5"),
                              const QString& decimals = QStringLiteral("2"),
                              const QString& fontSize = QStringLiteral("20"))
    {
        return ReadPaintSnapshot(supports, pointLoads, horizontal, distributed, span, decimals, fontSize);
    }

private slots:
    void rowsCarryEveryColumn()
    {
        const PaintSnapshot s =
            read(TableFromLines({"A|0|12.5|0.25|[x]|", "B|8.5||0||[x]"}), TableFromLines({"Fz1|25|2|[x]"}),
                 TableFromLines({"Fx1|-5|4|0.5|[x]"}), TableFromLines({"Qz1|10|2|3|[x]"}));

        QCOMPARE(s.supports.size(), 2);
        const SupportRow& a = s.supports.rows[0];
        QCOMPARE(a.name, QStringLiteral("A"));
        QCOMPARE(a.position.value, 0.0);
        QCOMPARE(a.height.value, 0.25);
        QCOMPARE(a.reaction.state, ReactionCell::State::Number);
        QCOMPARE(a.reaction.value, 12.5);
        QVERIFY(a.roller && !a.pivot);
        QCOMPARE(a.color, (RowColor{1, 0, 0, 200}));
        QCOMPARE(s.supports.rows[1].reaction.state, ReactionCell::State::None);
        QVERIFY(!s.supports.rows[1].roller && s.supports.rows[1].pivot);

        const PointLoadRow& f = s.pointLoads.rows[0];
        QCOMPARE(f.name, QStringLiteral("Fz1"));
        QCOMPARE(f.force.value, 25.0); // as typed, also for an uplift load
        QCOMPARE(f.position.value, 2.0);
        QVERIFY(f.uplift);

        const HorizontalLoadRow& h = s.horizontalLoads.rows[0];
        QCOMPARE(h.force.value, -5.0);
        QCOMPARE(h.position.value, 4.0);
        QCOMPARE(h.height.value, 0.5);
        QVERIFY(h.positive);

        const DistributedLoadRow& q = s.distributedLoads.rows[0];
        QCOMPARE(q.name, QStringLiteral("Qz1"));
        QCOMPARE(q.intensity.value, 10.0);
        QCOMPARE(q.start.value, 2.0);
        QCOMPARE(q.length.value, 3.0);
        QVERIFY(q.uplift);

        for (const CellRef& bad : {s.supports.firstBad, s.pointLoads.firstBad, s.horizontalLoads.firstBad,
                                   s.distributedLoads.firstBad})
            QVERIFY(!bad);
        QCOMPARE(s.span, std::optional<double>(8.5));
        QCOMPARE(s.decimals, std::optional<qint64>(2));
        QCOMPARE(s.fontSize, std::optional<qint64>(20));
    }

    // The reaction cell as the support symbol reads it back.
    void reactionCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReactionCell::State>("state");
        QTest::addColumn<double>("value");
        QTest::newRow("plain number") << "-3.75" << ReactionCell::State::Number << -3.75;
        QTest::newRow("with unit") << "12.5 kN" << ReactionCell::State::Number << 12.5;
        QTest::newRow("unit twice") << "1 kN kN" << ReactionCell::State::Number << 1.0;
        QTest::newRow("empty") << "" << ReactionCell::State::None << 0.0;
        QTest::newRow("blanks") << "   " << ReactionCell::State::None << 0.0;
        QTest::newRow("unit only") << " kN" << ReactionCell::State::None << 0.0;
        QTest::newRow("comma") << "12,5" << ReactionCell::State::NotANumber << 0.0;
        QTest::newRow("inf") << "inf" << ReactionCell::State::NotANumber << 0.0;
    }
    void reactionCell()
    {
        QFETCH(QString, text);
        const ReactionCell cell = ReadReactionCell(text);
        QTEST(cell.state, "state");
        QTEST(cell.value, "value");
        QCOMPARE(cell.text, text);
    }

    // Where a stage stops depends on the order in which it reads: row by row,
    // and within a row in the stage's own order of columns.
    void firstBadCellFollowsTheReadingOrder()
    {
        const PaintSnapshot s = read({}, {}, {}, TableFromLines({"Qz1|10|2|3|", "Qz2|x|4|y|", "Qz3|1|z|1|"}));
        const auto& bands = s.distributedLoads;
        QCOMPARE(bands.firstBad, (CellRef{1, DistributedLoadColumn::Intensity}));
        QCOMPARE(bands.firstBadCell({DistributedLoadColumn::Length, DistributedLoadColumn::Start}),
                 (CellRef{1, DistributedLoadColumn::Length}));
        QCOMPARE(bands.firstBadCell({DistributedLoadColumn::Start}), (CellRef{2, DistributedLoadColumn::Start}));
        QVERIFY(!bands.firstBadCell({DistributedLoadColumn::Name}));
        QVERIFY(!bands.rows[1].intensity.ok);
        QVERIFY(bands.rows[1].start.ok);
    }

    // The supports' reaction column is not a number column: a text there is
    // the symbol's concern, not a bad cell of the table.
    void reactionTextIsNoBadCell()
    {
        const PaintSnapshot s = read(TableFromLines({"A|0|abc|0||", "B|x|1|0||"}), {}, {}, {});
        QCOMPARE(s.supports.rows[0].reaction.state, ReactionCell::State::NotANumber);
        QCOMPARE(s.supports.firstBad, (CellRef{1, SupportColumn::Position}));
    }

    void rowsByPosition_data()
    {
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("sorted") << QStringList{"0", "1.5", "8.5"} << QList<int>{0, 1, 2};
        QTest::newRow("unsorted") << QStringList{"4", "1", "2.5", "0"} << QList<int>{3, 1, 2, 0};
        QTest::newRow("equal positions keep their order") << QStringList{"2", "1", "2.0", "1"} << QList<int>{1, 3, 0, 2};
        QTest::newRow("no number left out") << QStringList{"3", "abc", "-1", ""} << QList<int>{2, 0};
        QTest::newRow("empty") << QStringList{} << QList<int>{};
    }
    void rowsByPosition()
    {
        QFETCH(QStringList, positions);
        QFETCH(QList<int>, order);
        QStringList points, bands, supports;
        for (const QString& p : positions) {
            points.append(QStringLiteral("F|1|") + p + QStringLiteral("|"));
            bands.append(QStringLiteral("Q|1|") + p + QStringLiteral("|1|"));
            supports.append(QStringLiteral("A|") + p + QStringLiteral("|1|0||"));
        }
        const PaintSnapshot s = read(TableFromLines(supports), TableFromLines(points), {}, TableFromLines(bands));
        QCOMPARE(s.pointLoads.byPosition, order);
        QCOMPARE(s.distributedLoads.byPosition, order);
        QCOMPARE(s.supports.byPosition, order);
    }

    void settingsAreParsedStrictly_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<bool>("spanOk");
        QTest::addColumn<bool>("decimalsOk");
        QTest::addColumn<bool>("fontSizeOk");
        QTest::newRow("design values") << "8.5" << "2" << "20" << true << true << true;
        QTest::newRow("blank span") << "  " << "0" << "12" << false << true << true;
        QTest::newRow("span with comma") << "8,5" << "12" << "40" << false << true << true;
        QTest::newRow("decimals not whole") << "1" << "2.5" << "20" << true << false << true;
        QTest::newRow("font size with blank") << "1" << "2" << " 20" << true << true << false;
        QTest::newRow("nothing selected") << "1" << "" << "" << true << false << false;
    }
    void settingsAreParsedStrictly()
    {
        QFETCH(QString, span);
        QFETCH(QString, decimals);
        QFETCH(QString, fontSize);
        const PaintSnapshot s = read({}, {}, {}, {}, span, decimals, fontSize);
        QTEST(s.span.has_value(), "spanOk");
        QTEST(s.decimals.has_value(), "decimalsOk");
        QTEST(s.fontSize.has_value(), "fontSizeOk");
        QCOMPARE(s.spanText, span);
    }
};

QTEST_MAIN(TestPaintSnapshot)
#include "tst_paintsnapshot.moc"
