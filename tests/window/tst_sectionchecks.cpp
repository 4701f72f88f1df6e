#include "editingtesting.h"
#include "fakedialogs.h"
#include "model/numbers.h"
#include "model/readers.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/window1.h"
#include "windowtesting.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

const QString kMissingFolder = QStringLiteral("Fehler: Der Ordner 'Tabellen' wurde nicht gefunden oder ist leer.");
const QString kLastFailed =
    QStringLiteral("Fehler: Die letzte Berechnung ist fehlgeschlagen. Bitte zuerst die Eingaben korrigieren.");

struct OpenedWindow
{
    explicit OpenedWindow(const QString& baseFolder) : window(services(baseFolder)) { window.Event_Opening(); }
    Window1Services services(const QString& baseFolder)
    {
        Window1Services s = WindowTesting::withDialogs(dialogs);
        s.baseFolder = baseFolder;
        return s;
    }
    FakeDialogs dialogs;
    Window1 window;
};

// A window opened on a base folder with the shipped tables.
struct ShippedWindow
{
    QTemporaryDir base;
    bool copied = WindowTesting::CopyShippedTables(base.path());
    OpenedWindow opened{base.path()};
    Window1& window = opened.window;

    // Shows the window with the page "Lösungswege" in front.
    bool showLogPage()
    {
        if (!WindowTesting::showActiveWindow(window))
            return false;
        window.TabPanel2()->setCurrentIndex(1);
        return true;
    }
};

// Enters a beam, by default on supports at 0 and the span, and calculates it.
// The checks size for the maxima of the model in the tables.
void enterBeam(Window1& window, const QString& span, const QStringList& pointLoads,
               const QStringList& distributedLoads = {}, QStringList supports = {})
{
    using namespace EditingTesting;
    window.TextFieldStreckenLaenge()->setText(span);
    if (supports.isEmpty())
        supports = QStringList{"A|0||0", "B|" + span + "||0"};
    FillTable(*window.ListBox2(), InputTable::Supports, supports);
    FillTable(*window.ListBox1(), InputTable::PointLoads, pointLoads);
    FillTable(*window.ListBox4(), InputTable::DistributedLoads, distributedLoads);
    window.CalculateSupportReactions();
}

// The section shown under each "Trägertyp: " line of the steel log.
QStringList steelProposals(const QString& log)
{
    QStringList proposals;
    const QStringList lines = log.split(LineEnd());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("Trägertyp: ")))
            proposals.append(lines[i].mid(11) + u' ' + lines[i + 1]);
    return proposals;
}

} // namespace

class TestSectionChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowTesting::useProgramStyle(); }

    void openingLoadsTheSteelTables()
    {
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        OpenedWindow& opened = shipped.opened;
        QVERIFY(shipped.opened.dialogs.messages.isEmpty());
        QVERIFY(opened.window.steelbeams);
        QCOMPARE(opened.window.steelbeams->keys(), (QStringList{"HEA", "HEB", "HEM"}));
        for (const QString& series : opened.window.steelbeams->keys())
            QCOMPARE(opened.window.steelbeams->value(series).size(), 24);
        QCOMPARE(opened.window.steelbeams->value("HEB").at(5).value("Section"), QStringLiteral("200"));
        QCOMPARE(opened.window.steelbeams->value("HEB").at(5).value("Iy"), QStringLiteral("56960000"));
    }

    void openingWithoutTables_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no folder: one message") << false << QStringList{kMissingFolder};
        QTest::newRow("empty folder: none") << true << QStringList();
    }
    void openingWithoutTables()
    {
        QFETCH(bool, folder);
        QFETCH(QStringList, messages);
        QTemporaryDir base;
        if (folder)
            QDir(base.path()).mkdir(QStringLiteral("Tabellen"));
        OpenedWindow opened(base.path());
        QCOMPARE(opened.dialogs.messages, messages);
        QVERIFY(opened.window.steelbeams);
        QVERIFY(opened.window.steelbeams->isEmpty());

        enterBeam(opened.window, QStringLiteral("10"), {"Fz1|10|2"});
        opened.window.Button12_Pressed();
        QVERIFY(opened.window.txtDebug()->toPlainText().endsWith(
            QStringLiteral("Fehler: Es wurden keine gültigen Trägerdaten für die vorgegebenen Typen gefunden.")
            + LineEnd()));
    }

    // The user's way: the yield strength typed over the chosen one, a click on the button.
    void steelButtonAsTheUserPressesIt()
    {
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        // 100 kN at the middle of 8 m and 25 kN/m over it: Vd = 50 + 100 = 150 kN, Md = 200 + 200 = 400 kNm.
        enterBeam(window, QStringLiteral("8"), {"Fz1|100|4"}, {"Qz1|25|0|8|"});
        QVERIFY(shipped.showLogPage());

        QTest::mouseClick(window.Button12(), Qt::LeftButton);
        QCOMPARE(steelProposals(window.txtDebug()->toPlainText()),
                 (QStringList{"HEA 300", "HEB 260", "HEM 220"}));

        QLineEdit* typed = window.PopupMenuMindeststreckgrenze()->lineEdit();
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("235"));
        QTest::mouseClick(window.Button12(), Qt::LeftButton);
        const QString log = window.txtDebug()->toPlainText();
        QVERIFY(log.contains(QStringLiteral("  Mindeststreckgrenze (Mpa): 235") + LineEnd()));
        QCOMPARE(steelProposals(log), (QStringList{"HEA 340", "HEB 300", "HEM 240"}));

        // A yield strength that is no number is refused in the log, nothing escapes.
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("S235"));
        QTest::mouseClick(window.Button12(), Qt::LeftButton);
        QCOMPARE(window.txtDebug()->toPlainText(),
                 QStringLiteral("Fehler: Die Mindeststreckgrenze muss eine Zahl größer als 0 sein."));
        QVERIFY(shipped.opened.dialogs.messages.isEmpty());
    }

    // The buttons stand on the log's page, where the canvas does not paint, and
    // the press on one commits an edit left open in a table: the check must size
    // for that edit. The worked example, then 500 kN instead of 10 at 2 m on
    // 10 m: Vd = P·b/L = 400 kN, Md = P·a·b/L = 800 kNm.
    void checksFollowAnEditCommittedByThePress_data()
    {
        QTest::addColumn<bool>("steel");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("steel") << true
                               << QStringList{"  Vd (Maximale Querkraft): 400.00 kN",
                                              "  Md (Maximales Moment): 800.00 kNm"};
        QTest::newRow("timber") << false
                                << QStringList{"  Moment (Md): 800.00 kNm", "  Querkraft (Vd): 400.00 kN"};
    }
    void checksFollowAnEditCommittedByThePress()
    {
        QFETCH(bool, steel);
        QFETCH(QStringList, lines);
        using namespace EditingTesting;
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        enterBeam(window, QStringLiteral("10"), {"Fz1|10|2"});
        QVERIFY(WindowTesting::showActiveWindow(window));
        QTRY_COMPARE(window.maxMomentWert, 16.0); // painted
        QVERIFY(shipped.showLogPage());

        ListBox& loads = *window.ListBox1();
        ShowTable(window, loads);
        QTest::mouseClick(loads.viewport(), Qt::LeftButton, {}, CellCentre(loads, 0, 1));
        QVERIFY(loads.cellEditor());
        loads.cellEditor()->selectAll();
        QTest::keyClicks(loads.cellEditor(), QStringLiteral("500"));
        QTest::mouseClick(steel ? window.Button12() : window.Button13(), Qt::LeftButton);

        QCOMPARE(window.ListBox2()->cellText(0, 2), QStringLiteral("400"));
        const QString log = window.txtDebug()->toPlainText();
        for (const QString& line : lines)
            QVERIFY2(log.contains(line + LineEnd()), qPrintable(log));
    }

    // A horizontal load at a height turns the beam: the check sizes for the
    // moment with its couple. 10 kN at 5 m on 10 m, 5 kN at 5 m, height 2: a
    // couple of 5 * 2 = 10 kNm at 5 m, so Md = 20 + 10 pointing right, 30 - 10
    // pointing left (R_A = 4 or 6); Vd = 6 kN. At 235 that needs HEA 140.
    void steelCheckCountsTheCoupleOfAHorizontalLoad_data()
    {
        QTest::addColumn<bool>("positive"); // "Positiv" after the user's click
        QTest::newRow("checked by the user") << true;
        QTest::newRow("cleared by the user") << false;
    }
    void steelCheckCountsTheCoupleOfAHorizontalLoad()
    {
        QFETCH(bool, positive);
        using namespace EditingTesting;
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        ListBox& horizontal = *window.ListBox3();
        FillTable(horizontal, InputTable::HorizontalLoads, {positive ? "Fx1|5|5|2|" : "Fx1|5|5|2|[x]"});
        enterBeam(window, QStringLiteral("10"), {"Fz1|10|5"});
        QVERIFY(WindowTesting::showActiveWindow(window));
        ShowTable(window, horizontal);
        ClickOnScreen(horizontal.viewport(), CellCentre(horizontal, 0, HorizontalLoadColumn::Positive));
        QCOMPARE(horizontal.cellChecked(0, HorizontalLoadColumn::Positive), positive);
        QCOMPARE(window.ListBox2()->cellText(0, SupportColumn::Reaction), QString(positive ? "4" : "6"));

        QVERIFY(shipped.showLogPage());
        window.PopupMenuMindeststreckgrenze()->lineEdit()->setText(QStringLiteral("235"));
        QTest::mouseClick(window.Button12(), Qt::LeftButton);
        const QString log = window.txtDebug()->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("  Md (Maximales Moment): 30.00 kNm") + LineEnd()), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("  Vd (Maximale Querkraft): 6.00 kN") + LineEnd()), qPrintable(log));
        QCOMPARE(steelProposals(log).value(0), QStringLiteral("HEA 140"));
    }

    // The check sizes for the largest moment that the beam carries: with a
    // couple inside a piece of the shear line, couples acting together at one
    // x, a couple left of the curve. At 235: Wply_ef = Md * 1.05 / 235, 4.468
    // cm³ per kNm; HEA 100 (83.01 cm³) holds up to 18.58 kNm, HEA 120 (119.5)
    // up to 26.74.
    void steelCheckSizesForTheMomentsTheBeamCarries_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QStringList>("supports");
        QTest::addColumn<QStringList>("pointLoads");
        QTest::addColumn<QStringList>("horizontalLoads");
        QTest::addColumn<QString>("md");
        QTest::addColumn<QString>("proposal");
        // 10 at 2 m, -10 left of the couple of 30 at 6 m, 20 right of it.
        QTest::newRow("couple inside a piece")
            << "10" << QStringList{"A|0||0", "B|10||0|[x]"} << QStringList{"Fz1|10|2"}
            << QStringList{"Fx1|10|6|3|[x]"} << "20.00" << "HEA 120";
        // -40 and +40 together at B: P L / 4 = 25.
        QTest::newRow("load and counterforce at one support")
            << "10" << QStringList{"A|0||0", "B|10||1|[x]"} << QStringList{"Fz1|10|5"} << QStringList{"Fx1|40|10|1|"}
            << "25.00" << "HEA 120";
        QTest::newRow("opposite couples at one x")
            << "4" << QStringList{"A|0||0", "B|4||0"} << QStringList{"Fz1|10|2"}
            << QStringList{"Fx1|10|2|2|[x]", "Fx2|10|2|2|"} << "10.00" << "HEA 100";
        // 6 on the overhang, 6 + 4.25 * 4 = 23 under the load.
        QTest::newRow("couple left of the curve")
            << "10" << QStringList{"A|2||0", "B|10||0"} << QStringList{"Fz1|10|6"} << QStringList{"Fx1|3|0|2|[x]"}
            << "23.00" << "HEA 120";
    }
    void steelCheckSizesForTheMomentsTheBeamCarries()
    {
        QFETCH(QString, span);
        QFETCH(QStringList, supports);
        QFETCH(QStringList, pointLoads);
        QFETCH(QStringList, horizontalLoads);
        QFETCH(QString, md);
        QFETCH(QString, proposal);
        using namespace EditingTesting;
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        FillTable(*window.ListBox3(), InputTable::HorizontalLoads, horizontalLoads);
        enterBeam(window, span, pointLoads, {}, supports);
        QVERIFY(shipped.showLogPage());
        window.PopupMenuMindeststreckgrenze()->lineEdit()->setText(QStringLiteral("235"));
        QTest::mouseClick(window.Button12(), Qt::LeftButton);
        const QString log = window.txtDebug()->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("  Md (Maximales Moment): ") + md + QStringLiteral(" kNm") + LineEnd()),
                 qPrintable(log));
        QCOMPARE(steelProposals(log).value(0), proposal);
    }

    void steelCheckAfterAFailedCalculation()
    {
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        window.maxQuerkraftWert = 150.0;
        window.maxMomentWert = 400.0;
        window.lastCalculationFailed = true;
        window.Button12_Pressed();
        QCOMPARE(window.txtDebug()->toPlainText(), kLastFailed);

        window.lastCalculationFailed = false;
        window.maxQuerkraftWert = 0.0;
        window.Button12_Pressed();
        QCOMPARE(window.txtDebug()->toPlainText(),
                 QStringLiteral("Fehler: Vd (Maximale Querkraft) und Md (Maximales Moment) dürfen nicht 0 sein."));
    }

    // More than two supports are not calculated and draw no diagrams: both checks say why
    // instead of tripping over maxima of 0.
    void checksRefuseMoreThanTwoSupports_data()
    {
        QTest::addColumn<bool>("steel");
        QTest::addColumn<QStringList>("supports");
        const QStringList three{"A|0||0", "B|5||0", "C|10||0"};
        QTest::newRow("steel, three supports") << true << three;
        QTest::newRow("timber, three supports") << false << three;
        QTest::newRow("timber, four supports") << false << (three + QStringList{"D|12||0"});
    }
    void checksRefuseMoreThanTwoSupports()
    {
        QFETCH(bool, steel);
        QFETCH(QStringList, supports);
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        enterBeam(shipped.window, QStringLiteral("10"), {"Fz1|10|2"}, {}, supports);
        Window1& window = shipped.window;
        QVERIFY(shipped.showLogPage());

        QTest::mouseClick(steel ? window.Button12() : window.Button13(), Qt::LeftButton);
        QCOMPARE(window.txtDebug()->toPlainText(),
                 QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager."));
        QVERIFY(shipped.opened.dialogs.messages.isEmpty());
    }

    void timberTablesFollowTheClassPopup()
    {
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        QVERIFY(window.woodbeams);
        QCOMPARE(window.woodbeams->keys(), QStringList{"C24"});
        QVERIFY(!window.woodbeams->value("C24").isEmpty());
        QCOMPARE(window.txtDebug()->toPlainText(), QString());

        QVERIFY(shipped.showLogPage());
        window.txtDebug()->setPlainText(QStringLiteral("vorher"));
        QTest::keyClick(window.PopupMenu5(), Qt::Key_Down); // "C24"
        QCOMPARE(window.woodbeams->keys(), QStringList{"GL24H"});
        QCOMPARE(window.txtDebug()->toPlainText(), QStringLiteral("vorher"));
        QTest::keyClick(window.PopupMenu5(), Qt::Key_Down); // "C30": no tables of its own
        QCOMPARE(window.txtDebug()->toPlainText(), QStringLiteral("Fehler: Ungültige Holzart ausgewählt."));
        QVERIFY(window.woodbeams->isEmpty());
        QVERIFY(shipped.opened.dialogs.messages.isEmpty());

        // The sizing works for every class: the one chosen when the button is pressed.
        // 8 kN/m over 5 m: Md = q·L²/8 = 25 kNm, Vd = q·L/2 = 20 kN.
        enterBeam(window, QStringLiteral("5"), {}, {"Qz1|8|0|5|"});
        QVERIFY(shipped.showLogPage());
        QTest::mouseClick(window.Button13(), Qt::LeftButton);
        QVERIFY(window.txtDebug()->toPlainText().contains(QStringLiteral("  Holzart: C30") + LineEnd()));
        window.PopupMenu5()->setCurrentIndex(0);
        QTest::mouseClick(window.Button13(), Qt::LeftButton);
        const QStringList lines = window.txtDebug()->toPlainText().split(LineEnd());
        QCOMPARE(lines.value(5), QStringLiteral("  Holzart: C16"));
        QCOMPARE(lines.value(19),
                 QStringLiteral("Gewählte endgültige Höhe (h): 280.00 mm (aufgerundet auf 40er Raster)"));

        // A height chosen clears the width: the width is sized for it.
        QTest::keyClick(window.PopupMenuHolzBalkenHoehe(), Qt::Key_Down); // 60 mm
        QTest::mouseClick(window.Button13(), Qt::LeftButton);
        QVERIFY(window.txtDebug()->toPlainText().contains(QStringLiteral("  Gewünschte Breite (b): Nicht angegeben mm")));
        QVERIFY(window.txtDebug()->toPlainText().contains(QStringLiteral("  Gewünschte Höhe (h): 60.00 mm")));

        window.lastCalculationFailed = true;
        QTest::mouseClick(window.Button13(), Qt::LeftButton);
        QCOMPARE(window.txtDebug()->toPlainText(), kLastFailed);
    }

    void faultyTimberTableAtOpening()
    {
        QTemporaryDir base;
        QVERIFY(WindowTesting::CopyShippedTables(base.path()));
        QFile file(base.filePath(QStringLiteral("Tabellen/C24.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("b (mm)\n60\n");
        file.close();
        OpenedWindow opened(base.path());
        QCOMPARE(opened.dialogs.messages,
                 QStringList{"Fehler: In der Holztabelle C24.csv fehlt die Spalte \"h (mm)\"."});
        QCOMPARE(opened.window.steelbeams->size(), 3);
        QVERIFY(opened.window.woodbeams->isEmpty());
    }

    void sectionListOfTheDeflectionPopup()
    {
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        OpenedWindow& opened = shipped.opened;
        PopupMenu* popup = opened.window.PopupMenu1();
        QCOMPARE(popup->count(), 0); // nothing fills it in the running program
        opened.window.LoadBeamTypesToPopupMenu();
        opened.window.LoadBeamTypesToPopupMenu();
        QCOMPARE(popup->count(), 72);
        QCOMPARE(popup->itemText(0), QStringLiteral("HEA 100"));
        QCOMPARE(popup->itemText(24), QStringLiteral("HEB 100"));
        QCOMPARE(popup->itemText(71), QStringLiteral("HEM 1000"));
        QCOMPARE(popup->currentIndex(), -1);
        QVERIFY(!popup->isVisibleTo(&opened.window));
        QVERIFY(!popup->isEnabled());
    }

    // Reached through its operation: its button and popup stay hidden and disabled.
    void deflectionCheck()
    {
        ShippedWindow shipped;
        QVERIFY(shipped.copied);
        Window1& window = shipped.window;
        QVERIFY(shipped.showLogPage());
        for (QWidget* control : std::initializer_list<QWidget*>{window.Button14(), window.PopupMenu1()}) {
            QVERIFY(!control->isVisible());
            QVERIFY(!control->isEnabled());
        }
        window.ListBox2()->addRow({"A1", "0", "", "0"});
        window.ListBox2()->addRow({"A2", "6", "", "0"});
        window.ListBox1()->addRow({"Fz1", "50", "3"});

        window.CalculateTotalDeflection(window.ListBox1(), window.ListBox2());
        QCOMPARE(window.txtDebug()->toPlainText(), QStringLiteral("Fehler: Iy-Wert konnte nicht abgerufen werden."));

        window.LoadBeamTypesToPopupMenu();
        window.PopupMenu1()->setCurrentIndex(window.PopupMenu1()->findText(QStringLiteral("HEB 200")));
        window.Button14_Pressed();
        // P·L³/(48·E·I) = 50'000 N · 6'000³ mm³ / (48 · 210'000 N/mm² · 56'960'000 mm⁴) = 18.81 mm
        const QString log = window.txtDebug()->toPlainText();
        QVERIFY(log.contains(QStringLiteral("Flächenträgheitsmoment (Iy): 56960000 mm⁴") + LineEnd()));
        QVERIFY(log.endsWith(QStringLiteral("Gesamtdurchbiegung: 18.81 mm")));
        QVERIFY(!window.Button14()->isVisible());
        QVERIFY(!window.PopupMenu1()->isEnabled());
    }
};

QTEST_MAIN(TestSectionChecks)
#include "tst_sectionchecks.moc"
