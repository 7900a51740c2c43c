/*
 * Binds the frame's options, about and path-information commands; each handler opens its dialog
 * modally, and only the options handler acts afterwards, by laying out and repainting the table.
 */
#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Tf_About.h"
#include "app/Tf_MoreInfo.h"
#include "app/Tfrm_Options.h"
#include "app/Utils.h"
#include "data/Globals.h"

#include <QAction>

#include <iterator>
#include <memory>

// The dialogs of the frame, each created when asked for, shown modally and
// freed after use.

void Tfrm_Main::BindDialogeCommands()
{
    Bind(Optionen1, &QAction::triggered, this, &Tfrm_Main::Optionen1Click);
    Bind(Info1, &QAction::triggered, this, &Tfrm_Main::Info1Click);
    Bind(mnu_InfoPath, &QAction::triggered, this, &Tfrm_Main::mnu_InfoPathClick);
}

void Tfrm_Main::Optionen1Click()
{
    {
        const auto frm_Options = std::make_unique<Tfrm_Options>(this);
        Dialogs().ShowModal(frm_Options.get());
    }
    // Whatever the result: a changed ShowEmpf shows or hides the payee
    // column at once.
    FormResize();
    sgBill->Repaint();
}

void Tfrm_Main::Info1Click()
{
    const auto f_About = std::make_unique<Tf_About>(this);
    Dialogs().ShowModal(f_About.get());
}

void Tfrm_Main::mnu_InfoPathClick()
{
    // Owned here, so the dialog is freed when the handler returns, as in Info1Click.
    const auto f_MoreInfo = std::make_unique<Tf_MoreInfo>(this);
    f_MoreInfo->setWindowTitle(QStringLiteral("Information über Verzeichnispfade..."));
    // Rows 6 to 9 stay empty.
    const QString rows[][2] = {
        {QStringLiteral("Merkmal"), QStringLiteral("Wert")},
        {QStringLiteral("Programmverzeichnis standard"), QStringLiteral("?")},
        {QStringLiteral("Programmverzeichnis aktuell"), AppDir},
        {QStringLiteral("Programmdatenverzeichnis"), ProgDataDir},
        {QStringLiteral("Programm-Ini-Datei"), AppConfigFile},
        {QStringLiteral("Datenverzeichnis aktuell"), DocumentsDir},
    };
    // std::size gives six rows, so rows 0 to 5 are filled, row 0 with the headings; SetCells takes
    // the column before the row.
    for (int row = 0; row < int(std::size(rows)); ++row)
        for (int col = 0; col < 2; ++col)
            f_MoreInfo->SetCells(col, row, rows[row][col]);
    Dialogs().ShowModal(f_MoreInfo.get());
}
