#pragma once

// Running a program as a process of its own and timing it from its start:
// to each line it writes and to its end.

#include <QByteArray>
#include <QList>
#include <QStringList>

struct TChildLine
{
    double Millis;  // since the start
    QByteArray Text; // without its line feed
};

struct TChildRun
{
    bool Started = false;
    int ExitCode = -1;
    double Millis = 0; // from the start to the end of the process
    QList<TChildLine> Lines;
    // The text behind Key and a blank on the first line that begins so;
    // empty when none does.
    QByteArray Value(const QByteArray &Key) const;
};

// Starts Program with Arguments (found along PATH when it has no '/'), with
// Environment ("NAME=value") added to the benchmark's own; its standard
// output is read line by line, its errors go to /dev/null.
TChildRun RunChild(const QString &Program, const QStringList &Arguments,
                   const QStringList &Environment = {});

// The peak resident memory of this process so far, in kB: VmHWM of the
// process's memory map, which starts anew with the program (getrusage's
// ru_maxrss keeps the figure of the process that started it, with whose
// memory a spawned process begins).
long PeakResidentKiB();

// The peak resident memory a child reports on the line "maxrss <kB>", in
// bytes; 0 when it reports none.
double ReportedPeakBytes(const TChildRun &Run);
