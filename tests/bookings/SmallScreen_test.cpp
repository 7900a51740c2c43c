#include "app/Tfrm_Main.h"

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

// The booking list on small screens: the primary screen of this binary is
// 1024 x 768 pixels, and one of 1366 x 768 stands beside it
// (tests/fixtures/screens_1024x768_1366x768.json).
class SmallScreen : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2)
            << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/fixtures/screens_1024x768_1366x768.json";
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
    }

    static QScreen *screenOfWidth(int Width)
    {
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->availableGeometry().width() == Width)
                return screen;
        ADD_FAILURE() << "no screen " << Width << " pixels wide";
        return QGuiApplication::primaryScreen();
    }

    // Sixty bookings with texts wider than their columns, so that the list
    // has its vertical scroll bar.
    void writeBookings()
    {
        const char *texts[] = {"Druckerpapier A4, 5 Pakete", "Bahnfahrt Köln und zurück", "Porto Einschreiben",
                               "Fachbuch Steuerrecht"};
        const char *kats[] = {"Büro:Papier", "Reise:Bahn", "Büro:Porto", "Literatur"};
        const char *payees[] = {"Schreibwaren Meier", "Deutsche Bahn", "Deutsche Post", "Buchhandlung am Markt"};
        QStringList rows;
        for (int i = 0; i < 60; ++i) {
            const QString day = QStringLiteral("%1.%2.2011").arg(1 + i % 28, 2, 10, QChar('0')).arg(1 + i / 28, 2, 10,
                                                                                                    QChar('0'));
            rows << row({{"Beleg", QString::number(i + 1)}, {"Datum", day}, {"Buchungstext", texts[i % 4]},
                         {"Kategorie", kats[i % 4]}, {"Empfaenger", payees[i % 4]}, {"Aus", "1234,50"},
                         {"Netto", "1037,39"}, {"MWSt", "197,11"}, {"MWStProz", "19"},
                         {"EUER", "Übrige unbeschränkt abziehbare Betriebsausgaben"}, {"ID", QString::number(i + 2)}});
        }
        writeDataFile(documents() + "/Quittoria.qto", rows);
    }

    void showMaximisedOn(QScreen *Screen)
    {
        Tfrm_Main *w = window();
        w->setScreen(Screen);
        w->move(Screen->availableGeometry().topLeft() + QPoint(20, 20));
        w->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        ASSERT_EQ(w->screen(), Screen);
        ASSERT_TRUE(w->isMaximized());
    }

    // The least width at which a text column's title and the sort mark
    // beside it are both whole.
    int readableWidth(int Col) const
    {
        const QFontMetrics metrics(window()->sghc1->horizontalHeader()->font());
        return 3 + metrics.horizontalAdvance(window()->sghc1->Title(Col)) + 2 + 15;
    }

    // Every column of the list stands in the visible part, the last one,
    // Bestand, included, with no scrolling; every text column is wide
    // enough for its title with the sort mark.
    void expectEveryColumnVisible() const
    {
        Tfrm_Main *w = window();
        EXPECT_EQ(w->sgBill->horizontalScrollBar()->maximum(), 0);
        QHeaderView *columns = w->sgBill->horizontalHeader();
        for (int col = 0; col < w->sgBill->ColCount(); ++col) {
            EXPECT_GE(columns->sectionViewportPosition(col), 0) << col;
            EXPECT_LE(columns->sectionViewportPosition(col) + w->sgBill->columnWidth(col),
                      w->sgBill->viewport()->width())
                << w->sghc1->Title(col).toStdString();
        }
        for (int col = 3; col <= 5; ++col) {
            if (w->sghc1->columnWidth(col) > 0) {
                EXPECT_GE(w->sghc1->columnWidth(col), readableWidth(col)) << w->sghc1->Title(col).toStdString();
            }
        }
    }
};

// Maximised on the small screen, the text columns give up width until the
// whole list fits beside the vertical scroll bar; on the wider screen they
// keep their equal share of what the other columns leave.
TEST_F(SmallScreen, MaximisedShowsEveryColumn)
{
    struct Case
    {
        int screenWidth;
        bool showEmpf;
    };
    const Case cases[] = {{1024, true}, {1024, false}, {1366, true}, {1366, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + (c.showEmpf ? " mit Empfänger" : " ohne Empfänger"));
        writeSettings(c.showEmpf ? "" : "[Optionen]\nShowEmpf=0\n");
        writeBookings();
        startProgram();
        showMaximisedOn(screenOfWidth(c.screenWidth));
        Tfrm_Main *w = window();
        ASSERT_TRUE(w->sgBill->verticalScrollBar()->isVisible());

        expectEveryColumnVisible();
        const int shared = c.showEmpf ? 3 : 2;
        const int share = (w->sghc1->width() - 595 - 13 + 2) / shared - 6;
        if (c.screenWidth == 1366) {
            for (int col = 3; col < 3 + shared; ++col)
                EXPECT_EQ(w->sghc1->columnWidth(col), share) << col;
        }
        stopProgram();
    }
}

// The first start on the small screen, with no stored placement: the
// window takes the screen's width, and the list fits in it.
TEST_F(SmallScreen, FirstStartFitsTheScreen)
{
    writeBookings();
    startProgram();
    Tfrm_Main *w = window();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    EXPECT_EQ(w->width(), 1024);
    ASSERT_TRUE(w->sgBill->verticalScrollBar()->isVisible());
    expectEveryColumnVisible();
}

// The booking list to look at, written into the test's temporary folder:
// maximised on either screen and at the first-start size on the small one.
// tst_bookings_smallscreen --gtest_also_run_disabled_tests --gtest_filter='*Grab*'
TEST_F(SmallScreen, DISABLED_Grab)
{
    writeBookings();
    startProgram();
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QTest::qWait(50);
    saveGrab(window(), QStringLiteral("Buchungsliste_1024x768_Erststart.png"));
    stopProgram();

    for (const int width : {1024, 1366}) {
        startProgram();
        showMaximisedOn(screenOfWidth(width));
        QTest::qWait(50);
        saveGrab(window(), QStringLiteral("Buchungsliste_%1x768_maximiert.png").arg(width));
        stopProgram();
    }
}
