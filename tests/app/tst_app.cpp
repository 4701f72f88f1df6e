#include "app/app.h"
#include "model/version.h"
#include "app/httpclient.h"
#include "app/regionprobe.h"
#include "fakedialogs.h"
#include "model/errors.h"
#include "window/window1.h"

#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {

const QString kLongRegionMessage = QStringLiteral(
    "Die Region ist nicht auf Deutsch (Schweiz) eingestellt. Diese Anwendung funktioniert nicht korrekt, wenn die "
    "Region nicht auf Deutsch (Schweiz) eingestellt ist. Die Regionseinstellungen werden jetzt geöffnet und die "
    "Anwendung wird beendet.");
const QString kShortRegionMessage =
    QStringLiteral("Die Region ist nicht auf Deutsch (Schweiz) eingestellt. Die Regionseinstellungen werden jetzt geöffnet.");
const QString kUnexpected = QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ");

class FakeRegionProbe : public RegionProbe
{
public:
    QString culture;
    int settingsOpened = 0;
    QString cultureName() override { return culture; }
    void openRegionSettings() override { ++settingsOpened; }
};

// Answers every request with the running version, so no update is offered.
class FakeHttpClient : public HttpClient
{
public:
    QList<QUrl> requested;
    HttpResponse get(const QUrl& url, int) override
    {
        requested.append(url);
        return {200, App::VersionText().toUtf8()};
    }
};

// A fresh application object per test: the quit request of a failed
// regional check is for good.
struct Fixture
{
    int argc = 1;
    char name[8] = "tst_app";
    char* argv[2] = {name, nullptr};
    App app{argc, argv};
    FakeDialogs dialogs;
    FakeHttpClient http;
    FakeRegionProbe region;

    Fixture()
    {
        app.setDialogs(&dialogs);
        app.setHttpClient(&http);
        app.setRegionProbe(&region);
        app.setDesktopFolder(QString()); // no update is offered here
    }
};

class ThrowingObject : public QObject
{
public:
    std::function<void()> thrower;
    int delivered = 0;

protected:
    void customEvent(QEvent*) override
    {
        ++delivered;
        if (thrower)
            thrower();
    }
};

class ThrowingWidget : public QWidget
{
public:
    bool fail = true;
    int painted = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ++painted;
        if (fail)
            throw QuendrixError(ErrorKind::Runtime, QStringLiteral("Zeichnen gescheitert."));
        painter.fillRect(rect(), Qt::white);
    }
};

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
        // The update check follows in either case.
        QCOMPARE(f.http.requested, QList<QUrl>{DefaultUpdateServer().versionFileUrl()});
    }

    void noRegionalCheckWithoutProbe()
    {
        Fixture f;
        f.region.culture = QStringLiteral("en-US");
        f.app.setRegionProbe(nullptr);
        f.app.Event_Opening();
        QVERIFY(!f.app.quitRequested());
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
    }

    void guardReportsAndGoesOn_data()
    {
        QTest::addColumn<int>("kind"); // 0: program error, 1: library error
        QTest::addColumn<QString>("message");
        QTest::newRow("program error") << 0 << kUnexpected + QStringLiteral("Ungültiger Wert für Achse X.");
        QTest::newRow("standard library error") << 1 << kUnexpected + QStringLiteral("vector::at: Grösse");
    }
    void guardReportsAndGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        Fixture f;
        ThrowingObject receiver;
        receiver.thrower = [kind] {
            if (kind == 0)
                throw QuendrixError(ErrorKind::Runtime, QStringLiteral("Ungültiger Wert für Achse X."));
            throw std::out_of_range("vector::at: Grösse");
        };

        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QCoreApplication::processEvents();

        QCOMPARE(receiver.delivered, 2);
        QCOMPARE(f.dialogs.messages, (QStringList{message, message}));
    }

    void guardCatchesSlotOfAButton()
    {
        Fixture f;
        QPushButton button(QStringLiteral("Berechnen"));
        int pressed = 0;
        QObject::connect(&button, &QPushButton::clicked, [&pressed] {
            ++pressed;
            throw QuendrixError(ErrorKind::InvalidArgument, QStringLiteral("Kaputt."));
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);

        QCOMPARE(pressed, 2);
        const QString message = kUnexpected + QStringLiteral("Kaputt.");
        QCOMPARE(f.dialogs.messages, (QStringList{message, message}));
        QVERIFY(!button.isDown());
    }

    void guardReportsPaintErrorsAfterThePaint()
    {
        Fixture f;
        ThrowingWidget widget;
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCoreApplication::processEvents();
        f.dialogs.messages.clear();

        widget.repaint();
        QVERIFY(widget.painted > 0);
        QCOMPARE(f.dialogs.messages, QStringList()); // never a modal dialog inside the paint
        QCoreApplication::processEvents();
        QCOMPARE(f.dialogs.messages, QStringList{kUnexpected + QStringLiteral("Zeichnen gescheitert.")});

        // The widget still paints afterwards.
        widget.fail = false;
        const int before = widget.painted;
        widget.repaint();
        QVERIFY(widget.painted > before);
        QCOMPARE(f.dialogs.messages.size(), 1);
    }
};

QTEST_APPLESS_MAIN(TestApp)
#include "tst_app.moc"
