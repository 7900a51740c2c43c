// The search window: the one non-modal instance, its search, its list and
// the selection of a hit in the main window's booking list.
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/Tf_Search.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/reports/RecordingCanvas.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A recording canvas with the resolution of a widget, so that texts
// measure as on the screen.
class ScreenCanvas : public RecordingCanvas
{
public:
    explicit ScreenCanvas(const QWidget *Widget)
        : RecordingCanvas(800, 100)
        , m_dpi(Widget->logicalDpiX())
    {
    }

protected:
    int metric(PaintDeviceMetric Metric) const override
    {
        switch (Metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        default:
            return RecordingCanvas::metric(Metric);
        }
    }

private:
    int m_dpi;
};

class SearchWindowTest : public MainWindowFixture
{
protected:
    SearchWindowTest() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString dataFile() const { return documents() + "/Quittoria.qto"; }

    // Rows out of date order, so that the list's order is not the table's:
    // by date the index holds the rows 1, 3, 2, 0, 4.
    void start()
    {
        writeDataFile(dataFile(),
                      {row({{"Beleg", "1"}, {"Datum", "15.03.2011"}, {"Buchungstext", "Büromaterial"},
                            {"Kategorie", "Büro"}, {"Aus", "10,50"}, {"ID", "2"}}),
                       row({{"Beleg", "2"}, {"Datum", "02.01.2011"}, {"Buchungstext", "Porto"},
                            {"Kategorie", "Büro:Porto"}, {"Aus", "2,00"}, {"ID", "3"}}),
                       row({{"Beleg", "3"}, {"Datum", "20.02.2011"}, {"Buchungstext", "Büro Notiz"},
                            {"ID", "4"}}),
                       row({{"Beleg", "4"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Druckerpapier"},
                            {"Kategorie", "BÜRO"}, {"Aus", "8,00"}, {"ID", "5"}}),
                       row({{"Beleg", "5"}, {"Datum", "01.04.2011"}, {"Buchungstext", "Miete"},
                            {"Aus", "500,00"}, {"ID", "6"}})});
        startProgram();
    }

    // "Suchen" from the menu; the window is shown and exposed.
    Tf_Search *open()
    {
        window()->Suchen1->trigger();
        EXPECT_TRUE(f_Search);
        if (f_Search) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(f_Search));
        }
        return f_Search;
    }

    static void search(Tf_Search *f, const QString &Text)
    {
        f->edFind->setText(Text);
        QTest::mouseClick(f->bnStart, Qt::LeftButton);
    }

    // Typed key by key, umlauts too.
    static void type(QWidget *Control, const QString &Text)
    {
        for (const QChar c : Text)
            QTest::sendKeyEvent(QTest::Click, Control, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    static QStringList hits(const Tf_Search *f)
    {
        QStringList items;
        for (int i = 0; i < f->lbfind->count(); ++i)
            items << f->lbfind->item(i)->text();
        return items;
    }

    static void clickHit(Tf_Search *f, int Index)
    {
        QListWidgetItem *item = f->lbfind->item(Index);
        ASSERT_TRUE(item);
        QTest::mouseClick(f->lbfind->viewport(), Qt::LeftButton, {}, f->lbfind->visualItemRect(item).center());
    }
};

} // namespace

// The window as it first shows; "Suchen" on the booking page opens it too,
// and every call shows the same instance.
TEST_F(SearchWindowTest, FirstShowing)
{
    start();
    EXPECT_FALSE(f_Search) << "created on first use";
    QTest::mouseClick(window()->sbFind, Qt::LeftButton);
    Tf_Search *f = f_Search;
    ASSERT_TRUE(f);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->windowTitle(), "Suchen...");
    EXPECT_EQ(f->parent(), nullptr) << "a window of its own, with its own task-bar entry";
    EXPECT_EQ(f->cbSearchType->currentText(), "Ausgaben");
    EXPECT_EQ(f->cbSearchType->count(), 2);
    EXPECT_EQ(f->lbSumme->text(), "Summe:");
    EXPECT_EQ(f->lbResult->text(), "Gefunden: 0");
    EXPECT_EQ(QApplication::focusWidget(), f->edFind);
    EXPECT_EQ(f->size(), QSize(697, 406));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((f->frameGeometry().center() - screen.center()).manhattanLength(), 8) << "centred on the screen";

    // The header's sections: the first takes what the other two leave.
    ASSERT_EQ(f->hc1->count(), 3);
    EXPECT_EQ(f->hc1->model()->headerData(2, Qt::Horizontal).toString(), "Summe");
    EXPECT_EQ(f->hc1->sectionSize(1), 100);
    EXPECT_EQ(f->hc1->sectionSize(2), 100);
    EXPECT_EQ(f->hc1->sectionSize(0), f->hc1->width() - 200);
    f->resize(800, 406);
    QApplication::processEvents();
    EXPECT_EQ(f->hc1->sectionSize(0), f->hc1->width() - 200);

    EXPECT_EQ(open(), f);
    EXPECT_EQ(window()->Suchen1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

// Hits stand in table order; a second search replaces them; a booking
// without Aus is not listed; an empty text finds nothing and shows a sum
// of 0; "&Zurücksetzen" empties the list and keeps the labels.
TEST_F(SearchWindowTest, SearchesReplaceTheirHits)
{
    start();
    Tf_Search *f = open();
    ASSERT_TRUE(f);

    struct Step
    {
        const char *text;
        QStringList hits;
        const char *count;
        const char *sum;
    };
    const Step steps[] = {
        {"büro", {"0", "1", "3"}, "Gefunden: 3", "Summe: 20,5"},
        {"büro", {"0", "1", "3"}, "Gefunden: 3", "Summe: 20,5"}, // nothing listed twice
        {"MIETE", {"4"}, "Gefunden: 1", "Summe: 500"},
        {"", {}, "Gefunden: 0", "Summe: 0"},
        {"notiz", {}, "Gefunden: 0", "Summe: 0"},               // it has no Aus
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.text);
        search(f, QString::fromUtf8(s.text));
        EXPECT_EQ(hits(f), s.hits);
        EXPECT_EQ(f->lbResult->text(), s.count);
        EXPECT_EQ(f->lbSumme->text(), s.sum);
    }

    // Enter released in the search field starts the search.
    f->edFind->setText("porto");
    QTest::keyClick(f->edFind, Qt::Key_Return);
    EXPECT_EQ(hits(f), QStringList{"1"});
    EXPECT_TRUE(f->isVisible()) << "Enter closes nothing";

    // Under "Einnahmen" only bookings with an Ein: this file has none.
    f->cbSearchType->setCurrentText("Einnahmen");
    search(f, "büro");
    EXPECT_EQ(hits(f), QStringList());
    EXPECT_EQ(f->lbSumme->text(), "Summe: 0");
    f->cbSearchType->setCurrentText("Ausgaben");

    search(f, "büro");
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    EXPECT_EQ(f->lbfind->count(), 0);
    EXPECT_EQ(f->lbResult->text(), "Gefunden: 3");
    EXPECT_EQ(f->lbSumme->text(), "Summe: 20,5");
    EXPECT_EQ(f->edFind->text(), "büro");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A click on a hit selects the display row of its booking, in either
// direction of the list; the window stays open.
TEST_F(SearchWindowTest, ClickSelectsTheBookingInEitherDirection)
{
    start();
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    search(f, "büro");
    ASSERT_EQ(hits(f), (QStringList{"0", "1", "3"}));

    struct Case
    {
        bool down;
        int hit;
        int displayRow;
    };
    // Index positions: row 0 at 3, row 1 at 0, row 3 at 1 (of 5).
    const Case cases[] = {
        {true, 0, 3}, {true, 1, 0}, {true, 2, 1},
        {false, 0, 1}, {false, 1, 4}, {false, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "down " << c.down << ", hit " << c.hit);
        DownSort = c.down;
        window()->sgBill->SetRow(2);
        clickHit(f, c.hit);
        EXPECT_EQ(window()->sgBill->Row(), c.displayRow);
        EXPECT_EQ(SortIndex->Objects(GetListPos(window()->sgBill->Row())), hits(f).at(c.hit).toInt());
        EXPECT_EQ(window()->osb1->Caption(), " Buchung " + QString::number(c.displayRow + 1) + " von 5");
        EXPECT_TRUE(f->isVisible());
    }

    // The arrow keys move through the hits as clicks do.
    DownSort = true;
    f->lbfind->setFocus();
    ASSERT_EQ(f->lbfind->currentRow(), 2);
    QTest::keyClick(f->lbfind, Qt::Key_Up);
    EXPECT_EQ(f->lbfind->currentRow(), 1);
    EXPECT_EQ(window()->sgBill->Row(), 0);
}

// Each hit draws its text, date and amount 1 pixel below the item's top,
// at the header's sections and shortened to their widths; the amount is
// read by the type chosen when the item is drawn.
TEST_F(SearchWindowTest, DrawsEachHitAtTheHeaderSections)
{
    start();
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    DataList->FieldDefs << TCSVFieldDef{QStringLiteral("Ein"), QStringLiteral("17")};
    DataList->SetValue(QStringLiteral("Ein"), QStringLiteral("7,25"), 0);
    DataList->SetValue(QStringLiteral("Buchungstext"), QString(60, QLatin1Char('W')), 1);
    search(f, "büro");
    ASSERT_EQ(hits(f), (QStringList{"0", "1", "3"}));

    const int left[] = {2, f->hc1->sectionPosition(1), f->hc1->sectionPosition(2)};
    const QFontMetrics metrics(f->lbfind->font());
    const QString shortened = Ellipsize(f->hc1->sectionSize(0), metrics, QString(60, QLatin1Char('W')));
    ASSERT_TRUE(shortened.endsWith("...")) << "a text wider than its section";
    struct Case
    {
        const char *type;
        int hit;
        QStringList texts;
    };
    const Case cases[] = {
        {"Ausgaben", 0, {"Büromaterial", "15.03.2011", "10,50"}},
        {"Einnahmen", 0, {"Büromaterial", "15.03.2011", "7,25"}},
        {"Ausgaben", 1, {shortened, "02.01.2011", "2,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ", hit " << c.hit);
        f->cbSearchType->setCurrentText(c.type);
        ScreenCanvas canvas(f->lbfind);
        QPainter painter(&canvas);
        painter.setFont(f->lbfind->font());
        const QRect item(0, 40, 697, 20);
        f->lbfindDrawItem(&painter, c.hit, item, false);
        painter.end();
        ASSERT_EQ(canvas.textStrings(), c.texts);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(canvas.texts.at(i).baseline.x(), item.left() + left[i]) << i;
            EXPECT_EQ(canvas.texts.at(i).top(), item.top() + 1) << i;
        }
    }

    // A row that is gone draws the background alone.
    window()->Schliessen1->trigger();
    ScreenCanvas canvas(f->lbfind);
    QPainter painter(&canvas);
    f->lbfindDrawItem(&painter, 0, QRect(0, 0, 697, 20), false);
    painter.end();
    EXPECT_EQ(canvas.textStrings(), QStringList());
    EXPECT_EQ(canvas.fills.size(), 1);
}

// Hits keep the row numbers of their search: after the file is closed a
// hit's row is gone, draws empty and selects nothing.
TEST_F(SearchWindowTest, HitOfAGoneRowSelectsNothing)
{
    start();
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    search(f, "miete");
    window()->Schliessen1->trigger();
    const QString status = window()->osb1->Caption();
    f->lbfind->grab();
    clickHit(f, 0);
    EXPECT_EQ(window()->osb1->Caption(), status);
    EXPECT_EQ(f->lbfind->count(), 1);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// An amount that is no number ends the search with the error box: the hits
// before it stay listed, the count and the sum keep their texts.
TEST_F(SearchWindowTest, AmountThatIsNoNumber)
{
    TestEnvironment::writeFile(dataFile(), TestEnvironment::readFile(FixturePath("bad_amount.qto")));
    startProgram();
    const qsizetype errorsAtStart = dialogs.errors().size(); // the balance fails at start
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    search(f, "bahn");
    EXPECT_EQ(f->lbResult->text(), "Gefunden: 1");

    // Typed, and Enter.
    f->edFind->clear();
    type(f->edFind, "2011");
    QTest::keyClick(f->edFind, Qt::Key_Return);
    ASSERT_EQ(dialogs.errors().size(), errorsAtStart + 1);
    EXPECT_EQ(dialogs.errors().last(), "„5,5x“ ist keine gültige Zahl.");
    EXPECT_EQ(hits(f), QStringList{"0"});
    EXPECT_EQ(f->lbResult->text(), "Gefunden: 1");
    EXPECT_EQ(f->lbSumme->text(), "Summe: 20");

    // The Enter that closes the error box comes up in the search field; it
    // does not search, and show the box, again.
    QTest::keyRelease(f->edFind, Qt::Key_Return);
    EXPECT_EQ(dialogs.errors().size(), errorsAtStart + 1);
}

// Closing hides the window; Ctrl+F shows it again, restored from the task
// bar when it was minimised, with its search text and hits.
TEST_F(SearchWindowTest, ShownAgainWithItsContent)
{
    start();
    window()->show();
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    search(f, "büro");

    const std::function<void()> closings[] = {
        [f] { QTest::mouseClick(f->bnOK, Qt::LeftButton); },
        [f] { QTest::mouseClick(f->bnESC, Qt::LeftButton); },
        [f] { QTest::keyClick(f->edFind, Qt::Key_Escape); },
        [f] { f->showMinimized(); },
    };
    for (const auto &close : closings) {
        close();
        EXPECT_TRUE(!f->isVisible() || f->isMinimized());

        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(f_Search, f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->isMinimized());
        EXPECT_EQ(f->edFind->text(), "büro");
        EXPECT_EQ(hits(f), (QStringList{"0", "1", "3"}));
        EXPECT_EQ(f->lbResult->text(), "Gefunden: 3");
    }
}

// The program ends when the main window closes, the search window open or
// not; it goes with the main window and stores its placement, which the
// next run restores.
TEST_F(SearchWindowTest, PlacementSurvivesARestart)
{
    start();
    window()->show();
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    // The event loop ends with the main window; exit code 2 would be the
    // guard ending a loop that the search window keeps running.
    QTimer::singleShot(0, window(), [this] { window()->close(); });
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(f_Search, f) << "kept until the main window goes";

    f->setGeometry(140, 90, 600, 380);
    stopProgram();
    EXPECT_FALSE(f_Search);
    EXPECT_EQ(settingsValue(readSettings(), GetHostName() + ":WinPos", "f_Search"), "140^90^740^470^1^");

    startProgram();
    f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->geometry(), QRect(140, 90, 600, 380));
}

// The window with real hits, for a look: written to Suche.png in the
// test's temporary folder. Run with --gtest_also_run_disabled_tests.
TEST_F(SearchWindowTest, DISABLED_Grab)
{
    writeDataFile(dataFile(),
                  {row({{"Beleg", "1"}, {"Datum", "15.03.2011"}, {"Buchungstext", "Büromaterial für das Lager"},
                        {"Kategorie", "Büro"}, {"Aus", "10,50"}, {"ID", "2"}}),
                   row({{"Beleg", "2"}, {"Datum", "02.01.2011"},
                        {"Buchungstext", "Bürostuhl, ergonomisch, mit Armlehnen, Lieferung frei Haus, "
                                         "Montage durch den Händler und Entsorgung des alten Stuhls"},
                        {"Kategorie", "Büro:Möbel"}, {"Aus", "349,00"}, {"ID", "3"}}),
                   row({{"Beleg", "3"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Druckerpapier"},
                        {"Kategorie", "BÜRO"}, {"Aus", "8,00"}, {"ID", "4"}}),
                   row({{"Beleg", "4"}, {"Datum", "01.04.2011"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"},
                        {"ID", "5"}}),
                   row({{"Beleg", "5"}, {"Datum", "20.04.2011"}, {"Buchungstext", "Einkauf"},
                        {"Kategorie", "Splittbuchung"}, {"Aus", "30,00"}, {"ID", "6"},
                        {"Splittbuchung", QStringLiteral("Toner") + QChar(5) + "Büro:Drucker" + QChar(5)
                                              + "30,00" + QChar(5) + "25,21" + QChar(5) + "4,79" + QChar(5)
                                              + "19" + QChar(5) + QChar(5)}})});
    startProgram();
    window()->show();
    Tf_Search *f = open();
    ASSERT_TRUE(f);
    f->edFind->clear();
    type(f->edFind, "büro");
    QTest::keyClick(f->edFind, Qt::Key_Return);
    ASSERT_EQ(f->lbfind->count(), 4);
    clickHit(f, 1);
    QTest::qWait(50);
    saveGrab(f, QStringLiteral("Suche.png"));
}
