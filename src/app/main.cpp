#include "window/window1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Window1 window;
    window.show();
    return application.exec();
}
