#pragma once

// What the benchmarks measure and how they show it: each figure is timed a
// few times and its median recorded by name and number of bookings; at the
// end the table shows every figure per size beside its goal.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

enum class TBenchUnit {
    Millis,    // a time in milliseconds
    FileTimes, // a memory size as a multiple of the data file's size
    Factor,    // how many times faster
    Count,     // a plain number (pages)
    MiB,       // a size in MiB
};

// A goal a figure must meet at one size: at most, below or at least Value.
struct TBenchGoal
{
    enum TKind { AtMost, Below, AtLeast };
    int Bookings;
    TKind Kind;
    double Value;
};

// The middle one of Values (the upper middle of an even count); 0 for none.
double Median(std::vector<double> Values);
// Runs Work Runs times; answers the median time in milliseconds.
double MedianMillis(int Runs, const std::function<void()> &Work);

// Runs Steps in order Runs times and records each step's median time as
// a figure of its own, and the median of their sum as Total. For a work made
// of parts, each of which must be seen.
struct TBenchStep
{
    QByteArray Figure;
    std::function<void()> Work;
};
void MeasureSteps(const char *Total, int Bookings, int Runs, const QList<TBenchStep> &Steps);

// Declares a figure before it is recorded: its unit, its goals, and whether
// it is a part of the figure above it (shown indented, without a goal).
// Figures that are only recorded are plain times, parts of nothing.
void DefineFigure(const char *Figure, TBenchUnit Unit, const QList<TBenchGoal> &Goals = {},
                  bool Part = false);

// Records a figure's value at a size and prints it at once, so that a long
// run shows its progress.
void RecordFigure(const char *Figure, int Bookings, double Value);

// The table of every figure recorded: one column per size, then the goal
// and whether the figures meet it; below it, every goal missed, or that
// none was.
void PrintFigureTable();
