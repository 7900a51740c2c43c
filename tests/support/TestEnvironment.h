#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>

// A temporary world for one test: HOME, XDG_CONFIG_HOME and the working
// folder point into a fresh temporary folder, USER is "tester", USERNAME
// is unset and CUPS_SERVER names no print system, so that no printer
// exists, and the program-wide values (data/Globals.h) are those of a fresh
// process (ResetGlobals). The environment and the working folder are
// restored when the object goes.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const;          // the temporary folder
    QString home() const;          // root + "/home"   (HOME, no trailing '/')
    QString config() const;        // root + "/config" (XDG_CONFIG_HOME)
    QString cwd() const;           // root + "/cwd"    (working folder)
    QString documents() const;     // home + "/Dokumente/Quittoria"

    // The temporary folder stays when the object goes, to look at what the
    // test left in it.
    void keep();

    // Sets or unsets a variable for the rest of the test.
    void setEnv(const char *name, const QString &value);
    void unsetEnv(const char *name);

    // Writes a file (bytes as given), creating its folders.
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);
    // A file at Path that exists but cannot be read, whoever runs the test
    // (root reads any file whatever its permissions): a link to
    // /proc/self/mem, whose first bytes no process can read.
    static void writeUnreadableFile(const QString &path);
    static bool isUnreadableFile(const QString &path);

private:
    void remember(const char *name);
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// Path of a committed fixture file under tests/fixtures.
QString FixturePath(const QString &name);
