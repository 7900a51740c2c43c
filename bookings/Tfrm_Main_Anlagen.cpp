// The main window's attachments command: the receipt pictures linked to the
// selected booking.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "bookings/Attachments.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/TFrame_Scanner.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QAction>
#include <QToolButton>

#include <memory>

void Tfrm_Main::BindAnlagenCommands()
{
    Bind(mnu_Att, &QAction::triggered, this, &Tfrm_Main::mnu_AttClick);
    Bind(sbAtt, &QToolButton::clicked, this, &Tfrm_Main::mnu_AttClick);
}

void Tfrm_Main::mnu_AttClick()
{
    if (SortIndex->IsEmpty() || sgBill->Row() < 0)
        return;
    const int row = SortIndex->Objects(GetListPos(sgBill->Row()));

    const auto window = std::make_unique<TFrame_Scanner>(this);
    window->BelegNr = DataList->GetValue(QStringLiteral("Beleg"), row);
    window->BelegDatum = DataList->GetValue(QStringLiteral("Datum"), row);
    window->SetPaths(SplitAttachmentList(DataList->GetValue(QStringLiteral("Bildliste"), row)));
    if (Dialogs().ShowModal(window.get()) != mrOK)
        return;

    // Stored even when nothing changed. A failed save leaves the links in
    // the table; they reach the file with the next save that succeeds.
    DataList->SetValue(QStringLiteral("Bildliste"), JoinAttachmentList(window->Paths()), row);
    sgBill->Repaint();
    SaveDataFile(CurrentFileName);
}
