// The benchmarks on generated files of 10,000, 100,000 and 1,000,000
// bookings (or the sizes given on the command line), each figure measured
// where and as a user meets it:
// - opening a file: through "&Öffnen" in the program's window, and at
//   start-up (the window made with the file, less the window made without
//   one), each the first load in a fresh process; under it the core steps,
//   each run a fresh process too;
// - the program itself, in processes of its own: start to the shown list,
//   Ctrl+A to the booking dialog shown, OK in the dialog with the list
//   sorted by "Datum" and by "Kategorie", each for a receipt of today and
//   one dated in the middle of the file, until the list is repainted, and
//   the window's peak memory;
// - the steps of OK without the window, the reports, search, CSV export and
//   the printout, in this process;
// - a cold process computing the EÜR report against `ledger bal` on the same
//   bookings, whose totals are checked to agree before anything is timed,
//   run in interleaved pairs.
// Every figure is a median; the table at the end shows each beside its goal
// and names the goals missed.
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
#include <optional>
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

// Figures measured in the program's window, and the goals they share.
const char *const OpenedFigure = "opening through \"&Öffnen\" (window)";
const char *const StartupFigure = "opening at start-up (window with file less without)";
const char *const ShownFigure = "process start to the shown list";
const char *const CtrlAFigure = "Ctrl+A to the booking dialog shown";
const char *const FirstCtrlAFigure = "Ctrl+A, the first after start";
// OK in the booking dialog until the window is idle with the list
// repainted, for a receipt of today (the end of the date order) and one
// dated in the middle of the file, in either order of the list.
struct TStoreFigure
{
    QString SortBy;
    bool Today;
    const char *Figure;
    QByteArray Value; // the window bench's line
};
const QList<TStoreFigure> StoreFigures{
    {QStringLiteral("Datum"), true, "OK to the repainted list: a receipt of today, sorted by \"Datum\"",
     "store-datum-today"},
    {QStringLiteral("Datum"), false, "OK to the repainted list: a receipt dated mid-file, sorted by \"Datum\"",
     "store-datum-mid"},
    {QStringLiteral("Kategorie"), true, "OK to the repainted list: a receipt of today, sorted by \"Kategorie\"",
     "store-kategorie-today"},
    {QStringLiteral("Kategorie"), false,
     "OK to the repainted list: a receipt dated mid-file, sorted by \"Kategorie\"", "store-kategorie-mid"},
};
const char *const WindowPeakFigure = "peak memory: the window after opening and a booking";
const char *const CoreProcessPeakFigure = "peak memory: no window, opening, a booking, report";
const char *const ColdPeakFigure = "peak memory: no window, load and report";
const char *const ColdFigure = "cold process: load and report";
const char *const LedgerFigure = "ledger bal -p 2010 ^Expenses";
const char *const AgainstLedgerFigure = "cold process against ledger, median of pairs";

// The core steps of OK without the window, for each order and date.
QByteArray storePrefix(const QString &SortBy, bool Today)
{
    return "no window, \"" + SortBy.toUtf8() + "\", " + (Today ? "today" : "mid-file") + ": ";
}

void defineFigures()
{
    using G = TBenchGoal;
    const QList<TBenchGoal> opening{{100000, G::AtMost, 150}, {1000000, G::AtMost, 1500}};
    const QList<TBenchGoal> storing{{100000, G::AtMost, 80}, {1000000, G::AtMost, 650}};
    const QList<TBenchGoal> dialog{{100000, G::AtMost, 30}, {1000000, G::AtMost, 250}};
    DefineFigure("data file", TBenchUnit::MiB);
    DefineFigure(OpenedFigure, TBenchUnit::Millis, opening);
    DefineFigure(StartupFigure, TBenchUnit::Millis, opening);
    for (const TBenchStep &step : OpeningSteps(QString()))
        DefineFigure(step.Figure.constData(), TBenchUnit::Millis, {}, true);
    DefineFigure(ShownFigure, TBenchUnit::Millis, {{100000, G::AtMost, 300}});
    DefineFigure(CtrlAFigure, TBenchUnit::Millis, dialog);
    DefineFigure(FirstCtrlAFigure, TBenchUnit::Millis, dialog);
    for (const TStoreFigure &f : StoreFigures) {
        DefineFigure(f.Figure, TBenchUnit::Millis, storing);
        const QByteArray prefix = storePrefix(f.SortBy, f.Today);
        DefineFigure((prefix + "the steps of OK").constData(), TBenchUnit::Millis, {}, true);
        for (const char *step : {"row appended, key added", "save", "balance pass", "index by the sort field"})
            DefineFigure((prefix + step).constData(), TBenchUnit::Millis, {}, true);
    }
    for (const TReportBenchFigure &f : ReportBenchFigures())
        DefineFigure(f.Name.constData(), TBenchUnit::Millis,
                     f.GoalMillis > 0 ? QList<TBenchGoal>{{100000, G::AtMost, f.GoalMillis}} : QList<TBenchGoal>{},
                     f.Part);
    // Only the window holds all that the program holds: the processes
    // without one are shown beside it and held to no goal.
    DefineFigure(WindowPeakFigure, TBenchUnit::FileTimes, {{100000, G::AtMost, 4}});
    DefineFigure(CoreProcessPeakFigure, TBenchUnit::FileTimes);
    DefineFigure(ColdPeakFigure, TBenchUnit::FileTimes);
    DefineFigure(ColdFigure, TBenchUnit::Millis);
    DefineFigure("of which the load", TBenchUnit::Millis, {}, true);
    DefineFigure(LedgerFigure, TBenchUnit::Millis);
    DefineFigure(AgainstLedgerFigure, TBenchUnit::Factor, {{100000, G::AtLeast, 20}, {1000000, G::AtLeast, 20}});
    DefineFigure("print: page count", TBenchUnit::Count);
}

// ---------------------------------------------------------------------------
// Storing without the window, in this process

void benchStoring(const TBenchContext &C)
{
    // On a copy, which grows by one booking a run, opened as the program
    // opens it.
    const QString copy = C.Folder + QStringLiteral("/stored.qto");
    QFile::remove(copy);
    QFile::copy(C.DataFile, copy);
    for (const TBenchStep &step : OpeningSteps(copy))
        step.Work();
    const QDate middle = MiddleDate();
    int beleg = 900000;
    for (const TStoreFigure &f : StoreFigures) {
        const QByteArray prefix = storePrefix(f.SortBy, f.Today);
        MeasureSteps((prefix + "the steps of OK").constData(), C.Bookings, C.Runs,
                     StoringSteps(f.SortBy, f.Today ? QDate::currentDate() : middle, beleg, prefix));
        beleg += 1000;
    }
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

// A home of its own for one run of the program, whose documents folder
// holds a fresh copy of the data file as Quittoria.qto when WithFile is set.
QStringList freshHome(const TBenchContext &C, bool WithFile)
{
    const QString home = C.Folder + QStringLiteral("/window");
    QDir(home).removeRecursively();
    const QString documents = home + QStringLiteral("/Dokumente/Quittoria");
    QDir().mkpath(documents);
    if (WithFile)
        QFile::copy(C.DataFile, documents + QStringLiteral("/Quittoria.qto"));
    return {QStringLiteral("HOME=") + home, QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config"),
            QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("LC_ALL=de_DE.UTF-8")};
}

TChildRun runWindow(const TBenchContext &C, const QStringList &Arguments, bool WithFile)
{
    return RunChild(benchProgram("quittoria_windowbench"), Arguments, freshHome(C, WithFile));
}

// The values of the lines "Name value" of a run.
std::vector<double> values(const TChildRun &Run, const QByteArray &Name)
{
    std::vector<double> found;
    for (const TChildLine &line : Run.Lines)
        if (line.Text.startsWith(Name + ' '))
            found.push_back(line.Text.mid(Name.size() + 1).toDouble());
    return found;
}

void showDialogs(const TChildRun &Run)
{
    for (const TChildLine &line : Run.Lines)
        if (line.Text.startsWith("dialog "))
            std::fprintf(stderr, "  window: %s\n", line.Text.constData());
}

// Opening a file, each run the first load of a fresh process: in the
// window through "&Öffnen" and at start-up, and the core steps alone.
void benchOpening(const TBenchContext &C)
{
    // Outside the documents folder, which holds no file: start-up opens none.
    const QString file = C.Folder + QStringLiteral("/open.qto");
    QFile::remove(file);
    QFile::copy(C.DataFile, file);
    std::vector<double> opened, startup;
    for (int i = 0; i < C.Runs; ++i) {
        const TChildRun open = runWindow(C, {QStringLiteral("open"), file}, false);
        if (open.ExitCode != 0 || values(open, "open").empty())
            return failed("window, open", open);
        showDialogs(open);
        opened.push_back(values(open, "open").front());
        // Start-up with the file and without, one after the other: the
        // difference is what the file costs.
        const TChildRun with = runWindow(C, {QStringLiteral("startup")}, true);
        const TChildRun without = runWindow(C, {QStringLiteral("startup")}, false);
        if (with.ExitCode != 0 || without.ExitCode != 0 || values(with, "created").empty()
            || values(without, "created").empty())
            return failed("window, start-up", with.ExitCode != 0 ? with : without);
        showDialogs(with);
        startup.push_back(values(with, "created").front() - values(without, "created").front());
    }
    RecordFigure(OpenedFigure, C.Bookings, Median(opened));
    RecordFigure(StartupFigure, C.Bookings, Median(startup));

    const QList<TBenchStep> steps = OpeningSteps(QString());
    std::vector<std::vector<double>> times(size_t(steps.size()));
    for (int i = 0; i < C.Runs; ++i) {
        const TChildRun run = RunChild(benchProgram("quittoria_coldprocess"), {QStringLiteral("open"), file},
                                       freshHome(C, false));
        if (run.ExitCode != 0)
            return failed("opening steps", run);
        for (qsizetype s = 0; s < steps.size(); ++s)
            times[size_t(s)].push_back(run.Value("step" + QByteArray::number(s)).toDouble());
    }
    for (qsizetype s = 0; s < steps.size(); ++s)
        RecordFigure(steps[s].Figure.constData(), C.Bookings, Median(times[size_t(s)]));
}

// "12345,67" and "12345.67 EUR" (ledger's last line, its total) in cents.
std::optional<qint64> cents(QByteArray Text)
{
    Text = Text.trimmed();
    if (Text.endsWith("EUR"))
        Text = Text.left(Text.size() - 3).trimmed();
    // The last point or comma is the decimal one; any other groups digits.
    const qsizetype point = std::max(Text.lastIndexOf('.'), Text.lastIndexOf(','));
    if (point < 0 || Text.size() - point != 3)
        return std::nullopt;
    bool ok = false;
    const qint64 whole = Text.left(point).replace('.', "").replace(',', "").toLongLong(&ok);
    const qint64 fraction = Text.mid(point + 1).toLongLong();
    if (!ok)
        return std::nullopt;
    return whole * 100 + (Text.startsWith('-') ? -fraction : fraction);
}

QByteArray lastLine(const TChildRun &Run)
{
    for (qsizetype i = Run.Lines.size(); i-- > 0;)
        if (!Run.Lines.at(i).Text.trimmed().isEmpty())
            return Run.Lines.at(i).Text;
    return QByteArray();
}

// The cold process against ledger on the same bookings: the same work on
// both sides (the journal books each expense's gross, so ledger sums what
// the report's "Summe Brutto" sums), checked to give the same total before
// anything is timed; then run in pairs, one after the other, and the
// factor is the median of the pairs' factors.
void benchColdProcess(const TBenchContext &C)
{
    const QString cold = benchProgram("quittoria_coldprocess");
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    const QStringList ledgerArguments{QStringLiteral("-f"), C.Journal, QStringLiteral("bal"), QStringLiteral("-p"),
                                      ReportYear, QStringLiteral("^Expenses")};
    const QStringList reportArguments{QStringLiteral("report"), C.DataFile, ReportYear};
    if (!ledger.isEmpty()) {
        const TChildRun ours = RunChild(cold, reportArguments);
        const TChildRun theirs = RunChild(ledger, ledgerArguments);
        const std::optional<qint64> ourTotal = cents(ours.Value("total"));
        const std::optional<qint64> theirTotal = cents(lastLine(theirs));
        if (!ourTotal || !theirTotal || *ourTotal != *theirTotal) {
            std::fprintf(stderr, "  cold process against ledger: the totals differ (%s against %s): not compared\n",
                         ours.Value("total").constData(), lastLine(theirs).trimmed().constData());
            return;
        }
    } else {
        std::fprintf(stderr, "  ledger is not installed: no comparison\n");
    }

    // At least five pairs, at every size.
    const int pairs = std::max(C.Runs, 5);
    std::vector<double> reportTimes, loadTimes, peaks, ledgerTimes, factors;
    for (int i = 0; i < pairs; ++i) {
        const TChildRun report = RunChild(cold, reportArguments);
        if (report.ExitCode != 0)
            return failed("cold process", report);
        reportTimes.push_back(report.Millis);
        peaks.push_back(ReportedPeakBytes(report));
        if (!ledger.isEmpty()) {
            const TChildRun run = RunChild(ledger, ledgerArguments);
            if (run.ExitCode != 0)
                return failed("ledger", run);
            ledgerTimes.push_back(run.Millis);
            factors.push_back(run.Millis / report.Millis);
        }
        const TChildRun load = RunChild(cold, {QStringLiteral("read"), C.DataFile});
        if (load.ExitCode != 0)
            return failed("cold process, load", load);
        loadTimes.push_back(load.Millis);
    }
    RecordFigure(ColdFigure, C.Bookings, Median(reportTimes));
    RecordFigure("of which the load", C.Bookings, Median(loadTimes));
    RecordFigure(ColdPeakFigure, C.Bookings, Median(peaks) / C.FileBytes);
    if (!ledger.isEmpty()) {
        RecordFigure(LedgerFigure, C.Bookings, Median(ledgerTimes));
        RecordFigure(AgainstLedgerFigure, C.Bookings, Median(factors));
    }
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
    RecordFigure(CoreProcessPeakFigure, C.Bookings, ReportedPeakBytes(run) / C.FileBytes);
}

// The program itself: started with the file, bookings through the dialog
// with the list sorted by date and then by category.
void benchWindow(const TBenchContext &C)
{
    std::vector<double> shown, ctrlA, firstCtrlA, peaks;
    std::vector<std::vector<double>> stored(size_t(StoreFigures.size()));
    for (int i = 0; i < C.Runs; ++i) {
        const TChildRun run = runWindow(C, {QStringLiteral("book"), QStringLiteral("3")}, true);
        if (run.ExitCode != 0)
            return failed("window", run);
        showDialogs(run);
        for (const TChildLine &line : run.Lines)
            if (line.Text == "shown")
                shown.push_back(line.Millis);
        const std::vector<double> keys = values(run, "ctrl-a");
        if (!keys.empty())
            firstCtrlA.push_back(keys.front());
        ctrlA.insert(ctrlA.end(), keys.begin(), keys.end());
        for (qsizetype f = 0; f < StoreFigures.size(); ++f)
            for (const double v : values(run, StoreFigures.at(f).Value))
                stored[size_t(f)].push_back(v);
        peaks.push_back(ReportedPeakBytes(run));
    }
    RecordFigure(ShownFigure, C.Bookings, Median(shown));
    RecordFigure(CtrlAFigure, C.Bookings, Median(ctrlA));
    RecordFigure(FirstCtrlAFigure, C.Bookings, Median(firstCtrlA));
    for (qsizetype f = 0; f < StoreFigures.size(); ++f)
        RecordFigure(StoreFigures.at(f).Figure, C.Bookings, Median(stored[size_t(f)]));
    RecordFigure(WindowPeakFigure, C.Bookings, Median(peaks) / C.FileBytes);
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

    std::printf("Quittoria benchmarks (collation %s; medians of 5 runs, 3 at a million; 5 pairs against ledger)\n",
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
                         DataList->ExpectNoFile(saved);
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
