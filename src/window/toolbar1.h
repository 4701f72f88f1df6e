#pragma once

#include <QImage>
#include <QToolBar>

struct WindowState;
class QAction;

// The main window's toolbar: export, import, the two drop-down menus of
// display switches and the shear force debugging toggle. Pressing a push or
// toggle item raises pressed; choosing an entry of a drop-down menu raises
// menuItemSelected. The menus stay empty until buildMenu fills them.
class Toolbar1 : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar1(QWidget* parent = nullptr);

    // The six items in toolbar order; each item's objectName is its member's name
    // (with the umlaut: "ToolItemSchnittVerläufe").
    QAction* ToolItemExportieren = nullptr;
    QAction* ToolItemImportieren = nullptr;
    QAction* ToolItem6 = nullptr;
    QAction* ToolItemSchnittVerlaeufe = nullptr;
    QAction* ToolItemLagerLasten = nullptr;
    QAction* ToolItemDebug = nullptr;

    // The entries of a drop-down item's menu, each naming what choosing it does
    // under the current switches; empty for the other items.
    static QStringList menuEntries(const QAction* item, const WindowState& switches);
    // Gives a drop-down item a new menu with those entries.
    void buildMenu(QAction* item, const WindowState& switches);

    // The item icons, loaded once from the program's resources; a null image
    // when the file is missing (tried again on the next call).
    static QImage pSichern();
    static QImage pHintergrund();
    static QImage pDebug1();
    static QImage pSchnitt();
    static QImage pSuchen();

signals:
    void pressed(QAction* item);
    void menuItemSelected(QAction* item, QAction* entry);

private:
    QAction* addItem(const char* name, const QString& caption, const QImage& icon, const QString& tooltip = {});
    QAction* addDropDownItem(const char* name, const QString& caption, const QImage& icon);
};
