/*
 * Checks that InitUtils reads the environment and locale into the global paths and formats.
 * AppConfigFile, AppConfigDir, HomeDir, AppDir and ResourcesDir are set anew on each call, so
 * tests change variables through TestEnvironment and call InitUtils again to see the effect.
 */
#include "app/Utils.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString programName()
{
    // completeBaseName drops only the last suffix of the executable's file name, the name the
    // tests expect for the settings file and folder.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

// The settings file lies in XDG_CONFIG_HOME, beside the configuration folder,
// both named after the executable; the folder is created.
TEST(UtilsInit, SettingsFileInTheConfigurationBase)
{
    TestEnvironment env;
    const QString base = env.root() + QStringLiteral("/xdg");
    env.setEnv("XDG_CONFIG_HOME", base);
    InitUtils();
    EXPECT_EQ(AppConfigFile, base + "/" + programName() + ".cfg");
    EXPECT_EQ(AppConfigDir, base + "/" + programName() + "/");
    EXPECT_TRUE(QFileInfo(AppConfigDir).isDir());
    EXPECT_EQ(HomeDir, env.home() + "/");

    // Without XDG_CONFIG_HOME the base is the home folder's .config.
    env.setEnv("XDG_CONFIG_HOME", QString());
    InitUtils();
    EXPECT_EQ(AppConfigFile, env.home() + "/.config/" + programName() + ".cfg");
    EXPECT_TRUE(QFileInfo(AppConfigDir).isDir());
}

TEST(UtilsInit, HomeFolderFallsBackToTheTemporaryFolder)
{
    struct Case
    {
        const char *home;
        const char *temp;
        const char *tmp;
        const char *expected;
    };
    // HOME, then TEMP, then TMP, then /tmp; an empty HOME is skipped, and the slash is added only
    // when missing.
    const Case cases[] = {
        {"/h/u", "/t1", "/t2", "/h/u/"},
        {"/h/u/", nullptr, nullptr, "/h/u/"},
        {"", "/t1", "/t2", "/t1/"},
        {"", nullptr, "/t2", "/t2/"},
        {nullptr, nullptr, nullptr, "/tmp/"},
    };
    for (const Case &c : cases) {
        TestEnvironment env;
        // The configuration base is set explicitly, so changing or removing HOME leaves it in
        // place.
        env.setEnv("XDG_CONFIG_HOME", env.config());
        const std::pair<const char *, const char *> vars[] = {{"HOME", c.home}, {"TEMP", c.temp}, {"TMP", c.tmp}};
        for (const auto &[name, value] : vars) {
            if (value)
                env.setEnv(name, QString::fromLatin1(value));
            else
                env.unsetEnv(name);
        }
        InitUtils();
        EXPECT_EQ(HomeDir, QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST(UtilsInit, ProgramFoldersNamedAfterTheUser)
{
    TestEnvironment env;
    env.setEnv("USERNAME", QStringLiteral("u1"));
    InitUtils();
    EXPECT_EQ(AppDir, "/home/u1/quornisal/Quittoria/App");
    EXPECT_EQ(ResourcesDir, "/home/u1/quornisal/Quittoria/Resources");

    // An empty USERNAME falls back to tester, as in GetUserName.
    env.setEnv("USERNAME", QString());
    InitUtils();
    EXPECT_EQ(AppDir, "/home/tester/quornisal/Quittoria/App");
}

// The forced formats hold in any locale: 03.01.2011 is the 3rd of January
// and 19,99 is nineteen euros ninety-nine.
TEST(UtilsInit, DatesAndAmountsReadTheSameInEveryLocale)
{
    TestEnvironment env;
    const QLocale saved;
    for (const QLocale::Language language : {QLocale::German, QLocale::English, QLocale::C}) {
        QLocale::setDefault(QLocale(language));
        // Run after each locale change, so the forced formats are set up under that locale.
        InitUtils();
        EXPECT_EQ(StrToDate("03.01.2011"), QDate(2011, 1, 3)) << int(language);
        EXPECT_EQ(FormatFixed2(StrToFloat("19,99")), "19,99") << int(language);
        EXPECT_EQ(DateToStr(QDate(2011, 1, 3)), "03.01.2011") << int(language);
    }
    // Restores the default so later tests see the locale they started with.
    QLocale::setDefault(saved);
}
