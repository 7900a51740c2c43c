#pragma once

// The split and template dialogs worked with QTest in the temporary world:
// each nested modal window (split dialog, booking dialog, template dialog)
// is answered by a function that works it like a user and returns its
// modal result.

#include "app/TComboBox.h"
#include "app/Tfrm_Main.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "bookings/Tf_Splittbuchung.h"
#include "bookings/Tf_vorlage.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/bookings/SplitNotation.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MainWindowFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

class SplitFixture : public MainWindowFixture
{
protected:
    SplitFixture() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    QString dataFile() const { return documents() + "/Quittoria.qto"; }

    void start(const QStringList &Rows)
    {
        writeDataFile(dataFile(), Rows);
        startProgram();
    }

    // Queues the answer for the next modal window of kind Dialog: shows it,
    // runs Work on it and answers with its result. Front puts it before
    // the answers already queued (a window opened from inside another).
    template <typename Dialog>
    void answer(std::function<void(Dialog *)> Work, bool Front = false)
    {
        const std::function<int(QDialog *)> run = [Work](QDialog *Shown) {
            auto *dialog = qobject_cast<Dialog *>(Shown);
            EXPECT_TRUE(dialog) << "not the expected window: "
                                << Shown->windowTitle().toStdString();
            if (!dialog)
                return int(mrCancel);
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            Work(dialog);
            return dialog->result();
        };
        if (Front)
            dialogs.modalAnswers.prepend(run);
        else
            dialogs.modalAnswers.append(run);
    }

    // A single booking as the booking dialog takes it.
    struct TPart
    {
        QString Text;
        QString Kat;
        QString Betrag;
        QString Rate = {};
        QString UKat = {};
        QString Euer = {};
        QString AfA = {};
    };

    static void fillPart(Tf_Beleg *f, const TPart &Part)
    {
        f->edBuchung->SetText(Part.Text);
        f->cbKat->setEditText(Part.Kat);
        f->cbUKat->setEditText(Part.UKat);
        f->edBetrag->setText(Part.Betrag);
        if (!Part.Rate.isEmpty())
            f->cbMWStProz->setEditText(Part.Rate);
        if (!Part.Euer.isEmpty())
            f->cbEUR->setCurrentIndex(f->cbEUR->findText(Part.Euer));
        f->cbAFA->setText(Part.AfA);
    }

    // "Buchnung hinzufügen" with the booking dialog filled from Part and
    // confirmed; the booking dialog's caption is returned.
    QString addPart(Tf_Splittbuchung *d, const TPart &Part)
    {
        QString caption;
        answer<Tf_Beleg>(
            [&](Tf_Beleg *f) {
                caption = f->windowTitle();
                fillPart(f, Part);
                EXPECT_TRUE(f->bnOK->isEnabled());
                f->bnOK->click();
            },
            true);
        EXPECT_TRUE(d->bnAdd->isEnabled());
        d->bnAdd->click();
        return caption;
    }

    // "Buchnung hinzufügen" with the booking dialog's text, gross and rate
    // typed key by key and confirmed; Check looks at the dialog first.
    void typePart(Tf_Splittbuchung *d, const QString &Text, const QString &Gross, const QString &Rate,
                  const std::function<void(Tf_Beleg *)> &Check = {})
    {
        answer<Tf_Beleg>(
            [&](Tf_Beleg *f) {
                if (Check)
                    Check(f);
                Activate(f);
                Focus(f->edBuchung);
                TypeKeys(Text);
                Focus(f->edBetrag);
                TypeKeys(Gross);
                Focus(f->cbMWStProz);
                TypeKeys(Rate);
                f->bnOK->click();
            },
            true);
        QTest::mouseClick(d->bnAdd, Qt::LeftButton);
    }

    // The head of a split booking typed into the dialog.
    static void fillHead(Tf_Splittbuchung *d, const QString &Summe)
    {
        d->edInhalt->setText("Einkauf");
        d->cbSplittEmpfaenger->setEditText("Elektromarkt");
        // The sum as typed: no box may open while it is not yet a number.
        Focus(d->edSumme);
        TypeKeys(Summe);
    }

    static QString value(const char *Name, int Row) { return DataList->GetValue(Name, Row); }
    // The DataList row shown in the selected display row.
    int selectedRow() const { return SortIndex->Objects(GetListPos(window()->sgBill->Row())); }
    // Selects the display row that shows DataList row Row.
    void selectRow(int Row) const
    {
        window()->sgBill->SetRow(GetListPos(SortIndex->IndexOfObject(Row)));
    }
    // The rows of a data file on disk.
    static QStringList fileRows(const QString &Path)
    {
        TcsvList onDisk(QChar(1), QChar(8));
        EXPECT_TRUE(onDisk.LoadFromFile(Path, DefaultFieldList));
        return onDisk.Data;
    }
};
