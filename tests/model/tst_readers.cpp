#include "model/errors.h"
#include "model/numbers.h"
#include "model/readers.h"

#include <QTest>

class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    void pointLoads()
    {
        const TableData table{
            {{"Fz1", "12.5", "3", ""}, {3}},
            {{"Fz2", "1250", "4.25", ""}, {}},
        };
        QList<double> forces{99}, positions;
        QString log = QStringLiteral("old");
        ReadPointLoadsAndPositions(table, forces, positions, log, 2);
        QCOMPARE(forces, (QList<double>{-12.5, 1250.0}));
        QCOMPARE(positions, (QList<double>{3.0, 4.25}));
        QCOMPARE(log, QStringLiteral("  Fz1: -12.50 kN @ 3.00 m") + LineEnd()
                          + QStringLiteral("  Fz2: 1'250.00 kN @ 4.25 m") + LineEnd());

        ReadPointLoadsAndPositions(table, forces, positions, log, 0);
        QVERIFY(log.endsWith(QStringLiteral("  Fz2: 1'250 kN @ 4 m") + LineEnd()));

        ReadPointLoadsAndPositions(TableData{}, forces, positions, log, 2);
        QVERIFY(forces.isEmpty() && positions.isEmpty() && log.isEmpty());
    }

    void horizontalLoads()
    {
        // Only the checked state counts; the sign of the typed value is kept.
        const TableData table{
            {{"Fx1", "5", "1", "0.5", ""}, {}},
            {{"Fx2", "-5", "2", "0", ""}, {4}},
            {{"Fx3", "-5", "3", "-1", ""}, {}},
            {{"Fx4", "7", "4", "2", ""}, {4}},
        };
        QList<double> forces, positions, heights;
        ReadHorizontalLoadsAndPositions(table, forces, positions, heights);
        QCOMPARE(forces, (QList<double>{-5.0, -5.0, 5.0, 7.0}));
        QCOMPARE(positions, (QList<double>{1.0, 2.0, 3.0, 4.0}));
        QCOMPARE(heights, (QList<double>{0.5, 0.0, -1.0, 2.0}));
    }

    void distributedLoadsKeepTypedIntensity()
    {
        const TableData table{
            {{"q1", "10", "2", "3", ""}, {4}},
            {{"q2", "4.5", "0", "8.5", ""}, {}},
        };
        QList<double> intensities, starts, lengths;
        QList<bool> uplift;
        ReadDistributedLoadsAndPositions(table, intensities, starts, lengths, uplift);
        QCOMPARE(intensities, (QList<double>{10.0, 4.5}));
        QCOMPARE(starts, (QList<double>{2.0, 0.0}));
        QCOMPARE(lengths, (QList<double>{3.0, 8.5}));
        QCOMPARE(uplift, (QList<bool>{true, false}));
    }

    void supportsInRowOrderIgnoringReactionText()
    {
        const TableData table{
            {{"B", "10", "not a number", "0.2", "", ""}, {4, 5}},
            {{"A", "0", "", "-0.1", "", ""}, {}},
        };
        QList<double> positions, heights;
        QStringList names;
        ReadSupportPositions(table, positions, names, heights);
        QCOMPARE(positions, (QList<double>{10.0, 0.0}));
        QCOMPARE(names, (QStringList{"B", "A"}));
        QCOMPARE(heights, (QList<double>{0.2, -0.1}));
    }

    // The first bad cell in reading order names the field.
    void firstBadCellDecides_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QStringList>("row0");
        QTest::addColumn<QStringList>("row1");
        QTest::addColumn<QString>("message");
        const QStringList goodSupport{"A", "0", "", "0", "", ""};
        const QStringList goodLoad{"Fz1", "1", "1", ""};
        QTest::newRow("point force before position") << 1 << QStringList{"Fz1", "x", "y", ""} << goodLoad
                                                     << "Ungültiger Wert für Punktlast Fz1.";
        QTest::newRow("point position") << 1 << goodLoad << QStringList{"Fz2", "1", "", ""}
                                        << "Ungültiger Wert für Position der Punktlast Fz2.";
        QTest::newRow("support position before height") << 2 << QStringList{"Az2", "a", "", "b", "", ""}
                                                        << goodSupport << "Ungültiger Wert für Lagerposition Az2.";
        QTest::newRow("support height") << 2 << goodSupport << QStringList{"B", "1", "", "inf", "", ""}
                                        << "Ungültiger Wert für Lagerhöhe B.";
        QTest::newRow("empty name keeps the blank") << 2 << QStringList{"", "?", "", "0", "", ""} << goodSupport
                                                    << "Ungültiger Wert für Lagerposition .";
        QTest::newRow("horizontal force") << 3 << QStringList{"Fx1", "-", "1", "1", ""}
                                          << QStringList{"Fx2", "1", "1", "1", ""}
                                          << "Ungültiger Wert für Horizontale Last Fx1.";
        QTest::newRow("horizontal position") << 3 << QStringList{"Fx1", "1", "1,5", "1", ""}
                                             << QStringList{"Fx2", "1", "1", "1", ""}
                                             << "Ungültiger Wert für Position der horizontalen Last Fx1.";
        QTest::newRow("horizontal height") << 3 << QStringList{"Fx1", "1", "1", "", ""}
                                           << QStringList{"Fx2", "1", "1", "1", ""}
                                           << "Ungültiger Wert für Höhe der horizontalen Last Fx1.";
        QTest::newRow("distributed intensity") << 4 << QStringList{"q1", "nan", "0", "1", ""}
                                               << QStringList{"q2", "1", "0", "1", ""}
                                               << "Ungültiger Wert für Streckenlast q1.";
        QTest::newRow("distributed start") << 4 << QStringList{"q1", "1", "0", "1", ""}
                                           << QStringList{"q2", "1", "zwei", "1", ""}
                                           << "Ungültiger Wert für Position der Streckenlast q2.";
        QTest::newRow("distributed length") << 4 << QStringList{"q1", "1", "0", "1m", ""}
                                            << QStringList{"q2", "1", "0", "x", ""}
                                            << "Ungültiger Wert für Länge der Streckenlast q1.";
    }
    void firstBadCellDecides()
    {
        QFETCH(int, reader);
        QFETCH(QStringList, row0);
        QFETCH(QStringList, row1);
        QFETCH(QString, message);
        const TableData table{{row0, {}}, {row1, {}}};
        QList<double> a, b, c;
        QList<bool> flags;
        QStringList names;
        QString log;
        try {
            switch (reader) {
            case 1: ReadPointLoadsAndPositions(table, a, b, log, 2); break;
            case 2: ReadSupportPositions(table, a, names, b); break;
            case 3: ReadHorizontalLoadsAndPositions(table, a, b, c); break;
            case 4: ReadDistributedLoadsAndPositions(table, a, b, c, flags); break;
            }
            QFAIL("no error raised");
        } catch (const QuendrixError& error) {
            QCOMPARE(error.message(), message);
        }
    }
};

QTEST_APPLESS_MAIN(TestReaders)
#include "tst_readers.moc"
