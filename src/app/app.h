#pragma once

#include "window/window1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class Dialogs;
class QTranslator;
class HttpClient;
class RegionProbe;
class Updater;

// The application object: version data, the start-up checks, and the last
// guard against errors that no handler caught.
class App : public QApplication
{
    Q_OBJECT

public:
    static constexpr int MajorVersion = 2;
    static constexpr int MinorVersion = 5;
    static constexpr int BugVersion = 0;
    static constexpr int NonReleaseVersion = 61;
    static constexpr int StageCode = 3; // final release

    // Also sets up the process as the program needs it: a write over a file-size limit fails
    // instead of ending the program.
    App(int& argc, char** argv);
    ~App() override;

    // The running application object.
    static App* instance();

    // "2.5.0.61": the version the update check compares with the server's.
    static QString VersionText();

    // Regional check (where the platform has one), then the update check,
    // which begins once the event loop runs and the main window, when there
    // is one, has painted for the first time.
    void Event_Opening();
    // The window whose first paint the update check waits for.
    void setMainWindow(QWidget* window);
    // Qt's raster engine hands every large fill to the global thread pool and
    // waits for it; at start-up each of the first fills would start yet another
    // thread, which costs more than the fill. Until the main window has painted
    // for the first time the pool keeps to one thread; then its own number is back.
    void holdFillThreadsUntilFirstPaint();
    // Both start their work and return at once; updateCheckFinished() follows
    // when it is over. The update server is the one set up next to the
    // program or in the environment (ConfiguredUpdateServer); without one
    // nothing is asked.
    void CheckForNewVersionUsingURLConnection();
    void DownloadLatestVersionUsingURLConnection();
    // False, after telling the user, opening the regional settings and asking
    // the program to end, when the regional format is not Swiss German.
    bool IsRegionDeutschSchweiz();
    void OpenRegionSettings();

    // Set by a failed regional check: the program ends instead of opening its
    // main window, also when the event loop has not started yet.
    bool quitRequested() const { return m_quitRequested; }
    int requestedExitCode() const { return m_exitCode; }

    // Delivers the event; an error that escapes its handler is shown and the
    // program goes on.
    bool notify(QObject* receiver, QEvent* event) override;
    // "Ein unerwarteter Fehler ist aufgetreten: " + message, through the dialogs.
    void ReportUnexpectedError(const QString& message);
    // The message of the exception being handled; call only inside a catch block.
    static QString CurrentExceptionMessage();

    // Platform seams. The application uses the given objects, which must live
    // as long as it does; by default it uses the real ones.
    Dialogs& dialogs() const { return *m_dialogs; }
    void setDialogs(Dialogs* dialogs);
    void setHttpClient(HttpClient* http);
    void setRegionProbe(RegionProbe* probe); // nullptr: no regional check
    // By default the user's desktop, looked up when the archive is saved.
    void setDesktopFolder(const QString& folder) { m_desktopFolder = folder; }

signals:
    void updateCheckFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDueUpdateCheck();
    void releaseFillThreads();
    void requestQuit(int exitCode);
    // A new updater that ends itself when its work is over.
    Updater* startUpdater();

    std::unique_ptr<Dialogs> m_ownDialogs;
    std::unique_ptr<HttpClient> m_ownHttp;
    std::unique_ptr<RegionProbe> m_ownRegionProbe;
    Dialogs* m_dialogs;
    HttpClient* m_http;
    RegionProbe* m_regionProbe;
    std::optional<QString> m_desktopFolder;
    QPointer<QWidget> m_mainWindow;
    bool m_mainWindowPainted = false;
    int m_heldFillThreads = 0; // the pool's own number while it is held to one thread
    bool m_updateCheckDue = false;
    bool m_quitRequested = false;
    int m_exitCode = 0;
};

// Start-up up to the event loop: the application's Opening and, unless it
// ended the program, the main window, shown and opened. nullptr when the
// program is to end.
std::unique_ptr<Window1> OpenMainWindow(App& app, const Window1Services& services = {});

// Start-up and the event loop. Returns the program's exit code.
int RunQuendrix(App& app);

// The program's look, the same on every platform.
void UseProgramStyle();

// Qt's own dialogs (the file dialogs, their overwrite question, the buttons of message boxes) in
// the language of `locale`, through Qt's translations in `folder` where it holds them. The names
// of keys stay as the menu bar shows them ("Ctrl+Z"). Returns the installed translator, owned by
// `app`, or nullptr when there is no translation for the locale: then nothing changes.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QLocale& locale,
                                   const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
