#include "app/Tfrm_Main.h"

#include "app/TComboBox.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/KatList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/DateFuncs.h"
#include "reports/TBarChart.h"
#include "reports/TDateTextEdit.h"
#include "reports/Tf_ChooseKat.h"
#include "reports/Tf_Zeitbereich.h"
#include "tests/reports/RecordingCanvas.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

const QChar I(1);

// "Today" for every test here: 15.05.2012, 10:30.
const QDateTime Today(QDate(2012, 5, 15), QTime(10, 30));

QString ThisYear(const char *DayMonth)
{
    return QString::fromLatin1(DayMonth) + QString::number(Today.date().year());
}

} // namespace

class AuswertungPage : public MainWindowFixture
{
protected:
    void SetUp() override { SetNow(Today); }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        SetNow(QDateTime());
    }

    // Starts the program on these bookings and categories, shows it and
    // shows the page "Auswertung".
    void startWith(const QStringList &rows, const QStringList &kats, bool showPage = true)
    {
        writeDataFile(documents() + QStringLiteral("/Quittoria.qto"), rows);
        startProgram();
        KatList->SetStrings(kats);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        if (showPage)
            window()->bnAusw->click();
    }

    // Chooses an item of a list as the user does: opens the list, walks to
    // the item with the arrow keys and takes it with Enter, which closes
    // the list. (Its handler may then choose another one.)
    static void choose(TComboBox *combo, const QString &item)
    {
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(list->isVisible()) << "the list opens";
        const int from = list->currentIndex().row();
        for (int i = from; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        for (int i = from; i > index; --i)
            QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible()) << "Enter closes the list";
    }

    // The chart of the whole period as the tab "Diagramm" shows it.
    QImage chartOfWholePeriod()
    {
        choose(window()->cbTime, "Ganzer Zeitraum");
        window()->PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        return window()->ChartImage().convertToFormat(QImage::Format_RGB32);
    }

    static QString cell(QTableView *grid, int row, int col)
    {
        return grid->model()->index(row, col).data().toString();
    }

    static QStringList column(QTableView *grid, int col)
    {
        QStringList cells;
        for (int r = 1; r < grid->model()->rowCount(); ++r)
            cells.append(cell(grid, r, col));
        return cells;
    }

    // The object of a result row's first cell: the booking's row in DataList.
    int datalink(int row) const
    {
        return window()->sgResult->model()->index(row, 0).data(Qt::UserRole).toInt();
    }

    int resultRows() const { return window()->sgResult->model()->rowCount(); }

    void selectResult(int row) const
    {
        window()->sgResult->setCurrentIndex(window()->sgResult->model()->index(row, 0));
    }

    QStringList itemTexts() const
    {
        QStringList texts;
        for (const TKatWahlItem &item : window()->lbKatWahl)
            texts.append(item.Text);
        return texts;
    }

    QList<bool> checks() const
    {
        QList<bool> marks;
        for (const TKatWahlItem &item : window()->lbKatWahl)
            marks.append(item.Checked);
        return marks;
    }

    void clickCell(QTableView *grid, int row, int col)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, col));
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static QString booking(const QString &datum, const QString &kategorie, const QString &aus, const QString &netto,
                           const QString &text = QString())
    {
        return row({{"Datum", datum}, {"Kategorie", kategorie}, {"Aus", aus}, {"Netto", netto},
                    {"Buchungstext", text}});
    }

    // One part of a split booking: its cells joined by #5.
    static QString part(const QStringList &cells) { return cells.join(QChar(5)); }

    const QStringList kats{"Auto", "Auto:Benzin", "Büro", "Büro:Porto", "Büro:Papier"};
};

// The page as it starts: its controls, the two grids' design, and no
// evaluation before the user asks for one: the grids show their titles
// and no rows, the total is that of none.
TEST_F(AuswertungPage, ControlsAtStart)
{
    startWith({booking(ThisYear("01.02."), "Büro", "1,19", "1,00")}, kats);
    Tfrm_Main *w = window();
    EXPECT_EQ(w->ActivePageCaption(), "Auswertung");
    EXPECT_EQ(w->bnUpdate->text(), "Aktualisieren");
    EXPECT_EQ(w->cbNetto->text(), "Nettowerte zeigen");
    EXPECT_TRUE(w->cbNetto->isChecked());
    ASSERT_EQ(w->cbTime->count(), 10);
    EXPECT_EQ(w->cbTime->currentText(), "Aktuelles Jahr");
    EXPECT_EQ(w->cbTime->itemText(9), "Zeitraum...");
    EXPECT_EQ(w->cbTime->maxVisibleItems(), 10);
    EXPECT_EQ(w->cbKat->maxVisibleItems(), 15);
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 0,00 €");
    EXPECT_EQ(w->Panel4->Caption(), " Auswertungsergebnis");
    EXPECT_EQ(w->pnAuswertungTitel->Caption(), "Auswertungen");
    ASSERT_EQ(w->PageControl1->count(), 2);
    EXPECT_EQ(w->PageControl1->tabText(0), "Kategorien");
    EXPECT_EQ(w->PageControl1->tabText(1), "Diagramm");
    EXPECT_EQ(w->SpeedButton8->text(), "Speichern...");
    EXPECT_EQ(w->SpeedButton8->toolTip(), "Grafik als Bitmap-Datei speichern");
    EXPECT_EQ(w->bnChartKopie->toolTip(), "Grafik in Zwischenablage kopieren");
    EXPECT_FALSE(w->SpeedButton7->isVisibleTo(w));
    for (QWidget *hidden : std::initializer_list<QWidget *>{w->bnAuswertungSpeichern, w->bnAuswertungOeffnen,
                                                             w->lbEmpfaengerWahl, w->cbEmpfaengerWahl})
        EXPECT_FALSE(hidden->isVisibleTo(w)) << hidden->objectName().toStdString();
    EXPECT_EQ(w->pnAuswertungAktionen->width(), 168);
    EXPECT_EQ(w->ColorBox1, StandardColors());

    // The chart is a panel and gets the panel font; the grids are one
    // point larger.
    EXPECT_TRUE(qobject_cast<TPanel *>(w->BarChart1));
    EXPECT_EQ(w->BarChart1->Depth(), 5);
    EXPECT_EQ(w->BarChart1->font().family(), "Arial");
    EXPECT_EQ(w->BarChart1->font().pointSize(), 8);
    for (QTableView *grid : std::initializer_list<QTableView *>{w->sgKatResult, w->sgResult})
        EXPECT_EQ(grid->font().pointSize(), 9) << grid->objectName().toStdString();
    EXPECT_EQ(w->Panel4->font().pointSize(), 9);

    ASSERT_EQ(w->sgKatResult->columnCount(), 3);
    EXPECT_EQ(w->sgKatResult->rowCount(), 1) << "the title row alone, although there are items";
    EXPECT_EQ(w->lbKatWahl.size(), 2);
    EXPECT_EQ(column(w->sgKatResult, 0), QStringList());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(cell(w->sgKatResult, 0, c), (QStringList{"Aktiv", "Kategorie", "Betrag"}).at(c));
    EXPECT_EQ(resultRows(), 1);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(cell(w->sgResult, 0, c), (QStringList{"Beleg", "Datum", "Buchungstext", "Kategorie", "Summe"}).at(c));
    EXPECT_EQ(w->sgKatResult->columnWidth(0), 67);
    EXPECT_EQ(w->sgKatResult->columnWidth(2), 117);
    EXPECT_EQ(w->sgKatResult->selectionBehavior(), QAbstractItemView::SelectItems);
    ASSERT_EQ(w->sgResult->model()->columnCount(), 5);
    for (int c : {0, 1, 3, 4})
        EXPECT_EQ(w->sgResult->columnWidth(c), (QList<int>{66, 74, 75, 341, 115}).at(c)) << c;
    EXPECT_EQ(w->sgResult->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w->lbResult.Count(), 0);
    EXPECT_TRUE(w->BarChart1->Bars().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Showing the page offers every main category in cbKat and checks every
// one of them, whatever was chosen before; it does not evaluate.
TEST_F(AuswertungPage, PageChangeResetsTheComboAndTheChecks)
{
    startWith({booking(ThisYear("01.02."), "Büro", "1,19", "1,00")}, kats);
    Tfrm_Main *w = window();
    const QStringList comboItems{"Alle Hauptkategorien", "Auswahl...", "Auto", "Büro"};
    const auto items = [w] {
        QStringList texts;
        for (int i = 0; i < w->cbKat->count(); ++i)
            texts.append(w->cbKat->itemText(i));
        return texts;
    };
    EXPECT_EQ(items(), comboItems);
    EXPECT_EQ(w->cbKat->currentIndex(), 0);
    EXPECT_EQ(itemTexts(), QStringList({"Auto", "Büro"}));
    EXPECT_EQ(checks(), QList<bool>({true, true}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 0,00 €") << "showing the page evaluates nothing";

    choose(w->cbKat, "Büro");
    EXPECT_EQ(itemTexts(), QStringList({"Papier\x01" "0", "Porto\x01" "0"}));
    w->lbKatWahl[0].Checked = false;
    choose(w->cbKat, "Alle Hauptkategorien");
    EXPECT_EQ(items(), comboItems) << "choosing a mode leaves the combo's items";
    choose(w->cbKat, "Alle Hauptkategorien");
    EXPECT_EQ(items(), comboItems);
    w->lbKatWahl[1].Checked = false;

    w->bnAusw->click();
    EXPECT_EQ(checks(), QList<bool>({true, false})) << "the page already shown reloads nothing";
    KatList->Add(QStringLiteral("Telefon"));
    w->bnBuchung->click();
    w->bnAusw->click();
    EXPECT_EQ(items(), comboItems + QStringList{"Telefon"});
    EXPECT_EQ(w->cbKat->currentText(), "Alle Hauptkategorien");
    EXPECT_EQ(itemTexts(), QStringList({"Auto", "Büro", "Telefon"}));
    EXPECT_EQ(checks(), QList<bool>({true, true, true}));
    // The category grid keeps the rows of the last evaluation until the next.
    EXPECT_EQ(w->sgKatResult->rowCount(), 3);
    w->bnUpdate->click();
    EXPECT_EQ(w->sgKatResult->rowCount(), 4);
}

// An evaluation fills the category grid, the result grid, the total and
// the chart; "Nettowerte zeigen" switches them all to gross and back.
TEST_F(AuswertungPage, EvaluationAndNetAgainstGross)
{
    const QString split = part({"Marken", "Büro:Porto", "2,00", "2,00", "0,00", "0", "", ""}) + QChar(6)
                          + part({"Benzin", "Auto:Benzin", "59,50", "50,00", "9,50", "19", "", ""});
    startWith({booking(ThisYear("01.02."), "Büro", "1190,00", "1000,00", "Regal"),
               booking(ThisYear("01.02."), "Büro", "", "", "ohne Betrag"),
               row({{"Datum", ThisYear("03.02.")}, {"Kategorie", "Splittbuchung"}, {"Aus", "61,50"},
                    {"Netto", "52,00"}, {"Splittbuchung", split}, {"Beleg", "12"}}),
               booking(QStringLiteral("01.01.2000"), "Büro", "5,00", "5,00", "alt")},
              kats);
    Tfrm_Main *w = window();
    ASSERT_TRUE(dialogs.errors().isEmpty());
    // A gross amount that is no number (the booking list would not take it).
    DataList->SetValue(QStringLiteral("Aus"), QStringLiteral("1.190,00"), 0);
    w->bnUpdate->click();
    ASSERT_TRUE(dialogs.errors().isEmpty());

    EXPECT_EQ(cell(w->sgKatResult, 0, 0), "Aktiv");
    EXPECT_EQ(cell(w->sgKatResult, 0, 1), "Kategorie");
    EXPECT_EQ(cell(w->sgKatResult, 0, 2), "Betrag");
    EXPECT_EQ(w->sgKatResult->rowCount(), 3);
    EXPECT_EQ(w->sgKatResult->rowHeight(1), 20);
    EXPECT_EQ(itemTexts(), QStringList({"Auto\x01" "50", "Büro\x01" "1002"}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 1052,00 €");
    const QString period = QStringLiteral("( 01.01.2012 - 31.12.2012 )");
    EXPECT_EQ(w->BarChart1->Caption(), "Netto-Ausgaben für: Alle Hauptkategorien " + period + " Summe: 1052,00");
    ASSERT_EQ(w->BarChart1->Bars().size(), 2);
    EXPECT_EQ(w->BarChart1->Bars()[0].Label, "Auto");
    EXPECT_EQ(w->BarChart1->Bars()[0].Value, 50);
    EXPECT_EQ(w->BarChart1->Bars()[0].Color, QColor(192, 220, 192));
    EXPECT_EQ(w->BarChart1->Bars()[1].Color, QColor(255, 255, 255));

    const char *const titles[] = {"Beleg", "Datum", "Buchungstext", "Kategorie", "Summe"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(cell(w->sgResult, 0, c), titles[c]);
    ASSERT_EQ(resultRows(), 4);
    EXPECT_EQ(column(w->sgResult, 2), QStringList({"Regal", "Marken", "Benzin"}));
    EXPECT_EQ(column(w->sgResult, 4), QStringList({"1.000,00", "2,00", "50,00"}));
    EXPECT_EQ(column(w->sgResult, 0), QStringList({"", "12", "12"}));
    EXPECT_EQ(datalink(1), 0);
    EXPECT_EQ(datalink(2), 2);
    EXPECT_EQ(datalink(3), 2);

    // "1.190,00" is no number: the row counts 0, is listed, and its amount
    // cell stays unset (drawn as 0,00).
    QTest::mouseClick(w->cbNetto, Qt::LeftButton, {}, QPoint(4, w->cbNetto->height() / 2));
    EXPECT_FALSE(w->cbNetto->isChecked());
    EXPECT_EQ(itemTexts(), QStringList({"Auto\x01" "59,5", "Büro\x01" "2"}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 61,50 €");
    EXPECT_TRUE(w->BarChart1->Caption().startsWith("Brutto-Ausgaben für: "));
    EXPECT_EQ(w->BarChart1->Bars()[0].Value, 60);
    EXPECT_EQ(column(w->sgResult, 4), QStringList({"", "2,00", "59,50"}));
    EXPECT_EQ(cell(w->sgResult, 1, 4), "") << "not set";

    QTest::mouseClick(w->cbNetto, Qt::LeftButton, {}, QPoint(4, w->cbNetto->height() / 2));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 1052,00 €");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A booking whose category was typed in another case counts where the
// category list shows it, so the page's total is the status bar's.
TEST_F(AuswertungPage, TotalAgreesWithTheStatusBarWhateverTheCase)
{
    // The status bar sums the current year of the clock; so does the page.
    SetNow(QDateTime());
    const QString year = QString::number(QDate::currentDate().year());
    startWith({booking("01.03." + year, "Übersetzungen", "297,50", "250,00"),
               booking("02.03." + year, "übersetzungen:Lektorat", "2572,60", "2161,85"),
               booking("03.03." + year, "büro", "0,00", "0,00")},
              {"Büro", "Übersetzungen", "Übersetzungen:Lektorat"});
    Tfrm_Main *w = window();
    w->bnUpdate->click();
    EXPECT_EQ(itemTexts(), QStringList({"Büro\x01" "0", "Übersetzungen\x01" "2411,85"}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 2411,85 €");
    EXPECT_EQ(w->osb4->Caption(), " Netto aus: 2411,85 €");
    EXPECT_EQ(column(w->sgResult, 3), QStringList({"Übersetzungen", "übersetzungen:Lektorat", "büro"}));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// "Zeitraum..." asks for the dates; OK evaluates them, Cancel selects
// "Ganzer Zeitraum". Every close of the list evaluates.
TEST_F(AuswertungPage, CustomPeriodThroughTheDialog)
{
    startWith({booking("14.02.2010", "Büro", "1,00", "1,00"), booking("15.02.2010", "Büro", "2,00", "2,00"),
               booking("16.02.2010", "Büro", "4,00", "4,00"), booking("17.02.2010", "Büro", "8,00", "8,00")},
              kats);
    Tfrm_Main *w = window();
    const auto dates = [](const char *von, const char *bis, int result) {
        return [von, bis, result](QDialog *dialog) {
            auto *range = qobject_cast<Tf_Zeitbereich *>(dialog);
            EXPECT_TRUE(range);
            if (!range)
                return int(mrCancel);
            // Typed as the user types them, then OK or Abbrechen.
            range->show();
            for (TDateTextEdit *edit : {range->MaskEdit1, range->MaskEdit2})
                edit->Edit()->clear();
            QTest::keyClicks(range->MaskEdit1->Edit(), QString::fromLatin1(von));
            QTest::keyClicks(range->MaskEdit2->Edit(), QString::fromLatin1(bis));
            QTest::mouseClick(result == mrOK ? static_cast<QWidget *>(range->OKBtn) : range->CancelBtn,
                              Qt::LeftButton);
            return range->result();
        };
    };
    dialogs.modalAnswers = {dates("15.02.2010", "16.02.2010", mrOK)};
    choose(w->cbTime, "Zeitraum...");
    ASSERT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(w->vonZeit, "15.02.2010");
    EXPECT_EQ(w->bisZeit, "16.02.2010");
    EXPECT_EQ(w->cbTime->currentText(), "Zeitraum...");
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 6,00 €") << "both ends included";
    EXPECT_EQ(w->BarChart1->Caption(),
              "Netto-Ausgaben für: Alle Hauptkategorien ( 15.02.2010 - 16.02.2010 ) Summe: 6,00");

    dialogs.modalAnswers = {dates("01.01.2000", "01.01.2001", mrCancel)};
    choose(w->cbTime, "Zeitraum...");
    EXPECT_EQ(w->cbTime->currentText(), "Ganzer Zeitraum");
    EXPECT_EQ(w->vonZeit, "15.02.2010") << "the custom period stays until the next OK";
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 15,00 €");

    choose(w->cbTime, "Aktuelles Jahr");
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 0,00 €");
    EXPECT_TRUE(w->BarChart1->Bars().isEmpty());
    EXPECT_EQ(resultRows(), 1);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// "Auswahl..." evaluates the chosen categories; Cancel goes back to
// "Alle Hauptkategorien" and keeps the items and their check marks.
TEST_F(AuswertungPage, CategoryChoiceThroughTheDialog)
{
    startWith({booking("01.03.2010", "Büro", "1,00", "1,00"), booking("02.03.2010", "Büro:Porto", "2,00", "2,00"),
               booking("03.03.2010", "Auto:Benzin", "4,00", "4,00")},
              kats);
    Tfrm_Main *w = window();
    choose(w->cbTime, "Ganzer Zeitraum");
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 7,00 €");

    // Cancel right after the page change: the main categories stay, one of
    // them unchecked by the user.
    w->lbKatWahl[0].Checked = false;
    dialogs.modalAnswers = {[](QDialog *) { return int(mrCancel); }};
    choose(w->cbKat, "Auswahl...");
    EXPECT_EQ(w->cbKat->currentText(), "Alle Hauptkategorien");
    EXPECT_EQ(checks(), QList<bool>({false, true}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 3,00 €");

    const auto pick = [](QStringList names) {
        return [names](QDialog *dialog) {
            auto *choice = qobject_cast<Tf_ChooseKat *>(dialog);
            EXPECT_TRUE(choice);
            if (!choice)
                return int(mrCancel);
            for (int i = 0; i < choice->lbKat->count(); ++i)
                choice->lbKat->item(i)->setCheckState(names.contains(choice->lbKat->item(i)->text()) ? Qt::Checked
                                                                                                       : Qt::Unchecked);
            choice->BitBtn1->click();
            return choice->result();
        };
    };
    dialogs.modalAnswers = {pick({"Büro"})};
    choose(w->cbKat, "Auswahl...");
    EXPECT_EQ(KatAuswahl, "Büro");
    EXPECT_EQ(itemTexts(), QStringList({"Büro\x01" "1"})) << "only what was booked to Büro itself";
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 1,00 €");
    EXPECT_TRUE(w->BarChart1->Caption().startsWith("Netto-Ausgaben für: Auswahl... ( "));

    dialogs.modalAnswers = {pick({"Auto:Benzin", "Büro:Porto"})};
    choose(w->cbKat, "Auswahl...");
    EXPECT_EQ(itemTexts(), QStringList({"Auto:Benzin\x01" "4", "Büro:Porto\x01" "2"}));

    dialogs.modalAnswers = {pick({})};
    choose(w->cbKat, "Auswahl...");
    EXPECT_TRUE(w->lbKatWahl.isEmpty());
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 0,00 €");
    EXPECT_EQ(w->sgKatResult->rowCount(), 1);

    // Cancel after a choice: the combo goes back to "Alle Hauptkategorien"
    // and the chosen items stay, now compared with the bookings' main
    // categories, which "Auto:Benzin" is none of.
    dialogs.modalAnswers = {pick({"Auto:Benzin"}), [](QDialog *) { return int(mrCancel); }};
    choose(w->cbKat, "Auswahl...");
    choose(w->cbKat, "Auswahl...");
    EXPECT_EQ(w->cbKat->currentText(), "Alle Hauptkategorien");
    EXPECT_EQ(itemTexts(), QStringList({"Auto:Benzin\x01" "0"}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 0,00 €");
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// One main category: its sub categories are the items; a booking made to
// the main category alone counts for none of them, and not in the total.
TEST_F(AuswertungPage, OneMainCategory)
{
    startWith({booking("01.03.2010", "Büro", "1,00", "1,00"), booking("02.03.2010", "Büro:Porto", "2,00", "2,00"),
               booking("03.03.2010", "Büro:Papier", "4,00", "4,00")},
              kats);
    Tfrm_Main *w = window();
    choose(w->cbTime, "Ganzer Zeitraum");
    choose(w->cbKat, "Büro");
    EXPECT_EQ(itemTexts(), QStringList({"Papier\x01" "4", "Porto\x01" "2"}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 6,00 €");
    EXPECT_EQ(column(w->sgResult, 3), QStringList({"Büro:Porto", "Büro:Papier"}));
    EXPECT_EQ(w->BarChart1->Bars().size(), 2);

    // Auto has one sub category, Telefon none: an empty check list.
    KatList->Add(QStringLiteral("Telefon"));
    w->bnBuchung->click();
    w->bnAusw->click();
    choose(w->cbKat, "Telefon");
    EXPECT_TRUE(w->lbKatWahl.isEmpty());
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 0,00 €");
    EXPECT_TRUE(w->BarChart1->Bars().isEmpty());
    EXPECT_EQ(resultRows(), 1);
}

// A click in the check column toggles the item of that row and nothing
// else; the sums change only at the next evaluation.
TEST_F(AuswertungPage, CheckColumnClicks)
{
    startWith({booking("01.03.2010", "Auto", "1,00", "1,00"), booking("02.03.2010", "Büro", "2,00", "2,00"),
               booking("03.03.2010", "Telefon", "4,00", "4,00")},
              {"Auto", "Büro", "Telefon"});
    Tfrm_Main *w = window();
    choose(w->cbTime, "Ganzer Zeitraum");
    QTableWidget *grid = w->sgKatResult;
    ASSERT_EQ(grid->rowCount(), 4);

    clickCell(grid, 2, 0);
    EXPECT_EQ(checks(), QList<bool>({true, false, true}));
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 7,00 €") << "no evaluation yet";
    clickCell(grid, 2, 1);
    clickCell(grid, 2, 2);
    EXPECT_EQ(checks(), QList<bool>({true, false, true})) << "other columns only select";
    w->bnUpdate->click();
    EXPECT_EQ(w->lbAuswertungSumme->text(), "Summe: 5,00 €");
    EXPECT_EQ(itemTexts()[1], "Büro\x01" "0");
    EXPECT_EQ(w->BarChart1->Bars().size(), 2);
    EXPECT_EQ(column(w->sgResult, 3), QStringList({"Auto", "Telefon"}));
    clickCell(grid, 2, 0);
    EXPECT_EQ(checks(), QList<bool>({true, true, true}));

    // The title row, and a row below the last item, change nothing.
    grid->setCurrentCell(0, 0);
    w->sgKatResultClick();
    EXPECT_EQ(checks(), QList<bool>({true, true, true}));
    KatList->Delete(KatList->IndexOf(QStringLiteral("Telefon")));
    w->bnBuchung->click();
    w->bnAusw->click();
    ASSERT_EQ(w->lbKatWahl.size(), 2);
    ASSERT_EQ(grid->rowCount(), 4);
    clickCell(grid, 3, 0);
    EXPECT_EQ(checks(), QList<bool>({true, true}));
}

// What the cells show: the check glyph, the name, the amount with two
// decimals and two blanks; the result amount without thousands separators
// and with the euro sign; a long text shortened with "...".
TEST_F(AuswertungPage, CellDrawing)
{
    const QString longText = QStringLiteral("Sehr langer Buchungstext, der nicht in die Spalte passt, "
                                            "wie breit sie auch ist");
    startWith({booking("01.03.2010", "Auto", "1,00", "1234,5", longText),
               booking("02.03.2010", "Büro", "2,00", "-3,456"),
               booking("03.03.2010", "Büro", "2,00", "drei")},
              {"Auto", "Büro"});
    Tfrm_Main *w = window();
    choose(w->cbTime, "Ganzer Zeitraum");
    w->lbKatWahl[1].Checked = false;
    ASSERT_EQ(cell(w->sgResult, 3, 4), "") << "no number: not set";

    // What a cell drawing painted: its texts in order and its images.
    struct Drawn
    {
        QStringList texts;
        int pixmaps = 0;
    };
    const auto draw = [](const auto &drawCell, int col, int row, int width) {
        RecordingCanvas canvas(2000, 2000);
        {
            QPainter painter(&canvas);
            drawCell(&painter, col, row, QRect(10, 20, width, 19));
        }
        return Drawn{canvas.textStrings(), canvas.pixmaps};
    };
    const auto kat = [w](QPainter *p, int c, int r, const QRect &rect) { w->sgKatResultDrawCell(p, c, r, rect, false); };
    const auto res = [w](QPainter *p, int c, int r, const QRect &rect) { w->sgResultDrawCell(p, c, r, rect, false); };

    EXPECT_EQ(draw(kat, 0, 1, 67).pixmaps, 1);
    EXPECT_EQ(draw(kat, 1, 1, 200).texts.join(""), "Auto");
    EXPECT_EQ(draw(kat, 2, 1, 117).texts.join(""), "1234,50  ");
    EXPECT_EQ(draw(kat, 2, 2, 117).texts.join(""), "-3,46  ");
    EXPECT_EQ(draw(kat, 2, 3, 117).texts.size(), 0) << "beyond the items";

    EXPECT_EQ(draw(res, 4, 1, 115).texts.join(""), QStringLiteral("1234,50 \u20AC "));
    EXPECT_EQ(draw(res, 4, 2, 115).texts.join(""), QStringLiteral("-3,46 \u20AC "));
    EXPECT_EQ(draw(res, 4, 3, 115).texts.join(""), QStringLiteral("0,00 \u20AC ")) << "an empty amount cell";
    EXPECT_EQ(draw(res, 4, 0, 115).texts.join(""), "Summe");
    const QString shortened = draw(res, 2, 1, 120).texts.join("");
    EXPECT_TRUE(shortened.endsWith("...")) << shortened.toStdString();
    EXPECT_LT(shortened.size(), longText.size());
    w->sgResult->setColumnWidth(2, 2000);
    EXPECT_EQ(draw(res, 2, 1, 2000).texts.join(""), longText);

    // The glyphs themselves: a blue tick when checked, none when not.
    const auto glyph = [w](int row) {
        QImage image(67, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        w->sgKatResultDrawCell(&painter, 0, row, QRect(0, 0, 67, 20), false);
        painter.end();
        bool blue = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 67; ++x)
                blue = blue || image.pixelColor(x, y) == QColor(0, 0, 255);
        return blue;
    };
    EXPECT_TRUE(glyph(1));
    EXPECT_FALSE(glyph(2));
}

// "Gehe zu Eintrag" selects the booking of the result row in the booking
// list, in either sort direction; a part of a split booking leads to the
// split booking; the title row and a booking no longer listed do nothing.
TEST_F(AuswertungPage, GoToBooking)
{
    const QString split = part({"Marken", "Büro:Porto", "2,00", "2,00", "0,00", "0", "", ""});
    startWith({booking("01.03.2010", "Auto", "1,00", "1,00", "erste"),
               booking("02.03.2010", "Büro", "2,00", "2,00", "zweite"),
               row({{"Datum", "03.03.2010"}, {"Kategorie", "Splittbuchung"}, {"Aus", "2,00"}, {"Netto", "2,00"},
                    {"Splittbuchung", split}}),
               booking("04.03.2010", "Auto", "4,00", "4,00", "vierte")},
              kats);
    Tfrm_Main *w = window();
    choose(w->cbTime, "Ganzer Zeitraum");
    ASSERT_EQ(resultRows(), 5);
    ASSERT_EQ(column(w->sgResult, 2), QStringList({"erste", "zweite", "Marken", "vierte"}));

    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        DownSort = down;
        for (int r = 1; r <= 4; ++r) {
            w->bnAusw->click();
            selectResult(r);
            w->MenuItem2->trigger();
            EXPECT_EQ(w->ActivePageCaption(), "Buchungen");
            const int shown = SortIndex->Objects(GetListPos(w->sgBill->Row()));
            EXPECT_EQ(shown, datalink(r)) << r;
            EXPECT_EQ(shown, r - 1);
        }
    }

    w->bnAusw->click();
    w->sgBill->SetRow(0);
    selectResult(0);
    w->MenuItem2->trigger();
    EXPECT_EQ(w->ActivePageCaption(), "Auswertung") << "the title row";

    // The last booking gone from the list: its row leads nowhere.
    DataList->Data.removeLast();
    w->SetSortedList(QStringLiteral("Datum"));
    w->sgBill->SetRowCount(SortIndex->Count());
    selectResult(4);
    w->MenuItem2->trigger();
    EXPECT_EQ(w->ActivePageCaption(), "Auswertung");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The chart as a BMP file: any extension becomes ".bmp", none gets it;
// Cancel writes nothing; a file that cannot be written shows the error.
// "Kopieren" puts the same picture on the clipboard.
TEST_F(AuswertungPage, ChartImage)
{
    startWith({booking("01.03.2010", "Auto", "1,00", "10,00"), booking("02.03.2010", "Büro", "2,00", "-4,00")},
              kats);
    Tfrm_Main *w = window();
    const QImage shown = chartOfWholePeriod();
    ASSERT_GT(w->BarChart1->width(), 100);
    EXPECT_EQ(shown.size(), w->BarChart1->size());

    const QString folder = env.root();
    struct Case
    {
        const char *chosen, *written;
    };
    const Case cases[] = {{"/grafik.png", "/grafik.bmp"}, {"/ohne", "/ohne.bmp"}, {"/schon.bmp", "/schon.bmp"}};
    for (const Case &c : cases) {
        dialogs.fileAnswers = {folder + QString::fromLatin1(c.chosen)};
        w->SpeedButton8->click();
        EXPECT_EQ(dialogs.lastFilter, "Bitmap-Datei (*.bmp)|*.bmp");
        QImage written;
        ASSERT_TRUE(written.load(folder + QString::fromLatin1(c.written), "BMP")) << c.written;
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), shown) << c.written;
    }
    EXPECT_FALSE(QFile::exists(folder + "/grafik.png"));

    const int files = int(QDir(folder).entryList(QDir::Files).size());
    dialogs.fileAnswers = {QString()};
    w->SpeedButton8->click();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), files);
    EXPECT_TRUE(dialogs.errors().isEmpty());

    dialogs.fileAnswers = {folder + "/fehlt/grafik.bmp"};
    w->SpeedButton8->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains("grafik.bmp"));

    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    w->bnChartKopie->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// Every bar keeps its palette colour and has a thin dark outline, so that
// the second bar, white on the white chart, shows as clearly as the first.
TEST_F(AuswertungPage, BarsHaveADarkOutline)
{
    startWith({booking("01.03.2010", "Auto", "10,00", "10,00"), booking("02.03.2010", "Büro", "10,00", "10,00")},
              kats);
    Tfrm_Main *w = window();
    const QImage chart = chartOfWholePeriod();
    ASSERT_EQ(w->BarChart1->Bars().size(), 2);
    const QColor moneyGreen(192, 220, 192);
    EXPECT_EQ(w->BarChart1->Bars()[0].Color, moneyGreen);
    EXPECT_EQ(w->BarChart1->Bars()[1].Color, QColor(Qt::white));

    // The first bar's face, found by its colour; the second lies below it,
    // as long.
    QRect first;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            if (chart.pixelColor(x, y) == moneyGreen)
                first |= QRect(x, y, 1, 1);
    ASSERT_FALSE(first.isEmpty());
    const auto dark = [&](int X, int Y) {
        const QColor c = chart.pixelColor(X, Y);
        return c.red() < 128 && c.green() < 128 && c.blue() < 128;
    };
    const int x = first.center().x();
    EXPECT_TRUE(dark(x, first.top() - 1));
    EXPECT_TRUE(dark(x, first.bottom() + 1));
    EXPECT_TRUE(dark(first.left() - 1, first.center().y()));
    EXPECT_TRUE(dark(first.right() + 1, first.center().y()));

    // Down the middle of the white bar: the top edge of its depth, the top
    // and the bottom of its face, white inside.
    QList<int> edges;
    for (int y = first.bottom() + 2; y < chart.height(); ++y)
        if (dark(x, y) && !dark(x, y - 1))
            edges << y;
    ASSERT_EQ(edges.size(), 3) << "outline lines across the white bar";
    EXPECT_EQ(chart.pixelColor(x, (edges[1] + edges[2]) / 2), QColor(Qt::white));
    const int middle = (edges[1] + edges[2]) / 2;
    EXPECT_TRUE(dark(first.left() - 1, middle)) << "left edge";
    EXPECT_TRUE(dark(first.right() + 1, middle)) << "right edge";
}

// The result grid takes half the tab's height; widening the window widens
// column 1 of the category grid and column 2 of the result grid only.
TEST_F(AuswertungPage, LayoutFollowsTheWindow)
{
    startWith({booking("01.03.2010", "Auto", "1,00", "1,00")}, kats);
    Tfrm_Main *w = window();
    w->bnUpdate->click();
    for (const QSize size : {QSize(900, 600), QSize(1300, 800), QSize(650, 471)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->sgResult->height(), w->TabSheet1->height() / 2);
        EXPECT_EQ(w->sgKatResult->columnWidth(1),
                  qMax(0, w->sgKatResult->viewport()->width() - 67 - 117 - 5));
        EXPECT_EQ(w->sgResult->columnWidth(2),
                  qMax(0, w->sgResult->viewport()->width() - 66 - 74 - 341 - 115 - 5));
        EXPECT_EQ(w->sgKatResult->columnWidth(0), 67);
        EXPECT_EQ(w->sgResult->columnWidth(3), 341);
    }
}

// The lists change only through their drop-down lists: the wheel and the
// arrow keys leave the item, so the page never shows a choice it has not
// evaluated.
TEST_F(AuswertungPage, ChoicesOnlyThroughTheList)
{
    startWith({}, kats);
    Tfrm_Main *w = window();
    w->cbTime->setFocus();
    QTest::keyClick(w->cbTime, Qt::Key_Down);
    EXPECT_EQ(w->cbTime->currentText(), "Aktuelles Jahr");
    w->cbTime->hidePopup();
    QWheelEvent wheel(QPointF(5, 5), w->cbTime->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w->cbTime, &wheel);
    EXPECT_EQ(w->cbTime->currentText(), "Aktuelles Jahr");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The page with the evaluation of the golden file, to look at, written
// into the test's temporary folder:
// tst_reports_auswertung --gtest_also_run_disabled_tests --gtest_filter='*Grab*'
TEST_F(AuswertungPage, DISABLED_Grab)
{
    TestEnvironment::writeFile(documents() + QStringLiteral("/Quittoria.qto"),
                               TestEnvironment::readFile(FixturePath(QStringLiteral("auswertung_2012.qto"))));
    startProgram();
    KatList->SetStrings({"Büro", "Büro:Porto", "Büro:Papier", "Fahrzeug", "Fahrzeug:Benzin", "Fahrzeug:Wartung",
                         "Telefon", "Werbung"});
    Tfrm_Main *w = window();
    w->resize(980, 640);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->bnAusw->click();
    QTest::qWait(50);
    saveGrab(w, QStringLiteral("Auswertung_vor_dem_ersten_Lauf.png"));
    w->bnUpdate->click();
    w->lbKatWahl[3].Checked = false;
    QTest::qWait(50);
    saveGrab(w, QStringLiteral("Auswertung.png"));
    w->PageControl1->setCurrentIndex(1);
    w->lbKatWahl[3].Checked = true;
    w->bnUpdate->click();
    QTest::qWait(50);
    saveGrab(w, QStringLiteral("Diagramm.png"));
    choose(w->cbKat, "Büro");
    QTest::qWait(50);
    saveGrab(w->BarChart1, QStringLiteral("Diagramm_Buero.png"));
    w->cbTime->showPopup();
    QTest::qWait(50);
    saveGrab(w, QStringLiteral("Zeitraum.png"));
    saveGrab(w->cbTime->view(), QStringLiteral("Zeitraum_Liste.png"));
    w->cbTime->hidePopup();
}
