/*
 * Tests the debugging window Window2 as a single shared instance: its look and layout when opened,
 * that repeated instance() calls give the same window, that closing it by program or by the user
 * leaves none visible and a fresh empty one on next use, and how ApplyLogFontSize treats valid and
 * invalid size text. cleanup runs after every test, closing the instance and flushing deferred
 * deletes so each test starts with no window open.
 */
#include "window/calculationlog.h"
#include "window/window2.h"

#include <QTextEdit>
#include <QtTest>

namespace {

// Counts only visible top-level widgets that are Window2, so a closed window awaiting deletion is
// not counted.
int OpenDebugWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window2*>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace

class TestWindow2 : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Window2::closeInstance();
        // Delivers pending deleteLater events so a closed window is really destroyed before the
        // next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void opensVisibleWithItsTextArea()
    {
        // Holds only because cleanup closed any window left by the previous test.
        QVERIFY(!Window2::isOpen());
        Window2* window = Window2::instance();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Debugging"));
        QCOMPARE(window->size(), QSize(1044, 644));
        QCOMPARE(window->minimumSize(), QSize(64, 64));
        QCOMPARE(window->maximumSize(), QSize(32000, 32000));
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::white));

        QTextEdit* text = window->TextArea1();
        QVERIFY(text);
        QCOMPARE(text->objectName(), QStringLiteral("TextArea1"));
        QVERIFY(!text->isReadOnly());
        QVERIFY(text->toPlainText().isEmpty());
        QVERIFY(text->tabChangesFocus());
        QCOMPARE(text->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(text->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // The text area covers the window and follows its size.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(text->geometry(), window->rect());
        window->resize(300, 200);
        // The text area's geometry follows the resize only after events are processed, so the
        // comparison is retried until it holds or times out.
        QTRY_COMPARE(text->geometry(), QRect(0, 0, 300, 200));
    }

    void singleInstance()
    {
        Window2* first = Window2::instance();
        first->TextArea1()->setPlainText(QStringLiteral("Querkraft"));
        QCOMPARE(Window2::instance(), first);
        // A second instance() call must neither create nor show another window.
        QCOMPARE(OpenDebugWindows(), 1);
    }

    void closedWindowIsGoneWithItsText_data()
    {
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("closed by the program") << false;
        QTest::newRow("closed by the user") << true;
    }
    void closedWindowIsGoneWithItsText()
    {
        QFETCH(bool, byCloseButton);
        // QPointer turns null once the window is deleted, so the later check needs no dangling raw
        // pointer.
        QPointer<Window2> first = Window2::instance();
        first->TextArea1()->setPlainText(QStringLiteral("Querkraft"));
        if (byCloseButton)
            first->close();
        else
            Window2::closeInstance();
        QVERIFY(!Window2::isOpen());
        QCOMPARE(OpenDebugWindows(), 0);

        // Before the old window is deleted, the next use already gets a new one.
        Window2* second = Window2::instance();
        // The old window still exists here because its deletion is deferred, so the addresses
        // differ.
        QVERIFY(second != first);
        QVERIFY(second->TextArea1()->toPlainText().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QCOMPARE(OpenDebugWindows(), 1);
    }

    void closingWhenNoneIsOpenCreatesNone()
    {
        Window2::closeInstance();
        QVERIFY(!Window2::isOpen());
        QCOMPARE(OpenDebugWindows(), 0);
    }

    void logFontSize_data()
    {
        QTest::addColumn<QString>("sizeText");
        // Rows expecting 0 check that empty, fractional, non-numeric or zero text leaves the font
        // alone.
        QTest::addColumn<qreal>("expected"); // 0: unchanged
        QTest::newRow("initial selection") << QStringLiteral("16") << 16.0;
        QTest::newRow("largest") << QStringLiteral("20") << 20.0;
        QTest::newRow("no row selected") << QString() << 0.0;
        QTest::newRow("not a whole number") << QStringLiteral("16.5") << 0.0;
        QTest::newRow("text") << QStringLiteral("gross") << 0.0;
        QTest::newRow("zero") << QStringLiteral("0") << 0.0;
    }
    void logFontSize()
    {
        QFETCH(QString, sizeText);
        QFETCH(qreal, expected);
        QTextEdit log;
        const qreal before = log.font().pointSizeF();
        ApplyLogFontSize(log, sizeText);
        // For "20" the size must become 20; for "16.5" expected is 0, so the default size read
        // before the call must remain.
        QCOMPARE(log.font().pointSizeF(), expected > 0 ? expected : before);
    }
};

QTEST_MAIN(TestWindow2)
#include "tst_window2.moc"
