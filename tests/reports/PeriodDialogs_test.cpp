#include "reports/TDateTextEdit.h"
#include "reports/Tf_ChooseKat.h"
#include "reports/Tf_Drucken.h"
#include "reports/Tf_time.h"
#include "reports/Tf_Zeitbereich.h"

#include "app/PlatformDialogs.h"
#include "app/Utils.h"
#include "bookings/KatList.h"
#include "data/Globals.h"
#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

class PeriodDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitUtils();
        InitGlobals();
    }

    TestEnvironment env;
    ScriptedDialogs dialogs;
};

TEST_F(PeriodDialogs, TimeDialogControls)
{
    Tf_time f;
    EXPECT_EQ(f.windowTitle(), "Anderen Berechnungszeitraum wählen...");
    EXPECT_EQ(f.size(), QSize(323, 183));
    EXPECT_EQ(f.dtYear2->minimum(), 1980);
    EXPECT_EQ(f.dtYear2->maximum(), 3000);
    EXPECT_EQ(f.dtYear2->value(), 2011);
    ASSERT_EQ(f.lbQuartal2->count(), 17);
    EXPECT_EQ(f.lbQuartal2->itemText(0), "Alle Quartale");
    EXPECT_EQ(f.lbQuartal2->itemText(2), "2. Quartal");
    EXPECT_EQ(f.lbQuartal2->itemText(7), "März");
    EXPECT_EQ(f.lbQuartal2->itemText(16), "Dezember");
    EXPECT_EQ(f.lbQuartal2->currentIndex(), 0);
    EXPECT_FALSE(f.lbQuartal2->isEditable());
    EXPECT_EQ(f.lbQuartal2->maxVisibleItems(), 20);
    EXPECT_EQ(f.bnOK->text(), "&Ok");
    EXPECT_EQ(f.bnEsc->text(), "Abbrechen");
    EXPECT_FALSE(f.bnOK1->isVisibleTo(&f));
    EXPECT_FALSE(f.bnEsc1->isVisibleTo(&f));
}

// Showing the dialog puts the owner's year into the year field; no year
// chosen yet shows the current one, the year the totals are computed for.
TEST_F(PeriodDialogs, TimeDialogShowsTheOwnersYear)
{
    struct Case
    {
        QString selectedYear;
        int shown;
    };
    const Case cases[] = {{"2015", 2015}, {"", QDate::currentDate().year()}, {"1970", 1980}};
    for (const Case &c : cases) {
        Tf_time f;
        f.SelectedYear = c.selectedYear;
        f.show();
        EXPECT_EQ(f.dtYear2->value(), c.shown) << c.selectedYear.toStdString();
    }
}

// OK closes with 1, "Abbrechen" with 2, the hidden buttons alike.
TEST_F(PeriodDialogs, TimeDialogResults)
{
    Tf_time f;
    const std::pair<QPushButton *, int> buttons[] = {
        {f.bnOK, mrOK}, {f.bnEsc, mrCancel}, {f.bnOK1, mrOK}, {f.bnEsc1, mrCancel}};
    for (const auto &[button, result] : buttons) {
        f.setResult(0);
        button->click();
        EXPECT_EQ(f.result(), result) << button->objectName().toStdString();
    }
}

TEST_F(PeriodDialogs, ZeitbereichStartsTodayWithIndependentDates)
{
    Tf_Zeitbereich f;
    EXPECT_EQ(f.windowTitle(), "Zeitbereich auswählen...");
    EXPECT_EQ(f.size(), QSize(498, 342));
    const QString today = DateToStr(QDate::currentDate());
    EXPECT_EQ(f.MaskEdit1->Text(), today);
    EXPECT_EQ(f.MaskEdit2->Text(), today);
    // Setting the start moved the empty end, which counts as chosen.
    EXPECT_TRUE(f.EndDateChosen);

    // Moving the start past the end leaves the end where it is.
    f.MaskEdit1->SetText("01.01.2100");
    EXPECT_EQ(f.MaskEdit2->Text(), today);

    // A fresh dialog whose end date was never set follows the start.
    Tf_Zeitbereich g;
    g.EndDateChosen = false;
    g.MaskEdit1->SetText("01.01.2100");
    EXPECT_EQ(g.MaskEdit2->Text(), "01.01.2100");
}

// OK checks both texts are dates, then their order; a failed check keeps
// the dialog open with its message.
TEST_F(PeriodDialogs, ZeitbereichChecksOnOk)
{
    const QString invalid = "Bitte geben Sie gültiges Datum ein!";
    const QString order = "Das Enddatum muss hinter dem Anfangsdatum liegen!";
    struct Case
    {
        QString start;
        QString end;
        QString message; // empty: closes with OK
    };
    const Case cases[] = {
        {"01.06.2010", "01.06.2010", ""},
        {"22.02.1997", "01.06.1997", ""},
        {"02.06.2010", "01.06.2010", order},
        {"31.02.2010", "01.06.2010", invalid},
        {"", "01.06.2010", invalid},
        {"01.06.2010", "", invalid},
        {"01.06.2010", "1.13.2010", invalid},
        {"31.02.2010", "01.01.2000", invalid}, // validity is checked first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.start + " - " + c.end).toStdString());
        Tf_Zeitbereich f;
        f.show();
        // Typed as the user types them.
        for (TDateTextEdit *edit : {f.MaskEdit1, f.MaskEdit2})
            edit->Edit()->clear();
        QTest::keyClicks(f.MaskEdit1->Edit(), c.start);
        QTest::keyClicks(f.MaskEdit2->Edit(), c.end);
        dialogs.shown.clear();
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(f.result(), mrOK);
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.MaskEdit1->Date(), StrToDate(c.start));
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList{c.message});
            EXPECT_NE(f.result(), mrOK);
            EXPECT_TRUE(f.isVisible());
        }
    }
    EXPECT_TRUE(IsValidDatum("1.3.2011"));
    EXPECT_FALSE(IsValidDatum("29.02.2011"));
}

// What the date edits make of a typed text: the forms of the date
// conversion, and the digits alone as ddmm, ddmmyy or ddmmyyyy.
TEST_F(PeriodDialogs, TypedDateTexts)
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString month = QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0'));
    const std::pair<QString, QString> cases[] = {
        {"15.03.2025", "15.03.2025"}, {"15.3.2025", "15.03.2025"}, {"15.03.25", "15.03.2025"},
        {" 15.3.25 ", "15.03.2025"},  {"15032025", "15.03.2025"},  {"150325", "15.03.2025"},
        {"1503", "15.03." + year},    {"7", "07." + month + "." + year},
        {"31.02.2025", "31.02.2025"}, {"1503202", "1503202"},      {"150325x", "150325x"},
        {"", ""},                     {"31022025", "31022025"},    {"15.03.2025.", "15.03.2025"},
    };
    for (const auto &[typed, shown] : cases)
        EXPECT_EQ(TDateTextEdit::Normalised(typed), shown) << typed.toStdString();
}

// The period and print dialogs take their dates typed key by key in every
// German form, Tab going from the start to the end field in one step; a
// text that is no date keeps the dialog open with its message.
TEST_F(PeriodDialogs, DatesTypedKeyByKey)
{
    struct Case
    {
        QString start;
        QString end;
        bool closes;
    } const cases[] = {
        {"1.7.2011", "31.12.2011", true},
        {"01.07.11", "31122011", true},
        {"010711", "31.12.11", true},
        {"31.06.2011", "31.12.2011", false},
        {"01.07.2011", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.start + " - " + c.end).toStdString());
        PrintFrom = QDate(2000, 1, 1);
        PrintTo = QDate(2000, 12, 31);
        Tf_Zeitbereich zeitbereich;
        Tf_Drucken drucken;
        const struct
        {
            QDialog *dialog;
            TDateTextEdit *from;
            TDateTextEdit *to;
        } dialogsToType[] = {
            {&zeitbereich, zeitbereich.MaskEdit1, zeitbereich.MaskEdit2},
            {&drucken, drucken.dtVon, drucken.dtBis},
        };
        for (const auto &d : dialogsToType) {
            SCOPED_TRACE(d.dialog->objectName().toStdString());
            d.dialog->show();
            Activate(d.dialog);
            dialogs.shown.clear();
            Focus(d.from);
            TypeKeys("\b" + c.start + '\t');
            EXPECT_TRUE(HasFocus(d.to)) << "one Tab from the start to the end";
            Focus(d.to);
            TypeKeys("\b" + c.end + '\n');
            if (!c.closes) {
                EXPECT_EQ(dialogs.messages(), QStringList{"Bitte geben Sie gültiges Datum ein!"});
                EXPECT_TRUE(d.dialog->isVisible());
                d.dialog->reject();
                continue;
            }
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(d.dialog->result(), mrOK);
            EXPECT_EQ(d.from->Date(), QDate(2011, 7, 1));
            EXPECT_EQ(d.to->Date(), QDate(2011, 12, 31));
        }
        if (c.closes) {
            EXPECT_EQ(PrintFrom, QDate(2011, 7, 1));
            EXPECT_EQ(PrintTo, QDate(2011, 12, 31));
        } else {
            EXPECT_EQ(PrintFrom, QDate(2000, 1, 1)) << "unchanged";
        }
    }
}

TEST_F(PeriodDialogs, ZeitbereichCancelAndHelp)
{
    Tf_Zeitbereich f;
    f.show();
    QTest::mouseClick(f.HelpBtn, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    QTest::mouseClick(f.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(f.result(), mrCancel);
    EXPECT_FALSE(f.isVisible());
}

// Checking the third and fifth categories stores exactly those two, joined
// by #1; the next dialog offers them checked. Cancel keeps the choice and
// still stores the placement; a part no longer on the list is dropped.
TEST_F(PeriodDialogs, ChooseKatRoundTrip)
{
    KatList->SetStrings({"Bank", "Büro", "Büro:Porto", "Reise", "Reise:Bahn"});
    const QChar sep(1);
    {
        Tf_ChooseKat f;
        EXPECT_EQ(f.windowTitle(), "Kategorien auswählen...");
        ASSERT_EQ(f.lbKat->count(), 5);
        EXPECT_TRUE(f.CheckedEntries().isEmpty());
        EXPECT_EQ(f.lbKat->font().family(), "Arial");
        f.lbKat->item(2)->setCheckState(Qt::Checked);
        f.lbKat->item(4)->setCheckState(Qt::Checked);
        f.resize(700, 500);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(f.result(), mrOK);
    }
    EXPECT_EQ(KatAuswahl, QString("Büro:Porto") + sep + "Reise:Bahn");
    {
        Tf_ChooseKat f;
        EXPECT_EQ(f.CheckedEntries(), (QStringList{"Büro:Porto", "Reise:Bahn"}));
        EXPECT_EQ(f.size(), QSize(700, 500)); // the stored placement
        f.lbKat->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(f.result(), mrCancel);
    }
    EXPECT_EQ(KatAuswahl, QString("Büro:Porto") + sep + "Reise:Bahn");
    EXPECT_TRUE(TestEnvironment::readFile(AppConfigFile).contains("ChooseKat="));

    KatAuswahl = QString("Alt") + sep + "Reise";
    {
        Tf_ChooseKat f;
        EXPECT_EQ(f.CheckedEntries(), QStringList{"Reise"});
        f.lbKat->item(3)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    }
    EXPECT_EQ(KatAuswahl, "");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The print period is shown on opening and stored on OK only; a start after
// the end is taken.
TEST_F(PeriodDialogs, DruckenPresetsAndStores)
{
    PrintFrom = QDate(2011, 1, 1);
    PrintTo = QDate(2011, 12, 31);
    {
        Tf_Drucken f;
        EXPECT_EQ(f.windowTitle(), "Drucken");
        EXPECT_EQ(f.size(), QSize(375, 215));
        EXPECT_EQ(f.dtVon->Date(), PrintFrom);
        EXPECT_EQ(f.dtBis->Date(), PrintTo);
        EXPECT_EQ(f.dtVon->Edit()->placeholderText(), "tt.mm.jjjj");
        EXPECT_TRUE(f.dtBis->CalendarButton()->isVisibleTo(&f));
        f.dtVon->SetDate(QDate(2011, 5, 1));
        QTest::mouseClick(f.bnESC, Qt::LeftButton);
        EXPECT_EQ(f.result(), mrCancel);
    }
    EXPECT_EQ(PrintFrom, QDate(2011, 1, 1));
    {
        Tf_Drucken f;
        f.dtVon->SetDate(QDate(2011, 7, 1));
        f.dtBis->SetDate(QDate(2011, 6, 30)); // a start after the end is taken
        QTest::mouseClick(f.bnOK, Qt::LeftButton);
        EXPECT_EQ(f.result(), mrOK);
    }
    EXPECT_EQ(PrintFrom, QDate(2011, 7, 1));
    EXPECT_EQ(PrintTo, QDate(2011, 6, 30));
}
