// Every event of the form's controls reaches the window's handler named after
// that control and event, and only user actions raise them.

#include "windowtesting.h"

#include "window/controls.h"
#include "window/listbox.h"
#include "window/toolbar1.h"
#include "window/window1.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QWheelEvent>

#include <functional>

// Records the name of every handler that runs.
class RecordingWindow : public Window1
{
public:
    QStringList calls;

// Each generated override appends its own name and returns a value-initialised result: false for
// the bool handlers and nothing for the void ones. A test can therefore compare the whole ordered
// list against what it expects.
#define RECORD(result, name, ...)                                                                                      \
    result name(__VA_ARGS__) override                                                                                  \
    {                                                                                                                  \
        calls.append(QStringLiteral(#name));                                                                           \
        return result();                                                                                               \
    }
// Pastes the table name onto the eight table events, so that RECORD_TABLE(ListBox3) yields
// overrides such as ListBox3_CellKeyDown. tableHandlers lists the same eight names for the
// comparison.
#define RECORD_TABLE(table)                                                                                            \
    RECORD(void, table##_CellAction, int, int)                                                                        \
    RECORD(bool, table##_CellPressed, int, int, int, int)                                                             \
    RECORD(bool, table##_MouseWheel, const QWheelEvent&)                                                              \
    RECORD(void, table##_CellTextChanged, int, int)                                                                   \
    RECORD(bool, table##_PaintCellBackground, QPainter&, int, int, const QRect&)                                      \
    RECORD(bool, table##_PaintCellText, QPainter&, int, int, QStyleOptionViewItem&)                                   \
    RECORD(bool, table##_HeaderPressed, int)                                                                          \
    RECORD(bool, table##_CellKeyDown, int, int, const QKeyEvent&)

    // PopupMenu5 gets only a selection handler here, unlike the three other popups. Its row below
    // therefore expects no wheel call. The two timber popups are written out by hand after the
    // macros.
    RECORD(void, Canvas1_Paint, QPainter&)
    RECORD(void, Button12_Pressed)
    RECORD(void, PopupMenu5_SelectionChanged, int)
    RECORD(void, Button13_Pressed)
    RECORD(void, PopupMenuLogSchriftGroesse_SelectionChanged, int)
    RECORD(bool, PopupMenuLogSchriftGroesse_MouseWheel, const QWheelEvent&)
    RECORD(void, PopupMenuGrafikSchriftGroesse_SelectionChanged, int)
    RECORD(bool, PopupMenuGrafikSchriftGroesse_MouseWheel, const QWheelEvent&)
    RECORD(void, PopupMenuDezimalStellen_SelectionChanged, int)
    RECORD(bool, PopupMenuDezimalStellen_MouseWheel, const QWheelEvent&)
    RECORD(void, Button14_Pressed)
    RECORD(void, TextFieldStreckenLaenge_TextChanged)
    RECORD(bool, TextFieldStreckenLaenge_KeyDown, const QKeyEvent&)
    RECORD(bool, TextFieldStreckenLaenge_MouseWheel, const QWheelEvent&)
    RECORD_TABLE(ListBox1)
    RECORD_TABLE(ListBox2)
    RECORD_TABLE(ListBox3)
    RECORD_TABLE(ListBox4)
    RECORD(void, Button1_Pressed)
    RECORD(void, Button2_Pressed)
    RECORD(void, Button3_Pressed)
    RECORD(void, Button4_Pressed)
    RECORD(void, Button5_Pressed)
    RECORD(void, Button6_Pressed)
    RECORD(void, Button7_Pressed)
    RECORD(void, Button8_Pressed)
    RECORD(void, Button9_Pressed)
    RECORD(void, Button10_Pressed)
    RECORD(void, Button11_Pressed)
    RECORD(void, CheckBoxDrehpunkt_ValueChanged)
    RECORD(void, CheckBoxAuflager_ValueChanged)
    RECORD(void, CheckBoxStreckenlasten_ValueChanged)
    RECORD(void, CheckBoxVertikalKraefte_ValueChanged)
    RECORD(void, CheckBoxHorizontalKraefte_ValueChanged)
    RECORD(void, Toolbar11_Pressed, QAction*)
    RECORD(void, Toolbar11_MenuItemSelected, QAction*, QAction*)
    RECORD(void, Event_Closing)
#undef RECORD_TABLE
#undef RECORD

    // The timber size popups as documented: choosing one size clears the other.
    void PopupMenuHolzBalkenBreite_SelectionChanged(int) override
    {
        // The name is recorded before the other popup is cleared, so the list shows the order in
        // which the handlers ran.
        calls.append(QStringLiteral("PopupMenuHolzBalkenBreite_SelectionChanged"));
        // The clear is made by the program rather than by the user. As
        // programChangesRaiseNoSelectionChanged checks, it raises no SelectionChanged, so the
        // other handler does not run in turn.
        PopupMenuHolzBalkenHoehe()->setCurrentIndex(-1);
    }
    void PopupMenuHolzBalkenHoehe_SelectionChanged(int) override
    {
        calls.append(QStringLiteral("PopupMenuHolzBalkenHoehe_SelectionChanged"));
        PopupMenuHolzBalkenBreite()->setCurrentIndex(-1);
    }
};

using Trigger = std::function<void(RecordingWindow&)>;
// Registers the callback type so that a QTest data column can hold a trigger for each row.
Q_DECLARE_METATYPE(Trigger)

namespace {

// Sends one wheel step upwards (delta 120) at the control's centre. sendEvent delivers it straight
// to that control without any spontaneous flag.
void turnWheel(QWidget* control)
{
    // The position is in the control's own coordinates. The global position is derived from it so
    // that both describe the same point.
    const QPointF inside(control->width() / 2.0, control->height() / 2.0);
    QWheelEvent wheel(inside, control->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

// Raises every table event in the same order as tableHandlers names them, so the recorded calls
// compare equal as a list. The first two events are emitted as signals. The press, key and paint
// entries are called directly on the table.
void exerciseTable(ListBox* table)
{
    emit table->cellAction(0, 1);
    emit table->cellTextChanged(0, 1);
    table->cellPressed(0, 1, 2, 3);
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    table->cellKeyDown(0, 1, key);
    turnWheel(table->viewport());
    // A press near the top-left corner of the header's viewport lands on the first section and is
    // expected to reach HeaderPressed.
    QTest::mousePress(table->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The image only supplies a paint device for the painter. The two paint calls then draw into a
    // 10 by 10 area.
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    table->paintCellBackground(painter, 0, 1, QRect(0, 0, 10, 10));
    QStyleOptionViewItem option;
    table->paintCellText(painter, 0, 1, option);
}

// Builds names such as "ListBox2_CellPressed" in the order that exerciseTable raises them.
QStringList tableHandlers(const QString& table)
{
    QStringList names;
    for (const char* event : {"CellAction", "CellTextChanged", "CellPressed", "CellKeyDown", "MouseWheel",
                              "HeaderPressed", "PaintCellBackground", "PaintCellText"})
        names.append(table + u'_' + QString::fromLatin1(event));
    return names;
}

} // namespace

class TestBindings : public QObject
{
    Q_OBJECT

private slots:
    // Sets the style before any window of this test is built, as useProgramStyle requires.
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void constructionRunsNoHandler()
    {
        RecordingWindow window;
        // Delivers any posted events, so that a handler queued during construction would also show
        // up in the list.
        QCoreApplication::processEvents();
        QVERIFY2(window.calls.isEmpty(), qPrintable(window.calls.join(u',')));
    }

    // Each row pairs a trigger with the exact ordered list of handler names it must produce, and
    // nothing else.
    void eventsReachTheirHandlers_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<QStringList>("expected");

        // Emits clicked() on the button found by its object name. For example, "Button7" must
        // produce exactly "Button7_Pressed".
        const auto press = [](const char* button) {
            QTest::newRow(button) << Trigger([button](RecordingWindow& w) {
                emit w.control<QPushButton>(QString::fromUtf8(button))->clicked();
            }) << QStringList{QString::fromUtf8(button) + QStringLiteral("_Pressed")};
        };
        for (const char* button : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7",
                                   "Button8", "Button9", "Button10", "Button11", "Button12", "Button13", "Button14"})
            press(button);

        // Object names carry umlauts while handler names spell them out. The lambda therefore
        // takes both, for example "CheckBoxVertikalKräfte" and
        // "CheckBoxVertikalKraefte_ValueChanged".
        const auto toggle = [](const char* box, const char* handler) {
            QTest::newRow(box) << Trigger([box](RecordingWindow& w) {
                w.control<QCheckBox>(QString::fromUtf8(box))->toggle();
            }) << QStringList{QString::fromUtf8(handler)};
        };
        toggle("CheckBoxDrehpunkt", "CheckBoxDrehpunkt_ValueChanged");
        toggle("CheckBoxAuflager", "CheckBoxAuflager_ValueChanged");
        toggle("CheckBoxStreckenlasten", "CheckBoxStreckenlasten_ValueChanged");
        toggle("CheckBoxVertikalKräfte", "CheckBoxVertikalKraefte_ValueChanged");
        toggle("CheckBoxHorizontalKräfte", "CheckBoxHorizontalKraefte_ValueChanged");

        // A user's choice by key, then a turn of the wheel.
        const auto choose = [](const char* popup, const char* selection, const char* wheel) {
            QStringList expected{QString::fromUtf8(selection)};
            // An empty wheel name means that no MouseWheel handler is expected, as with
            // PopupMenu5.
            if (*wheel)
                expected.append(QString::fromUtf8(wheel));
            QTest::newRow(popup) << Trigger([popup](RecordingWindow& w) {
                PopupMenu* menu = w.control<PopupMenu>(QString::fromUtf8(popup));
                // The Down key moves the selection as a user would, so SelectionChanged is
                // expected before the wheel call.
                QTest::keyClick(menu, Qt::Key_Down);
                turnWheel(menu);
            }) << expected;
        };
        choose("PopupMenu5", "PopupMenu5_SelectionChanged", "");
        choose("PopupMenuLogSchriftGrösse", "PopupMenuLogSchriftGroesse_SelectionChanged",
               "PopupMenuLogSchriftGroesse_MouseWheel");
        choose("PopupMenuGrafikSchriftGrösse", "PopupMenuGrafikSchriftGroesse_SelectionChanged",
               "PopupMenuGrafikSchriftGroesse_MouseWheel");
        choose("PopupMenuDezimalStellen", "PopupMenuDezimalStellen_SelectionChanged",
               "PopupMenuDezimalStellen_MouseWheel");

        // One typed digit must reach KeyDown before TextChanged; the wheel turn that follows comes
        // last.
        QTest::newRow("TextFieldStreckenLänge") << Trigger([](RecordingWindow& w) {
            QTest::keyClick(w.TextFieldStreckenLaenge(), Qt::Key_1);
            turnWheel(w.TextFieldStreckenLaenge());
        }) << QStringList{"TextFieldStreckenLaenge_KeyDown", "TextFieldStreckenLaenge_TextChanged",
                          "TextFieldStreckenLaenge_MouseWheel"};

        for (const char* table : {"ListBox1", "ListBox2", "ListBox3", "ListBox4"})
            QTest::newRow(table) << Trigger([table](RecordingWindow& w) {
                exerciseTable(w.control<ListBox>(QString::fromUtf8(table)));
            }) << tableHandlers(QString::fromUtf8(table));

        // Rendering the canvas into a pixmap makes it paint once, which raises exactly one
        // Canvas1_Paint.
        QTest::newRow("Canvas1") << Trigger([](RecordingWindow& w) { w.Canvas1()->grab(); })
                                 << QStringList{"Canvas1_Paint"};
        // Triggering a plain tool item raises Pressed. Triggering the first entry of
        // ToolItemLagerLasten's menu raises MenuItemSelected with the item and the entry.
        QTest::newRow("Toolbar11") << Trigger([](RecordingWindow& w) {
            Toolbar1* toolbar = w.Toolbar11();
            toolbar->ToolItemExportieren->trigger();
            toolbar->ToolItemLagerLasten->menu<QMenu*>()->actions().constFirst()->trigger();
        }) << QStringList{"Toolbar11_Pressed", "Toolbar11_MenuItemSelected"};
        QTest::newRow("closing") << Trigger([](RecordingWindow& w) {
            QVERIFY(WindowTesting::showWindow(w));
            // Showing the window already runs handlers such as the first paint. The list is
            // emptied so that only the call raised by close() remains.
            w.calls.clear(); // the first paint
            w.close();
        }) << QStringList{"Event_Closing"};
    }

    void eventsReachTheirHandlers()
    {
        QFETCH(Trigger, trigger);
        QFETCH(QStringList, expected);

        // A fresh window for every row keeps the calls of one trigger apart from those of the
        // others.
        RecordingWindow window;
        trigger(window);
        QCOMPARE(window.calls, expected);
    }

    void toolbarHandlersGetTheItemAndEntry()
    {
        // Replaces the two recording overrides to capture the arguments. The item is identified by
        // its object name and the entry by its text.
        struct Window : RecordingWindow
        {
            QStringList seen;
            void Toolbar11_Pressed(QAction* item) override { seen.append(item->objectName()); }
            void Toolbar11_MenuItemSelected(QAction* item, QAction* entry) override
            {
                seen.append(item->objectName() + QStringLiteral(": ") + entry->text());
            }
        } window;
        Toolbar1* toolbar = window.Toolbar11();
        toolbar->ToolItemImportieren->trigger();
        // The entry at index 1 of the menu must arrive with its item. The expected object name is
        // "ToolItemSchnittVerläufe", with an umlaut, even though the member is spelled without
        // one.
        toolbar->ToolItemSchnittVerlaeufe->menu<QMenu*>()->actions().at(1)->trigger();
        QCOMPARE(window.seen, (QStringList{QStringLiteral("ToolItemImportieren"),
                                           QStringLiteral("ToolItemSchnittVerläufe: Momentenverlauf anzeigen")}));
    }

    // Changes made by code raise no handler: two popup selections, a new row, a check in column 4
    // and a cell text in ListBox2.
    void programChangesRaiseNoSelectionChanged()
    {
        RecordingWindow window;
        window.PopupMenu5()->setCurrentIndex(3);
        window.PopupMenuDezimalStellen()->setCurrentIndex(5);
        window.ListBox2()->addRow({QStringLiteral("Az1"), QStringLiteral("1")});
        window.ListBox2()->setCellCheck(0, 4, true);
        window.ListBox2()->setCellText(0, 2, QStringLiteral("12.5"));
        QVERIFY2(window.calls.isEmpty(), qPrintable(window.calls.join(u',')));
    }

    void timberSizesClearEachOtherWithoutCascade()
    {
        RecordingWindow window;
        PopupMenu* width = window.PopupMenuHolzBalkenBreite();
        PopupMenu* height = window.PopupMenuHolzBalkenHoehe();

        // Starting from no selection, one Down key selects index 0, shown as "60". The width popup
        // keeps its index of -1.
        QTest::keyClick(height, Qt::Key_Down);
        QCOMPARE(height->currentIndex(), 0);
        QCOMPARE(height->selectedText(), QStringLiteral("60"));
        QCOMPARE(width->currentIndex(), -1);
        QCOMPARE(width->selectedText(), QString());

        QTest::keyClick(width, Qt::Key_Down);
        QCOMPARE(width->currentIndex(), 0);
        QCOMPARE(height->currentIndex(), -1);
        // Only two calls are recorded, because each handler's clearing of the other popup does not
        // call back into it.
        QCOMPARE(window.calls, (QStringList{QStringLiteral("PopupMenuHolzBalkenHoehe_SelectionChanged"),
                                            QStringLiteral("PopupMenuHolzBalkenBreite_SelectionChanged")}));
    }
};

// QTEST_MAIN supplies the application object and runs the slots. The moc include is needed because
// this source file declares the Q_OBJECT class.
QTEST_MAIN(TestBindings)
#include "tst_bindings.moc"
