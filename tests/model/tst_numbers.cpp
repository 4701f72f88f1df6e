#include "model/errors.h"
#include "model/numbers.h"

#include <QTest>
#include <cmath>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("groups") << 1234567.891 << qint64(2) << "1'234'567.89";
        QTest::newRow("negative grouped") << -1234.5 << qint64(2) << "-1'234.50";
        QTest::newRow("rounding adds a group") << 999999.996 << qint64(2) << "1'000'000.00";
        QTest::newRow("small positive") << 0.004 << qint64(2) << "0.00";
        QTest::newRow("small negative keeps sign") << -0.004 << qint64(2) << "-0.00";
        QTest::newRow("zero") << 0.0 << qint64(2) << "0.00";
        QTest::newRow("negative zero has no sign") << -0.0 << qint64(2) << "0.00";
        QTest::newRow("no decimals") << 1234.4 << qint64(0) << "1'234";
        QTest::newRow("negative below one, no decimals") << -0.3 << qint64(0) << "-0";
        QTest::newRow("pads decimals") << 12.5 << qint64(3) << "12.500";
        QTest::newRow("fraction not grouped") << 1234.5678 << qint64(4) << "1'234.5678";
        QTest::newRow("rounding to a new group") << 999.9 << qint64(0) << "1'000";
        QTest::newRow("six digits") << 123456.0 << qint64(0) << "123'456";
        QTest::newRow("three digits") << 123.0 << qint64(0) << "123";
        QTest::newRow("twelve decimals") << 0.1 << qint64(12) << "0.100000000000";
        QTest::newRow("seven digits") << 1234567.0 << qint64(0) << "1'234'567";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(qint64, decimals);
        QFETCH(QString, expected);
        QCOMPARE(FormatWithDecimalPlaces(value, decimals), expected);
    }

    void convert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isDouble");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("expected");
        QTest::newRow("real") << "12.5" << true << true << 12.5;
        QTest::newRow("real negative") << "-3" << true << true << -3.0;
        QTest::newRow("real zero") << "0" << true << true << 0.0;
        QTest::newRow("real leading point") << ".5" << true << true << 0.5;
        QTest::newRow("real half typed") << "0." << true << true << 0.0;
        QTest::newRow("real exponent") << "1e3" << true << true << 1000.0;
        QTest::newRow("real empty") << "" << true << false << 0.0;
        QTest::newRow("real blank") << "  " << true << false << 0.0;
        QTest::newRow("real minus only") << "-" << true << false << 0.0;
        QTest::newRow("real word") << "abc" << true << false << 0.0;
        QTest::newRow("real inf") << "inf" << true << false << 0.0;
        QTest::newRow("real nan") << "nan" << true << false << 0.0;
        QTest::newRow("real overflow") << "1e400" << true << false << 0.0;
        QTest::newRow("real trailing garbage") << "12abc" << true << false << 0.0;
        QTest::newRow("real comma") << "2,5" << true << false << 0.0;
        QTest::newRow("real hex") << "0x10" << true << false << 0.0;
        QTest::newRow("real plus") << "+3" << true << true << 3.0;
        QTest::newRow("real plus minus") << "+-3" << true << false << 0.0;
        QTest::newRow("real minus plus") << "-+3" << true << false << 0.0;
        QTest::newRow("real two plus") << "++3" << true << false << 0.0;
        QTest::newRow("real two minus") << "--3" << true << false << 0.0;
        QTest::newRow("real plus decimal") << "+2.5" << true << true << 2.5;
        QTest::newRow("real blanks around") << " \t-1.5\u00a0 " << true << true << -1.5;
        QTest::newRow("real blank inside") << "1 5" << true << false << 0.0;
        QTest::newRow("real fullwidth digit") << "\uff11" << true << false << 0.0;
        QTest::newRow("real Latin-1 letter") << "5\u00e9" << true << false << 0.0;
        QTest::newRow("real long") << "12.5" + QString(80, u'0') << true << true << 12.5;
        QTest::newRow("real long garbage") << QString(70, u'1') + "x" << true << false << 0.0;
        QTest::newRow("integer") << "12" << false << true << 12.0;
        QTest::newRow("integer zero") << "0" << false << true << 0.0;
        QTest::newRow("integer negative") << "-3" << false << true << -3.0;
        QTest::newRow("integer empty") << "" << false << false << 0.0;
        QTest::newRow("integer leading zero") << "07" << false << false << 0.0;
        QTest::newRow("integer decimal part") << "2.0" << false << false << 0.0;
        QTest::newRow("integer negative zero") << "-0" << false << false << 0.0;
        QTest::newRow("integer leading blank") << " 2" << false << false << 0.0;
        QTest::newRow("integer trailing blank") << "2 " << false << false << 0.0;
        QTest::newRow("integer plus") << "+2" << false << false << 0.0;
        QTest::newRow("integer comma") << "2,5" << false << false << 0.0;
    }
    void convert()
    {
        QFETCH(QString, text);
        QFETCH(bool, isDouble);
        QFETCH(bool, accepted);
        QFETCH(double, expected);
        try {
            const ConvertedValue value = ValidateAndConvert(text, QStringLiteral("Dezimalstellen"), isDouble);
            QVERIFY2(accepted, "should have been rejected");
            if (isDouble)
                QCOMPARE(std::get<double>(value), expected);
            else
                QCOMPARE(std::get<qint64>(value), qint64(expected));
        } catch (const QuendrixError& error) {
            QVERIFY2(!accepted, qPrintable(error.message()));
            QCOMPARE(error.message(), QStringLiteral("Ungültiger Wert für Dezimalstellen."));
            QCOMPARE(error.errorNumber(), 0);
            QCOMPARE(error.reason(), QString());
        }
    }

    void plainNumberTextReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 8.0 << "8";
        QTest::newRow("fraction") << 2.5 << "2.5";
        QTest::newRow("negative") << -0.1 << "-0.1";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("inexact sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("third") << 10.0 / 3.0 << "3.3333333333333335";
        // Positional from 1e-6 up to below 1e15, the shortest exponent form outside.
        QTest::newRow("hundred thousand") << 100000.0 << "100000";
        QTest::newRow("three ten-thousandths") << 0.0003 << "0.0003";
        QTest::newRow("negative hundred thousand") << -100000.0 << "-100000";
        QTest::newRow("lower end") << 1e-6 << "0.000001";
        QTest::newRow("below the lower end") << 1e-7 << "1e-07";
        QTest::newRow("just below the upper end") << 999999999999999.9 << "999999999999999.9";
        QTest::newRow("upper end") << 1e15 << "1e+15";
        QTest::newRow("far above") << 1e20 << "1e+20";
        QTest::newRow("largest") << 1.7976931348623157e308 << "1.7976931348623157e+308";
    }
    void plainNumberTextReadsBack()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PlainNumberText(value), text);
        QCOMPARE(*ParseNumber(text), value);
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
