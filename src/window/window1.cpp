/*
 * Builds and wires the main window. Layout installs the menu bar and the control area;
 * CreateControls makes a widget for each record of FormControls inside its container and registers
 * it with the anchors; BindEvents connects controls to Window1's handlers and queues opening
 * steps; SetTabOrder chains focus over the same records; RunOpeningEvents runs the queued steps
 * last. Controls are stored in m_controls under their form names and fetched by the typed
 * accessors, so an accessor works only after CreateControls. Dialog and random services come from
 * the caller or are created and owned by the window.
 */
#include "window/window1.h"

#include "model/editing.h"
#include "model/randomsource.h"
#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/form.h"
#include "window/listbox.h"
#include "window/menubar1.h"
#include "window/toolbar1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The control area's starting size and size hint; form records give positions at this size, so
// every design rectangle is measured against it.
constexpr QSize DesignSize(1408, 800);
constexpr QSize MinimumSize(1100, 800);
constexpr QSize MaximumSize(32000, 32000);

// The area below the toolbar in which the controls stand; its size is the
// window's size as the form speaks of it.
class ControlArea : public QWidget
{
public:
    using QWidget::QWidget;
    // Set only at the end of CreateControls, so resizes before then do nothing.
    std::function<void()> resized;
    // Gives the main window's own size hint, which the constructor applies, a control area at the
    // design size to build on.
    QSize sizeHint() const override { return DesignSize; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (resized)
            resized();
    }
};

// A place that holds controls: the control area, a group box or a tab page.
struct Container
{
    QWidget* widget = nullptr;
    // Paired with size: the anchors compare the container's live size against the size of this
    // rectangle.
    QRect design; // in window coordinates at the design size
    // Reports the container's current usable size whenever it is asked, so the anchors always see
    // the container as it is now.
    std::function<QSize()> size;
};

QString containerKey(const char* name, int page)
{
    // Keys containers by parent and page: the control area is "/0", a group box "GroupBox1/0", and
    // the second page of a tab panel "TabPanel1/2".
    return QString::fromUtf8(name) + u'/' + QString::number(page);
}

// Columns, headings, row height and the number columns' alignment of an input table.
void openTable(ListBox* table, InputTable which)
{
    // Headings and the right-aligned number columns come from the rules of the given table kind.
    const TableRules& rules = RulesOf(which);
    table->setColumns(rules.headings);
    table->setDefaultRowHeight(30);
    for (const int column : rules.rightAligned)
        table->setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

Window1::Window1(const Window1Services& services, QWidget* parent) : QMainWindow(parent)
{
    // A service the caller leaves null is created here and owned through m_owned pointers;
    // m_dialogs and m_random point to the service in use in either case.
    if (services.dialogs) {
        m_dialogs = services.dialogs;
    } else {
        m_ownedDialogs = std::make_unique<QtDialogs>(this);
        m_dialogs = m_ownedDialogs.get();
    }
    if (services.random) {
        m_random = services.random;
    } else {
        m_ownedRandom = std::make_unique<SystemRandomSource>();
        m_random = m_ownedRandom.get();
    }
    // An empty base folder falls back to the executable's directory.
    m_baseFolder = services.baseFolder.isEmpty() ? QCoreApplication::applicationDirPath() : services.baseFolder;

    // Order matters: controls need the area from Layout, bindings and tab order need the controls,
    // and the opening steps queued by BindEvents run only once everything exists.
    Layout();
    CreateControls();
    BindEvents();
    SetTabOrder();

    resize(sizeHint());
    // Centres on the primary screen's free area and clamps at its top left: a 1500 wide window on
    // a 1400 wide area gets offset 0, not -50.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.x() + std::max(0, (available.width() - width()) / 2),
             available.y() + std::max(0, (available.height() - height()) / 2));
    }

    RunOpeningEvents();
}

Window1::~Window1()
{
    // An open cell editor commits when the window is taken apart; no handler may run on a half-destroyed window.
    for (const QPointer<QWidget>& control : std::as_const(m_controls)) {
        // QPointer turns null for controls Qt has already deleted, so those are skipped.
        if (control)
            control->disconnect(this);
    }
}

void Window1::Layout()
{
    // Kept as the window's colour, but the window does not fill its background with it.
    m_backgroundColor = QColor(255, 255, 255);
    // The menu bar is parented to the window, which owns it from here on.
    setMenuBar(new MenuBar1(this));
    setWindowTitle(QStringLiteral("Quendrix"));

    auto* area = new ControlArea(this);
    area->setObjectName(QStringLiteral("ControlArea"));
    area->setMinimumSize(MinimumSize);
    area->setMaximumSize(MaximumSize);
    area->resize(DesignSize);
    setCentralWidget(area);
    m_area = area;
}

// Throws QuendrixError when a record names a parent that has not been registered, leaving the
// controls made so far in place.
void Window1::CreateControls()
{
    QHash<QString, Container> containers;
    // Seeds the lookup with the control area under the empty parent name, at the origin with the
    // design size.
    containers.insert(containerKey("", 0), {m_area, QRect(QPoint(0, 0), DesignSize), [this] { return m_area->size(); }});

    // Records are handled in form order, so a group box or tab panel must come before the controls
    // inside it for the lookup below to find it.
    for (const ControlRecord& record : FormControls()) {
        const QString name = QString::fromUtf8(record.name);
        // Toolbars go into the window's toolbar area and get no geometry or anchors.
        if (record.kind == ControlKind::Toolbar) {
            auto* toolbar = static_cast<QToolBar*>(CreateControl(record, this));
            addToolBar(Qt::TopToolBarArea, toolbar);
            m_controls.insert(name, toolbar);
            continue;
        }

        // A control on a tab panel lies on one of its pages; in a group box, in the box.
        auto place = containers.constFind(containerKey(record.parent, record.page));
        // A page that is not registered falls back to page 0, which exists for the control area
        // and group boxes; a tab panel registers only pages 1 to count, so an unknown page there
        // ends in the error below.
        if (place == containers.constEnd())
            place = containers.constFind(containerKey(record.parent, 0));
        if (place == containers.constEnd())
            throw QuendrixError(ErrorKind::InvalidArgument,
                                QStringLiteral("Das Steuerelement \"%1\" liegt in \"%2\", das es nicht gibt.")
                                    .arg(name, QString::fromUtf8(record.parent)));
        // Copied because the inserts further down can rehash the container table and leave place
        // dangling.
        const Container container = *place;

        QWidget* control = CreateControl(record, container.widget);
        m_controls.insert(name, control);
        const QRect design(record.left, record.top, record.width, record.height);
        // Records use window coordinates; subtracting the container's design origin makes them
        // relative, so a control at (300, 120) in a box designed at (280, 100) is placed at (20,
        // 20).
        const QRect inContainer = design.translated(-container.design.topLeft());
        control->setGeometry(inContainer);
        // The anchors get the relative rectangle, the lock flags, the container's design size and
        // the callback for its live size.
        m_anchors.add(control, inContainer, record.locks, container.design.size(), container.size);

        if (record.kind == ControlKind::GroupBox)
            containers.insert(containerKey(record.name, 0), {control, design, [control] { return control->size(); }});
        if (record.kind == ControlKind::TabPanel) {
            auto* panel = static_cast<TabPanel*>(control);
            // All pages share one rectangle, computed from the panel's design size and shifted
            // into window coordinates; the live size is recomputed from the panel's current size
            // on each call.
            const QRect page = panel->pageRect(design.size());
            for (int index = 0; index < panel->count(); ++index)
                containers.insert(containerKey(record.name, index + 1),
                                  {panel->page(index), page.translated(design.topLeft()),
                                   [panel] { return panel->pageRect(panel->size()).size(); }});
        }
    }
    // Installed only after every control and anchor exists, so a resize never applies a half-built
    // anchor set.
    static_cast<ControlArea*>(m_area)->resized = [this] { m_anchors.apply(); };
}

void Window1::bindTable(ListBox* table, const TableHandlers& handlers)
{
    // The opening step is only queued here; RunOpeningEvents calls it after all bindings are made.
    m_openingSteps.append(handlers.opening);
    connect(table, &ListBox::cellAction, this, handlers.cellAction);
    // bind_front fixes this into the member pointer, so the table can call the handler as a plain
    // callback; the two signal handlers go through connect instead.
    table->cellPressed = std::bind_front(handlers.cellPressed, this);
    table->mouseWheel = std::bind_front(handlers.mouseWheel, this);
    connect(table, &ListBox::cellTextChanged, this, handlers.cellTextChanged);
    table->paintCellBackground = std::bind_front(handlers.paintCellBackground, this);
    table->paintCellText = std::bind_front(handlers.paintCellText, this);
    table->headerPressed = std::bind_front(handlers.headerPressed, this);
    table->cellKeyDown = std::bind_front(handlers.cellKeyDown, this);
}

void Window1::bindPopup(PopupMenu* popup, void (Window1::*selectionChanged)(int),
                        bool (Window1::*mouseWheel)(const QWheelEvent&))
{
    connect(popup, &PopupMenu::selectionChanged, this, selectionChanged);
    // The wheel handler is optional; a null pointer leaves the popup's hook unset.
    if (mouseWheel)
        popup->mouseWheel = std::bind_front(mouseWheel, this);
}

void Window1::bindPressed(QPushButton* button, void (Window1::*pressed)())
{
    connect(button, &QPushButton::clicked, this, pressed);
}

void Window1::bindValueChanged(QCheckBox* box, void (Window1::*valueChanged)())
{
    connect(box, &QCheckBox::toggled, this, valueChanged);
}

void Window1::BindEvents()
{
    // Result panel.
    Canvas1()->paint = std::bind_front(&Window1::Canvas1_Paint, this);
    // Opening steps run in the order queued: the log, then ListBox2, ListBox1, ListBox3 and
    // ListBox4, then the toolbar's menus and the separator.
    m_openingSteps.append(&Window1::txtDebug_Opening);
    bindPressed(Button12(), &Window1::Button12_Pressed);
    bindPopup(PopupMenu5(), &Window1::PopupMenu5_SelectionChanged);
    bindPopup(PopupMenuHolzBalkenBreite(), &Window1::PopupMenuHolzBalkenBreite_SelectionChanged);
    bindPressed(Button13(), &Window1::Button13_Pressed);
    bindPopup(PopupMenuHolzBalkenHoehe(), &Window1::PopupMenuHolzBalkenHoehe_SelectionChanged);
    bindPopup(PopupMenuLogSchriftGroesse(), &Window1::PopupMenuLogSchriftGroesse_SelectionChanged,
              &Window1::PopupMenuLogSchriftGroesse_MouseWheel);
    bindPopup(PopupMenuGrafikSchriftGroesse(), &Window1::PopupMenuGrafikSchriftGroesse_SelectionChanged,
              &Window1::PopupMenuGrafikSchriftGroesse_MouseWheel);
    bindPopup(PopupMenuDezimalStellen(), &Window1::PopupMenuDezimalStellen_SelectionChanged,
              &Window1::PopupMenuDezimalStellen_MouseWheel);
    bindPressed(Button14(), &Window1::Button14_Pressed);

    // Span length and supports.
    TextField* span = TextFieldStreckenLaenge();
    // textChanged also fires when the text is set by code, not only on typing.
    connect(span, &QLineEdit::textChanged, this, &Window1::TextFieldStreckenLaenge_TextChanged);
    span->keyDown = std::bind_front(&Window1::TextFieldStreckenLaenge_KeyDown, this);
    span->mouseWheel = std::bind_front(&Window1::TextFieldStreckenLaenge_MouseWheel, this);
    bindTable(ListBox2(), {&Window1::ListBox2_Opening, &Window1::ListBox2_CellAction, &Window1::ListBox2_CellPressed,
                           &Window1::ListBox2_MouseWheel, &Window1::ListBox2_CellTextChanged,
                           &Window1::ListBox2_PaintCellBackground, &Window1::ListBox2_PaintCellText,
                           &Window1::ListBox2_HeaderPressed, &Window1::ListBox2_CellKeyDown});
    bindPressed(Button2(), &Window1::Button2_Pressed);
    bindPressed(Button3(), &Window1::Button3_Pressed);
    bindValueChanged(CheckBoxDrehpunkt(), &Window1::CheckBoxDrehpunkt_ValueChanged);
    bindValueChanged(CheckBoxAuflager(), &Window1::CheckBoxAuflager_ValueChanged);

    // Load tables.
    bindPressed(Button1(), &Window1::Button1_Pressed);
    bindPressed(Button4(), &Window1::Button4_Pressed);
    bindPressed(Button7(), &Window1::Button7_Pressed);
    bindTable(ListBox1(), {&Window1::ListBox1_Opening, &Window1::ListBox1_CellAction, &Window1::ListBox1_CellPressed,
                           &Window1::ListBox1_MouseWheel, &Window1::ListBox1_CellTextChanged,
                           &Window1::ListBox1_PaintCellBackground, &Window1::ListBox1_PaintCellText,
                           &Window1::ListBox1_HeaderPressed, &Window1::ListBox1_CellKeyDown});
    bindPressed(Button5(), &Window1::Button5_Pressed);
    bindPressed(Button9(), &Window1::Button9_Pressed);
    bindTable(ListBox3(), {&Window1::ListBox3_Opening, &Window1::ListBox3_CellAction, &Window1::ListBox3_CellPressed,
                           &Window1::ListBox3_MouseWheel, &Window1::ListBox3_CellTextChanged,
                           &Window1::ListBox3_PaintCellBackground, &Window1::ListBox3_PaintCellText,
                           &Window1::ListBox3_HeaderPressed, &Window1::ListBox3_CellKeyDown});
    bindPressed(Button8(), &Window1::Button8_Pressed);
    bindPressed(Button6(), &Window1::Button6_Pressed);
    bindPressed(Button10(), &Window1::Button10_Pressed);
    bindPressed(Button11(), &Window1::Button11_Pressed);
    bindTable(ListBox4(), {&Window1::ListBox4_Opening, &Window1::ListBox4_CellAction, &Window1::ListBox4_CellPressed,
                           &Window1::ListBox4_MouseWheel, &Window1::ListBox4_CellTextChanged,
                           &Window1::ListBox4_PaintCellBackground, &Window1::ListBox4_PaintCellText,
                           &Window1::ListBox4_HeaderPressed, &Window1::ListBox4_CellKeyDown});
    bindValueChanged(CheckBoxStreckenlasten(), &Window1::CheckBoxStreckenlasten_ValueChanged);
    bindValueChanged(CheckBoxVertikalKraefte(), &Window1::CheckBoxVertikalKraefte_ValueChanged);
    bindValueChanged(CheckBoxHorizontalKraefte(), &Window1::CheckBoxHorizontalKraefte_ValueChanged);

    // Toolbar and separator.
    connect(Toolbar11(), &Toolbar1::pressed, this, &Window1::Toolbar11_Pressed);
    connect(Toolbar11(), &Toolbar1::menuItemSelected, this, &Window1::Toolbar11_MenuItemSelected);
    m_openingSteps.append(&Window1::Toolbar11_Opening);
    m_openingSteps.append(&Window1::ToolbarSeparator_Opening);
}

void Window1::SetTabOrder()
{
    // Within each parent by tab index; a container's controls follow the container.
    const std::span<const ControlRecord> records = FormControls();
    QWidgetList chain;
    // Held in a std::function so the lambda can call itself; page 0 takes every child of the
    // parent, any other page only that tab page's children.
    std::function<void(const char*, int)> visit = [&](const char* parent, int page) {
        std::vector<const ControlRecord*> children;
        for (const ControlRecord& record : records)
            if (record.kind != ControlKind::Toolbar && std::strcmp(record.parent, parent) == 0
                && (page == 0 || record.page == page))
                children.push_back(&record);
        // stable_sort keeps form order among records with the same tab index.
        std::stable_sort(children.begin(), children.end(),
                         [](const ControlRecord* a, const ControlRecord* b) { return a->tabIndex < b->tabIndex; });
        for (const ControlRecord* child : children) {
            QWidget* control = controlByName(QString::fromUtf8(child->name));
            // Only focusable controls or ones with a focus proxy join the chain, but containers
            // are searched either way, so a group box that takes no focus still adds its children.
            if (control->focusPolicy() & Qt::TabFocus || control->focusProxy())
                chain.append(control);
            if (child->kind == ControlKind::GroupBox)
                visit(child->name, 0);
            if (child->kind == ControlKind::TabPanel)
                for (int index = 1; index <= static_cast<TabPanel*>(control)->count(); ++index)
                    visit(child->name, index);
        }
    };
    // Starts from the control area's children, named by the empty parent.
    visit("", 0);
    // Links neighbours pairwise: the chain A, B, C gives A to B and B to C.
    for (qsizetype index = 1; index < chain.size(); ++index)
        setTabOrder(chain.at(index - 1), chain.at(index));
}

void Window1::RunOpeningEvents()
{
    for (const auto step : m_openingSteps)
        (this->*step)();
}

void Window1::closeEvent(QCloseEvent* event)
{
    // Event_Closing runs before the base class handles the event.
    Event_Closing();
    QMainWindow::closeEvent(event);
}

// --- Opening steps of the tables and the toolbar ----------------------------

void Window1::ListBox2_Opening()
{
    // Pairs each table with its rules: ListBox2 supports, ListBox1 point loads, ListBox3
    // horizontal loads, ListBox4 distributed loads.
    openTable(ListBox2(), InputTable::Supports);
}

void Window1::ListBox1_Opening()
{
    openTable(ListBox1(), InputTable::PointLoads);
}

void Window1::ListBox3_Opening()
{
    openTable(ListBox3(), InputTable::HorizontalLoads);
}

void Window1::ListBox4_Opening()
{
    openTable(ListBox4(), InputTable::DistributedLoads);
}

void Window1::Toolbar11_Opening()
{
    Toolbar1* toolbar = Toolbar11();
    // The window itself is passed as the WindowState, so the menus are first filled from the
    // window's own display switches.
    toolbar->buildMenu(toolbar->ToolItemSchnittVerlaeufe, *this);
    toolbar->buildMenu(toolbar->ToolItemLagerLasten, *this);
}

// --- Control accessors ------------------------------------------------------

TabPanel* Window1::TabPanel2() const { return control<TabPanel>(QStringLiteral("TabPanel2")); }
Canvas* Window1::Canvas1() const { return control<Canvas>(QStringLiteral("Canvas1")); }
CalculationLog* Window1::txtDebug() const
{
    // The form makes txtDebug a CalculationLog; to Qt's casts it is a QTextEdit.
    auto* log = dynamic_cast<CalculationLog*>(control<QTextEdit>(QStringLiteral("txtDebug")));
    // A missing control and one of another class end in the same error.
    if (!log)
        throw QuendrixError(ErrorKind::TypeMismatch,
                            QStringLiteral("Das Steuerelement \"txtDebug\" fehlt oder hat nicht die erwartete Art."));
    return log;
}
QGroupBox* Window1::GroupBox4() const { return control<QGroupBox>(QStringLiteral("GroupBox4")); }
ComboBox* Window1::PopupMenuMindeststreckgrenze() const
{
    return control<ComboBox>(QStringLiteral("PopupMenuMindeststreckgrenze"));
}
QLabel* Window1::Label2() const { return control<QLabel>(QStringLiteral("Label2")); }
QPushButton* Window1::Button12() const { return control<QPushButton>(QStringLiteral("Button12")); }
QGroupBox* Window1::GroupBox1() const { return control<QGroupBox>(QStringLiteral("GroupBox1")); }
PopupMenu* Window1::PopupMenu5() const { return control<PopupMenu>(QStringLiteral("PopupMenu5")); }
PopupMenu* Window1::PopupMenuHolzBalkenBreite() const
{
    return control<PopupMenu>(QStringLiteral("PopupMenuHolzBalkenBreite"));
}
QPushButton* Window1::Button13() const { return control<QPushButton>(QStringLiteral("Button13")); }
PopupMenu* Window1::PopupMenuHolzBalkenHoehe() const
{
    // The form names keep umlauts that the accessor names spell out, so this string must match the
    // record's name exactly.
    return control<PopupMenu>(QStringLiteral("PopupMenuHolzBalkenHöhe"));
}
QLabel* Window1::Label12() const { return control<QLabel>(QStringLiteral("Label12")); }
QLabel* Window1::Label13() const { return control<QLabel>(QStringLiteral("Label13")); }
PopupMenu* Window1::PopupMenuLogSchriftGroesse() const
{
    return control<PopupMenu>(QStringLiteral("PopupMenuLogSchriftGrösse"));
}
QLabel* Window1::Label8() const { return control<QLabel>(QStringLiteral("Label8")); }
PopupMenu* Window1::PopupMenuGrafikSchriftGroesse() const
{
    return control<PopupMenu>(QStringLiteral("PopupMenuGrafikSchriftGrösse"));
}
QLabel* Window1::Label10() const { return control<QLabel>(QStringLiteral("Label10")); }
PopupMenu* Window1::PopupMenuDezimalStellen() const
{
    return control<PopupMenu>(QStringLiteral("PopupMenuDezimalStellen"));
}
QLabel* Window1::Label7() const { return control<QLabel>(QStringLiteral("Label7")); }
PopupMenu* Window1::PopupMenu1() const { return control<PopupMenu>(QStringLiteral("PopupMenu1")); }
QPushButton* Window1::Button14() const { return control<QPushButton>(QStringLiteral("Button14")); }
QGroupBox* Window1::GroupBox3() const { return control<QGroupBox>(QStringLiteral("GroupBox3")); }
TextField* Window1::TextFieldStreckenLaenge() const
{
    return control<TextField>(QStringLiteral("TextFieldStreckenLänge"));
}
QGroupBox* Window1::GroupBox2() const { return control<QGroupBox>(QStringLiteral("GroupBox2")); }
ListBox* Window1::ListBox2() const { return control<ListBox>(QStringLiteral("ListBox2")); }
QPushButton* Window1::Button2() const { return control<QPushButton>(QStringLiteral("Button2")); }
QPushButton* Window1::Button3() const { return control<QPushButton>(QStringLiteral("Button3")); }
QCheckBox* Window1::CheckBoxDrehpunkt() const { return control<QCheckBox>(QStringLiteral("CheckBoxDrehpunkt")); }
QCheckBox* Window1::CheckBoxAuflager() const { return control<QCheckBox>(QStringLiteral("CheckBoxAuflager")); }
TabPanel* Window1::TabPanel1() const { return control<TabPanel>(QStringLiteral("TabPanel1")); }
QPushButton* Window1::Button1() const { return control<QPushButton>(QStringLiteral("Button1")); }
QPushButton* Window1::Button4() const { return control<QPushButton>(QStringLiteral("Button4")); }
QPushButton* Window1::Button7() const { return control<QPushButton>(QStringLiteral("Button7")); }
ListBox* Window1::ListBox1() const { return control<ListBox>(QStringLiteral("ListBox1")); }
QPushButton* Window1::Button5() const { return control<QPushButton>(QStringLiteral("Button5")); }
QPushButton* Window1::Button9() const { return control<QPushButton>(QStringLiteral("Button9")); }
ListBox* Window1::ListBox3() const { return control<ListBox>(QStringLiteral("ListBox3")); }
QPushButton* Window1::Button8() const { return control<QPushButton>(QStringLiteral("Button8")); }
QPushButton* Window1::Button6() const { return control<QPushButton>(QStringLiteral("Button6")); }
QPushButton* Window1::Button10() const { return control<QPushButton>(QStringLiteral("Button10")); }
QPushButton* Window1::Button11() const { return control<QPushButton>(QStringLiteral("Button11")); }
ListBox* Window1::ListBox4() const { return control<ListBox>(QStringLiteral("ListBox4")); }
QCheckBox* Window1::CheckBoxStreckenlasten() const
{
    return control<QCheckBox>(QStringLiteral("CheckBoxStreckenlasten"));
}
QCheckBox* Window1::CheckBoxVertikalKraefte() const
{
    return control<QCheckBox>(QStringLiteral("CheckBoxVertikalKräfte"));
}
QCheckBox* Window1::CheckBoxHorizontalKraefte() const
{
    return control<QCheckBox>(QStringLiteral("CheckBoxHorizontalKräfte"));
}
QLabel* Window1::Label9() const { return control<QLabel>(QStringLiteral("Label9")); }
Toolbar1* Window1::Toolbar11() const { return control<Toolbar1>(QStringLiteral("Toolbar11")); }
Separator* Window1::ToolbarSeparator() const { return control<Separator>(QStringLiteral("ToolbarSeparator")); }

// --- Menu bar items ---------------------------------------------------------

MenuBar1* Window1::menuBar1() const
{
    // qobject_cast finds the bar Layout installed; any other or missing bar throws.
    auto* bar = qobject_cast<MenuBar1*>(menuBar());
    if (!bar)
        throw QuendrixError(ErrorKind::TypeMismatch, QStringLiteral("Die Menüleiste des Fensters fehlt."));
    return bar;
}

// These return whatever menuNamed and itemNamed return, which is nullptr for a name MenuBar1 does
// not hold.
QMenu* Window1::HelpMenu() const { return menuBar1()->menuNamed(QStringLiteral("HelpMenu")); }
QMenu* Window1::EditMenu() const { return menuBar1()->menuNamed(QStringLiteral("EditMenu")); }
QAction* Window1::EditSelectAll() const { return menuBar1()->itemNamed(QStringLiteral("EditSelectAll")); }
// Separators are looked up by name like the other items.
QAction* Window1::EditSeparator2() const { return menuBar1()->itemNamed(QStringLiteral("EditSeparator2")); }
QAction* Window1::EditClear() const { return menuBar1()->itemNamed(QStringLiteral("EditClear")); }
QAction* Window1::EditPaste() const { return menuBar1()->itemNamed(QStringLiteral("EditPaste")); }
QAction* Window1::EditCopy() const { return menuBar1()->itemNamed(QStringLiteral("EditCopy")); }
QAction* Window1::EditCut() const { return menuBar1()->itemNamed(QStringLiteral("EditCut")); }
QAction* Window1::EditSeparator1() const { return menuBar1()->itemNamed(QStringLiteral("EditSeparator1")); }
QAction* Window1::EditUndo() const { return menuBar1()->itemNamed(QStringLiteral("EditUndo")); }
QMenu* Window1::FileMenu() const { return menuBar1()->menuNamed(QStringLiteral("FileMenu")); }
QAction* Window1::FileQuit() const { return menuBar1()->itemNamed(QStringLiteral("FileQuit")); }
