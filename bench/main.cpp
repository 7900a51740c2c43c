// Timings of the booking list on generated files: loading, filling the
// display-order index by date and by category, the balance pass, the
// expanded booking table, the reports (bench/ReportBench.h), the
// search, the CSV export, and the printout of the booking list: its counting
// pass and the drawing of one page.
// Prints the best and the median of several runs, in milliseconds.

#include "bench/BenchData.h"
#include "bench/ReportBench.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "bookings/SortIndex.h"
#include "bookings/Suche.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/Auswertung.h"
#include "reports/CsvExport.h"
#include "reports/EuerReport.h"
#include "reports/PageLayout.h"
#include "reports/PrintDocuments.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QLocale>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int Runs = 5;

struct Timing
{
    double Best;
    double Median;
};

Timing measure(const std::function<void()> &Work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        Work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

void report(const char *Name, int Bookings, const Timing &T)
{
    std::printf("  %-28s %7d  %9.2f  %9.2f\n", Name, Bookings, T.Best, T.Median);
}

} // namespace

namespace {

// The page layout of an A4 landscape page with 4 mm unprintable strips,
// as the PDF printer reports it: 290 x 203 mm, 29 rows a page.
TPageLayout LandscapeLayout()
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

void benchPrintout(int Bookings, const TcsvList &Table, const TSortIndex &Index, const QString &Folder)
{
    const TBookingListDocument document(Table, Index, true, QDate(2000, 1, 1), QDate(2100, 12, 31));
    TPageLayout layout = LandscapeLayout();
    QImage page(layout.Geometry.ImageSize(), QImage::Format_RGB32);
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);

    report("print: counting pass", Bookings, measure([&] {
               QPainter painter(&page);
               layout.CountingPass = true;
               layout.PrintDocument(painter, document, TPageLayout::CountPages);
           }));
    const int middle = (layout.PageCount + 1) / 2;
    report("print: draw one page", Bookings, measure([&] {
               QPainter painter(&page);
               layout.PrintDocument(painter, document, middle);
           }));
    // As a printer gets it: the same page at 1200 dpi into a PDF.
    const QString pdfName = Folder + QStringLiteral("/page.pdf");
    report("print: one page as PDF", Bookings, measure([&] {
               QPdfWriter pdf(pdfName);
               pdf.setResolution(1200);
               pdf.setPageSize(QPageSize(QPageSize::A4));
               pdf.setPageOrientation(QPageLayout::Landscape);
               QPainter painter(&pdf);
               const double scale = 1200 / 254.0;
               painter.scale(scale, scale);
               layout.PrintDocument(painter, document, middle);
           }));
    std::printf("  %-28s %7d  %9d pages\n", "print: page count", Bookings, layout.PageCount);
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
    // The EÜR tables come from InitGlobals, which creates the program's
    // folders: keep those in the temporary folder, away from the real home.
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    InitUtils();
    InitGlobals();

    std::printf("Quittoria benchmarks (collation %s, %d runs each, ms)\n",
                qPrintable(QLocale().name()), Runs);
    std::printf("  %-28s %7s  %9s  %9s\n", "", "rows", "best", "median");

    // Sizes from the command line (scripts/bench 1000000), else 10,000 and
    // 100,000 bookings.
    QList<int> sizes;
    for (const QString &argument : app.arguments().mid(1))
        if (const int n = argument.toInt(); n > 0)
            sizes << n;
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    for (int bookings : std::as_const(sizes)) {
        BenchDataOptions options;
        options.Bookings = bookings;
        const QString fileName = dir.filePath(QStringLiteral("bench_%1.qto").arg(bookings));
        WriteBenchFile(fileName, options);

        TcsvList table(QChar(1), QChar(8));
        report("load", bookings, measure([&] {
                   table.LoadFromFile(fileName, BenchFieldList());
               }));

        const QString savedName = dir.filePath(QStringLiteral("saved.qto"));
        report("save", bookings, measure([&] { table.SaveToFile(savedName); }));

        TSortIndex index;
        report("fill index by Datum", bookings,
               measure([&] { FillSortIndex(index, table, QStringLiteral("Datum")); }));
        report("fill index by Kategorie", bookings,
               measure([&] { FillSortIndex(index, table, QStringLiteral("Kategorie")); }));

        FillSortIndex(index, table, QStringLiteral("Datum"));
        const QDateTime now = QDateTime::currentDateTime();
        report("balance pass", bookings, measure([&] {
                   CalcBalance(table, index, QStringLiteral("2010"), 0, now);
               }));

        report("expand split bookings", bookings,
               measure([&] { ExpandSplittbuchungen(table); }));
        // The reports, each beside its goal.
        const QList<TReportBenchFigure> figures = ReportBenchFigures();
        BenchReports(table, Runs, [&](const QByteArray &Figure, double Millis) {
            const auto figure = std::find_if(figures.begin(), figures.end(),
                                             [&](const TReportBenchFigure &F) { return F.Name == Figure; });
            QByteArray goal;
            if (figure != figures.end() && figure->GoalMillis > 0)
                goal = QStringLiteral("  goal <= %1 at 100000%2")
                           .arg(figure->GoalMillis)
                           .arg(bookings == 100000 ? (Millis <= figure->GoalMillis ? ": met" : ": MISSED") : "")
                           .toUtf8();
            std::printf("  %-44s %7d  %9s  %9.3f%s\n", (figure != figures.end() && figure->Part ? "  " + Figure : Figure).constData(),
                        bookings, "", Millis, goal.constData());
        });

        // A text in a fifth of the rows, with an umlaut; one in every row
        // (the dates), each amount summed; one in none. Every row is
        // lower-cased and searched.
        for (const char *text : {"büro", "20", "Quittung 4711"}) {
            const QString name = QStringLiteral("search \"%1\"").arg(QString::fromUtf8(text));
            TSearchHits hits;
            report(qPrintable(name), bookings, measure([&] {
                       hits = TSearchHits();
                       FindBookings(table, QString::fromUtf8(text), QStringLiteral("Ausgaben"), hits);
                   }));
        }
        // In the list's order, beside the "save" above.
        const QString exportName = dir.filePath(QStringLiteral("export.csv"));
        report("CSV export", bookings,
               measure([&] { ExportCsv(exportName, table, index, true, QLatin1Char(';')); }));

        benchPrintout(bookings, table, index, dir.path());
    }
    // Peak memory of the whole run: the largest table with its index, its
    // expanded copy and the file text while it is read or written.
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("  peak memory (resident): %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
