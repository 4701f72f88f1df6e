#include "app/httpclient.h"
#include "app/updatecheck.h"
#include "fakedialogs.h"
#include "localhttpserver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kVersionPath = QStringLiteral("/Brukmo/QuendrixUpdates/main/version.txt");
const QString kArchivePath = QStringLiteral("/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip");
const QString kSuccess =
    QStringLiteral("Die neue Version wurde erfolgreich heruntergeladen und auf dem Desktop gespeichert.");
const QString kDownloadFailed = QStringLiteral("Fehler beim Herunterladen der Datei: ");

// Also keeps the buttons each question offered.
class RecordingDialogs : public FakeDialogs
{
public:
    QList<QStringList> buttons;
    int ask(const QString& message, const QString& explanation, const QStringList& offered) override
    {
        buttons.append(offered);
        return FakeDialogs::ask(message, explanation, offered);
    }
};

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Binary on purpose: zeros, CR LF and bytes above 127 must arrive unchanged.
const QByteArray kArchive = QByteArray("PK\x03\x04\x00\x00\r\n\xff\xfe", 10) + QByteArray(70000, 'z');
const QByteArray kOldArchive = QByteArray("old archive\r\n\x00", 14);

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer* server = nullptr;
    RecordingDialogs* dialogs = nullptr;
    QtHttpClient http;
    QTemporaryDir* desktop = nullptr;

    UpdateServer localServer(int timeoutMs = 5000) const
    {
        return {server->url(), server->url(), timeoutMs, timeoutMs};
    }
    QString archiveFile() const { return QDir(desktop->path()).filePath(QStringLiteral("Quendrix.zip")); }

private slots:
    void init()
    {
        server = new LocalHttpServer;
        dialogs = new RecordingDialogs;
        desktop = new QTemporaryDir;
        QVERIFY(desktop->isValid());
    }
    void cleanup()
    {
        delete server;
        delete dialogs;
        delete desktop;
    }

    void productionServerIsHttpsWithFixedPaths()
    {
        const UpdateServer production = DefaultUpdateServer();
        QCOMPARE(production.versionFileUrl().scheme(), QStringLiteral("https"));
        QCOMPARE(production.archiveUrl().scheme(), QStringLiteral("https"));
        QCOMPARE(production.versionFileUrl().path(), kVersionPath);
        QCOMPARE(production.archiveUrl().path(), kArchivePath);
        QCOMPARE(production.versionTimeoutMs, 10'000);
        QCOMPARE(production.archiveTimeoutMs, 30'000);
    }

    void versionFile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<bool>("offered");

        QTest::newRow("same version") << QByteArray("2.5.0.61") << 200 << false << false;
        QTest::newRow("next build, line end") << QByteArray("2.5.0.62\n") << 200 << false << true;
        QTest::newRow("100 is above 61") << QByteArray("2.5.0.100") << 200 << false << true;
        QTest::newRow("minor 10 is above 5") << QByteArray("2.10.0.0") << 200 << false << true;
        QTest::newRow("6 is below 61") << QByteArray("2.5.0.6") << 200 << false << false;
        QTest::newRow("major only") << QByteArray("3") << 200 << false << true;
        QTest::newRow("shorter, equal") << QByteArray("2.5.0.61.0") << 200 << false << false;
        QTest::newRow("empty") << QByteArray() << 200 << false << false;
        QTest::newRow("white space") << QByteArray(" \r\n\t ") << 200 << false << false;
        QTest::newRow("not a version") << QByteArray("<html>9.9</html>") << 200 << false << false;
        QTest::newRow("error page") << QByteArray("404: Not Found") << 404 << false << false;
        QTest::newRow("newer, but error status") << QByteArray("2.5.0.62") << 500 << false << false;
        QTest::newRow("stalled server") << QByteArray("2.5.0.62") << 200 << true << false;
    }
    void versionFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, stall);
        QFETCH(bool, offered);
        server->replies[kVersionPath] = {status, body, stall};
        dialogs->answers = {1}; // "Nein"

        QElapsedTimer clock;
        clock.start();
        Updater(http, *dialogs, localServer(stall ? 200 : 5000), desktop->path()).CheckForNewVersion(
            QStringLiteral("2.5.0.61"));
        QVERIFY(clock.elapsed() < 1000);

        QCOMPARE(server->requestedPaths, QStringList{kVersionPath});
        if (!offered) {
            QCOMPARE(dialogs->messages, QStringList());
            return;
        }
        const QString version = QString::fromLatin1(body).trimmed();
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Eine neue Version (") + version
                                                + QStringLiteral(") ist verfügbar. Möchten Sie das Update herunterladen?")});
        QCOMPARE(dialogs->explanations, QStringList{QStringLiteral("Ihre aktuelle Version ist 2.5.0.61")});
        QCOMPARE(dialogs->buttons.value(0).value(0), QStringLiteral("Ja"));
        QCOMPARE(dialogs->buttons.value(0).value(1), QStringLiteral("Nein"));
        QVERIFY(!QFile::exists(archiveFile()));
    }

    void exactDialogTexts()
    {
        server->replies[kVersionPath] = {200, "2.5.0.62\n", false};
        Updater(http, *dialogs, localServer(), desktop->path()).CheckForNewVersion(QStringLiteral("2.5.0.61"));
        QCOMPARE(dialogs->messages.value(0),
                 QStringLiteral("Eine neue Version (2.5.0.62) ist verfügbar. Möchten Sie das Update herunterladen?"));
        QCOMPARE(dialogs->explanations.value(0), QStringLiteral("Ihre aktuelle Version ist 2.5.0.61"));
    }

    void unreachableServerIsSilent()
    {
        UpdateServer nowhere = localServer();
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        nowhere.rawFileHost = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        Updater(http, *dialogs, nowhere, desktop->path()).CheckForNewVersion(QStringLiteral("2.5.0.61"));
        QCOMPARE(dialogs->messages, QStringList());
    }

    void answerYesDownloads()
    {
        server->replies[kVersionPath] = {200, "2.5.0.62", false};
        server->replies[kArchivePath] = {200, kArchive, false};
        dialogs->answers = {0}; // "Ja"
        Updater(http, *dialogs, localServer(), desktop->path()).CheckForNewVersion(QStringLiteral("2.5.0.61"));
        QCOMPARE(server->requestedPaths, (QStringList{kVersionPath, kArchivePath}));
        QCOMPARE(dialogs->messages.value(1), kSuccess);
        QCOMPARE(ReadFile(archiveFile()), kArchive);
    }

    void download_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message"); // a text ending in ": " is compared as the beginning

        QTest::newRow("replaces the old archive") << 200 << false << false << kSuccess;
        QTest::newRow("not found") << 404 << false << false
                                   << kDownloadFailed + QStringLiteral("Der Server antwortete mit dem HTTP-Status 404.");
        QTest::newRow("server error") << 503 << false << false
                                      << kDownloadFailed + QStringLiteral("Der Server antwortete mit dem HTTP-Status 503.");
        QTest::newRow("stalled")
            << 200 << true << false
            << kDownloadFailed + QStringLiteral("Der Server hat nicht innerhalb von 0.2 Sekunden geantwortet.");
        QTest::newRow("connection refused") << 200 << false << true << kDownloadFailed;
    }
    void download()
    {
        QFETCH(int, status);
        QFETCH(bool, stall);
        QFETCH(bool, refused);
        QFETCH(QString, message);
        WriteFile(archiveFile(), kOldArchive);
        server->replies[kArchivePath] = {status, kArchive, stall};
        UpdateServer target = localServer(200);
        if (refused) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            target.mainHost = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        }

        Updater(http, *dialogs, target, desktop->path()).DownloadLatestVersion();

        QCOMPARE(dialogs->messages.size(), 1);
        if (message.endsWith(QStringLiteral(": ")))
            QVERIFY2(dialogs->messages[0].startsWith(message) && dialogs->messages[0].size() > message.size(),
                     qPrintable(dialogs->messages[0]));
        else
            QCOMPARE(dialogs->messages[0], message);
        QCOMPARE(ReadFile(archiveFile()), message == kSuccess ? kArchive : kOldArchive);
        QCOMPARE(QDir(desktop->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Quendrix.zip")});
    }

    void desktopUnavailable_data()
    {
        QTest::addColumn<bool>("missingFromStart");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("message");
        QTest::newRow("no desktop") << true << QStringList()
                                    << QStringLiteral("Fehler: Der Desktop-Ordner ist nicht zugänglich.");
        QTest::newRow("desktop gone during the download")
            << false << QStringList{kArchivePath} << QStringLiteral("Fehler: ZIP-Datei konnte nicht gespeichert werden.");
    }
    void desktopUnavailable()
    {
        QFETCH(bool, missingFromStart);
        QFETCH(QStringList, requests);
        QFETCH(QString, message);
        server->replies[kArchivePath] = {200, kArchive, false};
        if (missingFromStart)
            desktop->remove();
        else
            server->onRequest = [this] { desktop->remove(); };
        Updater(http, *dialogs, localServer(), desktop->path()).DownloadLatestVersion();
        QCOMPARE(server->requestedPaths, requests);
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(!QFile::exists(archiveFile()));
    }

    void noDesktopFolderGiven()
    {
        Updater(http, *dialogs, localServer(), QString()).DownloadLatestVersion();
        QCOMPARE(server->requestedPaths, QStringList());
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Fehler: Der Desktop-Ordner ist nicht zugänglich.")});
    }

    void unwritableArchiveIsAFileSystemError()
    {
        // A folder in the archive's place cannot be replaced by a file.
        QVERIFY(QDir(desktop->path()).mkdir(QStringLiteral("Quendrix.zip")));
        server->replies[kArchivePath] = {200, kArchive, false};
        Updater(http, *dialogs, localServer(), desktop->path()).DownloadLatestVersion();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages[0].startsWith(
                     QStringLiteral("Ein Fehler beim Zugriff auf das Dateisystem ist aufgetreten: ")),
                 qPrintable(dialogs->messages[0]));
        QVERIFY(QFileInfo(archiveFile()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
