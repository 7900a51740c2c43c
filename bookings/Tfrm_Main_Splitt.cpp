// The main window's split-booking commands: a new split booking, editing
// one, and turning a normal booking into one.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/Splittbuchung.h"
#include "bookings/Tf_Splittbuchung.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/TDateTextEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <exception>
#include <functional>
#include <memory>

namespace {

// The steps after a booking entered DataList: each runs whatever the one
// before did, and their failures are shown once all have run, so that the
// list, the balances and the file agree with the table as far as they can.
class TAfterStored
{
public:
    void Run(const std::function<void()> &Step)
    {
        try {
            Step();
        } catch (...) {
            m_failures << std::current_exception();
        }
    }

    void Report()
    {
        for (const std::exception_ptr &failure : std::as_const(m_failures)) {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                TApplication::ShowCurrentException();
            }
        }
        m_failures.clear();
    }

private:
    QList<std::exception_ptr> m_failures;
};

// The split commands save with the table's own save under the current
// name. While the table has no name (after "&Schließen", or the start-up
// name "unbenannt") that save would write to no file of the user's, so the
// user is asked for one as SaveDataFile asks.
void SaveSplittbuchungen()
{
    if (CurrentFileName.isEmpty() || CurrentFileName == QLatin1String("unbenannt"))
        SaveDataFile(CurrentFileName);
    else
        DataList->SaveToFile(CurrentFileName);
}

} // namespace

void Tfrm_Main::BindSplittCommands()
{
    Bind(bnSplittbuchung, &QToolButton::clicked, this, &Tfrm_Main::bnSplittbuchungClick);
    Bind(MenuItem3, &QAction::triggered, this, &Tfrm_Main::bnSplittbuchungClick);
    Bind(MenuItem10, &QAction::triggered, this, &Tfrm_Main::MenuItem10Click);
}

void Tfrm_Main::bnSplittbuchungClick()
{
    const auto f_Splittbuchung = std::make_unique<Tf_Splittbuchung>(this);
    f_Splittbuchung->setWindowTitle(NewSplittbuchungCaption);
    if (Dialogs().ShowModal(f_Splittbuchung.get()) != mrOK)
        return;
    AddSplittbuchung(*f_Splittbuchung);
}

void Tfrm_Main::AddSplittbuchung(const Tf_Splittbuchung &Dialog)
{
    // Raises before anything changes.
    const QString row = NewSplittbuchungRow(*DataList, Dialog.Head(), Dialog.Lines(), MaxBookingID);
    DataList->Data.append(row);
    const int r = int(DataList->Data.size()) - 1;

    TAfterStored after;
    after.Run([&] { AddSortKey(SortField, row, r); });
    after.Run([this] { CalcMoney(); });
    // The balances have changed: a list sorted by them is sorted again. By
    // any other field the index is current and stays as it is.
    after.Run([this] { SetSortedList(SortField); });
    sgBill->SetRowCount(SortIndex->Count());
    // By its row, whatever the sort order and however many rows have the
    // same text.
    after.Run([&] {
        const int position = SortIndex->IndexOfObject(r);
        if (position >= 0)
            sgBill->SetRow(GetListPos(position));
        sgBillClick();
    });
    after.Run(SaveSplittbuchungen);
    sgBill->Repaint();
    after.Report();
}

void Tfrm_Main::EditSplittbuchung(int Row)
{
    // A stored date that does not convert raises here: the dialog is never
    // shown and nothing changes.
    const TSplittbuchung booking = ReadSplittbuchung(*DataList, Row);
    const QDate datum = StrToDate(booking.Head.Datum);

    const auto f_Splittbuchung = std::make_unique<Tf_Splittbuchung>(this);
    f_Splittbuchung->setWindowTitle(EditSplittbuchungCaption);
    f_Splittbuchung->edInhalt->setText(booking.Head.Buchungstext);
    f_Splittbuchung->edSumme->setText(booking.Head.Summe);
    f_Splittbuchung->edBeleg->setText(booking.Head.Beleg);
    f_Splittbuchung->dtp->SetDate(datum);
    f_Splittbuchung->cbSplittEmpfaenger->setEditText(booking.Head.Empfaenger);
    // A normal booking being converted keeps the one empty row.
    f_Splittbuchung->SetLines(booking.Grid);
    if (Dialogs().ShowModal(f_Splittbuchung.get()) != mrOK)
        return;
    StoreSplittbuchung(Row, *f_Splittbuchung);
}

void Tfrm_Main::StoreSplittbuchung(int Row, const Tf_Splittbuchung &Dialog)
{
    // Raises before anything changes. The row keeps its ID and every field
    // not written.
    WriteSplittbuchung(*DataList, Row, Dialog.Head(), Dialog.Lines());

    TAfterStored after;
    after.Run(SaveSplittbuchungen);
    after.Run([this] { CalcMoney(); });
    // A changed date or voucher number moves the booking to its place in
    // the order the sort mark names, and changed balances move the bookings
    // of a list sorted by them: sorted once the balances are new.
    after.Run([this] { SetSortedList(SortField); });
    after.Run([&] {
        const int position = SortIndex->IndexOfObject(Row);
        if (position >= 0)
            sgBill->SetRow(GetListPos(position));
        sgBillClick();
    });
    after.Report();
}

void Tfrm_Main::MenuItem10Click()
{
    if (SortIndex->IsEmpty() || sgBill->Row() < 0)
        return;
    const int r = SortIndex->Objects(GetListPos(sgBill->Row()));
    // Only an expense can be split.
    if (DataList->GetValue(QStringLiteral("Aus"), r).isEmpty())
        return;
    // The edit command without a sender opens every booking in the split
    // dialog.
    sbEditClick(nullptr);
}
