/*
 * Drives a Window1 built with FakeDialogs through its toolbar: choosing entries in the drop-down
 * menus of ToolItemLagerLasten and ToolItemSchnittVerlaeufe, pressing ToolItemDebug, and opening
 * and closing the window. Entries are picked by text through choose, which triggers the matching
 * action and flushes deferred deletions before the next step. After each choice the tests read
 * back the window's public switches, the entry texts flipping between verbergen and anzeigen, the
 * four dimension check boxes and, where they apply, the log, the current tab and the reaction
 * column. Window2 is checked through its static instance and isOpen.
 */
#include "fakedialogs.h"
#include "model/readers.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/toolbar1.h"
#include "window/window1.h"
#include "window/window2.h"
#include "windowtesting.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

// The toolbar's display switches, the debugging toggle and the window's opening and closing.
class TestToolbarHandlers : public QObject
{
    Q_OBJECT

    static QStringList entries(QAction* item)
    {
        QStringList texts;
        // Reads the menu currently attached to the action, so each call sees the menu as last
        // built.
        for (const QAction* entry : item->menu<QMenu*>()->actions())
            texts.append(entry->text());
        return texts;
    }
    static void choose(QAction* item, const QString& text)
    {
        // The first entry whose text matches exactly is triggered.
        for (QAction* entry : item->menu<QMenu*>()->actions()) {
            if (entry->text() == text) {
                entry->trigger();
                // Flushing deferred deletions lets objects the handler scheduled for deletion,
                // such as a replaced menu, go before the next step.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return;
            }
        }
        // Reached only when no entry matched; the failure names the missing text.
        QFAIL(qPrintable(QStringLiteral("no entry ") + text));
    }
    static QList<bool> dimensionBoxes(const Window1& window)
    {
        // The four dimension boxes in a fixed order, which the expected lists follow.
        return {window.CheckBoxAuflager()->isChecked(), window.CheckBoxVertikalKraefte()->isChecked(),
                window.CheckBoxStreckenlasten()->isChecked(), window.CheckBoxHorizontalKraefte()->isChecked()};
    }

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void singleEntryTogglesItsSwitchAndRecalculates()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        for (const auto& [name, position] : {std::pair{"A", "0"}, std::pair{"B", "8.5"}}) {
            const int row = window.ListBox2()->addRow({name, position, "", "0"});
            window.ListBox2()->setCellCheck(row, SupportColumn::Roller, false);
            window.ListBox2()->setCellCheck(row, SupportColumn::Pivot, false);
        }
        // Pre-filled text lets the later startsWith check show that the log was rewritten.
        window.txtDebug()->setPlainText(QStringLiteral("Stahlträger-Log"));
        // Starting on tab 1 lets the check below show that the choice switched back to tab 0.
        window.TabPanel2()->setCurrentIndex(1);
        QAction* item = window.Toolbar11()->ToolItemLagerLasten;

        choose(item, QStringLiteral("Auflager verbergen"));

        // Hiding one kind flips only its own switch: LastenLager stays on, that entry turns to
        // anzeigen and the four boxes stay checked.
        QVERIFY(!window.AuflagerAnzeigen);
        QVERIFY(window.LastenLager);
        QCOMPARE(entries(item), (QStringList{"Auflager anzeigen", "Streckenlasten verbergen", "Einzellasten verbergen",
                                             "Alle verbergen"}));
        QCOMPARE(dimensionBoxes(window), (QList<bool>{true, true, true, true}));
        QCOMPARE(window.TabPanel2()->currentIndex(), 0);
        QVERIFY(window.txtDebug()->toPlainText().startsWith(QStringLiteral("∑V: A + B")));
        QCOMPARE(window.ListBox2()->cellText(0, SupportColumn::Reaction), QStringLiteral("0"));
    }

    void allEntriesSetSwitchesAndDimensionBoxes()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QAction* item = window.Toolbar11()->ToolItemLagerLasten;
        // The last entry follows LastenLager, so hiding a single kind leaves Alle verbergen in
        // place.
        choose(item, QStringLiteral("Streckenlasten verbergen"));
        QCOMPARE(entries(item).last(), QStringLiteral("Alle verbergen"));

        // Alle verbergen clears the three kinds and LastenLager together and unchecks every
        // dimension box; Alle anzeigen below sets them all back.
        choose(item, QStringLiteral("Alle verbergen"));
        QVERIFY(!window.AuflagerAnzeigen && !window.StreckenlastenAnzeigen && !window.EinzellastenAnzeigen);
        QVERIFY(!window.LastenLager);
        QCOMPARE(dimensionBoxes(window), (QList<bool>{false, false, false, false}));
        QCOMPARE(entries(item), (QStringList{"Auflager anzeigen", "Streckenlasten anzeigen", "Einzellasten anzeigen",
                                             "Alle anzeigen"}));

        choose(item, QStringLiteral("Alle anzeigen"));
        QVERIFY(window.AuflagerAnzeigen && window.StreckenlastenAnzeigen && window.EinzellastenAnzeigen);
        QVERIFY(window.LastenLager);
        QCOMPARE(dimensionBoxes(window), (QList<bool>{true, true, true, true}));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void diagramEntries()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QAction* item = window.Toolbar11()->ToolItemSchnittVerlaeufe;
        choose(item, QStringLiteral("Momentenverlauf anzeigen"));
        choose(item, QStringLiteral("Querkraftverlauf anzeigen"));
        QVERIFY(window.MomentenverlaufAnzeigen && window.QuerkraftverlaufAnzeigen);
        // The entries keep their fixed order, with Querkraftverlauf first although it was chosen
        // second.
        QCOMPARE(entries(item), (QStringList{"Querkraftverlauf verbergen", "Momentenverlauf verbergen"}));
        QVERIFY(window.AuflagerAnzeigen && window.LastenLager && !window.QuerkraftverlaufDebug);
    }

    void debugToggle()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QAction* debug = window.Toolbar11()->ToolItemDebug;
        // Calls the press handler directly: the first press turns the log switch on, opens Window2
        // and changes the text to Aus; the second undoes all three.
        window.Toolbar11_Pressed(debug);
        QVERIFY(window.QuerkraftverlaufDebug);
        QVERIFY(Window2::isOpen());
        QCOMPARE(debug->text(), QStringLiteral("Debug Querkraftverlauf Aus"));

        window.Toolbar11_Pressed(debug);
        QVERIFY(!window.QuerkraftverlaufDebug);
        QVERIFY(!Window2::isOpen());
        QCOMPARE(debug->text(), QStringLiteral("Debug Querkraftverlauf Ein"));

        // The user closed the debugging window while the log was on: the next press switches it off.
        window.Toolbar11_Pressed(debug);
        Window2::instance()->close();
        window.Toolbar11_Pressed(debug);
        QVERIFY(!window.QuerkraftverlaufDebug);
        QVERIFY(!Window2::isOpen());
    }

    void openingTitleAndClosing()
    {
        // Set before Event_Opening, which builds the title from it; the third component, a zero,
        // does not appear in the expected title.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.5.0.61"));
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        window.Event_Opening();
        QCOMPARE(window.windowTitle(), QStringLiteral("Quendrix - Version 2.5.61"));

        QVERIFY(WindowTesting::showWindow(window));
        // Makes sure a Window2 exists when the main window closes, so the check below shows that
        // closing takes it along.
        Window2::instance();
        window.close();
        QVERIFY(!Window2::isOpen());
    }
};

QTEST_MAIN(TestToolbarHandlers)
#include "tst_toolbarhandlers.moc"
