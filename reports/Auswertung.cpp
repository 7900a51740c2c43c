#include "reports/Auswertung.h"

#include "app/Utils.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "data/Errors.h"
#include "data/qv_csv.h"
#include "reports/DateFuncs.h"

#include <QTime>

#include <algorithm>
#include <cmath>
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

// A row of the expanded table that lies in the period and has an amount;
// only these can count for an item.
struct Candidate
{
    int Row;
    QString Kategorie;
    long double Value;
};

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
    const QDateTime at(Date, QTime(0, 0));
    return Start <= at && at <= End;
}

TAuswertungPeriod AuswertungPeriod(const QString &TimeText, const QString &VonZeit,
                                   const QString &BisZeit, const QDateTime &Now)
{
    const QDate today = Now.date();
    const int year = ThisYear(today);
    const int month = ThisMonth(today);

    if (TimeText == GanzerZeitraum)
        return {StartOfDay(1990, 1, 1), Now.addSecs(24 * 60 * 60)};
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

bool KatMatches(const QString &KatText, const QString &Name, const QString &Kategorie)
{
    if (KatText == AlleHauptkategorien) {
        const qsizetype colon = Kategorie.indexOf(QLatin1Char(':'));
        return (colon < 0 ? QStringView(Kategorie) : QStringView(Kategorie).left(colon)) == Name;
    }
    if (KatText == AuswahlItem)
        return Kategorie == Name;
    // M + ':' + Name, without building the text for every row.
    return Kategorie.size() == KatText.size() + 1 + Name.size() && Kategorie.startsWith(KatText)
           && Kategorie.at(KatText.size()) == QLatin1Char(':') && Kategorie.endsWith(Name);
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

TAuswertungOutput RunAuswertung(const TAuswertungInput &Input, const TcsvList &Source,
                                QList<TKatWahlItem> &KatWahl, QStringList &Result)
{
    TAuswertungOutput out;

    // 1. The result keys; 3. every amount back to "0", names and checks stay.
    Result.clear();
    for (TKatWahlItem &item : KatWahl)
        item.Text = KatWahlText(KatWahlName(item.Text), QStringLiteral("0"));

    const std::unique_ptr<TcsvList> expanded = ExpandSplittbuchungen(Source);
    const TcsvList &table = *expanded;
    const QString amountField = Input.Netto ? QStringLiteral("Netto") : QStringLiteral("Aus");

    try {
        // 4. A custom period that is no date ends the gathering here.
        const TAuswertungPeriod period
            = AuswertungPeriod(Input.TimeText, Input.VonZeit, Input.BisZeit, Input.Now);

        // The rows that can count at all, read once for every item: in the
        // period, with an amount. A date that is no date lies in no period.
        std::vector<Candidate> candidates;
        for (int r = 0; r < table.Data.size(); ++r) {
            QDate date;
            if (!TryStrToDate(table.GetValue(QStringLiteral("Datum"), r), date) || !period.Contains(date))
                continue;
            const QString amount = table.GetValue(amountField, r);
            if (amount.isEmpty())
                continue;
            // An amount that is no number counts 0; the row is still listed.
            candidates.push_back({r, table.GetValue(QStringLiteral("Kategorie"), r), StrToFloatDef(amount, 0)});
        }

        // 6. Per checked item in list order, the rows in table order.
        long double total = 0;
        for (TKatWahlItem &item : KatWahl) {
            if (!item.Checked)
                continue;
            const QString name = KatWahlName(item.Text);
            long double sum = 0;
            bool counted = false;
            for (const Candidate &row : candidates) {
                if (!KatMatches(Input.KatText, name, row.Kategorie))
                    continue;
                total += row.Value;
                sum += row.Value;
                counted = true;
                Result.append(DatumToKey(table.GetValue(QStringLiteral("Datum"), row.Row)) + KeySep
                              + QString::number(row.Row));
            }
            if (counted)
                item.Text = KatWahlText(name, FloatToStrGeneral(sum));
        }
        out.Total = total;
        // Sorted once, not kept sorted key by key: equal keys are equal
        // texts, so the order is the same.
        std::sort(Result.begin(), Result.end());

        // 7.
        out.SummeLabel = QStringLiteral("Summe: ") + FormatFixed2(total) + QLatin1Char(' ') + Euro;

        // 8., 9. The bars take the palette from its 16th colour down to its
        // 2nd, then again; a bar that cannot be added leaves the turn.
        const int firstColor = int(Input.Palette.size()) - 4;
        int color = firstColor;
        for (const TKatWahlItem &item : std::as_const(KatWahl)) {
            if (!item.Checked)
                continue;
            const qsizetype sep = item.Text.indexOf(ItemSep);
            if (sep >= 0 && QStringView(item.Text).mid(sep + 1) == QLatin1String("0"))
                continue;
            qint64 value = 0;
            if (color < 0 || color >= Input.Palette.size() || !RoundToWhole(KatWahlAmount(item.Text), value))
                continue;
            out.Bars.append({KatWahlName(item.Text), value, Input.Palette.at(color)});
            color = color <= 1 ? firstColor : color - 1;
        }

        // 10.
        out.ChartCaption = (Input.Netto ? QStringLiteral("Netto-") : QStringLiteral("Brutto-"))
                           + QStringLiteral("Ausgaben für: ") + Input.KatText + QStringLiteral(" ( ")
                           + DateToStr(period.Start.date()) + QStringLiteral(" - ")
                           + DateToStr(period.End.date()) + QStringLiteral(" )") + QStringLiteral(" Summe: ")
                           + FormatFixed2(total);
        out.Complete = true;
    } catch (const ConvertError &) {
        // Without a period nothing was summed; the caller keeps the total
        // label and the chart as they were.
    }

    // 11. The rows gathered, in the keys' order.
    out.Rows.reserve(Result.size());
    for (const QString &key : std::as_const(Result)) {
        const int r = StrToInt(key.mid(key.indexOf(KeySep) + 1));
        TResultRow row;
        row.Datalink = StrToIntDef(table.GetValue(QStringLiteral("Datalink"), r), 0);
        row.Cells[0] = table.GetValue(QStringLiteral("Beleg"), r);
        row.Cells[1] = table.GetValue(QStringLiteral("Datum"), r);
        const QString text = table.GetValue(QStringLiteral("Buchungstext"), r);
        row.Cells[2] = text.isEmpty() ? QStringLiteral("(Ohne Buchungstext)")
                                      : ReplaceAll(text, LineBreakMark, QStringLiteral(" "));
        row.Cells[3] = ReplaceAll(table.GetValue(QStringLiteral("Kategorie"), r), LineBreakMark,
                                  QStringLiteral(" "));
        QString amount = table.GetValue(amountField, r);
        if (amount.isEmpty())
            amount = QStringLiteral("0,00");
        long double value = 0;
        row.AmountSet = TryStrToFloat(amount, value);
        if (row.AmountSet)
            row.Cells[4] = FormatThousands2(value);
        out.Rows.append(row);
    }
    return out;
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
