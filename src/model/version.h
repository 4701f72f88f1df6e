#pragma once

#include <QString>

// "Quendrix - Version 2.5.61" from the version text "2.5.0.61": major, minor and
// non-release number, without the bug version. Empty when the text has not
// four parts.
QString MainWindowTitle(const QString& versionText);
