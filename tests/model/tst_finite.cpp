#include "model/finite.h"

#include <QList>
#include <QTest>
#include <limits>

class TestFinite : public QObject
{
    Q_OBJECT

private slots:
    void overflowAndCancellationAreRefused_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("finite");
        const double big = 1e308;
        QTest::newRow("ordinary") << 12.5 << true;
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << true;
        QTest::newRow("smallest subnormal") << 5e-324 << true;
        QTest::newRow("overflow") << big * 10 << false;
        QTest::newRow("negative overflow") << -big * 10 << false;
        QTest::newRow("inf - inf") << (big * 10) - (big * 10) << false;
        QTest::newRow("divide by subnormal") << 10 / 5e-324 << false;
    }
    void overflowAndCancellationAreRefused()
    {
        QFETCH(double, value);
        QFETCH(bool, finite);
        QCOMPARE(AllFinite({1.0, value}), finite);
        QCOMPARE(AllFinite(QList<double>{value, 2.0}), finite);
        try {
            RequireFinite({value});
            QVERIFY(finite);
        } catch (const QuendrixError& e) {
            QVERIFY(!finite);
            QCOMPARE(e.message(), QStringLiteral("Die Werte sind zu gross für eine Berechnung."));
        }
    }
};

QTEST_APPLESS_MAIN(TestFinite)
#include "tst_finite.moc"
