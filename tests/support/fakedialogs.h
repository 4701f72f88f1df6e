#pragma once

#include "window/dialogs.h"

#include <QList>

// Records what the program showed and answers from a script.
class FakeDialogs : public Dialogs
{
public:
    QStringList messages;      // every message shown, in order
    QStringList explanations;  // the explanation texts, parallel to messages
    QList<int> answers;        // answers to ask(), taken from the front; -1 when none is left
    QStringList fileNames;     // answers to the file dialogs, taken from the front; "" when none is left
    QStringList filters;       // filters the file dialogs were opened with
    QStringList suggestedNames;

    void showMessage(const QString& message, const QString& explanation = {}) override
    {
        messages.append(message);
        explanations.append(explanation);
    }
    int ask(const QString& message, const QString& explanation, const QStringList&) override
    {
        messages.append(message);
        explanations.append(explanation);
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
    QString openFileName(const QString& filter) override
    {
        filters.append(filter);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString saveFileName(const QString& filter, const QString& suggestedName) override
    {
        filters.append(filter);
        suggestedNames.append(suggestedName);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
};
