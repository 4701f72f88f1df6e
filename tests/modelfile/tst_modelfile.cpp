#include "modelfile/modelfile.h"

#include "fakerandom.h"
#include "filesizelimit.h"
#include "modelfiletesting.h"
#include "tableliterals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

Q_DECLARE_METATYPE(ModelFile)

using namespace ModelFileTesting;

namespace {


// A model from table lines in file order (point loads, supports, horizontal loads, distributed
// loads): cells separated by "|", "[x]" for a checked box (whose cell text is then empty).
ModelFile model(const QString& span, const QStringList& pointLoads, const QStringList& supports,
                const QStringList& horizontalLoads, const QStringList& distributedLoads)
{
    ModelFile result;
    result.span = span;
    result.table(InputTable::PointLoads) = TableFromLines(pointLoads);
    result.table(InputTable::Supports) = TableFromLines(supports);
    result.table(InputTable::HorizontalLoads) = TableFromLines(horizontalLoads);
    result.table(InputTable::DistributedLoads) = TableFromLines(distributedLoads);
    return result;
}

// A span of 8.5 with one point load and two supports.
ModelFile example()
{
    return model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {});
}

// The lines of example() as the export writes them.
const QList<QByteArray> exampleLines{
    "TextField1,8.5", "", "ListBox1", "Fz1,50,4.25,,Unchecked", "", "ListBox2",
    "Az1,0.00,25,0.00,,,Unchecked,Checked", "Az2,8.50,25,0.00,,,Checked,Unchecked", "", "ListBox3", "", "ListBox4"};

QString describe(const ModelFile& m)
{
    QStringList parts{QStringLiteral("span '%1'").arg(m.span)};
    for (const TableData& table : m.tables)
        parts.append(QStringLiteral("[") + LinesOf(table).join(QStringLiteral(" / ")) + QStringLiteral("]"));
    return parts.join(u' ');
}

} // namespace

class TestModelFile : public QObject
{
    Q_OBJECT

private slots:
    void exportWritesTheLayout_data()
    {
        QTest::addColumn<ModelFile>("model");
        QTest::addColumn<QList<QByteArray>>("lines");

        QTest::newRow("span, one point load, two supports") << example() << exampleLines;
        QTest::newRow("all tables empty: nine lines, the last one the header ListBox4")
            << model("8.5", {}, {}, {}, {})
            << QList<QByteArray>{"TextField1,8.5", "", "ListBox1", "", "ListBox2", "", "ListBox3", "", "ListBox4"};
        QTest::newRow("every table, texts as they stand, empty span")
            << model("", {"Fz1|abc||[x]"}, {"|||||"}, {"Fx1|12|4|-0.5|[x]"}, {"Qz1|10|0|2|[x]", "Qz2| 5 |1e3|x|"})
            << QList<QByteArray>{"TextField1,", "", "ListBox1", "Fz1,abc,,,Checked", "", "ListBox2",
                                 ",,,,,,Unchecked,Unchecked", "", "ListBox3", "Fx1,12,4,-0.5,,Checked", "",
                                 "ListBox4", "Qz1,10,0,2,,Checked", "Qz2, 5 ,1e3,x,,Unchecked"};
        QTest::newRow("fields with \",\" or '\"' in quotes, quotes doubled; a state word as a cell text")
            << model("8,5", {"Fz \"1\"|50|4.25|"}, {}, {"Fx \"A\", links|12|4|0.5|[x]"}, {"Qz1|10|0|2|Checked|"})
            << QList<QByteArray>{"TextField1,\"8,5\"", "", "ListBox1", "\"Fz \"\"1\"\"\",50,4.25,,Unchecked", "",
                                 "ListBox2", "", "ListBox3", "\"Fx \"\"A\"\", links\",12,4,0.5,,Checked", "",
                                 "ListBox4", "Qz1,10,0,2,Checked,Unchecked"};
        QTest::newRow("UTF-8 texts")
            << model("8.5", {}, {"Auflager ä|0|1|0||"}, {}, {"Länge €|1|0|1|"})
            << QList<QByteArray>{"TextField1,8.5", "", "ListBox1", "", "ListBox2",
                                 "Auflager \xc3\xa4,0,1,0,,,Unchecked,Unchecked", "", "ListBox3", "", "ListBox4",
                                 "L\xc3\xa4nge \xe2\x82\xac,1,0,1,,Unchecked"};
    }

    void exportWritesTheLayout()
    {
        QFETCH(ModelFile, model);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(ModelFileBytes(model), Joined(lines));
    }

    void exportReadsTheTablesViews()
    {
        // The export takes what the tables show: all their columns, and only "checked" as checked.
        const TableData supports = TableFromLines({"Az1|0|12.5|0|[x]|[x]", "Az2|6|7.5|0||"});
        const TableData none;
        const ModelFile read = ModelOf("6", none, supports, none, none);
        QCOMPARE(read.span, QStringLiteral("6"));
        QCOMPARE(LinesOf(read.table(InputTable::Supports)), (QStringList{"Az1|0|12.5|0|[x]|[x]", "Az2|6|7.5|0||"}));
        QCOMPARE(read.table(InputTable::PointLoads).rowCount(), 0);
    }

    void exportedModelsReadBackTheSame_data()
    {
        QTest::addColumn<ModelFile>("model");

        QTest::newRow("example") << example();
        QTest::newRow("empty") << model("", {}, {}, {}, {});
        QTest::newRow("separators, quotes and blanks")
            << model(" 8,5 ", {"\"|\"\"|,|[x]"}, {"A,1|\"0\"|, |  |x|[x]"}, {"Fx\"|1|2|3|"}, {"\",\"|1|2|3|[x]"});
        QTest::newRow("line breaks") << model("8\n5", {"F\r\n1|\r|\n|"}, {}, {}, {"Q\n\n1|1|2|3|"});
        QTest::newRow("names like section lines")
            << model("8.5", {"ListBox2|1|2|"}, {"TextField1|1|2|3||"}, {"||||"}, {"ListBox1|1|2|3|"});
        QTest::newRow("state words and cell texts")
            << model("8.5", {"Checked|Unchecked|Checked|Checked"}, {"a|b|c|d|Checked|[x]"}, {}, {});
        ModelFile large = example();
        for (int i = 0; i < 250; ++i)
            large.table(InputTable::DistributedLoads).addRow({{"Qz" + QString::number(i), "1.5", "0", "2", ""}});
        QTest::newRow("many rows") << large;
    }

    void exportedModelsReadBackTheSame()
    {
        QFETCH(ModelFile, model);
        const QByteArray bytes = ModelFileBytes(model);
        const std::optional<ModelFile> read = ParseModelFile(bytes);
        QVERIFY2(read, bytes.constData());
        QVERIFY2(SameModel(*read, model), qPrintable(describe(*read) + " <> " + describe(model)));
        QCOMPARE(ModelFileBytes(*read), bytes);
    }

    void importReadsWholeModelFilesOnly_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<ModelFile>("expected");

        const QByteArray lf = Joined(exampleLines, "\n");
        const auto replaced = [&](const QByteArray& from, const QByteArray& to) { return QByteArray(lf).replace(from, to); };
        const ModelFile refused;

        QTest::newRow("as written") << lf << true << example();
        QTest::newRow("CR LF line ends") << Joined(exampleLines, "\r\n") << true << example();
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + lf << true << example();
        QTest::newRow("byte-order mark and CR LF") << "\xef\xbb\xbf" + Joined(exampleLines, "\r\n") << true << example();
        QTest::newRow("no line end after the last line") << lf.chopped(1) << true << example();
        QTest::newRow("blank lines after the last table") << lf + "\n  \r\n\t\n" << true << example();
        QTest::newRow("state word with a blank: unchecked")
            << replaced(",Checked,Unchecked", ", Checked,Unchecked") << true
            << model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00||"}, {}, {});
        QTest::newRow("any other state word: unchecked")
            << replaced("Unchecked,Checked", "x,checked") << true
            << model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||", "Az2|8.50|25|0.00|[x]|"}, {}, {});
        QTest::newRow("quote inside an unquoted field: plain text")
            << replaced("Fz1,", "Fz \"1,") << true
            << model("8.5", {"Fz \"1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {});

        QTest::newRow("empty file") << QByteArray() << false << refused;
        QTest::newRow("only a byte-order mark") << QByteArray("\xef\xbb\xbf") << false << refused;
        QTest::newRow("a section table, not a model")
            << QByteArray("Section,h,b,Avz,Wpl,Iy\nHEA 100,96,100,756,83000,3490000\n") << false << refused;
        QTest::newRow("extra blank line between two rows") << replaced("Unchecked,Checked\n", "Unchecked,Checked\n\n")
                                                           << false << refused;
        QTest::newRow("extra blank line before a header") << replaced("\nListBox3", "\n\nListBox3") << false << refused;
        QTest::newRow("blank line between the last rows")
            << lf + "Qz1,1,0,1,,Unchecked\n\nQz2,1,2,1,,Unchecked\n" << false << refused;
        QTest::newRow("short supports line") << replaced(",,,Checked,Unchecked", ",,Checked,Unchecked") << false
                                             << refused;
        QTest::newRow("supports line without its last state word")
            << replaced(",,,Checked,Unchecked", ",,,Checked") << false << refused;
        QTest::newRow("a field too many") << replaced("4.25,,Unchecked", "4.25,,Unchecked,") << false << refused;
        QTest::newRow("a comma in an unquoted name") << replaced("Fz1,", "Fz,1,") << false << refused;
        QTest::newRow("headers in another order")
            << replaced("ListBox3", "ListBoxX").replace("ListBox4", "ListBox3").replace("ListBoxX", "ListBox4")
            << false << refused;
        QTest::newRow("header missing") << replaced("ListBox2\n", "") << false << refused;
        QTest::newRow("blank line missing") << replaced("Unchecked\n\nListBox2", "Unchecked\nListBox2") << false
                                            << refused;
        QTest::newRow("row before the first section") << replaced("8.5\n", "8.5\nFz1,50,4.25,,Unchecked\n") << false
                                                      << refused;
        QTest::newRow("no span line") << lf.mid(lf.indexOf('\n') + 1) << false << refused;
        QTest::newRow("span line with three fields") << replaced("TextField1,8.5", "TextField1,8,5") << false << refused;
        QTest::newRow("span line further down") << lf.mid(lf.indexOf('\n') + 1) + "TextField1,8.5\n" << false
                                                << refused;
        QTest::newRow("unclosed quote") << replaced("Fz1,", "\"Fz1,") << false << refused;
        QTest::newRow("text after a closing quote") << replaced("Fz1,", "\"Fz\"1,") << false << refused;
        QTest::newRow("not UTF-8") << replaced("Fz1", "Fz\xe4") << false << refused;
        QTest::newRow("CR line ends only") << Joined(exampleLines, "\r") << false << refused;
        QTest::newRow("row after the blank lines at the end") << lf + "\nQz1,1,0,1,,Unchecked\n" << false << refused;
    }

    void importReadsWholeModelFilesOnly()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, accepted);
        QFETCH(ModelFile, expected);
        const std::optional<ModelFile> read = ParseModelFile(file);
        QCOMPARE(bool(read), accepted);
        if (read)
            QVERIFY2(SameModel(*read, expected), qPrintable(describe(*read)));
    }

    void importChecksTheFileFirst_data()
    {
        QTest::addColumn<QString>("name"); // "" for no file
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // "" for an accepted file

        const QByteArray model = Joined(exampleLines, "\n");
        QTest::newRow("model file") << "Neu.csv" << model << "";
        QTest::newRow("upper-case extension") << "NEU.CSV" << model << "";
        QTest::newRow("several dots") << "Balken.v2.csv" << model << "";
        QTest::newRow("a name that is only csv") << "csv" << model << "";
        QTest::newRow("no file") << "" << model << ModelFileMessage::NoFile;
        QTest::newRow("another extension") << "Neu.txt" << model << ModelFileMessage::NotCsv;
        QTest::newRow("an extension after csv") << "Neu.csv.bak" << model << ModelFileMessage::NotCsv;
        QTest::newRow("no extension") << "Neu" << model << ModelFileMessage::NotCsv;
        QTest::newRow("empty file") << "Leer.csv" << QByteArray() << ModelFileMessage::NotAModelFile;
        QTest::newRow("not a model") << "HEA.csv" << QByteArray("Section,Iy\nHEA 100,3490000\n")
                                     << ModelFileMessage::NotAModelFile;
    }

    void importChecksTheFileFirst()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = name.isEmpty() ? QString() : folder.filePath(name);
        if (!path.isEmpty())
            QVERIFY(WriteFile(path, content));

        const ModelFileImport imported = ImportModelFile(path);
        QCOMPARE(imported.message, message);
        QCOMPARE(bool(imported.model), message.isEmpty());
        if (imported.model)
            QVERIFY(SameModel(*imported.model, example()));
    }

    void importReportsFilesThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing") << "Fehlt.csv" << false;
        QTest::newRow("a folder") << "Ordner.csv" << true;
    }

    void importReportsFilesThatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QTemporaryDir base;
        const QString path = base.filePath(name);
        if (folder)
            QVERIFY(QDir(base.path()).mkdir(name));

        const ModelFileImport imported = ImportModelFile(path);
        QVERIFY(!imported.model);
        const QString expected = ModelFileMessage::ImportFailed + "Die Datei '" + path + "' kann nicht ";
        QVERIFY2(imported.message.startsWith(expected), qPrintable(imported.message));
        QVERIFY2(imported.message.size() > expected.size(), qPrintable(imported.message));
    }

    void exportReplacesTheFileWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Neu.csv");
        QVERIFY(WriteFile(path, QByteArray(5000, 'x')));
        QCOMPARE(ExportModelFile(path, example()), QString());
        QCOMPARE(ReadFile(path), Joined(exampleLines));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Neu.csv"});
    }

    void failedExportLeavesTheOlderFile()
    {
        QTemporaryDir base;
        const QString folder = base.filePath("Modelle");
        QVERIFY(QDir(base.path()).mkdir("Modelle"));
        QVERIFY(QFile::setPermissions(base.path(), QFile::permissions(base.path()) | QFileDevice::ExeOther));
        const QString path = folder + "/Neu.csv";
        const QByteArray older = Joined({"TextField1,6", "", "ListBox1", "", "ListBox2", "", "ListBox3", "", "ListBox4"});
        QVERIFY(WriteFile(path, older));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        // The folder's permissions bind everybody but the superuser: act as nobody meanwhile.
        const bool superuser = geteuid() == 0;
        if (superuser)
            QVERIFY(seteuid(65534) == 0);
        const QString message = ExportModelFile(path, example());
        if (superuser)
            QVERIFY(seteuid(0) == 0);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString expected = ModelFileMessage::ExportFailed + "Die Datei '" + path + "' kann nicht angelegt werden: ";
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        QVERIFY2(message.size() > expected.size(), qPrintable(message));
        QCOMPARE(ReadFile(path), older);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Neu.csv"});
    }

    void exportThatDoesNotFitKeepsTheOlderFile_data()
    {
        QTest::addColumn<int>("pointLoads");
        // Below Qt's write buffer, whose failed flush at the commit went unnoticed, and above it.
        QTest::newRow("small model") << 250;
        QTest::newRow("large model") << 1500;
    }

    void exportThatDoesNotFitKeepsTheOlderFile()
    {
        QFETCH(int, pointLoads);
        QTemporaryDir folder;
        const QString path = folder.filePath("Neu.csv");
        const QByteArray older = Joined({"TextField1,6", "", "ListBox1", "", "ListBox2", "", "ListBox3", "", "ListBox4"});
        QVERIFY(WriteFile(path, older));
        ModelFile large = example();
        for (int i = 0; i < pointLoads; ++i)
            large.table(InputTable::PointLoads).addRow({{QStringLiteral("Fz%1").arg(i), "10", "2.5", ""}});
        QVERIFY(ModelFileBytes(large).size() > 4 * 1024);

        // A disk that takes no more than 1 KiB per file; the write fails instead of the signal ending the test.
        QString message;
        {
            const FileSizeLimit limit(1024);
            message = ExportModelFile(path, large);
        }

        QCOMPARE(message, ModelFileMessage::ExportFailed + "Die Datei '" + path
                              + "' kann nicht geschrieben werden: Die Datei überschreitet die Grösse, die das System zulässt.");
        QCOMPARE(ReadFile(path), older);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Neu.csv"});
    }

    void exportIntoAMissingFolderIsReported()
    {
        QTemporaryDir base;
        const QString path = base.filePath("Fehlt/Neu.csv");
        const QString message = ExportModelFile(path, example());
        QVERIFY2(message.startsWith(ModelFileMessage::ExportFailed + "Die Datei '" + path + "' kann nicht "),
                 qPrintable(message));
        QVERIFY(!QFile::exists(path));
    }

    void importedRowsGetDistinctColours()
    {
        // One collection for all four tables: no two rows of the import are alike.
        ModelFile imported = example();
        for (int i = 0; i < 10; ++i) {
            imported.table(InputTable::HorizontalLoads).addRow({{"Fx", "1", "2", "0", ""}});
            imported.table(InputTable::DistributedLoads).addRow({{"Qz", "1", "2", "3", ""}});
        }
        SeededRandomSource random(7);
        ColorRows(imported, random);
        QList<RowColor> colours;
        for (const TableData& table : imported.tables)
            for (const TableData::Row& row : table.rows())
                colours.append(row.color);
        QCOMPARE(colours.size(), 23);
        for (qsizetype i = 0; i < colours.size(); ++i) {
            QCOMPARE(colours[i].transparency, 200);
            for (qsizetype j = 0; j < i; ++j) {
                const RowColor& a = colours[i];
                const RowColor& b = colours[j];
                QVERIFY2(std::abs(a.red - b.red) >= 50 || std::abs(a.green - b.green) >= 50
                             || std::abs(a.blue - b.blue) >= 50,
                         qPrintable(QStringLiteral("rows %1 and %2").arg(i).arg(j)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestModelFile)
#include "tst_modelfile.moc"
