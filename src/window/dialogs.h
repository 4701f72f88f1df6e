#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every modal dialog of the program goes through this seam so that tests can
// script the answers and never block.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A modal message box with an OK button; explanation is the smaller second text.
    virtual void showMessage(const QString& message, const QString& explanation = {}) = 0;
    // A modal question with up to three buttons; returns the index of the button
    // pressed, or -1 when the dialog was closed without one.
    virtual int ask(const QString& message, const QString& explanation, const QStringList& buttons) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString openFileName(const QString& filter) = 0;
    virtual QString saveFileName(const QString& filter, const QString& suggestedName) = 0;
};

class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const QString& message, const QString& explanation = {}) override;
    int ask(const QString& message, const QString& explanation, const QStringList& buttons) override;
    QString openFileName(const QString& filter) override;
    QString saveFileName(const QString& filter, const QString& suggestedName) override;

private:
    QWidget* m_parent;
};
