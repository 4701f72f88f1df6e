#include "app/app.h"

int main(int argc, char* argv[])
{
    App application(argc, argv);
    UseProgramStyle();
    return RunQuendrix(application);
}
