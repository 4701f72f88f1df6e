#pragma once

#include <QTextEdit>

#include <optional>

class QString;

// Gives the calculation log the font size chosen in the log font size popup.
// A text that is no whole number above 0 (no row selected, for one) leaves the
// size unchanged, silently.
void ApplyLogFontSize(QTextEdit& log, const QString& sizeText);

// The calculation log, txtDebug. Every recalculation replaces its text while
// its page is hidden, and laying out a long log costs more than the whole
// recalculation: a text given while the log is hidden waits, and is put in
// when the log is shown or its text is asked for. The last text given wins.
//
// The functions below hide QTextEdit's own of the same name, so that they see
// a waiting text: call them through this class (Window1::txtDebug gives it).
// A text replaced through QTextEdit itself wins over one that waits.
class CalculationLog : public QTextEdit
{
    // No Q_OBJECT: to Qt the log is a QTextEdit like any other.
public:
    explicit CalculationLog(QWidget* parent = nullptr);

    void setPlainText(const QString& text);
    QString toPlainText() const;
    void setText(const QString& text);
    void append(const QString& text);
    void insertPlainText(const QString& text);
    void clear();
    QTextDocument* document() const;
    QTextCursor textCursor() const;

    // Whether a text waits to be put in.
    bool hasWaitingText() const { return m_waiting.has_value(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Puts a waiting text into the document.
    void settle() const;

    mutable std::optional<QString> m_waiting;
    mutable bool m_settling = false;
};
