#include "bookings/Balance.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "app/Utils.h"
#include "data/Errors.h"

#include <algorithm>
#include <cmath>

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

namespace {

// FormatFixed2 of a balance, written at Out (room for 24 characters): the
// value rounded to cents, two decimals, the decimal comma, the sign of a
// negative value (also of one that rounds to zero). A balance is a sum of
// amounts in cents, so its hundredfold lies close to a whole number; when
// it lies within a quarter of one, no rounding error of the product can
// move it across a half, and that number is the rounded one. Answers the
// end of the text, or nullptr when the value is not that close (or too
// large), for FormatFixed2 to write.
char16_t *formatCents(long double Value, char16_t *Out)
{
    const long double magnitude = std::fabs(Value);
    if (!(magnitude < 1e15L))
        return nullptr;
    const long double scaled = magnitude * 100;
    // Below 10^17, which a quint64 and the long double's 64-bit mantissa
    // hold exactly; how a half rounds does not matter, as it is refused.
    quint64 cents = quint64(scaled + 0.5L);
    if (std::fabs(scaled - static_cast<long double>(cents)) > 0.25L)
        return nullptr;
    char16_t digits[24];
    int n = 0;
    digits[n++] = char16_t(u'0' + cents % 10);
    cents /= 10;
    digits[n++] = char16_t(u'0' + cents % 10);
    cents /= 10;
    digits[n++] = u',';
    do {
        digits[n++] = char16_t(u'0' + cents % 10);
        cents /= 10;
    } while (cents != 0);
    if (std::signbit(Value))
        *Out++ = u'-';
    while (n > 0)
        *Out++ = digits[--n];
    return Out;
}

// The dates of a pass: rows in date order repeat their date, and a date
// written in full (dd.mm.yyyy) means the same whatever the day, so the last
// one is converted once.
class TDateReader
{
public:
    bool Read(QStringView Text, QDate &Date)
    {
        if (m_valid && Text == QStringView(m_text, FullLength)) {
            Date = m_date;
            return true;
        }
        if (!TryStrToDate(Text, Date))
            return false;
        m_valid = isFull(Text);
        if (m_valid) {
            std::copy(Text.begin(), Text.end(), m_text);
            m_date = Date;
        }
        return true;
    }

private:
    static constexpr int FullLength = 10;
    static bool isFull(QStringView Text)
    {
        if (Text.size() != FullLength)
            return false;
        for (int i = 0; i < FullLength; ++i) {
            const bool dot = i == 2 || i == 5;
            if (dot ? Text[i] != u'.' : !(Text[i] >= u'0' && Text[i] <= u'9'))
                return false;
        }
        return true;
    }
    QChar m_text[FullLength];
    QDate m_date;
    bool m_valid = false;
};

} // namespace

TBalanceResult CalcBalance(TcsvList &List, const TSortIndex &Index, const QString &SelectedYear,
                           int PeriodIndex, const QDateTime &Now)
{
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

    // Each row read once, the tags looked up once: the values are those
    // that GetValue gives, Bestand is written as SetValue writes it.
    enum { Datum, Aus, MWSt, Netto, Bestand };
    TFieldReader fields(List, {QStringLiteral("Datum"), QStringLiteral("Aus"), QStringLiteral("MWSt"),
                               QStringLiteral("Netto"), QStringLiteral("Bestand")});
    TDateReader dates;
    const auto amountOr0 = [](QStringView Text) {
        long double value = 0;
        return TryStrToFloat(Text, value) ? value : 0;
    };

    for (int i = 0; i < Index.Count(); ++i) {
        const int row = Index.Objects(i);
        // A row outside the table reads as empty: its date is no date.
        if (row < 0 || row >= List.Data.size())
            throw ConvertError::notADate(QString());
        if (const int ahead = i + 8; ahead < Index.Count()) {
            const int next = Index.Objects(ahead);
            if (next >= 0 && next < List.Data.size())
                TFieldReader::Prefetch(List.Data.at(next));
        }
        fields.Read(List.Data.at(row));

        QDate date;
        if (!dates.Read(fields.Value(Datum), date))
            throw ConvertError::notADate(fields.Value(Datum).toString());
        if (earliestIsNow ? (date < today || (date == today && pastMidnight)) : date < earliest) {
            earliest = date;
            earliestIsNow = false;
        }
        if (date > latest)
            latest = date;

        const QStringView aus = fields.Value(Aus);
        if (!aus.isEmpty()) {
            long double amount = 0;
            if (!TryStrToFloat(aus, amount))
                throw ConvertError::notAFloat(aus.toString());
            balance -= amount;
            if (date >= period.From && date <= period.To) {
                const QStringView mwst = fields.Value(MWSt);
                const long double netto = amountOr0(fields.Value(Netto));
                vat += amountOr0(mwst);
                net += netto;
                // Only the text "0" marks a booking without VAT; "0,00" does not.
                if (mwst == QLatin1String("0"))
                    noVat += netto;
            }
        }

        if (fields.Defined(Bestand)) {
            char16_t text[24];
            char16_t *end = formatCents(balance, text);
            const QString slow = end ? QString() : FormatFixed2(balance);
            const QStringView bestand = end ? QStringView(text, end) : QStringView(slow);
            if (!fields.Has(Bestand)) {
                QString &line = List.Data[row];
                if (!line.isEmpty())
                    line += List.FieldSep;
                line += fields.Tag(Bestand);
                line += List.ValueSep;
                line += bestand;
            } else if (fields.Value(Bestand) != bestand) {
                // A balance that stays as it was is not written again.
                List.Data[row].replace(fields.Begin(Bestand), fields.End(Bestand) - fields.Begin(Bestand),
                                       reinterpret_cast<const QChar *>(bestand.utf16()), bestand.size());
            }
        }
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
    TRowKeys byDateKeys = RowSortKeys(*DataList, QStringLiteral("Datum"));
    TBalanceResult result;
    if (SortIndex->HoldsRows(byDateKeys)) {
        result = CalcBalance(*DataList, *SortIndex, SelectedYear, PeriodIndex, Now);
    } else {
        TSortIndex byDate;
        byDate.Assign(std::move(byDateKeys));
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
