/*
 * Holds the main window's form as a table of control records and builds one Qt widget per record.
 * A record gives the control's name and kind. It also gives its parent control and tab page, its
 * design rectangle and edge locks, and its initial text, rows or numeric range with the selected
 * row. Font size, colours and enabled and visible state complete it. FormControls hands out the
 * table, ItemsOf expands a record's rows, and CreateControl turns one record into a widget under a
 * parent the caller supplies. In the table, every named parent appears in an earlier record than
 * its children.
 */
#include "window/form.h"

#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/listbox.h"
#include "window/toolbar1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using enum ControlKind;

// These are lock sets read by Anchors. LT keeps a control at its design place, and RT moves it
// with the container's right edge. LB moves it with the bottom edge. LTB stretches it vertically,
// LTR stretches it horizontally, and LTRB stretches it both ways.
constexpr unsigned LT = Lock::Left | Lock::Top;
constexpr unsigned RT = Lock::Right | Lock::Top;
constexpr unsigned LB = Lock::Left | Lock::Bottom;
constexpr unsigned LTB = Lock::Left | Lock::Top | Lock::Bottom;
constexpr unsigned LTR = Lock::Left | Lock::Top | Lock::Right;
constexpr unsigned LTRB = Lock::Left | Lock::Top | Lock::Right | Lock::Bottom;
// Colours are 0xRRGGBB integers; setColors leaves a colour untouched where the record's value is
// negative.
constexpr int Black = 0x000000;

// clang-format off
const ControlRecord Controls[] = {
    // The result tab panel: the sketch and the calculation log.
    {.name = "TabPanel2", .kind = TabPanel, .left = 552, .top = 0, .width = 846, .height = 789, .locks = LTRB,
     .tabIndex = 24, .text = "Visualisierung\nLösungswege"},
    {.name = "Canvas1", .kind = Canvas, .parent = "TabPanel2", .page = 1, .left = 561, .top = 72, .width = 828,
     .height = 705, .locks = LTRB},
    {.name = "txtDebug", .kind = TextArea, .parent = "TabPanel2", .page = 2, .left = 561, .top = 207, .width = 829,
     .height = 569, .locks = LTRB, .backgroundColor = 0xFFFFFF, .textColor = Black},
    // Steel section group.
    {.name = "GroupBox4", .kind = GroupBox, .parent = "TabPanel2", .page = 2, .left = 572, .top = 38, .width = 257,
     .height = 103, .tabIndex = 1, .text = "Stahlträger"},
    {.name = "PopupMenuMindeststreckgrenze", .kind = ComboBox, .parent = "GroupBox4", .page = 2, .left = 735,
     .top = 74, .width = 80, .height = 21, .items = "185\n235\n275\n355\n420\n460\n500", .selectedRow = 3},
    {.name = "Label2", .kind = Label, .parent = "GroupBox4", .page = 2, .left = 592, .top = 67, .width = 131,
     .height = 30, .tabIndex = 1, .text = "Mindeststreckgrenze", .textColor = Black},
    {.name = "Button12", .kind = PushButton, .parent = "GroupBox4", .page = 2, .left = 649, .top = 107, .width = 150,
     .height = 20, .tabIndex = 2, .text = "Stahlträger berechnen"},
    // Timber section group.
    {.name = "GroupBox1", .kind = GroupBox, .parent = "TabPanel2", .page = 2, .left = 1113, .top = 38, .width = 265,
     .height = 115, .locks = RT, .tabIndex = 2, .text = "Holzbalken"},
    {.name = "PopupMenu5", .kind = PopupMenu, .parent = "GroupBox1", .page = 2, .left = 1122, .top = 61, .width = 119,
     .height = 22, .items = "C16\nC24\nC30\nD30\nGL20h\nGL24c\nGL24h\nGL28c\nGL28h\nGL32c\nGL32h", .selectedRow = 0},
    {.name = "PopupMenuHolzBalkenBreite", .kind = PopupMenu, .parent = "GroupBox1", .page = 2, .left = 1287, .top = 61,
     .width = 80, .height = 22, .tabIndex = 1, .range = {100, 400, 20}, .selectedRow = 6},
    {.name = "Button13", .kind = PushButton, .parent = "GroupBox1", .page = 2, .left = 1217, .top = 120, .width = 150,
     .height = 22, .tabIndex = 2, .text = "Holzbalken berechnen"},
    {.name = "PopupMenuHolzBalkenHöhe", .kind = PopupMenu, .parent = "GroupBox1", .page = 2, .left = 1287, .top = 95,
     .width = 80, .height = 22, .tabIndex = 3, .range = {60, 2260, 20}},
    {.name = "Label12", .kind = Label, .parent = "GroupBox1", .page = 2, .left = 1260, .top = 61, .width = 26,
     .height = 20, .tabIndex = 4, .text = "B", .textColor = Black},
    {.name = "Label13", .kind = Label, .parent = "GroupBox1", .page = 2, .left = 1260, .top = 95, .width = 26,
     .height = 20, .tabIndex = 5, .text = "H", .textColor = Black},
    // Display settings.
    {.name = "PopupMenuLogSchriftGrösse", .kind = PopupMenu, .parent = "TabPanel2", .page = 2, .left = 1298, .top = 165,
     .width = 80, .height = 30, .locks = RT, .tabIndex = 3, .items = "12\n14\n16\n18\n20", .selectedRow = 2},
    {.name = "Label8", .kind = Label, .parent = "TabPanel2", .page = 2, .left = 1170, .top = 165, .width = 116,
     .height = 30, .locks = RT, .tabIndex = 4, .text = "Log-Schriftgrösse", .textColor = Black},
    {.name = "PopupMenuGrafikSchriftGrösse", .kind = PopupMenu, .parent = "TabPanel2", .page = 1, .left = 718,
     .top = 30, .width = 80, .height = 30, .tabIndex = 1, .items = "12\n14\n16\n18\n20\n22\n24\n26\n28\n30\n40",
     .selectedRow = 4},
    {.name = "Label10", .kind = Label, .parent = "TabPanel2", .page = 1, .left = 561, .top = 30, .width = 145,
     .height = 30, .tabIndex = 2, .text = "Grafik-Schriftgrösse", .textColor = Black},
    {.name = "PopupMenuDezimalStellen", .kind = PopupMenu, .parent = "TabPanel2", .page = 1, .left = 957, .top = 30,
     .width = 80, .height = 30, .tabIndex = 3, .range = {0, 12, 1}, .selectedRow = 2},
    {.name = "Label7", .kind = Label, .parent = "TabPanel2", .page = 1, .left = 821, .top = 30, .width = 116,
     .height = 30, .tabIndex = 4, .text = "Runden auf Stellen", .textColor = Black},
    // The deflection check: hidden and disabled for good.
    {.name = "PopupMenu1", .kind = PopupMenu, .parent = "TabPanel2", .page = 2, .left = 572, .top = 165, .width = 157,
     .height = 20, .tabIndex = 5, .selectedRow = 0, .enabled = false, .visible = false},
    {.name = "Button14", .kind = PushButton, .parent = "TabPanel2", .page = 2, .left = 741, .top = 165, .width = 109,
     .height = 20, .tabIndex = 6, .text = "Durchbiegung", .enabled = false, .visible = false},
    // Span length.
    {.name = "GroupBox3", .kind = GroupBox, .left = 10, .top = 10, .width = 530, .height = 69, .tabIndex = 16,
     .text = "Streckenlänge (m)"},
    {.name = "TextFieldStreckenLänge", .kind = TextField, .parent = "GroupBox3", .left = 30, .top = 37, .width = 168,
     .height = 30, .tabIndex = 2, .text = "8.5", .fontSize = 14, .alignment = Qt::AlignRight,
     .backgroundColor = 0xFFFFCC, .textColor = Black},
    // Supports.
    {.name = "GroupBox2", .kind = GroupBox, .left = 10, .top = 91, .width = 530, .height = 193, .tabIndex = 15,
     .text = "Auflager"},
    {.name = "ListBox2", .kind = ListBox, .parent = "GroupBox2", .left = 20, .top = 116, .width = 510, .height = 124,
     .fontSize = 14},
    {.name = "Button2", .kind = PushButton, .parent = "GroupBox2", .left = 439, .top = 252, .width = 80, .height = 20,
     .tabIndex = 1, .text = "Einfügen"},
    {.name = "Button3", .kind = PushButton, .parent = "GroupBox2", .left = 347, .top = 252, .width = 80, .height = 20,
     .tabIndex = 2, .text = "Löschen"},
    {.name = "CheckBoxDrehpunkt", .kind = CheckBox, .parent = "GroupBox2", .left = 30, .top = 252, .width = 157,
     .height = 20, .tabIndex = 5, .text = "Drehpunkt automatisch", .fontSize = 11, .checked = true},
    {.name = "CheckBoxAuflager", .kind = CheckBox, .parent = "GroupBox2", .left = 197, .top = 252, .width = 129,
     .height = 20, .tabIndex = 6, .text = "Masslinien anzeigen", .fontSize = 11, .checked = true},
    // The load tab panel: one page per kind of load, each with the same row of controls.
    {.name = "TabPanel1", .kind = TabPanel, .left = 10, .top = 296, .width = 530, .height = 464, .locks = LTB,
     .tabIndex = 20,
     .text = "Vertikale Einzellasten (z)\nHorizontale Einzellasten (x)\nVertikale Streckenlasten (z)"},
    {.name = "Button1", .kind = PushButton, .parent = "TabPanel1", .page = 1, .left = 437, .top = 726, .width = 80,
     .height = 20, .locks = LB, .text = "Einfügen"},
    {.name = "Button4", .kind = PushButton, .parent = "TabPanel1", .page = 1, .left = 345, .top = 726, .width = 80,
     .height = 20, .locks = LB, .tabIndex = 1, .text = "Löschen"},
    {.name = "Button7", .kind = PushButton, .parent = "TabPanel1", .page = 1, .left = 20, .top = 726, .width = 90,
     .height = 20, .locks = LB, .tabIndex = 2, .text = "Alle Löschen"},
    {.name = "ListBox1", .kind = ListBox, .parent = "TabPanel1", .page = 1, .left = 20, .top = 334, .width = 510,
     .height = 376, .locks = LTB, .tabIndex = 3, .fontSize = 14},
    {.name = "Button5", .kind = PushButton, .parent = "TabPanel1", .page = 2, .left = 345, .top = 726, .width = 80,
     .height = 20, .locks = LB, .text = "Löschen"},
    {.name = "Button9", .kind = PushButton, .parent = "TabPanel1", .page = 2, .left = 20, .top = 726, .width = 90,
     .height = 20, .locks = LB, .tabIndex = 1, .text = "Alle Löschen"},
    {.name = "ListBox3", .kind = ListBox, .parent = "TabPanel1", .page = 2, .left = 20, .top = 334, .width = 510,
     .height = 376, .locks = LTB, .tabIndex = 2, .fontSize = 14},
    {.name = "Button8", .kind = PushButton, .parent = "TabPanel1", .page = 2, .left = 437, .top = 726, .width = 80,
     .height = 20, .locks = LB, .tabIndex = 3, .text = "Einfügen"},
    {.name = "Button6", .kind = PushButton, .parent = "TabPanel1", .page = 3, .left = 345, .top = 726, .width = 80,
     .height = 20, .locks = LB, .text = "Löschen"},
    {.name = "Button10", .kind = PushButton, .parent = "TabPanel1", .page = 3, .left = 20, .top = 726, .width = 90,
     .height = 20, .locks = LB, .tabIndex = 1, .text = "Alle Löschen"},
    {.name = "Button11", .kind = PushButton, .parent = "TabPanel1", .page = 3, .left = 437, .top = 726, .width = 80,
     .height = 20, .locks = LB, .tabIndex = 2, .text = "Einfügen"},
    {.name = "ListBox4", .kind = ListBox, .parent = "TabPanel1", .page = 3, .left = 20, .top = 334, .width = 510,
     .height = 376, .locks = LTB, .tabIndex = 3, .fontSize = 14},
    {.name = "CheckBoxStreckenlasten", .kind = CheckBox, .parent = "TabPanel1", .page = 3, .left = 190, .top = 726,
     .width = 145, .height = 20, .locks = LB, .tabIndex = 4, .text = "Masslinien anzeigen", .fontSize = 11,
     .checked = true},
    {.name = "CheckBoxVertikalKräfte", .kind = CheckBox, .parent = "TabPanel1", .page = 1, .left = 190, .top = 726,
     .width = 145, .height = 20, .locks = LB, .tabIndex = 4, .text = "Masslinien anzeigen", .fontSize = 11,
     .checked = true},
    {.name = "CheckBoxHorizontalKräfte", .kind = CheckBox, .parent = "TabPanel1", .page = 2, .left = 190, .top = 726,
     .width = 145, .height = 20, .locks = LB, .tabIndex = 4, .text = "Masslinien anzeigen", .fontSize = 11,
     .checked = true},
    // Footer, toolbar and the line under the toolbar.
    {.name = "Label9", .kind = Label, .left = 20, .top = 772, .width = 474, .height = 17, .locks = LB, .tabIndex = 21,
     .text = "Quendrix – Statik eines Balkens auf Punktlagern", .fontSize = 11, .textColor = Black},
    {.name = "Toolbar11", .kind = Toolbar},
    {.name = "ToolbarSeparator", .kind = Separator, .width = 1408, .height = 2, .locks = LTR, .tabIndex = 22},
};
// clang-format on

void setFontSize(QWidget* control, int pixels)
{
    // The table's fontSize is a pixel size, not a point size.
    QFont font = control->font();
    font.setPixelSize(pixels);
    control->setFont(font);
}

void setColors(QWidget* control, int background, int text)
{
    // Base is the background of entry and list widgets. Text and WindowText both take the text
    // colour, so fields and labels alike follow it.
    QPalette palette = control->palette();
    if (background >= 0)
        palette.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(background)));
    if (text >= 0) {
        const QColor color = QColor::fromRgb(static_cast<QRgb>(text));
        palette.setColor(QPalette::Text, color);
        palette.setColor(QPalette::WindowText, color);
    }
    control->setPalette(palette);
}

// The width a control's text needs at its current font, 0 for controls whose text may be cut.
int neededWidth(const QWidget* control)
{
    // The size hint of a check box includes its indicator, so the whole caption line is measured.
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QLabel*>(control))
        return control->sizeHint().width();
    // A push button measures only its text plus 8 pixels: a caption 70 pixels wide needs 78.
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->fontMetrics().horizontalAdvance(button->text()) + 8;
    // Any other kind returns 0, which fitText never exceeds, so its font is never shrunk.
    return 0;
}

// A caption is never cut: where the system font is too wide for the form's
// design widths, the caption's font gets smaller until it fits.
void fitText(QWidget* control, int width)
{
    // The loop stops at 8 pixels even if the caption still does not fit.
    constexpr int Smallest = 8;
    QFont font = control->font();
    // QFontInfo gives the pixel size actually in use, also for a font that was set in points. For
    // example, a label needing 140 pixels in a 131 width loses one pixel per pass until its hint
    // is 131 or less.
    int pixels = QFontInfo(font).pixelSize();
    while (neededWidth(control) > width && pixels > Smallest) {
        font.setPixelSize(--pixels);
        control->setFont(font);
    }
}

QWidget* createPopup(const ControlRecord& record, ::PopupMenu* popup)
{
    // The rows are either the record's literal lines or the numbers counted out from its range.
    popup->addItems(ItemsOf(record));
    // Adding rows selects the first one by itself; the record decides.
    popup->setCurrentIndex(record.selectedRow < popup->count() ? record.selectedRow : -1);
    return popup;
}

QWidget* createOfKind(const ControlRecord& record, QWidget* parent)
{
    // The record's text is UTF-8; for a tab panel each line is one page caption.
    const QString text = QString::fromUtf8(record.text);
    switch (record.kind) {
    case TabPanel: {
        auto* panel = new ::TabPanel(parent);
        // Pages are added in caption order, so TabPanel1's three caption lines give it three
        // pages.
        for (const QString& caption : text.split(u'\n'))
            panel->addPage(caption);
        // Captions are fitted against the panel's design width, not the width it has after later
        // resizing.
        panel->fitCaptions(record.width);
        return panel;
    }
    case Canvas:
        return new ::Canvas(parent);
    case TextArea: {
        auto* area = new CalculationLog(parent);
        area->setReadOnly(true);
        area->setAcceptRichText(false);
        // The widget is not yet visible, so this text waits in the log until it is shown or read.
        area->setPlainText(text);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return area;
    }
    case GroupBox:
        return new QGroupBox(text, parent);
    case ComboBox:
        return createPopup(record, new ::ComboBox(parent));
    case PopupMenu:
        return createPopup(record, new ::PopupMenu(parent));
    case Label:
        return new QLabel(text, parent);
    case PushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        return button;
    }
    case TextField: {
        auto* field = new ::TextField(parent);
        field->setText(text);
        // The record's horizontal alignment gets vertical centring added; an alignment of 0 keeps
        // the field's own default.
        if (record.alignment)
            field->setAlignment(record.alignment | Qt::AlignVCenter);
        return field;
    }
    case ListBox:
        return new ::ListBox(parent);
    case CheckBox: {
        auto* box = new QCheckBox(text, parent);
        box->setChecked(record.checked);
        return box;
    }
    case Toolbar:
        return new Toolbar1(parent);
    case Separator:
        return new ::Separator(parent);
    }
    // Reached only for a kind outside the cases named in the switch.
    return nullptr;
}

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const ControlRecord> FormControls()
{
    return Controls;
}

// The first character of record.items decides, so items must point to a string. A non-empty string
// is split at line breaks: "185\n235\n275" gives three rows. Otherwise values run from first to
// last inclusive in steps of step. For {100, 400, 20} that gives 16 rows, "100" to "400". A first
// above last gives no rows.
QStringList ItemsOf(const ControlRecord& record)
{
    QStringList items;
    if (*record.items)
        return QString::fromUtf8(record.items).split(u'\n');
    for (int value = record.range.first; value <= record.range.last; value += record.range.step)
        items.append(QString::number(value));
    return items;
}

// The steps run in a fixed order. Setting the font size before fitText lets the fitting measure
// the final font, and a later size change would undo the shrinking.
QWidget* CreateControl(const ControlRecord& record, QWidget* parent)
{
    QWidget* control = createOfKind(record, parent);
    control->setObjectName(QString::fromUtf8(record.name));
    // Colours are set only when the record gives at least one of the two.
    if (record.backgroundColor >= 0 || record.textColor >= 0)
        setColors(control, record.backgroundColor, record.textColor);
    if (record.fontSize > 0)
        setFontSize(control, record.fontSize);
    // Every control passes through fitText, but only check boxes, labels and push buttons can
    // shrink. Group boxes and panels are measured as 0.
    fitText(control, record.width);
    control->setEnabled(record.enabled);
    // Only a record marked invisible is hidden here; every other control keeps the visibility Qt
    // gives it.
    if (!record.visible)
        control->hide();
    return control;
}
