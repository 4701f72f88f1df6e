#pragma once

#include "window/anchors.h"

#include <QStringList>

#include <span>

class QWidget;

enum class ControlKind {
    TabPanel,
    Canvas,
    TextArea,
    GroupBox,
    ComboBox,
    Label,
    PushButton,
    PopupMenu,
    TextField,
    ListBox,
    CheckBox,
    Toolbar,
    Separator,
};

// Rows of a popup given as a run of whole numbers (first to last by step).
struct ItemRange
{
    int first = 0;
    int last = -1;
    int step = 1;
};

// The design-time properties of one control of the main window. Positions are
// window pixels at the design size 1408 x 800, measured from the top left of
// the control area below the toolbar, also for controls in a group box or on
// a tab page.
struct ControlRecord
{
    const char* name;               // exact spelling, also the objectName
    ControlKind kind;
    const char* parent = "";        // "" : the window itself
    int page = 0;                   // page of the enclosing tab panel, from 1; 0 : none
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    unsigned locks = Lock::Left | Lock::Top;
    int tabIndex = 0;               // order among the controls of one parent
    const char* text = "";          // caption or text; a tab panel's page captions, one per line
    const char* items = "";         // popup rows, one per line
    ItemRange range = {};           // or popup rows as a run of numbers
    int selectedRow = -1;           // -1 : none
    int fontSize = 0;               // pixels; 0 : the system's default size
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    Qt::Alignment alignment = {};   // of the text; none : the default
    int backgroundColor = -1;       // 0xRRGGBB set in code; -1 : none
    int textColor = -1;             // 0xRRGGBB set in code; -1 : none
};

// The 49 controls of the main window in creation order: containers before
// what they contain.
std::span<const ControlRecord> FormControls();

// The rows of a popup record.
QStringList ItemsOf(const ControlRecord& record);

// A new control of the record's kind with its design-time properties; placing
// it, naming it and binding its events is the window's.
QWidget* CreateControl(const ControlRecord& record, QWidget* parent);
