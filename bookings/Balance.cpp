#include "bookings/Balance.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "app/Utils.h"
#include "data/Errors.h"

#include "bookings/TextCollation.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Where a pass stands before a position of the date order: all it needs
// to go on from there.
struct TPassState
{
    long double Balance = 0;
    long double Shown = 0; // the balance after the last booking up to today
    long double Net = 0;
    long double Vat = 0;
    long double NoVat = 0;
    // The span starts at "now" and 01.01.1900.
    bool EarliestIsNow = true;
    QDate Earliest;
    QDate Latest = QDate(1900, 1, 1);
};

// What a pass takes besides the rows.
struct TPassInput
{
    QString YearText;
    int PeriodIndex = 0;
    TPeriod Period;
    // Booking dates have no time of day, so they are compared as dates with
    // "now"; a QDateTime per row would cost a time-zone lookup each.
    QDate Today;
    bool PastMidnight = false;

    bool operator==(const TPassInput &) const = default;
};

TPassInput passInput(const QString &SelectedYear, int PeriodIndex, const QDateTime &Now)
{
    TPassInput in;
    in.YearText = PeriodYearText(SelectedYear, Now.date());
    in.PeriodIndex = validPeriod(PeriodIndex);
    in.Period = PeriodOf(StrToInt(in.YearText), in.PeriodIndex);
    in.Today = Now.date();
    in.PastMidnight = Now.time() > QTime(0, 0);
    return in;
}

// The rows at positions Begin to Count - 1 of an order, RowAt(i) the row at
// position i, walked on from State: each row's Bestand becomes the balance
// after it, the bookings with an Aus dated in the period add to the sums.
// Before each position that is a multiple of Every, State is kept in
// States (when given), for a later pass to start there.
template <typename RowAt>
void walkRows(TcsvList &List, qsizetype Count, RowAt &&rowAt, qsizetype Begin, TPassState &State,
              const TPassInput &In, qsizetype Every, std::vector<TPassState> *States)
{
    // Each row read once, the tags looked up once: the values are those
    // that GetValue gives, Bestand is written as SetValue writes it.
    enum { Datum, Aus, MWSt, Netto, Bestand };
    TFieldReader fields(List, {QStringLiteral("Datum"), QStringLiteral("Aus"), QStringLiteral("MWSt"),
                               QStringLiteral("Netto"), QStringLiteral("Bestand")});
    TFieldWriter bestandWriter(List, fields.Tag(Bestand));
    TDateReader dates;
    const auto amountOr0 = [](QStringView Text) {
        long double value = 0;
        return TryStrToFloat(Text, value) ? value : 0;
    };
    const qsizetype rows = List.Data.size();

    for (qsizetype i = Begin; i < Count; ++i) {
        if (States && i % Every == 0)
            (*States)[size_t(i / Every)] = State;
        const int row = rowAt(i);
        // A row outside the table reads as empty: its date is no date.
        if (row < 0 || row >= rows)
            throw ConvertError::notADate(QString());
        if (const qsizetype ahead = i + 8; ahead < Count) {
            const int next = rowAt(ahead);
            if (next >= 0 && next < rows)
                TFieldReader::Prefetch(List.Data.at(next));
        }
        fields.Read(List.Data.at(row));

        QDate date;
        if (!dates.Read(fields.Value(Datum), date))
            throw ConvertError::notADate(fields.Value(Datum).toString());
        if (State.EarliestIsNow ? (date < In.Today || (date == In.Today && In.PastMidnight))
                                : date < State.Earliest) {
            State.Earliest = date;
            State.EarliestIsNow = false;
        }
        if (date > State.Latest)
            State.Latest = date;

        const QStringView aus = fields.Value(Aus);
        if (!aus.isEmpty()) {
            long double amount = 0;
            if (!TryStrToFloat(aus, amount))
                throw ConvertError::notAFloat(aus.toString());
            State.Balance -= amount;
            if (date >= In.Period.From && date <= In.Period.To) {
                const QStringView mwst = fields.Value(MWSt);
                const long double netto = amountOr0(fields.Value(Netto));
                State.Vat += amountOr0(mwst);
                State.Net += netto;
                // Only the text "0" marks a booking without VAT; "0,00" does not.
                if (mwst == QLatin1String("0"))
                    State.NoVat += netto;
            }
        }

        if (fields.Defined(Bestand)) {
            char16_t text[24];
            char16_t *end = formatCents(State.Balance, text);
            const QString slow = end ? QString() : FormatFixed2(State.Balance);
            const QStringView bestand = end ? QStringView(text, end) : QStringView(slow);
            if (!fields.Has(Bestand))
                bestandWriter.Append(row, bestand);
            else if (fields.Value(Bestand) != bestand)
                // A balance that stays as it was is not written again.
                bestandWriter.Replace(row, fields.Begin(Bestand), fields.End(Bestand), bestand);
        }
        if (date <= In.Today)
            State.Shown = State.Balance;
    }
}

TBalanceResult resultOf(const TPassState &State, const TPassInput &In, const TcsvList &List,
                        const QDateTime &Now)
{
    TBalanceResult result;
    result.YearText = In.YearText;
    result.PeriodIndex = In.PeriodIndex;
    result.Earliest = State.EarliestIsNow ? Now : QDateTime(State.Earliest, QTime(0, 0));
    result.Latest = QDateTime(State.Latest, QTime(0, 0));
    if (result.Latest < result.Earliest)
        result.Latest = result.Earliest;
    result.HasRows = !List.Data.isEmpty();
    result.Shown = State.Shown;
    result.Net = State.Net;
    result.Vat = State.Vat;
    result.NoVat = State.NoVat;
    return result;
}

// The last pass of CalcMoney, kept for the next: where it stood at every
// Every-th position of the date order. When the next finds the same rows
// with bookings appended, it starts at the kept position just before the
// first of them instead of at the first row; what it reads from there on,
// it reads as a whole pass would.
struct TBalanceMemo
{
    static constexpr qsizetype Every = 1024;
    // The rows after the pass, its own writes included, and the fields it
    // read (passTags); nothing read: nothing kept.
    TRowsRead Read;
    TPassInput Input;
    std::vector<TPassState> States;
};

TBalanceMemo &balanceMemo()
{
    static TBalanceMemo memo;
    return memo;
}

// The date order of the rows when the list shows another: the rows alone,
// in the order of an index by "Datum", kept from pass to pass and brought
// up to date with the bookings appended.
struct TDateOrder
{
    TRowsRead Read; // the keys' fields (SortKeyTags)
    QString Locale;
    std::vector<int> Rows;
};

TDateOrder &dateOrder()
{
    static TDateOrder order;
    return order;
}

// Brought up to date with List (DataList): the rows appended since put in
// their places; when more has changed, taken from the list's own index if
// that is known to be the date order, else from an index made for it.
const std::vector<int> &currentDateOrder(const TcsvList &List)
{
    static const QString Datum = QStringLiteral("Datum");
    TDateOrder &order = dateOrder();
    const QStringList tags = SortKeyTags(List, Datum);
    const QString locale = QLocale().name();
    if (order.Locale == locale) {
        const TRowsSince since = List.RowsSince(order.Read, tags);
        // A few appended rows are put in their places, each moving the rows
        // behind it; many are sorted with the rest.
        if (since.Same && since.Appended <= 64) {
            // Each appended row before the rows of an equal key, which all
            // have smaller numbers: where a rebuild puts it.
            const TextCollation collation;
            for (qsizetype row = List.Data.size() - since.Appended; row < List.Data.size(); ++row) {
                const QString key = RowSortKey(List, Datum, int(row));
                const auto at = std::lower_bound(order.Rows.begin(), order.Rows.end(), key,
                                                 [&](int Other, const QString &Key) {
                                                     return CompareSortKeys(RowSortKey(List, Datum, Other), Key,
                                                                            collation) < 0;
                                                 });
                order.Rows.insert(at, int(row));
            }
            order.Read = List.RowsRead(tags);
            return order.Rows;
        }
    }
    const auto take = [&order](const TSortIndex &Index) {
        order.Rows.clear();
        order.Rows.reserve(size_t(Index.Count()));
        for (int i = 0; i < Index.Count(); ++i)
            order.Rows.push_back(Index.Objects(i));
    };
    if (IsKnownCurrent(*SortIndex, List, Datum)) {
        take(*SortIndex);
    } else {
        TSortIndex index;
        FillSortIndex(index, List, Datum);
        take(index);
    }
    order.Read = List.RowsRead(tags);
    order.Locale = locale;
    return order.Rows;
}

// The tags of what a pass reads: the order's fields, the amounts, and
// Bestand, which only a pass writes.
QStringList passTags(const TcsvList &List)
{
    QStringList tags;
    for (const char *name : {"Datum", "Beleg", "Aus", "MWSt", "Netto", "Bestand"})
        tags << List.GetFieldNr(QLatin1String(name));
    return tags;
}

} // namespace

TBalanceResult CalcBalance(TcsvList &List, const TSortIndex &Index, const QString &SelectedYear,
                           int PeriodIndex, const QDateTime &Now)
{
    const TPassInput in = passInput(SelectedYear, PeriodIndex, Now);
    TPassState state;
    walkRows(List, Index.Count(), [&Index](qsizetype I) { return Index.Objects(int(I)); }, 0, state, in, 1,
             nullptr);
    return resultOf(state, in, List, Now);
}

TBalanceResult CalcMoney(const QString &SelectedYear, int PeriodIndex, const QDateTime &Now)
{
    // A balance over time, stored in the file: it runs along the dates
    // whatever order the list shows. The date order is kept from pass to
    // pass (4 bytes a row), so that it is at hand when the list is sorted
    // by another field too.
    TcsvList &list = *DataList;
    const TPassInput in = passInput(SelectedYear, PeriodIndex, Now);
    const std::vector<int> &order = currentDateOrder(list);
    const auto rowAt = [&order](qsizetype I) { return order[size_t(I)]; };
    const qsizetype count = qsizetype(order.size());

    // The same rows as at the last pass, with the same input, perhaps with
    // bookings appended: the pass takes up the kept state at or before the
    // first of them. Every position before it holds the row it held then,
    // as both orders are that of a rebuild, which places the rows by key
    // and then by number.
    TBalanceMemo &memo = balanceMemo();
    const QStringList tags = passTags(list);
    qsizetype begin = 0;
    TPassState state;
    if (memo.Input == in && !memo.States.empty()) {
        const TRowsSince since = list.RowsSince(memo.Read, tags);
        if (since.Same) {
            qsizetype first = 0;
            while (first < count && rowAt(first) < memo.Read.Rows)
                ++first;
            const size_t kept = std::min(size_t(first / TBalanceMemo::Every), memo.States.size() - 1);
            begin = qsizetype(kept) * TBalanceMemo::Every;
            state = memo.States[kept];
        }
    }
    // Forgotten while the pass runs: one that fails leaves nothing to go on from.
    memo.Read = TRowsRead();
    memo.States.resize(size_t((count + TBalanceMemo::Every - 1) / TBalanceMemo::Every));
    walkRows(list, count, rowAt, begin, state, in, TBalanceMemo::Every, &memo.States);
    memo.Read = list.RowsRead(tags);
    memo.Input = in;

    const TBalanceResult result = resultOf(state, in, list, Now);
    BalanceToday = result.Shown;
    return result;
}

bool BalancePassesKept()
{
    return balanceMemo().Read.Table != 0 || !balanceMemo().States.empty() || dateOrder().Read.Table != 0
           || !dateOrder().Rows.empty();
}

void ForgetBalancePasses()
{
    balanceMemo() = TBalanceMemo();
    dateOrder() = TDateOrder();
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
