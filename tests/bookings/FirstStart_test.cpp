#include "app/Tfrm_Main.h"

#include "app/Utils.h"
#include "bookings/TBillGrid.h"
#include "bookings/THeaderGrid.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// The first start on a screen of 1600 x 1000 pixels (the offscreen screen
// this binary runs on, tests/fixtures/screen_1600x1000.json).
class FirstStart : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1600, 1000))
            << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/fixtures/screen_1600x1000.json";
    }

    QString placementSection() const { return GetHostName() + ":WinPos"; }
};

// Without a stored placement the window opens wide enough for the three
// text columns at 160 pixels each, centred, and the list fits without
// scrolling; without the payee column two columns get 160. Stored widths
// of the other columns are kept and counted.
TEST_F(FirstStart, WindowIsWideEnoughForTheTextColumns)
{
    struct Case
    {
        const char *settings;
        bool showEmpf;
        int belegWidth;
    };
    const Case cases[] = {
        {"", true, 50},
        {"[Optionen]\nShowEmpf=0\n", false, 50},
        {"[Optionen]\nhcInfo0=110\n", true, 110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        startProgram();
        Tfrm_Main *w = window();
        w->show();
        QApplication::processEvents();

        EXPECT_GT(w->width(), 859);
        EXPECT_EQ(w->height(), 560);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE((w->geometry().center() - screen.center()).manhattanLength(), 1);
        EXPECT_EQ(w->sghc1->columnWidth(0), c.belegWidth);
        EXPECT_EQ(w->sghc1->columnWidth(3), 160);
        EXPECT_EQ(w->sghc1->columnWidth(4), 160);
        EXPECT_EQ(w->sghc1->columnWidth(5), c.showEmpf ? 160 : 0);
        EXPECT_EQ(w->sgBill->horizontalScrollBar()->maximum(), 0);
        stopProgram();
    }
}

// A stored placement is applied as it stands, however narrow: the text
// columns keep their least width, their title with the sort mark, and the
// list scrolls sideways.
TEST_F(FirstStart, StoredPlacementIsKept)
{
    writeSettings("[" + placementSection().toUtf8() + "]\nMain=100^50^800^550^1^\n");
    startProgram();
    Tfrm_Main *w = window();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->geometry(), QRect(100, 50, 700, 500));
    const QFontMetrics metrics(w->sghc1->horizontalHeader()->font());
    for (int col : {3, 4, 5})
        EXPECT_EQ(w->sghc1->columnWidth(col), 3 + metrics.horizontalAdvance(w->sghc1->Title(col)) + 2 + 15) << col;
    EXPECT_GT(w->sgBill->horizontalScrollBar()->maximum(), 0);
}

// The window as a first start opens it, to look at, written into the
// test's temporary folder:
// tst_bookings_firststart --gtest_also_run_disabled_tests --gtest_filter='*Grab*'
TEST_F(FirstStart, DISABLED_Grab)
{
    writeDataFile(documents() + "/Quittoria.qto",
                  {row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Buchungstext", "Druckerpapier A4, 5 Pakete"},
                        {"Kategorie", "Büro:Papier"}, {"Empfaenger", "Schreibwaren Meier"}, {"Aus", "12,90"},
                        {"MWStProz", "19"}, {"ID", "2"}}),
                   row({{"Beleg", "2"}, {"Datum", "05.01.2011"}, {"Buchungstext", "Bahnfahrt Köln und zurück"},
                        {"Kategorie", "Reise:Bahn"}, {"Empfaenger", "Deutsche Bahn"}, {"Aus", "49,90"},
                        {"MWStProz", "7"}, {"ID", "3"}})});
    startProgram();
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QTest::qWait(50);
    saveGrab(window(), QStringLiteral("Buchungsliste_Erststart.png"));
}
