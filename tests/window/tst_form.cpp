// The main window's form right after construction: every control by name and
// kind, the popups' rows, captions, table headings and initial states.

#include "fakedialogs.h"
#include "windowtesting.h"

#include "model/randomsource.h"
#include "window/controls.h"
#include "window/form.h"
#include "window/listbox.h"
#include "window/toolbar1.h"
#include "window/window1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QLineEdit>
#include <QTextEdit>
#include <QWheelEvent>

#include <functional>

using Accessor = std::function<QWidget*(const Window1&)>;
// Registers the std::function accessor with Qt's meta-type system, which QTest needs before a data
// column can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(Accessor)

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test below, so each window built here is made under the program's
    // style, including the fonts whose pixel sizes are checked later.
    void initTestCase() { WindowTesting::useProgramStyle(); }

    // Each row's index must equal the control's position in FormControls(), so inserting or moving
    // a row here needs the same change there. The tag is the control's name as the form spells it,
    // with umlauts, while the accessors use the spellings Hoehe, Groesse and Kraefte.
    void controlsByNameAndKind_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Accessor>("accessor");

        // Counts the rows as they are added: the first row gets 0, the last 48.
        int order = 0;
        // Captures order by reference so every call hands the next index to its row and then
        // advances it; the name becomes the data tag that the test reads back through
        // currentDataTag.
        const auto row = [&order](const char* name, const char* kind, Accessor accessor) {
            QTest::newRow(name) << order++ << QString::fromLatin1(kind) << accessor;
        };
        row("TabPanel2", "TabPanel", [](const Window1& w) { return w.TabPanel2(); });
        row("Canvas1", "Canvas", [](const Window1& w) { return w.Canvas1(); });
        row("txtDebug", "QTextEdit", [](const Window1& w) { return w.txtDebug(); });
        row("GroupBox4", "QGroupBox", [](const Window1& w) { return w.GroupBox4(); });
        row("PopupMenuMindeststreckgrenze", "ComboBox",
            [](const Window1& w) { return w.PopupMenuMindeststreckgrenze(); });
        row("Label2", "QLabel", [](const Window1& w) { return w.Label2(); });
        row("Button12", "QPushButton", [](const Window1& w) { return w.Button12(); });
        row("GroupBox1", "QGroupBox", [](const Window1& w) { return w.GroupBox1(); });
        row("PopupMenu5", "PopupMenu", [](const Window1& w) { return w.PopupMenu5(); });
        row("PopupMenuHolzBalkenBreite", "PopupMenu", [](const Window1& w) { return w.PopupMenuHolzBalkenBreite(); });
        row("Button13", "QPushButton", [](const Window1& w) { return w.Button13(); });
        row("PopupMenuHolzBalkenHöhe", "PopupMenu", [](const Window1& w) { return w.PopupMenuHolzBalkenHoehe(); });
        row("Label12", "QLabel", [](const Window1& w) { return w.Label12(); });
        row("Label13", "QLabel", [](const Window1& w) { return w.Label13(); });
        row("PopupMenuLogSchriftGrösse", "PopupMenu", [](const Window1& w) { return w.PopupMenuLogSchriftGroesse(); });
        row("Label8", "QLabel", [](const Window1& w) { return w.Label8(); });
        row("PopupMenuGrafikSchriftGrösse", "PopupMenu",
            [](const Window1& w) { return w.PopupMenuGrafikSchriftGroesse(); });
        row("Label10", "QLabel", [](const Window1& w) { return w.Label10(); });
        row("PopupMenuDezimalStellen", "PopupMenu", [](const Window1& w) { return w.PopupMenuDezimalStellen(); });
        row("Label7", "QLabel", [](const Window1& w) { return w.Label7(); });
        row("PopupMenu1", "PopupMenu", [](const Window1& w) { return w.PopupMenu1(); });
        row("Button14", "QPushButton", [](const Window1& w) { return w.Button14(); });
        row("GroupBox3", "QGroupBox", [](const Window1& w) { return w.GroupBox3(); });
        row("TextFieldStreckenLänge", "TextField", [](const Window1& w) { return w.TextFieldStreckenLaenge(); });
        row("GroupBox2", "QGroupBox", [](const Window1& w) { return w.GroupBox2(); });
        row("ListBox2", "ListBox", [](const Window1& w) { return w.ListBox2(); });
        row("Button2", "QPushButton", [](const Window1& w) { return w.Button2(); });
        row("Button3", "QPushButton", [](const Window1& w) { return w.Button3(); });
        row("CheckBoxDrehpunkt", "QCheckBox", [](const Window1& w) { return w.CheckBoxDrehpunkt(); });
        row("CheckBoxAuflager", "QCheckBox", [](const Window1& w) { return w.CheckBoxAuflager(); });
        row("TabPanel1", "TabPanel", [](const Window1& w) { return w.TabPanel1(); });
        row("Button1", "QPushButton", [](const Window1& w) { return w.Button1(); });
        row("Button4", "QPushButton", [](const Window1& w) { return w.Button4(); });
        row("Button7", "QPushButton", [](const Window1& w) { return w.Button7(); });
        row("ListBox1", "ListBox", [](const Window1& w) { return w.ListBox1(); });
        row("Button5", "QPushButton", [](const Window1& w) { return w.Button5(); });
        row("Button9", "QPushButton", [](const Window1& w) { return w.Button9(); });
        row("ListBox3", "ListBox", [](const Window1& w) { return w.ListBox3(); });
        row("Button8", "QPushButton", [](const Window1& w) { return w.Button8(); });
        row("Button6", "QPushButton", [](const Window1& w) { return w.Button6(); });
        row("Button10", "QPushButton", [](const Window1& w) { return w.Button10(); });
        row("Button11", "QPushButton", [](const Window1& w) { return w.Button11(); });
        row("ListBox4", "ListBox", [](const Window1& w) { return w.ListBox4(); });
        row("CheckBoxStreckenlasten", "QCheckBox", [](const Window1& w) { return w.CheckBoxStreckenlasten(); });
        row("CheckBoxVertikalKräfte", "QCheckBox", [](const Window1& w) { return w.CheckBoxVertikalKraefte(); });
        row("CheckBoxHorizontalKräfte", "QCheckBox", [](const Window1& w) { return w.CheckBoxHorizontalKraefte(); });
        row("Label9", "QLabel", [](const Window1& w) { return w.Label9(); });
        row("Toolbar11", "Toolbar1", [](const Window1& w) { return w.Toolbar11(); });
        row("ToolbarSeparator", "Separator", [](const Window1& w) { return w.ToolbarSeparator(); });
        // Checked inside the data function, so a row added or dropped here without a matching
        // change to the 49 in the test fails before any row runs.
        QCOMPARE(order, 49);
    }

    // For one control, checks that the FormControls entry at the row's index carries the name,
    // that the window finds a widget by that name, that its most-derived class name is exactly the
    // given kind (a subclass would fail), that the accessor returns that same pointer, and that
    // the name is unique.
    void controlsByNameAndKind()
    {
        QFETCH(int, order);
        QFETCH(QString, kind);
        QFETCH(Accessor, accessor);
        // Decoded as UTF-8 because tags such as "PopupMenuHolzBalkenHöhe" contain non-ASCII
        // letters, which Latin-1 decoding would turn into other characters.
        const QString name = QString::fromUtf8(QTest::currentDataTag());

        QCOMPARE(QString::fromUtf8(FormControls()[order].name), name);
        QCOMPARE(static_cast<int>(FormControls().size()), 49);
        // Each row builds its own window with default arguments, so no row depends on what an
        // earlier row did.
        const Window1 window;
        QWidget* control = window.controlByName(name);
        QVERIFY(control);
        QCOMPARE(control->objectName(), name);
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        QCOMPARE(accessor(window), control);
        QCOMPARE(accessor(window), control); // no state: the same control on every call
        // findChildren searches the whole tree under the window, so a second widget with this name
        // anywhere in it fails the check.
        QCOMPARE(window.findChildren<QWidget*>(name).size(), 1);
    }

    // control<T> throws QuendrixError both when the named widget has another class (ListBox2 asked
    // for as a label) and when no widget has the name at all; an accessor for a deleted control
    // throws as well.
    void accessorRefusesMissingOrOtherKind()
    {
        const Window1 window;
        QVERIFY_THROWS_EXCEPTION(QuendrixError, window.control<QLabel>(QStringLiteral("ListBox2")));
        QVERIFY_THROWS_EXCEPTION(QuendrixError, window.control<QLabel>(QStringLiteral("Label99")));
        // Deleting the child removes it from the window's children, so the next lookup by name
        // finds nothing.
        delete window.Label9();
        try {
            window.Label9();
            QFAIL("a removed control was returned");
        } catch (const QuendrixError& error) {
            // A missing control is reported as TypeMismatch, the same kind as a wrong class, and
            // the message quotes the name.
            QCOMPARE(error.kind(), ErrorKind::TypeMismatch);
            QVERIFY(error.message().contains(QStringLiteral("\"Label9\"")));
        }
    }

    // Per popup: number of rows, first and last row text, and the preselected index and text.
    // Index -1 with empty text means nothing is selected. PopupMenu1 has no rows, so itemText(0)
    // and itemText(-1) must both come back empty.
    void popups_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("selectedIndex");

        QTest::newRow("PopupMenuMindeststreckgrenze") << 7 << "185" << "500" << "355" << 3;
        QTest::newRow("PopupMenu5") << 11 << "C16" << "GL32h" << "C16" << 0;
        QTest::newRow("PopupMenuHolzBalkenBreite") << 16 << "100" << "400" << "220" << 6;
        // Heights from 60 to 2260 in steps of 20 give (2260 - 60) / 20 + 1 = 111 rows, none
        // preselected. Widths from 100 to 400 give 16 rows, and 220 sits at (220 - 100) / 20 = 6.
        QTest::newRow("PopupMenuHolzBalkenHöhe") << 111 << "60" << "2260" << "" << -1;
        QTest::newRow("PopupMenuLogSchriftGrösse") << 5 << "12" << "20" << "16" << 2;
        QTest::newRow("PopupMenuGrafikSchriftGrösse") << 11 << "12" << "40" << "20" << 4;
        QTest::newRow("PopupMenuDezimalStellen") << 13 << "0" << "12" << "2" << 2;
        QTest::newRow("PopupMenu1") << 0 << "" << "" << "" << -1;
    }

    // The data tag names the popup; control<PopupMenu> throws if no widget has that name or if it
    // has another class.
    void popups()
    {
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, selected);
        QFETCH(int, selectedIndex);

        const Window1 window;
        const auto* popup = window.control<PopupMenu>(QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(popup->count(), count);
        QCOMPARE(popup->itemText(0), first);
        QCOMPARE(popup->itemText(count - 1), last);
        QCOMPARE(popup->currentIndex(), selectedIndex);
        // selectedText and currentText must agree, including the empty text when no row is
        // selected.
        QCOMPARE(popup->selectedText(), selected);
        QCOMPARE(popup->currentText(), selected);
    }

    // Compares every row text of three popups. For the two timber size popups it checks that
    // neighbouring rows differ by exactly 20; a popup with a single row would pass without any
    // check.
    void popupRowsInDetail()
    {
        const Window1 window;
        const auto texts = [](const PopupMenu* popup) {
            QStringList rows;
            for (int index = 0; index < popup->count(); ++index)
                rows.append(popup->itemText(index));
            return rows;
        };
        QCOMPARE(texts(window.PopupMenu5()).join(u' '),
                 QStringLiteral("C16 C24 C30 D30 GL20h GL24c GL24h GL28c GL28h GL32c GL32h"));
        QCOMPARE(texts(window.PopupMenuGrafikSchriftGroesse()).join(u' '),
                 QStringLiteral("12 14 16 18 20 22 24 26 28 30 40"));
        QCOMPARE(texts(window.PopupMenuMindeststreckgrenze()).join(u' '), QStringLiteral("185 235 275 355 420 460 500"));
        // Widths and heights are parsed with toInt, so a row that is not a number would count as 0
        // and break the step of 20.
        for (const PopupMenu* sizes : {window.PopupMenuHolzBalkenBreite(), window.PopupMenuHolzBalkenHoehe()}) {
            const QStringList rows = texts(sizes);
            for (qsizetype index = 1; index < rows.size(); ++index)
                QCOMPARE(rows.at(index).toInt() - rows.at(index - 1).toInt(), 20);
        }
        // Only the yield popup takes typed values; the timber grade popup can only be chosen from
        // its rows.
        QCOMPARE(window.PopupMenuMindeststreckgrenze()->isEditable(), true);
        QCOMPARE(window.PopupMenu5()->isEditable(), false);
    }

    // The window must be shown and active, or the focus and key clicks would not reach the line
    // edit. QTRY_VERIFY waits until the focus has arrived. Tab 1 is the page that holds the group
    // boxes with the popups.
    void popupsChangeOnlyByChoice()
    {
        Window1 window;
        QVERIFY(WindowTesting::showActiveWindow(window));
        window.TabPanel2()->setCurrentIndex(1);
        // Typed text is the value: no completion from the rows, no new row.
        ComboBox* yield = window.PopupMenuMindeststreckgrenze();
        yield->setFocus();
        QTRY_VERIFY(yield->lineEdit()->hasFocus());
        yield->lineEdit()->clear();
        // Typing "4" and then "45" must give "445", not a row completed from the prefix such as
        // "420" or "460"; after Return the text stays and the row count stays at 7.
        QTest::keyClicks(yield->lineEdit(), QStringLiteral("4"));
        QCOMPARE(yield->currentText(), QStringLiteral("4"));
        QTest::keyClicks(yield->lineEdit(), QStringLiteral("45"));
        QTest::keyClick(yield->lineEdit(), Qt::Key_Return);
        QCOMPARE(yield->currentText(), QStringLiteral("445"));
        QCOMPARE(yield->count(), 7);

        // A turn of the wheel on the way through the form changes no setting.
        for (PopupMenu* popup : {window.PopupMenu5(), window.PopupMenuDezimalStellen(), window.PopupMenuHolzBalkenBreite(),
                                 static_cast<PopupMenu*>(yield)}) {
            const int before = popup->currentIndex();
            const QString text = popup->currentText();
            // A delta of -120 is one notch downwards. sendEvent delivers it at once, so the index
            // and text are checked after the popup has handled it; both must be unchanged for
            // every popup in the list, the yield popup included.
            QWheelEvent wheel(QPointF(5, 5), popup->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(popup, &wheel);
            QCOMPARE(popup->currentIndex(), before);
            QCOMPARE(popup->currentText(), text);
        }
    }

    // The tag names the control; the expected caption is a group box's title or any other
    // control's text.
    void captions_data()
    {
        QTest::addColumn<QString>("caption");

        QTest::newRow("GroupBox4") << "Stahlträger";
        QTest::newRow("Label2") << "Mindeststreckgrenze";
        QTest::newRow("Button12") << "Stahlträger berechnen";
        QTest::newRow("GroupBox1") << "Holzbalken";
        QTest::newRow("Button13") << "Holzbalken berechnen";
        QTest::newRow("Label12") << "B";
        QTest::newRow("Label13") << "H";
        QTest::newRow("Label8") << "Log-Schriftgrösse";
        QTest::newRow("Label10") << "Grafik-Schriftgrösse";
        QTest::newRow("Label7") << "Runden auf Stellen";
        QTest::newRow("Button14") << "Durchbiegung";
        QTest::newRow("GroupBox3") << "Streckenlänge (m)";
        QTest::newRow("TextFieldStreckenLänge") << "8.5";
        QTest::newRow("GroupBox2") << "Auflager";
        QTest::newRow("Button2") << "Einfügen";
        QTest::newRow("Button3") << "Löschen";
        QTest::newRow("CheckBoxDrehpunkt") << "Drehpunkt automatisch";
        QTest::newRow("CheckBoxAuflager") << "Masslinien anzeigen";
        QTest::newRow("Button1") << "Einfügen";
        QTest::newRow("Button4") << "Löschen";
        QTest::newRow("Button7") << "Alle Löschen";
        QTest::newRow("Button5") << "Löschen";
        QTest::newRow("Button9") << "Alle Löschen";
        QTest::newRow("Button8") << "Einfügen";
        QTest::newRow("Button6") << "Löschen";
        QTest::newRow("Button10") << "Alle Löschen";
        QTest::newRow("Button11") << "Einfügen";
        QTest::newRow("CheckBoxStreckenlasten") << "Masslinien anzeigen";
        QTest::newRow("CheckBoxVertikalKräfte") << "Masslinien anzeigen";
        QTest::newRow("CheckBoxHorizontalKräfte") << "Masslinien anzeigen";
        QTest::newRow("Label9") << "Quendrix – Statik eines Balkens auf Punktlagern";
    }

    void captions()
    {
        QFETCH(QString, caption);
        const Window1 window;
        const QWidget* control = window.controlByName(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(control);
        // QGroupBox has no "text" property, and reading it would give an invalid value and an
        // empty string, so group boxes are read through "title".
        const char* property = qobject_cast<const QGroupBox*>(control) ? "title" : "text";
        QCOMPARE(control->property(property).toString(), caption);
    }

    // Checks the tab captions in order, that the first page is selected, and the direct parent of
    // several controls; parentWidget gives only the immediate parent, so a control moved into an
    // extra container fails.
    void tabPages()
    {
        const Window1 window;
        const auto captions = [](const TabPanel* panel) {
            QStringList texts;
            for (int index = 0; index < panel->count(); ++index)
                texts.append(panel->tabText(index));
            return texts;
        };
        QCOMPARE(captions(window.TabPanel2()), (QStringList{QStringLiteral("Visualisierung"), QStringLiteral("Lösungswege")}));
        QCOMPARE(captions(window.TabPanel1()),
                 (QStringList{QStringLiteral("Vertikale Einzellasten (z)"), QStringLiteral("Horizontale Einzellasten (x)"),
                              QStringLiteral("Vertikale Streckenlasten (z)")}));
        QCOMPARE(window.TabPanel2()->currentIndex(), 0);
        // Pages: which controls stand on which.
        QCOMPARE(window.Canvas1()->parentWidget(), window.TabPanel2()->page(0));
        QCOMPARE(window.txtDebug()->parentWidget(), window.TabPanel2()->page(1));
        QCOMPARE(window.PopupMenu5()->parentWidget(), window.GroupBox1());
        QCOMPARE(window.GroupBox1()->parentWidget(), window.TabPanel2()->page(1));
        QCOMPARE(window.ListBox3()->parentWidget(), window.TabPanel1()->page(1));
        QCOMPARE(window.CheckBoxStreckenlasten()->parentWidget(), window.TabPanel1()->page(2));
        QCOMPARE(window.Button2()->parentWidget(), window.GroupBox2());
    }

    // rightAligned lists the column indexes that must be right aligned; every other column must
    // not be.
    void tableColumnsAfterOpening_data()
    {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<int>>("rightAligned");

        QTest::newRow("ListBox1") << QStringList{"Name", "Kraft (kN)", "Achse X", "Auftriebskraft"} << QList<int>{1, 2};
        QTest::newRow("ListBox2") << QStringList{"Name", "Achse X", "Kraft (kN)", "Achse Z", "Loslager", "Drehpunkt"}
                                  << QList<int>{1, 2, 3};
        QTest::newRow("ListBox3") << QStringList{"Name", "Kraft (kN)", "Achse X", "Achse Z)", "Positiv"}
                                  << QList<int>{1, 2, 3};
        QTest::newRow("ListBox4") << QStringList{"Name", "kN/m", "Achse X", "Länge (m)", "Auftriebskraft"}
                                  << QList<int>{1, 2, 3};
    }

    // Per column: heading text, alignment and stretch resizing. Then for the whole table: no rows,
    // rows 30 px high, a visible header, a 14 px font, sorting off and no selected row (-1).
    void tableColumnsAfterOpening()
    {
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, rightAligned);

        const Window1 window;
        const ListBox* table = window.control<ListBox>(QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(table->columnCount(), headings.size());
        QStringList shown;
        for (int column = 0; column < table->columnCount(); ++column) {
            shown.append(table->horizontalHeaderItem(column)->text());
            QCOMPARE(bool(table->columnAlignment(column) & Qt::AlignRight), rightAligned.contains(column));
            QCOMPARE(table->horizontalHeader()->sectionResizeMode(column), QHeaderView::Stretch);
        }
        QCOMPARE(shown, headings);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), 30);
        // isVisibleTo asks whether the header would show together with the table, without the
        // window having to be shown.
        QVERIFY(table->horizontalHeader()->isVisibleTo(table));
        QCOMPARE(table->font().pixelSize(), 14);
        QCOMPARE(table->isSortingEnabled(), false);
        QCOMPARE(table->selectedRowIndex(), -1);
    }

    // The window is shown so that isVisible can be checked. Button14 and PopupMenu1 must be
    // hidden, invisible and disabled. Every other FormControls entry must be enabled and not
    // hidden; isHidden looks only at the widget itself, so controls on the unselected tab pages
    // still count as not hidden.
    void deflectionControlsHiddenAndDisabled()
    {
        Window1 window;
        QVERIFY(WindowTesting::showWindow(window));
        window.TabPanel2()->setCurrentIndex(1);
        for (QWidget* control : std::initializer_list<QWidget*>{window.Button14(), window.PopupMenu1()}) {
            QVERIFY(control->isHidden());
            QVERIFY(!control->isVisible());
            QVERIFY(!control->isEnabled());
        }
        // Every other control is enabled and not hidden.
        for (const ControlRecord& record : FormControls()) {
            const QWidget* control = window.controlByName(QString::fromUtf8(record.name));
            const bool deflection = control == window.Button14() || control == window.PopupMenu1();
            QCOMPARE(control->isHidden(), deflection);
            QCOMPARE(control->isEnabled(), !deflection);
        }
    }

    // Initial look and state: all five check boxes checked with fonts of 8 to 11 px; the span
    // field showing 8.5 at 14 px, right aligned, editable, black on pale yellow; the log empty,
    // read-only, black on white; every label black; a canvas that never takes focus.
    void initialStates()
    {
        const Window1 window;
        for (const QCheckBox* box : {window.CheckBoxDrehpunkt(), window.CheckBoxAuflager(), window.CheckBoxStreckenlasten(),
                                     window.CheckBoxVertikalKraefte(), window.CheckBoxHorizontalKraefte()}) {
            QVERIFY(box->isChecked());
            QVERIFY(box->font().pixelSize() <= 11 && box->font().pixelSize() >= 8);
        }

        const TextField* span = window.TextFieldStreckenLaenge();
        QCOMPARE(span->text(), QStringLiteral("8.5"));
        QCOMPARE(span->font().pixelSize(), 14);
        QVERIFY(span->alignment() & Qt::AlignRight);
        QCOMPARE(span->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xCC));
        QCOMPARE(span->palette().color(QPalette::Text), QColor(Qt::black));
        QVERIFY(!span->isReadOnly());

        const QTextEdit* log = window.txtDebug();
        QVERIFY(log->toPlainText().isEmpty());
        QVERIFY(log->isReadOnly());
        QCOMPARE(log->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(log->palette().color(QPalette::Text), QColor(Qt::black));

        for (const QLabel* label : {window.Label2(), window.Label12(), window.Label13(), window.Label8(), window.Label10(),
                                    window.Label7(), window.Label9()})
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));

        QCOMPARE(window.Canvas1()->focusPolicy(), Qt::NoFocus);
        // Covers every push button under the window, not just those listed in FormControls; none
        // may be default or autoDefault.
        for (const QPushButton* button : window.findChildren<QPushButton*>())
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    // The window keeps the dialogs and random source it is given: their addresses come back
    // unchanged. The base folder is passed in as well.
    void windowProperties()
    {
        FakeDialogs dialogs;
        SystemRandomSource random;
        const Window1 window({&dialogs, &random, QStringLiteral("/base")});
        QCOMPARE(&window.dialogs(), &dialogs);
        QCOMPARE(&window.randomSource(), &random);
        QCOMPARE(window.baseFolder(), QStringLiteral("/base"));
        // A default-constructed temporary shows that the base folder defaults to the application's
        // directory.
        QCOMPARE(Window1().baseFolder(), QCoreApplication::applicationDirPath());

        QCOMPARE(window.BackgroundColor(), QColor(255, 255, 255));
        QVERIFY(!window.autoFillBackground());
        QVERIFY(!WindowTesting::controlArea(window)->autoFillBackground());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quendrix"));
        // The display switches and results start at their defaults.
        QVERIFY(window.AuflagerAnzeigen && window.EinzellastenAnzeigen && window.StreckenlastenAnzeigen);
        QVERIFY(window.LastenLager);
        QVERIFY(!window.MomentenverlaufAnzeigen && !window.QuerkraftverlaufAnzeigen && !window.QuerkraftverlaufDebug);
        QCOMPARE(window.maxMomentWert, 0.0);
    }
};

// Generates the main function that creates the application and runs every private slot in turn.
// The moc include is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
