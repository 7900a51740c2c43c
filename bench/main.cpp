// The benchmarks on generated files of 10,000, 100,000 and 1,000,000
// bookings (or the sizes given on the command line): opening a file and
// storing a booking as the program does it, step by step; the reports; the
// search, the CSV export and the printout; and, as processes of their own,
// the program from its start to the shown list with bookings stored through
// the booking dialog, a cold process computing the EÜR report beside
// `ledger bal` on the same bookings, and the peak memory of each. Every
// figure is the median of several runs; the table at the end shows each
// beside its goal.
//
//   scripts/bench [BOOKINGS...]

#include "bench/BenchData.h"
#include "bench/BenchSteps.h"
#include "bench/BenchTable.h"
#include "bench/ReportBench.h"
#include "bench/Processes.h"

#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "bookings/Suche.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/CsvExport.h"
#include "reports/PageLayout.h"
#include "reports/PrintDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The year the reports are computed for; the generated bookings span 2008
// to 2011.
const QString ReportYear = QStringLiteral("2010");

struct TBenchContext
{
    int Bookings = 0;
    int Runs = 5;
    QString Folder;      // scratch folder of this size
    QString DataFile;    // the generated bookings file
    QString Journal;     // the same bookings for ledger
    double FileBytes = 0;
};

void defineFigures()
{
    using G = TBenchGoal;
    DefineFigure("data file", TBenchUnit::MiB);
    DefineFigure("opening (load, index, balance)", TBenchUnit::Millis,
                 {{100000, G::AtMost, 150}, {1000000, G::Below, 2000}});
    for (const char *part : {"open: load", "open: index by date", "open: balance pass"})
        DefineFigure(part, TBenchUnit::Millis, {}, true);
    DefineFigure("process start to the shown list", TBenchUnit::Millis, {{100000, G::AtMost, 300}});
    DefineFigure("storing a booking: OK in the dialog", TBenchUnit::Millis,
                 {{100000, G::AtMost, 150}, {1000000, G::Below, 1000}});
    DefineFigure("storing a booking: the steps of OK", TBenchUnit::Millis,
                 {{100000, G::AtMost, 150}, {1000000, G::Below, 1000}});
    for (const char *part : {"store: row built, appended, key added", "store: first save",
                             "store: second save", "store: balance pass",
                             "store: index by the sort field"})
        DefineFigure(part, TBenchUnit::Millis, {}, true);
    for (const TReportBenchFigure &f : ReportBenchFigures())
        DefineFigure(f.Name.constData(), TBenchUnit::Millis,
                     f.GoalMillis > 0 ? QList<TBenchGoal>{{100000, G::AtMost, f.GoalMillis}} : QList<TBenchGoal>{},
                     f.Part);
    DefineFigure("peak memory: load and report", TBenchUnit::FileTimes, {{100000, G::AtMost, 4}});
    DefineFigure("peak memory: opening, a booking, report", TBenchUnit::FileTimes,
                 {{100000, G::AtMost, 4}});
    DefineFigure("peak memory: the window after a booking", TBenchUnit::FileTimes,
                 {{100000, G::AtMost, 4}});
    DefineFigure("cold process: load and report", TBenchUnit::Millis);
    DefineFigure("of which the load", TBenchUnit::Millis, {}, true);
    DefineFigure("ledger bal -p 2010 ^Expenses", TBenchUnit::Millis);
    DefineFigure("cold process against ledger", TBenchUnit::Factor,
                 {{100000, G::AtLeast, 20}, {1000000, G::AtLeast, 20}});
    DefineFigure("print: page count", TBenchUnit::Count);
}

// ---------------------------------------------------------------------------
// Opening and storing, in this process

void benchOpening(const TBenchContext &C)
{
    MeasureSteps("opening (load, index, balance)", C.Bookings, C.Runs, OpeningSteps(C.DataFile));
}

void benchStoring(const TBenchContext &C)
{
    // On a copy, which grows by one booking a run.
    const QString copy = C.Folder + QStringLiteral("/stored.qto");
    QFile::remove(copy);
    QFile::copy(C.DataFile, copy);
    CurrentFileName = copy;
    MeasureSteps("storing a booking: the steps of OK", C.Bookings, C.Runs, StoringSteps(900000));
}

// ---------------------------------------------------------------------------
// The reports: expansion, EÜR report, evaluation, completion

void benchReports(const TBenchContext &C, const TcsvList &Table)
{
    BenchReports(Table, C.Runs, [&](const QByteArray &Figure, double Millis) {
        RecordFigure(Figure.constData(), C.Bookings, Millis);
    });
}

// ---------------------------------------------------------------------------
// Search, export, printout

// The page layout of an A4 landscape page with 4 mm unprintable strips,
// as the PDF printer reports it: 290 x 203 mm, 29 rows a page.
TPageLayout landscapeLayout()
{
    TPageLayout layout;
    layout.Geometry.PaperWidthMM = 297;
    layout.Geometry.PaperHeightMM = 210;
    layout.Geometry.UnprintableLeftMM = 4;
    layout.Geometry.UnprintableTopMM = 4;
    layout.Geometry.PrintWidthMM = 290;
    layout.Geometry.PrintHeightMM = 203;
    layout.PaperFormat = QStringLiteral("DIN A4");
    layout.PrintStamp = PrintStampText(QDateTime::currentDateTime());
    return layout;
}

void benchPrintout(const TBenchContext &C, const TcsvList &Table, const TSortIndex &Index)
{
    const TBookingListDocument document(Table, Index, true, QDate(2000, 1, 1), QDate(2100, 12, 31));
    TPageLayout layout = landscapeLayout();
    QImage page(layout.Geometry.ImageSize(), QImage::Format_RGB32);
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);

    RecordFigure("print: counting pass", C.Bookings, MedianMillis(C.Runs, [&] {
                     QPainter painter(&page);
                     layout.CountingPass = true;
                     layout.PrintDocument(painter, document, TPageLayout::CountPages);
                 }));
    const int middle = (layout.PageCount + 1) / 2;
    RecordFigure("print: draw one page", C.Bookings, MedianMillis(C.Runs, [&] {
                     QPainter painter(&page);
                     layout.PrintDocument(painter, document, middle);
                 }));
    // As a printer gets it: the same page at 1200 dpi into a PDF.
    const QString pdfName = C.Folder + QStringLiteral("/page.pdf");
    RecordFigure("print: one page as PDF", C.Bookings, MedianMillis(C.Runs, [&] {
                     QPdfWriter pdf(pdfName);
                     pdf.setResolution(1200);
                     pdf.setPageSize(QPageSize(QPageSize::A4));
                     pdf.setPageOrientation(QPageLayout::Landscape);
                     QPainter painter(&pdf);
                     const double scale = 1200 / 254.0;
                     painter.scale(scale, scale);
                     layout.PrintDocument(painter, document, middle);
                 }));
    RecordFigure("print: page count", C.Bookings, layout.PageCount);
}

void benchOthers(const TBenchContext &C, const TcsvList &Table, TSortIndex &Index)
{
    RecordFigure("index by Kategorie", C.Bookings, MedianMillis(C.Runs, [&] {
                     // A rebuild from nothing, as after a click on another title.
                     Index.Clear();
                     FillSortIndex(Index, Table, QStringLiteral("Kategorie"));
                 }));
    FillSortIndex(Index, Table, QStringLiteral("Datum"));

    // A text in a fifth of the rows, with an umlaut; one in every row
    // (the dates), each amount summed; one in none. Every row is
    // lower-cased and searched.
    for (const char *text : {"büro", "20", "Quittung 4711"}) {
        const QByteArray name = QStringLiteral("search \"%1\"").arg(QString::fromUtf8(text)).toUtf8();
        TSearchHits hits;
        RecordFigure(name.constData(), C.Bookings, MedianMillis(C.Runs, [&] {
                         hits = TSearchHits();
                         FindBookings(Table, QString::fromUtf8(text), QStringLiteral("Ausgaben"), hits);
                     }));
    }
    const QString exportName = C.Folder + QStringLiteral("/export.csv");
    RecordFigure("CSV export", C.Bookings, MedianMillis(C.Runs, [&] {
                     ExportCsv(exportName, Table, Index, true, QLatin1Char(';'));
                 }));
    benchPrintout(C, Table, Index);
}

// ---------------------------------------------------------------------------
// Processes of their own

QString benchProgram(const char *Name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(Name);
}

void failed(const char *What, const TChildRun &Run)
{
    std::fprintf(stderr, "  %s: %s (exit code %d)\n", What,
                 Run.Started ? "failed" : "could not be started", Run.ExitCode);
}

void benchColdProcess(const TBenchContext &C)
{
    const QString cold = benchProgram("quittoria_coldprocess");
    std::vector<double> reportTimes, loadTimes, peaks;
    for (int i = 0; i < C.Runs; ++i) {
        const TChildRun report = RunChild(cold, {QStringLiteral("report"), C.DataFile, ReportYear});
        const TChildRun load = RunChild(cold, {QStringLiteral("read"), C.DataFile});
        if (report.ExitCode != 0 || load.ExitCode != 0)
            return failed("cold process", report.ExitCode != 0 ? report : load);
        reportTimes.push_back(report.Millis);
        loadTimes.push_back(load.Millis);
        peaks.push_back(ReportedPeakBytes(report));
    }
    const double ours = Median(reportTimes);
    RecordFigure("cold process: load and report", C.Bookings, ours);
    RecordFigure("of which the load", C.Bookings, Median(loadTimes));
    RecordFigure("peak memory: load and report", C.Bookings, Median(peaks) / C.FileBytes);

    // ledger reads its journal at some 100,000 postings a second or less:
    // fewer runs for the largest.
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (ledger.isEmpty()) {
        std::fprintf(stderr, "  ledger is not installed: no comparison\n");
        return;
    }
    std::vector<double> ledgerTimes;
    const int ledgerRuns = C.Bookings >= 1000000 ? 1 : C.Runs;
    for (int i = 0; i < ledgerRuns; ++i) {
        const TChildRun run = RunChild(ledger, {QStringLiteral("-f"), C.Journal, QStringLiteral("bal"),
                                                QStringLiteral("-p"), ReportYear,
                                                QStringLiteral("^Expenses")});
        if (run.ExitCode != 0)
            return failed("ledger", run);
        ledgerTimes.push_back(run.Millis);
    }
    const double theirs = Median(ledgerTimes);
    RecordFigure("ledger bal -p 2010 ^Expenses", C.Bookings, theirs);
    RecordFigure("cold process against ledger", C.Bookings, theirs / ours);
}

void benchMemory(const TBenchContext &C)
{
    const QString home = C.Folder + QStringLiteral("/memory");
    QDir().mkpath(home);
    const QString copy = home + QStringLiteral("/memory.qto");
    QFile::remove(copy);
    QFile::copy(C.DataFile, copy);
    const TChildRun run = RunChild(benchProgram("quittoria_coldprocess"),
                                   {QStringLiteral("memory"), copy, ReportYear},
                                   {QStringLiteral("HOME=") + home,
                                    QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config")});
    if (run.ExitCode != 0)
        return failed("memory", run);
    RecordFigure("peak memory: opening, a booking, report", C.Bookings,
                 ReportedPeakBytes(run) / C.FileBytes);
}

// The program itself, in a home of its own whose documents folder holds a
// fresh copy of the file for each run.
void benchWindow(const TBenchContext &C)
{
    std::vector<double> shown, stored, peaks;
    for (int i = 0; i < C.Runs; ++i) {
        const QString home = C.Folder + QStringLiteral("/window");
        QDir(home).removeRecursively();
        const QString documents = home + QStringLiteral("/Dokumente/Quittoria");
        QDir().mkpath(documents);
        QFile::copy(C.DataFile, documents + QStringLiteral("/Quittoria.qto"));
        const TChildRun run = RunChild(
            benchProgram("quittoria_windowbench"), {QStringLiteral("3")},
            {QStringLiteral("HOME=") + home,
             QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config"),
             QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("LC_ALL=de_DE.UTF-8")});
        if (run.ExitCode != 0)
            return failed("window", run);
        for (const TChildLine &line : run.Lines) {
            if (line.Text == "shown")
                shown.push_back(line.Millis);
            else if (line.Text.startsWith("store "))
                stored.push_back(line.Text.mid(6).toDouble());
            else if (line.Text.startsWith("dialog "))
                std::fprintf(stderr, "  window: %s\n", line.Text.constData());
        }
        peaks.push_back(ReportedPeakBytes(run));
    }
    RecordFigure("process start to the shown list", C.Bookings, Median(shown));
    RecordFigure("storing a booking: OK in the dialog", C.Bookings, Median(stored));
    RecordFigure("peak memory: the window after a booking", C.Bookings, Median(peaks) / C.FileBytes);
}

} // namespace

int main(int argc, char **argv)
{
    // Pages are drawn with fonts, which need the GUI; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The users' collation; the environment of a build machine is often C.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "Kein temporärer Ordner: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    // InitGlobals creates the program's folders: in the temporary folder,
    // away from the real home. The processes started below get homes of
    // their own in it.
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    InitBenchProgram();
    defineFigures();

    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1))
        if (const int n = argument.toInt(); n > 0)
            sizes << n;
    if (sizes.isEmpty())
        sizes = {10000, 100000, 1000000};

    std::printf("Quittoria benchmarks (collation %s; medians of 5 runs, 3 at a million)\n",
                qPrintable(QLocale().name()));
    for (const int bookings : std::as_const(sizes)) {
        TBenchContext c;
        c.Bookings = bookings;
        c.Runs = bookings >= 1000000 ? 3 : 5;
        c.Folder = dir.filePath(QString::number(bookings));
        QDir().mkpath(c.Folder);
        c.DataFile = c.Folder + QStringLiteral("/bench.qto");
        c.Journal = c.Folder + QStringLiteral("/bench.ledger");
        {
            BenchDataOptions options;
            options.Bookings = bookings;
            TcsvList table(QChar(1), QChar(8));
            GenerateBookings(table, options);
            table.SaveToFile(c.DataFile);
            WriteLedgerJournal(table, c.Journal);
        }
        c.FileBytes = double(QFileInfo(c.DataFile).size());
        RecordFigure("data file", bookings, c.FileBytes / (1024 * 1024));

        benchOpening(c);
        benchStoring(c);
        // The table as opened, for the reports and the rest.
        CurrentFileName = c.DataFile;
        DataList->LoadFromFile(c.DataFile, DefaultFieldList);
        FillSortIndex(*SortIndex, *DataList, QStringLiteral("Datum"));
        benchReports(c, *DataList);
        benchOthers(c, *DataList, *SortIndex);
        // Always a new file: each run writes the whole file, as the first
        // save of a changed table does.
        const QString saved = c.Folder + QStringLiteral("/saved.qto");
        RecordFigure("save", bookings, MedianMillis(c.Runs, [&] {
                         QFile::remove(saved);
                         DataList->SaveToFile(saved);
                     }));
        DataList->NewFile(DefaultFieldList);
        SortIndex->Clear();

        benchColdProcess(c);
        benchMemory(c);
        benchWindow(c);
        QDir(c.Folder).removeRecursively();
    }
    PrintFigureTable();
    return 0;
}
