#include "app/updatecheck.h"

#include "app/httpclient.h"
#include "model/errors.h"
#include "window/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

const char* const kUpdateHostsFileName = "update-hosts.txt";
const char* const kRawFileHostVariable = "QUENDRIX_UPDATE_RAW_FILE_HOST";
const char* const kMainHostVariable = "QUENDRIX_UPDATE_MAIN_HOST";

namespace {

const char* const kVersionFilePath = "/Brukmo/QuendrixUpdates/main/version.txt";
const char* const kArchivePath = "/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip";
const char* const kArchiveName = "Quendrix.zip";

// The keys of the setting file.
const QLatin1String kRawFileHostKey("raw-file-host");
const QLatin1String kMainHostKey("main-host");

// Larger than any setting an installer writes; a stray big file is no setting.
constexpr qint64 kMaxSettingFileSize = 64 * 1024;

QUrl OnHost(const QUrl& host, const char* path)
{
    return host.resolved(QUrl(QString::fromLatin1(path)));
}

// An IPv4 address of 127.0.0.0/8 in dotted decimal, as QUrl writes it.
bool IsLoopbackIPv4(QStringView host)
{
    const QList<QStringView> parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (QStringView part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || value > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return parts.first() == u"127";
}

// localhost, 127.0.0.0/8, ::1 and 127.0.0.0/8 mapped to IPv6, in the forms
// QUrl gives a host in (lower case, IPv6 without brackets, shortest form).
bool IsLoopback(const QString& host)
{
    static const QLatin1String mapped("::ffff:");
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || IsLoopbackIPv4(host)
           || (host.startsWith(mapped) && IsLoopbackIPv4(QStringView(host).mid(mapped.size())));
}

std::optional<UpdateServer> ServerOf(const QString& rawFileHost, const QString& mainHost)
{
    const std::optional<QUrl> raw = AcceptedUpdateHost(rawFileHost);
    const std::optional<QUrl> main = AcceptedUpdateHost(mainHost);
    if (!raw || !main)
        return std::nullopt;
    return UpdateServer{*raw, *main};
}

std::optional<UpdateServer> ServerFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingFileSize)
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) // written by an editor that marks UTF-8
        text.remove(0, 1);
    QString rawFileHost, mainHost;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            return std::nullopt;
        const QString key = entry.left(equals).trimmed();
        const QString value = entry.mid(equals + 1).trimmed();
        if (key == kRawFileHostKey)
            rawFileHost = value;
        else if (key == kMainHostKey)
            mainHost = value;
    }
    return ServerOf(rawFileHost, mainHost);
}

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    const auto fail = [&file] {
        const QString reason = file.errorString();
        throw QuendrixError(ErrorKind::InputOutput,
                            reason.isEmpty() ? QStringLiteral("Die Datei konnte nicht geschrieben werden.") : reason);
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit())
        fail();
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
            dialogs.showMessage(QStringLiteral("Ein Fehler beim Zugriff auf das Dateisystem ist aufgetreten: ")
                                + error.message());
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

QUrl UpdateServer::versionFileUrl() const
{
    return OnHost(rawFileHost, kVersionFilePath);
}

QUrl UpdateServer::archiveUrl() const
{
    return OnHost(mainHost, kArchivePath);
}

std::optional<QUrl> AcceptedUpdateHost(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || !(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsLoopback(url.host())))
        return url.adjusted(QUrl::RemovePath);
    return std::nullopt;
}

std::optional<UpdateServer> ConfiguredUpdateServer(const QString& baseFolder, const QProcessEnvironment& environment)
{
    const QString rawFileHost = environment.value(QString::fromLatin1(kRawFileHostVariable));
    const QString mainHost = environment.value(QString::fromLatin1(kMainHostVariable));
    if (!rawFileHost.isEmpty() || !mainHost.isEmpty())
        return ServerOf(rawFileHost, mainHost);
    if (baseFolder.isEmpty())
        return std::nullopt;
    return ServerFromFile(QDir(baseFolder).filePath(QString::fromLatin1(kUpdateHostsFileName)));
}

std::optional<QList<quint64>> ParseVersion(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QList<quint64> numbers;
    for (const QString& part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        numbers.append(part.toULongLong(&ok));
        if (!ok)
            return std::nullopt; // too large to be a version number
    }
    return numbers;
}

bool IsNewerVersion(const QString& offered, const QString& current)
{
    const auto a = ParseVersion(offered);
    const auto b = ParseVersion(current);
    if (!a || !b)
        return false;
    const qsizetype length = std::max(a->size(), b->size());
    for (qsizetype i = 0; i < length; ++i) {
        const quint64 x = a->value(i, 0);
        const quint64 y = b->value(i, 0);
        if (x != y)
            return x > y;
    }
    return false;
}

Updater::Updater(HttpClient& http, Dialogs& dialogs, std::optional<UpdateServer> server, QString desktopFolder,
                 QObject* parent)
    : QObject(parent), m_http(http), m_dialogs(dialogs), m_server(std::move(server)),
      m_desktopFolder(std::move(desktopFolder))
{
}

void Updater::CheckForNewVersion(const QString& currentVersion)
{
    if (!m_server) {
        // Nobody to ask: the same as an unreachable server.
        emit finished();
        return;
    }
    m_http.get(m_server->versionFileUrl(), m_server->versionTimeoutMs, this,
               [this, currentVersion](const HttpResponse& response) { versionFileArrived(response, currentVersion); });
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
        m_http.get(m_server->archiveUrl(), m_server->archiveTimeoutMs, this,
                   [this](const HttpResponse& response) { archiveArrived(response); });
        return true;
    });
    if (!requested)
        emit finished();
}

void Updater::archiveArrived(const HttpResponse& response)
{
    ReportingDownloadErrors(m_dialogs, [this, &response] {
        const QByteArray& archive = BodyOf(response);
        if (!QFileInfo(m_desktopFolder).isDir()) {
            m_dialogs.showMessage(QStringLiteral("Fehler: ZIP-Datei konnte nicht gespeichert werden."));
            return false;
        }
        WriteFileAtomically(QDir(m_desktopFolder).filePath(QString::fromLatin1(kArchiveName)), archive);
        m_dialogs.showMessage(
            QStringLiteral("Die neue Version wurde erfolgreich heruntergeladen und auf dem Desktop gespeichert."));
        return true;
    });
    emit finished();
}
