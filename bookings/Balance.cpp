#include "bookings/Balance.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "app/Utils.h"

const QStringList &PeriodItems()
{
    static const QStringList items = {
        QStringLiteral("Alle Quartale"), QStringLiteral("1. Quartal"),
        QStringLiteral("2. Quartal"),    QStringLiteral("3. Quartal"),
        QStringLiteral("4. Quartal"),    QStringLiteral("Januar"),
        QStringLiteral("Februar"),       QStringLiteral("März"),
        QStringLiteral("April"),         QStringLiteral("Mai"),
        QStringLiteral("Juni"),          QStringLiteral("Juli"),
        QStringLiteral("August"),        QStringLiteral("September"),
        QStringLiteral("Oktober"),       QStringLiteral("November"),
        QStringLiteral("Dezember"),
    };
    return items;
}

static int validPeriod(int PeriodIndex)
{
    return PeriodIndex >= 0 && PeriodIndex < PeriodCount ? PeriodIndex : 0;
}

QString PeriodYearText(const QString &SelectedYear, const QDate &Today)
{
    if (SelectedYear.isEmpty())
        return FormatYear(Today);
    return FormatYear(StrToDate(QStringLiteral("01.01.") + SelectedYear));
}

TPeriod PeriodOf(int Year, int PeriodIndex)
{
    const int index = validPeriod(PeriodIndex);
    if (index == 0)
        return {QDate(Year, 1, 1), QDate(Year, 12, 31)};
    if (index <= 4) {
        const int firstMonth = 3 * (index - 1) + 1;
        const QDate from(Year, firstMonth, 1);
        return {from, from.addMonths(3).addDays(-1)};
    }
    const QDate from(Year, index - 4, 1);
    return {from, QDate(Year, index - 4, from.daysInMonth())};
}

TBalanceResult CalcBalance(TcsvList &List, const TSortIndex &Index, const QString &SelectedYear,
                           int PeriodIndex, const QDateTime &Now)
{
    static const QString Datum = QStringLiteral("Datum");
    static const QString Aus = QStringLiteral("Aus");
    static const QString MWSt = QStringLiteral("MWSt");
    static const QString Netto = QStringLiteral("Netto");
    static const QString Bestand = QStringLiteral("Bestand");

    TBalanceResult result;
    result.YearText = PeriodYearText(SelectedYear, Now.date());
    result.PeriodIndex = validPeriod(PeriodIndex);
    const TPeriod period = PeriodOf(StrToInt(result.YearText), result.PeriodIndex);

    long double balance = 0;
    long double shown = 0;
    long double net = 0;
    long double vat = 0;
    long double noVat = 0;

    // The span starts at "now" and 01.01.1900. Booking dates have no time of
    // day, so they are compared as dates with "now"; a QDateTime per row
    // would cost a time-zone lookup each.
    const QDate today = Now.date();
    const bool pastMidnight = Now.time() > QTime(0, 0);
    bool earliestIsNow = true;
    QDate earliest;
    QDate latest(1900, 1, 1);

    for (int i = 0; i < Index.Count(); ++i) {
        const int row = Index.Objects(i);
        const QDate date = StrToDate(List.GetValue(Datum, row));
        if (earliestIsNow ? (date < today || (date == today && pastMidnight)) : date < earliest) {
            earliest = date;
            earliestIsNow = false;
        }
        if (date > latest)
            latest = date;

        const QString aus = List.GetValue(Aus, row);
        if (!aus.isEmpty()) {
            balance -= StrToFloat(aus);
            if (date >= period.From && date <= period.To) {
                const QString mwst = List.GetValue(MWSt, row);
                const long double netto = StrToFloatDef(List.GetValue(Netto, row), 0);
                vat += StrToFloatDef(mwst, 0);
                net += netto;
                // Only the text "0" marks a booking without VAT; "0,00" does not.
                if (mwst == QLatin1String("0"))
                    noVat += netto;
            }
        }

        List.SetValue(Bestand, FormatFixed2(balance), row);
        if (date <= today)
            shown = balance;
    }

    result.Earliest = earliestIsNow ? Now : QDateTime(earliest, QTime(0, 0));
    result.Latest = QDateTime(latest, QTime(0, 0));
    if (result.Latest < result.Earliest)
        result.Latest = result.Earliest;

    result.HasRows = !List.Data.isEmpty();
    result.Shown = shown;
    result.Net = net;
    result.Vat = vat;
    result.NoVat = noVat;
    return result;
}

TBalanceResult CalcMoney(const QString &SelectedYear, int PeriodIndex, const QDateTime &Now)
{
    // A balance over time, stored in the file: it runs along the dates
    // whatever order the list shows. The list's own index serves when it is
    // the date order as the rows stand; otherwise one is made for the pass.
    static const QString Datum = QStringLiteral("Datum");
    TBalanceResult result;
    if (IsCurrentSortIndex(*SortIndex, *DataList, Datum)) {
        result = CalcBalance(*DataList, *SortIndex, SelectedYear, PeriodIndex, Now);
    } else {
        TSortIndex byDate;
        FillSortIndex(byDate, *DataList, Datum);
        result = CalcBalance(*DataList, byDate, SelectedYear, PeriodIndex, Now);
    }
    BalanceToday = result.Shown;
    return result;
}

TBalanceTexts BalanceTexts(const TBalanceResult &Result)
{
    static const QString Euro = QStringLiteral(" €");
    const QString &item = PeriodItems().at(validPeriod(Result.PeriodIndex));

    TBalanceTexts texts;
    texts.lbBestand = QStringLiteral("Summe Brutto: ") + FormatFixed2(Result.Shown)
                      + QStringLiteral(" Euro");
    if (Result.HasRows) {
        texts.osb3 = QLatin1Char(' ') + item + QLatin1Char(':');
        texts.osb4 = QStringLiteral(" Netto aus: ") + FloatToStrGeneral(Result.Net) + Euro;
        texts.osb5 = QStringLiteral(" MWSt aus: ") + FormatFixed2(Result.Vat) + Euro;
        texts.osb6 = QStringLiteral(" Buchungen ohne MWSt: ") + FormatFixed2(Result.NoVat) + Euro;
    }
    texts.lbBuchung = QStringLiteral("Buchungen - ") + FormatMonthYear(Result.Earliest.date())
                      + QStringLiteral(" bis ") + FormatMonthYear(Result.Latest.date());
    texts.lbBuchung1 = QStringLiteral("Buchungen gerechnet für ") + Result.YearText
                       + QStringLiteral(", ") + item;
    return texts;
}

void RecalcBestand(TcsvList &List, const TSortIndex &Index)
{
    static const QString Ein = QStringLiteral("Ein");
    static const QString Aus = QStringLiteral("Aus");
    static const QString Bestand = QStringLiteral("Bestand");

    long double balance = 0;
    for (int i = 0; i < Index.Count(); ++i) {
        const int row = Index.Objects(i);
        const QString ein = List.GetValue(Ein, row);
        if (!ein.isEmpty())
            balance += StrToFloatDef(ein, 0);
        else
            balance -= StrToFloatDef(List.GetValue(Aus, row), 0);
        List.SetValue(Bestand, FormatFixed2(balance), row);
    }
}
