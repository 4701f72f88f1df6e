/*
 * Builds the main window's title from a four-part dotted version text, leaving out its third part.
 */
#include "model/version.h"

#include <QStringList>

QString MainWindowTitle(const QString& versionText)
{
    const QStringList parts = versionText.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return {};
    return QStringLiteral("Quendrix - Version ") + parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[3];
}
