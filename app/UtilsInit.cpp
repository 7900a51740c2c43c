#include "app/Utils.h"

#include "app/UtilsHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

// The running executable's file name without its extension. The application
// title is not set yet when the folders are computed, so the name comes from
// the file itself.
static QString programName()
{
    const QString path = QCoreApplication::instance()
                             ? QCoreApplication::applicationFilePath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(path).completeBaseName();
}

// A folder from the environment with a trailing '/', or the empty text.
static QString folderFromEnvironment(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : IncludeTrailingSlash(value);
}

void InitUtils()
{
    // The program's fixed folders.
    const QString base = QStringLiteral("/home/") + GetUserName() + QStringLiteral("/quornisal/Quittoria");
    AppDir = base + QStringLiteral("/App");
    ResourcesDir = base + QStringLiteral("/Resources");

    // The forced formats, dd.mm.yyyy with '.' between the parts and numbers
    // with ',' as decimal and '.' as thousands separator, hold whatever the
    // locale: every date and amount of the program goes through the
    // conversions of this unit, which never consult the locale, so there is
    // nothing to switch here. QLocale stays the system's.

    // The configuration folder, the home folder and the settings file.
    // HOME decides the fallback configuration base, so it comes first.
    HomeDir = folderFromEnvironment("HOME");
    if (HomeDir.isEmpty())
        HomeDir = folderFromEnvironment("TEMP");
    if (HomeDir.isEmpty())
        HomeDir = folderFromEnvironment("TMP");
    if (HomeDir.isEmpty())
        HomeDir = QStringLiteral("/tmp/");

    QString configBase = folderFromEnvironment("XDG_CONFIG_HOME");
    if (configBase.isEmpty())
        configBase = HomeDir + QStringLiteral(".config/");
    const QString name = programName();
    AppConfigDir = configBase + name + QLatin1Char('/');
    AppConfigFile = configBase + name + QStringLiteral(".cfg");

    // A folder that cannot be created is not reported here; the first write
    // of the settings file reports it.
    if (!QFileInfo(AppConfigDir).isDir())
        QDir().mkpath(AppConfigDir);
}
