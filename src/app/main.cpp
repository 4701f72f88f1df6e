/*
 * Builds the application, adds system-locale translations and the program style, then returns the
 * result of running it as the exit code.
 */
#include "app/app.h"

int main(int argc, char* argv[])
{
    App application(argc, argv);
    InstallQtTranslations(application, QLocale::system());
    UseProgramStyle();
    return RunQuendrix(application);
}
