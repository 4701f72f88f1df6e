#pragma once

// Helpers for tests that work on the real main window (offscreen).

#include "window/controls.h"
#include "window/dialogs.h"
#include "window/window1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTest>

namespace WindowTesting {

// The window's seams with the given dialogs; the others are the real ones.
inline Window1Services withDialogs(Dialogs& dialogs)
{
    Window1Services services;
    services.dialogs = &dialogs;
    return services;
}

// The program's look; call once before the first window is built.
inline void useProgramStyle()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The area below the toolbar in which the controls stand.
inline QWidget* controlArea(const Window1& window)
{
    return window.centralWidget();
}

// Shows the window and waits until it is on the (offscreen) screen.
inline bool showWindow(Window1& window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Shows the window and makes it the active one, so that controls can take the focus.
inline bool showActiveWindow(Window1& window)
{
    if (!showWindow(window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Resizes the window so that its control area gets the given size.
inline void resizeControlArea(Window1& window, const QSize& size)
{
    window.resize(size + (window.size() - controlArea(window)->size()));
    QTRY_COMPARE_WITH_TIMEOUT(controlArea(window)->size(), size, 2000);
}

// Brings every tab page that holds the control to the front, so that its
// place is laid out, and returns it in window coordinates.
inline QRect windowRect(const Window1& window, QWidget* control)
{
    for (QWidget* ancestor = control->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(ancestor->parentWidget());
        if (stack && qobject_cast<TabPanel*>(stack->parentWidget()))
            static_cast<TabPanel*>(stack->parentWidget())->setCurrentWidget(ancestor);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return QRect(control->mapTo(controlArea(window), QPoint(0, 0)), control->size());
}

// A copy of the shipped "Tabellen" in the base folder.
inline bool CopyShippedTables(const QString& baseFolder)
{
    const QDir shipped(QStringLiteral(QUENDRIX_SOURCE_DIR "/src/resources/Tabellen"));
    const QDir base(baseFolder);
    if (!base.mkdir(QStringLiteral("Tabellen")))
        return false;
    for (const QString& name : shipped.entryList(QDir::Files))
        if (!QFile::copy(shipped.filePath(name), base.filePath(QStringLiteral("Tabellen/") + name)))
            return false;
    return true;
}

} // namespace WindowTesting
