// MainProgram: brings the program up, runs the main window until it closes,
// and takes it down again (its destruction runs FormDestroy).
#include "app/QtPlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Tfrm_Main.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QtPlatformDialogs dialogs;
    SetDialogs(&dialogs);
    app.PrepareProgram();
    Tfrm_Main mainWindow;
    mainWindow.show();
    return app.exec();
}
