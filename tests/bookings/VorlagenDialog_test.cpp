// Booking templates: the template dialog opened from the booking dialog's
// "..." button, the search, and the template taken into the booking dialog.
#include "tests/bookings/SplitFixture.h"

#include "tests/support/Keyboard.h"

#include <QAction>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QString Miete = QStringLiteral("Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke");

class VorlagenDialogTest : public SplitFixture
{
protected:
    void SetUp() override
    {
        start({row({{"Beleg", "1"}, {"Datum", "03.01.2011"}, {"Buchungstext", "Miete Büro"},
                    {"Kategorie", "Miete:Büro"}, {"Empfaenger", "Vermieter"}, {"Aus", "500,00"},
                    {"MWStProz", "0"}, {"EUER", Miete}, {"ID", "2"}}),
               // No Aus: never offered.
               row({{"Datum", "04.01.2011"}, {"Buchungstext", "Miete Lager, Notiz"}, {"ID", "3"}}),
               row({{"Beleg", "2"}, {"Datum", "05.01.2011"}, {"Buchungstext", "Einkauf"},
                    {"Kategorie", "Splittbuchung"}, {"Empfaenger", "Elektromarkt"}, {"Aus", "100,00"},
                    {"ID", "4"},
                    {"Splittbuchung", N("Toner^Büro:Drucker^30,00^25,21^4,79^19^^"
                                        "$Zeile 1%Zeile 2^Literatur:^70,00^65,42^4,58^7^"
                                        "Fortbildung, Fachliteratur^")}})});
    }

    // Opens the template dialog from a new expense's booking dialog: Search
    // runs in it; then Take picks the hit in grid row Row (from 1), or
    // Cancel when Row is 0. Check sees the booking dialog afterwards.
    void fromNewExpense(std::function<void(Tf_vorlage *)> Search, int Row,
                        std::function<void(Tf_Beleg *)> Check, const QString &Caption = {})
    {
        answer<Tf_Beleg>([=, this](Tf_Beleg *f) {
            if (!Caption.isEmpty())
                f->setWindowTitle(Caption);
            answer<Tf_vorlage>(
                [=](Tf_vorlage *v) {
                    EXPECT_EQ(v->windowTitle(), "Buchungsvorlage aus bisheriger Buchung...");
                    EXPECT_EQ(v->parent(), f);
                    EXPECT_EQ(v->BookingType, "Ausgaben");
                    Search(v);
                    if (Row == 0) {
                        v->bnToolESC->click();
                        return;
                    }
                    v->sgfind->selectRow(Row - 1);
                    v->bnToolOK->click();
                    EXPECT_EQ(v->result(), mrOK);
                },
                true);
            f->bnVorlage->click();
            Check(f);
            f->bnESC->click();
        });
        window()->sbOutClick();
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    }

    static void search(Tf_vorlage *v, const QString &Text)
    {
        v->edFind->setText(Text);
        v->Button1->click();
    }
};

} // namespace

// An empty search finds nothing, and "Übernehmen" then does nothing;
// "Abbrechen" leaves the booking dialog as it was.
TEST_F(VorlagenDialogTest, EmptySearchFindsNothing)
{
    fromNewExpense(
        [](Tf_vorlage *v) {
            EXPECT_EQ(v->RowCount(), 1);
            v->Button1->click();
            EXPECT_EQ(v->RowCount(), 1);
            EXPECT_TRUE(v->ResultList.isEmpty());
            v->bnToolOK->click();
            EXPECT_TRUE(v->isVisible());
            EXPECT_EQ(v->result(), 0);
            v->sgfind->doubleClicked(QModelIndex());
            EXPECT_EQ(v->result(), 0);
        },
        0,
        [](Tf_Beleg *f) {
            EXPECT_TRUE(f->edBuchung->Text().isEmpty());
            EXPECT_TRUE(f->edBetrag->text().isEmpty());
        });
}

// The search ignores case; Enter in the search field starts it; a booking
// without Aus is not offered. Taking the hit fills the booking dialog: the
// category split at its colon, the EÜR line selected, the VAT recomputed.
TEST_F(VorlagenDialogTest, MieteFindsMieteBueroAndFillsTheBookingDialog)
{
    fromNewExpense(
        [](Tf_vorlage *v) {
            v->edFind->setText("miete");
            QTest::keyClick(v->edFind, Qt::Key_Return);
            EXPECT_EQ(v->ResultList,
                      QStringList{N("Miete Büro|Miete:Büro|Vermieter|500,00|0|") + Miete});
            EXPECT_EQ(v->RowCount(), 2);
            EXPECT_EQ(v->SelectedRow(), 1);
        },
        1,
        [](Tf_Beleg *f) {
            EXPECT_EQ(f->edBuchung->Text(), "Miete Büro");
            EXPECT_EQ(f->cbKat->currentText(), "Miete");
            EXPECT_EQ(f->cbUKat->currentText(), "Büro");
            EXPECT_EQ(f->cbEmpfaenger->currentText(), "Vermieter");
            EXPECT_EQ(f->edBetrag->text(), "500,00");
            EXPECT_EQ(f->cbMWStProz->currentText(), "0");
            EXPECT_EQ(f->cbEUR->currentText(), Miete);
            EXPECT_EQ(f->lbUSt->text(), "0") << "the rate handler ran last";
            EXPECT_EQ(f->lbNetto->text(), "500,00");
            EXPECT_TRUE(f->bnOK->isEnabled());
        });
}

// A split booking gives one line per single booking, in stored order, each
// under the split booking's payee with the part's own text, category (with
// its colon), amount, rate and EÜR line. Taken, the text gets its line
// break back and the VAT is recomputed; a double click takes the hit too.
TEST_F(VorlagenDialogTest, SplitBookingGivesOneLinePerPart)
{
    fromNewExpense(
        [](Tf_vorlage *v) {
            search(v, "ELEKTRO");
            EXPECT_EQ(v->ResultList,
                      (QStringList{N("Toner|Büro:Drucker|Elektromarkt|30,00|19|"),
                                   N("Zeile 1%Zeile 2|Literatur:|Elektromarkt|70,00|7|"
                                     "Fortbildung, Fachliteratur")}));
            EXPECT_EQ(v->RowCount(), 3);
        },
        2,
        [](Tf_Beleg *f) {
            EXPECT_EQ(f->edBuchung->Text(), "Zeile 1\r\nZeile 2");
            EXPECT_EQ(f->cbKat->currentText(), "Literatur");
            EXPECT_EQ(f->cbUKat->currentText(), "");
            EXPECT_EQ(f->cbEmpfaenger->currentText(), "Elektromarkt");
            EXPECT_EQ(f->edBetrag->text(), "70,00");
            EXPECT_EQ(f->cbEUR->currentText(), "Fortbildung, Fachliteratur");
            EXPECT_EQ(f->lbUSt->text(), "4,58");
            EXPECT_EQ(f->lbNetto->text(), "65,42");
        });

    // A line without EÜR line leaves the booking dialog's choice alone; a
    // double click takes the hit.
    answer<Tf_Beleg>([this](Tf_Beleg *f) {
        f->cbEUR->setCurrentIndex(3);
        const QString chosen = f->cbEUR->currentText();
        answer<Tf_vorlage>(
            [](Tf_vorlage *v) {
                search(v, "toner");
                ASSERT_EQ(v->RowCount(), 3) << "the whole split booking matches";
                const QModelIndex first = v->sgfind->model()->index(0, 0);
                const QPoint cell = v->sgfind->visualRect(first).center();
                QTest::mouseClick(v->sgfind->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(v->sgfind->viewport(), Qt::LeftButton, {}, cell);
                EXPECT_EQ(v->result(), mrOK);
            },
            true);
        f->bnVorlage->click();
        EXPECT_EQ(f->edBuchung->Text(), "Toner");
        EXPECT_EQ(f->cbUKat->currentText(), "Drucker");
        EXPECT_EQ(f->cbEUR->currentText(), chosen);
        EXPECT_EQ(f->lbUSt->text(), "4,79");
        f->bnESC->click();
    });
    window()->sbOutClick();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// In the split-line role the payee of the whole payment is locked: a
// template leaves it as it is and fills the rest.
TEST_F(VorlagenDialogTest, LockedPayeeOfASplitLineStays)
{
    answer<Tf_Splittbuchung>([this](Tf_Splittbuchung *d) {
        fillHead(d, "100,00");
        answer<Tf_Beleg>(
            [this](Tf_Beleg *f) {
                ASSERT_FALSE(f->cbEmpfaenger->isEnabled());
                answer<Tf_vorlage>(
                    [](Tf_vorlage *v) {
                        search(v, "miete");
                        v->bnToolOK->click();
                    },
                    true);
                f->bnVorlage->click();
                EXPECT_EQ(f->cbEmpfaenger->currentText(), "Elektromarkt");
                EXPECT_EQ(f->edBuchung->Text(), "Miete Büro");
                f->bnOK->click();
            },
            true);
        d->bnAdd->click();
        EXPECT_EQ(d->Lines().value(0)[ebBuchungstext], "Miete Büro");
        EXPECT_EQ(d->Lines().value(0)[ebKategorie], "Miete:Büro");
        d->bnEsc->click();
    });
    window()->bnSplittbuchungClick();
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty());
}

// Ctrl+A in a field of the booking dialog selects its text, so that typing
// replaces what a template put there; in the main window Ctrl+A still
// opens the dialog for a new expense.
TEST_F(VorlagenDialogTest, CtrlAReplacesWhatTheTemplateGave)
{
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    Activate(window());
    answer<Tf_Beleg>([this](Tf_Beleg *f) {
        answer<Tf_vorlage>(
            [](Tf_vorlage *v) {
                search(v, "Miete Büro");
                v->sgfind->selectRow(0);
                v->bnToolOK->click();
            },
            true);
        f->bnVorlage->click();
        ASSERT_EQ(f->edBuchung->Text(), "Miete Büro");
        Activate(f);
        const struct
        {
            QWidget *field;
            std::function<QString()> text;
            QString typed;
        } fields[] = {
            {f->edBuchung, [f] { return f->edBuchung->Text(); }, "Nebenkosten"},
            {f->cbKat, [f] { return f->cbKat->currentText(); }, "Energie"},
            {f->cbUKat, [f] { return f->cbUKat->currentText(); }, "Strom"},
            {f->cbEmpfaenger, [f] { return f->cbEmpfaenger->currentText(); }, "Stadtwerke"},
            {f->edBetrag, [f] { return f->edBetrag->text(); }, "119,00"},
            {f->cbMWStProz, [f] { return f->cbMWStProz->currentText(); }, "19"},
        };
        for (const auto &c : fields) {
            SCOPED_TRACE(c.field->objectName().toStdString());
            Focus(c.field);
            TypeKeys(c.typed);
            EXPECT_EQ(c.text(), c.typed);
        }
        EXPECT_EQ(f->lbUSt->text(), "19");
        f->bnESC->click();
    });
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "Ctrl+A in the main window opened no dialog";
    EXPECT_TRUE(dialogs.errors().isEmpty());
}
