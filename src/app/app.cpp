#include "app/app.h"

#include "app/httpclient.h"
#include "app/regionprobe.h"
#include "app/updatecheck.h"
#include "window/dialogs.h"
#include "window/window1.h"

#include <QMetaObject>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>
#include <csignal>
#include <exception>
#include <utility>

namespace {

// Qt's translations without the names of keys, which key sequences take from the context
// "QShortcut": the menu bar shows its shortcuts as on every desktop ("Ctrl+Z", not "Strg+Z").
class QtDialogTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QShortcut") == 0)
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv), m_ownDialogs(std::make_unique<QtDialogs>()),
      m_ownHttp(std::make_unique<CurlHttpClient>()), m_ownRegionProbe(PlatformRegionProbe()),
      m_dialogs(m_ownDialogs.get()), m_http(m_ownHttp.get()), m_regionProbe(m_ownRegionProbe.get())
{
    setApplicationVersion(VersionText());
#ifdef SIGXFSZ
    // Under a file-size limit (ulimit -f, or one an administrator set) a write past it would end
    // the program by this signal, without a word and with the unsaved model. Ignored, the write
    // fails with EFBIG instead: the export or the download says why and keeps the older file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

App::~App()
{
    // An open update request goes first: it uses the seams, which are members.
    qDeleteAll(findChildren<Updater*>(Qt::FindDirectChildrenOnly));
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

QString App::VersionText()
{
    return QStringLiteral("%1.%2.%3.%4").arg(MajorVersion).arg(MinorVersion).arg(BugVersion).arg(NonReleaseVersion);
}

void App::Event_Opening()
{
    if (m_regionProbe && !IsRegionDeutschSchweiz()) {
        m_dialogs->showMessage(QStringLiteral(
            "Die Region ist nicht auf Deutsch (Schweiz) eingestellt. Die Regionseinstellungen werden jetzt geöffnet."));
        OpenRegionSettings();
    }
    // A slow or silent network must not keep the window away, nor may the
    // start of the check (the TLS library loads then) delay its first paint.
    m_updateCheckDue = true;
    QMetaObject::invokeMethod(this, &App::startDueUpdateCheck, Qt::QueuedConnection);
}

void App::setMainWindow(QWidget* window)
{
    m_mainWindow = window;
    m_mainWindowPainted = false;
    window->installEventFilter(this);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && event->type() == QEvent::Paint) {
        m_mainWindow->removeEventFilter(this);
        m_mainWindowPainted = true;
        // Queued: the window's controls paint in the same pass.
        QMetaObject::invokeMethod(this, &App::releaseFillThreads, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &App::startDueUpdateCheck, Qt::QueuedConnection);
    }
    return QApplication::eventFilter(watched, event);
}

void App::holdFillThreadsUntilFirstPaint()
{
    if (m_heldFillThreads > 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    m_heldFillThreads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
}

void App::releaseFillThreads()
{
    if (m_heldFillThreads > 0)
        QThreadPool::globalInstance()->setMaxThreadCount(std::exchange(m_heldFillThreads, 0));
}

void App::startDueUpdateCheck()
{
    if (!m_updateCheckDue || (m_mainWindow && !m_mainWindowPainted))
        return;
    m_updateCheckDue = false;
    CheckForNewVersionUsingURLConnection();
}

Updater* App::startUpdater()
{
    const QString desktop = m_desktopFolder ? *m_desktopFolder
                                            : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    auto* updater = new Updater(*m_http, *m_dialogs, ConfiguredUpdateServer(applicationDirPath()), desktop, this);
    connect(updater, &Updater::finished, this, [this, updater] {
        updater->deleteLater();
        emit updateCheckFinished();
    });
    return updater;
}

void App::CheckForNewVersionUsingURLConnection()
{
    startUpdater()->CheckForNewVersion(VersionText());
}

void App::DownloadLatestVersionUsingURLConnection()
{
    startUpdater()->DownloadLatestVersion();
}

bool App::IsRegionDeutschSchweiz()
{
    if (!m_regionProbe)
        return false;
    if (m_regionProbe->cultureName().trimmed() == QLatin1String("de-CH"))
        return true;
    m_dialogs->showMessage(QStringLiteral(
        "Die Region ist nicht auf Deutsch (Schweiz) eingestellt. Diese Anwendung funktioniert nicht korrekt, wenn "
        "die Region nicht auf Deutsch (Schweiz) eingestellt ist. Die Regionseinstellungen werden jetzt geöffnet und "
        "die Anwendung wird beendet."));
    OpenRegionSettings();
    requestQuit(0);
    return false;
}

void App::OpenRegionSettings()
{
    if (m_regionProbe)
        m_regionProbe->openRegionSettings();
}

void App::requestQuit(int exitCode)
{
    m_quitRequested = true;
    m_exitCode = exitCode;
    exit(exitCode); // ends a running event loop; RunQuendrix does not start one
}

bool App::notify(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString message = CurrentExceptionMessage();
        // No modal dialog inside a paint event: report once the paint is over.
        if (type == QEvent::Paint)
            QMetaObject::invokeMethod(this, [this, message] { ReportUnexpectedError(message); }, Qt::QueuedConnection);
        else
            ReportUnexpectedError(message);
    }
    return false;
}

void App::ReportUnexpectedError(const QString& message)
{
    m_dialogs->showMessage(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ") + message);
}

QString App::CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler.");
    }
}

void App::setDialogs(Dialogs* dialogs)
{
    m_dialogs = dialogs ? dialogs : m_ownDialogs.get();
}

void App::setHttpClient(HttpClient* http)
{
    m_http = http ? http : m_ownHttp.get();
}

void App::setRegionProbe(RegionProbe* probe)
{
    m_regionProbe = probe;
}

std::unique_ptr<Window1> OpenMainWindow(App& app, const Window1Services& services)
{
    try {
        app.Event_Opening();
    } catch (...) {
        app.ReportUnexpectedError(App::CurrentExceptionMessage());
    }
    if (app.quitRequested())
        return nullptr;

    app.holdFillThreadsUntilFirstPaint();
    auto window = std::make_unique<Window1>(services);
    app.setMainWindow(window.get());
    window->show();
    // The window's own Opening follows its construction (and its controls' Opening steps).
    window->Event_Opening();
    return window;
}

int RunQuendrix(App& app)
{
    const std::unique_ptr<Window1> window = OpenMainWindow(app);
    if (!window)
        return app.requestedExitCode();
    return app.exec();
}

void UseProgramStyle()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder)
{
    auto translator = std::make_unique<QtDialogTranslator>(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator.release();
}
