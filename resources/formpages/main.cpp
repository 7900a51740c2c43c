// Draws the pages of the EÜR form into the folder given as the one argument
// (EUR2010_Seite1.jpg, ...). The build runs it; scripts/install-resources
// puts the pages into the program's resources folder.
#include "data/Errors.h"
#include "data/Globals.h"
#include "reports/FormPages.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    // Drawing text needs fonts, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "Aufruf: %s <Ordner>\n", argv[0]);
        return 2;
    }
    InitEuerTables();
    try {
        WriteFormPages(arguments.at(1));
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
