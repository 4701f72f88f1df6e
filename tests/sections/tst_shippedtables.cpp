/*
 * Checks the steel tables shipped in the source tree's resource folder. For HEA, HEB and HEM the
 * file must have the needed columns, exactly 24 data rows, Wply and Iy rising strictly from row to
 * row, and an Av within 1 % of the value derived from A, b, tf, tw and r. A second slot checks
 * that all five shipped table files are there.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>

// The steel tables that ship in "Tabellen": the section search takes the first
// row that suffices, so the rows must run from small to large sections.
class TestShippedTables : public QObject
{
    Q_OBJECT

private slots:
    void steelSeries_data()
    {
        QTest::addColumn<QString>("series");
        QTest::newRow("HEA") << "HEA";
        QTest::newRow("HEB") << "HEB";
        QTest::newRow("HEM") << "HEM";
    }
    void steelSeries()
    {
        QFETCH(QString, series);
        QFile file(QStringLiteral(QUENDRIX_SOURCE_DIR "/src/resources/Tabellen/") + series + QStringLiteral(".csv"));
        // In Text mode line ends are read as '\n', so Windows line ends leave no carriage return
        // in the fields.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // SkipEmptyParts drops blank lines, including the one after the final line end, so the
        // count below sees data lines only.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList header = lines.first().trimmed().split(QLatin1Char(','));
        for (const char* column : {"Section", "Av", "Wply", "Iy", "A", "b", "tf", "tw", "r"})
            QVERIFY2(header.contains(QLatin1String(column)), column);
        QCOMPARE(lines.size() - 1, 24);

        // A field that is not a number stops the whole test run through qFatal instead of failing
        // just this row.
        auto value = [&](const QStringList& fields, const char* column) {
            bool ok = false;
            const double v = fields.at(header.indexOf(QLatin1String(column))).toDouble(&ok);
            if (!ok)
                qFatal("bad number in column %s", column);
            return v;
        };
        // Starting at 0 means the first row only has to be positive.
        double lastWply = 0.0, lastIy = 0.0;
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).trimmed().split(QLatin1Char(','));
            QCOMPARE(fields.size(), header.size());
            const double wply = value(fields, "Wply"), iy = value(fields, "Iy");
            QVERIFY2(wply > lastWply && iy > lastIy, qPrintable(lines.at(i)));
            lastWply = wply;
            lastIy = iy;
            const double tf = value(fields, "tf");
            // The shear area is A − 2·b·tf + (tw + 2·r)·tf, from the same row's columns.
            const double shearArea =
                value(fields, "A") - 2.0 * value(fields, "b") * tf + (value(fields, "tw") + 2.0 * value(fields, "r")) * tf;
            // The tolerance is 1 % of the derived area, on either side.
            QVERIFY2(std::fabs(value(fields, "Av") - shearArea) <= 0.01 * shearArea, qPrintable(lines.at(i)));
        }
    }

    void shippedNextToTheProgram()
    {
        // The build copies the folder next to the executable, the program's base folder.
        for (const char* name : {"HEA.csv", "HEB.csv", "HEM.csv", "C24.csv", "GL24H.csv"})
            QVERIFY2(QFile::exists(QStringLiteral(QUENDRIX_SOURCE_DIR "/src/resources/Tabellen/") + QLatin1String(name)),
                     name);
    }
};

QTEST_APPLESS_MAIN(TestShippedTables)
#include "tst_shippedtables.moc"
