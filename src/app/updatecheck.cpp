#include "app/updatecheck.h"

#include "app/httpclient.h"
#include "model/errors.h"
#include "window/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace {

// The update server: one hosting service, two hosts.
const char* const kRawFileHost = "https://raw.githubusercontent.com";
const char* const kMainHost = "https://github.com";
const char* const kVersionFilePath = "/Brukmo/QuendrixUpdates/main/version.txt";
const char* const kArchivePath = "/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip";

const char* const kArchiveName = "Quendrix.zip";

QUrl OnHost(const QUrl& host, const char* path)
{
    return host.resolved(QUrl(QString::fromLatin1(path)));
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

} // namespace

QUrl UpdateServer::versionFileUrl() const
{
    return OnHost(rawFileHost, kVersionFilePath);
}

QUrl UpdateServer::archiveUrl() const
{
    return OnHost(mainHost, kArchivePath);
}

UpdateServer DefaultUpdateServer()
{
    return {QUrl(QString::fromLatin1(kRawFileHost)), QUrl(QString::fromLatin1(kMainHost))};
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

Updater::Updater(HttpClient& http, Dialogs& dialogs, UpdateServer server, QString desktopFolder)
    : m_http(http), m_dialogs(dialogs), m_server(std::move(server)), m_desktopFolder(std::move(desktopFolder))
{
}

QByteArray Updater::fetch(const QUrl& url, int timeoutMs)
{
    HttpResponse response = m_http.get(url, timeoutMs);
    // An error page is not the file asked for.
    if (response.status < 200 || response.status > 299)
        throw QuendrixError(ErrorKind::Network,
                            QStringLiteral("Der Server antwortete mit dem HTTP-Status %1.").arg(response.status));
    return std::move(response.body);
}

void Updater::CheckForNewVersion(const QString& currentVersion)
{
    try {
        const QString offered = QString::fromUtf8(fetch(m_server.versionFileUrl(), m_server.versionTimeoutMs)).trimmed();
        if (!IsNewerVersion(offered, currentVersion))
            return;
        const int answer = m_dialogs.ask(QStringLiteral("Eine neue Version (") + offered
                                             + QStringLiteral(") ist verfügbar. Möchten Sie das Update herunterladen?"),
                                         QStringLiteral("Ihre aktuelle Version ist ") + currentVersion,
                                         {QStringLiteral("Ja"), QStringLiteral("Nein")});
        if (answer == 0)
            DownloadLatestVersion();
    } catch (const QuendrixError& error) {
        // Without a connection the program simply starts.
        if (error.kind() != ErrorKind::Network)
            throw;
    }
}

void Updater::DownloadLatestVersion()
{
    try {
        if (m_desktopFolder.isEmpty() || !QFileInfo(m_desktopFolder).isDir()) {
            m_dialogs.showMessage(QStringLiteral("Fehler: Der Desktop-Ordner ist nicht zugänglich."));
            return;
        }
        const QByteArray archive = fetch(m_server.archiveUrl(), m_server.archiveTimeoutMs);
        if (!QFileInfo(m_desktopFolder).isDir()) {
            m_dialogs.showMessage(QStringLiteral("Fehler: ZIP-Datei konnte nicht gespeichert werden."));
            return;
        }
        WriteFileAtomically(QDir(m_desktopFolder).filePath(QString::fromLatin1(kArchiveName)), archive);
        m_dialogs.showMessage(
            QStringLiteral("Die neue Version wurde erfolgreich heruntergeladen und auf dem Desktop gespeichert."));
    } catch (const QuendrixError& error) {
        switch (error.kind()) {
        case ErrorKind::Network:
            m_dialogs.showMessage(QStringLiteral("Fehler beim Herunterladen der Datei: ") + error.message());
            break;
        case ErrorKind::InputOutput:
            m_dialogs.showMessage(QStringLiteral("Ein Fehler beim Zugriff auf das Dateisystem ist aufgetreten: ")
                                  + error.message());
            break;
        default:
            m_dialogs.showMessage(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ") + error.message());
            break;
        }
    } catch (const std::exception& error) {
        m_dialogs.showMessage(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ")
                              + QString::fromUtf8(error.what()));
    }
}
