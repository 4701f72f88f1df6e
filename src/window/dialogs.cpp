/*
 * Implements the dialog seam with Qt's modal message boxes and file dialogs, each parented to the
 * widget given to the constructor or setParent.
 */
#include "window/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

void QtDialogs::showMessage(const QString& message, const QString& explanation)
{
    QMessageBox box(m_parent);
    box.setText(message);
    box.setInformativeText(explanation);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

int QtDialogs::ask(const QString& message, const QString& explanation, const QStringList& buttons)
{
    QMessageBox box(m_parent);
    box.setText(message);
    box.setInformativeText(explanation);
    QList<QAbstractButton*> added;
    // Only the first three labels become buttons; the first takes the accept role, the others the
    // reject role.
    for (int i = 0; i < buttons.size() && i < 3; ++i)
        added.append(box.addButton(buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.exec();
    // indexOf yields -1 when the clicked button is none of the added ones.
    return static_cast<int>(added.indexOf(box.clickedButton()));
}

QString QtDialogs::openFileName(const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
}

QString QtDialogs::saveFileName(const QString& filter, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(m_parent, QString(), suggestedName, filter);
}
