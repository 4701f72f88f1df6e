/*
 * Tests the CSV reader for section tables and the loaders that build steel and timber catalogues
 * from a "Tabellen" folder under a base path. Each test writes its own files into a QTemporaryDir
 * and calls LoadCSVAllColumns, LoadSteelCatalogue, SteelSectionDesignations or
 * LoadTimberCatalogue. It then compares the returned rows, turned into "name=text" strings by the
 * helpers, and the returned messages with the expected German texts. The reader cases are
 * data-driven: reader_data supplies raw bytes, expected rows and the expected message, and reader
 * runs them one at a time. No test shares files with another, since each directory goes away with
 * its QTemporaryDir.
 */
#include "sections/sectiontables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The expected messages are compared word for word with what the loaders return, so any change of
// wording there must be made here too; this one is expected for an empty path and for a path that
// does not exist.
const QString kMissingFile = QStringLiteral("Fehler: Die Datei existiert nicht oder ist ungültig.");
const QString kNoHeader = QStringLiteral("Fehler: Die CSV-Datei enthält keine gültigen Spaltenüberschriften.");
// Expected for the first data line whose field count differs from the header, including blank
// lines.
const QString kInconsistent = QStringLiteral("Fehler: Eine Zeile enthält eine inkonsistente Anzahl von Spalten.");
const QString kMissingFolder = QStringLiteral("Fehler: Der Ordner 'Tabellen' wurde nicht gefunden oder ist leer.");

// A row as "name=text" pairs in key order, joined by "|".
QString rowText(const SectionRow& row)
{
    // Key order is by character code: a leading blank sorts before capitals and capitals before
    // small letters, so " A" comes before "B" and "S", and "Höhe" before "b (mm)".
    QStringList pairs;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        pairs.append(it.key() + u'=' + it.value());
    return pairs.join(u'|');
}

// Turns a whole table into one QStringList, so a failing QCOMPARE shows the first row that
// differs.
QStringList rowTexts(const QList<SectionRow>& rows)
{
    QStringList texts;
    for (const SectionRow& row : rows)
        texts.append(rowText(row));
    return texts;
}

// The "Section" texts of the rows, in order.
QStringList sections(const QList<SectionRow>& rows)
{
    QStringList texts;
    for (const SectionRow& row : rows)
        texts.append(row.value(QStringLiteral("Section")));
    return texts;
}

// QVERIFY and QCOMPARE return only from this helper, so a failed write is recorded but the calling
// test goes on; the file is closed when QFile is destroyed, before any loader reads it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing with the size catches a partial write as well as a failed one.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every row gets the same numbers, so rows differ only in "Section" and the tests can tell them
// apart by that column alone.
QByteArray steelTable(const QStringList& sectionNames)
{
    QByteArray text = "Section,Av,Wply,Iy\n";
    for (const QString& name : sectionNames)
        text += name.toUtf8() + ",1000,100,1000000\n";
    return text;
}

} // namespace

class TestSectionTables : public QObject
{
    Q_OBJECT

private slots:
    void reader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");

        // A header with no data lines is a success: no rows and an empty message.
        QTest::newRow("header only") << QByteArray("Section,Av\n") << QStringList() << QString();
        QTest::newRow("empty file") << QByteArray() << QStringList() << kNoHeader;
        // A blank first line counts as a missing header, even though a valid header follows it.
        QTest::newRow("empty first line") << QByteArray("\nSection,Av\n100,5\n") << QStringList() << kNoHeader;
        // "iY" and "IZ" come back as "Iy" and "Iz", while " iy" with a leading blank is kept as
        // its own column under its own name.
        QTest::newRow("iy and iz in any case, the same with a blank stays")
            << QByteArray("Section,iY,IZ, iy\n100,1,2,3\n") << QStringList{" iy=3|Iy=1|Iz=2|Section=100"} << QString();
        // Fields are not trimmed: " 1 " keeps its blanks, and an empty field gives an empty value
        // rather than a dropped key.
        QTest::newRow("blanks and empty fields are kept")
            << QByteArray("S, A,B\n 1 ,,x \n") << QStringList{" A=|B=x |S= 1 "} << QString();
        // With two columns of one name the row holds one key, whose value is the later field, here
        // 2.
        QTest::newRow("a column named twice keeps the later text")
            << QByteArray("a,a\n1,2\n") << QStringList{"a=2"} << QString();
        // Rows read before the faulty line are kept, and every line after it is dropped, even a
        // valid one such as "3,4".
        QTest::newRow("blank line inside ends the reading")
            << QByteArray("S,A\n1,2\n\n3,4\n") << QStringList{"A=2|S=1"} << kInconsistent;
        // The trailing comma makes three fields in "3,4," against two header names.
        QTest::newRow("a line with a field too many ends the reading")
            << QByteArray("S,A\n1,2\n3,4,\n5,6\n") << QStringList{"A=2|S=1"} << kInconsistent;
        // The faulty line is the first data line, so no row survives.
        QTest::newRow("a line with a field too few")
            << QByteArray("S,A\n1\n3,4\n") << QStringList() << kInconsistent;
        // The quoted "1,5" is split at its comma, giving three fields.
        QTest::newRow("quotes do not protect a comma")
            << QByteArray("S,A\n\"1,5\",2\n") << QStringList() << kInconsistent;
        QTest::newRow("trailing line end adds no line")
            << QByteArray("S,A\n1,2\n3,4\n") << QStringList{"A=2|S=1", "A=4|S=3"} << QString();
        QTest::newRow("no line end after the last line")
            << QByteArray("S,A\n1,2\n3,4") << QStringList{"A=2|S=1", "A=4|S=3"} << QString();
        // The second line end leaves an empty last line, which fails like a blank line inside; the
        // row before it is still kept.
        QTest::newRow("two line ends after the last line: an empty line")
            << QByteArray("S,A\n1,2\n\n") << QStringList{"A=2|S=1"} << kInconsistent;
        // The carriage return is removed: the value is "2", not "2\r".
        QTest::newRow("CR LF") << QByteArray("S,A\r\n1,2\r\n3,4\r\n") << QStringList{"A=2|S=1", "A=4|S=3"}
                               << QString();
        // The UTF-8 byte-order mark is removed from the start, so the first key is plain
        // "Section".
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFSection,Av\r\n100,756\r\n")
                                         << QStringList{"Av=756|Section=100"} << QString();
        QTest::newRow("UTF-8 names") << QByteArray("b (mm),Höhe\n60,120\n") << QStringList{"Höhe=120|b (mm)=60"}
                                     << QString();
    }
    // Both rows and message are compared, so the error cases also fix which rows are kept.
    void reader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("HEA.csv"));
        writeFile(path, bytes);

        const SectionTable table = LoadCSVAllColumns(path);
        QCOMPARE(rowTexts(table.rows), rows);
        QCOMPARE(table.message, message);
    }

    // An empty path and a path to nothing give the same message and no rows.
    void readerWithoutAFile()
    {
        QTemporaryDir dir;
        for (const QString& path : {QString(), dir.filePath(QStringLiteral("HEA.csv"))}) {
            const SectionTable table = LoadCSVAllColumns(path);
            QVERIFY(table.rows.isEmpty());
            QCOMPARE(table.message, kMissingFile);
        }
        // A folder with a .csv name gets its own message, which gives only the entry's name, not
        // its full path.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("HEM.csv")));
        const SectionTable folder = LoadCSVAllColumns(dir.filePath(QStringLiteral("HEM.csv")));
        QVERIFY(folder.rows.isEmpty());
        QCOMPARE(folder.message, QStringLiteral("Fehler beim Lesen der Datei: HEM.csv ist ein Ordner, keine Datei."));
    }

    // The folder is listed by name: "HEA.2.csv" before "HEA.csv" ('2' < 'c').
    void steelCatalogueFromTheFolder()
    {
        QTemporaryDir base;
        QDir(base.path()).mkdir(QStringLiteral("Tabellen"));
        const QDir tables(base.filePath(QStringLiteral("Tabellen")));
        // HEA.csv and HEA.2.csv both end up under "HEA": the part before the first dot is the
        // series.
        writeFile(tables.filePath(QStringLiteral("HEA.csv")), steelTable({"100", "120"}));
        writeFile(tables.filePath(QStringLiteral("HEA.2.csv")), steelTable({"140"}));
        // Each of these must be passed over: HEAX and HE are other names, "HEA.csv.bak" does not
        // end in ".csv", ".csv" has no name, and C24 is a timber table.
        writeFile(tables.filePath(QStringLiteral("HEAX.csv")), steelTable({"999"}));
        writeFile(tables.filePath(QStringLiteral("HEA.csv.bak")), steelTable({"998"}));
        writeFile(tables.filePath(QStringLiteral("HE.csv")), steelTable({"997"}));
        writeFile(tables.filePath(QStringLiteral(".csv")), steelTable({"996"}));
        writeFile(tables.filePath(QStringLiteral("C24.csv")), "b (mm),h (mm)\n60,120\n");
        // A header without rows still yields the key "HEB", with an empty list.
        writeFile(tables.filePath(QStringLiteral("HEB.csv")), "Section,Av,Wply,Iy\n");
        // A folder named like a series yields the key "HEM" with no rows, plus the one message in
        // load.messages.
        QVERIFY(tables.mkdir(QStringLiteral("HEM.csv")));

        const SteelCatalogueLoad load = LoadSteelCatalogue(base.path());
        QCOMPARE(load.catalogue.keys(), (QStringList{"HEA", "HEB", "HEM"}));
        // Rows of several files of one series are appended in listing order: 140 from HEA.2.csv,
        // then 100 and 120 from HEA.csv.
        QCOMPARE(sections(load.catalogue.value("HEA")), (QStringList{"140", "100", "120"}));
        QVERIFY(load.catalogue.value("HEB").isEmpty());
        QVERIFY(load.catalogue.value("HEM").isEmpty());
        QCOMPARE(load.messages,
                 QStringList{QStringLiteral("Fehler beim Lesen der Datei: HEM.csv ist ein Ordner, keine Datei.")});

        // Loading again starts afresh: no row twice.
        QCOMPARE(sections(LoadSteelCatalogue(base.path()).catalogue.value("HEA")), (QStringList{"140", "100", "120"}));

        // Each designation is the series key, a blank and the "Section" text, in catalogue order;
        // the messages are those of the load.
        const SectionDesignations list = SteelSectionDesignations(base.path());
        QCOMPARE(list.designations, (QStringList{"HEA 140", "HEA 100", "HEA 120"}));
        QCOMPARE(list.messages, load.messages);
    }

    void steelCatalogueWithoutTables_data()
    {
        // setUp selects the layout: "none" creates nothing, "file" puts a file where the folder
        // should be, "empty" an empty folder, "timber" a folder with one timber table.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QStringList>("messages");
        // The message comes only when no folder exists at that path; an existing folder without
        // steel tables gives an empty catalogue and no message.
        QTest::newRow("no folder") << "none" << QStringList{kMissingFolder};
        QTest::newRow("a file named Tabellen") << "file" << QStringList{kMissingFolder};
        QTest::newRow("empty folder") << "empty" << QStringList();
        QTest::newRow("only timber tables") << "timber" << QStringList();
    }
    void steelCatalogueWithoutTables()
    {
        QFETCH(QString, setUp);
        QFETCH(QStringList, messages);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("Tabellen"));
        // Writing to the folder path itself creates a file named "Tabellen".
        if (setUp == "file")
            writeFile(folder, steelTable({"100"}));
        if (setUp == "empty" || setUp == "timber")
            QVERIFY(QDir(base.path()).mkdir(QStringLiteral("Tabellen")));
        if (setUp == "timber")
            writeFile(folder + QStringLiteral("/C24.csv"), "b (mm),h (mm)\n60,120\n");

        const SteelCatalogueLoad load = LoadSteelCatalogue(base.path());
        QVERIFY(load.catalogue.isEmpty());
        QCOMPARE(load.messages, messages);
        const SectionDesignations list = SteelSectionDesignations(base.path());
        QVERIFY(list.designations.isEmpty());
        QCOMPARE(list.messages, messages);
    }

    void designationsSkipTablesWithoutSection()
    {
        QTemporaryDir base;
        QDir(base.path()).mkdir(QStringLiteral("Tabellen"));
        const QDir tables(base.filePath(QStringLiteral("Tabellen")));
        // HEA has no "Section" column, so it yields no designations and no message.
        writeFile(tables.filePath(QStringLiteral("HEA.csv")), "Name,Av\n100,5\n");
        writeFile(tables.filePath(QStringLiteral("HEB.csv")), "Section,Av\n100,5\n,6\n100 A,7\n");
        const SectionDesignations list = SteelSectionDesignations(base.path());
        // The row with an empty "Section" still gives a designation, "HEB " with the trailing
        // blank.
        QCOMPARE(list.designations, (QStringList{"HEB 100", "HEB ", "HEB 100 A"}));
        QVERIFY(list.messages.isEmpty());
    }

    // The timber tables: the key follows the class popup's row, file names match in either case.
    void timberCatalogue_data()
    {
        // classIndex is the selected row of the class popup; widths are the "b (mm)" values
        // expected under the single key.
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("widths");
        // Listed by name: "C24.CSV", "C24.backup.csv", "C24.csv", "c24.csv".
        QTest::newRow("C16 reads the C24 tables") << 0 << QStringList{"C24"} << QStringList{"100", "120", "60", "80"};
        // "GL24h.csv" is read under the key "GL24H", so the file name matches regardless of case.
        QTest::newRow("C24 reads the GL24H tables") << 1 << QStringList{"GL24H"} << QStringList{"140"};
    }
    void timberCatalogue()
    {
        QFETCH(int, classIndex);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, widths);
        QTemporaryDir base;
        QDir(base.path()).mkdir(QStringLiteral("Tabellen"));
        const QDir tables(base.filePath(QStringLiteral("Tabellen")));
        // The extra column "Holz" is allowed beside "h (mm)" and "b (mm)".
        const QByteArray header = "h (mm),b (mm),Holz\n";
        writeFile(tables.filePath(QStringLiteral("C24.csv")), header + "120,60,x\n");
        // These three names differ only in case, so the expected four widths need a file system
        // that tells them apart; otherwise the later writes replace the earlier file.
        writeFile(tables.filePath(QStringLiteral("c24.csv")), header + "120,80,x\n");
        writeFile(tables.filePath(QStringLiteral("C24.CSV")), header + "120,100,x\n");
        writeFile(tables.filePath(QStringLiteral("C24.backup.csv")), header + "120,120,x\n");
        // Each of these gets width 999, so a wrongly accepted file shows up in the widths: a dash
        // or blank before the dot, no name, a trailing ".bak", the ".txt" ending and a steel
        // table.
        for (const char* passedOver : {"C24-neu.csv", "C24 .csv", ".csv", "C24.csv.bak", "GL24h.txt", "HEA.csv"})
            writeFile(tables.filePath(QLatin1String(passedOver)), header + "120,999,x\n");
        writeFile(tables.filePath(QStringLiteral("GL24h.csv")), header + "200,140,x\n");

        const TimberCatalogueLoad load = LoadTimberCatalogue(base.path(), classIndex);
        QCOMPARE(load.catalogue.keys(), keys);
        QStringList loaded;
        for (const SectionRow& row : load.catalogue.value(keys.first()))
            loaded.append(row.value("b (mm)"));
        QCOMPARE(loaded, widths);
        QVERIFY(load.messages.isEmpty());
        // A successful load leaves logLine empty; it is kept apart from messages.
        QVERIFY(load.logLine.isEmpty());
    }

    void timberClassWithoutTables_data()
    {
        QTest::addColumn<int>("classIndex");
        // These class rows have no table set, and -1 stands for no selection; all of them give the
        // same log line.
        QTest::newRow("C30") << 2;
        QTest::newRow("GL24h") << 6;
        QTest::newRow("GL32h") << 10;
        QTest::newRow("no selection") << -1;
    }
    void timberClassWithoutTables()
    {
        QFETCH(int, classIndex);
        QTemporaryDir base; // no folder either: the line is written all the same
        const TimberCatalogueLoad load = LoadTimberCatalogue(base.path(), classIndex);
        // The invalid class is reported in logLine only; messages stays empty.
        QCOMPARE(load.logLine, QStringLiteral("Fehler: Ungültige Holzart ausgewählt."));
        QVERIFY(load.catalogue.isEmpty());
        QVERIFY(load.messages.isEmpty());
    }

    void timberTablesWithFaults()
    {
        QTemporaryDir base;
        QCOMPARE(LoadTimberCatalogue(base.path(), 0).messages, QStringList()); // no folder: silent
        // Unlike the steel loader, a file in the folder's place gives no message either.
        writeFile(base.filePath(QStringLiteral("Tabellen")), "b (mm),h (mm)\n");
        QCOMPARE(LoadTimberCatalogue(base.path(), 0).messages, QStringList());
        // The file must go before the folder of the same name can be created.
        QFile::remove(base.filePath(QStringLiteral("Tabellen")));

        QDir(base.path()).mkdir(QStringLiteral("Tabellen"));
        const QDir tables(base.filePath(QStringLiteral("Tabellen")));
        // Only "b (mm)" is present, so the message names the missing "h (mm)".
        writeFile(tables.filePath(QStringLiteral("C24.a.csv")), "b (mm)\n60\n");
        // Both columns are missing, yet only "b (mm)" is named: one message per table.
        writeFile(tables.filePath(QStringLiteral("C24.b.csv")), "Breite,Höhe\n60,120\n");
        // The blank line ends this table with the inconsistent-line message, and its first row is
        // kept.
        writeFile(tables.filePath(QStringLiteral("C24.c.csv")), "b (mm),h (mm)\n60,120\n\n80,160\n");
        // A table with the wrong header but no rows gives no message.
        writeFile(tables.filePath(QStringLiteral("C24.d.csv")), "Breite,Höhe\n");
        const TimberCatalogueLoad load = LoadTimberCatalogue(base.path(), 0);
        // The messages follow the listing order a, b, c.
        QCOMPARE(load.messages, (QStringList{"Fehler: In der Holztabelle C24.a.csv fehlt die Spalte \"h (mm)\".",
                                             "Fehler: In der Holztabelle C24.b.csv fehlt die Spalte \"b (mm)\".",
                                             kInconsistent}));
        // Only the row read before the blank line in C24.c.csv remains; the tables with missing
        // columns add no rows.
        QCOMPARE(rowTexts(load.catalogue.value("C24")), QStringList{"b (mm)=60|h (mm)=120"});
    }
};

QTEST_APPLESS_MAIN(TestSectionTables)
#include "tst_sectiontables.moc"
