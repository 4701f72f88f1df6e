/*
 * Sets the log's font size and gives the log a deferred text. While the log is hidden,
 * setPlainText only stores the text in m_waiting. settle() writes that text into the document
 * before any call that reads, edits or shows the log passes on to QTextEdit. A contentsChanged
 * handler drops the waiting text whenever the document changes by another route. m_settling marks
 * settle's own write so that the handler does not drop it.
 */
#include "window/calculationlog.h"

#include "model/editing.h"

#include <QString>

void ApplyLogFontSize(QTextEdit& log, const QString& sizeText)
{
    const std::optional<int> size = LogFontSize(sizeText);
    if (!size)
        return;
    QFont font = log.font();
    font.setPointSizeF(*size);
    log.setFont(font);
}

CalculationLog::CalculationLog(QWidget* parent) : QTextEdit(parent)
{
    // Whoever changes the document itself comes after the text that waits.
    connect(QTextEdit::document(), &QTextDocument::contentsChanged, this, [this] {
        // The handler fires for every document change; a change made during settle keeps the
        // stored text until settle resets it itself.
        if (!m_settling)
            m_waiting.reset();
    });
}

void CalculationLog::settle() const
{
    if (!m_waiting)
        return;
    m_settling = true;
    // settle is const so that the const readers toPlainText, document and textCursor can call it;
    // the write itself needs the non-const QTextEdit call.
    auto* self = const_cast<CalculationLog*>(this);
    self->QTextEdit::setPlainText(*m_waiting);
    m_waiting.reset();
    m_settling = false;
}

void CalculationLog::setPlainText(const QString& text)
{
    if (isVisible()) {
        // A text given while the log is visible drops any older waiting one, so that the older
        // text cannot overwrite it later at the next show or read.
        m_waiting.reset();
        QTextEdit::setPlainText(text);
    } else {
        m_waiting = text;
    }
}

QString CalculationLog::toPlainText() const
{
    // The document's own reading of a text (line ends, non-breaking spaces) is the one that counts.
    settle();
    return QTextEdit::toPlainText();
}

void CalculationLog::setText(const QString& text)
{
    settle();
    QTextEdit::setText(text);
}

void CalculationLog::append(const QString& text)
{
    settle();
    QTextEdit::append(text);
}

void CalculationLog::insertPlainText(const QString& text)
{
    settle();
    QTextEdit::insertPlainText(text);
}

void CalculationLog::clear()
{
    // clear also discards a waiting text, which would otherwise come back when the log is shown.
    m_waiting.reset();
    QTextEdit::clear();
}

QTextDocument* CalculationLog::document() const
{
    settle();
    return QTextEdit::document();
}

QTextCursor CalculationLog::textCursor() const
{
    settle();
    return QTextEdit::textCursor();
}

void CalculationLog::showEvent(QShowEvent* event)
{
    settle();
    QTextEdit::showEvent(event);
}
