#include "app/app.h"

#include <QStyleFactory>

int main(int argc, char* argv[])
{
    App application(argc, argv);
    // One look on every platform.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RunQuendrix(application);
}
