#include "app/QtPlatformDialogs.h"
#include "app/TApplication.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QtPlatformDialogs dialogs;
    SetDialogs(&dialogs);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quittoria 2011"));
    window.resize(859, 560);
    window.show();
    return app.exec();
}
