// The main window's opening and closing, the calculation log's set-up and the
// toolbar's handlers.

#include "window/window1.h"

#include "model/version.h"
#include "modelfile/modelfile.h"
#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/toolbar1.h"
#include "window/window2.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

// txtDebug_Opening and the other five shell handlers below are also defined in
// window1_shell_stubs.cpp, so a build links one of the two files.
void Window1::txtDebug_Opening()
{
    ApplyLogFontSize(*txtDebug(), PopupMenuLogSchriftGroesse()->currentText());
}

void Window1::ToolbarSeparator_Opening()
{
#ifdef Q_OS_MACOS
    // The macOS window shows no line under its toolbar.
    ToolbarSeparator()->hide();
#endif
}

void Window1::Event_Opening()
{
    // The application object carries the version data.
    const QString title = MainWindowTitle(QCoreApplication::applicationVersion());
    // An empty title leaves the window's existing title in place.
    if (!title.isEmpty())
        setWindowTitle(title);
    // The default model, when the base folder holds one.
    if (const QString standard = QDir(m_baseFolder).filePath(DefaultModelFileName); QFileInfo::exists(standard))
        ImportAllListBoxes(standard);
    // LoadWoodTables reads PopupMenu5's current index, so at opening the timber catalogue follows
    // that popup's selection; later choices reload it through PopupMenu5_SelectionChanged.
    LoadSteelTables();
    LoadWoodTables();
}

void Window1::Event_Closing()
{
    // The debugging window opened from the toolbar closes together with the main window.
    Window2::closeInstance();
}

void Window1::Toolbar11_Pressed(QAction* item)
{
    Toolbar1* toolbar = Toolbar11();
    // Export and import first ask for a path, and an empty path from a cancelled dialog does
    // nothing.
    if (item == toolbar->ToolItemExportieren)
        return ExportAllListBoxesToCSV();
    if (item == toolbar->ToolItemImportieren)
        return ImportAllListBoxesFromCSV();
    if (item != toolbar->ToolItemDebug)
        return; // the menu items act through their entries
    // The item's text names what the next press will do: it reads "Aus" while debugging is on.
    if (QuerkraftverlaufDebug) {
        item->setText(QStringLiteral("Debug Querkraftverlauf Ein"));
        QuerkraftverlaufDebug = false;
        Window2::closeInstance();
    } else {
        QuerkraftverlaufDebug = true;
        // The debugging window is created here, outside any paint; each later paint passes the
        // flag into the diagram inputs.
        Window2::instance();
        item->setText(QStringLiteral("Debug Querkraftverlauf Aus"));
    }
    Canvas1()->update();
}

void Window1::Toolbar11_MenuItemSelected(QAction* item, QAction* entry)
{
    Toolbar1* toolbar = Toolbar11();
    // Entries are told apart only by their text. An unknown text on a known item changes no flag,
    // yet it still rebuilds the menu and recalculates.
    const QString text = entry->text();
    if (item == toolbar->ToolItemSchnittVerlaeufe) {
        if (text == QStringLiteral("Querkraftverlauf anzeigen"))
            QuerkraftverlaufAnzeigen = true;
        else if (text == QStringLiteral("Querkraftverlauf verbergen"))
            QuerkraftverlaufAnzeigen = false;
        else if (text == QStringLiteral("Momentenverlauf anzeigen"))
            MomentenverlaufAnzeigen = true;
        else if (text == QStringLiteral("Momentenverlauf verbergen"))
            MomentenverlaufAnzeigen = false;
    } else if (item == toolbar->ToolItemLagerLasten) {
        if (text == QStringLiteral("Auflager anzeigen"))
            AuflagerAnzeigen = true;
        else if (text == QStringLiteral("Auflager verbergen"))
            AuflagerAnzeigen = false;
        else if (text == QStringLiteral("Streckenlasten anzeigen"))
            StreckenlastenAnzeigen = true;
        else if (text == QStringLiteral("Streckenlasten verbergen"))
            StreckenlastenAnzeigen = false;
        else if (text == QStringLiteral("Einzellasten anzeigen"))
            EinzellastenAnzeigen = true;
        else if (text == QStringLiteral("Einzellasten verbergen"))
            EinzellastenAnzeigen = false;
        else if (text == QStringLiteral("Alle anzeigen") || text == QStringLiteral("Alle verbergen")) {
            const bool show = text == QStringLiteral("Alle anzeigen");
            // LastenLager has no entry of its own: only the two "Alle" entries set it.
            AuflagerAnzeigen = StreckenlastenAnzeigen = LastenLager = EinzellastenAnzeigen = show;
            for (QCheckBox* box :
                 {CheckBoxHorizontalKraefte(), CheckBoxStreckenlasten(), CheckBoxVertikalKraefte(), CheckBoxAuflager()})
                box->setChecked(show);
        }
    } else {
        // Items other than the two menus change nothing and skip the rebuild and the
        // recalculation.
        return;
    }
    // The menu is rebuilt only after the flags are set, so the new menu reflects the new state.
    toolbar->buildMenu(item, *this);
    // The recalculation also brings the sketch's tab to the front, and then the canvas repaints
    // with the new visibility flags.
    CalculateSupportReactions();
    Canvas1()->update();
}
