// Split bookings: the split dialog and the main window's commands that
// open it, worked with QTest in the temporary world.
#include "tests/bookings/SplitFixture.h"

#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/BelegCalc.h"
#include "bookings/THeaderGrid.h"
#include "reports/TDateTextEdit.h"
#include "tests/support/Keyboard.h"

#include <QAction>
#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString Mismatch = QStringLiteral(
    "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!");

class SplittDialogTest : public SplitFixture
{
protected:
    // Three earlier bookings: IDs up to 4, voucher numbers up to 12.
    QStringList threeBookings() const
    {
        return {row({{"Beleg", "7"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Porto"},
                     {"Aus", "10,00"}, {"ID", "2"}}),
                row({{"Beleg", "12"}, {"Datum", "10.03.2011"}, {"Buchungstext", "Bahn"},
                     {"Aus", "5,50"}, {"ID", "4"}}),
                row({{"Beleg", "9"}, {"Datum", "10.02.2011"}, {"Buchungstext", "Zeitung"},
                     {"Aus", "2,00"}, {"ID", "3"}})};
    }
};

} // namespace

// The road of a new split booking, for the sums that close the dialog and
// those that keep it open: the messages, the sum field, the stored row.
TEST_F(SplittDialogTest, SumsDecideWhetherOkCloses)
{
    struct Case
    {
        const char *name;
        QString summe;            // typed before the parts are added
        QStringList gross;        // one part per amount
        bool clearSumme;          // the sum field emptied before OK
        QStringList messages;     // shown by OK
        bool closes;
        QString summeAfterOk;     // the sum field after OK
    };
    const Case cases[] = {
        {"100 = 30 + 70", "100,00", {"30,00", "70,00"}, false, {}, true, "100,00"},
        {"100 != 30 + 69,99", "100,00", {"30,00", "69,99"}, false, {Mismatch}, false, "100,00"},
        {"empty sum is filled", "1", {"30,00", "70,00"}, true, {}, true, "100"},
        {"parts summing to 0", "1", {"30,00", "-30,00"}, false, {}, false, "1"},
        {"one part only", "100,00", {"100,00"}, false,
         {"Bitte geben Sie mehrere Einzelbuchungen an."}, false, "100,00"},
        {"sum that is no number", "1b", {"30,00", "70,00"}, false, {"„1b“ ist keine gültige Zahl."}, false, "1b"},
        // A decimal point typed out of habit is no thousand times the sum.
        {"decimal point out of habit", "0.100", {"30,00", "70,00"}, false,
         {"„0.100“ ist keine gültige Zahl."}, false, "0.100"},
        {"sum too large, named as typed", "1.000.000.000.000.000,00", {"30,00", "70,00"}, false,
         {"„1.000.000.000.000.000,00“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das Programm "
          "nicht mehr auf den Cent genau rechnen."},
         false, "1.000.000.000.000.000,00"},
    };
    start(threeBookings());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        const QStringList before = DataList->Data;
        const qint32 maxBefore = MaxBookingID;
        const QString beleg = QString::number(NextBelegNr());
        int result = mrNone;
        answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
            EXPECT_EQ(d->windowTitle(), "Neue Splittbuchung...");
            fillHead(d, c.summe);
            for (const QString &gross : c.gross)
                addPart(d, {"Teil " + gross, "Büro", gross});
            if (c.clearSumme)
                d->edSumme->clear();
            d->bnOK->click();
            EXPECT_EQ(d->edSumme->text(), c.summeAfterOk);
            result = d->result();
            if (!c.closes) {
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(result, 0);
                d->bnEsc->click();
            }
        });
        QTest::mouseClick(window()->bnSplittbuchung, Qt::LeftButton);
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_TRUE(dialogs.errors().isEmpty());

        if (!c.closes) {
            EXPECT_EQ(DataList->Data, before);
            continue;
        }
        EXPECT_EQ(result, mrOK);
        ASSERT_EQ(DataList->Data.size(), before.size() + 1);
        const int r = int(before.size());
        EXPECT_EQ(value("Aus", r), "100,00");
        EXPECT_EQ(value("Kategorie", r), "Splittbuchung");
        EXPECT_EQ(value("Buchungstext", r), "Einkauf");
        EXPECT_EQ(value("Empfaenger", r), "Elektromarkt");
        EXPECT_EQ(value("Beleg", r), beleg) << "the next voucher number";
        EXPECT_EQ(value("ID", r), QString::number(maxBefore + 1));
        EXPECT_EQ(MaxBookingID, maxBefore + 1);
        // Without a rate the net amount is the gross one and the VAT 0,00.
        EXPECT_EQ(value("Splittbuchung", r),
                  N("Teil 30,00^Büro:^30,00^30,00^0,00^^^$Teil 70,00^Büro:^70,00^70,00^0,00^^^"));
        EXPECT_EQ(value("Netto", r), "100,00");
        EXPECT_EQ(value("MWSt", r), "0,00");
        EXPECT_EQ(selectedRow(), r);
        EXPECT_EQ(fileRows(dataFile()), DataList->Data) << "saved at once";
    }
}

// The payee combo opens its list while the user types, the first payee that
// begins with the text marked; Enter takes it, and a new name stays as typed.
TEST_F(SplittDialogTest, PayeeListOpensWhileTyping)
{
    TestEnvironment::writeFile(documents() + "/Empfaenger.dat", "Post\nBahn\nPorto-Shop\n");
    start(threeBookings());
    answer<Tf_Splittbuchung>([](Tf_Splittbuchung *d) {
        QComboBox *combo = d->cbSplittEmpfaenger;
        QAbstractItemView *list = combo->completer()->popup();
        Activate(d);
        Focus(combo);
        EXPECT_FALSE(list->isVisible());
        TypeKeys("po");
        EXPECT_TRUE(list->isVisible()) << "the list opens while typing";
        EXPECT_EQ(list->currentIndex().data().toString(), "Porto-Shop");
        EXPECT_EQ(combo->currentText(), "po") << "typing goes on in the field";
        TypeKeys("s");
        EXPECT_EQ(list->currentIndex().data().toString(), "Post");
        TypeKeys("\n");
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(combo->currentText(), "Post");
        EXPECT_TRUE(d->isVisible()) << "Enter took the payee, not the dialog's OK";

        Focus(combo);
        TypeKeys("\bNeu & Co\t");
        EXPECT_EQ(combo->currentText(), "Neu & Co");
        EXPECT_FALSE(list->isVisible());
        d->bnEsc->click();
    });
    window()->bnSplittbuchungClick();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// What the booking dialog gets for each new single booking: the rest in
// its caption, the voucher number and date locked, the payee locked once
// known; the sum label before and after.
TEST_F(SplittDialogTest, NextPartShowsTheRestAndLocksTheHead)
{
    start(threeBookings());
    {
        const Tf_Splittbuchung unshown(window());
        EXPECT_EQ(unshown.lbSumme->text(), "-");
        EXPECT_FALSE(unshown.bnAdd->isEnabled());
    }
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        EXPECT_EQ(d->focusWidget(), d->edInhalt);
        EXPECT_EQ(d->lbSumme->text(), "0,00 €");
        EXPECT_EQ(d->edBeleg->text(), "13");
        d->edBeleg->setText("A-7");
        d->dtp->SetDate(QDate(2011, 2, 15));
        d->edSumme->setText("100,00");
        EXPECT_TRUE(d->bnAdd->isEnabled());
        EXPECT_EQ(d->lbSumme->text(), "0,00 € (Differenz: 0,00)");

        // No payee yet: the booking dialog's payee is free and comes back.
        answer<Tf_Beleg>(
            [](Tf_Beleg *f) {
                EXPECT_EQ(f->windowTitle(), "Neue Ausgabe buchen... (Splittbuchung), Rest = 100,00");
                EXPECT_EQ(f->edBeleg->text(), "A-7");
                EXPECT_FALSE(f->edBeleg->isEnabled());
                EXPECT_FALSE(f->dtp->isEnabled());
                EXPECT_TRUE(f->cbEmpfaenger->isEnabled());
                EXPECT_TRUE(f->bnAtt->isHidden());
                fillPart(f, {"Toner", "Büro", "30,00", "19", "Drucker"});
                f->cbEmpfaenger->setEditText("Elektromarkt");
                f->bnOK->click();
            },
            true);
        d->bnAdd->click();
        EXPECT_EQ(d->cbSplittEmpfaenger->currentText(), "Elektromarkt");
        EXPECT_EQ(d->Lines(), (TEinzelbuchungen{{"Toner", "Büro:Drucker", "30,00", "25,21", "4,79",
                                                 "19", "", ""}}));
        EXPECT_EQ(d->lbSumme->text(), "30,00 € (Differenz: 70,00)");

        // The next one: the rest, and the payee locked; Cancel adds nothing.
        answer<Tf_Beleg>(
            [](Tf_Beleg *f) {
                EXPECT_EQ(f->windowTitle(), "Neue Ausgabe buchen... (Splittbuchung), Rest = 70,00");
                EXPECT_EQ(f->cbEmpfaenger->currentText(), "Elektromarkt");
                EXPECT_FALSE(f->cbEmpfaenger->isEnabled());
                fillPart(f, {"Buch", "Literatur", "70,00"});
                f->bnESC->click();
            },
            true);
        d->bnAdd->click();
        EXPECT_EQ(d->Lines().size(), 1);
        d->bnEsc->click();
    });
    window()->bnSplittbuchungClick();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(DataList->Data.size(), 3) << "Cancel stores nothing";
}

// The pop-up's delete: the second of three leaves the first and third
// whole; the only one leaves one empty row.
TEST_F(SplittDialogTest, DeletingSingleBookings)
{
    start({});
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        fillHead(d, "60,00");
        for (const char *gross : {"10,00", "20,00", "30,00"})
            addPart(d, {QString("Teil ") + gross, "Büro", gross, "19", "Papier",
                        "Aufwendungen für Telekommunikation", "3"});
        const TEinzelbuchungen three = d->Lines();
        ASSERT_EQ(three.size(), 3);
        for (const TEinzelbuchung &cells : three)
            for (const QString &cell : cells)
                EXPECT_FALSE(cell.isEmpty());

        d->sgSplitt->selectRow(1);
        d->Einzelbuchunglschen1->trigger();
        EXPECT_EQ(d->Lines(), (TEinzelbuchungen{three[0], three[2]}));
        EXPECT_EQ(d->lbSumme->text(), "40,00 € (Differenz: 20,00)");

        d->Einzelbuchunglschen1->trigger();
        EXPECT_EQ(d->Lines(), (TEinzelbuchungen{three[0]}));
        d->Einzelbuchunglschen1->trigger();
        EXPECT_EQ(d->sgSplitt->rowCount(), 1);
        EXPECT_EQ(d->Lines(), (TEinzelbuchungen{TEinzelbuchung()}));
        EXPECT_EQ(d->lbSumme->text(), "0,00 € (Differenz: 0,00)");
        d->bnEsc->click();
    });
    window()->bnSplittbuchungClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// After OK the new split booking is the selected row, in every sort order
// and direction, and takes the next ID.
TEST_F(SplittDialogTest, NewSplitBookingIsSelectedWhateverTheSortOrder)
{
    struct Case
    {
        const char *field;
        bool down;
    };
    const Case cases[] = {{"Datum", true}, {"Datum", false}, {"Aus", true},
                          {"Buchungstext", false}, {"Beleg", true}};
    start(threeBookings());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.down ? " down" : " up"));
        SortField = QString::fromLatin1(c.field);
        DownSort = c.down;
        window()->SetSortedList(SortField);
        window()->sgBill->SetRow(0);
        const qint32 maxBefore = MaxBookingID;
        answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
            fillHead(d, "3,00");
            d->dtp->SetDate(QDate(2011, 2, 15));
            addPart(d, {"A", "Büro", "1,00"});
            addPart(d, {"B", "Büro", "2,00"});
            d->bnOK->click();
        });
        window()->bnSplittbuchungClick();
        const int r = int(DataList->Data.size()) - 1;
        EXPECT_EQ(value("Kategorie", r), "Splittbuchung");
        EXPECT_EQ(window()->sgBill->RowCount(), SortIndex->Count());
        EXPECT_EQ(selectedRow(), r);
        EXPECT_EQ(window()->osb1->Caption(),
                  QString(" Buchung %1 von %2").arg(window()->sgBill->Row() + 1).arg(DataList->Data.size()))
            << "the position panel names it";
        EXPECT_EQ(value("ID", r), QString::number(maxBefore + 1));
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// With the list sorted by "Bestand" (its title clicked), every command that
// changes the balances leaves the rows in the order of the new ones: a new
// split booking, an edited one and a delete. A credit note among the
// bookings lets the order of the balances differ from the order by date.
TEST_F(SplittDialogTest, ListSortedByBestandFollowsTheNewBalances)
{
    start({row({{"Beleg", "1"}, {"Datum", "01.01.2011"}, {"Buchungstext", "Drucker"}, {"Aus", "50,00"},
                {"ID", "1"}}),
           row({{"Beleg", "2"}, {"Datum", "03.01.2011"}, {"Buchungstext", "Gutschrift"}, {"Aus", "-15,00"},
                {"ID", "2"}})});
    window()->resize(1100, 600);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QHeaderView *titles = window()->sghc1->horizontalHeader();
    int bestandColumn = -1;
    for (int col = 0; col < window()->sghc1->columnCount(); ++col)
        if (window()->sghc1->Title(col) == "Bestand")
            bestandColumn = col;
    ASSERT_GE(bestandColumn, 0);
    const QPoint title(titles->sectionViewportPosition(bestandColumn) + titles->sectionSize(bestandColumn) / 2,
                       titles->height() / 2);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, title);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(SortField, "Bestand");
    ASSERT_TRUE(DownSort);
    // The balances top to bottom, as the list shows them.
    const auto shownBestand = [this] {
        QStringList values;
        for (int r = 0; r < window()->sgBill->RowCount(); ++r)
            values << value("Bestand", SortIndex->Objects(GetListPos(r)));
        return values;
    };
    EXPECT_EQ(shownBestand(), (QStringList{"-35,00", "-50,00"}));

    // A split booking of 20,00 between the two: -50, -70, -55 by date.
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        fillHead(d, "20,00");
        d->dtp->SetDate(QDate(2011, 1, 2));
        addPart(d, {"Papier", "Büro", "5,00"});
        addPart(d, {"Toner", "Büro", "15,00"});
        d->bnOK->click();
    });
    QTest::mouseClick(window()->bnSplittbuchung, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(shownBestand(), (QStringList{"-50,00", "-55,00", "-70,00"})) << "a new split booking";
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Bestand"));
    EXPECT_EQ(selectedRow(), 2);

    // Moved after the credit note: -50, -35, -55 by date.
    answer<Tf_Splittbuchung>([](Tf_Splittbuchung *d) {
        Activate(d);
        Focus(d->dtp);
        TypeKeys("4.1.11");
        d->bnOK->click();
    });
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(value("Datum", 2), "04.01.2011");
    EXPECT_EQ(shownBestand(), (QStringList{"-35,00", "-50,00", "-55,00"})) << "an edited split booking";
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Bestand"));
    EXPECT_EQ(selectedRow(), 2);

    // The booking of 50,00 goes: +15 and -5 by date.
    selectRow(0);
    dialogs.boxAnswers << mrYes;
    QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(shownBestand(), (QStringList{"-5,00", "15,00"})) << "a delete";
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Bestand"));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// "In Splittbuchung umwandeln": nothing for a booking without Aus; Cancel
// leaves a normal booking as it was; OK makes it a split booking that
// keeps its ID, attachments and every field not written.
TEST_F(SplittDialogTest, ConvertingANormalBooking)
{
    const QString bilder = "/belege/7.jpg" + QString(QChar(3)) + "/belege/7b.jpg";
    start({row({{"Datum", "05.01.2011"}, {"Buchungstext", "Notiz"}, {"ID", "5"}}),
           row({{"Beleg", "7"}, {"Datum", "01.03.2011"}, {"Kategorie", "Büro:Drucker"},
                {"Buchungstext", "Drucker"}, {"Aus", "100,00"}, {"Netto", "84,03"}, {"MWSt", "15,97"},
                {"MWStProz", "19"}, {"ID", "7"}, {"AfA", "5"}, {"Bildliste", bilder},
                {"Empfaenger", "Elektromarkt"}})});
    const QStringList before = DataList->Data;

    selectRow(0);
    window()->MenuItem10->trigger();
    EXPECT_TRUE(dialogs.texts("modal").isEmpty()) << "no Aus: nothing opens";

    selectRow(1);
    answer<Tf_Splittbuchung>([](Tf_Splittbuchung *d) {
        EXPECT_EQ(d->windowTitle(), "Splittbuchung bearbeiten...");
        EXPECT_EQ(d->edInhalt->text(), "Drucker");
        EXPECT_EQ(d->edSumme->text(), "100,00");
        EXPECT_EQ(d->edBeleg->text(), "7");
        EXPECT_EQ(d->dtp->Date(), QDate(2011, 3, 1));
        EXPECT_EQ(d->cbSplittEmpfaenger->currentText(), "Elektromarkt");
        EXPECT_EQ(d->Lines(), (TEinzelbuchungen{TEinzelbuchung()}));
        d->bnEsc->click();
    });
    window()->MenuItem10->trigger();
    EXPECT_EQ(DataList->Data, before);

    answer<Tf_Splittbuchung>([this](Tf_Splittbuchung *d) {
        addPart(d, {"Drucker", "Büro", "70,00", "", "Drucker"});
        addPart(d, {"Toner", "Büro", "30,00"});
        d->bnOK->click();
        EXPECT_EQ(d->result(), mrOK);
    });
    window()->MenuItem10->trigger();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(DataList->Data[0], before[0]);
    EXPECT_EQ(value("ID", 1), "7");
    EXPECT_EQ(value("Bildliste", 1), bilder);
    EXPECT_EQ(value("AfA", 1), "5");
    EXPECT_EQ(value("Kategorie", 1), "Splittbuchung");
    EXPECT_EQ(value("EUER", 1), "Splitt");
    EXPECT_EQ(value("MWStProz", 1), "Splitt");
    EXPECT_EQ(value("Aus", 1), "100,00");
    EXPECT_EQ(value("Netto", 1), "100,00");
    EXPECT_EQ(value("Splittbuchung", 1),
              N("Drucker^Büro:Drucker^70,00^70,00^0,00^^^$Toner^Büro:^30,00^30,00^0,00^^^"));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(fileRows(dataFile()), DataList->Data);

    // From now on the edit command opens it in the split dialog.
    answer<Tf_Splittbuchung>([](Tf_Splittbuchung *d) {
        EXPECT_EQ(d->windowTitle(), "Splittbuchung bearbeiten...");
        EXPECT_EQ(d->Lines().size(), 2);
        d->bnEsc->click();
    });
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A split booking edited to another date moves to its place in the list's
// order and stays selected; the balances run by the new date.
TEST_F(SplittDialogTest, EditedDateMovesTheBookingAndItsBalance)
{
    QStringList rows = threeBookings();
    rows << row({{"Beleg", "8"}, {"Datum", "15.01.2011"}, {"Kategorie", "Splittbuchung"},
                 {"Buchungstext", "Einkauf"}, {"Aus", "3,00"}, {"Empfaenger", "Markt"},
                 {"Splittbuchung", N("A^X:^1,00^1,00^0,00^^^$B^Y:^2,00^2,00^0,00^^^")}, {"ID", "5"}});
    start(rows);
    ASSERT_EQ(SortField, "Datum");
    ASSERT_TRUE(DownSort);
    selectRow(3);
    window()->sgBillClick();
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 2 von 4");
    answer<Tf_Splittbuchung>([](Tf_Splittbuchung *d) {
        Activate(d);
        Focus(d->dtp);
        TypeKeys("20.3.11");
        d->bnOK->click();
        EXPECT_EQ(d->result(), mrOK);
    });
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(value("Datum", 3), "20.03.2011");
    EXPECT_TRUE(IsCurrentSortIndex(*SortIndex, *DataList, "Datum")) << "in date order again";
    EXPECT_EQ(SortIndex->IndexOfObject(3), 3) << "the last booking by date";
    EXPECT_EQ(selectedRow(), 3);
    EXPECT_EQ(window()->osb1->Caption(), " Buchung 4 von 4") << "where it stands now";
    // Porto 10.01., Zeitung 10.02., Bahn 10.03., the split booking 20.03.
    EXPECT_EQ(value("Bestand", 0), "-10,00");
    EXPECT_EQ(value("Bestand", 2), "-12,00");
    EXPECT_EQ(value("Bestand", 1), "-17,50");
    EXPECT_EQ(value("Bestand", 3), "-20,50");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A part's text with a line break is stored with #2, shows the break again
// when the part is edited, and OK without changes stores the same text;
// a sub category the lists lack is offered for editing.
TEST_F(SplittDialogTest, LineBreakInAPartRoundTrips)
{
    const QString parts = N("Zeile 1%Zeile 2^Büro:^30,00^25,21^4,79^19^^"
                            "$Benzin^Kfz:Tanken^70,00^58,82^11,18^19^Gewerbesteuer^3");
    start({row({{"Beleg", "4"}, {"Datum", "01.03.2011"}, {"Kategorie", "Splittbuchung"},
                {"Buchungstext", "Einkauf"}, {"Aus", "100,00"}, {"Netto", "84,03"},
                {"MWSt", "15,97"}, {"MWStProz", "Splitt"}, {"EUER", "Splitt"}, {"ID", "2"},
                {"Splittbuchung", parts}, {"Empfaenger", "Elektromarkt"}})});
    const qint32 maxBefore = MaxBookingID;
    answer<Tf_Splittbuchung>([this](Tf_Splittbuchung *d) {
        d->sgSplitt->selectRow(0);
        answer<Tf_Beleg>(
            [](Tf_Beleg *f) {
                EXPECT_EQ(f->windowTitle(), "Ausgabe bearbeiten... (Splittbuchung)");
                EXPECT_EQ(f->edBuchung->Text(), "Zeile 1\r\nZeile 2");
                EXPECT_EQ(f->cbKat->currentText(), "Büro");
                EXPECT_EQ(f->cbUKat->currentText(), "");
                EXPECT_EQ(f->edBetrag->text(), "30,00");
                EXPECT_EQ(f->cbMWStProz->currentText(), "19");
                EXPECT_EQ(f->cbEUR->currentIndex(), -1);
                EXPECT_EQ(f->dtp->Date(), QDate(2011, 3, 1));
                EXPECT_FALSE(f->cbEmpfaenger->isEnabled());
                f->bnOK->click();
            },
            true);
        // A double click as the mouse makes it: press, release, then the
        // double click (QTest sends the last alone).
        const QPoint cell = d->sgSplitt->visualRect(d->sgSplitt->model()->index(0, 0)).center();
        QTest::mouseClick(d->sgSplitt->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(d->sgSplitt->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_EQ(dialogs.texts("modal").size(), 2) << "the split dialog and the first part";

        answer<Tf_Beleg>(
            [](Tf_Beleg *f) {
                EXPECT_EQ(f->cbKat->currentText(), "Kfz");
                EXPECT_EQ(f->cbUKat->currentText(), "Tanken");
                EXPECT_GE(f->cbUKat->findText("Tanken"), 0);
                EXPECT_EQ(f->cbEUR->currentText(), "Gewerbesteuer");
                EXPECT_EQ(f->cbAFA->text(), "3");
                f->bnOK->click();
            },
            true);
        d->sgSplitt->selectRow(1);
        d->Einzelbuchungbearbeiten1->trigger();
        d->bnOK->click();
    });
    window()->sgBill->SetRow(0);
    window()->Bearbeiten2->trigger();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_EQ(value("Splittbuchung", 0), parts);
    EXPECT_EQ(value("ID", 0), "2");
    EXPECT_EQ(MaxBookingID, maxBefore) << "editing takes no new ID";
}

// A gross amount that is no number never reaches the grid: the booking
// dialog refuses it as it does for a booking of its own. A stored split
// booking may still hold one: the sum label says that nothing can be
// computed, no box opens however the sum is typed, and OK is refused
// without a message until the line is corrected.
TEST_F(SplittDialogTest, GrossCellThatIsNoNumber)
{
    start({row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Einkauf"},
                {"Empfaenger", "Elektromarkt"}, {"Kategorie", "Splittbuchung"}, {"Aus", "100,00"},
                {"ID", "2"}, {"Splittbuchung", N("Teil^Büro:^zwölf^zwölf^0,00^^^$Rest^Büro:^70,00^70,00^0,00^^^")}})});
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        EXPECT_EQ(d->lbSumme->text(), "nicht berechenbar (Differenz: nicht berechenbar)");

        answer<Tf_Beleg>(
            [](Tf_Beleg *f) {
                fillPart(f, {"Neu", "Büro", "zwölf"});
                EXPECT_EQ(f->lbNetto->text(), NotComputable);
                f->bnOK->click();
                EXPECT_TRUE(f->isVisible()) << "refused";
                f->bnESC->click();
            },
            true);
        d->bnAdd->click();
        EXPECT_EQ(dialogs.errors(), QStringList{"„zwölf“ ist keine gültige Zahl."});
        EXPECT_EQ(d->Lines().size(), 2);

        Activate(d);
        Focus(d->edSumme);
        TypeKeys("\b1b\b00,00");
        EXPECT_EQ(dialogs.errors().size(), 1) << "no box while the sum is typed";
        EXPECT_EQ(d->lbSumme->text(), "nicht berechenbar (Differenz: nicht berechenbar)");
        d->bnOK->click();
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.errors().size(), 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);

        d->sgSplitt->selectRow(0);
        answer<Tf_Beleg>(
            [](Tf_Beleg *f) {
                EXPECT_EQ(f->edBetrag->text(), "zwölf");
                Activate(f);
                Focus(f->edBetrag);
                TypeKeys("30,00");
                f->bnOK->click();
            },
            true);
        d->sgSplittDblClick();
        EXPECT_EQ(d->lbSumme->text(), "100,00 € (Differenz: 0,00)");
        d->bnOK->click();
        EXPECT_EQ(d->result(), mrOK);
    });
    selectRow(0);
    QTest::mouseClick(window()->sbEdit, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    ASSERT_EQ(DataList->Data.size(), 1);
    EXPECT_EQ(value("Splittbuchung", 0), N("Teil^Büro:^30,00^30,00^0,00^^^$Rest^Büro:^70,00^70,00^0,00^^^"));
}

// The sum and the parts typed key by key, with dots that group the digits:
// the sums and the stored row hold the amounts without them. A part's
// booking dialog shows the split booking's date, not an older one.
TEST_F(SplittDialogTest, AmountsTypedWithGroupingDots)
{
    start(threeBookings());
    LastDate = QDateTime(QDate(2011, 11, 11), QTime(0, 0));
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        Activate(d);
        Focus(d->edInhalt);
        TypeKeys("Rechner\t1.499,00\t20.11.2011\t\tElektromarkt\t");
        EXPECT_EQ(d->lbSumme->text(), "0,00 € (Differenz: 0,00)");
        for (const char *gross : {"1.000,00", "499"})
            typePart(d, QStringLiteral("Teil ") + gross, QString::fromLatin1(gross), "19", [](Tf_Beleg *f) {
                EXPECT_EQ(f->dtp->Text(), "20.11.2011");
                EXPECT_FALSE(f->dtp->isEnabled());
            });
        EXPECT_EQ(d->lbSumme->text(), "1499,00 € (Differenz: 0,00)");
        d->bnOK->click();
        EXPECT_EQ(d->result(), mrOK);
        EXPECT_EQ(d->edSumme->text(), "1.499,00") << "the field keeps what was typed";
    });
    QTest::mouseClick(window()->bnSplittbuchung, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    ASSERT_EQ(DataList->Data.size(), 4);
    EXPECT_EQ(value("Aus", 3), "1499,00");
    EXPECT_EQ(value("Datum", 3), "20.11.2011");
    EXPECT_EQ(value("Splittbuchung", 3),
              N("Teil 1.000,00^:^1000,00^840,34^159,66^19^^$Teil 499^:^499^419,33^79,67^19^^"));
}

// Parts typed key by key whose gross has a third decimal: each part holds
// its gross as stored, to the cent, with the net and VAT of it, so that the
// parts add up to the sum and the row's Netto and MWSt to its Aus.
TEST_F(SplittDialogTest, PartsAddUpToTheirGrossAsStored)
{
    start(threeBookings());
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        Activate(d);
        Focus(d->edInhalt);
        TypeKeys("Einkauf\t20,00\t20.11.2011\t\tElektromarkt\t");
        for (const char *gross : {"12,345", "7,66"})
            typePart(d, QStringLiteral("Teil ") + gross, QString::fromLatin1(gross), "19");
        const TEinzelbuchungen lines = d->Lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0][ebAus], "12,34");
        EXPECT_EQ(lines[0][ebNetto], "10,37");
        EXPECT_EQ(lines[0][ebMWSt], "1,97");
        EXPECT_EQ(lines[1][ebAus], "7,66");
        EXPECT_EQ(lines[1][ebNetto], "6,44");
        EXPECT_EQ(lines[1][ebMWSt], "1,22");
        EXPECT_EQ(d->lbSumme->text(), "20,00 € (Differenz: 0,00)");
        d->bnOK->click();
        EXPECT_EQ(d->result(), mrOK);
    });
    QTest::mouseClick(window()->bnSplittbuchung, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    ASSERT_EQ(DataList->Data.size(), 4);
    EXPECT_EQ(value("Aus", 3), "20,00");
    EXPECT_EQ(value("Netto", 3), "16,81");
    EXPECT_EQ(value("MWSt", 3), "3,19");
}

// A head field that the data file cannot hold, typed key by key, keeps the
// dialog open with its message and the caret in it; the parts' booking
// dialogs leave the locked payee to the split dialog. Changed, it is stored.
TEST_F(SplittDialogTest, HeadTextsTheDataFileCannotHold)
{
    start(threeBookings());
    const QStringList before = DataList->Data;
    answer<Tf_Splittbuchung>([&](Tf_Splittbuchung *d) {
        Activate(d);
        Focus(d->edInhalt);
        TypeKeys(QStringLiteral("Einkauf\t3,00\t20.11.2011\t\tŁódź Kurier\t"));
        addPart(d, {"A", "Büro", "1,00"});
        addPart(d, {"B", "Büro", "2,00"});
        EXPECT_TRUE(dialogs.messages().isEmpty()) << "the parts are stored in the grid";
        EXPECT_EQ(d->Lines().size(), 2);
        Activate(d); // back from the parts' booking dialogs
        d->bnOK->click();
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("Das Feld „Empfänger“ enthält Zeichen, die die Datendatei nicht "
                                             "speichern kann: „Ł“, „ź“.\n\nSie nimmt nur Zeichen des "
                                             "westeuropäischen Zeichensatzes (Windows-1252) auf. Bitte ersetzen "
                                             "oder entfernen Sie diese Zeichen.")});
        EXPECT_EQ(d->result(), 0);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(HasFocus(d->cbSplittEmpfaenger));
        EXPECT_EQ(DataList->Data, before);
        Focus(d->cbSplittEmpfaenger);
        TypeKeys("Lodz Kurier");
        d->bnOK->click();
        EXPECT_EQ(d->result(), mrOK);
    });
    QTest::mouseClick(window()->bnSplittbuchung, Qt::LeftButton);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    ASSERT_EQ(DataList->Data.size(), 4);
    EXPECT_EQ(value("Empfaenger", 3), "Lodz Kurier");
    EXPECT_EQ(fileRows(dataFile()), DataList->Data);
}

// The split booking's date typed key by key, in the forms a user types it,
// is the stored Datum; Tab goes on to the voucher number in one step. A
// date that is no date keeps the dialog open with its message.
TEST_F(SplittDialogTest, DateTypedKeyByKey)
{
    struct Case
    {
        const char *typed;
        const char *stored; // nullptr: refused
    } const cases[] = {
        {"01.03.2011", "01.03.2011"}, {"1.3.2011", "01.03.2011"}, {"01.03.11", "01.03.2011"},
        {"01032011", "01.03.2011"},   {"29.02.2011", nullptr},    {"1.3.2011x", nullptr},
    };
    start(threeBookings());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.shown.clear();
        const qsizetype before = DataList->Data.size();
        answer<Tf_Splittbuchung>([this, &c](Tf_Splittbuchung *d) {
            Activate(d);
            Focus(d->dtp);
            TypeKeys(QString::fromLatin1(c.typed) + '\t');
            EXPECT_TRUE(HasFocus(d->edBeleg)) << "one Tab from the date to the voucher number";
            fillHead(d, "3,00");
            addPart(d, {"A", "Büro", "1,00"});
            addPart(d, {"B", "Büro", "2,00"});
            d->bnOK->click();
            if (!c.stored) {
                EXPECT_TRUE(d->isVisible());
                d->bnEsc->click();
            }
        });
        window()->bnSplittbuchungClick();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
        if (!c.stored) {
            EXPECT_EQ(dialogs.messages(), QStringList{"Bitte geben Sie ein gültiges Datum ein."});
            EXPECT_EQ(DataList->Data.size(), before);
            continue;
        }
        EXPECT_TRUE(dialogs.messages().isEmpty());
        ASSERT_EQ(DataList->Data.size(), before + 1);
        EXPECT_EQ(value("Datum", int(before)), c.stored);
        EXPECT_EQ(fileRows(dataFile()), DataList->Data) << "saved";
    }
}

// A split booking whose date does not convert cannot be opened: the error
// box, no dialog, nothing changed.
TEST_F(SplittDialogTest, DateThatDoesNotConvert)
{
    start({row({{"Datum", "01.02.2011"}, {"Kategorie", "Splittbuchung"}, {"Aus", "3,00"},
                {"Splittbuchung", N("A^X:^1,00^^^^^$B^Y:^2,00^^^^^")}, {"ID", "2"}})});
    DataList->SetValue("Datum", "31.02.2011", 0);
    const QStringList before = DataList->Data;
    const QByteArray file = TestEnvironment::readFile(dataFile());
    window()->sgBill->SetRow(0);
    window()->Bearbeiten2->trigger();
    EXPECT_EQ(dialogs.errors(), QStringList{"„31.02.2011“ ist kein gültiges Datum."});
    EXPECT_TRUE(dialogs.texts("modal").isEmpty());
    EXPECT_EQ(DataList->Data, before);
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), file);
}

// The save of a split booking while no file is open (after "&Schließen")
// asks for a name, as the other commands' save does; cancelled, the booking
// stays in memory once. A save that fails shows its error after the
// dialog has closed, with the booking in memory once and selected.
TEST_F(SplittDialogTest, SaveWithoutAFileNameAndSaveThatFails)
{
    start(threeBookings());
    const auto newSplit = [this](const QString &Text) {
        answer<Tf_Splittbuchung>([this, Text](Tf_Splittbuchung *d) {
            fillHead(d, "3,00");
            d->edInhalt->setText(Text);
            addPart(d, {"A", "Büro", "1,00"});
            addPart(d, {"B", "Büro", "2,00"});
            d->bnOK->click();
        });
        window()->bnSplittbuchungClick();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    };

    window()->Schliessen1->trigger();
    ASSERT_TRUE(CurrentFileName.isEmpty());
    const QString named = documents() + "/Geteilt.qto";
    dialogs.fileAnswers << documents() + "/Geteilt";
    newSplit("Erste");
    EXPECT_EQ(dialogs.texts("save").size(), 1);
    EXPECT_EQ(CurrentFileName, named);
    EXPECT_TRUE(window()->windowTitle().contains(named));
    ASSERT_EQ(DataList->Data.size(), 1);
    EXPECT_EQ(fileRows(named), DataList->Data);

    window()->Schliessen1->trigger();
    dialogs.fileAnswers << QString();
    newSplit("Zweite");
    EXPECT_EQ(dialogs.texts("save").size(), 2);
    EXPECT_TRUE(CurrentFileName.isEmpty());
    ASSERT_EQ(DataList->Data.size(), 1);
    EXPECT_EQ(value("Buchungstext", 0), "Zweite");
    EXPECT_TRUE(dialogs.errors().isEmpty());

    // A folder that does not exist cannot take the file.
    CurrentFileName = env.root() + "/fehlt/Quittoria.qto";
    newSplit("Dritte");
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(CurrentFileName)) << dialogs.errors()[0].toStdString();
    ASSERT_EQ(DataList->Data.size(), 2);
    EXPECT_EQ(value("Buchungstext", 1), "Dritte");
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(SortIndex->Count(), 2);
    EXPECT_FALSE(value("Bestand", 1).isEmpty()) << "the balances were computed";
}
