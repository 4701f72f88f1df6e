/*
 * Builds the main window's toolbar from push items and drop-down items, each told apart by its
 * objectName, and turns their activity into the toolbar's own pressed and menuItemSelected
 * signals. Icons come from the program's resource folder through a cache shared by the whole
 * process and keyed by file name. Drop-down menus are built by buildMenu from the display switches
 * passed in, with entry texts from menuEntries that say whether choosing an entry shows or hides
 * its part. A menu's texts change only when buildMenu is called again.
 */
#include "window/toolbar1.h"

#include "model/windowstate.h"

#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

// Only successful loads are stored, so a missing file is looked up again on every call; the
// function-local hash is shared by all callers.
QImage picture(const QString& fileName)
{
    // QImage needs no window system, so the cache may outlive the application object.
    static QHash<QString, QImage> loaded;
    if (const auto found = loaded.constFind(fileName); found != loaded.constEnd())
        return *found;
    const QImage image(QStringLiteral(":/resources/icons/") + fileName);
    if (!image.isNull())
        loaded.insert(fileName, image);
    return image;
}

QString showOrHide(bool shown, const QString& what)
{
    // Names the opposite of the current state: shown true with "Auflager" gives "Auflager
    // verbergen", false gives "Auflager anzeigen".
    return what + (shown ? QStringLiteral(" verbergen") : QStringLiteral(" anzeigen"));
}

} // namespace

Toolbar1::Toolbar1(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar cannot be hidden from a context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);

    ToolItemExportieren =
        addItem("ToolItemExportieren", QStringLiteral("Exportieren"), pSichern(),
                QStringLiteral("Speichert die Streckenlänge und alle Tabellen in einer Modelldatei (CSV)."));
    ToolItemImportieren =
        addItem("ToolItemImportieren", QStringLiteral("Importieren"), pHintergrund(),
                QStringLiteral("Liest eine Modelldatei (CSV) und ersetzt damit die Streckenlänge und alle Tabellen."));
    // The separator gets an objectName like the items, so it can be found by name in the same way.
    ToolItem6 = addSeparator();
    ToolItem6->setObjectName(QStringLiteral("ToolItem6"));
    ToolItem6->setText(QStringLiteral("Untitled"));
    // The objectName keeps the umlaut while the member spells it "ae"; menuEntries compares
    // against this umlaut spelling.
    ToolItemSchnittVerlaeufe =
        addDropDownItem("ToolItemSchnittVerläufe", QStringLiteral("Schnittverläufe"), pSchnitt());
    ToolItemLagerLasten = addDropDownItem("ToolItemLagerLasten", QStringLiteral("Lager und Lasten"), pSuchen());
    // Shown pressed for good; a press on it opens its menu and never toggles it.
    ToolItemLagerLasten->setCheckable(true);
    ToolItemLagerLasten->setChecked(true);
    ToolItemDebug = addItem("ToolItemDebug", QStringLiteral("Debug Querkraftverlauf Ein"), pDebug1());
    // Checkable but disabled when built; nothing in this file enables it.
    ToolItemDebug->setCheckable(true);
    ToolItemDebug->setEnabled(false);
}

QAction* Toolbar1::addItem(const char* name, const QString& caption, const QImage& icon, const QString& tooltip)
{
    QAction* item = addAction(caption);
    item->setObjectName(QString::fromUtf8(name));
    if (!tooltip.isEmpty())
        item->setToolTip(tooltip);
    if (!icon.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(icon)));
    // The lambda captures item, so the signal names the action that fired; the toolbar as context
    // ends the connection when the toolbar goes.
    connect(item, &QAction::triggered, this, [this, item] { emit pressed(item); });
    return item;
}

QAction* Toolbar1::addDropDownItem(const char* name, const QString& caption, const QImage& icon)
{
    QAction* item = addAction(caption);
    item->setObjectName(QString::fromUtf8(name));
    if (!icon.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(icon)));
    // widgetForAction gives the button Qt made for the action just added. InstantPopup opens the
    // menu on a press without triggering the action, which is why drop-down items connect no
    // triggered handler.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(item)))
        button->setPopupMode(QToolButton::InstantPopup);
    return item;
}

QStringList Toolbar1::menuEntries(const QAction* item, const WindowState& switches)
{
    // A null item gives an empty name, which matches neither drop-down and so yields the empty
    // list.
    const QString name = item ? item->objectName() : QString();
    if (name == u"ToolItemSchnittVerläufe")
        return {showOrHide(switches.QuerkraftverlaufAnzeigen, QStringLiteral("Querkraftverlauf")),
                showOrHide(switches.MomentenverlaufAnzeigen, QStringLiteral("Momentenverlauf"))};
    if (name == u"ToolItemLagerLasten")
        return {showOrHide(switches.AuflagerAnzeigen, QStringLiteral("Auflager")),
                showOrHide(switches.StreckenlastenAnzeigen, QStringLiteral("Streckenlasten")),
                showOrHide(switches.EinzellastenAnzeigen, QStringLiteral("Einzellasten")),
                showOrHide(switches.LastenLager, QStringLiteral("Alle"))};
    return {};
}

void Toolbar1::buildMenu(QAction* item, const WindowState& switches)
{
    if (!item)
        return;
    // Parented to the toolbar, so a menu that is never replaced is freed with the toolbar.
    auto* menu = new QMenu(this);
    for (const QString& entry : menuEntries(item, switches))
        menu->addAction(entry);
    // Each new menu carries its own connection, which ends when that menu is deleted.
    connect(menu, &QMenu::triggered, this, [this, item](QAction* entry) { emit menuItemSelected(item, entry); });
    // Read before setMenu so the replaced menu can still be released afterwards.
    QMenu* previous = item->menu<QMenu*>();
    item->setMenu(menu);
    // The old menu may be the one whose entry is being handled right now.
    if (previous)
        previous->deleteLater();
}

QImage Toolbar1::pSichern()
{
    // Each icon getter names one file in the resource folder and goes through picture's cache.
    return picture(QStringLiteral("pSichern.png"));
}

QImage Toolbar1::pHintergrund()
{
    return picture(QStringLiteral("pHintergrund.png"));
}

QImage Toolbar1::pDebug1()
{
    return picture(QStringLiteral("pDebug1.png"));
}

QImage Toolbar1::pSchnitt()
{
    return picture(QStringLiteral("pSchnitt.png"));
}

QImage Toolbar1::pSuchen()
{
    return picture(QStringLiteral("pSuchen.png"));
}
