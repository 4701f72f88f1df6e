// Where the controls of the main window stand: at the design size, when the
// window is resized, and in which order the keyboard focus visits them.

#include "windowtesting.h"

#include "window/form.h"
#include "window/listbox.h"
#include "window/toolbar1.h"
#include "window/window1.h"

#include <memory>

// Every slot works on one shared window, and Qt Test runs the slots in the order they are
// declared, so each test that resizes the window must put it back to the design size 1408x800 or
// leave a size that the next test sets again.
class TestLayout : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and destroyed in cleanupTestCase; the tests share its size and
    // focus state.
    std::unique_ptr<Window1> m_window;

private slots:
    void initTestCase()
    {
        WindowTesting::useProgramStyle();
        m_window = std::make_unique<Window1>();
        // Geometry is only compared once the window is shown; if showWindow fails, every later
        // test would read meaningless positions.
        QVERIFY(WindowTesting::showWindow(*m_window));
    }

    void cleanupTestCase() { m_window.reset(); }

    void designSize()
    {
        WindowTesting::resizeControlArea(*m_window, QSize(1408, 800));
        // 1100x800 is the smallest the control area may get; the narrow rows in anchors_data use
        // exactly this width.
        QCOMPARE(WindowTesting::controlArea(*m_window)->minimumSize(), QSize(1100, 800));
        // The toolbar lies above the control area, whose top is the controls' y = 0.
        QVERIFY(m_window->Toolbar11()->geometry().bottom() < WindowTesting::controlArea(*m_window)->y());
        // Every recorded control except the toolbar must stand at its recorded rectangle at the
        // design size; the toolbar is checked above only by lying above the control area.
        for (const ControlRecord& record : FormControls()) {
            if (record.kind == ControlKind::Toolbar)
                continue;
            QWidget* control = m_window->controlByName(QString::fromUtf8(record.name));
            QCOMPARE(WindowTesting::windowRect(*m_window, control),
                     QRect(record.left, record.top, record.width, record.height));
        }
    }

    void neverSmallerThanMinimum()
    {
        // 900x500 is smaller than the minimum in both directions; qWait lets the resize settle
        // before the control area is measured, and it must still be 1100x800.
        m_window->resize(900, 500);
        QTest::qWait(20);
        QCOMPARE(WindowTesting::controlArea(*m_window)->size(), QSize(1100, 800));
        // Puts the design size back for the tests that follow.
        WindowTesting::resizeControlArea(*m_window, QSize(1408, 800));
    }

    void anchors_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");

        // at(area) returns a row adder bound to that size, so each row tag starts with the size,
        // e.g. "1700x1000 canvas grows".
        const auto at = [](QSize area) {
            return [area](const char* tag, const char* name, QRect expected) {
                QTest::addRow("%dx%d %s", area.width(), area.height(), tag)
                    << area << QString::fromUtf8(name) << expected;
            };
        };

        // 292 wider and 200 taller than the design size.
        const auto big = at({1700, 1000});
        // Controls that grow keep their x and add the size difference: width 1138 = 846 + 292, and
        // height 989 = 789 + 200 at the design size.
        big("result panel grows", "TabPanel2", {552, 0, 1138, 989});
        big("canvas grows", "Canvas1", {561, 72, 1120, 905});
        big("log grows", "txtDebug", {561, 207, 1121, 769});
        // Right-anchored controls move by the width difference: x 1405 = 1113 + 292 here, and 805
        // = 1113 - 308 in the narrow rows.
        big("timber group follows the right edge", "GroupBox1", {1405, 38, 265, 115});
        big("its class popup with it", "PopupMenu5", {1414, 61, 119, 22});
        big("its height popup with it", "PopupMenuHolzBalkenHöhe", {1579, 95, 80, 22});
        big("its button with it", "Button13", {1509, 120, 150, 22});
        big("its label with it", "Label13", {1552, 95, 26, 20});
        big("log font size follows the right edge", "PopupMenuLogSchriftGrösse", {1590, 165, 80, 30});
        big("its label with it", "Label8", {1462, 165, 116, 30});
        // Left- and top-anchored controls keep their design rectangle whatever the size.
        big("steel group stays", "GroupBox4", {572, 38, 257, 103});
        big("steel popup stays", "PopupMenuMindeststreckgrenze", {735, 74, 80, 21});
        big("decimals stay", "PopupMenuDezimalStellen", {957, 30, 80, 30});
        big("span field stays", "TextFieldStreckenLänge", {30, 37, 168, 30});
        big("supports table stays", "ListBox2", {20, 116, 510, 124});
        big("supports button stays", "Button2", {439, 252, 80, 20});
        // Anchored at top and bottom, the panel keeps y 296 and grows by the height difference:
        // 664 = 464 + 200.
        big("load panel grows down", "TabPanel1", {10, 296, 530, 664});
        big("point loads grow down", "ListBox1", {20, 334, 510, 576});
        big("horizontal loads grow down", "ListBox3", {20, 334, 510, 576});
        big("distributed loads grow down", "ListBox4", {20, 334, 510, 576});
        // Bottom-anchored buttons move down by 200: y 926 = 726 + 200; the narrow rows show the
        // design value 726.
        big("insert follows the bottom", "Button1", {437, 926, 80, 20});
        big("delete all follows the bottom", "Button7", {20, 926, 90, 20});
        big("page 2 delete follows the bottom", "Button5", {345, 926, 80, 20});
        big("page 3 insert follows the bottom", "Button11", {437, 926, 80, 20});
        big("dimension lines follow the bottom", "CheckBoxVertikalKräfte", {190, 926, 145, 20});
        big("footer follows the bottom", "Label9", {20, 972, 474, 17});
        big("separator spans the width", "ToolbarSeparator", {0, 0, 1700, 2});

        // 308 narrower than the design size, at the design height.
        const auto narrow = at({1100, 800});
        // At the design height nothing moves vertically, so only widths and right-edge x values
        // change: 538 = 846 - 308.
        narrow("result panel shrinks", "TabPanel2", {552, 0, 538, 789});
        narrow("canvas shrinks", "Canvas1", {561, 72, 520, 705});
        narrow("log shrinks", "txtDebug", {561, 207, 521, 569});
        narrow("timber group follows the right edge", "GroupBox1", {805, 38, 265, 115});
        narrow("its width popup with it", "PopupMenuHolzBalkenBreite", {979, 61, 80, 22});
        narrow("its button with it", "Button13", {909, 120, 150, 22});
        narrow("log font size follows the right edge", "PopupMenuLogSchriftGrösse", {990, 165, 80, 30});
        narrow("drawing font size stays", "PopupMenuGrafikSchriftGrösse", {718, 30, 80, 30});
        narrow("load panel stays", "TabPanel1", {10, 296, 530, 464});
        narrow("point loads stay", "ListBox1", {20, 334, 510, 376});
        narrow("insert stays", "Button8", {437, 726, 80, 20});
        narrow("footer stays", "Label9", {20, 772, 474, 17});
        narrow("separator spans the width", "ToolbarSeparator", {0, 0, 1100, 2});
    }

    void anchors()
    {
        QFETCH(QSize, area);
        QFETCH(QString, name);
        QFETCH(QRect, expected);

        // Rows with the same area repeat the resize; the rectangle expected depends only on the
        // area, not on the size that came before.
        WindowTesting::resizeControlArea(*m_window, area);
        QWidget* control = m_window->controlByName(name);
        QVERIFY(control);
        QCOMPARE(WindowTesting::windowRect(*m_window, control), expected);
    }

    // Going to 1700x1000 and back must return exactly to the design rectangles, with no drift:
    // PopupMenu5 x 1122 = 1414 - 292, and ListBox4 height 376 = 576 - 200.
    void backToDesignSize()
    {
        WindowTesting::resizeControlArea(*m_window, QSize(1700, 1000));
        WindowTesting::resizeControlArea(*m_window, QSize(1408, 800));
        QCOMPARE(WindowTesting::windowRect(*m_window, m_window->PopupMenu5()), QRect(1122, 61, 119, 22));
        QCOMPARE(WindowTesting::windowRect(*m_window, m_window->ListBox4()), QRect(20, 334, 510, 376));
    }

    // Each row lists names that must follow one another in the filtered focus chain, beginning at
    // the row's first name.
    void tabOrder_data()
    {
        QTest::addColumn<QStringList>("sequence");

        QTest::newRow("supports group, then the span field")
            << QStringList{"ListBox2", "Button2", "Button3", "CheckBoxDrehpunkt", "CheckBoxAuflager",
                           "TextFieldStreckenLänge"};
        QTest::newRow("point loads page")
            << QStringList{"Button1", "Button4", "Button7", "ListBox1", "CheckBoxVertikalKräfte"};
        QTest::newRow("horizontal loads page")
            << QStringList{"Button5", "Button9", "ListBox3", "Button8", "CheckBoxHorizontalKräfte"};
        QTest::newRow("distributed loads page")
            << QStringList{"Button6", "Button10", "Button11", "ListBox4", "CheckBoxStreckenlasten"};
        QTest::newRow("steel group") << QStringList{"PopupMenuMindeststreckgrenze", "Button12"};
        QTest::newRow("timber group")
            << QStringList{"PopupMenu5", "PopupMenuHolzBalkenBreite", "Button13", "PopupMenuHolzBalkenHöhe"};
    }

    // Walks the whole focus chain once, starting at the sequence's first control and stopping when
    // it comes back to it, so the start control is the chain's first entry.
    void tabOrder()
    {
        QFETCH(QStringList, sequence);

        // The registered controls that take the focus by Tab, in focus-chain order.
        QStringList chain;
        QWidget* start = m_window->controlByName(sequence.first());
        QWidget* next = start;
        do {
            const QString name = next->objectName();
            // Keeps only widgets registered under their own objectName and accepting Tab focus;
            // inner widgets such as viewports or embedded editors fail the identity check and are
            // skipped.
            if (m_window->controlByName(name) == next && (next->focusPolicy() & Qt::TabFocus))
                chain.append(name);
            next = next->nextInFocusChain();
        } while (next != start);
        // Only the chain's first entries are compared, so controls reached after the listed ones
        // do not matter.
        QCOMPARE(chain.mid(0, sequence.size()), sequence);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
