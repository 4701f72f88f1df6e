/*
 * Qt Test cases fix how a beam model (a span text and four input tables) is written to and read
 * from a comma-separated file. Each data-driven slot pairs with a `_data` function that adds named
 * rows to a QTest table; the slot then fetches those columns by name, and whole ModelFile values
 * travel through them as a metatype. Export cases compare exact bytes. Round-trip cases parse what
 * was exported and export it again. Import cases check the message, the model and the span-line
 * flag, while file cases build real links, FIFOs, sockets, size limits and read-only folders in
 * temporary directories before calling ImportModelFile or ExportModelFile.
 */
#include "modelfile/modelfile.h"

#include "fakerandom.h"
#include "filesizelimit.h"
#include "modelfiletesting.h"
#include "tableliterals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Declaring ModelFile as a metatype is what lets QTest::addColumn<ModelFile> and QFETCH(ModelFile,
// ...) hold whole models as row data in the tables below.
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
    // Each table is assigned whole from its lines, so an empty list gives a table with no rows,
    // which the all-empty and refused cases rely on.
    result.table(InputTable::PointLoads) = TableFromLines(pointLoads);
    result.table(InputTable::Supports) = TableFromLines(supports);
    result.table(InputTable::HorizontalLoads) = TableFromLines(horizontalLoads);
    result.table(InputTable::DistributedLoads) = TableFromLines(distributedLoads);
    return result;
}

// A span of 8.5 with one point load and two supports.
ModelFile example()
{
    // Point-load rows have four cells, the fourth a box, here unchecked; support rows have six,
    // the last two boxes, with Az1 checking the sixth and Az2 the fifth.
    return model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {});
}

// The lines of example() as the export writes them.
const QList<QByteArray> exampleLines{
    "TextField1,8.5", "", "ListBox1", "Fz1,50,4.25,,Unchecked", "", "ListBox2",
    "Az1,0.00,25,0.00,,,Unchecked,Checked", "Az2,8.50,25,0.00,,,Checked,Unchecked", "", "ListBox3", "", "ListBox4"};

// Builds a one-line picture of a model for failure messages: the span in quotes, then each table's
// lines in brackets, rows joined by " / ", so that a mismatched cell or box shows in the test log.
QString describe(const ModelFile& m)
{
    QStringList parts{QStringLiteral("span '%1'").arg(m.span)};
    for (const TableData& table : m.tables)
        parts.append(QStringLiteral("[") + LinesOf(table).join(QStringLiteral(" / ")) + QStringLiteral("]"));
    return parts.join(u' ');
}

} // namespace

// QTest runs each private slot as a test function; a slot named X_data fills the row table for
// slot X, which then runs once per row.
class TestModelFile : public QObject
{
    Q_OBJECT

private slots:
    // Each row is written as its cell texts followed by one state word per box column, so
    // "Fz1|50|4.25|" becomes "Fz1,50,4.25,,Unchecked": four texts, the box's empty, then its word.
    // Each table follows a blank line and its ListBox header.
    void exportWritesTheLayout_data()
    {
        QTest::addColumn<ModelFile>("model");
        QTest::addColumn<QList<QByteArray>>("lines");

        QTest::newRow("span, one point load, two supports") << example() << exampleLines;
        // The span line comes first, then a blank line and a header for each of the four tables,
        // with no rows between them.
        QTest::newRow("all tables empty: nine lines, the last one the header ListBox4")
            << model("8.5", {}, {}, {}, {})
            << QList<QByteArray>{"TextField1,8.5", "", "ListBox1", "", "ListBox2", "", "ListBox3", "", "ListBox4"};
        // Texts pass through untouched: " 5 ", "1e3", "x" and "abc" are not trimmed or checked as
        // numbers, an empty span still gives "TextField1,", and an all-empty support row gives six
        // empty fields and two Unchecked words.
        QTest::newRow("every table, texts as they stand, empty span")
            << model("", {"Fz1|abc||[x]"}, {"|||||"}, {"Fx1|12|4|-0.5|[x]"}, {"Qz1|10|0|2|[x]", "Qz2| 5 |1e3|x|"})
            << QList<QByteArray>{"TextField1,", "", "ListBox1", "Fz1,abc,,,Checked", "", "ListBox2",
                                 ",,,,,,Unchecked,Unchecked", "", "ListBox3", "Fx1,12,4,-0.5,,Checked", "",
                                 "ListBox4", "Qz1,10,0,2,,Checked", "Qz2, 5 ,1e3,x,,Unchecked"};
        // A field holding "," or a quote is quoted with its quotes doubled, as for the span "8,5".
        // The text "Checked" in a box cell is written as text and is followed by that box's own
        // word, Unchecked.
        QTest::newRow("fields with \",\" or '\"' in quotes, quotes doubled; a state word as a cell text")
            << model("8,5", {"Fz \"1\"|50|4.25|"}, {}, {"Fx \"A\", links|12|4|0.5|[x]"}, {"Qz1|10|0|2|Checked|"})
            << QList<QByteArray>{"TextField1,\"8,5\"", "", "ListBox1", "\"Fz \"\"1\"\"\",50,4.25,,Unchecked", "",
                                 "ListBox2", "", "ListBox3", "\"Fx \"\"A\"\", links\",12,4,0.5,,Checked", "",
                                 "ListBox4", "Qz1,10,0,2,Checked,Unchecked"};
        // The expected lines hold the UTF-8 bytes of the non-ASCII characters, and the first line
        // starts directly with TextField1, so no byte-order mark is written.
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
        // Joined puts a line end after every line, so the export must also end its last header
        // line with one.
        QCOMPARE(ModelFileBytes(model), Joined(lines));
    }

    void exportReadsTheTablesViews()
    {
        // The export takes what the tables show: all their columns, and only "checked" as checked.
        const TableData supports = TableFromLines({"Az1|0|12.5|0|[x]|[x]", "Az2|6|7.5|0||"});
        // `none` stands for the three tables not under test; ModelOf takes the span, then the
        // tables in file order.
        const TableData none;
        const ModelFile read = ModelOf("6", none, supports, none, none);
        QCOMPARE(read.span, QStringLiteral("6"));
        QCOMPARE(LinesOf(read.table(InputTable::Supports)), (QStringList{"Az1|0|12.5|0|[x]|[x]", "Az2|6|7.5|0||"}));
        // An empty table in the view must give an empty table in the model, not a single blank
        // row.
        QCOMPARE(read.table(InputTable::PointLoads).rowCount(), 0);
    }

    void exportedModelsReadBackTheSame_data()
    {
        QTest::addColumn<ModelFile>("model");

        // Rows are chosen to stress quoting: separators, quotes and blanks in cells, line breaks,
        // lone carriage returns, cells named like headers or state words, and a table of 250 extra
        // rows.
        QTest::newRow("example") << example();
        QTest::newRow("empty") << model("", {}, {}, {}, {});
        QTest::newRow("separators, quotes and blanks")
            << model(" 8,5 ", {"\"|\"\"|,|[x]"}, {"A,1|\"0\"|, |  |x|[x]"}, {"Fx\"|1|2|3|"}, {"\",\"|1|2|3|[x]"});
        // A read-back must keep "\r\n", a lone "\r" and "\n" inside quoted fields instead of
        // ending the line there.
        QTest::newRow("line breaks") << model("8\n5", {"F\r\n1|\r|\n|"}, {}, {}, {"Q\n\n1|1|2|3|"});
        QTest::newRow("a lone carriage return before a line end") << model("a\r", {}, {}, {}, {"a\r|1|2|3|\r"});
        // Cells named like headers or like the span key must come back as rows, so the reader
        // cannot treat every line starting with such a word as a header or a span line.
        QTest::newRow("names like section lines")
            << model("8.5", {"ListBox2|1|2|", "ListBox1|||"}, {"TextField1|1|2|3||", "ListBox2|||||"},
                     {"||||", "ListBox3||||[x]"}, {"ListBox1|1|2|3|", "ListBox4||||"});
        QTest::newRow("state words and cell texts")
            << model("8.5", {"Checked|Unchecked|Checked|Checked"}, {"a|b|c|d|Checked|[x]"}, {}, {});
        ModelFile large = example();
        // Adds 250 distributed loads, Qz0 to Qz249, to the example's rows.
        for (int i = 0; i < 250; ++i)
            large.table(InputTable::DistributedLoads).addRow({{"Qz" + QString::number(i), "1.5", "0", "2", ""}});
        QTest::newRow("many rows") << large;
    }

    void exportedModelsReadBackTheSame()
    {
        QFETCH(ModelFile, model);
        const QByteArray bytes = ModelFileBytes(model);
        const ModelFileImport read = ParseModelFile(bytes);
        // The export always writes a span line, even for the empty model, so every read-back must
        // report one; the raw bytes are printed on failure.
        QVERIFY2(read.model && read.hasSpanLine, bytes.constData());
        QVERIFY2(SameModel(*read.model, model), qPrintable(describe(*read.model) + " <> " + describe(model)));
        // Exporting the parsed model again must give the same bytes, so nothing the export writes
        // is changed on the way back in.
        QCOMPARE(ModelFileBytes(*read.model), bytes);
    }

    void importReadsModelFilesByTheirRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message"); // "" for an accepted file
        QTest::addColumn<ModelFile>("expected");
        QTest::addColumn<bool>("hasSpanLine");

        // lf is the example with "\n" after each of its 12 lines: 1 span, 2 blank, 3 ListBox1, 4
        // Fz1, 5 blank, 6 ListBox2, 7 Az1, 8 Az2, 9 blank, 10 ListBox3, 11 blank, 12 ListBox4.
        // replaced() edits a copy, so every row starts from this text.
        const QByteArray lf = Joined(exampleLines, "\n");
        const auto replaced = [&](const QByteArray& from, const QByteArray& to) { return QByteArray(lf).replace(from, to); };
        const auto at = [](int line) { return ModelFileMessage::NotAModelFileAt(line); };
        const QString accepted;
        // A default model used only in refused rows; the test compares models only when one was
        // read, so its content is never checked.
        const ModelFile refused;
        const QString notAModel = ModelFileMessage::NotAModelFile;
        // An accepted file that sets no span text is expected to give this model.
        ModelFile exampleWithoutSpan = example();
        exampleWithoutSpan.span.clear();
        // Keeps the example's span and point load and swaps in the given supports, for the rows
        // that only change state words.
        const auto withSupports = [](const QStringList& supports) {
            return model("8.5", {"Fz1|50|4.25|"}, supports, {}, {});
        };

        QTest::newRow("as written") << lf << accepted << example() << true;
        QTest::newRow("CR LF line ends") << Joined(exampleLines, "\r\n") << accepted << example() << true;
        QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + lf << accepted << example() << true;
        QTest::newRow("byte-order mark and CR LF")
            << "\xef\xbb\xbf" + Joined(exampleLines, "\r\n") << accepted << example() << true;
        QTest::newRow("no line end after the last line") << lf.chopped(1) << accepted << example() << true;
        QTest::newRow("blank lines after the last table") << lf + "\n  \r\n\t\n" << accepted << example() << true;
        // Only the exact word "Checked" checks a box: Az2's " Checked" has a leading blank, so its
        // fifth box is read unchecked, while Az1 keeps its sixth.
        QTest::newRow("state word with a blank: unchecked")
            << replaced(",Checked,Unchecked", ", Checked,Unchecked") << accepted
            << withSupports({"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00||"}) << true;
        // Only Az1's line contains "Unchecked,Checked"; its words become "x" and lower-case
        // "checked", and both leave its boxes unchecked.
        QTest::newRow("any other state word: unchecked")
            << replaced("Unchecked,Checked", "x,checked") << accepted
            << withSupports({"Az1|0.00|25|0.00||", "Az2|8.50|25|0.00|[x]|"}) << true;
        // A quote counts only at the start of a field; inside "Fz \"1" it is kept as plain text.
        QTest::newRow("quote inside an unquoted field: plain text")
            << replaced("Fz1,", "Fz \"1,") << accepted
            << model("8.5", {"Fz \"1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {}) << true;

        // Short and long row lines: the cells a line has, the boxes it has words for.
        QTest::newRow("supports line of seven fields: the word in the last cell's field checks nothing")
            << replaced(",,,Checked,Unchecked", ",,Checked,Unchecked") << accepted
            << withSupports({"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00||Checked"}) << true;
        // In the row above, Az2 loses an empty field, so "Checked" lands in the sixth cell as text
        // and the single word "Unchecked" sets the fifth box. Here Az2 keeps six cells and loses
        // only its last word, so its fifth box stays checked and the sixth, with no word, stays
        // unchecked, as in example().
        QTest::newRow("supports line without its last state word")
            << replaced(",,,Checked,Unchecked", ",,,Checked") << accepted << example() << true;
        // Az1 becomes "Az1,0.00,25,0.00,,,Checked": the one word sets the fifth box and the sixth,
        // with no word, is unchecked, so both supports end up checked in the fifth only.
        QTest::newRow("supports line of seven fields sets Loslager only")
            << replaced(",,,Unchecked,Checked", ",,,Checked") << accepted
            << withSupports({"Az1|0.00|25|0.00|[x]|", "Az2|8.50|25|0.00|[x]|"}) << true;
        // A trailing empty field, or extra words after the last box's word, are dropped without
        // refusing the file.
        QTest::newRow("a field too many") << replaced("4.25,,Unchecked", "4.25,,Unchecked,") << accepted << example()
                                          << true;
        QTest::newRow("fields after the state words")
            << replaced(",Checked,Unchecked", ",Checked,Unchecked,Checked,x") << accepted << example() << true;
        // "Fz,1" splits into two fields and moves every later field one cell to the right. 4.25
        // becomes the box cell's text, the word field is empty, so the box is unchecked, and
        // "Unchecked" falls beyond the row and is dropped.
        QTest::newRow("a comma in an unquoted name shifts the fields")
            << replaced("Fz1,", "Fz,1,") << accepted
            << model("8.5", {"Fz|1|50|4.25"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {}) << true;
        // The seven fields Fx,1,12,4,0.5,,Checked fill five cells, take the empty sixth field as
        // the box's word and drop "Checked", so the row is unchecked.
        QTest::newRow("horizontal load with a comma in its name: the height in the Positiv cell, unchecked")
            << replaced("ListBox3\n", "ListBox3\nFx,1,12,4,0.5,,Checked\n") << accepted
            << model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"},
                     {"Fx|1|12|4|0.5"}, {})
            << true;
        // Missing fields give empty cells and unchecked boxes; Az1 gains an ignored trailing
        // field, and Az2's words become "Checked,Checked", checking both its boxes.
        QTest::newRow("point loads of three, one and four fields; every Drehpunkt mark kept")
            << replaced("Fz1,50,4.25,,Unchecked", "Fz2,50,6\nFz1\nFz3,x,1e3,")
                   .replace("Unchecked,Checked", "Unchecked,Checked,")
                   .replace("Checked,Unchecked", "Checked,Checked")
            << accepted
            << model("8.5", {"Fz2|50|6|", "Fz1|||", "Fz3|x|1e3|"},
                     {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|[x]"}, {}, {})
            << true;

        // Section headers are labels: they may be left out, but must name the table the blank lines select.
        QTest::newRow("header missing") << replaced("ListBox2\n", "") << accepted << example() << true;
        // With every header gone, the blank lines alone pick each table, and the file ends with
        // two blank lines for the empty third and fourth tables.
        QTest::newRow("no headers at all")
            << replaced("ListBox1\n", "").replace("ListBox2\n", "").replace("ListBox3\n", "").replace("\nListBox4\n", "\n")
            << accepted << example() << true;
        // The second blank line after Az1 opens the third table, so Az2 is read as a horizontal
        // load cut to five cells; its fifth field is empty, so the box is unchecked.
        QTest::newRow("no headers: an extra blank line moves the later rows")
            << QByteArray("TextField1,8.5\n\nFz1,50,4.25,,Unchecked\n\nAz1,0.00,25,0.00,,,Unchecked,Checked\n\n"
                          "Az2,8.50,25,0.00,,,Checked,Unchecked\n")
            << accepted << model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]"}, {"Az2|8.50|25|0.00|"}, {})
            << true;
        // Two blank lines in a row open two tables, so Fx1 skips the supports and lands in the
        // horizontal loads.
        QTest::newRow("no headers: two blank lines skip a table")
            << QByteArray("TextField1,6\n\nFz1,5,1,,Unchecked\n\n\nFx1,12,4,0.5,,Checked\n") << accepted
            << model("6", {"Fz1|5|1|"}, {}, {"Fx1|12|4|0.5|[x]"}, {}) << true;
        // A header must be the exact word with every other field empty. A leading or trailing
        // blank, extra quoted content or any non-empty further field makes the line a row of the
        // current table, and ListBox2 at Fz1's place is a point-load row.
        QTest::newRow("names like headers are rows")
            << replaced("Fz1,", "ListBox2,")
                   .replace("ListBox3\n", "ListBox3\n ListBox3\n\"ListBox3\",,x\nListBox3 \nListBox3, \nListBox3,,,,,Checked\n")
            << accepted
            << model("8.5", {"ListBox2|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"},
                     {" ListBox3||||", "ListBox3||x||", "ListBox3 ||||", "ListBox3| |||", "ListBox3||||[x]"}, {})
            << true;
        // A spreadsheet's save: every field quoted, or every line padded to the widest one.
        QList<QByteArray> quotedLines;
        for (const QByteArray& line : exampleLines)
            quotedLines.append(line.isEmpty() ? line : '"' + line.split(',').join("\",\"") + '"');
        QTest::newRow("every field quoted") << Joined(quotedLines, "\n") << accepted << example() << true;
        QTest::newRow("every field quoted, CR LF line ends")
            << Joined(quotedLines, "\r\n") << accepted << example() << true;
        // A header followed by a padding empty field still counts as a header.
        QTest::newRow("empty model with its headers padded to the span line")
            << QByteArray("TextField1,8.5\n\nListBox1,\n\nListBox2,\n\nListBox3,\n\nListBox4,\n") << accepted
            << model("8.5", {}, {}, {}, {}) << true;
        QTest::newRow("headers padded, quoted or with empty quoted fields")
            << replaced("ListBox1\n", "ListBox1,,,,\n")
                   .replace("ListBox2\n", "\"ListBox2\",,,,,,,\n")
                   .replace("ListBox3\n", "\"ListBox3\",\"\"\n")
                   .replace("ListBox4\n", "\"ListBox4\"\n")
            << accepted << example() << true;
        QTest::newRow("a padded header before the first blank line")
            << replaced("8.5\n\nListBox1", "8.5\nListBox1,,\n\nListBox1") << at(2) << refused << false;
        QTest::newRow("a header repeated in its section") << replaced("ListBox2\n", "ListBox2\nListBox2\n") << accepted
                                                          << example() << true;

        // Span lines: the last one wins, wherever it stands; none keeps the span.
        QTest::newRow("no span line") << lf.mid(lf.indexOf('\n') + 1) << accepted << exampleWithoutSpan << false;
        // A two-field TextField1 line is a span line even after the last header; compare the
        // three-field and leading-blank lines that count as rows further down.
        QTest::newRow("span line further down") << lf.mid(lf.indexOf('\n') + 1) + "TextField1,8.5\n" << accepted
                                                << example() << true;
        // The later span line, 7.25 inside the point-load section, replaces 8.5 and is not read as
        // a row.
        QTest::newRow("a second span line inside a section wins")
            << replaced("Fz1,", "TextField1,7.25\nFz1,") << accepted
            << model("7.25", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {}) << true;
        // The span line is present but empty, so the span is empty and hasSpanLine is still true.
        QTest::newRow("empty span text") << replaced("TextField1,8.5", "TextField1,") << accepted << exampleWithoutSpan
                                         << true;
        QTest::newRow("a blank after the comma stays in the span")
            << replaced("TextField1,8.5", "TextField1, 9 ") << accepted
            << model(" 9 ", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {}, {}) << true;
        QTest::newRow("the span alone") << QByteArray("TextField1,6\n") << accepted << model("6", {}, {}, {}, {}) << true;
        // CR LF ends lines here too, and the second span line, without a final line end, wins with
        // 6.
        QTest::newRow("span lines without any blank line") << QByteArray("TextField1,5\r\nTextField1,6") << accepted
                                                           << model("6", {}, {}, {}, {}) << true;
        QTest::newRow("span-like lines inside a section are rows")
            << lf + " TextField1,9\nTextField1,8,5\n" << accepted
            << model("8.5", {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {},
                     {" TextField1|9|||", "TextField1|8|5||"})
            << true;

        // These rows fail as a whole with no line named: no content, a mark alone, only blanks,
        // another table's CSV, broken quoting, bytes that are not UTF-8.
        QTest::newRow("empty file") << QByteArray() << notAModel << refused << false;
        QTest::newRow("only a byte-order mark") << QByteArray("\xef\xbb\xbf") << notAModel << refused << false;
        QTest::newRow("only blank lines") << QByteArray("\n \n\r\n") << notAModel << refused << false;
        QTest::newRow("a section table, not a model")
            << QByteArray("Section,h,b,Avz,Wpl,Iy\nHEA 100,96,100,756,83000,3490000\n") << notAModel << refused << false;
        QTest::newRow("a spreadsheet's CSV with blank lines")
            << QByteArray("a,b\n\n1,2\n\n3,4\n") << notAModel << refused << false;
        QTest::newRow("unclosed quote") << replaced("Fz1,", "\"Fz1,") << notAModel << refused << false;
        // A closing quote followed by more text in the same field is refused rather than read as
        // plain text.
        QTest::newRow("text after a closing quote") << replaced("Fz1,", "\"Fz\"1,") << notAModel << refused << false;
        QTest::newRow("not UTF-8") << replaced("Fz1", "Fz\xe4") << notAModel << refused << false;
        // A lone "\r" does not end a line, so the whole example becomes one line and the file is
        // refused without a line number.
        QTest::newRow("CR line ends only: one line, a row") << Joined(exampleLines, "\r") << notAModel << refused
                                                            << false;

        // A row that would be lost, or read into another table than its header names: the line is named.
        QTest::newRow("extra blank line between two rows")
            << replaced("Unchecked,Checked\n", "Unchecked,Checked\n\n") << at(11) << refused << false;
        QTest::newRow("extra blank line before a header") << replaced("\nListBox3", "\n\nListBox3") << at(11) << refused
                                                          << false;
        QTest::newRow("blank line between the last rows")
            << lf + "Qz1,1,0,1,,Unchecked\n\nQz2,1,2,1,,Unchecked\n" << at(15) << refused << false;
        QTest::newRow("headers in another order")
            << replaced("ListBox3", "ListBoxX").replace("ListBox4", "ListBox3").replace("ListBoxX", "ListBox4")
            << at(10) << refused << false;
        QTest::newRow("blank line missing") << replaced("Unchecked\n\nListBox2", "Unchecked\nListBox2") << at(5)
                                            << refused << false;
        QTest::newRow("header before the first blank line") << replaced("8.5\n\nListBox1", "8.5\nListBox1\n\nListBox1")
                                                            << at(2) << refused << false;
        QTest::newRow("row before the first section") << replaced("8.5\n", "8.5\nFz1,50,4.25,,Unchecked\n") << at(2)
                                                      << refused << false;
        QTest::newRow("rows but no blank line")
            << QByteArray("TextField1,6\nFz1,5,1,,Unchecked\n") << at(2) << refused << false;
        QTest::newRow("span line with three fields before the first blank line")
            << replaced("TextField1,8.5", "TextField1,8,5") << at(1) << refused << false;
        QTest::newRow("a blank before the key makes the span line a row") << replaced("TextField1", " TextField1")
                                                                          << at(1) << refused << false;
        QTest::newRow("row after the blank lines at the end") << lf + "\nQz1,1,0,1,,Unchecked\n" << at(14) << refused
                                                              << false;
        QTest::newRow("a header after the fourth section") << lf + "\nListBox4\n" << at(14) << refused << false;
        QTest::newRow("lines counted across a quoted line break")
            << Joined(exampleLines, "\r\n").replace("Fz1,", "\"F\r\nz1\",") + "\r\nQz1,1,0,1,,Unchecked\r\n" << at(15)
            << refused << false;
        QTest::newRow("the first misplaced line is named, also before the span line")
            << "Fz1,1,2,,Unchecked\n" + lf + "\nQz1\n" << at(1) << refused << false;

        // No field longer than 10,000 characters: quotes count once, as the field holds them.
        const QByteArray longest(10000, 'x');
        // Exactly 10,000 characters in an unquoted field is still accepted.
        QTest::newRow("a field of 10,000 characters")
            << replaced("Fz1,", longest + ",") << accepted
            << model("8.5", {QString(10000, u'x') + "|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {},
                     {})
            << true;
        // 20,000 quotes between the outer quotes hold 10,000 once undoubled, so the field is
        // within the limit.
        QTest::newRow("a quoted field of 10,000 quotes")
            << replaced("TextField1,8.5", "TextField1,\"" + QByteArray(20000, '"') + "\"") << accepted
            << model(QString(10000, u'"'), {"Fz1|50|4.25|"}, {"Az1|0.00|25|0.00||[x]", "Az2|8.50|25|0.00|[x]|"}, {},
                     {})
            << true;
        // No more than 100,000 row lines in all four tables together.
        ModelFile mostRows;
        mostRows.span = "8.5";
        // 25,000 rows in each of the four tables make exactly 100,000 row lines; the span line,
        // blank lines and headers are not counted.
        for (int i = 0; i < 25000; ++i) {
            mostRows.table(InputTable::PointLoads).addRow({{"Fz", "1", "2", ""}});
            mostRows.table(InputTable::Supports).addRow({{"Az", "0", "", "0", "", ""}, {5}});
            mostRows.table(InputTable::HorizontalLoads).addRow({{"Fx", "1", "2", "0", ""}});
            mostRows.table(InputTable::DistributedLoads).addRow({{"Qz", "1", "0", "2", ""}, {4}});
        }
        QTest::newRow("100,000 row lines") << ModelFileBytes(mostRows) << accepted << mostRows << true;
        // One horizontal load more makes 100,001 row lines, refused with a message for the whole
        // file.
        QTest::newRow("100,001 row lines")
            << ModelFileBytes(mostRows).replace("ListBox3\n", "ListBox3\nFx,1,2,0,,Unchecked\n")
            << ModelFileMessage::ImportFailed + "Die Datei enthält mehr als 100.000 Zeilen." << refused << false;

        const QString tooLong = ModelFileMessage::ImportFailed + "Zeile %1 enthält ein Feld mit mehr als 10.000 Zeichen.";
        QTest::newRow("a span of 10,001 characters") << replaced("TextField1,8.5", "TextField1," + longest + "x") << tooLong.arg(1) << refused
                                                     << false;
        QTest::newRow("a quoted cell of 10,001 characters")
            << replaced("Az2,", "\"" + longest + ",\",") << tooLong.arg(8) << refused << false;
        QTest::newRow("a long field after a quoted line break")
            << replaced("Fz1,", "\"F\nz1\",").replace("Az2,", longest + "xx,") << tooLong.arg(9) << refused << false;
    }

    void importReadsModelFilesByTheirRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(ModelFile, expected);
        QFETCH(bool, hasSpanLine);
        const ModelFileImport read = ParseModelFile(file);
        QCOMPARE(read.message, message);
        // A model is returned exactly when the message is empty, so no row can pass with both a
        // message and a model.
        QCOMPARE(bool(read.model), message.isEmpty());
        QCOMPARE(read.hasSpanLine, hasSpanLine);
        if (read.model)
            QVERIFY2(SameModel(*read.model, expected), qPrintable(describe(*read.model)));
    }

    void importChecksTheFileFirst_data()
    {
        QTest::addColumn<QString>("name"); // "" for no file
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // "" for an accepted file

        const QByteArray model = Joined(exampleLines, "\n");
        // The extension is matched without regard to case and only after the last dot, and a name
        // that is just "csv" is accepted too.
        QTest::newRow("model file") << "Neu.csv" << model << "";
        QTest::newRow("upper-case extension") << "NEU.CSV" << model << "";
        QTest::newRow("several dots") << "Balken.v2.csv" << model << "";
        QTest::newRow("a name that is only csv") << "csv" << model << "";
        // The content here is a valid model, so the NoFile and NotCsv messages can only come from
        // the name.
        QTest::newRow("no file") << "" << model << ModelFileMessage::NoFile;
        QTest::newRow("another extension") << "Neu.txt" << model << ModelFileMessage::NotCsv;
        QTest::newRow("an extension after csv") << "Neu.csv.bak" << model << ModelFileMessage::NotCsv;
        QTest::newRow("no extension") << "Neu" << model << ModelFileMessage::NotCsv;
        QTest::newRow("empty file") << "Leer.csv" << QByteArray() << ModelFileMessage::NotAModelFile;
        QTest::newRow("not a model") << "HEA.csv" << QByteArray("Section,Iy\nHEA 100,3490000\n")
                                     << ModelFileMessage::NotAModelFile;
        QTest::newRow("a row before the first section")
            << "Neu.csv" << QByteArray(model).replace("8.5\n", "8.5\nFz1,50,4.25,,Unchecked\n")
            << ModelFileMessage::NotAModelFileAt(2);
        QTest::newRow("a field over 10,000 characters")
            << "Neu.csv" << QByteArray(model).replace("Fz1", QByteArray(10001, 'F'))
            << ModelFileMessage::ImportFailed + "Zeile 4 enthält ein Feld mit mehr als 10.000 Zeichen.";
    }

    void importChecksTheFileFirst()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // An empty name gives an empty path; nothing is written, and ImportModelFile gets "".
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
        QTest::addColumn<QByteArray>("content"); // as MakeFileAt takes it
        QTest::addColumn<qint64>("fileLimit");
        QTest::addColumn<QString>("reason"); // after "Die Datei '<path>' "; after ": " the system's reason; "" accepted

        const qint64 limit = ModelFileLimits().fileBytes;
        // The file is 152 bytes, so a limit of 152 accepts it and 151 refuses it.
        const QByteArray modelBytes = Joined(exampleLines); // 140 characters and 12 line ends
        const QString notRegular = "kann nicht gelesen werden: Sie ist %1, keine gewöhnliche Datei.";
        const QString tooLarge = "kann nicht gelesen werden: Sie ist größer als %1.";

        // The missing file and the dangling link both fail to open, and the system's reason
        // follows the colon.
        QTest::newRow("missing") << "Fehlt.csv" << QByteArray("<none>") << limit << "kann nicht geöffnet werden: ";
        QTest::newRow("a dangling link") << "x.csv" << QByteArray("<link:Fehlt.csv>") << limit
                                         << "kann nicht geöffnet werden: ";
        // Each kind of non-regular file is named in its message: folder, FIFO, device or socket.
        QTest::newRow("a folder") << "Ordner.csv" << QByteArray("<folder>") << limit << notRegular.arg("ein Ordner");
        QTest::newRow("a FIFO without writer")
            << "fifo.csv" << QByteArray("<fifo>") << limit << notRegular.arg("eine benannte Pipe (FIFO)");
        QTest::newRow("a link to /dev/zero") << "x.csv" << QByteArray("<link:/dev/zero>") << limit
                                             << notRegular.arg("ein Gerät");
        QTest::newRow("a socket") << "x.csv" << QByteArray("<socket>") << limit << notRegular.arg("ein Socket");
        QTest::newRow("a link to /dev/null") << "x.csv" << QByteArray("<link:/dev/null>") << limit
                                             << notRegular.arg("ein Gerät");
        // 64 MiB is 67,108,864 bytes, so this file is one byte over the default limit.
        QTest::newRow("a file over 64 MiB") << "Gross.csv" << QByteArray("<size:67108865>") << limit
                                            << tooLarge.arg("64 MiB");
        QTest::newRow("a model file at a lowered limit") << "Neu.csv" << modelBytes << qint64(152) << "";
        QTest::newRow("a model file a byte over a lowered limit")
            << "Neu.csv" << modelBytes << qint64(151) << tooLarge.arg("151 Bytes");
        // Limits are written with "." as the thousands separator, so 1500 appears as "1.500
        // Bytes".
        QTest::newRow("a file over a limit of thousands") << "Neu.csv" << QByteArray("<size:2000>") << qint64(1500)
                                                          << tooLarge.arg("1.500 Bytes");
        // A file of the system reports the size 0 and has more: the reading itself stops at the limit.
        QTest::newRow("a link to a system file longer than it says")
            << "x.csv" << QByteArray("<link:/proc/self/maps>") << qint64(100) << tooLarge.arg("100 Bytes");
    }

    void importReportsFilesThatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(qint64, fileLimit);
        QFETCH(QString, reason);
        QTemporaryDir base;
        const QString path = base.filePath(name);
        QVERIFY(MakeFileAt(path, content));
        std::optional<FifoRelease> release;
        // Only the FIFO row holds a FifoRelease, given three seconds, well beyond the one second
        // the import may take.
        if (content == "<fifo>")
            release.emplace(path, std::chrono::seconds(3));

        QElapsedTimer timer;
        timer.start();
        const ModelFileImport imported = ImportModelFile(path, {fileLimit, ModelFileLimits().fieldCharacters});
        // Every row, the FIFO and the devices included, must come back within 1000 ms.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));

        if (reason.isEmpty()) {
            QCOMPARE(imported.message, QString());
            QVERIFY(imported.model && SameModel(*imported.model, example()));
            return;
        }
        QVERIFY(!imported.model);
        const QString expected = ModelFileMessage::ImportFailed + "Die Datei '" + path + "' " + reason;
        // Reasons ending in ": " are followed by the system's own text, which varies, so only the
        // prefix, and that more text follows, are checked.
        if (reason.endsWith(": ")) {
            QVERIFY2(imported.message.startsWith(expected), qPrintable(imported.message));
            QVERIFY2(imported.message.size() > expected.size(), qPrintable(imported.message));
        } else {
            QCOMPARE(imported.message, expected);
        }
    }

    void exportReplacesTheFileWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Neu.csv");
        // The 5,000-byte old file is longer than the export, so any leftover tail would show in
        // the comparison below.
        QVERIFY(WriteFile(path, QByteArray(5000, 'x')));
        QCOMPARE(ExportModelFile(path, example()), QString());
        QCOMPARE(ReadFile(path), Joined(exampleLines));
        // Hidden files are listed too, so no side file may remain after the export.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Neu.csv"});
    }

    void failedExportLeavesTheOlderFile()
    {
        QTemporaryDir base;
        const QString folder = base.filePath("Modelle");
        QVERIFY(QDir(base.path()).mkdir("Modelle"));
        // Execute permission for others on the base lets the switched user reach Modelle.
        QVERIFY(QFile::setPermissions(base.path(), QFile::permissions(base.path()) | QFileDevice::ExeOther));
        const QString path = folder + "/Neu.csv";
        const QByteArray older = Joined({"TextField1,6", "", "ListBox1", "", "ListBox2", "", "ListBox3", "", "ListBox4"});
        QVERIFY(WriteFile(path, older));
        // Modelle gets read and search permission but no write for anyone, so no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        // The folder's permissions bind everybody but the superuser: act as nobody meanwhile.
        const bool superuser = geteuid() == 0;
        if (superuser)
            QVERIFY(seteuid(65534) == 0);
        const QString message = ExportModelFile(path, example());
        // The superuser id comes back right after the export, before the permissions are changed
        // again and before any check.
        if (superuser)
            QVERIFY(seteuid(0) == 0);
        // Write permission for the owner is restored so that QTemporaryDir can remove Modelle and
        // its file.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The export fails while creating a file, and the old contents and the lone directory
        // entry show that nothing was changed or left behind.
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
        // The model must be over 4 KiB, at least four times the 1 KiB limit below.
        QVERIFY(ModelFileBytes(large).size() > 4 * 1024);

        // A disk that takes no more than 1 KiB per file; the write fails instead of the signal ending the test.
        QString message;
        {
            // The braces keep the FileSizeLimit object to the export call alone, before the file
            // is read back.
            const FileSizeLimit limit(1024);
            message = ExportModelFile(path, large);
        }

        // The message ends with the system's reason for the exceeded file size, and the old file
        // and single entry must remain.
        QCOMPARE(message, ModelFileMessage::ExportFailed + "Die Datei '" + path
                              + "' kann nicht geschrieben werden: Die Datei überschreitet die Größe, die das System zulässt.");
        QCOMPARE(ReadFile(path), older);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Neu.csv"});
    }

    void exportIntoAMissingFolderIsReported()
    {
        QTemporaryDir base;
        // The path lies in a folder that does not exist; only the start of the message is fixed,
        // since the system's reason follows it.
        const QString path = base.filePath("Fehlt/Neu.csv");
        const QString message = ExportModelFile(path, example());
        QVERIFY2(message.startsWith(ModelFileMessage::ExportFailed + "Die Datei '" + path + "' kann nicht "),
                 qPrintable(message));
        // A failed export must not create the file or its folder.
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
        // A fixed seed makes the colours repeat from run to run, so a failure can be reproduced.
        SeededRandomSource random(7);
        ColorRows(imported, random);
        QList<RowColor> colours;
        for (const TableData& table : imported.tables)
            for (const TableData::Row& row : table.rows())
                colours.append(row.color);
        // The example's 3 rows plus 10 horizontal and 10 distributed loads make 23 rows.
        QCOMPARE(colours.size(), 23);
        for (qsizetype i = 0; i < colours.size(); ++i) {
            QCOMPARE(colours[i].transparency, 200);
            for (qsizetype j = 0; j < i; ++j) {
                const RowColor& a = colours[i];
                const RowColor& b = colours[j];
                // Any two rows must differ by at least 50 in red, green or blue, across all four
                // tables together.
                QVERIFY2(std::abs(a.red - b.red) >= 50 || std::abs(a.green - b.green) >= 50
                             || std::abs(a.blue - b.blue) >= 50,
                         qPrintable(QStringLiteral("rows %1 and %2").arg(i).arg(j)));
            }
        }
    }
};

// Makes a main function with a QCoreApplication that runs every private slot of TestModelFile.
QTEST_GUILESS_MAIN(TestModelFile)
#include "tst_modelfile.moc"
