#include "bench/ReportBench.h"

#include "bench/BenchData.h"
#include "bench/BenchTable.h"

#include "bookings/BelegCalc.h"
#include "bookings/BuchungstextCompletion.h"
#include "bookings/ExpandedRows.h"
#include "data/qv_csv.h"
#include "reports/Auswertung.h"
#include "reports/EuerReport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

const QByteArray Euer = "expansion and EÜR report";
const QByteArray EuerRows = "of which the expanded rows";
const QByteArray Evaluation = "evaluation, all categories";
const QByteArray FirstRows = "its first 50 result rows";
const QByteArray Completion = "completion in the booking text, per key";
const QByteArray CompletionIndex = "completion: the index, built once per file";
const QByteArray CompletionWalk = "completion by a walk over every row, per key";

// The generated bookings span 2008 to 2011: "today" late in 2011 gives
// every period of the list bookings to sum. "Ganzer Zeitraum" runs to the
// real today, as on the page.
const QDateTime InTheBookings(QDate(2011, 11, 15), QTime(10, 30));

QByteArray EvaluationFigure(const QString &TimeText)
{
    return TimeText == GanzerZeitraum ? Evaluation
                                      : "evaluation, all categories, " + TimeText.toUtf8();
}

// Texts typed key by key into the booking text: one no booking begins
// with, one that completes to a text of a few bookings, one that
// completes to a text of many. From the third key on each key asks.
const QStringList Typed{QStringLiteral("Quittung 4711"), QStringLiteral("überweisungsgebühr"),
                        QStringLiteral("Tanken an der Autobahn")};

} // namespace

QList<TReportBenchFigure> ReportBenchFigures()
{
    QList<TReportBenchFigure> figures{{Euer, 50}, {EuerRows, 0, true}};
    for (const QString &time : TimeItems()) {
        figures.append({EvaluationFigure(time), 50});
        if (time == GanzerZeitraum)
            figures.append({FirstRows, 0, true});
    }
    figures.append({Completion, 5});
    figures.append({CompletionIndex, 0, true});
    figures.append({CompletionWalk, 0});
    return figures;
}

void BenchReports(const TcsvList &Table, int Runs,
                  const std::function<void(const QByteArray &Figure, double Millis)> &Record)
{
    // The report reads its rows itself: its figure holds the reading.
    TEuerReport euer;
    Record(Euer, MedianMillis(Runs, [&] { ComputeEuerReport(euer, Table, QStringLiteral("2010")); }));
    Record(EuerRows, MedianMillis(Runs, [&] {
               const TExpandedRows rows(Table, {QStringLiteral("Datum"), QStringLiteral("EUER"),
                                                QStringLiteral("Aus"), QStringLiteral("Netto"),
                                                QStringLiteral("MWSt"), QStringLiteral("AfA")});
           }));

    // Every main category checked, the result list included; then the
    // cells of one screen of it.
    const QList<TKatWahlItem> allMains = KatWahlItems(AlleHauptkategorien, BenchCategories(), {});
    for (const QString &time : TimeItems()) {
        TAuswertungInput input;
        input.TimeText = time;
        input.KatText = AlleHauptkategorien;
        input.Palette = StandardColors();
        input.Now = time == GanzerZeitraum ? QDateTime::currentDateTime() : InTheBookings;
        input.VonZeit = QStringLiteral("01.07.2009");
        input.BisZeit = QStringLiteral("30.06.2010");
        QList<TKatWahlItem> items;
        TAuswertungOutput out;
        Record(EvaluationFigure(time), MedianMillis(Runs, [&] {
                   items = allMains;
                   out = RunAuswertung(input, Table, items);
               }));
        if (time == GanzerZeitraum)
            Record(FirstRows, MedianMillis(Runs, [&] {
                       for (int k = 0; k < qMin(50, out.Rows.Count()); ++k)
                           for (int c = 0; c < TAuswertungRows::ColCount; ++c)
                               out.Rows.Cell(k, c);
                   }));
    }

    qsizetype keys = 0;
    for (const QString &typed : Typed)
        keys += typed.size() - 2;
    const TBuchungstextCompletion completion(Table);
    Record(Completion, MedianMillis(Runs, [&] {
               for (const QString &typed : Typed)
                   for (qsizetype n = 3; n <= typed.size(); ++n)
                       completion.Complete(typed.left(n));
           }) / double(keys));
    Record(CompletionIndex, MedianMillis(Runs, [&] { const TBuchungstextCompletion index(Table); }));
    // The walk answers in the first row that matches: per key the text
    // that no booking begins with, which walks every row.
    const QString none = Typed.first();
    Record(CompletionWalk, MedianMillis(Runs, [&] {
               for (qsizetype n = 3; n <= none.size(); ++n)
                   CompleteBuchungstext(Table, none.left(n));
           }) / double(none.size() - 2));
}
