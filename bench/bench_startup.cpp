// Start-up of the program, as its main does it: the application with its
// Opening, the main window shown and opened; the process ends once the window
// has painted. bench/startup times it as a whole process beside
// bench_startup_bare.

#include "app/app.h"
#include "firstpaint.h"

int main(int argc, char* argv[])
{
    App application(argc, argv);
    UseProgramStyle();
    const std::unique_ptr<Window1> window = OpenMainWindow(application);
    if (!window)
        return application.requestedExitCode();
    new QuitAfterFirstPaint(*window);
    return application.exec();
}
