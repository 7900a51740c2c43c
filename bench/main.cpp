// Timings of the booking list on generated files: loading, filling the
// display-order index by date and by category, the balance pass, the
// expanded booking table, the EÜR report and the evaluation by category.
// Prints the best and the median of several runs, in milliseconds.

#include "bench/BenchData.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/Auswertung.h"
#include "reports/EuerReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
        TEuerReport euer;
        report("EUER report 2010", bookings,
               measure([&] { ComputeEuerReport(euer, table, QStringLiteral("2010")); }));

        // "Ganzer Zeitraum" with every main category checked, expansion and
        // the result list included; then the cells of one screen of it.
        TAuswertungInput input;
        input.TimeText = GanzerZeitraum;
        input.KatText = AlleHauptkategorien;
        input.Palette = StandardColors();
        input.Now = now;
        const QList<TKatWahlItem> allMains = KatWahlItems(AlleHauptkategorien, BenchCategories(), {});
        QList<TKatWahlItem> items;
        TAuswertungOutput out;
        report("Auswertung, all categories", bookings, measure([&] {
                   items = allMains;
                   out = RunAuswertung(input, table, items);
               }));
        report("  its first 50 result rows", bookings, measure([&] {
                   for (int k = 0; k < qMin(50, out.Rows.Count()); ++k)
                       for (int c = 0; c < TAuswertungRows::ColCount; ++c)
                           out.Rows.Cell(k, c);
               }));
        if (out.Rows.Count() < bookings)
            std::printf("  (only %d result rows)\n", out.Rows.Count());
    }
    // Peak memory of the whole run: the largest table with its index, its
    // expanded copy and the file text while it is read or written.
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        std::printf("  peak memory (resident): %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
