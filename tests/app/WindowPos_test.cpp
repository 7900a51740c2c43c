/*
 * Checks that SaveWindowPos and LoadWindowPos keep a widget's bounds and window state in a
 * settings file, in a section named after the host. The fixture gives each test a fresh folder
 * from TestEnvironment and a ScriptedDialogs that collects the messages the code shows. Its
 * helpers write and read raw values through TIniFile, so tests can plant damaged values and look
 * at exactly what was saved.
 */
#include "app/WindowPos.h"

#include "app/IniFile.h"
#include "app/Utils.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WindowPosTest : public ::testing::Test
{
protected:
    QString ini() const { return env.root() + QStringLiteral("/q.cfg"); }
    // The section key joins the host name with ":WinPos", so one file can hold the placements of
    // several machines.
    QString section() const { return GetHostName() + QStringLiteral(":WinPos"); }
    void store(const QString &key, const QString &value) { TIniFile(ini()).WriteString(section(), key, value); }
    // "(none)" is returned for a missing key, so an absent entry shows up in a failed comparison.
    QString stored(const QString &key) const { return TIniFile(ini()).ReadString(section(), key, "(none)"); }

    TestEnvironment env;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(WindowPosTest, StoredAsLeftTopRightBottomAndState)
{
    QWidget form;
    form.setGeometry(100, 50, 600, 400);
    SaveWindowPos(&form, ini(), "f_Search");
    // Left and top are stored as given, right and bottom as left plus width and top plus height:
    // 100 + 600 = 700, 50 + 400 = 450; the last token is 1 for a window in no special state.
    EXPECT_EQ(stored("f_Search"), "100^50^700^450^1^");

    QWidget restored;
    EXPECT_TRUE(LoadWindowPos(&restored, ini(), "f_Search", true));
    EXPECT_EQ(restored.geometry(), QRect(100, 50, 600, 400));

    // Nothing stored: false, nothing applied.
    QWidget other;
    other.setGeometry(1, 2, 300, 200);
    // Nothing was ever stored under this key.
    EXPECT_FALSE(LoadWindowPos(&other, ini(), "Scann", true));
    EXPECT_EQ(other.geometry(), QRect(1, 2, 300, 200));
}

TEST_F(WindowPosTest, StatesAndExtraTokens)
{
    struct Case
    {
        const char *value;
        Qt::WindowStates before;
        Qt::WindowStates after;
    };
    // The fifth token selects the state: 1 normal, 2 minimized, 3 maximized. Other numbers keep
    // the state the widget had, and tokens after the fifth are ignored.
    const Case cases[] = {
        {"10^20^410^320^1^", Qt::WindowMaximized, Qt::WindowNoState},
        {"10^20^410^320^2^", Qt::WindowNoState, Qt::WindowMinimized},
        {"10^20^410^320^3^", Qt::WindowNoState, Qt::WindowMaximized},
        {"10^20^410^320^7^", Qt::WindowMaximized, Qt::WindowMaximized}, // unknown: unchanged
        {"10^20^410^320^3^99^x^", Qt::WindowNoState, Qt::WindowMaximized}, // sixth token ignored
    };
    for (const Case &c : cases) {
        store("Formular", QString::fromLatin1(c.value));
        QWidget form;
        form.setWindowState(c.before);
        EXPECT_TRUE(LoadWindowPos(&form, ini(), "Formular", true)) << c.value;
        EXPECT_EQ(form.windowState(), c.after) << c.value;
        if (c.after == Qt::WindowNoState) {
            EXPECT_EQ(form.geometry(), QRect(10, 20, 400, 300)) << c.value;
        }

        // Without ApplyState only the bounds change.
        QWidget plain;
        EXPECT_TRUE(LoadWindowPos(&plain, ini(), "Formular", false));
        EXPECT_EQ(plain.windowState(), Qt::WindowNoState);
        EXPECT_EQ(plain.geometry(), QRect(10, 20, 400, 300));
    }
}

// A value that is not five integers counts as none: false, nothing applied.
TEST_F(WindowPosTest, DamagedValueCountsAsNone)
{
    // Each value lacks a token, has an empty or non-integer one, uses a decimal comma, or spans
    // more from left to right than an int can hold.
    const char *const damaged[] = {
        "^",  "a^b^c^d^e^", "10^20^410^", "10^20^410^320^", "10^20^410^320^x^", "10^^410^320^1^",
        "10,5^20^410^320^1^", "-2147483648^0^2147483647^100^1^",
    };
    for (const char *value : damaged) {
        store("ChooseKat", QString::fromLatin1(value));
        QWidget form;
        form.setGeometry(5, 6, 300, 200);
        form.setWindowState(Qt::WindowNoState);
        EXPECT_FALSE(LoadWindowPos(&form, ini(), "ChooseKat", true)) << value;
        EXPECT_EQ(form.geometry(), QRect(5, 6, 300, 200)) << value;
        EXPECT_EQ(form.windowState(), Qt::WindowNoState) << value;
    }
}

// One settings file keeps a placement per machine and window.
TEST_F(WindowPosTest, OnePlacementPerHost)
{
    // A placement saved for another host name must survive this host's save.
    TIniFile(ini()).WriteString("anderer-rechner:WinPos", "Main", "0^0^1920^1200^3^");
    QWidget form;
    form.setGeometry(30, 40, 500, 400);
    SaveWindowPos(&form, ini(), "Main");
    EXPECT_EQ(TIniFile(ini()).ReadString("anderer-rechner:WinPos", "Main", QString()), "0^0^1920^1200^3^");
    EXPECT_EQ(stored("Main"), "30^40^530^440^1^");
}

TEST_F(WindowPosTest, FailedWriteIsReportedAndTheCallerGoesOn)
{
    // The folder "fehlt" is not created by the test, so writing the file fails.
    const QString unwritable = env.root() + QStringLiteral("/fehlt/q.cfg");
    QWidget form;
    SaveWindowPos(&form, unwritable, "Main");
    // The failure is shown as a message and SaveWindowPos returns normally, so the test reaches
    // this check.
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Nach " + unwritable + " konnte nicht geschrieben werden!\n\n"
                          "Möglicherweise bestehen keine Schreibrechte des Anwenders."});
}
