// The yardstick for bench_startup: a bare main window of the program's size
// that shows, paints once and ends.

#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1408, 800);
    window.show();
    new QuitAfterFirstPaint(window);
    return application.exec();
}
