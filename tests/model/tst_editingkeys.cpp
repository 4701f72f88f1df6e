/*
 * Drives the key handlers of the input tables and the span field with tables of keys, and checks
 * what each decision does to the text. CellKeyDown decides for a table cell and SpanFieldKeyDown
 * for the span field. KeyTextOf turns a Qt key code and its event text into the key string both
 * handlers take, and IsEditableColumn and RulesOf describe the columns. Each decision is replayed
 * through typedAtEnd, which applies it as an editor would with the caret after the last character,
 * so a row can state the text the user ends up with.
 */
#include "model/editing.h"

#include <QTest>

// Lets InputTable values sit in the QTest data columns that QFETCH reads back.
Q_DECLARE_METATYPE(InputTable)

namespace {

// One-letter shorthands for the four tables, used in the data rows below.
const InputTable S = InputTable::Supports;
const InputTable P = InputTable::PointLoads;
const InputTable H = InputTable::HorizontalLoads;
const InputTable D = InputTable::DistributedLoads;

// What the editor shows after the key when the caret stands at the end of the text.
QString typedAtEnd(const QString& text, const KeyDecision& decision, const QString& key)
{
    // Only the action and text of the decision are read here; the row and column that OpenCell
    // carries are checked in cellMoves.
    switch (decision.action) {
    case KeyDecision::PassOn:
        // A passed-on Backspace removes the last character; the empty check keeps chopped from
        // being asked for more characters than the text has.
        if (key == KeyText::Backspace)
            return text.chopped(text.isEmpty() ? 0 : 1);
        // With the caret at the end, Delete has nothing to remove and Return adds no text.
        if (key == KeyText::Delete || key == KeyText::Return)
            return text;
        // Any other passed-on key is typed as it is; an empty key, as KeyTextOf gives for arrows,
        // leaves the text as it was.
        return text + key;
    case KeyDecision::Insert:
        // Insert adds the decision's text at the caret, e.g. a comma into "12" ends as "12.".
        return text + decision.text;
    case KeyDecision::SetText:
        // SetText replaces the whole content rather than adding to it.
        return decision.text;
    // A swallowed key leaves the text untouched; OpenCell moves to another cell, which cellKey
    // rules out.
    case KeyDecision::Swallow:
    case KeyDecision::OpenCell:
        break;
    }
    return text;
}

} // namespace

class TestEditingKeys : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the table and column, the text before the key and the key, whether the
    // handler takes the key itself instead of passing it on, and the text that results.
    void cellKey_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("result");

        // A separator into an empty cell yields "0.", and a comma counts as a point, so after one
        // separator of either kind both are refused.
        QTest::newRow("point into empty cell becomes 0.") << P << 2 << "" << "." << true << "0.";
        QTest::newRow("comma into empty cell becomes 0.") << D << 1 << "" << "," << true << "0.";
        QTest::newRow("second point refused") << S << 1 << "2.5" << "." << true << "2.5";
        QTest::newRow("second point as comma refused") << S << 1 << "2.5" << "," << true << "2.5";
        QTest::newRow("digit after one decimal") << S << 1 << "2.5" << "7" << false << "2.57";
        // In horizontal loads "2.123" takes a fourth decimal, but "2.1234" refuses a fifth,
        // another point and, in column 3, a minus; Backspace and Delete still pass.
        QTest::newRow("fourth decimal passes") << H << 2 << "2.123" << "4" << false << "2.1234";
        QTest::newRow("fifth decimal refused") << H << 2 << "2.1234" << "5" << true << "2.1234";
        QTest::newRow("point refused at four decimals") << H << 2 << "2.1234" << "." << true << "2.1234";
        QTest::newRow("minus refused at four decimals") << H << 3 << "2.1234" << "-" << true << "2.1234";
        QTest::newRow("backspace passes at four decimals") << H << 2 << "2.1234" << KeyText::Backspace << false
                                                           << "2.123";
        QTest::newRow("delete passes at four decimals") << H << 2 << "2.1234" << KeyText::Delete << false
                                                        << "2.1234";
        QTest::newRow("comma is typed as point") << P << 1 << "12" << "," << true << "12.";
        QTest::newRow("digit after half-typed 0.") << P << 1 << "0." << "5" << false << "0.5";
        // A minus is taken into an empty cell of supports column 3 and of horizontal-load columns
        // 1 to 3, but refused after a digit; supports column 1, point loads and distributed loads
        // refuse it outright.
        QTest::newRow("supports height takes minus into empty") << S << 3 << "" << "-" << false << "-";
        QTest::newRow("supports position refuses minus") << S << 1 << "" << "-" << true << "";
        QTest::newRow("supports height refuses minus after digit") << S << 3 << "1" << "-" << true << "1";
        QTest::newRow("horizontal force takes minus") << H << 1 << "" << "-" << false << "-";
        QTest::newRow("horizontal position takes minus") << H << 2 << "" << "-" << false << "-";
        QTest::newRow("horizontal height takes minus") << H << 3 << "" << "-" << false << "-";
        QTest::newRow("point after minus") << H << 3 << "-" << "." << false << "-.";
        QTest::newRow("point loads refuse minus") << P << 1 << "" << "-" << true << "";
        QTest::newRow("distributed loads refuse minus") << D << 3 << "" << "-" << true << "";
        // Characters that cannot be part of a plain decimal number are swallowed, exponent letters
        // and a leading plus included.
        QTest::newRow("letter refused") << P << 2 << "1" << "a" << true << "1";
        QTest::newRow("plus refused") << H << 1 << "" << "+" << true << "";
        QTest::newRow("blank refused") << S << 1 << "1" << " " << true << "1";
        QTest::newRow("exponent letter refused") << D << 2 << "1" << "e" << true << "1";
        // The empty key stands for keys without text, which go to the editor untouched.
        QTest::newRow("arrow keys are the editor's") << S << 1 << "2.1234" << "" << false << "2.1234";
    }
    void cellKey()
    {
        QFETCH(InputTable, table);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, handled);
        QFETCH(QString, result);
        // A row count of 3 and row 1 put the caret in a middle row, so no table edge affects the
        // decision.
        const KeyDecision decision = CellKeyDown(table, 3, 1, column, text, key);
        QCOMPARE(decision.handled(), handled);
        // None of these keys navigates, so no cell may be opened here.
        QVERIFY(decision.action != KeyDecision::OpenCell);
        QCOMPARE(typedAtEnd(text, decision, key), result);
    }

    // Tab moves to the next editable column of the same row and wraps to the first; Return moves
    // to the same column of the next row and wraps to row 0.
    void cellMoves_data()
    {
        QTest::addColumn<InputTable>("table");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");

        // Supports jump from column 1 straight to 3 because column 2 is not editable (see
        // editableColumns).
        QTest::newRow("supports tab 1 to 3") << S << 3 << 1 << 1 << KeyText::Tab << 1 << 3;
        QTest::newRow("supports tab 3 back to 1") << S << 3 << 1 << 3 << KeyText::Tab << 1 << 1;
        QTest::newRow("point loads tab 1 to 2") << P << 3 << 2 << 1 << KeyText::Tab << 2 << 2;
        QTest::newRow("point loads tab 2 back to 1") << P << 3 << 0 << 2 << KeyText::Tab << 0 << 1;
        QTest::newRow("horizontal tab 3 back to 1") << H << 3 << 1 << 3 << KeyText::Tab << 1 << 1;
        QTest::newRow("distributed tab 2 to 3") << D << 3 << 1 << 2 << KeyText::Tab << 1 << 3;
        QTest::newRow("distributed tab 3 back to 1") << D << 3 << 1 << 3 << KeyText::Tab << 1 << 1;
        QTest::newRow("return to next row") << D << 3 << 0 << 2 << KeyText::Return << 1 << 2;
        // In the last of 3 rows Return wraps to row 0; with a single row it stays on row 0.
        QTest::newRow("return in last row to first") << S << 3 << 2 << 3 << KeyText::Return << 0 << 3;
        QTest::newRow("return in only row stays") << P << 1 << 0 << 1 << KeyText::Return << 0 << 1;
    }
    void cellMoves()
    {
        QFETCH(InputTable, table);
        QFETCH(int, rowCount);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        // The text does not matter: a full cell still moves on.
        const KeyDecision decision = CellKeyDown(table, rowCount, row, column, QStringLiteral("2.1234"), key);
        // Navigation counts as handled and carries the target cell in row and column.
        QCOMPARE(decision.action, KeyDecision::OpenCell);
        QVERIFY(decision.handled());
        QCOMPARE(decision.row, toRow);
        QCOMPARE(decision.column, toColumn);
    }

    // The span field keeps its own rules: no decimal limit, no minus, no separator into an empty
    // field, and Delete and Tab are refused while Backspace and Return pass.
    void spanKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("result");

        QTest::newRow("second point refused") << "8.5" << "." << true << "8.5";
        QTest::newRow("digit passes") << "8.5" << "3" << false << "8.53";
        QTest::newRow("no decimal limit") << "8.5555" << "5" << false << "8.55555";
        QTest::newRow("minus refused") << "8.5" << "-" << true << "8.5";
        QTest::newRow("comma refused with a point") << "8.5" << "," << true << "8.5";
        QTest::newRow("forward delete refused") << "8.5" << KeyText::Delete << true << "8.5";
        QTest::newRow("backspace passes") << "8.5" << KeyText::Backspace << false << "8.";
        QTest::newRow("return passes") << "8.5" << KeyText::Return << false << "8.5";
        QTest::newRow("tab refused") << "8.5" << KeyText::Tab << true << "8.5";
        QTest::newRow("letter refused") << "8" << "x" << true << "8";
        QTest::newRow("point refused in empty field") << "" << "." << true << "";
        QTest::newRow("comma refused in empty field") << "" << "," << true << "";
        QTest::newRow("digit into empty field") << "" << "5" << false << "5";
        QTest::newRow("point after whole number") << "8" << "." << false << "8.";
        // With no point yet, a comma is handled and inserted as a point, unlike the refused comma
        // after "8.5".
        QTest::newRow("comma is typed as point") << "8" << "," << true << "8.";
    }
    void spanKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, handled);
        QFETCH(QString, result);
        // The span field needs no table, row or column, only its text and the key.
        const KeyDecision decision = SpanFieldKeyDown(text, key);
        QCOMPARE(decision.handled(), handled);
        QCOMPARE(typedAtEnd(text, decision, key), result);
    }

    // KeyTextOf names Tab, Return (keypad Enter too), Delete and Backspace by their KeyText
    // constants and passes printable text on as it is. Keys without usable text, such as arrows,
    // Escape or a control character from a shortcut, give an empty string.
    void keyTexts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("eventText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << KeyText::Tab;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "\r" << KeyText::Return;
        // Delete is recognised by its key code although the event carries no text.
        QTest::newRow("delete without text") << int(Qt::Key_Delete) << "" << KeyText::Delete;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << KeyText::Backspace;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << "";
        QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << "";
        QTest::newRow("paste shortcut") << int(Qt::Key_V) << "\x16" << "";
        QTest::newRow("digit") << int(Qt::Key_5) << "5" << "5";
        QTest::newRow("comma") << int(Qt::Key_Comma) << "," << ",";
    }
    void keyTexts()
    {
        QFETCH(int, key);
        QFETCH(QString, eventText);
        QFETCH(QString, expected);
        QCOMPARE(KeyTextOf(key, eventText), expected);
    }

    // Column 0 of horizontal loads and column 4 of distributed loads are not editable; the heading
    // checks pin the exact text of column 3 in three tables.
    void editableColumns()
    {
        // The supports' editable columns are not contiguous: the reaction is shown, never typed.
        QVERIFY(IsEditableColumn(S, 1));
        QVERIFY(!IsEditableColumn(S, 2));
        QVERIFY(IsEditableColumn(S, 3));
        QVERIFY(IsEditableColumn(P, 1));
        QVERIFY(!IsEditableColumn(H, 0));
        QVERIFY(!IsEditableColumn(D, 4));
        QCOMPARE(RulesOf(H).headings.at(3), QStringLiteral("Achse Z)"));
        QCOMPARE(RulesOf(S).headings.at(3), QStringLiteral("Achse Z"));
        QCOMPARE(RulesOf(D).headings.at(3), QStringLiteral("Länge (m)"));
    }
};

// Runs the tests without creating a QApplication; the moc include below builds the Q_OBJECT class
// defined in this file.
QTEST_APPLESS_MAIN(TestEditingKeys)
#include "tst_editingkeys.moc"
