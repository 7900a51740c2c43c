#include "app/PrinterList.h"

#include "app/IniFile.h"
#include "app/Utils.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

struct PrinterState
{
    bool loaded = false;
    QStringList names;
    int index = -1;
};

PrinterState &storage()
{
    static PrinterState printers;
    return printers;
}

// The platform's list is asked for only when the program first needs it,
// and never once a test has replaced it.
PrinterState &state()
{
    PrinterState &printers = storage();
    if (!printers.loaded) {
        printers.loaded = true;
        printers.names = QPrinterInfo::availablePrinterNames();
        printers.index = int(printers.names.indexOf(QPrinterInfo::defaultPrinterName()));
        if (printers.index < 0 && !printers.names.isEmpty())
            printers.index = 0;
    }
    return printers;
}

} // namespace

QStringList PrinterNames()
{
    return state().names;
}

int PrinterIndex()
{
    return state().index;
}

void SetPrinterIndex(int Index)
{
    PrinterState &printers = state();
    if (Index >= 0 && Index < printers.names.size())
        printers.index = Index;
}

QString CurrentPrinterName()
{
    const PrinterState &printers = state();
    return printers.index >= 0 ? printers.names.at(printers.index) : QString();
}

void ReplacePrinterList(const QStringList &Names, int CurrentIndex)
{
    PrinterState &printers = storage();
    printers.loaded = true;
    printers.names = Names;
    printers.index = CurrentIndex >= 0 && CurrentIndex < Names.size() ? CurrentIndex : -1;
}

void SetStoredPrinter()
{
    const QString name = TIniFile(AppConfigFile).ReadString(QStringLiteral("Drucken"),
                                                            QStringLiteral("ActivePrinter"), QString());
    if (name.isEmpty())
        return;
    const QStringList names = PrinterNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            SetPrinterIndex(i);
            return;
        }
}

namespace {

QPrinter *g_printer = nullptr;

} // namespace

QPrinter &Printer()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        // Freed while the application still exists, as the print engine
        // needs it.
        static const bool freedAtTheEnd = [] {
            qAddPostRoutine(ResetPrinter);
            return true;
        }();
        Q_UNUSED(freedAtTheEnd);
    }
    const QString name = CurrentPrinterName();
    const bool printsThere = g_printer->outputFormat() == QPrinter::NativeFormat
                             && g_printer->outputFileName().isEmpty() && g_printer->printerName() == name;
    if (!name.isEmpty() && !printsThere && !QPrinterInfo::printerInfo(name).isNull()) {
        // To the printer itself: neither into the file a print dialog chose
        // last nor into a PDF, as a printer object made while no default
        // printer exists starts out.
        g_printer->setOutputFileName(QString());
        g_printer->setOutputFormat(QPrinter::NativeFormat);
        g_printer->setPrinterName(name);
    }
    return *g_printer;
}

void ResetPrinter()
{
    delete g_printer;
    g_printer = nullptr;
}

void SelectPrinterByName(const QString &Name)
{
    const int index = int(PrinterNames().indexOf(Name));
    if (index >= 0)
        SetPrinterIndex(index);
}

QString RefusedJobReason(const QPrinter &Printer)
{
    if (Printer.outputFormat() != QPrinter::NativeFormat)
        return QString();
    // The print engine hands the job to CUPS on this thread and drops the
    // answer; CUPS keeps it as the thread's last status.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString();
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QString::fromUtf8(ippErrorString(cupsLastError())) : reason;
}
