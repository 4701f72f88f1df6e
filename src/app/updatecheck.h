#pragma once

#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>
#include <optional>

class Dialogs;
class HttpClient;
struct HttpResponse;

// Where the update lives and how long to wait for it. The two hosts come from
// the installer's setting; the paths are fixed.
struct UpdateServer
{
    QUrl rawFileHost; // serves the version file
    QUrl mainHost;    // serves the archive
    int versionTimeoutMs = 10'000;
    int archiveTimeoutMs = 30'000;

    QUrl versionFileUrl() const;
    QUrl archiveUrl() const;
};

// The name of the setting file in the program's base folder, and the two
// environment variables that take its place (for tests): when either variable
// is set, the file is not read.
extern const char* const kUpdateHostsFileName;     // "update-hosts.txt"
extern const char* const kRawFileHostVariable;     // "QUENDRIX_UPDATE_RAW_FILE_HOST"
extern const char* const kMainHostVariable;        // "QUENDRIX_UPDATE_MAIN_HOST"

// A host of the setting: "https://name[:port]", or "http://" only for a
// loopback address (127.0.0.1, localhost, ::1), and nothing after the host
// but an optional "/". std::nullopt for anything else.
std::optional<QUrl> AcceptedUpdateHost(const QString& text);

// The update server that the installer or administrator set up, from the
// environment or from the file in baseFolder ("raw-file-host = ..." and
// "main-host = ..." lines, "#" comments). std::nullopt when there is no
// setting or when either host is missing or refused: no third-party host is
// built in, so the program then asks nobody.
std::optional<UpdateServer> ConfiguredUpdateServer(
    const QString& baseFolder, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// "2.5.0.61" as numbers; std::nullopt for anything that is not dot-separated
// decimal digits, so that an error page is never taken for a version.
std::optional<QList<quint64>> ParseVersion(const QString& text);

// Number by number, missing trailing numbers counting as 0: 2.5.0.100 is newer
// than 2.5.0.61. False when either text is not a version.
bool IsNewerVersion(const QString& offered, const QString& current);

// The update check and the download of the update archive to the desktop.
// Both only start the work and return at once; the answers arrive through the
// event loop, and finished() follows once the operation is over, whatever its
// outcome (the download started from a check included).
class Updater : public QObject
{
    Q_OBJECT

public:
    // server: std::nullopt when none is set up. desktopFolder: empty or a
    // missing folder when the user has no desktop.
    Updater(HttpClient& http, Dialogs& dialogs, std::optional<UpdateServer> server, QString desktopFolder,
            QObject* parent = nullptr);

    // Asks the server for the newest version; when it is newer than
    // currentVersion, offers the download. Network trouble, and the lack of a
    // server, end it silently.
    void CheckForNewVersion(const QString& currentVersion);

    // Saves the archive as "Quendrix.zip" on the desktop, replacing an older
    // one only once the whole archive has arrived and been written. Reports
    // success and every failure in a message.
    void DownloadLatestVersion();

signals:
    void finished();

private:
    void versionFileArrived(const HttpResponse& response, const QString& currentVersion);
    void archiveArrived(const HttpResponse& response);

    HttpClient& m_http;
    Dialogs& m_dialogs;
    std::optional<UpdateServer> m_server;
    QString m_desktopFolder;
};
