/*
 * Builds the main window's menu bar with File, Edit and Help menus and gives every menu, item and
 * named separator an object name, so other code can find them with menuNamed and itemNamed. The
 * Edit items act on the text control that has the keyboard focus: withFocusedText finds a line
 * edit, also one inside an editable combo box, or a rich or plain text area, and wraps it in
 * LineText or AreaText so that all three offer the same calls. canApply and apply switch on the
 * Edit value against that common shape. m_editItems pairs each item with its operation, so opening
 * the menu can enable just the items that can act.
 */
#include "window/menubar1.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// What the edit items need of a text control, for the two kinds of text area.
template <class Area>
struct AreaText
{
    Area* area;
    bool readOnly() const { return area->isReadOnly(); }
    bool hasSelection() const { return area->textCursor().hasSelection(); }
    bool undoAvailable() const { return area->document()->isUndoAvailable(); }
    bool empty() const { return area->document()->isEmpty(); }
    void undo() const { area->undo(); }
    void cut() const { area->cut(); }
    void copy() const { area->copy(); }
    void paste() const { area->paste(); }
    // Clear is applied only with a selection (see canApply), and there this and QLineEdit::del
    // both remove the selected text.
    void clear() const { area->textCursor().removeSelectedText(); }
    void selectAll() const { area->selectAll(); }
};

struct LineText
{
    QLineEdit* line;
    bool readOnly() const { return line->isReadOnly(); }
    bool hasSelection() const { return line->hasSelectedText(); }
    bool undoAvailable() const { return line->isUndoAvailable(); }
    bool empty() const { return line->text().isEmpty(); }
    void undo() const { line->undo(); }
    void cut() const { line->cut(); }
    void copy() const { line->copy(); }
    void paste() const { line->paste(); }
    void clear() const { line->del(); }
    void selectAll() const { line->selectAll(); }
};

bool clipboardHasText()
{
    // False when the clipboard offers no data or no text, which keeps Paste refused.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Calls visit with the focused text control, or returns fallback when none has the focus.
template <class Visit>
auto withFocusedText(Visit visit, decltype(visit(LineText{})) fallback)
{
    QWidget* focused = QApplication::focusWidget();
    // The focus may sit on an editable combo box rather than on its line edit, so the line edit is
    // taken instead; a combo without one falls through to the fallback.
    if (auto* combo = qobject_cast<QComboBox*>(focused); combo && combo->lineEdit())
        focused = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        return visit(LineText{line});
    if (auto* area = qobject_cast<QTextEdit*>(focused))
        return visit(AreaText<QTextEdit>{area});
    if (auto* area = qobject_cast<QPlainTextEdit*>(focused))
        return visit(AreaText<QPlainTextEdit>{area});
    return fallback;
}

} // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent)
{
    // The call order sets the menus' order on the bar.
    FileMenu();
    EditMenu();
    HelpMenu();
}

void MenuBar1::FileMenu()
{
    QMenu* menu = addMenuNamed("FileMenu", QStringLiteral("&File"));
#ifdef Q_OS_MACOS
    QAction* quit = menu->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
#else
    QAction* quit = menu->addAction(QStringLiteral("E&xit"));
#endif
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setMenuRole(QAction::QuitRole);
    // Queued, so the windows close after the menu's own trigger handling has returned. QuitRole
    // lets macOS place the item in its application menu.
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
}

void MenuBar1::EditMenu()
{
    QMenu* menu = addMenuNamed("EditMenu", QStringLiteral("&Edit"));
    addEditItem(menu, "EditUndo", QStringLiteral("&Undo"), Edit::Undo, QKeySequence(QStringLiteral("Ctrl+Z")));
    addSeparatorNamed(menu, "EditSeparator1");
    addEditItem(menu, "EditCut", QStringLiteral("Cu&t"), Edit::Cut, QKeySequence(QStringLiteral("Ctrl+X")));
    addEditItem(menu, "EditCopy", QStringLiteral("&Copy"), Edit::Copy, QKeySequence(QStringLiteral("Ctrl+C")));
    addEditItem(menu, "EditPaste", QStringLiteral("&Paste"), Edit::Paste, QKeySequence(QStringLiteral("Ctrl+V")));
    addEditItem(menu, "EditClear", QStringLiteral("&Delete"), Edit::Clear);
    addSeparatorNamed(menu, "EditSeparator2");
    addEditItem(menu, "EditSelectAll", QStringLiteral("Select &All"), Edit::SelectAll,
                QKeySequence(QStringLiteral("Ctrl+A")));
    // Opening the menu enables only the items that can act on the focused control at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this] { updateEditItems(true); });
    // While the menu is closed every item stays enabled, so that its shortcut
    // reaches it; the item then acts only where it can.
    connect(menu, &QMenu::aboutToHide, this, [this] { updateEditItems(false); });
}

void MenuBar1::HelpMenu()
{
    addMenuNamed("HelpMenu", QStringLiteral("&Help"));
}

QMenu* MenuBar1::addMenuNamed(const char* name, const QString& text)
{
    QMenu* menu = addMenu(text);
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    return menu;
}

QAction* MenuBar1::addEditItem(QMenu* menu, const char* name, const QString& text, Edit operation,
                               const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(QString::fromUtf8(name));
    item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [operation] {
        // Checked again on trigger, since the items of a closed menu stay enabled: Ctrl+V in a
        // read-only field then does nothing.
        if (canApply(operation))
            apply(operation);
    });
    m_editItems.append({item, operation});
    return item;
}

void MenuBar1::addSeparatorNamed(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromUtf8(name));
    separator->setText(QStringLiteral("-"));
}

QMenu* MenuBar1::menuNamed(const QString& name) const
{
    return findChild<QMenu*>(name);
}

QAction* MenuBar1::itemNamed(const QString& name) const
{
    // Searches all QAction descendants, separators and each menu's menuAction among them, since
    // those are named too; the first match wins.
    for (QAction* action : findChildren<QAction*>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

bool MenuBar1::canApply(Edit operation)
{
    // Without a focused text control every operation is refused. Copy needs only a selection, so
    // it works in a read-only field, while Cut also needs the field writable.
    return withFocusedText(
        [operation](const auto& text) {
            switch (operation) {
            case Edit::Undo:
                return !text.readOnly() && text.undoAvailable();
            case Edit::Cut:
            case Edit::Clear:
                return !text.readOnly() && text.hasSelection();
            case Edit::Copy:
                return text.hasSelection();
            case Edit::Paste:
                return !text.readOnly() && clipboardHasText();
            case Edit::SelectAll:
                return !text.empty();
            }
            // Reached only for a value outside the enumeration.
            return false;
        },
        false);
}

void MenuBar1::apply(Edit operation)
{
    // Acts without checking; callers test canApply first. The lambda returns true only so that its
    // type matches the bool fallback.
    withFocusedText(
        [operation](const auto& text) {
            switch (operation) {
            case Edit::Undo:
                text.undo();
                break;
            case Edit::Cut:
                text.cut();
                break;
            case Edit::Copy:
                text.copy();
                break;
            case Edit::Paste:
                text.paste();
                break;
            case Edit::Clear:
                text.clear();
                break;
            case Edit::SelectAll:
                text.selectAll();
                break;
            }
            return true;
        },
        false);
}

void MenuBar1::updateEditItems(bool menuOpen)
{
    // With the menu closed every item is enabled; with it open only those canApply accepts.
    for (const auto& [item, operation] : m_editItems)
        item->setEnabled(!menuOpen || canApply(operation));
}
