#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class Dialogs;
class HttpClient;

// Where the update lives and how long to wait for it. The two hosts are
// injectable so that tests can put a local server in their place; the paths
// are fixed.
struct UpdateServer
{
    QUrl rawFileHost; // serves the version file
    QUrl mainHost;    // serves the archive
    int versionTimeoutMs = 10'000;
    int archiveTimeoutMs = 30'000;

    QUrl versionFileUrl() const;
    QUrl archiveUrl() const;
};

// The program's own update server.
UpdateServer DefaultUpdateServer();

// "2.5.0.61" as numbers; std::nullopt for anything that is not dot-separated
// decimal digits, so that an error page is never taken for a version.
std::optional<QList<quint64>> ParseVersion(const QString& text);

// Number by number, missing trailing numbers counting as 0: 2.5.0.100 is newer
// than 2.5.0.61. False when either text is not a version.
bool IsNewerVersion(const QString& offered, const QString& current);

// The update check and the download of the update archive to the desktop.
class Updater
{
public:
    // desktopFolder: empty or a missing folder when the user has no desktop.
    Updater(HttpClient& http, Dialogs& dialogs, UpdateServer server, QString desktopFolder);

    // Asks the server for the newest version; when it is newer than
    // currentVersion, offers the download. Network trouble ends it silently.
    void CheckForNewVersion(const QString& currentVersion);

    // Saves the archive as "Quendrix.zip" on the desktop, replacing an older
    // one only once the whole archive has arrived and been written. Reports
    // success and every failure in a message.
    void DownloadLatestVersion();

private:
    QByteArray fetch(const QUrl& url, int timeoutMs);

    HttpClient& m_http;
    Dialogs& m_dialogs;
    UpdateServer m_server;
    QString m_desktopFolder;
};
