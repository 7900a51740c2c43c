// Window placements stored on a larger screen, restored on a screen of
// 1024 x 768 pixels (the offscreen screen this binary runs on,
// tests/fixtures/screen_1024x768.json).
#include "app/WindowPos.h"

#include "app/IniFile.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class SmallScreen : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768))
            << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/fixtures/screen_1024x768.json";
    }

    QString placementSection() const { return GetHostName() + ":WinPos"; }
};

} // namespace

// A placement that does not fit is shrunk to the screen where it is larger
// and moved onto it where it runs past an edge; one that fits stays. Once
// a window stored at 1254 pixels wide ran past the right edge.
TEST_F(SmallScreen, ARestoredPlacementIsMovedAndShrunkOntoTheScreen)
{
    const QString ini = env.root() + "/q.cfg";
    const struct
    {
        const char *what;
        const char *stored;
        QRect restored;
    } cases[] = {
        {"wider", "100^50^1354^750^1^", QRect(0, 50, 1024, 700)},
        {"wider and higher", "200^100^1800^1300^1^", QRect(0, 0, 1024, 768)},
        {"past the right and the bottom edge", "900^600^1300^1000^1^", QRect(624, 368, 400, 400)},
        {"past the left and the top edge", "-300^-200^100^200^1^", QRect(0, 0, 400, 400)},
        {"on a screen that is gone", "3000^2000^3400^2400^1^", QRect(624, 368, 400, 400)},
        {"within the screen", "10^20^410^320^1^", QRect(10, 20, 400, 300)},
        {"filling the screen", "0^0^1024^768^1^", QRect(0, 0, 1024, 768)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile(ini).WriteString(placementSection(), "Formular", c.stored);
        QWidget form;
        EXPECT_TRUE(LoadWindowPos(&form, ini, "Formular", true));
        EXPECT_EQ(form.geometry(), c.restored);
    }
}

// The main window, stored on a larger screen, is placed within this one at
// start; its frame is the window system's.
TEST_F(SmallScreen, TheMainWindowStoredOnALargerScreenOpensWithinThisOne)
{
    writeSettings("[" + placementSection().toUtf8() + "]\nMain=200^80^1454^980^1^\n");
    startProgram();
    Tfrm_Main *w = window();
    EXPECT_EQ(w->geometry(), QRect(0, 0, 1024, 768));
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(1024, 768));
    EXPECT_FALSE(w->isMaximized());
}
