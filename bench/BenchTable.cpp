/*
 * Keeps every benchmark figure in one process-wide list, in the order each name is first defined
 * or recorded, and turns it into the closing table. DefineFigure sets a figure's unit, goals and
 * indentation. RecordFigure stores one value per number of bookings and prints a progress line at
 * once. MedianMillis and MeasureSteps time work and record medians. PrintFigureTable reads the
 * whole list at the end: one column per size that any figure recorded, then each goal's verdict
 * and a summary of missed, failed and open goals. Defining a figure before recording it lets its
 * progress lines already use the right unit.
 */
#include "bench/BenchTable.h"

#include <QElapsedTimer>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figure
{
    QString Name;
    TBenchUnit Unit = TBenchUnit::Millis;
    QList<TBenchGoal> Goals;
    bool Part = false;
    // A QMap, so sizes come out in ascending order, and recording the same size again replaces the
    // earlier value.
    QMap<int, double> Values; // by number of bookings
};

QList<Figure> &figures()
{
    // A function-local static, so the list exists before the first define or record call. Its
    // order is the table's row order.
    static QList<Figure> list;
    return list;
}

// Finds the figure by name with a linear search. An unknown name gets a new entry: a plain time in
// milliseconds, with no goals and not indented.
Figure &figure(const char *Name)
{
    const QString name = QString::fromUtf8(Name);
    for (Figure &f : figures())
        if (f.Name == name)
            return f;
    // Callers use the returned reference before asking for another figure, since a later append
    // may move the list's elements.
    figures().append(Figure{name, TBenchUnit::Millis, {}, false, {}});
    return figures().last();
}

// "1.234,5 ms", "2,31 s", "3,2 ×", as the table shows a value.
QString valueText(TBenchUnit Unit, double Value)
{
    // Milliseconds switch to seconds from 1000 on: 1234.5 gives two decimals of 1.2345 s. Below 10
    // ms two decimals are shown, otherwise one, so 7 gives two places and 25 gives one.
    switch (Unit) {
    case TBenchUnit::Millis:
        if (Value >= 1000)
            return QString::number(Value / 1000, 'f', 2) + QStringLiteral(" s");
        return QString::number(Value, 'f', Value < 10 ? 2 : 1) + QStringLiteral(" ms");
    case TBenchUnit::FileTimes:
        return QString::number(Value, 'f', 2) + QStringLiteral(" × file");
    case TBenchUnit::Factor:
        return QString::number(Value, 'f', 1) + QStringLiteral(" × faster");
    case TBenchUnit::Count:
        return QString::number(Value, 'f', 0);
    case TBenchUnit::MiB:
        return QString::number(Value, 'f', 1) + QStringLiteral(" MiB");
    }
    // Reached only by a value outside the enum's listed units.
    return QString();
}

QString sizeText(int Bookings)
{
    // Example: 2000000 gives "2 M", 50000 gives "50 k", 1500 stays "1500". Zero is divisible by a
    // million and so shows as "0 M".
    if (Bookings % 1000000 == 0)
        return QString::number(Bookings / 1000000) + QStringLiteral(" M");
    if (Bookings % 1000 == 0)
        return QString::number(Bookings / 1000) + QStringLiteral(" k");
    return QString::number(Bookings);
}

QString goalText(const Figure &F, const TBenchGoal &Goal)
{
    // Indexed by TKind, so this order must stay AtMost, Below, AtLeast, as the enum declares them.
    static const char *const kinds[] = {"≤ ", "< ", "≥ "};
    return QString::fromUtf8(kinds[Goal.Kind]) + valueText(F.Unit, Goal.Value)
           + QStringLiteral(" at ") + sizeText(Goal.Bookings);
}

bool meets(const TBenchGoal &Goal, double Value)
{
    switch (Goal.Kind) {
    case TBenchGoal::AtMost:
        return Value <= Goal.Value;
    case TBenchGoal::Below:
        return Value < Goal.Value;
    case TBenchGoal::AtLeast:
        return Value >= Goal.Value;
    }
    return false;
}

// Padded by characters, not bytes: the names hold umlauts.
QByteArray padded(const QString &Text, int Width, bool Right = false)
{
    // qMax keeps the fill from going negative: a text longer than Width is printed whole, not cut,
    // and pushes the later columns right.
    const QString fill(qMax(0, Width - int(Text.size())), QLatin1Char(' '));
    return (Right ? fill + Text : Text + fill).toUtf8();
}

} // namespace

// Each run is timed on its own with a nanosecond timer and converted to milliseconds. The median
// keeps one slow run from moving the figure.
double MedianMillis(int Runs, const std::function<void()> &Work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        Work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

// The total is the median of each run's summed step times, not the sum of the step medians, so it
// matches one real pass through all steps.
void MeasureSteps(const char *Total, int Bookings, int Runs, const QList<TBenchStep> &Steps)
{
    // One list of times per step, indexed like Steps.
    std::vector<std::vector<double>> times(size_t(Steps.size()));
    std::vector<double> totals;
    for (int run = 0; run < Runs; ++run) {
        double total = 0;
        for (qsizetype s = 0; s < Steps.size(); ++s) {
            QElapsedTimer timer;
            timer.start();
            Steps[s].Work();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            times[size_t(s)].push_back(ms);
            total += ms;
        }
        totals.push_back(total);
    }
    // The total is recorded before its steps, so a total that was not defined beforehand still
    // lands in the list above its parts.
    RecordFigure(Total, Bookings, Median(totals));
    for (qsizetype s = 0; s < Steps.size(); ++s)
        RecordFigure(Steps[s].Figure.constData(), Bookings, Median(times[size_t(s)]));
}

void DefineFigure(const char *Name, TBenchUnit Unit, const QList<TBenchGoal> &Goals, bool Part)
{
    Figure &f = figure(Name);
    f.Unit = Unit;
    f.Goals = Goals;
    f.Part = Part;
}

void RecordFigure(const char *Name, int Bookings, double Value)
{
    Figure &f = figure(Name);
    // A repeated record at the same size overwrites the earlier value. Only the last one reaches
    // the table.
    f.Values[Bookings] = Value;
    std::printf("  %s %s  %s\n", padded(f.Name, 44).constData(), padded(sizeText(Bookings), 5, true).constData(),
                valueText(f.Unit, Value).toUtf8().constData());
    // Flushed at once so progress shows even when stdout is a pipe or a file.
    std::fflush(stdout);
}

void PrintFigureTable()
{
    // The columns are the union of all sizes any figure recorded. Sizes that were never run get no
    // column.
    QList<int> sizes;
    for (const Figure &f : figures())
        for (auto it = f.Values.cbegin(); it != f.Values.cend(); ++it)
            if (!sizes.contains(it.key()))
                sizes.append(it.key());
    std::sort(sizes.begin(), sizes.end());

    // Wider than RecordFigure's 44, leaving room for the two-space indent of parts.
    constexpr int NameWidth = 52;
    constexpr int ValueWidth = 16;
    std::printf("\n%s", padded(QStringLiteral("Figure (median)"), NameWidth).constData());
    for (const int size : std::as_const(sizes))
        std::printf("%s", padded(sizeText(size), ValueWidth, true).constData());
    std::printf("   Goal\n");

    QStringList missed;
    QStringList failed; // figures without a value at a size that ran
    QMap<int, int> unmeasured; // goals of sizes not run, by that size
    for (const Figure &f : std::as_const(figures())) {
        // Parts are indented by two spaces beneath the figure defined before them.
        const QString name = f.Part ? QStringLiteral("  ") + f.Name : f.Name;
        std::printf("%s", padded(name, NameWidth).constData());
        for (const int size : std::as_const(sizes)) {
            const auto value = f.Values.constFind(size);
            // A dash marks a size at which this figure has no value.
            std::printf("%s", padded(value == f.Values.cend() ? QStringLiteral("–")
                                                               : valueText(f.Unit, *value),
                                     ValueWidth, true)
                                  .constData());
        }
        QStringList goals;
        for (const TBenchGoal &goal : f.Goals) {
            const auto value = f.Values.constFind(goal.Bookings);
            const bool sizeRan = sizes.contains(goal.Bookings);
            // Four verdicts: "met" or "MISSED" when a value exists. Without a value, capital "NOT
            // MEASURED" means the size ran but this figure failed. Lower case means the size was
            // not run at all.
            const QString verdict = value != f.Values.cend() ? (meets(goal, *value) ? QStringLiteral("met")
                                                                                    : QStringLiteral("MISSED"))
                                    : sizeRan                ? QStringLiteral("NOT MEASURED")
                                                             : QStringLiteral("not measured");
            goals << goalText(f, goal) + QStringLiteral(": ") + verdict;
            // Each goal lands in at most one list: failed if its size ran without a value,
            // unmeasured if the size never ran, missed if the value fails the goal. Met goals go
            // nowhere.
            if (value == f.Values.cend() && sizeRan)
                failed << f.Name + QStringLiteral(" at ") + sizeText(goal.Bookings);
            else if (value == f.Values.cend())
                ++unmeasured[goal.Bookings];
            else if (!meets(goal, *value))
                missed << f.Name + QStringLiteral(": ") + valueText(f.Unit, *value) + QStringLiteral(", goal ")
                              + goalText(f, goal);
        }
        std::printf("   %s\n", goals.join(QStringLiteral("; ")).toUtf8().constData());
    }

    std::printf("\n");
    // With failures but nothing missed, the line still avoids saying every goal is met. The
    // failures are then listed below.
    if (missed.isEmpty() && failed.isEmpty())
        std::printf("Every goal measured is met.\n");
    else if (missed.isEmpty())
        std::printf("No goal measured is missed.\n");
    else
        std::printf("MISSED (%d):\n  %s\n", int(missed.size()),
                    missed.join(QStringLiteral("\n  ")).toUtf8().constData());
    // A figure that failed where its size ran is no goal met: its cause went
    // to stderr above, and it is named here as plainly as a missed goal.
    if (!failed.isEmpty())
        std::printf("NOT MEASURED though its size ran (%d; the reason is printed above):\n  %s\n",
                    int(failed.size()), failed.join(QStringLiteral("\n  ")).toUtf8().constData());
    // Sizes not run leave their goals open: said so, not counted as met.
    if (!unmeasured.isEmpty()) {
        // Counts open goals per size, in ascending size order. Example: two goals at 1000000
        // bookings with no such run print "2 at 1 M".
        QStringList open;
        for (auto it = unmeasured.cbegin(); it != unmeasured.cend(); ++it)
            open << QString::number(it.value()) + QStringLiteral(" at ") + sizeText(it.key());
        std::printf("Not measured (sizes not run): goals %s.\n", open.join(QStringLiteral(", ")).toUtf8().constData());
    }
}

// Values is taken by value, so sorting leaves the caller's list untouched. Example: {4, 1, 3, 2}
// sorts to {1, 2, 3, 4}, and index 4 / 2 = 2 answers 3.
double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}
