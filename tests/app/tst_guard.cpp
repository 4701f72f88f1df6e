// The application's last guard: an error that a handler lets escape from Qt's event
// delivery is shown in a message, and the program goes on. A test of its own, because
// these errors pass through Qt's frames, which leave objects behind (see tst_guard.lsan).

#include "app/app.h"
#include "fakedialogs.h"
#include "model/errors.h"

#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {

// Every expected message is this prefix followed by the error's own text.
const QString kUnexpected = QStringLiteral("Ein unerwarteter Fehler ist aufgetreten: ");

// A fresh application object per test, whose messages go to a fake.
struct Fixture
{
    // argc and argv come before app, so they are built first and last as long as it does.
    int argc = 1;
    char name[10] = "tst_guard";
    char* argv[2] = {name, nullptr};
    App app{argc, argv};
    FakeDialogs dialogs;

    // The guard's messages go to the fake, which records them instead of showing a box.
    Fixture() { app.setDialogs(&dialogs); }
};

class ThrowingObject : public QObject
{
public:
    std::function<void()> thrower;
    int delivered = 0;

protected:
    void customEvent(QEvent*) override
    {
        // Counted before the throw, so delivered also counts events whose handler failed.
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
        // Counts every attempt, failing or not, so a later repaint can be seen to have run.
        ++painted;
        if (fail)
            throw QuendrixError(ErrorKind::Runtime, QStringLiteral("Zeichnen gescheitert."));
        painter.fillRect(rect(), Qt::white);
    }
};

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT

private slots:
    void guardReportsAndGoesOn_data()
    {
        // The row's kind picks the thrower below: QuendrixError for 0, std::out_of_range
        // otherwise.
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

        // Two events and one processEvents call: both must arrive, so an error escaping the first
        // delivery does not stop the second.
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

        // The error is thrown from the clicked slot. A second click must still be handled, and the
        // button must not stay pressed.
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
        // The first exposure paints with fail set, so its message is cleared before the measured
        // repaint.
        f.dialogs.messages.clear();

        // repaint() paints at once. The message must wait for the next event processing, outside
        // the paint.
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

// No application is built here, because each test builds its own App through Fixture.
QTEST_APPLESS_MAIN(TestGuard)
#include "tst_guard.moc"
