#include "app/app.h"
#include "app/httpclient.h"
#include "app/regionprobe.h"
#include "app/updatecheck.h"
#include "fakedialogs.h"
#include "localhttpserver.h"
#include "model/version.h"
#include "modelfile/modelfile.h"
#include "window/listbox.h"
#include "window/window1.h"
#include "windowtesting.h"

#include <QCheckBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QThreadPool>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

const QString kLongRegionMessage = QStringLiteral(
    "Die Region ist nicht auf Deutsch (Schweiz) eingestellt. Diese Anwendung funktioniert nicht korrekt, wenn die "
    "Region nicht auf Deutsch (Schweiz) eingestellt ist. Die Regionseinstellungen werden jetzt geöffnet und die "
    "Anwendung wird beendet.");
const QString kShortRegionMessage =
    QStringLiteral("Die Region ist nicht auf Deutsch (Schweiz) eingestellt. Die Regionseinstellungen werden jetzt geöffnet.");

class FakeRegionProbe : public RegionProbe
{
public:
    QString culture;
    int settingsOpened = 0;
    QString cultureName() override { return culture; }
    void openRegionSettings() override { ++settingsOpened; }
};

const QString kVersionPath = QStringLiteral("/Brukmo/QuendrixUpdates/main/version.txt");
const QString kArchivePath = QStringLiteral("/Brukmo/QuendrixUpdates/raw/main/Quendrix.zip");

// Answers every request with the running version, so no update is offered.
class FakeHttpClient : public HttpClient
{
public:
    QList<QUrl> requested;
    void get(const QUrl& url, int, qint64, QObject* context, Done done, Sink) override
    {
        requested.append(url);
        QMetaObject::invokeMethod(
            context, [done] { done({200, App::VersionText().toUtf8(), std::nullopt}); }, Qt::QueuedConnection);
    }
};

// The real client, counting every request wherever it goes.
class CountingHttpClient : public CurlHttpClient
{
public:
    QList<QUrl> requested;
    void get(const QUrl& url, int timeoutMs, qint64 maxBodySize, QObject* context, Done done, Sink sink) override
    {
        requested.append(url);
        CurlHttpClient::get(url, timeoutMs, maxBodySize, context, std::move(done), std::move(sink));
    }
};

// The update hosts as a test sets them up: both in the environment, or none.
void SetUpdateHosts(const QString& host)
{
    for (const char* variable : {"QUENDRIX_UPDATE_RAW_FILE_HOST", "QUENDRIX_UPDATE_MAIN_HOST"}) {
        if (host.isEmpty())
            qunsetenv(variable);
        else
            qputenv(variable, host.toUtf8());
    }
}

const QString kConfiguredHost = QStringLiteral("https://updates.example.ch");

// A fresh application object per test: the quit request of a failed
// regional check is for good. The update server is set up, but every
// request goes to a fake.
struct Fixture
{
    int argc = 1;
    char name[8] = "tst_app";
    char* argv[2] = {name, nullptr};
    App app{argc, argv};
    FakeDialogs dialogs;
    FakeHttpClient http;
    FakeRegionProbe region;
    QSignalSpy updateCheckFinished{&app, &App::updateCheckFinished};

    Fixture()
    {
        SetUpdateHosts(kConfiguredHost);
        app.setDialogs(&dialogs);
        app.setHttpClient(&http);
        app.setRegionProbe(&region);
        app.setDesktopFolder(QString()); // no update is offered here
    }
    ~Fixture() { SetUpdateHosts(QString()); }

    // Processes events instead of running an event loop of its own: after a
    // failed regional check the application refuses to start one.
    bool waitForUpdateCheck()
    {
        QDeadlineTimer deadline(10'000);
        while (updateCheckFinished.isEmpty() && !deadline.hasExpired())
            QTest::qWait(5);
        return !updateCheckFinished.isEmpty();
    }
};

// Runs an action when the watched object first receives an event of a kind.
class EventProbe : public QObject
{
public:
    EventProbe(QObject& watched, QEvent::Type type, std::function<void()> action)
        : m_type(type), m_action(std::move(action))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type && m_action)
            std::exchange(m_action, nullptr)();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

// The argument that makes this executable the child of exportOverAFileSizeLimitIsReported.
const char* const kExportUnderLimit = "--export-under-file-size-limit";
constexpr rlim_t kChildFileSizeLimit = 1024;

// The beam of the child's Standard.csv: 6 m, two supports, 60 point loads, over 1 KiB as a file.
ModelFile LargeBeam()
{
    ModelFile model;
    model.span = QStringLiteral("6");
    model.table(InputTable::Supports).addRow({{"Az1", "0", "", "0", "", ""}});
    model.table(InputTable::Supports).addRow({{"Az2", "6", "", "0", "", ""}});
    for (int i = 1; i <= 60; ++i)
        model.table(InputTable::PointLoads).addRow({{QStringLiteral("Fz%1").arg(i), "10", "3", ""}});
    return model;
}

// The child: the program's start-up, as main() runs it, in the base folder `folder` (whose
// Standard.csv it loads); then a file-size limit and the toolbar's export to "Neu.csv" there.
// It prints every message shown and ends normally; a signal ends it.
int ExportUnderFileSizeLimit(int argc, char** argv, const QString& folder)
{
    // A process inherits an ignored signal: whatever the test, its runner or the shell ignore, the
    // start-up alone must ignore it here.
    std::signal(SIGXFSZ, SIG_DFL);
    App app(argc, argv);
    FakeDialogs dialogs;
    app.setDialogs(&dialogs);
    Window1Services services = WindowTesting::withDialogs(dialogs);
    services.baseFolder = folder;
    const std::unique_ptr<Window1> window = OpenMainWindow(app, services);
    if (!window || window->ListBox1()->rowCount() != 60 || !dialogs.messages.isEmpty()) {
        std::fputs(qPrintable(QStringLiteral("opening: ") + dialogs.messages.join(u'\n')), stderr);
        return 2;
    }

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kChildFileSizeLimit;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
    dialogs.fileNames = {QDir(folder).filePath(QStringLiteral("Neu.csv"))};
    window->ExportAllListBoxesToCSV();

    // Still here, with the model as it was.
    if (window->ListBox1()->rowCount() != 60)
        return 4;
    std::fputs(dialogs.messages.join(u'\n').toUtf8().constData(), stdout);
    return 0;
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void versionData()
    {
        Fixture f;
        QCOMPARE(App::instance(), &f.app);
        QCOMPARE(MainWindowTitle(App::VersionText()), QStringLiteral("Quendrix - Version 2.5.61"));
        QCOMPARE(App::VersionText(), QStringLiteral("2.5.0.61"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.5.0.61"));
    }

    void regionalCheck_data()
    {
        QTest::addColumn<QString>("culture");
        QTest::addColumn<bool>("swissGerman");
        QTest::newRow("de-CH with line end") << QStringLiteral("de-CH\r\n") << true;
        QTest::newRow("de-CH with blanks") << QStringLiteral("  de-CH ") << true;
        QTest::newRow("de-DE") << QStringLiteral("de-DE") << false;
        QTest::newRow("en-US") << QStringLiteral("en-US\r\n") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void regionalCheck()
    {
        QFETCH(QString, culture);
        QFETCH(bool, swissGerman);
        Fixture f;
        f.region.culture = culture;

        f.app.Event_Opening();

        QCOMPARE(f.app.quitRequested(), !swissGerman);
        QCOMPARE(f.app.requestedExitCode(), 0);
        QCOMPARE(f.region.settingsOpened, swissGerman ? 0 : 2);
        const QStringList expected =
            swissGerman ? QStringList() : QStringList{kLongRegionMessage, kShortRegionMessage};
        QCOMPARE(f.dialogs.messages, expected);
        // The update check follows in either case, once the event loop runs.
        QCOMPARE(f.http.requested, QList<QUrl>());
        QVERIFY(f.waitForUpdateCheck());
        QCOMPARE(f.http.requested, QList<QUrl>{QUrl(kConfiguredHost + kVersionPath)});
    }

    void noRegionalCheckWithoutProbe()
    {
        Fixture f;
        f.region.culture = QStringLiteral("en-US");
        f.app.setRegionProbe(nullptr);
        f.app.Event_Opening();
        QVERIFY(!f.app.quitRequested());
        QVERIFY(f.waitForUpdateCheck());
        QCOMPARE(f.dialogs.messages, QStringList());
        QCOMPARE(f.region.settingsOpened, 0);
        QCOMPARE(f.http.requested.size(), 1);
    }

    void failedRegionalCheckEndsBeforeTheMainWindow()
    {
        Fixture f;
        f.region.culture = QStringLiteral("de-DE");
        QCOMPARE(RunQuendrix(f.app), 0);
        QCOMPARE(f.dialogs.messages.value(0), kLongRegionMessage);
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<Window1*>(widget));
        QCOMPARE(f.http.requested, QList<QUrl>()); // ended before the update check began
    }

    // The hosts come from the setting; the real client goes to the network.
    void updateCheckAsksTheConfiguredServerOnly_data()
    {
        QTest::addColumn<QString>("host"); // %1: the local server's port; empty: no setting
        QTest::addColumn<bool>("asked");
        QTest::newRow("no setting") << QString() << false;
        QTest::newRow("local server") << QStringLiteral("http://127.0.0.1:%1") << true;
        QTest::newRow("plain http to another host") << QStringLiteral("http://updates.example.ch:%1") << false;
    }
    void updateCheckAsksTheConfiguredServerOnly()
    {
        QFETCH(QString, host);
        QFETCH(bool, asked);
        Fixture f;
        QTemporaryDir desktop;
        LocalHttpServer server;
        CountingHttpClient http;
        server.replies[kVersionPath] = {200, "2.5.0.62\n", false};
        server.replies[kArchivePath] = {200, "PK\x03\x04 archive", false};
        SetUpdateHosts(host.isEmpty() ? host : host.arg(server.url().port()));
        f.app.setHttpClient(&http);
        f.app.setDesktopFolder(desktop.path());
        f.dialogs.answers = {0}; // "Ja"

        f.app.CheckForNewVersionUsingURLConnection();
        QVERIFY(f.waitForUpdateCheck());

        if (!asked) {
            QCOMPARE(http.requested, QList<QUrl>()); // not to the local server, not anywhere
            QCOMPARE(server.requestedPaths, QStringList());
            QCOMPARE(f.dialogs.messages, QStringList());
            QVERIFY(!QFile::exists(desktop.filePath(QStringLiteral("Quendrix.zip"))));
            return;
        }
        QCOMPARE(server.requestedPaths, (QStringList{kVersionPath, kArchivePath}));
        QCOMPARE(f.dialogs.messages,
                 (QStringList{QStringLiteral("Eine neue Version (2.5.0.62) ist verfügbar. Möchten Sie das Update "
                                             "herunterladen?"),
                              QStringLiteral("Die neue Version wurde erfolgreich heruntergeladen und auf dem Desktop "
                                             "gespeichert.")}));
        QFile archive(desktop.filePath(QStringLiteral("Quendrix.zip")));
        QVERIFY(archive.open(QIODevice::ReadOnly));
        QCOMPARE(archive.readAll(), QByteArray("PK\x03\x04 archive"));
    }

    // Large fills go to Qt's thread pool; while the window opens it keeps to
    // one thread, and it has its own number back once the window has painted.
    void fillThreadsAreHeldUntilTheFirstPaint()
    {
        Fixture f;
        f.region.culture = QStringLiteral("de-CH");
        QTemporaryDir baseFolder;
        QVERIFY(WindowTesting::CopyShippedTables(baseFolder.path()));
        Window1Services services = WindowTesting::withDialogs(f.dialogs);
        services.baseFolder = baseFolder.path();
        QThreadPool* pool = QThreadPool::globalInstance();
        const int own = pool->maxThreadCount();

        const std::unique_ptr<Window1> window = OpenMainWindow(f.app, services);
        QVERIFY(window);
        int atFirstPaint = 0;
        EventProbe firstPaint(*window, QEvent::Paint, [&] { atFirstPaint = pool->maxThreadCount(); });
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(atFirstPaint, 1);
        QTRY_COMPARE(pool->maxThreadCount(), own);
        QCOMPARE(f.dialogs.messages, QStringList());
    }

    // Qt's own dialogs speak the system's language, as the system's dialogs do: with de_CH the
    // texts of the file dialogs, their overwrite question and the message box buttons are German.
    void qtDialogsSpeakTheLocalesLanguage_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("german");
        QTest::newRow("save button") << QByteArray("QPlatformTheme") << QByteArray("Save") << "Speichern";
        QTest::newRow("cancel button") << QByteArray("QPlatformTheme") << QByteArray("Cancel") << "Abbrechen";
        QTest::newRow("the overwrite question's default") << QByteArray("QPlatformTheme") << QByteArray("&No")
                                                          << "&Nein";
        QTest::newRow("folder field") << QByteArray("QFileDialog") << QByteArray("Look in:") << "Suchen in:";
        QTest::newRow("overwrite question")
            << QByteArray("QFileDialog") << QByteArray("%1 already exists.\nDo you want to replace it?")
            << QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?");
    }
    void qtDialogsSpeakTheLocalesLanguage()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, german);
        Fixture f;
        const QLocale swissGerman(QStringLiteral("de_CH"));
        // Without Qt's translations the program starts as before, in Qt's English.
        QTemporaryDir noTranslations;
        QVERIFY(!InstallQtTranslations(f.app, swissGerman, noTranslations.path()));
        QCOMPARE(QCoreApplication::translate(context, source), QString::fromUtf8(source));

        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's German translation is not installed (qt6-translations-l10n)");
        const std::unique_ptr<QTranslator> translator(InstallQtTranslations(f.app, swissGerman));
        QVERIFY(translator);
        QCOMPARE(QCoreApplication::translate(context, source), german);
    }

    // A server that takes the connection and never answers: the window opens
    // at once and handles the user while the check waits its full time-out.
    void windowIsUsableWhileTheUpdateCheckWaits()
    {
        Fixture f;
        QTemporaryDir baseFolder;
        LocalHttpServer server;
        server.replies[kVersionPath] = {200, "2.5.0.62", true};
        CountingHttpClient http;
        SetUpdateHosts(server.url().toString());
        f.app.setHttpClient(&http);
        f.region.culture = QStringLiteral("de-CH");
        UseProgramStyle();
        Window1Services services = WindowTesting::withDialogs(f.dialogs);
        services.baseFolder = baseFolder.path();
        QVERIFY(WindowTesting::CopyShippedTables(baseFolder.path())); // no message about missing tables

        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<Window1> window = OpenMainWindow(f.app, services);
        QVERIFY(window);
        // The check's start, which loads the network libraries, waits for the window's first paint.
        qsizetype requestsAtFirstPaint = -1;
        EventProbe firstPaint(*window, QEvent::Paint, [&] { requestsAtFirstPaint = http.requested.size(); });
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(requestsAtFirstPaint, 0);
        QTRY_COMPARE(server.requestedPaths, QStringList{kVersionPath});
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

        // A queued call runs, a timer fires and a click is handled, all while
        // the version request is still open.
        bool queued = false, timed = false;
        QMetaObject::invokeMethod(&f.app, [&queued] { queued = true; }, Qt::QueuedConnection);
        QTimer::singleShot(20, &f.app, [&timed] { timed = true; });
        QCheckBox* pivot = window->CheckBoxDrehpunkt();
        const bool checked = pivot->isChecked();
        QTest::mouseClick(pivot, Qt::LeftButton, {}, QPoint(8, pivot->height() / 2));
        QTRY_VERIFY(queued && timed);
        QCOMPARE(pivot->isChecked(), !checked);

        QVERIFY(f.updateCheckFinished.isEmpty());
        QCOMPARE(http.requested, QList<QUrl>{server.url().resolved(QUrl(kVersionPath))});
        QCOMPARE(f.dialogs.messages, QStringList());
        QVERIFY(clock.elapsed() < 9000); // well within the ten seconds the check may wait
    }

    // A file-size limit that the export passes: the program, as its start-up leaves it, says why
    // and keeps the older file, and goes on. The export runs in a process of its own, which does
    // nothing about the signal but what the start-up does, so that the signal ends that process.
    void exportOverAFileSizeLimitIsReported()
    {
        Fixture f;
        QTemporaryDir folder;
        QVERIFY(WindowTesting::CopyShippedTables(folder.path()));
        QCOMPARE(ExportModelFile(folder.filePath(DefaultModelFileName), LargeBeam()), QString());
        QVERIFY(ModelFileBytes(LargeBeam()).size() > qsizetype(kChildFileSizeLimit));
        const QString path = folder.filePath(QStringLiteral("Neu.csv"));
        const QByteArray older = ModelFileBytes(ModelFile());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUENDRIX_UPDATE_RAW_FILE_HOST"));
        environment.remove(QStringLiteral("QUENDRIX_UPDATE_MAIN_HOST"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kExportUnderLimit), folder.path()});
        QVERIFY(child.waitForFinished(60'000));

        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
                 ModelFileMessage::ExportFailed + QStringLiteral("Die Datei '") + QDir::toNativeSeparators(path)
                     + QStringLiteral("' kann nicht geschrieben werden: Die Datei überschreitet die Größe, die das "
                                      "System zulässt."));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Neu.csv"), DefaultModelFileName}));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], kExportUnderLimit) == 0)
        return ExportUnderFileSizeLimit(argc, argv, QString::fromLocal8Bit(argv[2]));
    TestApp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app.moc"
