#include "window/window1.h"

Window1::Window1(QWidget* parent) : QMainWindow(parent) {}

Window1::~Window1() = default;
