#include "fakedialogs.h"
#include "model/readers.h"
#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/window1.h"
#include "windowtesting.h"

#include <QTabBar>
#include <QTest>

// The calculation log is laid out only when it is seen: a recalculation
// behind its hidden page leaves the text waiting, and the log shows it as
// soon as the user opens the page. Whoever writes last wins.
class TestCalculationLog : public QObject
{
    Q_OBJECT

    // Two supports 10 m apart and 10 kN at 2 m: reactions 8 and 2 kN.
    static void simpleBeam(Window1& window)
    {
        for (const auto& [name, position] : {std::pair{"A", "0"}, std::pair{"B", "10"}}) {
            const int row = window.ListBox2()->addRow({name, position, QString(), QStringLiteral("0")});
            window.ListBox2()->setCellCheck(row, SupportColumn::Roller, false);
            window.ListBox2()->setCellCheck(row, SupportColumn::Pivot, false);
        }
        const int row = window.ListBox1()->addRow({QStringLiteral("Fz1"), QStringLiteral("10"), QStringLiteral("2")});
        window.ListBox1()->setCellCheck(row, PointLoadColumn::Uplift, false);
    }

    // What the document itself holds, as Qt's own QTextEdit reads it.
    static QString documentText(const CalculationLog& log) { return static_cast<const QTextEdit&>(log).toPlainText(); }

    static void clickTab(TabPanel& panel, int index)
    {
        QTabBar* tabs = panel.tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void waitsBehindItsPageUntilTheUserOpensIt()
    {
        FakeDialogs dialogs;
        Window1 window(WindowTesting::withDialogs(dialogs));
        QVERIFY(WindowTesting::showActiveWindow(window));
        simpleBeam(window);
        CalculationLog& log = *window.txtDebug();

        window.CalculateSupportReactions(); // brings the sketch to the front
        QVERIFY(!log.isVisible());
        QVERIFY(log.hasWaitingText());
        QVERIFY(documentText(log).isEmpty());

        clickTab(*window.TabPanel2(), 1);
        QTRY_VERIFY(log.isVisible());
        QVERIFY(!log.hasWaitingText());
        QVERIFY(documentText(log).startsWith(QStringLiteral("∑V: A + B - 10.00 kN = Ø")));
        QCOMPARE(log.toPlainText(), documentText(log));

        // While it is seen, a new text goes straight in.
        log.setPlainText(QStringLiteral("Stahlträger-Log"));
        QVERIFY(!log.hasWaitingText());
        QCOMPARE(documentText(log), QStringLiteral("Stahlträger-Log"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void lastWriterWins()
    {
        Window1 window;
        CalculationLog& log = *window.txtDebug();
        QVERIFY(!log.isVisible());

        log.setPlainText(QStringLiteral("erster"));
        log.setPlainText(QStringLiteral("zweiter"));
        QVERIFY(log.hasWaitingText());
        QCOMPARE(log.toPlainText(), QStringLiteral("zweiter"));

        // Appending follows the text that waits; line ends read as the document reads them.
        log.setPlainText(QStringLiteral("zweiter\r\n"));
        log.append(QStringLiteral("Zeile"));
        QVERIFY(!log.hasWaitingText());
        QCOMPARE(log.toPlainText(), QStringLiteral("zweiter\n\nZeile"));

        // A text put in through QTextEdit itself comes after the one that waits.
        log.setPlainText(QStringLiteral("wartet"));
        static_cast<QTextEdit&>(log).setPlainText(QStringLiteral("direkt"));
        QVERIFY(!log.hasWaitingText());
        QCOMPARE(log.toPlainText(), QStringLiteral("direkt"));

        log.setPlainText(QStringLiteral("wartet"));
        log.clear();
        QCOMPARE(log.toPlainText(), QString());
        QCOMPARE(log.document()->toPlainText(), QString());

        log.setPlainText(QStringLiteral("Dokument"));
        QCOMPARE(log.document()->toPlainText(), QStringLiteral("Dokument"));
    }
};

QTEST_MAIN(TestCalculationLog)
#include "tst_calculationlog.moc"
