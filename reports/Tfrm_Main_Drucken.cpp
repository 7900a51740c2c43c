// The main window's print commands: the booking list and the EÜR report,
// each through the print preview.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/PrinterList.h"
#include "app/TApplication.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "reports/EuerReport.h"
#include "reports/Tf_Drucken.h"
#include "reports/Tf_Preview.h"

#include <QAction>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The report grid's cells as a plain table, which the printout reads.
TEuerReport ReportCells(const QTableWidget &Grid)
{
    TEuerReport report;
    report.Cells.resize(Grid.rowCount());
    for (int r = 0; r < Grid.rowCount(); ++r)
        for (int c = 0; c < TEuerReport::ColCount && c < Grid.columnCount(); ++c)
            if (const QTableWidgetItem *item = Grid.item(r, c))
                report.Cells[r][c] = item->text();
    return report;
}

} // namespace

void Tfrm_Main::BindDruckenCommands()
{
    Bind(sbPrint, &QToolButton::clicked, this, &Tfrm_Main::sbPrintClick);
    Bind(Drucken1, &QAction::triggered, this, &Tfrm_Main::sbPrintClick);
    Bind(sbPrint1, &QToolButton::clicked, this, &Tfrm_Main::sbPrint1Click);
}

void Tfrm_Main::sbPrintClick()
{
    // The print period: the dialog stores it itself on OK.
    {
        Tf_Drucken f_Drucken(this);
        f_Drucken.setWindowTitle(QStringLiteral("Buchungsliste drucken..."));
        if (Dialogs().ShowModal(&f_Drucken) != mrOK)
            return;
    }
    if (SortIndex->IsEmpty())
        return;

    // The printer of last time, then the booking list through the preview.
    SetStoredPrinter();
    PrintType = TPrintType::Buchungsliste;
    Drucken1Click();
}

void Tfrm_Main::sbPrint1Click()
{
    SetStoredPrinter();
    PrintType = TPrintType::EURReport;
    Drucken1Click();
}

void Tfrm_Main::Drucken1Click()
{
    Tf_Preview f_Preview(this, ReportCells(*sgReport), SelectedYear);
    Dialogs().ShowModal(&f_Preview);
}
