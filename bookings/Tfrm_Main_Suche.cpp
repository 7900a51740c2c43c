// The main window's search and field-editor commands.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "bookings/BookingList.h"
#include "bookings/FieldEditor.h"
#include "bookings/SortIndex.h"
#include "bookings/Tf_Search.h"
#include "bookings/Tfieldedit.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QAction>
#include <QToolButton>

#include <memory>

void Tfrm_Main::BindSucheCommands()
{
    Bind(Suchen1, &QAction::triggered, this, &Tfrm_Main::Suchen1Click);
    Bind(sbFind, &QToolButton::clicked, this, &Tfrm_Main::sbFindClick);
    Bind(mnu_FieldEdit, &QAction::triggered, this, &Tfrm_Main::mnu_FieldEditClick);
}

void Tfrm_Main::Suchen1Click()
{
    if (!f_Search) {
        f_Search = new Tf_Search;
        // Freed with this window, after its FormDestroy: the search window
        // stores its placement then, while the settings file is still known.
        connect(this, &QObject::destroyed, [] { delete f_Search; });
    } else if (f_Search->isMinimized()) {
        f_Search->setWindowState(f_Search->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    }
    f_Search->show();
    f_Search->raise();
    f_Search->activateWindow();
}

void Tfrm_Main::sbFindClick()
{
    Suchen1Click();
}

void Tfrm_Main::mnu_FieldEditClick()
{
    if (SortIndex->IsEmpty() || sgBill->Row() < 0)
        return;
    const int row = SortIndex->Objects(GetListPos(sgBill->Row()));

    const auto fieldedit = std::make_unique<Tfieldedit>(this);
    fieldedit->setWindowTitle(QStringLiteral("Feldeditor ... (Max_ID = ") + QString::number(MaxBookingID)
                              + QLatin1Char(')'));
    fieldedit->SetFields(BookingFields(*DataList, row));
    if (Dialogs().ShowModal(fieldedit.get()) == mrOK)
        StoreBookingFields(*DataList, row, fieldedit->Fields());
    // An ID raised in the editor raises MaxBookingID. The editor works below
    // the bookings commands: it saves nothing and recomputes nothing, and
    // its values reach the file with the next save of another command.
    CheckBookingIDs();
}
