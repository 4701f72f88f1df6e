#pragma once

// Ends a start-up benchmark once its window has been painted for the first time.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The event loop ends once this event has been handled: the
            // children paint in the same pass, which ends with the flush to
            // the screen. What the program queues for later does not run, and
            // nothing is closed (quit() would close the windows at once).
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
