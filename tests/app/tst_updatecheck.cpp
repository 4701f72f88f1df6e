#include "app/httpclient.h"
#include "app/updatecheck.h"
#include "fakedialogs.h"
#include "localhttpserver.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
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

// Runs an update operation to its end, which arrives through the event loop.
void RunToEnd(Updater& updater, const std::function<void(Updater&)>& start)
{
    QSignalSpy finished(&updater, &Updater::finished);
    start(updater);
    if (finished.isEmpty())
        QVERIFY(finished.wait(10'000));
    QCoreApplication::processEvents(); // nothing may follow the end
    QCOMPARE(finished.size(), 1);
}

// Also keeps what was asked for, without asking.
class RecordingHttpClient : public HttpClient
{
public:
    QList<QUrl> requested;
    void get(const QUrl& url, int, QObject*, Done) override { requested.append(url); }
};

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
    void check(const std::optional<UpdateServer>& target, const QString& desktopFolder)
    {
        Updater updater(http, *dialogs, target, desktopFolder);
        RunToEnd(updater, [](Updater& u) { u.CheckForNewVersion(QStringLiteral("2.5.0.61")); });
    }
    void check(const UpdateServer& target) { check(target, desktop->path()); }
    void download(const std::optional<UpdateServer>& target, const QString& desktopFolder)
    {
        Updater updater(http, *dialogs, target, desktopFolder);
        RunToEnd(updater, [](Updater& u) { u.DownloadLatestVersion(); });
    }
    void download(const UpdateServer& target) { download(target, desktop->path()); }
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

    // What an installer or administrator may set up: https hosts, plain http
    // only to this machine; anything else counts as no setting at all.
    void updateHostsSetting_data()
    {
        QTest::addColumn<QByteArray>("file"); // update-hosts.txt; null: no file
        QTest::addColumn<QString>("rawEnvironment");
        QTest::addColumn<QString>("mainEnvironment");
        QTest::addColumn<QString>("rawFileHost"); // empty: no setting
        QTest::addColumn<QString>("mainHost");

        const QByteArray https = "raw-file-host = https://updates.example.ch\nmain-host=https://files.example.ch:8443/\n";
        QTest::newRow("nothing set") << QByteArray() << QString() << QString() << QString() << QString();
        QTest::newRow("file") << https << QString() << QString() << QStringLiteral("https://updates.example.ch")
                              << QStringLiteral("https://files.example.ch:8443");
        QTest::newRow("file with comments, CR LF and a byte-order mark")
            << QByteArray("\xef\xbb\xbf# written by the installer\r\n\r\n  main-host = https://b.example.ch\r\n"
                          "raw-file-host = https://a.example.ch\r\n")
            << QString() << QString() << QStringLiteral("https://a.example.ch") << QStringLiteral("https://b.example.ch");
        QTest::newRow("environment before the file")
            << https << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://localhost:8081")
            << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://localhost:8081");
        QTest::newRow("IPv6 loopback") << QByteArray() << QStringLiteral("http://[::1]:8080")
                                       << QStringLiteral("https://files.example.ch") << QStringLiteral("http://[::1]:8080")
                                       << QStringLiteral("https://files.example.ch");
        QTest::newRow("other loopback addresses") << QByteArray() << QStringLiteral("http://127.8.9.10:8080")
                                                  << QStringLiteral("http://[::ffff:127.0.0.1]:8081")
                                                  << QStringLiteral("http://127.8.9.10:8080")
                                                  << QStringLiteral("http://[::ffff:127.0.0.1]:8081");
        const auto refused = [&](const char* name, const QString& raw, const QString& main) {
            QTest::newRow(name) << https << raw << main << QString() << QString();
        };
        refused("plain http to another host", QStringLiteral("http://updates.example.ch"),
                QStringLiteral("https://files.example.ch"));
        refused("plain http to a name that begins like localhost", QStringLiteral("https://updates.example.ch"),
                QStringLiteral("http://localhost.example.ch"));
        refused("plain http to a name that begins like 127.0.0.1", QStringLiteral("http://127.0.0.1.example.ch"),
                QStringLiteral("https://files.example.ch"));
        refused("plain http to a private address", QStringLiteral("http://10.0.0.1:8080"),
                QStringLiteral("https://files.example.ch"));
        refused("plain http to an IPv6 address that is no loopback", QStringLiteral("https://updates.example.ch"),
                QStringLiteral("http://[::2]:8080"));
        refused("only one host in the environment", QStringLiteral("https://updates.example.ch"), QString());
        refused("another scheme", QStringLiteral("ftp://updates.example.ch"), QStringLiteral("https://files.example.ch"));
        refused("a path instead of a host", QStringLiteral("https://updates.example.ch/other/"),
                QStringLiteral("https://files.example.ch"));
        refused("a name and password", QStringLiteral("https://user:secret@updates.example.ch"),
                QStringLiteral("https://files.example.ch"));
        refused("no host", QStringLiteral("https://"), QStringLiteral("https://files.example.ch"));
        QTest::newRow("file without the main host") << QByteArray("raw-file-host = https://a.example.ch\n") << QString()
                                                    << QString() << QString() << QString();
        QTest::newRow("file with plain http to another host")
            << QByteArray("raw-file-host = http://a.example.ch\nmain-host = https://b.example.ch\n") << QString()
            << QString() << QString() << QString();
        QTest::newRow("file with a line that is no setting")
            << QByteArray("raw-file-host = https://a.example.ch\nmain-host = https://b.example.ch\nhttps://c.example.ch\n")
            << QString() << QString() << QString() << QString();
    }
    void updateHostsSetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, rawEnvironment);
        QFETCH(QString, mainEnvironment);
        QFETCH(QString, rawFileHost);
        QFETCH(QString, mainHost);
        QTemporaryDir baseFolder;
        if (!file.isNull())
            WriteFile(QDir(baseFolder.path()).filePath(QStringLiteral("update-hosts.txt")), file);
        QProcessEnvironment environment;
        if (!rawEnvironment.isEmpty())
            environment.insert(QStringLiteral("QUENDRIX_UPDATE_RAW_FILE_HOST"), rawEnvironment);
        if (!mainEnvironment.isEmpty())
            environment.insert(QStringLiteral("QUENDRIX_UPDATE_MAIN_HOST"), mainEnvironment);

        const std::optional<UpdateServer> configured = ConfiguredUpdateServer(baseFolder.path(), environment);

        if (rawFileHost.isEmpty()) {
            QVERIFY(!configured);
            return;
        }
        QVERIFY(configured);
        QCOMPARE(configured->rawFileHost, QUrl(rawFileHost));
        QCOMPARE(configured->mainHost, QUrl(mainHost));
    }

    void configuredServerKeepsPathsAndTimeOuts()
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUENDRIX_UPDATE_RAW_FILE_HOST"), QStringLiteral("https://a.example.ch/"));
        environment.insert(QStringLiteral("QUENDRIX_UPDATE_MAIN_HOST"), QStringLiteral("https://b.example.ch:8443"));
        const std::optional<UpdateServer> configured = ConfiguredUpdateServer(QString(), environment);
        QVERIFY(configured);
        QCOMPARE(configured->versionFileUrl(), QUrl(QStringLiteral("https://a.example.ch") + kVersionPath));
        QCOMPARE(configured->archiveUrl(), QUrl(QStringLiteral("https://b.example.ch:8443") + kArchivePath));
        QCOMPARE(configured->versionTimeoutMs, 10'000);
        QCOMPARE(configured->archiveTimeoutMs, 30'000);
    }

    void withoutServerNothingIsAsked()
    {
        RecordingHttpClient recording;
        Updater updater(recording, *dialogs, std::nullopt, desktop->path());
        RunToEnd(updater, [](Updater& u) { u.CheckForNewVersion(QStringLiteral("2.5.0.61")); });
        QCOMPARE(recording.requested, QList<QUrl>());
        QCOMPARE(dialogs->messages, QStringList());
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
        check(localServer(stall ? 200 : 5000));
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
        check(localServer());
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
        check(nowhere);
        QCOMPARE(dialogs->messages, QStringList());
    }

    void answerYesDownloads()
    {
        server->replies[kVersionPath] = {200, "2.5.0.62", false};
        server->replies[kArchivePath] = {200, kArchive, false};
        dialogs->answers = {0}; // "Ja"
        check(localServer());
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

        download(target);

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
        download(localServer());
        QCOMPARE(server->requestedPaths, requests);
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(!QFile::exists(archiveFile()));
    }

    void noDesktopFolderGiven()
    {
        download(localServer(), QString());
        QCOMPARE(server->requestedPaths, QStringList());
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Fehler: Der Desktop-Ordner ist nicht zugänglich.")});
    }

    void unwritableArchiveIsAFileSystemError()
    {
        // A folder in the archive's place cannot be replaced by a file.
        QVERIFY(QDir(desktop->path()).mkdir(QStringLiteral("Quendrix.zip")));
        server->replies[kArchivePath] = {200, kArchive, false};
        download(localServer());
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(dialogs->messages[0].startsWith(
                     QStringLiteral("Ein Fehler beim Zugriff auf das Dateisystem ist aufgetreten: ")),
                 qPrintable(dialogs->messages[0]));
        QVERIFY(QFileInfo(archiveFile()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
