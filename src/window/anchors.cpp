/*
 * Computes where a control goes when its container is resized, and keeps the list of controls to
 * move. The calculation is done one axis at a time from the control's design rectangle and edge
 * locks. place is pure and static. add records a control with its design data and a callback that
 * reports the container's size. apply runs place for each entry in the order they were added, and
 * it asks for the container's size only at that moment.
 */
#include "window/anchors.h"

namespace {

// One axis: start and length at the new container length.
std::pair<int, int> placeAxis(int start, int length, int designContainer, int container, bool lockStart,
                              bool lockEnd)
{
    // This is the gap to the far edge at the design size: a control at 100, width 50, in a 500
    // container leaves 350.
    const int endDistance = designContainer - (start + length);
    if (lockStart && lockEnd)
        return {start, container - endDistance - start};
    if (lockEnd)
        return {container - endDistance - length, length};
    return {start, length};
}

} // namespace

QRect Anchors::place(const QRect& design, unsigned locks, const QSize& designContainer, const QSize& container)
{
    const auto [x, width] = placeAxis(design.x(), design.width(), designContainer.width(), container.width(),
                                      locks & Lock::Left, locks & Lock::Right);
    const auto [y, height] = placeAxis(design.y(), design.height(), designContainer.height(), container.height(),
                                       locks & Lock::Top, locks & Lock::Bottom);
    return QRect(x, y, width, height);
}

void Anchors::add(QWidget* control, const QRect& designRect, unsigned locks, const QSize& designContainer,
                  std::function<QSize()> containerSize)
{
    m_entries.append({control, designRect, locks, designContainer, std::move(containerSize)});
}

void Anchors::apply() const
{
    for (const Entry& entry : m_entries) {
        // The QPointer reads null once its control has been destroyed, and that entry is passed
        // over.
        if (!entry.control)
            continue;
        const QRect target = place(entry.design, entry.locks, entry.designContainer, entry.containerSize());
        if (entry.control->geometry() != target)
            entry.control->setGeometry(target);
    }
}
