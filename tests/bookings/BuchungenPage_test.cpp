#include "app/Tfrm_Main.h"

#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/TBillModel.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/Tf_time.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <utility>
#include <vector>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString year = QString::number(QDate::currentDate().year());
const QString lastYear = QString::number(QDate::currentDate().year() - 1);

// Counts the pixels of Area in Image that Test accepts.
int countPixels(const QImage &Image, const QRect &Area, const std::function<bool(QColor)> &Test)
{
    int count = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (Test(Image.pixelColor(x, y)))
                ++count;
    return count;
}

bool isBlue(QColor c)
{
    return c.blue() > 150 && c.red() < 120 && c.green() < 120;
}

bool isRed(QColor c)
{
    return c.red() > 150 && c.green() < 120 && c.blue() < 120;
}

} // namespace

class BuchungenPage : public MainWindowFixture
{
protected:
    QString dataFile() const { return documents() + "/Quittoria.qto"; }

    // Three bookings, in file order 2, 1, 3; by date 3 (last year), then 1
    // and 2 (both on 1 January, by voucher number).
    void writeThreeBookings()
    {
        writeDataFile(dataFile(),
                      {row({{"Beleg", "2"}, {"Datum", "01.01." + year}, {"Kategorie", "Reise:Bahn"},
                            {"Aus", "5,50"}, {"Netto", "4,62"}, {"MWSt", "0,88"}, {"ID", "2"}}),
                       row({{"Beleg", "1"}, {"Datum", "01.01." + year}, {"Kategorie", "Büro"},
                            {"Aus", "10,00"}, {"Netto", "10,00"}, {"MWSt", "0"}, {"ID", "3"}}),
                       row({{"Beleg", "3"}, {"Datum", "15.12." + lastYear}, {"Kategorie", "Porto"},
                            {"Aus", "20,00"}, {"Netto", "16,81"}, {"MWSt", "3,19"}, {"ID", "4"}})});
    }

    void show()
    {
        window()->resize(1100, 600);
        window()->show();
        QApplication::processEvents();
    }

    int column(const QString &Field) const
    {
        for (int col = 0; col < window()->sghc1->columnCount(); ++col)
            if (window()->sghc1->Title(col) == Field)
                return col;
        ADD_FAILURE() << "no column " << Field.toStdString();
        return 0;
    }

    QVariant cell(int Row, const QString &Field, int Role = Qt::DisplayRole) const
    {
        TBillModel *model = window()->sgBill->Model();
        return model->data(model->index(Row, column(Field)), Role);
    }

    // The texts of a column, top to bottom.
    QStringList shown(const QString &Field) const
    {
        QStringList texts;
        for (int row = 0; row < window()->sgBill->RowCount(); ++row)
            texts << cell(row, Field).toString();
        return texts;
    }

    QHeaderView *titles() const { return window()->sghc1->horizontalHeader(); }

    QPoint titleAt(int Col, int Dx = 0) const
    {
        return QPoint(titles()->sectionViewportPosition(Col) + titles()->sectionSize(Col) / 2 + Dx,
                      titles()->height() / 2);
    }

    void pressTitle(int Col) { QTest::mousePress(titles()->viewport(), Qt::LeftButton, {}, titleAt(Col)); }
    void releaseTitle(int Col) { QTest::mouseRelease(titles()->viewport(), Qt::LeftButton, {}, titleAt(Col)); }
    void clickTitle(const QString &Field)
    {
        pressTitle(column(Field));
        releaseTitle(column(Field));
    }

    // Where the sort mark of a title is drawn.
    QRect markArea(int Col) const
    {
        const QRect section(titles()->sectionViewportPosition(Col), 0, titles()->sectionSize(Col),
                            titles()->height());
        return QRect(section.right() + 1 - 15, section.top() + 7, 12, section.height() - 7);
    }

    QPoint rowAt(int Row) const
    {
        return window()->sgBill->visualRect(window()->sgBill->Model()->index(Row, 1)).center();
    }
};

// Start-up shows the file's bookings in date order, with the running
// balance in every row, the totals of the current year and the labels; the
// last row is selected, and no click has named it yet.
TEST_F(BuchungenPage, StartShowsTheBookingsInDateOrder)
{
    writeThreeBookings();
    startProgram();
    Tfrm_Main *w = window();

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(SortField, "Datum");
    EXPECT_EQ(w->sgBill->RowCount(), 3);
    EXPECT_EQ(w->sgBill->ColCount(), 11);
    EXPECT_EQ(shown("Beleg"), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(shown("Bestand"), (QStringList{"-20,00", "-30,00", "-35,50"}));
    EXPECT_EQ(shown("Kategorie"), (QStringList{"Porto", "Büro", "Reise : Bahn"}));
    EXPECT_EQ(w->sgBill->Row(), 2);
    EXPECT_EQ(w->osb1->Caption(), "-");

    EXPECT_EQ(w->lbBestand->text(), "Summe Brutto: -35,50 Euro");
    EXPECT_EQ(w->lbBestand->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_DOUBLE_EQ(BalanceToday, -35.5);
    EXPECT_EQ(w->osb3->Caption(), " Alle Quartale:");
    EXPECT_EQ(w->osb4->Caption(), " Netto aus: 14,62 €");
    EXPECT_EQ(w->osb5->Caption(), " MWSt aus: 0,88 €");
    EXPECT_EQ(w->osb6->Caption(), " Buchungen ohne MWSt: 10,00 €");
    EXPECT_EQ(w->lbBuchung->text(), "Buchungen - Dec " + lastYear + " bis Jan " + year);
    EXPECT_EQ(w->lbBuchung1->text(), "Buchungen gerechnet für " + year + ", Alle Quartale");
    EXPECT_EQ(w->lbQuartal->count(), 17);
    EXPECT_FALSE(w->lbQuartal->isVisibleTo(w));
    EXPECT_EQ(w->GetSelectedYear(), "");

    // The grid holds no text: a change of the table shows at the next paint.
    DataList->SetValue("Beleg", "99", SortIndex->Objects(0));
    EXPECT_EQ(cell(0, "Beleg").toString(), "99");
}

// A click on the sort column's title flips the direction, one on another
// title sorts by it in the same direction; a press on one title released
// over another acts on the pressed one. Sorting leaves the stored balances
// and the selected row number as they were.
TEST_F(BuchungenPage, HeaderClicksSort)
{
    writeThreeBookings();
    startProgram();
    show();

    struct Case
    {
        const char *press;
        const char *release;
        const char *sortField;
        bool downSort;
        QStringList belege; // top to bottom
    };
    const Case cases[] = {
        {"Datum", "Datum", "Datum", false, {"2", "1", "3"}},
        {"Aus", "Aus", "Aus", false, {"3", "1", "2"}},
        {"Aus", "Aus", "Aus", true, {"2", "1", "3"}},
        {"Beleg", "Kategorie", "Beleg", true, {"1", "2", "3"}},
        {"Kategorie", "Beleg", "Kategorie", true, {"1", "3", "2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.press) + " -> " + c.release);
        pressTitle(column(c.press));
        releaseTitle(column(c.release));
        EXPECT_EQ(SortField, c.sortField);
        EXPECT_EQ(DownSort, c.downSort);
        EXPECT_EQ(shown("Beleg"), c.belege);
        EXPECT_EQ(window()->sgBill->Row(), 2);
    }
    // The balances keep the date order of the last computation.
    EXPECT_EQ(DataList->GetValue("Bestand", 1), "-30,00");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The running balance is one over time: sorted by "Aus", every command
// that recomputes it (another period, a recent file opened again, a
// deleted booking) still walks the bookings by date, and the list stays in
// the order its sort mark names.
TEST_F(BuchungenPage, BalanceRunsByDateInEverySortOrder)
{
    writeThreeBookings();
    startProgram();
    show();
    Tfrm_Main *w = window();
    clickTitle("Aus");
    ASSERT_EQ(SortField, "Aus");
    const auto spoil = [] {
        for (int r = 0; r < DataList->Data.size(); ++r)
            DataList->SetValue("Bestand", "0,00", r);
    };
    const auto bestand = [] {
        QStringList values;
        for (int r = 0; r < DataList->Data.size(); ++r)
            values << DataList->GetValue("Bestand", r);
        return values;
    };
    // Rows 2, 1, 3 of the file: by date 3, then 1, then 2.
    const QStringList byDate{"-35,50", "-30,00", "-20,00"};

    spoil();
    dialogs.modalAnswers << [](QDialog *d) {
        auto *f = static_cast<Tf_time *>(d);
        f->lbQuartal2->setCurrentIndex(5);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        return f->result();
    };
    QTest::mouseClick(w->bnCalcTime, Qt::LeftButton);
    EXPECT_EQ(bestand(), byDate) << "another period";
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Aus"));

    w->HandleReopenMenu(dataFile());
    w->mnu_Reopen->actions().constFirst()->trigger();
    EXPECT_EQ(bestand(), byDate) << "opened again";
    EXPECT_EQ(SortField, "Aus");
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Aus"));

    // The booking of 10,00 (Beleg 1) goes.
    spoil();
    w->sgBill->SetRow(GetListPos(SortIndex->IndexOfObject(1)));
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(w->sbDelete, Qt::LeftButton);
    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(bestand(), (QStringList{"-25,50", "-20,00"})) << "after a delete";
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Aus"));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The sort mark stands on the sort column only: "v" and "^" differ, in blue.
TEST_F(BuchungenPage, SortMarkOnTheSortColumn)
{
    writeThreeBookings();
    startProgram();
    show();
    const int datum = column("Datum");
    const int aus = column("Aus");

    const QImage down = window()->sghc1->grab().toImage();
    EXPECT_GT(countPixels(down, markArea(datum), isBlue), 0);
    EXPECT_EQ(countPixels(down, markArea(aus), isBlue), 0);

    clickTitle("Datum");
    const QImage up = window()->sghc1->grab().toImage();
    EXPECT_GT(countPixels(up, markArea(datum), isBlue), 0);
    EXPECT_NE(down.copy(markArea(datum)), up.copy(markArea(datum)));

    clickTitle("Aus");
    const QImage byAus = window()->sghc1->grab().toImage();
    EXPECT_EQ(countPixels(byAus, markArea(datum), isBlue), 0);
    EXPECT_EQ(byAus.copy(markArea(aus)), up.copy(markArea(datum))); // "^" still
    // The titles themselves are blue.
    EXPECT_GT(countPixels(byAus, QRect(titleAt(column("Buchungstext"), -40), QSize(40, 4)), isBlue), 0);
}

// Dragging a title border counts as a click on the column where the drag
// began; the dragged width stays, the text columns share the rest again.
TEST_F(BuchungenPage, DraggingABorderSortsByThePressedColumn)
{
    writeThreeBookings();
    startProgram();
    show();
    const int euer = column("EUER");
    const int border = titles()->sectionViewportPosition(euer) + titles()->sectionSize(euer) - 1;
    const int y = titles()->height() / 2;
    QTest::mousePress(titles()->viewport(), Qt::LeftButton, {}, QPoint(border, y));
    QTest::mouseMove(titles()->viewport(), QPoint(border + 20, y));
    QTest::mouseMove(titles()->viewport(), QPoint(border + 40, y));
    QTest::mouseRelease(titles()->viewport(), Qt::LeftButton, {}, QPoint(border + 40, y));

    EXPECT_EQ(SortField, "EUER");
    EXPECT_TRUE(DownSort);
    Tfrm_Main *w = window();
    EXPECT_EQ(w->sghc1->columnWidth(euer), 120);
    // Still wider than every text column's title: an equal share each.
    const int shared = (w->sghc1->width() - (595 + 40) - 13 + 2) / 3 - 6;
    for (int col : {3, 4, 5})
        EXPECT_EQ(w->sghc1->columnWidth(col), shared) << col;
    for (int col = 0; col < 11; ++col)
        EXPECT_EQ(w->sgBill->columnWidth(col), w->sghc1->columnWidth(col)) << col;
}

// After a resize the text columns share what the others leave; without
// the payee column that column has width 0 and two columns share. A window
// too narrow for them keeps each at its title with the sort mark, and the
// list scrolls sideways to reach the columns beyond.
TEST_F(BuchungenPage, ColumnLayoutAfterAResize)
{
    struct Case
    {
        bool showEmpf;
        int width;
        bool scrolls;
    };
    const Case cases[] = {{true, 1200, false}, {false, 1200, false}, {true, 1500, false}, {false, 1000, false},
                          {true, 859, true},   {true, 650, true},    {false, 650, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.showEmpf ? " mit Empfänger" : " ohne Empfänger"));
        writeSettings(c.showEmpf ? "" : "[Optionen]\nShowEmpf=0\n");
        writeThreeBookings();
        startProgram();
        Tfrm_Main *w = window();
        w->show();
        w->resize(c.width, 600);
        QApplication::processEvents();
        // The fixed columns 0-2 and 6-10 are 595 pixels together.
        const int columns = c.showEmpf ? 3 : 2;
        const int formula = (w->sghc1->width() - 595 - 13 + 2) / columns - 6;
        const QFontMetrics metrics(titles()->font());
        int widest = 0;
        int leastSum = 0;
        int sum = 0;
        for (int col = 3; col < 3 + columns; ++col) {
            const int least = 3 + metrics.horizontalAdvance(w->sghc1->Title(col)) + 2 + 15;
            widest = qMax(widest, least);
            leastSum += least;
            sum += w->sghc1->columnWidth(col);
            EXPECT_GE(w->sghc1->columnWidth(col), least) << col;
        }
        if (formula >= widest) {
            for (int col = 3; col < 3 + columns; ++col)
                EXPECT_EQ(w->sghc1->columnWidth(col), formula) << col;
        }
        // Where the share leaves a column less than its title, it keeps
        // that and the others give up the difference.
        EXPECT_LE(sum, qMax(columns * formula, leastSum));
        EXPECT_EQ(w->sghc1->columnWidth(5) == 0, !c.showEmpf);
        for (int col = 0; col < 11; ++col)
            EXPECT_EQ(w->sgBill->columnWidth(col), w->sghc1->columnWidth(col)) << col;
        // The last column is reached by scrolling where it does not fit.
        QScrollBar *bar = w->sgBill->horizontalScrollBar();
        EXPECT_EQ(bar->maximum() > 0, c.scrolls) << bar->maximum();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        const int bestand = column("Bestand");
        EXPECT_LE(w->sgBill->horizontalHeader()->sectionViewportPosition(bestand) + w->sgBill->columnWidth(bestand),
                  w->sgBill->viewport()->width());
        stopProgram();
    }
}

// The titles scroll sideways with the list below them.
TEST_F(BuchungenPage, TitlesFollowTheHorizontalScroll)
{
    writeThreeBookings();
    startProgram();
    Tfrm_Main *w = window();
    w->show();
    w->resize(650, 500);
    QApplication::processEvents();
    QScrollBar *bar = w->sgBill->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (int value : {60, bar->maximum(), 0}) {
        bar->setValue(value);
        QApplication::processEvents();
        EXPECT_EQ(w->sghc1->horizontalHeader()->offset(), value);
        for (int col : {1, 10})
            EXPECT_EQ(w->sghc1->horizontalHeader()->sectionViewportPosition(col),
                      w->sgBill->horizontalHeader()->sectionViewportPosition(col))
                << value << " " << col;
    }
    // A new layout of the titles keeps them in step.
    bar->setValue(40);
    clickTitle("Datum");
    EXPECT_EQ(w->sghc1->horizontalHeader()->offset(), bar->value());
}

// A Bestand of -0,00 is drawn black, one of -0,01 red; a negative Aus black.
TEST_F(BuchungenPage, NegativeBalanceDrawnRed)
{
    writeDataFile(dataFile(), {row({{"Beleg", "1"}, {"Datum", "01.01.2010"}, {"Aus", "0,001"}}),
                               row({{"Beleg", "2"}, {"Datum", "02.01.2010"}, {"Aus", "0,009"}}),
                               row({{"Beleg", "3"}, {"Datum", "03.01.2010"}, {"Aus", "-5,00"},
                                    {"Bildliste", "/belege/3.jpg"}})});
    startProgram();
    show();
    ASSERT_EQ(shown("Bestand"), (QStringList{"-0,00", "-0,01", "4,99"}));

    struct Case
    {
        int row;
        const char *field;
        bool red;
    };
    const Case cases[] = {
        {0, "Bestand", false}, {1, "Bestand", true}, {2, "Bestand", false}, {2, "Aus", false},
    };
    window()->sgBill->SetRow(0); // the selection's grey does not matter here
    QApplication::processEvents();
    const QImage image = window()->sgBill->viewport()->grab().toImage();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.field);
        const QColor expected = c.red ? QColor(255, 0, 0) : QColor(0, 0, 0);
        EXPECT_EQ(cell(c.row, c.field, Qt::ForegroundRole).value<QColor>(), expected);
        EXPECT_EQ(cell(c.row, c.field, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignTop));
        const QRect area = window()->sgBill->visualRect(window()->sgBill->Model()->index(c.row, column(c.field)));
        EXPECT_EQ(countPixels(image, area, isRed) > 0, c.red);
    }
    // The attachment mark in the Beleg cell of the third booking.
    EXPECT_TRUE(cell(2, "Beleg", TBillModel::AttachmentRole).toBool());
    EXPECT_FALSE(cell(1, "Beleg", TBillModel::AttachmentRole).toBool());
    const QRect beleg = window()->sgBill->visualRect(window()->sgBill->Model()->index(2, column("Beleg")));
    const QImage mark = image.copy(QRect(beleg.right() + 1 - 18, beleg.top(), 16, 16));
    const QImage none = image.copy(QRect(beleg.right() + 1 - 18, beleg.top() - 20, 16, 16));
    EXPECT_NE(mark, none);
}

// A click names the booking in osb1 and empties the edited row; the arrow
// keys do the same; selecting a row from the program does neither.
TEST_F(BuchungenPage, ClickShowsTheBookingInTheStatusBar)
{
    writeThreeBookings();
    startProgram();
    show();
    Tfrm_Main *w = window();

    EditedBillData = "bearbeitet";
    QTest::mouseClick(w->sgBill->viewport(), Qt::LeftButton, {}, rowAt(1));
    EXPECT_EQ(w->sgBill->Row(), 1);
    EXPECT_EQ(w->osb1->Caption(), " Buchung 2 von 3");
    EXPECT_EQ(EditedBillData, "");

    QTest::keyClick(w->sgBill, Qt::Key_Down);
    EXPECT_EQ(w->osb1->Caption(), " Buchung 3 von 3");

    w->sgBill->SetRow(0);
    EXPECT_EQ(w->sgBill->Row(), 0);
    EXPECT_EQ(w->osb1->Caption(), " Buchung 3 von 3");

    // The right button leaves the selection where it is.
    QTest::mousePress(w->sgBill->viewport(), Qt::RightButton, {}, rowAt(2));
    QTest::mouseRelease(w->sgBill->viewport(), Qt::RightButton, {}, rowAt(2));
    EXPECT_EQ(w->sgBill->Row(), 0);
}

// An empty file: one empty row, nothing drawn, a click changes nothing.
TEST_F(BuchungenPage, EmptyFile)
{
    startProgram();
    show();
    Tfrm_Main *w = window();
    ASSERT_EQ(w->sgBill->RowCount(), 1);
    EXPECT_EQ(cell(0, "Beleg", TBillModel::CellKindRole).toInt(), int(TBillCell::Nothing));
    const QRect first = w->sgBill->visualRect(w->sgBill->Model()->index(0, column("Buchungstext")));
    const QImage image = w->sgBill->viewport()->grab().toImage();
    const QColor background = image.pixelColor(first.center());
    EXPECT_EQ(countPixels(image, first, [&](QColor c) { return c != background; }), 0);

    QTest::mouseClick(w->sgBill->viewport(), Qt::LeftButton, {}, rowAt(0));
    EXPECT_EQ(w->osb1->Caption(), "-");
    EXPECT_EQ(w->lbBestand->text(), "Summe Brutto: 0,00 Euro");
    EXPECT_EQ(w->osb3->Caption(), "");
    EXPECT_EQ(w->osb6->Caption(), "");
    const QString month = FormatMonthYear(QDate::currentDate());
    EXPECT_EQ(w->lbBuchung->text(), "Buchungen - " + month + " bis " + month);
}

// The period dialog, preset from the window, changes the year and period
// of the totals and the labels; Cancel changes nothing.
TEST_F(BuchungenPage, PeriodDialogChangesTheTotals)
{
    writeDataFile(dataFile(),
                  {row({{"Beleg", "1"}, {"Datum", "31.03.2010"}, {"Aus", "1,00"}, {"Netto", "1,00"}, {"MWSt", "0"}}),
                   row({{"Beleg", "2"}, {"Datum", "01.04.2010"}, {"Aus", "2,00"}, {"Netto", "2,00"}, {"MWSt", "0"}}),
                   row({{"Beleg", "3"}, {"Datum", "30.06.2010"}, {"Aus", "4,00"}, {"Netto", "3,36"},
                        {"MWSt", "0,64"}}),
                   row({{"Beleg", "4"}, {"Datum", "01.07.2010"}, {"Aus", "8,00"}, {"Netto", "8,00"}, {"MWSt", "0"}})});
    startProgram();
    Tfrm_Main *w = window();
    EXPECT_EQ(w->osb4->Caption(), " Netto aus: 0 €"); // none in the current year

    dialogs.modalAnswers << [&](QDialog *d) {
        auto *f = qobject_cast<Tf_time *>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(mrCancel);
        EXPECT_EQ(f->parent(), w);
        EXPECT_EQ(f->dtYear2->value(), QDate::currentDate().year()); // no year chosen yet
        EXPECT_EQ(f->lbQuartal2->currentIndex(), 0);
        f->dtYear2->setValue(2010);
        f->lbQuartal2->setCurrentIndex(2);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        return f->result();
    };
    QTest::mouseClick(w->bnCalcTime, Qt::LeftButton);
    ASSERT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(w->GetSelectedYear(), "2010");
    EXPECT_EQ(w->GetSelectedPeriod(), "2. Quartal");
    EXPECT_EQ(w->lbQuartal->currentIndex(), 2);
    EXPECT_EQ(w->osb3->Caption(), " 2. Quartal:");
    EXPECT_EQ(w->osb4->Caption(), " Netto aus: 5,36 €");
    EXPECT_EQ(w->osb5->Caption(), " MWSt aus: 0,64 €");
    EXPECT_EQ(w->osb6->Caption(), " Buchungen ohne MWSt: 2,00 €");
    EXPECT_EQ(w->lbBuchung1->text(), "Buchungen gerechnet für 2010, 2. Quartal");
    EXPECT_EQ(w->lbBestand->text(), "Summe Brutto: -15,00 Euro");

    // The menu item opens it again with the choice; Cancel keeps it.
    dialogs.modalAnswers << [&](QDialog *d) {
        auto *f = static_cast<Tf_time *>(d);
        EXPECT_EQ(f->dtYear2->value(), 2010);
        EXPECT_EQ(f->lbQuartal2->currentIndex(), 2);
        f->dtYear2->setValue(2011);
        QTest::mouseClick(f->bnEsc, Qt::LeftButton);
        return f->result();
    };
    w->MenuItem8->trigger();
    ASSERT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(w->GetSelectedYear(), "2010");
    EXPECT_EQ(w->osb4->Caption(), " Netto aus: 5,36 €");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A date that is no date or an amount that is no number: the error box,
// the table and the file as they were, and a program that goes on working.
TEST_F(BuchungenPage, BadValueInTheFileAtStart)
{
    struct Case
    {
        const char *fixture;
        const char *error;
        // The rows the pass got through before it stopped, in date order,
        // with their new balances; every other row keeps its old one.
        std::vector<std::pair<int, const char *>> passed;
    };
    const Case cases[] = {
        {"bad_date.qto", "„31.02.2011“ ist kein gültiges Datum.", {{0, "-10,00"}, {2, "-30,00"}}},
        {"bad_amount.qto", "„5,5x“ ist keine gültige Zahl.", {{0, "-10,00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray bytes = TestEnvironment::readFile(FixturePath(c.fixture));
        TestEnvironment::writeFile(dataFile(), bytes);
        TcsvList loaded(QChar(1), QChar(8));
        ASSERT_TRUE(loaded.LoadFromFile(dataFile(), DefaultFieldList));
        for (const auto &[row, balance] : c.passed)
            loaded.SetValue("Bestand", balance, row);
        dialogs.shown.clear();
        BalanceToday = 0;

        startProgram();
        Tfrm_Main *w = window();
        EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8(c.error)});
        EXPECT_EQ(DataList->Data, loaded.Data);
        EXPECT_EQ(w->lbBestand->text(), "Aktueller Bestand:");
        EXPECT_EQ(w->lbBuchung1->text(), "Buchungsliste: ");
        EXPECT_EQ(BalanceToday, 0);
        EXPECT_EQ(w->sgBill->RowCount(), 3);
        EXPECT_EQ(w->sgBill->Row(), 2);

        // Still usable: sorting works, and the period dialog shows the
        // error again without changing anything.
        show();
        clickTitle("Beleg");
        EXPECT_EQ(shown("Beleg"), (QStringList{"1", "2", "3"}));
        dialogs.modalAnswers << [](QDialog *d) {
            QTest::mouseClick(static_cast<Tf_time *>(d)->bnOK, Qt::LeftButton);
            return d->result();
        };
        w->MenuItem8->trigger();
        EXPECT_EQ(dialogs.errors().size(), 2);
        EXPECT_EQ(DataList->Data, loaded.Data);
        EXPECT_EQ(w->lbBestand->text(), "Aktueller Bestand:");

        stopProgram();
        EXPECT_EQ(TestEnvironment::readFile(dataFile()), bytes);
    }
}

// The hidden "Neuberechnung": balances along the list, then the file saved.
TEST_F(BuchungenPage, NeuberechnungSavesTheBalances)
{
    writeThreeBookings();
    startProgram();
    DataList->SetValue("Bestand", "1,00", 0);
    window()->Neuberechnung1->trigger();
    TcsvList saved(QChar(1), QChar(8));
    ASSERT_TRUE(saved.LoadFromFile(dataFile(), DefaultFieldList));
    QStringList balances;
    for (int i = 0; i < SortIndex->Count(); ++i)
        balances << saved.GetValue("Bestand", SortIndex->Objects(i));
    EXPECT_EQ(balances, (QStringList{"-20,00", "-30,00", "-35,50"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}


// The first start, with no settings, at the window's own size: the screen
// (800 pixels wide) has no room for a wider window, and the three text
// columns keep their least width, each its title with the sort mark, while
// the list scrolls sideways. The grab is kept in the folder
// QUITTORIA_GRABS names, when set, to be looked at.
TEST_F(BuchungenPage, FirstStartShowsTheTextColumns)
{
    writeDataFile(dataFile(),
                  {row({{"Beleg", "1"}, {"Datum", "03.01." + year}, {"Buchungstext", "Druckerpapier A4"},
                        {"Kategorie", "Büro:Papier"}, {"Empfaenger", "Schreibwaren Meier"}, {"Aus", "12,90"},
                        {"ID", "2"}}),
                   row({{"Beleg", "2"}, {"Datum", "05.01." + year}, {"Buchungstext", "Bahnfahrt Köln"},
                        {"Kategorie", "Reise:Bahn"}, {"Empfaenger", "Deutsche Bahn"}, {"Aus", "49,90"},
                        {"ID", "3"}})});
    startProgram();
    Tfrm_Main *w = window();
    w->show();
    QApplication::processEvents();
    ASSERT_LT(w->screen()->availableGeometry().width(), 859) << "the test's screen is the offscreen default";

    EXPECT_EQ(w->size(), QSize(859, 560));
    const QFontMetrics metrics(w->sghc1->horizontalHeader()->font());
    for (const char *field : {"Buchungstext", "Kategorie", "Empfaenger"}) {
        SCOPED_TRACE(field);
        const int width = w->sghc1->columnWidth(column(field));
        EXPECT_EQ(width, 3 + metrics.horizontalAdvance(field) + 2 + 15) << "title and sort mark";
        EXPECT_EQ(w->sgBill->columnWidth(column(field)), width);
    }
    EXPECT_GT(w->sgBill->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(w->sgBill->horizontalScrollBar()->isVisible());

    const QString folder = qEnvironmentVariable("QUITTORIA_GRABS");
    if (!folder.isEmpty())
        w->grab().save(folder + "/Buchungsliste_Erststart.png");
}
