#include "reports/Auswertung.h"

#include "app/Utils.h"
#include "bookings/TextCollation.h"
#include "data/Errors.h"
#include "data/qv_csv.h"
#include "reports/DateFuncs.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const QChar ItemSep(1);
const QChar KeySep(1);
const QChar LineBreakMark(2);
const QString Euro = QStringLiteral("\u20AC");

QDateTime StartOfDay(int Year, int Month, int Day)
{
    return QDateTime(QDate(Year, Month, Day), QTime(0, 0));
}

QDateTime LastDayOfMonth(int Year, int Month)
{
    const QDate first(Year, Month, 1);
    return QDateTime(first.addDays(first.daysInMonth() - 1), QTime(0, 0));
}

} // namespace

QStringList TimeItems()
{
    return {GanzerZeitraum,
            QStringLiteral("Aktuelles Jahr"),
            QStringLiteral("Letztes Jahr"),
            QStringLiteral("Aktueller Monat"),
            QStringLiteral("Letzter Monat"),
            QStringLiteral("1. Quartal"),
            QStringLiteral("2. Quartal"),
            QStringLiteral("3. Quartal"),
            QStringLiteral("4. Quartal"),
            ZeitraumItem};
}

bool TAuswertungPeriod::Contains(const QDate &Date) const
{
    // Date at 00:00 is at or after Start, itself at 00:00, when it is that
    // day or later, and at or before End when it is End's day or earlier.
    return Start.date() <= Date && Date <= End.date();
}

TAuswertungPeriod AuswertungPeriod(const QString &TimeText, const QString &VonZeit,
                                   const QString &BisZeit, const QDateTime &Now)
{
    const QDate today = Now.date();
    const int year = ThisYear(today);
    const int month = ThisMonth(today);

    // Tomorrow's calendar date at this time of day: 24 hours on from a
    // moment near midnight of a daylight-saving change land on today or
    // the day after tomorrow.
    if (TimeText == GanzerZeitraum)
        return {StartOfDay(1990, 1, 1), Now.addDays(1)};
    if (TimeText == QLatin1String("Aktuelles Jahr"))
        return {StartOfDay(year, 1, 1), StartOfDay(year, 12, 31)};
    if (TimeText == QLatin1String("Letztes Jahr"))
        return {StartOfDay(LastYear(today), 1, 1), StartOfDay(LastYear(today), 12, 31)};
    if (TimeText == QLatin1String("Aktueller Monat"))
        return {StartOfDay(year, month, 1), LastDayOfMonth(year, month)};
    if (TimeText == QLatin1String("Letzter Monat")) {
        const int y = month == 1 ? LastYear(today) : year;
        return {StartOfDay(y, LastMonth(today), 1), LastDayOfMonth(y, LastMonth(today))};
    }
    if (TimeText == QLatin1String("1. Quartal"))
        return {StartOfDay(year, 1, 1), StartOfDay(year, 3, 31)};
    if (TimeText == QLatin1String("2. Quartal"))
        return {StartOfDay(year, 4, 1), StartOfDay(year, 6, 30)};
    if (TimeText == QLatin1String("3. Quartal"))
        return {StartOfDay(year, 7, 1), StartOfDay(year, 9, 30)};
    if (TimeText == QLatin1String("4. Quartal"))
        return {StartOfDay(year, 10, 1), StartOfDay(year, 12, 31)};
    if (TimeText == ZeitraumItem)
        return {QDateTime(StrToDate(VonZeit), QTime(0, 0)), QDateTime(StrToDate(BisZeit), QTime(0, 0))};
    // Start after the end: holds no date.
    return {StartOfDay(1990, 1, 2), StartOfDay(1990, 1, 1)};
}

QString KatWahlName(const QString &Text)
{
    const qsizetype sep = Text.indexOf(ItemSep);
    return sep < 0 ? Text : Text.left(sep);
}

long double KatWahlAmount(const QString &Text)
{
    const qsizetype sep = Text.indexOf(ItemSep);
    if (sep < 0)
        return 0;
    return StrToFloatDef(Text.mid(sep + 1), 0);
}

QString KatWahlText(const QString &Name, const QString &Amount)
{
    return Name + ItemSep + Amount;
}

QStringList MainCategories(const QStringList &Kats)
{
    QStringList mains;
    for (const QString &kat : Kats)
        if (!kat.contains(QLatin1Char(':')))
            mains.append(kat);
    return mains;
}

QStringList SubCategories(const QStringList &Kats, const QString &Main)
{
    QStringList subs;
    for (const QString &kat : Kats) {
        const qsizetype colon = kat.indexOf(QLatin1Char(':'));
        if (colon >= 0 && QStringView(kat).left(colon) == Main)
            subs.append(kat.mid(colon + 1));
    }
    return subs;
}

QList<TKatWahlItem> KatWahlItems(const QString &KatText, const QStringList &Kats,
                                 const QStringList &Chosen)
{
    QStringList names;
    if (KatText == AlleHauptkategorien)
        names = MainCategories(Kats);
    else if (KatText == AuswahlItem)
        names = Chosen;
    else
        names = SubCategories(Kats, KatText);

    QList<TKatWahlItem> items;
    items.reserve(names.size());
    for (const QString &name : names)
        items.append({KatWahlText(name, QStringLiteral("0")), true});
    return items;
}

namespace {

enum class KatMode { MainCategories, Choice, SubCategories };

KatMode KatModeOf(const QString &KatText)
{
    if (KatText == AlleHauptkategorien)
        return KatMode::MainCategories;
    return KatText == AuswahlItem ? KatMode::Choice : KatMode::SubCategories;
}

// The part of a booking's Kategorie that an item of the mode is compared
// with: its main part (up to the first ':', all of it without one) for the
// main categories, the whole reference otherwise.
QStringView RowKey(KatMode Mode, QStringView Kategorie)
{
    if (Mode != KatMode::MainCategories)
        return Kategorie;
    // A category is short, so a plain walk.
    qsizetype colon = 0;
    while (colon < Kategorie.size() && Kategorie[colon] != u':')
        ++colon;
    return Kategorie.left(colon);
}

// What an item's name stands for in the mode: in that of one main category
// M the sub category M:Name, else the name itself.
QString ItemReference(KatMode Mode, const QString &KatText, const QString &Name)
{
    return Mode == KatMode::SubCategories ? KatText + QLatin1Char(':') + Name : Name;
}

} // namespace

bool KatMatches(const QString &KatText, const QString &Name, const QString &Kategorie)
{
    const KatMode mode = KatModeOf(KatText);
    const TextCollation collation;
    return collation.SortKey(RowKey(mode, Kategorie).toString())
               .compare(collation.SortKey(ItemReference(mode, KatText, Name)))
           == 0;
}

QString DatumToKey(const QString &Datum)
{
    return Datum.mid(6, 4) + Datum.mid(3, 2) + Datum.mid(0, 2);
}

QList<QColor> StandardColors()
{
    return {
        QColor(0, 0, 0),       QColor(128, 0, 0),     QColor(0, 128, 0),     QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128),   QColor(0, 128, 128),   QColor(128, 128, 128),
        QColor(192, 192, 192), QColor(255, 0, 0),     QColor(0, 255, 0),     QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255),   QColor(0, 255, 255),   QColor(255, 255, 255),
        QColor(192, 220, 192), QColor(166, 202, 240), QColor(255, 251, 240), QColor(160, 160, 164),
    };
}

bool RoundToWhole(long double Value, qint64 &Result)
{
    if (!std::isfinite(Value))
        return false;
    // nearbyintl rounds by the current mode, which the program never moves
    // from FE_TONEAREST: a half goes to the even neighbour.
    const long double whole = std::nearbyintl(Value);
    // 2^63 is exact in long double; every whole value below it fits.
    constexpr long double limit = 9223372036854775808.0L;
    if (whole >= limit || whole < -limit)
        return false;
    Result = qint64(whole);
    return true;
}

namespace {

// The date part of a result key (DatumToKey: at most eight characters,
// each a digit, '.' or blank as in a valid date) as a number that orders as
// its text does, packed into 64 bits padded with 0 bytes. No character of a
// key is 0 and the #1 after the date part is below every character of a
// date, so a key orders by its date part first and then by the text of its
// row's number.
quint64 PackedDatePart(QStringView Datum)
{
    quint64 packed = 0;
    int length = 0;
    for (const QStringView part : {Datum.mid(6, 4), Datum.mid(3, 2), Datum.mid(0, 2)})
        for (const QChar c : part) {
            packed = packed << 8 | (c.unicode() & 0xFF);
            ++length;
        }
    return length == 0 ? 0 : packed << 8 * (8 - length);
}

// The numbers 0 to Count - 1 in the order of their decimal texts (0, 1, 10,
// 100, ..., 11, ...), as a walk of the tree of decimal prefixes meets them.
std::vector<int> NumbersInTextOrder(int Count)
{
    std::vector<int> order;
    order.reserve(size_t(std::max(Count, 0)));
    if (Count <= 0)
        return order;
    order.push_back(0);
    qint64 n = 1;
    for (int k = 1; k < Count; ++k) {
        order.push_back(int(n));
        if (n * 10 < Count) {
            n *= 10; // the first number below n
        } else {
            // The next sibling of n, or of the nearest ancestor that has one.
            while (n % 10 == 9 || n + 1 >= Count)
                n /= 10;
            ++n;
        }
    }
    return order;
}

// One contribution: a row of the expanded table that counts for an item.
struct Contribution
{
    int Row;
    int Date; // the row's date part, numbered in the order first met
    long double Value;
};

// A result key: the number of its date part (as Contribution::Date) and the
// row.
struct ResultKey
{
    int Date;
    int Row;
};

std::u16string_view Utf16(QStringView Text)
{
    return {Text.utf16(), size_t(Text.size())};
}

// The item a row counts for, by its key (RowKey): the first checked item,
// in list order, whose reference (ItemReference) the category list takes
// for the same entry (TextCollation, without regard to case). A booking
// file uses a few keys over and over, so each key is compared with the
// items once and its answer kept: a table open to new keys, a slot per key
// at a hash of its length and three of its characters, the next free one
// on a collision.
class ItemByKey
{
public:
    // References[k] is the reference of item Items[k].
    ItemByKey(const QStringList &References, const std::vector<int> &Items)
        : m_items(Items)
    {
        for (const QString &reference : References)
            m_references.push_back(m_collation.SortKey(reference));
        m_slots.assign(16, -1);
    }

    // The item Key counts for; -1 for none.
    int Find(QStringView Key)
    {
        size_t mask = m_slots.size() - 1;
        size_t slot = Hash(Key) & mask;
        for (; m_slots[slot] >= 0; slot = (slot + 1) & mask) {
            const Entry &entry = m_entries[size_t(m_slots[slot])];
            if (Utf16(entry.Key) == Utf16(Key))
                return entry.Item;
        }
        const QString key = Key.toString();
        const QCollatorSortKey sortKey = m_collation.SortKey(key);
        int item = -1;
        for (size_t k = 0; k < m_references.size() && item < 0; ++k)
            if (m_references[k].compare(sortKey) == 0)
                item = m_items[k];
        m_slots[slot] = int(m_entries.size());
        m_entries.push_back({key, item});
        if (2 * m_entries.size() > m_slots.size())
            Grow();
        return item;
    }

private:
    struct Entry
    {
        QString Key;
        int Item;
    };

    static size_t Hash(QStringView Name)
    {
        const qsizetype n = Name.size();
        quint64 h = quint64(n);
        if (n > 0)
            h = ((h * 31 + Name[0].unicode()) * 31 + Name[n / 2].unicode()) * 31 + Name[n - 1].unicode();
        return size_t((h * 0x9E3779B97F4A7C15ull) >> 40);
    }

    void Grow()
    {
        m_slots.assign(2 * m_slots.size(), -1);
        const size_t mask = m_slots.size() - 1;
        for (size_t k = 0; k < m_entries.size(); ++k) {
            size_t slot = Hash(m_entries[k].Key) & mask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = int(k);
        }
    }

    TextCollation m_collation;
    std::vector<QCollatorSortKey> m_references; // of the checked items, in list order
    std::vector<int> m_items;                   // their items
    std::vector<Entry> m_entries;               // the keys met, with their item
    std::vector<int> m_slots;                   // entry, -1 for a free slot
};

// DatumToKey(Datum) + #1 + the row number, made in one piece.
QString ResultKeyText(QStringView Datum, int Row)
{
    const QStringView year = Datum.mid(6, 4);
    const QStringView month = Datum.mid(3, 2);
    const QStringView day = Datum.mid(0, 2);
    char16_t digits[12];
    int count = 0;
    for (unsigned n = unsigned(Row); count == 0 || n > 0; n /= 10)
        digits[count++] = char16_t(u'0' + n % 10);
    QString key;
    key.reserve(year.size() + month.size() + day.size() + 1 + count);
    key.append(year).append(month).append(day).append(KeySep);
    while (count > 0)
        key.append(QChar(digits[--count]));
    return key;
}

// The rows behind the result keys, in the keys' ascending text order: by
// date part, and within one date part by the text of the row's number.
// DateParts: the packed date part of each date number; RowCount: the rows
// of the expanded table. Two counting sorts, each keeping the order of
// equal keys: by the rows' text order, then by date part.
std::vector<int> SortedRows(const std::vector<ResultKey> &Keys, const std::vector<quint64> &DateParts,
                            int RowCount)
{
    if (Keys.empty())
        return {};
    const std::vector<int> textOrder = NumbersInTextOrder(RowCount);
    std::vector<int> textRank(textOrder.size());
    for (size_t k = 0; k < textOrder.size(); ++k)
        textRank[size_t(textOrder[k])] = int(k);

    // The date parts in order; a booking file has a few thousand days.
    std::vector<int> order(DateParts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int A, int B) { return DateParts[size_t(A)] < DateParts[size_t(B)]; });
    std::vector<int> dateRank(DateParts.size());
    for (size_t k = 0; k < order.size(); ++k)
        dateRank[size_t(order[k])] = int(k);

    // Ranks below Buckets; Rank(Key) for each key in the order of From.
    const auto countingSort = [](const std::vector<ResultKey> &From, size_t Buckets, auto &&Rank) {
        std::vector<size_t> next(Buckets + 1, 0);
        for (const ResultKey &key : From)
            ++next[size_t(Rank(key)) + 1];
        std::partial_sum(next.begin(), next.end(), next.begin());
        std::vector<ResultKey> sorted(From.size());
        for (const ResultKey &key : From)
            sorted[next[size_t(Rank(key))]++] = key;
        return sorted;
    };
    const std::vector<ResultKey> byText
        = countingSort(Keys, textRank.size(), [&](const ResultKey &Key) { return textRank[size_t(Key.Row)]; });
    const std::vector<ResultKey> byDate
        = countingSort(byText, dateRank.size(), [&](const ResultKey &Key) { return dateRank[size_t(Key.Date)]; });
    std::vector<int> rows;
    rows.reserve(byDate.size());
    for (const ResultKey &key : byDate)
        rows.push_back(key.Row);
    return rows;
}

// Every amount back to "0"; names and check marks stay.
void ResetAmounts(QList<TKatWahlItem> &KatWahl)
{
    for (TKatWahlItem &item : KatWahl)
        item.Text = KatWahlText(KatWahlName(item.Text), QStringLiteral("0"));
}

// The checked items, in list order.
std::vector<int> CheckedItems(const QList<TKatWahlItem> &KatWahl)
{
    std::vector<int> checked;
    for (int i = 0; i < KatWahl.size(); ++i)
        if (KatWahl.at(i).Checked)
            checked.push_back(i);
    return checked;
}

// What the one pass over the expanded table gathers. It is filled as the
// pass goes, so that a pass that throws leaves what it had gathered.
struct Gathered
{
    std::shared_ptr<const TExpandedRows> Rows;
    std::vector<std::vector<Contribution>> PerItem; // by item of the list
    std::vector<quint64> DateParts; // the packed date part of each date number
    bool Failed = false; // a date that is no date ended the pass
};

// Builds the expanded table of Source into Out.Rows and hands every row in
// the period with an amount to the checked item it counts for, in table
// order. Every row is read once, in the pass that builds the table, rather
// than once per item; the items then take their rows in list order
// (SumItems), so the total adds the same values in the same order as item
// after item would.
void GatherContributions(const TAuswertungInput &Input, const TcsvList &Source,
                         const QList<TKatWahlItem> &KatWahl, const std::vector<int> &Checked,
                         const TAuswertungPeriod &Period, Gathered &Out)
{
    const KatMode mode = KatModeOf(Input.KatText);
    QStringList references;
    for (const int i : Checked)
        references.append(ItemReference(mode, Input.KatText, KatWahlName(KatWahl.at(i).Text)));
    ItemByKey byKey(references, Checked);
    Out.PerItem.assign(size_t(KatWahl.size()), {});
    const QString amountName = Input.Netto ? QStringLiteral("Netto") : QStringLiteral("Aus");
    TExpandedRows::TField datum;
    TExpandedRows::TField kategorie;
    TExpandedRows::TField amount;
    // Bookings come mostly in date order, so the date of the row before is
    // often this row's: the same text is the same date.
    QStringView lastDatum;
    bool lastInPeriod = false;
    int lastDate = -1;
    std::unordered_map<quint64, int> dateNumbers;
    const auto visit = [&](const TExpandedRows &Rows, int E) {
        if (Out.Failed || Checked.empty())
            return;
        if (E == 0) {
            datum = Rows.Field(QStringLiteral("Datum"));
            kategorie = Rows.Field(QStringLiteral("Kategorie"));
            amount = Rows.Field(amountName);
        }
        // A date that is no date ends the first checked item's pass at this
        // row; no later item gets to any row.
        const QStringView datumText = Rows.View(datum, E);
        if (E == 0 || Utf16(datumText) != Utf16(lastDatum)) {
            QDate date;
            if (!TryStrToDate(datumText, date)) {
                Out.Failed = true;
                return;
            }
            lastDatum = datumText;
            lastInPeriod = Period.Contains(date);
            const quint64 part = PackedDatePart(datumText);
            const auto known = dateNumbers.try_emplace(part, int(Out.DateParts.size()));
            if (known.second)
                Out.DateParts.push_back(part);
            lastDate = known.first->second;
        }
        if (!lastInPeriod)
            return;
        const int item = byKey.Find(RowKey(mode, Rows.View(kategorie, E)));
        if (item < 0)
            return;
        const QStringView value = Rows.View(amount, E);
        if (value.isEmpty())
            return;
        long double number = 0;
        if (!TryStrToFloat(value, number))
            number = 0;
        Out.PerItem[size_t(item)].push_back({E, lastDate, number});
    };
    // The fields every row is read for are found in the pass.
    Out.Rows = std::make_shared<const TExpandedRows>(Source, QStringList{QStringLiteral("Datum"), amountName}, visit);
}

// Each checked item's contributions, in list order, added to the item's
// amount, to the total and to Keys; returns the total, held unrounded. An
// item's amount is its text: the general number format of the amount
// before plus the value, read back for the next row.
long double SumItems(const std::vector<int> &Checked, const Gathered &From, QList<TKatWahlItem> &KatWahl,
                     std::vector<ResultKey> &Keys)
{
    long double total = 0;
    for (const int i : Checked) {
        const std::vector<Contribution> &contributions = From.PerItem[size_t(i)];
        long double current = 0; // the item's amount text "0", read
        long double sum = 0;
        for (const Contribution &row : contributions) {
            total += row.Value;
            Keys.push_back({row.Date, row.Row});
            sum = current + row.Value;
            current = RoundGeneral(sum);
        }
        if (!contributions.empty()) {
            TKatWahlItem &item = KatWahl[i];
            item.Text = KatWahlText(KatWahlName(item.Text), FloatToStrGeneral(sum));
        }
        // The failing row lies in the first checked item's pass.
        if (From.Failed)
            break;
    }
    return total;
}

// A bar per checked item whose amount is not "0", in list order. The bars
// take the palette from its 16th colour down to its 2nd, then again; a bar
// that cannot be added leaves the turn.
QList<TChartBar> ChartBars(const QList<TKatWahlItem> &KatWahl, const QList<QColor> &Palette)
{
    QList<TChartBar> bars;
    const int firstColor = int(Palette.size()) - 4;
    int color = firstColor;
    for (const TKatWahlItem &item : KatWahl) {
        if (!item.Checked)
            continue;
        const qsizetype sep = item.Text.indexOf(ItemSep);
        if (sep >= 0 && QStringView(item.Text).mid(sep + 1) == QLatin1String("0"))
            continue;
        qint64 value = 0;
        if (color < 0 || color >= Palette.size() || !RoundToWhole(KatWahlAmount(item.Text), value))
            continue;
        bars.append({KatWahlName(item.Text), value, Palette.at(color)});
        color = color <= 1 ? firstColor : color - 1;
    }
    return bars;
}

// "Netto-Ausgaben für: <mode> ( <start> - <end> ) Summe: <total>"
QString ChartCaption(const TAuswertungInput &Input, const TAuswertungPeriod &Period, long double Total)
{
    return (Input.Netto ? QStringLiteral("Netto-") : QStringLiteral("Brutto-")) + QStringLiteral("Ausgaben für: ")
           + Input.KatText + QStringLiteral(" ( ") + DateToStr(Period.Start.date()) + QStringLiteral(" - ")
           + DateToStr(Period.End.date()) + QStringLiteral(" )") + QStringLiteral(" Summe: ") + FormatFixed2(Total);
}

} // namespace

TAuswertungRows::TAuswertungRows() = default;

TAuswertungRows::TAuswertungRows(std::shared_ptr<const TExpandedRows> Rows, std::vector<int> Keys, bool Netto)
    : m_rows(std::move(Rows))
    , m_keys(std::move(Keys))
{
    if (!m_rows)
        return;
    m_beleg = m_rows->Field(QStringLiteral("Beleg"));
    m_datum = m_rows->Field(QStringLiteral("Datum"));
    m_text = m_rows->Field(QStringLiteral("Buchungstext"));
    m_kategorie = m_rows->Field(QStringLiteral("Kategorie"));
    m_amount = m_rows->Field(Netto ? QStringLiteral("Netto") : QStringLiteral("Aus"));
}

QString TAuswertungRows::Key(int K) const
{
    const int e = ExpandedRow(K);
    return ResultKeyText(m_rows->View(m_datum, e), e);
}

int TAuswertungRows::Datalink(int K) const
{
    return m_rows->SourceRow(ExpandedRow(K));
}

QString TAuswertungRows::Cell(int K, int Col) const
{
    const int e = ExpandedRow(K);
    switch (Col) {
    case 0:
        return m_rows->Value(m_beleg, e);
    case 1:
        return m_rows->Value(m_datum, e);
    case 2: {
        const QString text = m_rows->Value(m_text, e);
        return text.isEmpty() ? QStringLiteral("(Ohne Buchungstext)")
                              : ReplaceAll(text, LineBreakMark, QStringLiteral(" "));
    }
    case 3:
        return ReplaceAll(m_rows->Value(m_kategorie, e), LineBreakMark, QStringLiteral(" "));
    case 4: {
        QString amount = m_rows->Value(m_amount, e);
        if (amount.isEmpty())
            amount = QStringLiteral("0,00");
        long double value = 0;
        return TryStrToFloat(amount, value) ? FormatThousands2(value) : QString();
    }
    default:
        return QString();
    }
}

TAuswertungOutput RunAuswertung(const TAuswertungInput &Input, const TcsvList &Source,
                                QList<TKatWahlItem> &KatWahl)
{
    TAuswertungOutput out;
    ResetAmounts(KatWahl);

    Gathered gathered;
    std::vector<ResultKey> keys; // the result keys, none to begin with
    try {
        // A custom period that is no date ends the unit here.
        const TAuswertungPeriod period
            = AuswertungPeriod(Input.TimeText, Input.VonZeit, Input.BisZeit, Input.Now);
        const std::vector<int> checked = CheckedItems(KatWahl);
        GatherContributions(Input, Source, KatWahl, checked, period, gathered);
        const long double total = SumItems(checked, gathered, KatWahl, keys);
        // The unit fails at a date that is no date: what follows is skipped.
        if (!gathered.Failed) {
            out.Total = total;
            out.SummeLabel = SummeLabelText(total);
            out.Bars = ChartBars(KatWahl, Input.Palette);
            out.ChartCaption = ChartCaption(Input, period, total);
            out.Complete = true;
        }
    } catch (const AppError &) {
        // The rest of the unit is skipped without a message; the rows
        // gathered so far are listed.
    }

    // The rows behind the keys, in the keys' text order: after a failure
    // those gathered so far.
    const std::shared_ptr<const TExpandedRows> &rows = gathered.Rows;
    out.Rows = TAuswertungRows(rows, SortedRows(keys, gathered.DateParts, rows ? rows->Count() : 0), Input.Netto);
    return out;
}

QString SummeLabelText(long double Total)
{
    return QStringLiteral("Summe: ") + FormatFixed2(Total) + QLatin1Char(' ') + Euro;
}

QString KatWahlAmountText(const QString &ItemText)
{
    return FormatFixed2(KatWahlAmount(ItemText)) + QStringLiteral("  ");
}

QString ResultAmountText(const QString &Cell)
{
    QString digits = Cell;
    digits.remove(QLatin1Char('.'));
    return FormatFixed2(StrToFloatDef(digits, 0)) + QLatin1Char(' ') + Euro + QLatin1Char(' ');
}

QString BmpFileName(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? FileName.left(dot) : FileName;
    return base + QStringLiteral(".bmp");
}
