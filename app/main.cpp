// MainProgram: brings the program up, runs the main window until it closes,
// and takes it down again (its destruction runs FormDestroy).
#include "app/QtPlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Tfrm_Main.h"
#include "app/Translation.h"
#include "app/Utils.h"
#include "data/Globals.h"

#include <QIcon>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QtPlatformDialogs dialogs;
    SetDialogs(&dialogs);
    LoadToolkitTranslation();

    // InitGlobals uses the folders InitUtils computes.
    InitUtils();
    InitGlobals();

    app.setWindowIcon(QIcon(QStringLiteral(":/icons/quittoria.png")));
    // The application title, as the message boxes show it. Set as the
    // application's name: a display name would be appended to every window
    // caption ("... - Quittoria.qto — Quittoria 2011").
    app.setApplicationName(QStringLiteral("Quittoria 2011"));
    Tfrm_Main mainWindow;
    mainWindow.show();
    return app.exec();
}
