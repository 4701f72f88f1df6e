#pragma once

#include <QMenuBar>

// The main window's menu bar: File with the quit item, Edit with the standard
// edit items, and an empty Help menu (English, as on every desktop). The edit
// items act on the text field or text area that has the keyboard focus and
// are enabled, while the Edit menu is open, only where they can act.
class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    explicit MenuBar1(QWidget* parent = nullptr);

    // A menu or item by its name ("FileMenu", "EditCut", ...), nullptr when absent.
    QMenu* menuNamed(const QString& name) const;
    QAction* itemNamed(const QString& name) const;

private:
    enum class Edit { Undo, Cut, Copy, Paste, Clear, SelectAll };

    void FileMenu();
    void EditMenu();
    void HelpMenu();

    QMenu* addMenuNamed(const char* name, const QString& text);
    QAction* addEditItem(QMenu* menu, const char* name, const QString& text, Edit operation,
                         const QKeySequence& shortcut = {});
    void addSeparatorNamed(QMenu* menu, const char* name);

    static bool canApply(Edit operation);
    static void apply(Edit operation);
    void updateEditItems(bool menuOpen);

    QList<std::pair<QAction*, Edit>> m_editItems;
};
