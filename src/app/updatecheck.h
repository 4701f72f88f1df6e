#pragma once

#include "model/updateserver.h"

#include <QByteArrayView>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>

class Dialogs;
class HttpClient;
struct HttpResponse;

// The name of the setting file in the program's base folder, and the two
// environment variables that take its place (for tests): when either variable
// is set, the file is not read.
extern const char* const kUpdateHostsFileName;     // "update-hosts.txt"
extern const char* const kRawFileHostVariable;     // "QUENDRIX_UPDATE_RAW_FILE_HOST"
extern const char* const kMainHostVariable;        // "QUENDRIX_UPDATE_MAIN_HOST"

// The update server that the installer or administrator set up, from the
// environment or from the file in baseFolder (see UpdateServerOf).
// std::nullopt when there is none.
std::optional<UpdateServer> ConfiguredUpdateServer(
    const QString& baseFolder, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The update check and the download of the update archive to the desktop.
// Both only start the work and return at once; the answers arrive through the
// event loop, and finished() follows once the operation is over, whatever its
// outcome (the download started from a check included). An Updater serves one
// operation: the application makes a new one for each check and each download.
class Updater : public QObject
{
    Q_OBJECT

public:
    // server: std::nullopt when none is set up. desktopFolder: empty or a
    // missing folder when the user has no desktop.
    Updater(HttpClient& http, Dialogs& dialogs, std::optional<UpdateServer> server, QString desktopFolder,
            QObject* parent = nullptr);
    ~Updater() override;

    // Asks the server for the newest version; when it is newer than
    // currentVersion, offers the download. Network trouble, and the lack of a
    // server, end it silently.
    void CheckForNewVersion(const QString& currentVersion);

    // Saves the archive as "Quendrix.zip" on the desktop, replacing an older
    // one only once the whole archive has arrived and been written. The
    // archive goes to the disk as it arrives, off the event loop, and is never
    // held whole; one larger than the server's maxArchiveSize, or an empty
    // one, is refused. Reports success and every failure in a message.
    void DownloadLatestVersion();

signals:
    void finished();

private:
    // What the archive's file work left, once the transfer has ended.
    struct ArchiveOutcome
    {
        std::optional<QString> failure; // the message that says why the file was not saved
        bool saved = false;
    };
    class ArchiveSink;

    void versionFileArrived(const HttpResponse& response, const QString& currentVersion);
    void archiveArrived(const HttpResponse& response);

    HttpClient& m_http;
    Dialogs& m_dialogs;
    std::optional<UpdateServer> m_server;
    QString m_desktopFolder;
    // Written by the archive's sink on the exchange's thread, read once the
    // transfer has ended.
    std::shared_ptr<ArchiveOutcome> m_archive;
};
