// Keys typed into the real cell editors and the span field: what passes, what
// is refused, and where Tab and Return take the editor.

#include "editingtesting.h"

#include "window/controls.h"

#include <QLineEdit>

using namespace EditingTesting;

namespace {

// A key by name: one character, or "Backspace", "Delete", "Return", "Tab".
void press(QWidget* widget, const QString& key)
{
    // Maps the four key names to their Qt keys; any other string is sent as a single key press of
    // its first character, converted to Latin-1, so every other key used by the data rows must be
    // one character long.
    static const QHash<QString, Qt::Key> named{{QStringLiteral("Backspace"), Qt::Key_Backspace},
                                                {QStringLiteral("Delete"), Qt::Key_Delete},
                                                {QStringLiteral("Return"), Qt::Key_Return},
                                                {QStringLiteral("Tab"), Qt::Key_Tab}};
    // Names are checked first because a name such as "Tab" would otherwise be sent as its first
    // letter, "T".
    if (named.contains(key))
        QTest::keyClick(widget, named.value(key));
    else
        QTest::keyClick(widget, key.at(0).toLatin1());
}

// Puts the text into the editor as typed so far: caret at the end, or all of it selected.
void prepare(QLineEdit* editor, const QString& text, bool selected)
{
    // setText replaces the editor's whole content, so the row's starting text never mixes with
    // what FillTable wrote into the cell.
    editor->setText(text);
    // A selection makes the next key replace everything ("2.1234" selected, then "3", gives "3");
    // end(false) moves the caret to the end without selecting, so the key is appended ("2.5" then
    // "7" gives "2.57").
    if (selected)
        editor->selectAll();
    else
        editor->end(false);
}

} // namespace

class TestKeyFilters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    // Each row names the table and column to edit, the starting text, whether it is selected, one
    // key, and the text expected afterwards; the rows together show the filter's rules: a comma
    // becomes a point, a second point is refused, a point into an empty or fully selected cell
    // gives "0.", and there are at most four decimals.
    void cellKeyFilter_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");

        // Short name for the point-load table, used by every row up to the minus-sign rows.
        const auto P = InputTable::PointLoads;
        QTest::newRow("empty, . gives 0.") << P << 2 << "" << false << "." << "0.";
        QTest::newRow("empty, , gives 0.") << P << 2 << "" << false << "," << "0.";
        QTest::newRow("2.5, second . refused") << P << 2 << "2.5" << false << "." << "2.5";
        QTest::newRow("2.5, , refused") << P << 2 << "2.5" << false << "," << "2.5";
        QTest::newRow("2.5, digit") << P << 2 << "2.5" << false << "7" << "2.57";
        QTest::newRow("12, , typed as .") << P << 1 << "12" << false << "," << "12.";
        // "2.1234" already has four digits after the point, so a fifth is refused, but Backspace
        // and typing over a selection still work.
        QTest::newRow("four decimals, digit refused") << P << 2 << "2.1234" << false << "5" << "2.1234";
        QTest::newRow("four decimals, backspace") << P << 2 << "2.1234" << false << "Backspace" << "2.123";
        QTest::newRow("four decimals, typed over") << P << 2 << "2.1234" << true << "3" << "3";
        QTest::newRow("selected, . gives 0.") << P << 2 << "8.5" << true << "." << "0.";
        QTest::newRow("letter refused") << P << 1 << "1" << false << "a" << "1";
        QTest::newRow("plus refused") << P << 1 << "1" << false << "+" << "1";
        QTest::newRow("blank refused") << P << 1 << "1" << false << " " << "1";
        // The minus sign is accepted only into an empty cell of support column 3 and of
        // horizontal-load columns 1 and 2; it is refused after a digit and in the other columns
        // shown.
        QTest::newRow("point load, - refused") << P << 1 << "" << false << "-" << "";
        QTest::newRow("support height, - into empty") << InputTable::Supports << 3 << "" << false << "-" << "-";
        QTest::newRow("support height, - after 1") << InputTable::Supports << 3 << "1" << false << "-" << "1";
        QTest::newRow("support position, - refused") << InputTable::Supports << 1 << "" << false << "-" << "";
        QTest::newRow("horizontal force, - into empty") << InputTable::HorizontalLoads << 1 << "" << false << "-"
                                                        << "-";
        QTest::newRow("horizontal position, - into empty") << InputTable::HorizontalLoads << 2 << "" << false << "-"
                                                           << "-";
        QTest::newRow("distributed start, - refused") << InputTable::DistributedLoads << 2 << "" << false << "-"
                                                      << "";
    }

    // Opens the real editor on row 0, types one key and reads the editor's own text, so only the
    // key filter decides the result.
    void cellKeyFilter()
    {
        QFETCH(InputTable, table);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, selected);
        QFETCH(QString, key);
        QFETCH(QString, result);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        // One pipe-separated row gives every column a value, so editCell finds a cell in any
        // column the data names.
        FillTable(*box, table, {QStringLiteral("N1|1|2|3|4")});
        box->editCell(0, column);
        QLineEdit* editor = box->cellEditor();
        QVERIFY(editor);
        prepare(editor, text, selected);
        press(editor, key);
        QCOMPARE(editor->text(), result);
        // The same editor pointer proves the key neither committed nor closed the edit, Backspace
        // and refused keys included.
        QCOMPARE(box->cellEditor(), editor); // still open: nothing committed yet
    }

    // Each row gives a starting cell, a key, and the cell whose editor must be open afterwards;
    // Tab moves within the row and wraps (supports 1 to 3, then 3 back to 1, skipping column 2),
    // and Return moves down the same column, from the last row back to row 0.
    void tabAndReturnMoveTheEditor_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("openRow");
        QTest::addColumn<int>("openColumn");

        QTest::newRow("supports, Tab 1 to 3") << InputTable::Supports << 0 << 1 << "Tab" << 0 << 3;
        QTest::newRow("supports, Tab 3 to 1") << InputTable::Supports << 1 << 3 << "Tab" << 1 << 1;
        QTest::newRow("point loads, Tab 2 to 1") << InputTable::PointLoads << 1 << 2 << "Tab" << 1 << 1;
        QTest::newRow("horizontal, Tab 3 to 1") << InputTable::HorizontalLoads << 0 << 3 << "Tab" << 0 << 1;
        QTest::newRow("distributed, Tab 1 to 2") << InputTable::DistributedLoads << 0 << 1 << "Tab" << 0 << 2;
        QTest::newRow("Return, next row") << InputTable::HorizontalLoads << 0 << 2 << "Return" << 1 << 2;
        QTest::newRow("Return, last row to first") << InputTable::Supports << 1 << 3 << "Return" << 0 << 3;
    }

    void tabAndReturnMoveTheEditor()
    {
        QFETCH(InputTable, table);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(int, openRow);
        QFETCH(int, openColumn);

        Fixture f;
        ListBox* box = TableOf(*f.window, table);
        // Two rows, so Return has both a next row (0 to 1) and a last row that wraps back to row
        // 0.
        FillTable(*box, table, {QStringLiteral("A|0|1|0|"), QStringLiteral("B|4|5|0|")});
        box->editCell(row, column);
        QVERIFY(box->cellEditor());
        press(box->cellEditor(), key);
        // An editor must still be open: the key moved it to another cell instead of closing it.
        QVERIFY(box->cellEditor());
        QCOMPARE(box->editedRow(), openRow);
        QCOMPARE(box->editedColumn(), openColumn);
    }

    void spanFieldKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");

        // Each row gives the span field's text, the caret position, one key, and the expected
        // text; unlike the cell editors, a point into an empty field is refused and the minus sign
        // is never accepted.
        QTest::newRow("8.5, . refused") << "8.5" << 3 << "." << "8.5";
        QTest::newRow("8.5, digit") << "8.5" << 3 << "3" << "8.53";
        QTest::newRow("8.5, - refused") << "8.5" << 3 << "-" << "8.5";
        QTest::newRow("8.5, , refused") << "8.5" << 3 << "," << "8.5";
        // With the caret at 0, Delete would remove the "8"; the field refuses it and keeps "8.5".
        QTest::newRow("8.5, delete refused") << "8.5" << 0 << "Delete" << "8.5";
        QTest::newRow("8.5, backspace") << "8.5" << 3 << "Backspace" << "8.";
        // Return leaves the text alone, so the recalculation check expects 0 for this row.
        QTest::newRow("8.5, Return") << "8.5" << 3 << "Return" << "8.5";
        QTest::newRow("empty, . refused") << "" << 0 << "." << "";
        QTest::newRow("empty, digit") << "" << 0 << "4" << "4";
        QTest::newRow("8, .") << "8" << 1 << "." << "8.";
        QTest::newRow("8, , typed as .") << "8" << 1 << "," << "8.";
        QTest::newRow("letter refused") << "8" << 1 << "x" << "8";
    }

    void spanFieldKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, key);
        QFETCH(QString, result);

        Fixture f;
        TextField* span = f.window->TextFieldStreckenLaenge();
        span->setText(text);
        span->setCursorPosition(caret);
        // Counting starts after setText and setCursorPosition, so only the key's effect is counted
        // and not the setup's own change of text.
        f.countRecalculations();
        press(span, key);
        QCOMPARE(span->text(), result);
        // Every change of the span's text recalculates once, a refused key never.
        QCOMPARE(f.recalculations(), result == text ? 0 : 1);
    }
};

QTEST_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
