#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// The edges of its container to which a control keeps its distance.
namespace Lock {
enum : unsigned { Left = 1, Top = 2, Right = 4, Bottom = 8 };
}

// Keeps each control at its design distances from the edges of its container
// (the window's control area, a group box or a tab page) when the container's
// size changes: locked to both opposite edges a control stretches, locked to
// one it keeps its distance to that edge, locked to neither it stays put.
class Anchors
{
public:
    // The control's place at a new container size, from its place at the
    // container's design size (both relative to the container).
    static QRect place(const QRect& design, unsigned locks, const QSize& designContainer, const QSize& container);

    // designRect is relative to the container at its design size; containerSize
    // tells the container's current size when the layout runs.
    void add(QWidget* control, const QRect& designRect, unsigned locks, const QSize& designContainer,
             std::function<QSize()> containerSize);

    // Places every control in the order they were added (containers first).
    void apply() const;

private:
    struct Entry
    {
        QPointer<QWidget> control;
        QRect design;
        unsigned locks;
        QSize designContainer;
        std::function<QSize()> containerSize;
    };
    QList<Entry> m_entries;
};
