// The main window's booking commands: a new expense, editing and deleting
// the selected booking.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TComboBox.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "bookings/BelegCalc.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/Splittbuchung.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/TDateTextEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <exception>
#include <memory>

namespace {

// The DataList row of the booking selected in the grid; -1 when the list
// is empty or no row is selected.
int SelectedBookingRow(const TBillGrid *Grid)
{
    if (SortIndex->IsEmpty() || Grid->Row() < 0)
        return -1;
    return SortIndex->Objects(GetListPos(Grid->Row()));
}

void SetTextColor(QLabel *Label, const QColor &Color)
{
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, Color);
    Label->setPalette(palette);
}

} // namespace

void Tfrm_Main::BindBuchenCommands()
{
    Bind(sbOut, &QToolButton::clicked, this, &Tfrm_Main::sbOutClick);
    Bind(Bearbeiten1, &QAction::triggered, this, &Tfrm_Main::sbOutClick);
    Bind(mRechNeu, &QAction::triggered, this, &Tfrm_Main::sbInClick);
    Bind(sbEdit, &QToolButton::clicked, this, [this] { sbEditClick(sbEdit); });
    Bind(Bearbeiten2, &QAction::triggered, this, &Tfrm_Main::Bearbeiten2Click);
    Bind(sgBill, &QAbstractItemView::doubleClicked, this, &Tfrm_Main::sgBillDblClick);
    Bind(sbDelete, &QToolButton::clicked, this, &Tfrm_Main::sbDeleteClick);
    Bind(Lschen1, &QAction::triggered, this, &Tfrm_Main::Lschen1Click);
}

void Tfrm_Main::sbOutClick()
{
    // The main window as parent: the dialog stays above it and is centred
    // on it; it is freed right after use all the same.
    const auto f_Beleg = std::make_unique<Tf_Beleg>(this);
    f_Beleg->lbType->setText(QStringLiteral("Neue Ausgabe"));
    SetTextColor(f_Beleg->lbType, QColor(255, 0, 0));
    f_Beleg->dtp->SetDate(LastDate.date());
    f_Beleg->edBeleg->setText(QString::number(NextBelegNr()));
    Dialogs().ShowModal(f_Beleg.get());
    sgBill->Repaint();
}

void Tfrm_Main::sbInClick()
{
}

void Tfrm_Main::sbEditClick(QObject *Sender)
{
    const int row = SelectedBookingRow(sgBill);
    if (row < 0)
        return;
    DoEditEntry(row, Sender);
    sgBill->Repaint();
}

void Tfrm_Main::Bearbeiten2Click()
{
    sbEditClick(sbEdit);
}

void Tfrm_Main::sgBillDblClick()
{
    sbEditClick(sgBill);
}

void Tfrm_Main::DoEditEntry(int Row, QObject *Sender)
{
    if (DataList->GetValue(QStringLiteral("Kategorie"), Row) == SplittbuchungKategorie) {
        // A split booking opens in the split dialog.
        EditSplittbuchung(Row);
        return;
    }
    if (Sender) {
        EditKontoEntry(Row);
        return;
    }
    // Without a sender ("In Splittbuchung umwandeln") every booking opens in
    // the split dialog.
    EditSplittbuchung(Row);
}

void Tfrm_Main::EditKontoEntry(int Row)
{
    Q_UNUSED(Row); // the booking is taken from the selection again
    const int d = SelectedBookingRow(sgBill);
    if (d < 0)
        return;
    const auto value = [d](const char *Name) { return DataList->GetValue(QLatin1String(Name), d); };
    // A booking whose date does not convert cannot be opened: the error
    // comes before anything is created or changed.
    const QDate datum = StrToDate(value("Datum"));

    const auto f_Beleg = std::make_unique<Tf_Beleg>(this);
    f_Beleg->lbType->setText(QStringLiteral("Bearbeiten"));
    EditedBillData.clear();

    f_Beleg->dtp->SetDate(datum);
    f_Beleg->edBuchung->SetText(value("Buchungstext"));
    const QString kategorie = value("Kategorie");
    if (kategorie.contains(QLatin1Char(':'))) {
        f_Beleg->cbKat->setEditText(GetToken(QLatin1Char(':'), kategorie, 1));
        f_Beleg->cbUKat->setEditText(GetToken(QLatin1Char(':'), kategorie, 2));
    } else {
        f_Beleg->cbKat->setEditText(kategorie);
        f_Beleg->cbUKat->setEditText(QString());
    }
    f_Beleg->cbKatCloseUp();
    f_Beleg->edBetrag->setText(value("Aus"));
    f_Beleg->cbEmpfaenger->setEditText(value("Empfaenger"));
    f_Beleg->cbMWStProz->setEditText(value("MWStProz"));
    f_Beleg->cbEUR->setCurrentIndex(f_Beleg->cbEUR->findText(value("EUER")));
    f_Beleg->cbAFA->setText(value("AfA"));
    // After amount and rate, so that the labels show what is stored, not
    // what the change handlers computed on the way.
    f_Beleg->lbUSt->setText(value("MWSt"));
    f_Beleg->lbNetto->setText(value("Netto"));
    f_Beleg->edBeleg->setText(value("Beleg"));
    f_Beleg->lbID->setText(value("ID"));
    f_Beleg->AttachmentPaths = value("Bildliste");

    f_Beleg->lbType->setText(QStringLiteral("Ausgabe bearbeiten"));
    f_Beleg->lbBetrag->setText(QStringLiteral("&Ausgabe (Brutto)"));
    Dialogs().ShowModal(f_Beleg.get());
    sgBill->Repaint();
}

void Tfrm_Main::sbDeleteClick()
{
    // Without a selection there is nothing to delete (and nothing to ask).
    const int d = SelectedBookingRow(sgBill);
    if (d < 0)
        return;
    if (Dialogs().MessageBox(QStringLiteral("Wollen Sie die gewählte Buchung wirklich löschen?"),
                             QStringLiteral("Löschen bestätigen"), TMsgButtons::YesNo,
                             TMsgIcon::Question)
        != mrYes)
        return;

    const int shownRow = sgBill->Row();
    DataList->Data.removeAt(d);
    SortIndex->Delete(GetListPos(shownRow));
    sgBill->SetRowCount(SortIndex->Count());
    // The same display row stays selected and shows the next booking; after
    // the last one, the new last row.
    sgBill->SetRow(qMin(shownRow, sgBill->RowCount() - 1));
    // Every later row moved down by one: the index is rebuilt, not patched.
    SetSortedList(SortField);
    // The position panel counts one booking less, and names the one now
    // selected.
    sgBillClick();

    // The booking is gone from memory by now: a save that fails is shown
    // once the list and the totals agree with the table again, and the file
    // keeps its previous content until the next save succeeds.
    std::exception_ptr saveFailure;
    try {
        SaveDataFile(CurrentFileName);
    } catch (...) {
        saveFailure = std::current_exception();
    }
    sgBill->Repaint();
    std::exception_ptr calcFailure;
    try {
        CalcMoney();
    } catch (...) {
        calcFailure = std::current_exception();
    }
    // The balances after the deleted booking have changed: a list sorted by
    // them is sorted again (by any other field the index stays as it is).
    SetSortedList(SortField);
    sgBill->Repaint();
    ShowFileSize();
    if (saveFailure && calcFailure) {
        try {
            std::rethrow_exception(saveFailure);
        } catch (...) {
            TApplication::ShowCurrentException();
        }
        std::rethrow_exception(calcFailure);
    }
    if (saveFailure || calcFailure)
        std::rethrow_exception(saveFailure ? saveFailure : calcFailure);
}

void Tfrm_Main::Lschen1Click()
{
    sbDeleteClick();
}
