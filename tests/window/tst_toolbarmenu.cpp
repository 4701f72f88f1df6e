// The toolbar with its items, icons and drop-down menus, and the menu bar with
// its edit items acting on the focused text control.

#include "windowtesting.h"

#include "app/app.h"
#include "model/windowstate.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/menubar1.h"
#include "window/toolbar1.h"
#include "window/window1.h"

#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>

namespace {

// Separators become "-" so the expected lists show where they fall; every other action gives its
// text.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Expects the action to carry a menu.
QStringList menuTexts(const QAction* item)
{
    return texts(item->menu<QMenu*>()->actions());
}

} // namespace

class TestToolbarMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void toolbarItems()
    {
        // Constructing the window builds its toolbar; no showing is needed for these checks.
        const Window1 window;
        const Toolbar1* toolbar = window.Toolbar11();
        QCOMPARE(toolbar->parentWidget(), &window);
        QCOMPARE(window.toolBarArea(const_cast<Toolbar1*>(toolbar)), Qt::TopToolBarArea);

        QStringList names;
        for (const QAction* item : toolbar->actions())
            names.append(item->objectName());
        // The object name keeps the umlaut that the member name ToolItemSchnittVerlaeufe writes as
        // ae, so both spellings are checked.
        QCOMPARE(names, (QStringList{"ToolItemExportieren", "ToolItemImportieren", "ToolItem6",
                                     "ToolItemSchnittVerläufe", "ToolItemLagerLasten", "ToolItemDebug"}));
        QCOMPARE(toolbar->actions(),
                 (QList<QAction*>{toolbar->ToolItemExportieren, toolbar->ToolItemImportieren, toolbar->ToolItem6,
                                  toolbar->ToolItemSchnittVerlaeufe, toolbar->ToolItemLagerLasten,
                                  toolbar->ToolItemDebug}));
        // ToolItem6 carries the text Untitled, yet texts lists it as "-", so it is a separator.
        QCOMPARE(toolbar->ToolItem6->text(), QStringLiteral("Untitled"));
        QCOMPARE(texts(toolbar->actions()),
                 (QStringList{"Exportieren", "Importieren", "-", "Schnittverläufe", "Lager und Lasten",
                              "Debug Querkraftverlauf Ein"}));

        for (const QAction* item : toolbar->actions()) {
            // Checked over every item: only ToolItem6 lacks an icon and only ToolItemDebug starts
            // disabled.
            QCOMPARE(item->icon().isNull(), item == toolbar->ToolItem6);
            QCOMPARE(item->isEnabled(), item != toolbar->ToolItemDebug);
        }
        QVERIFY(toolbar->ToolItemDebug->isCheckable() && !toolbar->ToolItemDebug->isChecked());
        QVERIFY(toolbar->ToolItemLagerLasten->isChecked()); // shown pressed
        QVERIFY(!toolbar->ToolItemExportieren->isCheckable());
        for (QAction* dropDown : {toolbar->ToolItemSchnittVerlaeufe, toolbar->ToolItemLagerLasten}) {
            const auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(dropDown));
            QVERIFY(button);
            // InstantPopup opens the menu on any press of the button rather than through a
            // separate arrow.
            QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        }
        // The two file items say what they do.
        QVERIFY(toolbar->ToolItemExportieren->toolTip().contains(QStringLiteral("Speichert")));
        QVERIFY(toolbar->ToolItemExportieren->toolTip().contains(QStringLiteral("Modelldatei")));
        QVERIFY(toolbar->ToolItemImportieren->toolTip().contains(QStringLiteral("Liest")));
        QVERIFY(toolbar->ToolItemImportieren->toolTip().contains(QStringLiteral("Modelldatei")));
    }

    void iconsComeFromTheResources()
    {
        for (const QImage& icon : {Toolbar1::pSichern(), Toolbar1::pHintergrund(), Toolbar1::pDebug1(),
                                   Toolbar1::pSchnitt(), Toolbar1::pSuchen()}) {
            // All five icons are 32x32 with an alpha channel.
            QCOMPARE(icon.size(), QSize(32, 32));
            QVERIFY(icon.hasAlphaChannel());
        }
        // Loaded once, then shared.
        QCOMPARE(Toolbar1::pSchnitt().cacheKey(), Toolbar1::pSchnitt().cacheKey());
    }

    void menusAfterOpening()
    {
        const Window1 window;
        const Toolbar1* toolbar = window.Toolbar11();
        // A fresh window starts with the two Verlauf switches off and the others on, so the first
        // menu offers anzeigen and the second verbergen.
        QCOMPARE(menuTexts(toolbar->ToolItemSchnittVerlaeufe),
                 (QStringList{"Querkraftverlauf anzeigen", "Momentenverlauf anzeigen"}));
        QCOMPARE(menuTexts(toolbar->ToolItemLagerLasten),
                 (QStringList{"Auflager verbergen", "Streckenlasten verbergen", "Einzellasten verbergen",
                              "Alle verbergen"}));
    }

    void menuEntriesFollowTheSwitches_data()
    {
        QTest::addColumn<QList<bool>>("switches"); // Querkraft, Momente, Auflager, Strecken, Einzel, Alle
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("supportsAndLoads");

        QTest::newRow("all on") << QList<bool>{true, true, true, true, true, true}
                                << QStringList{"Querkraftverlauf verbergen", "Momentenverlauf verbergen"}
                                << QStringList{"Auflager verbergen", "Streckenlasten verbergen",
                                               "Einzellasten verbergen", "Alle verbergen"};
        QTest::newRow("all off") << QList<bool>{false, false, false, false, false, false}
                                 << QStringList{"Querkraftverlauf anzeigen", "Momentenverlauf anzeigen"}
                                 << QStringList{"Auflager anzeigen", "Streckenlasten anzeigen", "Einzellasten anzeigen",
                                                "Alle anzeigen"};
        // Each entry follows its own switch, while the Alle entry follows LastenLager alone, so it
        // reads verbergen although Auflager and Einzellasten are off.
        QTest::newRow("mixed") << QList<bool>{true, false, false, true, false, true}
                               << QStringList{"Querkraftverlauf verbergen", "Momentenverlauf anzeigen"}
                               << QStringList{"Auflager anzeigen", "Streckenlasten verbergen",
                                              "Einzellasten anzeigen", "Alle verbergen"};
    }

    void menuEntriesFollowTheSwitches()
    {
        QFETCH(QList<bool>, switches);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, supportsAndLoads);

        // The menus are built from a WindowState set directly, without any window.
        WindowState state;
        state.QuerkraftverlaufAnzeigen = switches.at(0);
        state.MomentenverlaufAnzeigen = switches.at(1);
        state.AuflagerAnzeigen = switches.at(2);
        state.StreckenlastenAnzeigen = switches.at(3);
        state.EinzellastenAnzeigen = switches.at(4);
        state.LastenLager = switches.at(5);
        Toolbar1 toolbar;
        toolbar.buildMenu(toolbar.ToolItemSchnittVerlaeufe, state);
        toolbar.buildMenu(toolbar.ToolItemLagerLasten, state);
        QCOMPARE(menuTexts(toolbar.ToolItemSchnittVerlaeufe), sections);
        QCOMPARE(menuTexts(toolbar.ToolItemLagerLasten), supportsAndLoads);
        // An item without a drop-down menu has no entries.
        QVERIFY(Toolbar1::menuEntries(toolbar.ToolItemExportieren, state).isEmpty());
    }

    void menuRebuiltWhileItsEntryIsHandled()
    {
        Toolbar1 toolbar;
        WindowState state;
        toolbar.buildMenu(toolbar.ToolItemLagerLasten, state);
        // QPointer turns null once the first menu is deleted, which the last check waits for.
        QPointer<QMenu> first = toolbar.ToolItemLagerLasten->menu<QMenu*>();
        QStringList chosen;
        // The handler rebuilds the same item's menu while an entry of the first menu is still
        // being handled.
        connect(&toolbar, &Toolbar1::menuItemSelected, &toolbar, [&](QAction* item, QAction* entry) {
            chosen.append(entry->text());
            state.AuflagerAnzeigen = false;
            toolbar.buildMenu(item, state);
        });
        first->actions().constFirst()->trigger();
        QCOMPARE(chosen, QStringList{QStringLiteral("Auflager verbergen")});
        // The rebuilt menu already reflects the changed state.
        QCOMPARE(menuTexts(toolbar.ToolItemLagerLasten).constFirst(), QStringLiteral("Auflager anzeigen"));
        // QTRY_VERIFY keeps spinning the event loop, which lets the deferred deletion run.
        QTRY_VERIFY(first.isNull()); // the old menu goes once its signal is done
    }

    // The menu bar is English as on every desktop, also where Qt's own dialogs speak German: its
    // shortcuts as the menu shows them stay "Ctrl+Z", which Qt's German would make "Strg+Z".
    void menuBarStructure_data()
    {
        QTest::addColumn<bool>("qtInGerman");
        QTest::newRow("Qt in English") << false;
        QTest::newRow("Qt's German translations installed") << true;
    }
    void menuBarStructure()
    {
        QFETCH(bool, qtInGerman);
        std::unique_ptr<QTranslator> translator;
        if (qtInGerman) {
            // Returns null when no German Qt translation can be loaded; the unique_ptr owns the
            // translator and destroys it when the test function ends.
            translator.reset(InstallQtTranslations(*qApp, QLocale(QStringLiteral("de_CH"))));
            if (!translator)
                QSKIP("Qt's German translation is not installed (qt6-translations-l10n)");
        }
        const Window1 window;
        auto* bar = qobject_cast<MenuBar1*>(window.menuBar());
        QVERIFY(bar);
        // Three menus in this order, each being the menuAction of the window's own menu.
        QCOMPARE(texts(bar->actions()), (QStringList{"&File", "&Edit", "&Help"}));
        QCOMPARE(window.FileMenu()->menuAction(), bar->actions().at(0));
        QCOMPARE(window.EditMenu()->menuAction(), bar->actions().at(1));
        QCOMPARE(window.HelpMenu()->menuAction(), bar->actions().at(2));
        QVERIFY(window.HelpMenu()->actions().isEmpty());

        // The File menu holds only the quit item.
        QCOMPARE(window.FileMenu()->actions(), QList<QAction*>{window.FileQuit()});
#ifdef Q_OS_MACOS
        QCOMPARE(window.FileQuit()->text(), QStringLiteral("&Quit"));
#else
        QCOMPARE(window.FileQuit()->text(), QStringLiteral("E&xit"));
        // Outside macOS the quit item carries no shortcut.
        QVERIFY(window.FileQuit()->shortcut().isEmpty());
#endif

        const QList<QAction*> edit{window.EditUndo(),  window.EditSeparator1(), window.EditCut(),
                                   window.EditCopy(),  window.EditPaste(),      window.EditClear(),
                                   window.EditSeparator2(), window.EditSelectAll()};
        QCOMPARE(window.EditMenu()->actions(), edit);
        QCOMPARE(texts(edit), (QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
        // Both formats must give the same English strings; the separators and Delete give empty
        // strings at positions 1, 5 and 6.
        for (const QKeySequence::SequenceFormat format : {QKeySequence::PortableText, QKeySequence::NativeText}) {
            QStringList shortcuts;
            for (const QAction* item : edit)
                shortcuts.append(item->shortcut().toString(format));
            QCOMPARE(shortcuts, (QStringList{"Ctrl+Z", "", "Ctrl+X", "Ctrl+C", "Ctrl+V", "", "", "Ctrl+A"}));
        }
        QVERIFY(window.EditSeparator1()->isSeparator() && window.EditSeparator2()->isSeparator());
    }

    void editItemsActOnTheFocusedTextField()
    {
        Window1 window;
        // Showing the window active lets the field take keyboard focus, which is what the edit
        // items act on.
        QVERIFY(WindowTesting::showActiveWindow(window));
        TextField* span = window.TextFieldStreckenLaenge();
        span->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), span);

        window.EditSelectAll()->trigger();
        // A fresh window's span field holds 8.5.
        QCOMPARE(span->selectedText(), QStringLiteral("8.5"));
        window.EditCopy()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("8.5"));
        // Delete empties the field and Undo then restores 8.5.
        window.EditClear()->trigger();
        QCOMPARE(span->text(), QString());
        window.EditUndo()->trigger();
        QCOMPARE(span->text(), QStringLiteral("8.5"));
        span->setText(QStringLiteral("12"));
        span->selectAll();
        // Cut empties the field and puts its text on the clipboard; Paste puts it back.
        window.EditCut()->trigger();
        QCOMPARE(span->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12"));
        window.EditPaste()->trigger();
        QCOMPARE(span->text(), QStringLiteral("12"));
    }

    void editItemsLeaveTheReadOnlyLogAlone()
    {
        Window1 window;
        QVERIFY(WindowTesting::showActiveWindow(window));
        window.TabPanel2()->setCurrentIndex(1);
        QTextEdit* log = window.txtDebug();
        log->setPlainText(QStringLiteral("Auflager A: 5 kN"));
        log->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), log);
        // Foreign clipboard text would show up in the log if Paste acted on it; Copy later
        // replaces it with the log's own text.
        QApplication::clipboard()->setText(QStringLiteral("fremd"));

        // Cut, Delete and Paste leave the read-only log's text as it was, while Select All and
        // Copy still work, so the whole log is copied.
        window.EditSelectAll()->trigger();
        window.EditCut()->trigger();
        window.EditClear()->trigger();
        window.EditPaste()->trigger();
        QCOMPARE(log->toPlainText(), QStringLiteral("Auflager A: 5 kN"));
        window.EditCopy()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Auflager A: 5 kN"));
    }

    void editItemsEnabledWhereTheyCanAct()
    {
        Window1 window;
        QVERIFY(WindowTesting::showActiveWindow(window));
        // Clipboard text gives Paste something to act on.
        QApplication::clipboard()->setText(QStringLiteral("3"));
        const QList<QAction*> items{window.EditUndo(), window.EditCut(),   window.EditCopy(),
                                    window.EditPaste(), window.EditClear(), window.EditSelectAll()};
        // Collects the enabled state of the six items in list order.
        const auto enabled = [&items] {
            QList<bool> states;
            for (const QAction* item : items)
                states.append(item->isEnabled());
            return states;
        };

        window.ListBox2()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.ListBox2()));
        // With a table focused, aboutToShow disables all six items and aboutToHide enables all six
        // again.
        emit window.EditMenu()->aboutToShow();
        QCOMPARE(enabled(), (QList<bool>{false, false, false, false, false, false}));
        emit window.EditMenu()->aboutToHide();
        QCOMPARE(enabled(), (QList<bool>{true, true, true, true, true, true}));

        window.TextFieldStreckenLaenge()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window.TextFieldStreckenLaenge());
        // With no selection only Paste and Select All are enabled; Undo stays off.
        window.TextFieldStreckenLaenge()->deselect();
        emit window.EditMenu()->aboutToShow();
        QCOMPARE(enabled(), (QList<bool>{false, false, false, true, false, true}));
        // A selection adds Cut, Copy and Delete; Undo still stays off.
        window.TextFieldStreckenLaenge()->selectAll();
        emit window.EditMenu()->aboutToShow();
        QCOMPARE(enabled(), (QList<bool>{false, true, true, true, true, true}));
    }
};

QTEST_MAIN(TestToolbarMenu)
#include "tst_toolbarmenu.moc"
