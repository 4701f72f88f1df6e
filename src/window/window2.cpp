/*
 * Keeps at most one "Debugging" window, with a single editable text area that fills it, and hands
 * out that window on request. instance() creates and shows the window when none exists,
 * closeInstance() closes it, and isOpen() reports whether one exists. A file-level QPointer holds
 * the window: closeEvent clears it once a close is accepted, and the pointer also turns null when
 * the window is deleted. TextArea1 finds the text area by the object name that CreateControls
 * gives it.
 */
#include "window/window2.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Cleared by closeEvent as soon as a close is accepted, before the deferred deletion makes
// QPointer null on its own.
QPointer<Window2> s_instance;

void SetColours(QWidget& widget, const QColor& text, const QColor& background)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    widget.setPalette(palette);
}

} // namespace

Window2* Window2::instance()
{
    if (!s_instance) {
        s_instance = new Window2;
        s_instance->show();
    }
    return s_instance;
}

void Window2::closeInstance()
{
    if (s_instance)
        s_instance->close();
}

bool Window2::isOpen()
{
    return !s_instance.isNull();
}

Window2::Window2() : QWidget(nullptr, Qt::Window)
{
    // Closing deletes the window and its text, so the next instance() starts with an empty area.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void Window2::Layout()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setWindowTitle(QStringLiteral("Debugging"));
    resize(1044, 644);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
}

void Window2::CreateControls()
{
    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("TextArea1"));
    SetColours(*text, Qt::black, Qt::white);
    text->setReadOnly(false);
    text->setAcceptRichText(true);
    text->setTabChangesFocus(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Covers the whole window and follows its size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
}

QTextEdit* Window2::TextArea1() const
{
    // Goes by the name set in CreateControls; if the two names differ, this returns null.
    return findChild<QTextEdit*>(QStringLiteral("TextArea1"));
}

void Window2::closeEvent(QCloseEvent* event)
{
    // The base call leaves the event accepted unless something rejects it. The pointer is cleared
    // only when it still points here, so a newer window is not forgotten.
    QWidget::closeEvent(event);
    // Deletion follows later; from now on the next use makes a new window.
    if (event->isAccepted() && s_instance == this)
        s_instance = nullptr;
}
