// The canvas stays white until the beam sketch draws on it; the beam sketch
// replaces this file.

#include "window/window1.h"

#include "window/controls.h"

#include <QPainter>

void Window1::Canvas1_Paint(QPainter& g)
{
    g.fillRect(Canvas1()->rect(), Qt::white);
}
