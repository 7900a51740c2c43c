// The benchmark's processes of their own, started by quittoria_bench:
//
//   quittoria_coldprocess report FILE YEAR   loads the file and computes the
//                                            EÜR report of YEAR, as a cold
//                                            process beside `ledger bal`
//   quittoria_coldprocess read FILE          only loads the file
//   quittoria_coldprocess open FILE          opens the file as the program
//                                            does, and writes the time of
//                                            each step k on the line
//                                            "step<k> <ms>"
//   quittoria_coldprocess memory FILE YEAR   opens the file as start-up does,
//                                            stores one booking as the
//                                            booking dialog's OK does and
//                                            computes the report (HOME should
//                                            be a scratch folder; FILE is
//                                            written)
//
// Each writes the report's total and, on the line "maxrss", its peak
// resident memory in kB. For profiling by hand,
//
//   quittoria_coldprocess generate BOOKINGS FILE
//
// writes the benchmark's bookings file of that size, and
//
//   quittoria_coldprocess open-store FILE
//
// does what "memory" does but the report.

#include "bench/BenchData.h"
#include "bench/BenchSteps.h"
#include "bench/Processes.h"

#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/EuerReport.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

void printPeak()
{
    std::printf("maxrss %ld\n", PeakResidentKiB());
}

void printReport(const TcsvList &Table, const char *Year)
{
    TEuerReport report;
    ComputeEuerReport(report, Table, QString::fromLatin1(Year));
    std::printf("total %s\n", qPrintable(report.Cell(TEuerReport::colBrutto, report.RowCount() - 1)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s report|read|memory FILE [YEAR] | generate BOOKINGS FILE\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "generate") == 0 && argc > 3) {
        BenchDataOptions options;
        options.Bookings = QString::fromLocal8Bit(argv[2]).toInt();
        WriteBenchFile(QString::fromLocal8Bit(argv[3]), options);
        return 0;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    const char *year = argc > 3 ? argv[3] : "2010";

    if (std::strcmp(argv[1], "open") == 0) {
        InitBenchProgram();
        const QList<TBenchStep> steps = OpeningSteps(file);
        for (qsizetype s = 0; s < steps.size(); ++s) {
            QElapsedTimer timer;
            timer.start();
            steps[s].Work();
            std::printf("step%lld %.3f\n", static_cast<long long>(s), double(timer.nsecsElapsed()) / 1e6);
        }
        return 0;
    }
    if (std::strcmp(argv[1], "memory") == 0 || std::strcmp(argv[1], "open-store") == 0) {
        InitBenchProgram();
        for (const TBenchStep &step : OpeningSteps(file))
            step.Work();
        for (const TBenchStep &step : StoringSteps(QStringLiteral("Datum"), 900000, {}))
            step.Work();
        if (std::strcmp(argv[1], "memory") == 0)
            printReport(*DataList, year);
        printPeak();
        return 0;
    }

    InitEuerTables();
    TcsvList table(QChar(1), QChar(8));
    if (!table.LoadFromFile(file, BenchFieldList()))
        return 1;
    if (std::strcmp(argv[1], "report") == 0)
        printReport(table, year);
    printPeak();
    return 0;
}
