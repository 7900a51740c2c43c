/*
 * Gives each test a fresh temporary folder with home, config and working-folder parts, points
 * HOME, XDG_CONFIG_HOME, USER and CUPS_SERVER into it, unsets USERNAME and resets the program-wide
 * values. Each variable it sets or unsets is remembered once with its prior value, and the
 * destructor restores them in reverse order together with the working folder.
 */
#include "tests/support/TestEnvironment.h"

#include "data/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TestEnvironment::TestEnvironment()
    : m_oldCwd(QDir::currentPath())
{
    // The program-wide values as a fresh process has them.
    ResetGlobals();
    // Without a valid temporary folder the paths below would point nowhere useful, so the test
    // fails here.
    EXPECT_TRUE(m_dir.isValid());
    QDir().mkpath(home());
    QDir().mkpath(config());
    QDir().mkpath(cwd());
    setEnv("HOME", home());
    setEnv("XDG_CONFIG_HOME", config());
    setEnv("USER", QStringLiteral("tester"));
    unsetEnv("USERNAME");
    // The machine's printers stay out of the tests: the print system is
    // asked at a socket nobody listens on. A test of real printing unsets
    // this before the program first asks for a printer.
    setEnv("CUPS_SERVER", root() + QStringLiteral("/no-cups.sock"));
    // Changed only after the folders exist.
    QDir::setCurrent(cwd());
}

TestEnvironment::~TestEnvironment()
{
    QDir::setCurrent(m_oldCwd);
    // Restored newest first; since each name is remembered only once, the value from before the
    // first change is what comes back.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

QString TestEnvironment::root() const { return m_dir.path(); }
void TestEnvironment::keep() { m_dir.setAutoRemove(false); }
QString TestEnvironment::home() const { return root() + QStringLiteral("/home"); }
QString TestEnvironment::config() const { return root() + QStringLiteral("/config"); }
QString TestEnvironment::cwd() const { return root() + QStringLiteral("/cwd"); }
QString TestEnvironment::documents() const
{
    return home() + QStringLiteral("/Dokumente/Quittoria");
}

void TestEnvironment::remember(const char *name)
{
    // A second change of the same variable keeps the value saved at the first.
    for (const auto &saved : m_saved)
        if (saved.first == name)
            return;
    std::optional<QByteArray> old;
    if (qEnvironmentVariableIsSet(name))
        old = qgetenv(name);
    m_saved.append({QByteArray(name), old});
}

void TestEnvironment::setEnv(const char *name, const QString &value)
{
    remember(name);
    qputenv(name, value.toUtf8());
}

void TestEnvironment::unsetEnv(const char *name)
{
    remember(name);
    qunsetenv(name);
}

void TestEnvironment::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray TestEnvironment::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void TestEnvironment::writeUnreadableFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A link to /proc/self/mem; isUnreadableFile recognises it by this target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path)) << path.toStdString();
}

bool TestEnvironment::isUnreadableFile(const QString &path)
{
    return QFileInfo(path).symLinkTarget() == QLatin1String("/proc/self/mem");
}

QString FixturePath(const QString &name)
{
    // QUITTORIA_FIXTURES is a string literal from the build, joined with "/" at compile time.
    return QStringLiteral(QUITTORIA_FIXTURES "/") + name;
}
