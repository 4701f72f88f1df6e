// The model file on the real window: the toolbar's export and import, the
// default model at opening, and what an import leaves untouched.

#include "editingtesting.h"
#include "modelfiletesting.h"

#include "model/numbers.h"
#include "model/readers.h"
#include "modelfile/modelfile.h"
#include "window/controls.h"
#include "window/toolbar1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace EditingTesting;
using namespace ModelFileTesting;

namespace {

// A span of 6 m on supports at 0 and 6 m, 30 kN at 2 m: the reactions are 30 * 4 / 6 = 20 and
// 30 * 2 / 6 = 10 kN. The other loads are 0 kN: a point load out of order and named out of turn,
// and a horizontal load whose name holds a comma and quotes.
const QByteArray beamFile = Joined({"TextField1,6", "", "ListBox1", "Fz9,0,5,,Unchecked", "Fz1,30,2,,Unchecked", "",
                                    "ListBox2",
                                    "Az1,0,99,0,,,Unchecked,Checked", "Az2,6,99,0,,,Checked,Unchecked", "",
                                    "ListBox3", "\"Fx \"\"A\"\", links\",0,3,0,,Checked", "", "ListBox4",
                                    "Qz1,0,1,2,,Unchecked"});

// The window's model as the test wrote it into the tables.
void fillBeam(Window1& window)
{
    // The reaction cells stay empty and neither pivot is marked, so CalculateSupportReactions
    // fills them. ListBox1 holds only Fz1, not the zero-force Fz9 of beamFile, so an export of
    // this window differs from beamFile in that table.
    window.TextFieldStreckenLaenge()->setText("6");
    FillTable(*window.ListBox1(), InputTable::PointLoads, {"Fz1|30|2|"});
    FillTable(*window.ListBox2(), InputTable::Supports, {"Az1|0||0||", "Az2|6||0|[x]|"});
    FillTable(*window.ListBox3(), InputTable::HorizontalLoads, {"Fx \"A\", links|0|3|0|[x]"});
    FillTable(*window.ListBox4(), InputTable::DistributedLoads, {"Qz1|0|1|2|"});
}

// The parts of the window an action must leave as they were. The defaulted == compares all four
// fields, so the span, every row, every row identity and the whole log must match.
struct Snapshot
{
    QString span;
    QList<QStringList> lines;
    QList<QList<int>> colours;
    QString log;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(Window1& window)
{
    // The two lists start empty and get one entry per table in ModelFileSections order, so
    // lines[i] and colours[i] always describe the same table.
    Snapshot s{window.TextFieldStreckenLaenge()->text(), {}, {}, window.txtDebug()->toPlainText()};
    for (const InputTable which : ModelFileSections) {
        const ListBox& table = *TableOf(window, which);
        s.lines.append(TableLines(table));
        s.colours.append(RowIdentities(table));
    }
    return s;
}

// Records the editing handlers that run, the recalculations and the paints.
class WatchedWindow : public Window1
{
public:
    explicit WatchedWindow(const Window1Services& services) : Window1(services) {}

    // Counts every run, including the ones a test calls itself, and then lets the window do its
    // own calculation.
    void CalculateSupportReactions() override
    {
        ++recalculations;
        Window1::CalculateSupportReactions();
    }

    // The names of the overridden editing handlers, in the order they ran. Import tests expect
    // this list to be empty because an import fills the tables without any of them.
    QStringList handlers;
    int recalculations = 0;
    int paints = 0;

    void TextFieldStreckenLaenge_TextChanged() override
    {
        handlers.append("TextFieldStreckenLaenge_TextChanged");
        Window1::TextFieldStreckenLaenge_TextChanged();
    }
// Defines both cell handlers for one table. String-literal concatenation records names such as
// "ListBox1_CellAction" before the call goes on to Window1's own handler.
#define WATCH_TABLE(table)                                                                                             \
    void table##_CellAction(int row, int column) override                                                              \
    {                                                                                                                  \
        handlers.append(#table "_CellAction");                                                                         \
        Window1::table##_CellAction(row, column);                                                                      \
    }                                                                                                                  \
    void table##_CellTextChanged(int row, int column) override                                                         \
    {                                                                                                                  \
        handlers.append(#table "_CellTextChanged");                                                                    \
        Window1::table##_CellTextChanged(row, column);                                                                 \
    }
    WATCH_TABLE(ListBox1)
    WATCH_TABLE(ListBox2)
    WATCH_TABLE(ListBox3)
    WATCH_TABLE(ListBox4)
#undef WATCH_TABLE
    void Canvas1_Paint(QPainter& g) override
    {
        // Counted before the window paints, so a paint that throws is still counted.
        ++paints;
        Window1::Canvas1_Paint(g);
    }

    // Pending events are processed before the counters are cleared. Paints and handlers queued by
    // the setup therefore run now and are not charged to the action under test.
    void forget()
    {
        QCoreApplication::processEvents();
        handlers.clear();
        recalculations = 0;
        paints = 0;
    }
};

// The members are destroyed in reverse order, so the window goes first, while the dialogs, random
// source and folder it was given still exist.
struct FileFixture
{
    FakeDialogs dialogs;
    // A fixed seed gives every run of a test the same random sequence.
    SeededRandomSource random{11};
    QTemporaryDir folder;
    std::unique_ptr<WatchedWindow> window;

    FileFixture()
    {
        Window1Services services;
        services.dialogs = &dialogs;
        services.random = &random;
        // The window's base folder is the temporary folder, so files it looks for there, such as
        // Standard.csv at opening, come from the test.
        services.baseFolder = folder.path();
        window = std::make_unique<WatchedWindow>(services);
    }
    QString path(const QString& name) const { return folder.filePath(name); }

    // The window on the screen with the beam of beamFile and its reactions.
    bool showBeam()
    {
        // Returns a bool instead of using QVERIFY, because QVERIFY needs a void function; the
        // caller wraps the result in QVERIFY.
        if (!WindowTesting::showWindow(*window))
            return false;
        fillBeam(*window);
        // Called directly so the reaction cells hold 20 and 10 kN and Az2 carries the pivot before
        // the test starts.
        window->CalculateSupportReactions();
        QCoreApplication::processEvents();
        return true;
    }
};

// A press of a toolbar item as the platform delivers it: to the window, at the item's place.
void pressToolbarItem(Window1& window, QAction* item)
{
    // The button the toolbar created for the action. QVERIFY ends this void helper early if there
    // is none.
    QWidget* button = window.Toolbar11()->widgetForAction(item);
    QVERIFY(button);
    // The click is sent to the window's handle at the button centre, mapped into window
    // coordinates. It is routed like a real press, not through QAbstractButton::click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->mapTo(&window, button->rect().center()));
}

void pressButton(Window1& window, const QString& name)
{
    // Looks the button up by object name. click() emits the button's signals without any mouse
    // event.
    window.control<QPushButton>(name)->click();
}

} // namespace

class TestModelFileExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void exportWritesWhatTheWindowHolds()
    {
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(f.showBeam());
        // The automatic pivot is the roller Az2. The user is still typing the point load's force.
        window.ListBox1()->editCell(0, 1);
        // The typed 4 is still only in the cell editor and has not been committed. Export must
        // commit it first.
        QTest::keyClicks(window.ListBox1()->cellEditor(), "4");
        // Clears the counts so that only what the export causes is checked.
        window.forget();
        // The name the fake save dialog returns.
        f.dialogs.fileNames = {f.path("Neu.csv")};

        pressToolbarItem(window, window.Toolbar11()->ToolItemExportieren);

        // The dialog was opened once, with this filter and the suggested name, and no error
        // message followed.
        QCOMPARE(f.dialogs.filters, QStringList{"Comma Separated Values (.csv) (*.csv)"});
        QCOMPARE(f.dialogs.suggestedNames, QStringList{"Neu.csv"});
        QCOMPARE(f.dialogs.messages, QStringList{});
        // The typed 4 kN went in first, as when the user leaves the cell: 4 * 4 / 6 and 4 * 2 / 6.
        QCOMPARE(window.handlers, QStringList{"ListBox1_CellAction"});
        // The reaction cells are read from the table rather than spelled out, so this comparison
        // does not depend on number formatting; the two checks below test their values. The
        // comma-and-quote name is written quoted with doubled quotes, and only the roller Az2
        // carries the pivot mark.
        QCOMPARE(ReadFile(f.path("Neu.csv")),
                 Joined({"TextField1,6", "", "ListBox1", "Fz1,4,2,,Unchecked", "", "ListBox2",
                         "Az1,0," + window.ListBox2()->cellText(0, 2).toUtf8() + ",0,,,Unchecked,Unchecked",
                         "Az2,6," + window.ListBox2()->cellText(1, 2).toUtf8() + ",0,,,Checked,Checked", "",
                         "ListBox3", "\"Fx \"\"A\"\", links\",0,3,0,,Checked", "", "ListBox4",
                         "Qz1,0,1,2,,Unchecked"}));
        // value_or(0) turns an unparsable cell into a failed comparison instead of an empty
        // optional. 4 kN at 2 m on 6 m gives 4 * 4 / 6 ≈ 2.667 at Az1.
        QCOMPARE(ParseNumber(window.ListBox2()->cellText(0, 2)).value_or(0), 4.0 * 4 / 6);
        QCOMPARE(ParseNumber(window.ListBox2()->cellText(1, 2)).value_or(0), 4.0 * 2 / 6);
    }

    void cancelledDialogsChangeNothing()
    {
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(f.showBeam());
        const Snapshot before = snapshot(window);
        window.forget();

        // No file name is queued, and both presses are expected to end as cancels.
        pressToolbarItem(window, window.Toolbar11()->ToolItemExportieren);
        pressToolbarItem(window, window.Toolbar11()->ToolItemImportieren);
        QCoreApplication::processEvents();

        // Each press opened exactly one dialog.
        QCOMPARE(f.dialogs.filters.size(), 2);
        QCOMPARE(f.dialogs.messages, QStringList{});
        // Nothing was written to the folder.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(snapshot(window) == before);
        QCOMPARE(window.recalculations, 0);
        QCOMPARE(window.paints, 0);
    }

    void importReplacesTheModelAndRecalculatesOnce()
    {
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(WindowTesting::showWindow(window));
        // The window starts with a different model, two point loads, three supports and a selected
        // row, so every table must be replaced, not merged.
        FillTable(*window.ListBox1(), InputTable::PointLoads, {"Fz1|10|1|", "Fz2|20|2|"});
        FillTable(*window.ListBox2(), InputTable::Supports, {"Az1|0||0||", "Az2|8||0||", "Az3|4||0||"});
        window.ListBox2()->setSelectedRowIndex(1);
        // WriteFile comes from ModelFileTesting; beamFile is written to disk here and read back by
        // the import.
        QVERIFY(WriteFile(f.path("Balken.csv"), beamFile));
        f.dialogs.fileNames = {f.path("Balken.csv")};
        window.forget();

        pressToolbarItem(window, window.Toolbar11()->ToolItemImportieren);
        QCoreApplication::processEvents();

        QCOMPARE(f.dialogs.filters, QStringList{"Comma Separated Values (.csv) (*.csv)"});
        QCOMPARE(f.dialogs.messages, QStringList{});
        // The file's pivot mark on Az1 gives way to the automatic choice.
        QCOMPARE(window.TextFieldStreckenLaenge()->text(), QStringLiteral("6"));
        // The file's row order is kept: Fz9 stays ahead of Fz1 even though its name comes later.
        QCOMPARE(TableLines(*window.ListBox1()), (QStringList{"Fz9|0|5|[ ]", "Fz1|30|2|[ ]"}));
        // The file's reaction 99 is replaced by the recalculated values, 30 * 4 / 6 = 20 and 30 *
        // 2 / 6 = 10. The pivot mark moves from Az1 to the roller Az2.
        QCOMPARE(TableLines(*window.ListBox2()), (QStringList{"Az1|0|20|0|[ ]|[ ]", "Az2|6|10|0|[x]|[x]"}));
        QCOMPARE(TableLines(*window.ListBox3()), QStringList{"Fx \"A\", links|0|3|0|[x]"});
        QCOMPARE(TableLines(*window.ListBox4()), QStringList{"Qz1|0|1|2|[ ]"});
        // The import leaves no row selected, although row 1 was selected beforehand.
        QCOMPARE(window.ListBox2()->selectedRowIndex(), -1);
        QCOMPARE(window.handlers, QStringList{});
        // One recalculation and one paint for the whole import, not one per row or table.
        QCOMPARE(window.recalculations, 1);
        QCOMPARE(window.paints, 1);
        // The log was rewritten by that recalculation for the new supports.
        QVERIFY(window.txtDebug()->toPlainText().contains("Az1"));
        // Every row has a colour of its own.
        QList<RowColor> colours;
        // Collects each row's tag across all section tables. Each tag must exist, have
        // transparency 200 and differ from every tag seen before.
        for (const InputTable which : ModelFileSections) {
            const ListBox& table = *TableOf(window, which);
            for (int row = 0; row < table.rowCount(); ++row) {
                QVERIFY(table.rowTag(row));
                QCOMPARE(table.rowTag(row)->transparency, 200);
                QVERIFY(!colours.contains(*table.rowTag(row)));
                colours.append(*table.rowTag(row));
            }
        }
    }

    void importClosesAnOpenCellEditor()
    {
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(WindowTesting::showWindow(window));
        FillTable(*window.ListBox1(), InputTable::PointLoads, {"Fz1|10|1|", "Fz2|20|2|"});
        // Opens an editor on Fz2's force and types 5 without committing it.
        window.ListBox1()->editCell(1, 1);
        QTest::keyClicks(window.ListBox1()->cellEditor(), "5");
        QVERIFY(WriteFile(f.path("Balken.csv"), beamFile));
        window.forget();

        // Called directly, with no dialog involved.
        window.ImportAllListBoxes(f.path("Balken.csv"));
        QCoreApplication::processEvents();

        // Unlike export, the import does not commit the pending 5 through ListBox1_CellAction; the
        // editor is closed and its text is dropped.
        QCOMPARE(window.handlers, QStringList{});
        QCOMPARE(window.recalculations, 1);
        QVERIFY(!window.ListBox1()->cellEditor());
        QCOMPARE(TableLines(*window.ListBox1()), (QStringList{"Fz9|0|5|[ ]", "Fz1|30|2|[ ]"}));
    }

    void exportDeleteImportGivesTheSameModel()
    {
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(f.showBeam());
        const Snapshot before = snapshot(window);
        f.dialogs.fileNames = {f.path("Neu.csv")};
        pressToolbarItem(window, window.Toolbar11()->ToolItemExportieren);

        // "Alle Löschen" on the three load pages, "Löschen" for each support.
        for (const char* button : {"Button7", "Button9", "Button10"})
            pressButton(window, button);
        // Button3 removes the selected support, so row 0 is selected again before each press until
        // the table is empty.
        while (window.ListBox2()->rowCount() > 0) {
            window.ListBox2()->setSelectedRowIndex(0);
            pressButton(window, "Button3");
        }
        // The span is changed so that only the import can bring back the 6.
        window.TextFieldStreckenLaenge()->setText("8.5");
        QCOMPARE(window.ListBox1()->rowCount() + window.ListBox3()->rowCount() + window.ListBox4()->rowCount(), 0);

        // The file name is queued again, this time for the open dialog.
        f.dialogs.fileNames = {f.path("Neu.csv")};
        pressToolbarItem(window, window.Toolbar11()->ToolItemImportieren);
        f.dialogs.fileNames = {f.path("Wieder.csv")};
        pressToolbarItem(window, window.Toolbar11()->ToolItemExportieren);

        QCOMPARE(f.dialogs.messages, QStringList{});
        // The re-imported model exports byte for byte the same file.
        QCOMPARE(ReadFile(f.path("Wieder.csv")), ReadFile(f.path("Neu.csv")));
        const Snapshot after = snapshot(window);
        // Row colours are not compared here; only the span, the rows and the log must match.
        QCOMPARE(after.span, before.span);
        QCOMPARE(after.lines, before.lines);
        QCOMPARE(after.log, before.log);
    }

    void failedExportIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // as MakeFileAt takes it
        QTest::addColumn<QString>("reason");     // after "Die Datei '<path>' kann nicht angelegt werden: "

        // The path runs through a folder that does not exist, so no file can be created at it.
        QTest::newRow("into a missing folder") << "Fehlt/Neu.csv" << QByteArray("<none>")
                                               << "Das System kann den angegebenen Pfad nicht finden.";
        // A directory already stands at the chosen path, as the last check of the test confirms.
        QTest::newRow("onto a folder") << "Ordner.csv" << QByteArray("<folder>")
                                       << "Sie ist ein Ordner, keine gewöhnliche Datei.";
    }

    void failedExportIsShown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        FileFixture f;
        QVERIFY(f.showBeam());
        const QString path = f.path(name);
        QVERIFY(MakeFileAt(path, content));
        // The folder's entries are recorded before the export so that a half-written file or a
        // removed folder would show.
        const QStringList before = QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        f.dialogs.fileNames = {path};
        pressToolbarItem(*f.window, f.window->Toolbar11()->ToolItemExportieren);

        // Exactly one message: the ExportFailed prefix, the full path with native separators and
        // the reason from the data row.
        QCOMPARE(f.dialogs.messages, QStringList{ModelFileMessage::ExportFailed + "Die Datei '"
                                                 + QDir::toNativeSeparators(path)
                                                 + "' kann nicht angelegt werden: " + reason});
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // The directory in the folder case is still there, and nothing was created in the
        // missing-folder case.
        QCOMPARE(QFileInfo(path).isDir(), content == "<folder>");
    }

    void refusedImportKeepsTheModel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // as MakeFileAt takes it
        QTest::addColumn<QString>("message");    // the start of the message when it ends in "'", else all of it

        // The template takes the file name as %1 and the kind of file as %2.
        const QString notRegular = ModelFileMessage::ImportFailed
                                   + "Die Datei '%1' kann nicht gelesen werden: Sie ist %2, keine gewöhnliche Datei.";
        // An empty file and a file without model sections both get the same NotAModelFile message.
        QTest::newRow("empty file") << "Leer.csv" << QByteArray() << ModelFileMessage::NotAModelFile;
        QTest::newRow("not a model") << "HEA.csv" << QByteArray("Section,Iy\nHEA 100,3490000\n")
                                     << ModelFileMessage::NotAModelFile;
        // Az2 would be read as a horizontal load, and the header "ListBox3" on line 12 says otherwise.
        QTest::newRow("extra blank line") << "Balken.csv" << QByteArray(beamFile).replace("Checked\nAz2", "Checked\n\nAz2")
                                          << ModelFileMessage::NotAModelFileAt(12);
        QTest::newRow("row before the first section")
            << "Balken.csv" << QByteArray(beamFile).replace("TextField1,6\n", "TextField1,6\nFz2,1,1,,Unchecked\n")
            << ModelFileMessage::NotAModelFileAt(2);
        QTest::newRow("a field over 10,000 characters")
            << "Balken.csv" << QByteArray(beamFile).replace("Fz1", QByteArray(10001, 'F'))
            << ModelFileMessage::ImportFailed + "Zeile 5 enthält ein Feld mit mehr als 10.000 Zeichen.";
        // Only the start of this message is checked, because it ends in a quote mark.
        QTest::newRow("cannot be read") << "Ordner.csv" << QByteArray("<folder>")
                                        << ModelFileMessage::ImportFailed + "Die Datei '";
        // A FIFO with no writer behind it; the release set up in the test is built with a delay of
        // three seconds.
        QTest::newRow("a FIFO without writer") << "fifo.csv" << QByteArray("<fifo>")
                                               << notRegular.arg("fifo.csv", "eine benannte Pipe (FIFO)");
        QTest::newRow("a link to /dev/zero") << "x.csv" << QByteArray("<link:/dev/zero>")
                                             << notRegular.arg("x.csv", "ein Gerät");
        // 64 MiB is 67108864 bytes, so this file is one byte over the limit.
        QTest::newRow("a file over 64 MiB")
            << "Gross.csv" << QByteArray("<size:67108865>")
            << ModelFileMessage::ImportFailed + "Die Datei 'Gross.csv' kann nicht gelesen werden: Sie ist größer als 64 MiB.";
        QTest::newRow("not csv") << "Balken.txt" << beamFile << ModelFileMessage::NotCsv;
        // An empty name means no file is created, and the import is called with an empty path.
        QTest::newRow("no file") << "" << beamFile << ModelFileMessage::NoFile;
    }

    void refusedImportKeepsTheModel()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(f.showBeam());
        const Snapshot before = snapshot(window);
        // An empty name gives an empty path, which the import is handed as it is.
        const QString path = name.isEmpty() ? QString() : f.path(name);
        if (!path.isEmpty())
            QVERIFY(MakeFileAt(path, content));
        // The messages name the file by its whole path.
        message.replace("'" + name + "'", "'" + QDir::toNativeSeparators(path) + "'");
        std::optional<FifoRelease> release;
        if (content == "<fifo>")
            release.emplace(path, std::chrono::seconds(3));
        window.forget();

        // A chosen file comes through the toolbar's open dialog; without one only a call can ask.
        QElapsedTimer timer;
        timer.start();
        if (path.isEmpty()) {
            window.ImportAllListBoxes(path);
        } else {
            f.dialogs.fileNames = {path};
            pressToolbarItem(window, window.Toolbar11()->ToolItemImportieren);
        }
        // The refusal must come in under a second, whatever kind of file was chosen.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QCoreApplication::processEvents();

        // One message, checked by its start; it is compared in full only when the expected text
        // does not end in a quote.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages.first().startsWith(message), qPrintable(f.dialogs.messages.first()));
        if (!message.endsWith(u'\''))
            QCOMPARE(f.dialogs.messages.first(), message);
        QVERIFY(snapshot(window) == before);
        QCOMPARE(window.recalculations, 0);
        QCOMPARE(window.paints, 0);
    }

    void handEditedFilesReplaceTheModel_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QStringList>("supports");

        // As the extra-blank-line case shows, a blank line moves on to the next table, so the rows
        // after the second break land in the supports table. The missing cells come out as 0, and
        // the pivot is chosen again.
        QTest::newRow("no span line: the span stays")
            << Joined({"", "ListBox1", "", "Az1,0,,0", "Az2,6,,0,,,Checked"}) << "7.5"
            << QStringList{"Az1|0|0|0|[ ]|[ ]", "Az2|6|0|0|[x]|[x]"};
        // The span lines at 3, 6 and 4 are read in turn, so the last one, 4, is kept. The trailing
        // extra field on Az2 is accepted.
        QTest::newRow("the last span line wins, wherever it stands")
            << Joined({"TextField1,3", "", "", "Az1,0,,0", "TextField1,6", "Az2,6,,0,,,Checked,,x", "TextField1,4"})
            << "4" << QStringList{"Az1|0|0|0|[ ]|[ ]", "Az2|6|0|0|[x]|[x]"};
        // A file that holds only the span line still empties every table.
        QTest::newRow("the span alone empties the tables") << Joined({"TextField1,6"}) << "6" << QStringList{};
    }

    void handEditedFilesReplaceTheModel()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, span);
        QFETCH(QStringList, supports);
        FileFixture f;
        WatchedWindow& window = *f.window;
        QVERIFY(f.showBeam());
        // The span is set to 7.5 so that a span kept from the window can be told apart from one
        // read from the file.
        window.TextFieldStreckenLaenge()->setText("7.5");
        QVERIFY(WriteFile(f.path("Hand.csv"), file));
        window.forget();

        window.ImportAllListBoxes(f.path("Hand.csv"));
        QCoreApplication::processEvents();

        QCOMPARE(f.dialogs.messages, QStringList{});
        QCOMPARE(window.TextFieldStreckenLaenge()->text(), span);
        // Only supports come from the file: the point load of the window is gone, no load is left.
        QCOMPARE(window.ListBox1()->rowCount() + window.ListBox3()->rowCount() + window.ListBox4()->rowCount(), 0);
        QCOMPARE(TableLines(*window.ListBox2()), supports);
        QCOMPARE(window.handlers, QStringList{});
        QCOMPARE(window.recalculations, 1);
    }

    void openingLoadsTheDefaultModel()
    {
        FileFixture f;
        // The shipped section tables are copied into the base folder, next to the default model
        // Standard.csv.
        QVERIFY(WindowTesting::CopyShippedTables(f.folder.path()));
        QVERIFY(WriteFile(f.path("Standard.csv"), beamFile));
        f.window->Event_Opening();

        QCOMPARE(f.dialogs.messages, QStringList{});
        QCOMPARE(f.window->TextFieldStreckenLaenge()->text(), QStringLiteral("6"));
        // The default model goes through the same recalculation as an import: reactions 20 and 10,
        // pivot on Az2.
        QCOMPARE(TableLines(*f.window->ListBox2()), (QStringList{"Az1|0|20|0|[ ]|[ ]", "Az2|6|10|0|[x]|[x]"}));
        QCOMPARE(f.window->recalculations, 1);
        QCOMPARE(f.window->handlers, QStringList{});
        QVERIFY(f.window->steelbeams && !f.window->steelbeams->isEmpty());
    }

    void openingWithoutOrWithABrokenDefaultModel_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none") << QByteArray("<none>") << QStringList{};
        QTest::newRow("broken") << QByteArray("TextField1,6\nFz1,1,2,,Unchecked\n")
                                << QStringList{ModelFileMessage::NotAModelFileAt(2)};
    }

    void openingWithoutOrWithABrokenDefaultModel()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        FileFixture f;
        QVERIFY(WindowTesting::CopyShippedTables(f.folder.path()));
        if (content != "<none>")
            QVERIFY(WriteFile(f.path("Standard.csv"), content));
        // Taken before opening, so the window must look exactly as it did when it was created.
        const Snapshot created = snapshot(*f.window);
        f.window->Event_Opening();
        QCOMPARE(f.dialogs.messages, messages);
        QVERIFY(snapshot(*f.window) == created);
        // 8.5 is the span the window holds when it is created, since the snapshot check above
        // found nothing changed.
        QCOMPARE(f.window->TextFieldStreckenLaenge()->text(), QStringLiteral("8.5"));
        // The section tables are loaded all the same.
        QVERIFY(f.window->steelbeams && !f.window->steelbeams->isEmpty());
        // Only checked for being present; steelbeams must also have entries.
        QVERIFY(f.window->woodbeams);
    }
};

QTEST_MAIN(TestModelFileExchange)
#include "tst_modelfileexchange.moc"
