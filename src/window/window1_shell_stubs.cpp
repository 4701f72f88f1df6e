// Minimal bodies of the application shell's handlers of the main window: the
// log's font size at opening, the toolbar's press and menu choice, and the
// window's own Opening and Closing. The application shell replaces this file.

#include "window/window1.h"

#include "window/controls.h"

void Window1::txtDebug_Opening() {}
void Window1::Toolbar11_Pressed(QAction*) {}
void Window1::Toolbar11_MenuItemSelected(QAction*, QAction*) {}

void Window1::ToolbarSeparator_Opening()
{
#ifdef Q_OS_MACOS
    // The macOS window shows no line under its toolbar.
    ToolbarSeparator()->hide();
#endif
}

void Window1::Event_Opening() {}
void Window1::Event_Closing() {}
