#include "app/updatecheck.h"

#include "app/httpclient.h"
#include "model/boundedread.h"
#include "model/errors.h"
#include "model/savefile.h"
#include "window/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

const char* const kUpdateHostsFileName = "update-hosts.txt";
const char* const kRawFileHostVariable = "QUENDRIX_UPDATE_RAW_FILE_HOST";
const char* const kMainHostVariable = "QUENDRIX_UPDATE_MAIN_HOST";

namespace {

const char* const kArchiveName = "Quendrix.zip";

// A version text is at most 39 characters; this leaves room for blanks and a
// line end, and an error page of any size is cut off early.
constexpr qint64 kMaxVersionFileSize = 4 * 1024;

const QString kSaved =
    QStringLiteral("Die neue Version wurde erfolgreich heruntergeladen und auf dem Desktop gespeichert.");
const QString kNotSaved = QStringLiteral("Fehler: ZIP-Datei konnte nicht gespeichert werden.");
const QString kFileSystemError = QStringLiteral("Ein Fehler beim Zugriff auf das Dateisystem ist aufgetreten: ");

// Larger than any setting an installer writes; a stray big file is no setting.
constexpr qint64 kMaxSettingFileSize = 64 * 1024;

// Empty when there is no such file, or none that a setting can be: only a
// regular file of sane size is read.
QString ReadSettingFile(const QString& path)
{
    const BoundedRead file = ReadRegularFile(path, kMaxSettingFileSize);
    return file.failure == BoundedRead::Failure::None ? QString::fromUtf8(file.bytes) : QString();
}

// The body of the file asked for. No answer, or an error page, is a network error.
const QByteArray& BodyOf(const HttpResponse& response)
{
    if (response.networkError)
        throw QuendrixError(ErrorKind::Network, *response.networkError);
    if (response.status < 200 || response.status > 299)
        throw QuendrixError(ErrorKind::Network,
                            QStringLiteral("Der Server antwortete mit dem HTTP-Status %1.").arg(response.status));
    return response.body;
}

const QString kUnexpectedError = QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ");

// Runs one step of the download and reports its failure as the user reads it.
// Returns what the step returned, false after a failure.
template <class Step>
bool ReportingDownloadErrors(Dialogs& dialogs, Step step)
{
    try {
        return step();
    } catch (const QuendrixError& error) {
        switch (error.kind()) {
        case ErrorKind::Network:
            dialogs.showMessage(QStringLiteral("Fehler beim Herunterladen der Datei: ") + error.message());
            break;
        case ErrorKind::InputOutput:
            dialogs.showMessage(kFileSystemError + error.message());
            break;
        default:
            dialogs.showMessage(kUnexpectedError + error.message());
            break;
        }
    } catch (const std::exception& error) {
        dialogs.showMessage(kUnexpectedError + QString::fromUtf8(error.what()));
    }
    return false;
}

} // namespace

// Writes the archive into its new file as it arrives and commits it, on the
// exchange's thread; when it goes uncommitted, the new file goes with it (a
// refused archive's may hold 1 GiB) and the older archive stays.
class Updater::ArchiveSink : public BodySink
{
public:
    ArchiveSink(QString desktopFolder, std::shared_ptr<ArchiveOutcome> outcome)
        : m_desktopFolder(std::move(desktopFolder)), m_outcome(std::move(outcome))
    {
    }

    bool write(QByteArrayView piece) override
    {
        if (!open())
            return false;
        if (m_file->write(piece))
            return true;
        return failed(kFileSystemError + m_file->reason()); // cancelled already
    }

    bool finish() override
    {
        if (!m_file)
            return true; // nothing came, nothing is saved
        if (!m_file->commit())
            return failed(kFileSystemError + m_file->reason());
        m_outcome->saved = true;
        return true;
    }

private:
    // Opened with the first piece, so that an answer without one leaves no file.
    bool open()
    {
        if (m_file)
            return true;
        if (!QFileInfo(m_desktopFolder).isDir())
            return failed(kNotSaved);
        const QString path = QDir(m_desktopFolder).filePath(QString::fromLatin1(kArchiveName));
        auto file = std::make_unique<CheckedSaveFile>(path);
        // Named, since the reason may speak of what stands at that place ("Sie ist ein Ordner, …").
        if (!file->open())
            return failed(kFileSystemError + QStringLiteral("Die Datei '") + QDir::toNativeSeparators(path)
                          + QStringLiteral("' kann nicht angelegt werden: ") + file->reason());
        m_file = std::move(file);
        return true;
    }

    bool failed(const QString& message)
    {
        m_outcome->failure = message;
        m_file.reset();
        return false;
    }

    QString m_desktopFolder;
    std::shared_ptr<ArchiveOutcome> m_outcome;
    std::unique_ptr<CheckedSaveFile> m_file;
};

std::optional<UpdateServer> ConfiguredUpdateServer(const QString& baseFolder, const QProcessEnvironment& environment)
{
    const QString rawFileHost = environment.value(QString::fromLatin1(kRawFileHostVariable));
    const QString mainHost = environment.value(QString::fromLatin1(kMainHostVariable));
    // The environment stands in for the file: then the file is not read.
    const bool fromFile = rawFileHost.isEmpty() && mainHost.isEmpty() && !baseFolder.isEmpty();
    const QString setting =
        fromFile ? ReadSettingFile(QDir(baseFolder).filePath(QString::fromLatin1(kUpdateHostsFileName))) : QString();
    return UpdateServerOf(setting, rawFileHost, mainHost);
}

Updater::Updater(HttpClient& http, Dialogs& dialogs, std::optional<UpdateServer> server, QString desktopFolder,
                 QObject* parent)
    : QObject(parent), m_http(http), m_dialogs(dialogs), m_server(std::move(server)),
      m_desktopFolder(std::move(desktopFolder))
{
}

Updater::~Updater() = default;

void Updater::CheckForNewVersion(const QString& currentVersion)
{
    if (!m_server) {
        // Nobody to ask: the same as an unreachable server.
        emit finished();
        return;
    }
    m_http.get(
        m_server->versionFileUrl(), m_server->versionTimeoutMs, kMaxVersionFileSize, this,
        [this, currentVersion](const HttpResponse& response) { versionFileArrived(response, currentVersion); }, {});
}

void Updater::versionFileArrived(const HttpResponse& response, const QString& currentVersion)
{
    bool downloading = false;
    try {
        const QString offered = QString::fromUtf8(BodyOf(response)).trimmed();
        if (IsNewerVersion(offered, currentVersion)) {
            const int answer = m_dialogs.ask(QStringLiteral("Eine neue Version (") + offered
                                                 + QStringLiteral(") ist verfügbar. Möchten Sie das Update herunterladen?"),
                                             QStringLiteral("Ihre aktuelle Version ist ") + currentVersion,
                                             {QStringLiteral("Ja"), QStringLiteral("Nein")});
            downloading = answer == 0;
        }
    } catch (const QuendrixError& error) {
        // Without a connection the program simply goes on.
        if (error.kind() != ErrorKind::Network)
            m_dialogs.showMessage(kUnexpectedError + error.message());
    } catch (const std::exception& error) {
        m_dialogs.showMessage(kUnexpectedError + QString::fromUtf8(error.what()));
    }
    if (downloading)
        DownloadLatestVersion(); // ends with finished() of its own
    else
        emit finished();
}

void Updater::DownloadLatestVersion()
{
    const bool requested = ReportingDownloadErrors(m_dialogs, [this] {
        if (m_desktopFolder.isEmpty() || !QFileInfo(m_desktopFolder).isDir()) {
            m_dialogs.showMessage(QStringLiteral("Fehler: Der Desktop-Ordner ist nicht zugänglich."));
            return false;
        }
        if (!m_server)
            throw QuendrixError(ErrorKind::Network, QStringLiteral("Es ist kein Update-Server eingerichtet."));
        m_archive = std::make_shared<ArchiveOutcome>();
        m_http.get(
            m_server->archiveUrl(), m_server->archiveTimeoutMs, m_server->maxArchiveSize, this,
            [this](const HttpResponse& response) { archiveArrived(response); },
            std::make_unique<ArchiveSink>(m_desktopFolder, m_archive));
        return true;
    });
    if (!requested)
        emit finished();
}

void Updater::archiveArrived(const HttpResponse& response)
{
    ReportingDownloadErrors(m_dialogs, [this, &response] {
        // A failure of the file comes first: it is why the transfer broke off.
        if (m_archive->failure) {
            m_dialogs.showMessage(*m_archive->failure);
            return false;
        }
        BodyOf(response); // no answer or an error status: the network error
        if (!m_archive->saved)
            throw QuendrixError(ErrorKind::Network, QStringLiteral("Die Antwort des Servers ist leer."));
        m_dialogs.showMessage(kSaved);
        return true;
    });
    emit finished();
}
