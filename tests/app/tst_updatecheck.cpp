#include "app/httpclient.h"
#include "app/updatecheck.h"
#include "fakedialogs.h"
#include "filesizelimit.h"
#include "localhttpserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <netdb.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kVersionPath = QStringLiteral("/Brukmo/QuendrixUpdates/main/version.txt");
const QString kArchivePath = QStringLiteral("/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip");
const QString kSuccess =
    QStringLiteral("Die neue Version wurde erfolgreich heruntergeladen und auf dem Desktop gespeichert.");
const QString kDownloadFailed = QStringLiteral("Fehler beim Herunterladen der Datei: ");
const QString kFileSystemError = QStringLiteral("Ein Fehler beim Zugriff auf das Dateisystem ist aufgetreten: ");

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

// The sizes of the files in a folder that this process holds open, also of
// those that have no name there yet.
QList<qint64> SizesOfOpenFilesIn(const QString& folder)
{
    QList<qint64> sizes;
    for (const QFileInfo& descriptor : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
        struct stat status{};
        if (descriptor.symLinkTarget().startsWith(folder + u'/')
            && stat(QFile::encodeName(descriptor.filePath()).constData(), &status) == 0 && S_ISREG(status.st_mode))
            sizes.append(status.st_size);
    }
    return sizes;
}

// The processor time this process has spent, all its threads together.
double ProcessCpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // After the command's name in parentheses: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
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

// The longest time this thread's event loop went without serving a 5 ms
// timer, from the construction on.
class EventLoopGaps
{
public:
    EventLoopGaps()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { note(); });
        m_sinceTick.start();
        m_ticks.start(5);
    }
    qint64 longest()
    {
        note();
        return m_longest;
    }

private:
    void note() { m_longest = std::max(m_longest, m_sinceTick.restart()); }

    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// Counts its calls, and those made on the thread that asked; knows when it
// has gone.
class ThreadRecordingSink : public BodySink
{
public:
    struct Record
    {
        std::atomic<int> calls = 0;
        std::atomic<int> onAskingThread = 0;
        std::atomic<bool> gone = false;
    };
    explicit ThreadRecordingSink(Record& record) : m_record(record), m_asking(QThread::currentThread()) {}
    ~ThreadRecordingSink() override
    {
        note();
        m_record.gone = true;
    }
    bool write(QByteArrayView) override { return note(); }
    bool finish() override { return note(); }

private:
    bool note()
    {
        ++m_record.calls;
        if (QThread::currentThread() == m_asking)
            ++m_record.onAskingThread;
        return true;
    }

    Record& m_record;
    QThread* m_asking;
};

// Also keeps what was asked for, without asking.
class RecordingHttpClient : public HttpClient
{
public:
    QList<QUrl> requested;
    void get(const QUrl& url, int, qint64, QObject*, Done, Sink) override { requested.append(url); }
};

// Binary on purpose: zeros, CR LF and bytes above 127 must arrive unchanged.
const QByteArray kArchive = QByteArray("PK\x03\x04\x00\x00\r\n\xff\xfe", 10) + QByteArray(70000, 'z');
const QByteArray kOldArchive = QByteArray("old archive\r\n\x00", 14);

// How the local server sends a body.
enum Delivery {
    Whole,          // with its length, then the end
    Stalled,        // no answer at all
    LongerDeclared, // declared as 2 GiB; the rest never comes
    Endless,        // without a length, and the connection stays open
    Empty,          // none: the length 0
    CutShort,       // declared as twice its length; the connection closes after it
};

LocalHttpServer::Reply Delivered(int status, const QByteArray& body, Delivery delivery)
{
    LocalHttpServer::Reply reply{status, body, delivery == Stalled};
    reply.keepOpen = delivery == LongerDeclared || delivery == Endless;
    if (delivery == LongerDeclared)
        reply.contentLength = qint64(2) << 30;
    else if (delivery == Endless)
        reply.contentLength = LocalHttpServer::kNoLength;
    else if (delivery == Empty)
        reply.body.clear();
    else if (delivery == CutShort)
        reply.contentLength = 2 * body.size();
    return reply;
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer* server = nullptr;
    RecordingDialogs* dialogs = nullptr;
    CurlHttpClient http;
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

    // The setting file next to the program, read only when the environment
    // names no host; the hosts' rules are the core's.
    void updateHostsFile_data()
    {
        QTest::addColumn<QString>("kind"); // "file", "fifo", "folder" or "none"
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("host"); // empty: no setting

        const QByteArray https = "raw-file-host = https://a.example.ch\nmain-host = https://a.example.ch\n";
        const QString a = QStringLiteral("https://a.example.ch");
        QTest::newRow("file") << "file" << https << QString() << a;
        QTest::newRow("environment before the file")
            << "file" << https << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("http://127.0.0.1:8080");
        QTest::newRow("no file") << "none" << QByteArray() << QString() << QString();
        QTest::newRow("64 KiB") << "file" << https + QByteArray(64 * 1024 - https.size(), '\n') << QString() << a;
        QTest::newRow("over 64 KiB") << "file" << https + QByteArray(64 * 1024 - https.size() + 1, '\n') << QString()
                                     << QString();
        QTest::newRow("a FIFO without a writer") << "fifo" << QByteArray() << QString() << QString();
        QTest::newRow("a folder") << "folder" << QByteArray() << QString() << QString();
    }
    void updateHostsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, file);
        QFETCH(QString, environment);
        QFETCH(QString, host);
        QTemporaryDir baseFolder;
        const QString path = QDir(baseFolder.path()).filePath(QStringLiteral("update-hosts.txt"));
        if (kind == QLatin1String("file"))
            WriteFile(path, file);
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(baseFolder.path()).mkdir(QStringLiteral("update-hosts.txt")));
        QProcessEnvironment variables;
        if (!environment.isEmpty()) {
            variables.insert(QStringLiteral("QUENDRIX_UPDATE_RAW_FILE_HOST"), environment);
            variables.insert(QStringLiteral("QUENDRIX_UPDATE_MAIN_HOST"), environment);
        }

        QElapsedTimer clock;
        clock.start();
        const std::optional<UpdateServer> configured = ConfiguredUpdateServer(baseFolder.path(), variables);
        QVERIFY(clock.elapsed() < 1000);

        QCOMPARE(configured.has_value(), !host.isEmpty());
        if (configured) {
            QCOMPARE(configured->rawFileHost, QUrl(host));
            QCOMPARE(configured->mainHost, QUrl(host));
        }
        QVERIFY(!ConfiguredUpdateServer(QString(), QProcessEnvironment()));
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
        QTest::addColumn<int>("delivery");
        QTest::addColumn<bool>("offered");

        QTest::newRow("same version") << QByteArray("2.5.0.61") << 200 << +Whole << false;
        QTest::newRow("next build, line end") << QByteArray("2.5.0.62\n") << 200 << +Whole << true;
        QTest::newRow("100 is above 61") << QByteArray("2.5.0.100") << 200 << +Whole << true;
        QTest::newRow("minor 10 is above 5") << QByteArray("2.10.0.0") << 200 << +Whole << true;
        QTest::newRow("6 is below 61") << QByteArray("2.5.0.6") << 200 << +Whole << false;
        QTest::newRow("major only") << QByteArray("3") << 200 << +Whole << true;
        QTest::newRow("shorter, equal") << QByteArray("2.5.0.61.0") << 200 << +Whole << false;
        QTest::newRow("empty") << QByteArray() << 200 << +Whole << false;
        QTest::newRow("white space") << QByteArray(" \r\n\t ") << 200 << +Whole << false;
        QTest::newRow("not a version") << QByteArray("<html>9.9</html>") << 200 << +Whole << false;
        QTest::newRow("error page") << QByteArray("404: Not Found") << 404 << +Whole << false;
        QTest::newRow("newer, but error status") << QByteArray("2.5.0.62") << 500 << +Whole << false;
        QTest::newRow("stalled server") << QByteArray("2.5.0.62") << 200 << +Stalled << false;
        // Nothing longer than four numbers of nine digits is shown.
        QTest::newRow("nine digits") << QByteArray("2.5.0.999999999") << 200 << +Whole << true;
        QTest::newRow("ten digits") << QByteArray("2.5.0.1000000000") << 200 << +Whole << false;
        QTest::newRow("five numbers") << QByteArray("2.5.0.62.1") << 200 << +Whole << false;
        // The body is at most 4 KiB, blanks included; a longer one is cut off at
        // once, declared or not, instead of waiting for its end.
        const QByteArray version = "2.5.0.62";
        QTest::newRow("4 KiB with blanks") << version + QByteArray(4096 - version.size(), ' ') << 200 << +Whole << true;
        QTest::newRow("a blank over 4 KiB") << version + QByteArray(4097 - version.size(), ' ') << 200 << +Whole
                                            << false;
        QTest::newRow("2 GiB declared, never sent") << version << 200 << +LongerDeclared << false;
        QTest::newRow("no length, endless blanks") << version + QByteArray(8192, ' ') << 200 << +Endless << false;
    }
    void versionFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, delivery);
        QFETCH(bool, offered);
        server->replies[kVersionPath] = Delivered(status, body, Delivery(delivery));
        dialogs->answers = {1}; // "Nein"

        QElapsedTimer clock;
        clock.start();
        check(localServer(delivery == Stalled ? 200 : 5000));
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
        QTest::addColumn<int>("delivery");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("limit");     // the largest archive taken; 0: as set up
        QTest::addColumn<qint64>("diskLimit"); // the largest file the disk takes; 0: no limit
        QTest::addColumn<QString>("message");

        const auto row = [](const char* name, int status, Delivery delivery, qint64 limit, qint64 diskLimit,
                            const QString& message) {
            QTest::newRow(name) << status << +delivery << false << limit << diskLimit << message;
        };
        row("replaces the old archive", 200, Whole, 0, 0, kSuccess);
        row("not found", 404, Whole, 0, 0, kDownloadFailed + QStringLiteral("Der Server antwortete mit dem HTTP-Status 404."));
        row("server error", 503, Whole, 0, 0,
            kDownloadFailed + QStringLiteral("Der Server antwortete mit dem HTTP-Status 503."));
        row("stalled", 200, Stalled, 0, 0,
            kDownloadFailed + QStringLiteral("Der Server hat nicht innerhalb von 0.2 Sekunden geantwortet."));
        QTest::newRow("connection refused")
            << 200 << +Whole << true << qint64(0) << qint64(0)
            << kDownloadFailed + QStringLiteral("Der Server hat die Verbindung abgelehnt.");
        row("connection closed in the middle", 200, CutShort, 0, 0,
            kDownloadFailed
                + QStringLiteral("Der Server hat die Verbindung getrennt, bevor die Antwort vollständig war."));
        // An empty archive is no archive: nothing is replaced by it.
        row("empty", 200, Empty, 0, 0, kDownloadFailed + QStringLiteral("Die Antwort des Servers ist leer."));
        // An archive larger than the limit is refused at once, before the time-out.
        const qint64 size = kArchive.size();
        const QString tooLarge =
            kDownloadFailed + QStringLiteral("Die Antwort des Servers ist größer als %1 Bytes.").arg(size - 1);
        row("as large as the limit", 200, Whole, size, 0, kSuccess);
        row("a byte over the limit, declared", 200, Whole, size - 1, 0, tooLarge);
        row("a byte over the limit, without a length", 200, Endless, size - 1, 0, tooLarge);
        row("2 GiB declared, over 1 GiB", 200, LongerDeclared, 0, 0,
            kDownloadFailed + QStringLiteral("Die Antwort des Servers ist größer als 1 GiB."));
        // A write that does not fit cancels the new file and says why.
        const QString doesNotFit =
            kFileSystemError + QStringLiteral("Die Datei überschreitet die Größe, die das System zulässt.");
        row("the disk takes 1 KiB", 200, Whole, 0, 1024, doesNotFit);
        row("the last byte does not fit", 200, Whole, 0, size - 1, doesNotFit);
    }
    void download()
    {
        QFETCH(int, status);
        QFETCH(int, delivery);
        QFETCH(bool, refused);
        QFETCH(qint64, limit);
        QFETCH(qint64, diskLimit);
        QFETCH(QString, message);
        WriteFile(archiveFile(), kOldArchive);
        server->replies[kArchivePath] = Delivered(status, kArchive, Delivery(delivery));
        UpdateServer target = localServer(200);
        if (limit > 0)
            target.maxArchiveSize = limit;
        if (refused) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            target.mainHost = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        }

        {
            std::optional<FileSizeLimit> disk;
            if (diskLimit > 0)
                disk.emplace(diskLimit);
            download(target);
        }

        QCOMPARE(dialogs->messages, QStringList{message});
        QCOMPARE(ReadFile(archiveFile()), message == kSuccess ? kArchive : kOldArchive);
        QCOMPARE(QDir(desktop->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Quendrix.zip")});
    }

    // The archive goes to the disk as it arrives: while the rest is awaited,
    // what came is in the new file that this process holds open, and the older
    // archive stays until the whole has arrived.
    void archiveIsWrittenAsItArrives()
    {
        WriteFile(archiveFile(), kOldArchive);
        LocalHttpServer::Reply half{200, kArchive.left(kArchive.size() / 2), false};
        half.contentLength = kArchive.size();
        half.keepOpen = true;
        server->replies[kArchivePath] = half;
        QList<qint64> whileWaiting;
        QTimer::singleShot(400, this, [&] { whileWaiting = SizesOfOpenFilesIn(desktop->path()); });

        download(localServer(1000));

        QCOMPARE(whileWaiting, QList<qint64>{kArchive.size() / 2});
        QCOMPARE(dialogs->messages,
                 QStringList{kDownloadFailed + QStringLiteral("Der Server hat nicht innerhalb von 1 Sekunden geantwortet.")});
        QCOMPARE(ReadFile(archiveFile()), kOldArchive);
        QCOMPARE(QDir(desktop->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Quendrix.zip")});
    }

    // The body's file work (writing, committing, and removing an unfinished
    // file, which takes long for a large one) never holds the event loop of
    // the thread that asked: all of it happens on the exchange's thread, also
    // when the body is refused or the asker goes before the end.
    void sinkWorksOffTheAskingThread_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::addColumn<bool>("askerGoes"); // once the first piece has arrived
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("status"); // what done brings; -1: done does not run
        const qint64 size = kArchive.size();
        QTest::newRow("whole body") << +Whole << false << size << 200;
        QTest::newRow("over the limit, without a length") << +Endless << false << size - 1000 << 0;
        QTest::newRow("asker gone while the rest is awaited") << +LongerDeclared << true << (qint64(4) << 30) << -1;
    }
    void sinkWorksOffTheAskingThread()
    {
        QFETCH(int, delivery);
        QFETCH(bool, askerGoes);
        QFETCH(qint64, limit);
        QFETCH(int, status);
        server->replies[kArchivePath] = Delivered(200, kArchive, Delivery(delivery));
        ThreadRecordingSink::Record record;
        auto asker = std::make_unique<QObject>();
        std::optional<HttpResponse> response;

        http.get(server->url().resolved(QUrl(kArchivePath)), 5000, limit, asker.get(),
                 [&response](const HttpResponse& r) { response = r; },
                 std::make_unique<ThreadRecordingSink>(record));
        if (askerGoes) {
            QTRY_VERIFY(record.calls > 0);
            asker.reset();
        }
        QTRY_VERIFY(record.gone);
        QTest::qWait(50); // nothing follows the end

        QCOMPARE(record.onAskingThread, 0);
        QCOMPARE(response.has_value(), status >= 0);
        if (response)
            QCOMPARE(response->status, status);
    }

    // A head that passes 64 KiB (status line and fields together) ends the
    // exchange at once, however the server goes on: nothing is offered or
    // saved, the event loop is never held, and the connection is closed right
    // away, so that the program spends nothing more on that server.
    void boundedHead_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("repeated"); // sent after the answer without end
        QTest::addColumn<bool>("accepted");

        const QByteArray statusLine = "HTTP/1.1 200 OK\r\n";
        const QByteArray lineStart = statusLine + "X-Filler: ";
        // Lines of 100 bytes up to a head of `size` bytes, its empty line included.
        const auto head = [&](qsizetype size) {
            const QByteArray last = "Content-Length: 8\r\n";
            QByteArray fields;
            for (qsizetype left = size - statusLine.size() - last.size() - 2, line = 0; left > 0; ++line) {
                const qsizetype length = left >= 111 ? 100 : left; // the last line takes the rest, at least 11
                fields += "X-" + QByteArray::number(line).rightJustified(5, '0') + ": " + QByteArray(length - 11, 'h')
                          + "\r\n";
                left -= length;
            }
            return statusLine + fields + last + "\r\n";
        };
        for (const bool archive : {false, true}) {
            const char* const operation = archive ? "archive" : "version file";
            const QByteArray body = archive ? QByteArray("PK\x03\x04zip!") : QByteArray("2.5.0.62");
            QTest::addRow("%s: a line of 10 MB, then silence", operation)
                << archive << lineStart + QByteArray(10'000'000, 'a') << QByteArray() << false;
            QTest::addRow("%s: a line without end", operation)
                << archive << lineStart << QByteArray(64 * 1024, 'a') << false;
            QTest::addRow("%s: fields of 64 KiB", operation)
                << archive << head(64 * 1024) + body << QByteArray() << true;
            QTest::addRow("%s: a byte over 64 KiB in short lines", operation)
                << archive << head(64 * 1024 + 1) + body << QByteArray() << false;
        }
    }
    void boundedHead()
    {
        QFETCH(bool, archive);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, repeated);
        QFETCH(bool, accepted);
        LocalHttpServer::Reply hostile;
        hostile.verbatim = answer;
        hostile.repeated = repeated;
        hostile.keepOpen = !accepted;
        server->replies[kVersionPath] = hostile;
        server->replies[kArchivePath] = hostile;
        dialogs->answers = {1}; // "Nein"
        WriteFile(archiveFile(), kOldArchive);

        QElapsedTimer clock;
        clock.start();
        EventLoopGaps gaps;
        if (archive)
            download(localServer(5000));
        else
            check(localServer(5000));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(gaps.longest() < 500, qPrintable(QString::number(gaps.longest())));

        QCOMPARE(server->requestedPaths, QStringList{archive ? kArchivePath : kVersionPath});
        const QString refused =
            kDownloadFailed + QStringLiteral("Die Kopfzeilen der Antwort des Servers sind größer als 64 KiB.");
        QCOMPARE(dialogs->messages.size(), archive || accepted ? 1 : 0);
        if (archive)
            QCOMPARE(dialogs->messages[0], accepted ? kSuccess : refused);
        QCOMPARE(ReadFile(archiveFile()), archive && accepted ? QByteArray("PK\x03\x04zip!") : kOldArchive);
        if (accepted)
            return;

        // The server sees the connection closed, and this process is idle
        // from then on: no thread of its reads what the server still sends.
        clock.restart();
        QTRY_COMPARE_WITH_TIMEOUT(server->closedByClient, 1, 1000);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        const double cpuBefore = ProcessCpuSeconds();
        QTest::qWait(1000);
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        QVERIFY2(cpu < 0.3, qPrintable(QString::number(cpu)));
    }

    // When the client goes during a request, as when the program ends, it
    // waits for the exchange, which closes its connection at once: the
    // program ends without delay, and nobody hears of the end.
    void clientGoesDuringARequest_data()
    {
        QTest::addColumn<bool>("sending"); // the server sends a body without end; else it never answers
        QTest::newRow("silent server") << false;
        QTest::newRow("server sending without end") << true;
    }
    void clientGoesDuringARequest()
    {
        QFETCH(bool, sending);
        LocalHttpServer::Reply reply{200, {}, !sending};
        reply.contentLength = LocalHttpServer::kNoLength;
        if (sending)
            reply.repeated = QByteArray(64 * 1024, 'z');
        server->replies[kArchivePath] = reply;
        auto client = std::make_unique<CurlHttpClient>();
        QObject asker;
        bool heard = false;
        client->get(server->url().resolved(QUrl(kArchivePath)), 30'000, qint64(1) << 40, &asker,
                    [&heard](const HttpResponse&) { heard = true; }, {});
        QTRY_COMPARE(server->requestedPaths.size(), 1);
        QTest::qWait(200); // under way

        QElapsedTimer clock;
        clock.start();
        client.reset();
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(server->closedByClient, 1, 1000);
        QCoreApplication::processEvents();
        QVERIFY(!heard);
    }

    // What a user meets most when the server cannot be reached, in German.
    void reasonsAUserMeets_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("reason");
        QTest::newRow("host not found") << QStringLiteral("http://quendrix-update.invalid")
                                        << QStringLiteral("Der Server 'quendrix-update.invalid' wurde nicht gefunden.");
        QTest::newRow("certificate not trusted")
            << QStringLiteral("https://127.0.0.1")
            << QStringLiteral("Das Zertifikat des Servers ist nicht vertrauenswürdig.");
    }
    void reasonsAUserMeets()
    {
        QFETCH(QString, host);
        QFETCH(QString, reason);
        UpdateServer target = localServer();
        target.mainHost = QUrl(host);
        QSslServer tls;
        if (target.mainHost.scheme() == QLatin1String("https")) {
            // A server whose certificate nobody vouches for, made for this test.
            QTemporaryDir keys;
            QProcess openssl;
            openssl.setWorkingDirectory(keys.path());
            openssl.start(QStringLiteral("openssl"),
                          QStringLiteral("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "
                                         "key.pem -out cert.pem -days 2 -subj /CN=127.0.0.1 -addext "
                                         "subjectAltName=IP:127.0.0.1")
                              .split(u' '));
            QVERIFY2(openssl.waitForFinished(30'000) && openssl.exitCode() == 0,
                     openssl.readAllStandardError().constData());
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            const QString certificate = keys.filePath(QStringLiteral("cert.pem"));
            configuration.setLocalCertificate(QSslCertificate::fromPath(certificate).value(0));
            QFile key(keys.filePath(QStringLiteral("key.pem")));
            QVERIFY(key.open(QIODevice::ReadOnly));
            configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
            tls.setSslConfiguration(configuration);
            QVERIFY(tls.listen(QHostAddress::LocalHost, 0));
            target.mainHost.setPort(tls.serverPort());
        } else {
            // Only where the name service says so without delay.
            QElapsedTimer clock;
            clock.start();
            addrinfo* found = nullptr;
            const int lookup = getaddrinfo(qPrintable(target.mainHost.host()), "80", nullptr, &found);
            if (found)
                freeaddrinfo(found);
            if (lookup == 0 || clock.elapsed() > 2000)
                QSKIP("The name service of this machine does not refuse an unknown name at once.");
        }

        download(target);

        QCOMPARE(dialogs->messages, QStringList{kDownloadFailed + reason});
        QVERIFY(!QFile::exists(archiveFile()));
    }

    // A redirect leaves the host that was checked unless it keeps the scheme,
    // host and port: any other is not followed, so nothing is offered or saved.
    void redirects_data()
    {
        QTest::addColumn<QString>("address"); // where the files moved to
        QTest::addColumn<bool>("samePort");
        QTest::addColumn<QString>("moved");  // the folder they moved into; empty: the same path, a loop
        QTest::addColumn<QString>("reason"); // empty: followed
        const QString elsewhere = QStringLiteral(
            "Der Server leitet an eine andere Adresse weiter, der aus Sicherheitsgründen nicht gefolgt wird.");
        const QString moved = QStringLiteral("/moved");
        QTest::newRow("same host and port") << QStringLiteral("127.0.0.1") << true << moved << QString();
        QTest::newRow("another loopback address") << QStringLiteral("127.0.0.2") << false << moved << elsewhere;
        QTest::newRow("another port") << QStringLiteral("127.0.0.1") << false << moved << elsewhere;
        QTest::newRow("to itself") << QStringLiteral("127.0.0.1") << true << QString()
                                   << QStringLiteral("Der Server leitet die Anfrage zu oft weiter.");
    }
    void redirects()
    {
        QFETCH(QString, address);
        QFETCH(bool, samePort);
        QFETCH(QString, moved);
        QFETCH(QString, reason);
        LocalHttpServer elsewhere{QHostAddress(address)};
        QVERIFY(elsewhere.isListening());
        LocalHttpServer& target = samePort ? *server : elsewhere;
        target.replies[moved + kVersionPath] = {200, "2.5.0.62", false};
        target.replies[moved + kArchivePath] = {200, kArchive, false};
        const auto movedTo = [&](const QString& path) {
            return LocalHttpServer::Reply{301, {}, false, "Location: " + target.url().toEncoded() + moved.toLatin1()
                                                              + path.toLatin1() + "\r\n"};
        };
        server->replies[kVersionPath] = movedTo(kVersionPath);
        server->replies[kArchivePath] = movedTo(kArchivePath);
        WriteFile(archiveFile(), kOldArchive);
        dialogs->answers = {1}; // "Nein"

        const bool followed = reason.isEmpty();
        check(localServer());
        QCOMPARE(dialogs->messages.size(), followed ? 1 : 0);
        download(localServer());

        QCOMPARE(dialogs->messages.size(), followed ? 2 : 1);
        if (followed) {
            QCOMPARE(dialogs->messages.last(), kSuccess);
            QCOMPARE(ReadFile(archiveFile()), kArchive);
            return;
        }
        QCOMPARE(dialogs->messages.last(), kDownloadFailed + reason);
        QCOMPARE(elsewhere.requestedPaths, QStringList());
        QCOMPARE(ReadFile(archiveFile()), kOldArchive);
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

    // A connection that closes before the declared length has come can look
    // like a complete answer when the server's and the exchange's threads take
    // turns on a busy machine: on one core, as there, no truncated archive may
    // be saved, however often it is tried.
    void archiveCutShortOnOneCore()
    {
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0); // the threads started from here inherit it
        const auto restore = qScopeGuard([&] { sched_setaffinity(0, sizeof all, &all); });
        server->replies[kArchivePath] = Delivered(200, kArchive, CutShort);
        for (int attempt = 0; attempt < 60; ++attempt) {
            RecordingDialogs shown;
            Updater updater(http, shown, localServer(), desktop->path());
            RunToEnd(updater, [](Updater& u) { u.DownloadLatestVersion(); });
            QCOMPARE(shown.messages,
                     QStringList{kDownloadFailed
                                 + QStringLiteral("Der Server hat die Verbindung getrennt, bevor die Antwort "
                                                  "vollständig war.")});
            QVERIFY(!QFile::exists(archiveFile()));
        }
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
        QCOMPARE(dialogs->messages,
                 QStringList{kFileSystemError + QStringLiteral("Die Datei '") + QDir::toNativeSeparators(archiveFile())
                             + QStringLiteral("' kann nicht angelegt werden: Sie ist ein Ordner, keine gewöhnliche "
                                              "Datei.")});
        QVERIFY(QFileInfo(archiveFile()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
