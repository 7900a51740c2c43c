#pragma once

// The benchmarks of the reports on a table as opened: the EÜR report (which
// reads the split parts in place), the evaluation by all main categories
// for every period of the page's list, and the completion of the booking
// text while it is typed, per key.

#include <QByteArray>
#include <QList>

#include <functional>

class TcsvList;

// A figure of the report benchmarks: its goal in milliseconds at 100,000
// bookings (0 for none), and whether it is a part of the figure before it.
struct TReportBenchFigure
{
    QByteArray Name;
    double GoalMillis = 0;
    bool Part = false;
};

// Every figure BenchReports records, in the order it records them.
QList<TReportBenchFigure> ReportBenchFigures();

// Times each report's work Runs times on Table and hands the median time
// in milliseconds to Record, figure by figure. The EÜR tables and the
// German locale must be set up (InitGlobals).
void BenchReports(const TcsvList &Table, int Runs,
                  const std::function<void(const QByteArray &Figure, double Millis)> &Record);
