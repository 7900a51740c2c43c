#include "reports/Auswertung.h"
#include "reports/DateFuncs.h"

#include "app/Utils.h"
#include "bookings/ExpandSplittbuchungen.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/bookings/BookingTable.h"
#include "tests/reports/GeneratedBookings.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

const QChar I(1); // item and key separator

QDateTime At(int Year, int Month, int Day, int Hour = 10, int Minute = 30)
{
    return QDateTime(QDate(Year, Month, Day), QTime(Hour, Minute));
}

QString D(int Year, int Month, int Day)
{
    return DateToStr(QDate(Year, Month, Day));
}

// A split booking's field: parts joined by #6, cells by #5 (text,
// category, gross, net, VAT, rate, EÜR line, depreciation).
QString Parts(const QList<QStringList> &Parts)
{
    QStringList joined;
    for (const QStringList &cells : Parts)
        joined.append(cells.join(QChar(5)));
    return joined.join(QChar(6));
}

Fields Booking(const QString &Datum, const QString &Kategorie, const QString &Aus, const QString &Netto,
               const QString &Text = QString(), const QString &Beleg = QString())
{
    Fields fields{{"Datum", Datum}, {"Kategorie", Kategorie}, {"Aus", Aus}, {"Netto", Netto}};
    if (!Text.isEmpty())
        fields.append({"Buchungstext", Text});
    if (!Beleg.isEmpty())
        fields.append({"Beleg", Beleg});
    return fields;
}

class AuswertungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitUtils();
        InitGlobals();
    }

    // An evaluation in the mode KatText over Items, "today" 15.05.2012.
    TAuswertungOutput Run(const QList<Fields> &Rows, const QString &KatText, QList<TKatWahlItem> &Items,
                          const QString &TimeText = QStringLiteral("Aktuelles Jahr"), bool Netto = true)
    {
        const auto table = MakeTable(Rows);
        TAuswertungInput input;
        input.TimeText = TimeText;
        input.KatText = KatText;
        input.Netto = Netto;
        input.VonZeit = vonZeit;
        input.BisZeit = bisZeit;
        input.Palette = StandardColors();
        input.Now = now;
        TAuswertungOutput out = RunAuswertung(input, *table, Items);
        result = Keys(out.Rows);
        return out;
    }

    static QList<TKatWahlItem> Items(const QStringList &Names)
    {
        QList<TKatWahlItem> items;
        for (const QString &name : Names)
            items.append({name, true});
        return items;
    }

    static QStringList Amounts(const QList<TKatWahlItem> &Items)
    {
        QStringList amounts;
        for (const TKatWahlItem &item : Items)
            amounts.append(item.Text.mid(item.Text.indexOf(I) + 1));
        return amounts;
    }

    // The result keys, in order.
    static QStringList Keys(const TAuswertungRows &Rows)
    {
        QStringList keys;
        for (int k = 0; k < Rows.Count(); ++k)
            keys.append(Rows.Key(k));
        return keys;
    }

    static QStringList Texts(const QList<TKatWahlItem> &Items)
    {
        QStringList texts;
        for (const TKatWahlItem &item : Items)
            texts.append(item.Text);
        return texts;
    }

    // One evaluation of the rows in a mode over the named items: the items'
    // amounts afterwards, the total label, the number of result rows; every
    // item whose amount is not "0" has a bar.
    struct SumsCase
    {
        const char *mode;
        QStringList names;
        QStringList amounts;
        const char *label;
        int rows;
    };
    void ExpectSums(const QList<Fields> &Rows, const QList<SumsCase> &Cases)
    {
        for (const SumsCase &c : Cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.mode), c.names.join(',')).toStdString());
            QList<TKatWahlItem> items = Items(c.names);
            const TAuswertungOutput out = Run(Rows, QString::fromUtf8(c.mode), items);
            ASSERT_TRUE(out.Complete);
            EXPECT_EQ(Amounts(items), c.amounts);
            EXPECT_EQ(out.SummeLabel, QString::fromUtf8(c.label));
            EXPECT_EQ(out.Rows.Count(), c.rows);
            EXPECT_EQ(out.Bars.size(), c.amounts.size() - c.amounts.count(QStringLiteral("0")));
        }
    }

    static QStringList RowColumn(const TAuswertungOutput &Out, int Col)
    {
        QStringList cells;
        for (int k = 0; k < Out.Rows.Count(); ++k)
            cells.append(Out.Rows.Cell(k, Col));
        return cells;
    }

    TestEnvironment env;
    QDateTime now = At(2012, 5, 15);
    QString vonZeit;
    QString bisZeit;
    QStringList result; // the keys of the last Run
};

} // namespace

// The functions without an argument read the clock; fixed, it answers for
// the chosen day.
TEST(DateFuncs, YearsAndMonthsOfTheClock)
{
    struct Case
    {
        QDate today;
        int thisYear, thisMonth, lastYear, lastMonth;
    };
    const Case cases[] = {
        {QDate(2012, 1, 1), 2012, 1, 2011, 12},
        {QDate(2013, 1, 31), 2013, 1, 2012, 12},
        {QDate(2012, 2, 29), 2012, 2, 2011, 1},
        {QDate(2011, 12, 31), 2011, 12, 2010, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(DateToStr(c.today).toStdString());
        const QDateTime moment(c.today, QTime(23, 59, 59));
        SetNow(moment);
        EXPECT_EQ(Now(), moment);
        EXPECT_EQ(ThisYear(), c.thisYear);
        EXPECT_EQ(ThisMonth(), c.thisMonth);
        EXPECT_EQ(LastYear(), c.lastYear);
        EXPECT_EQ(LastMonth(), c.lastMonth);
        EXPECT_EQ(ThisYear(c.today), c.thisYear);
        EXPECT_EQ(LastMonth(c.today), c.lastMonth);
    }
    SetNow(QDateTime());
    EXPECT_LE(qAbs(Now().secsTo(QDateTime::currentDateTime())), 5) << "the system clock again";
}

// Every preset, on days where a calendar rule matters: leap years, the turn
// of the year, the last day of a year.
TEST_F(AuswertungTest, PeriodPresets)
{
    struct Case
    {
        QDateTime now;
        const char *item;
        QString start, end;
    };
    const Case cases[] = {
        {At(2012, 5, 15), "Aktuelles Jahr", D(2012, 1, 1), D(2012, 12, 31)},
        {At(2012, 5, 15), "Letztes Jahr", D(2011, 1, 1), D(2011, 12, 31)},
        {At(2012, 12, 31, 23, 59), "Letztes Jahr", D(2011, 1, 1), D(2011, 12, 31)},
        {At(2012, 2, 10), "Aktueller Monat", D(2012, 2, 1), D(2012, 2, 29)},
        {At(2011, 2, 10), "Aktueller Monat", D(2011, 2, 1), D(2011, 2, 28)},
        {At(2012, 12, 31), "Aktueller Monat", D(2012, 12, 1), D(2012, 12, 31)},
        {At(2013, 1, 20), "Letzter Monat", D(2012, 12, 1), D(2012, 12, 31)},
        {At(2012, 3, 1), "Letzter Monat", D(2012, 2, 1), D(2012, 2, 29)},
        {At(2012, 5, 15), "1. Quartal", D(2012, 1, 1), D(2012, 3, 31)},
        {At(2012, 5, 15), "2. Quartal", D(2012, 4, 1), D(2012, 6, 30)},
        {At(2012, 5, 15), "3. Quartal", D(2012, 7, 1), D(2012, 9, 30)},
        {At(2012, 5, 15), "4. Quartal", D(2012, 10, 1), D(2012, 12, 31)},
        {At(2012, 5, 15), "Zeitraum...", D(2010, 2, 22), D(2010, 6, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QString::fromUtf8(c.item), c.now.toString()).toStdString());
        const TAuswertungPeriod period
            = AuswertungPeriod(QString::fromUtf8(c.item), D(2010, 2, 22), D(2010, 6, 1), c.now);
        EXPECT_EQ(period.Start, QDateTime(StrToDate(c.start), QTime(0, 0)));
        EXPECT_EQ(period.End, QDateTime(StrToDate(c.end), QTime(0, 0)));
        // Both ends included, the days around them not.
        const QDate start = StrToDate(c.start), end = StrToDate(c.end);
        EXPECT_TRUE(period.Contains(start));
        EXPECT_TRUE(period.Contains(end));
        EXPECT_FALSE(period.Contains(start.addDays(-1)));
        EXPECT_FALSE(period.Contains(end.addDays(1)));
    }
    EXPECT_EQ(TimeItems().size(), 10);
    EXPECT_EQ(TimeItems().at(1), "Aktuelles Jahr");
}

// "Ganzer Zeitraum": from 1990 up to tomorrow at this time of day, so
// tomorrow's bookings count and none later; a custom period that is no
// date cannot be read; an unknown item holds nothing.
TEST_F(AuswertungTest, WholePeriodCustomPeriodAndUnknownItems)
{
    const QDateTime morning = At(2012, 5, 15, 0, 5);
    const TAuswertungPeriod whole = AuswertungPeriod(GanzerZeitraum, QString(), QString(), morning);
    EXPECT_EQ(whole.Start, QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
    EXPECT_EQ(whole.End, At(2012, 5, 16, 0, 5));
    EXPECT_TRUE(whole.Contains(QDate(1990, 1, 1)));
    EXPECT_FALSE(whole.Contains(QDate(1989, 12, 31)));
    EXPECT_TRUE(whole.Contains(QDate(2012, 5, 16)));
    EXPECT_FALSE(whole.Contains(QDate(2012, 5, 17)));

    EXPECT_THROW(AuswertungPeriod(ZeitraumItem, QString(), QString(), morning), ConvertError);
    EXPECT_THROW(AuswertungPeriod(ZeitraumItem, D(2010, 1, 1), QStringLiteral("31.02.2010"), morning), ConvertError);

    const TAuswertungPeriod none = AuswertungPeriod(QStringLiteral("Irgendwann"), QString(), QString(), morning);
    EXPECT_FALSE(none.Contains(QDate(1990, 1, 1)));
    EXPECT_FALSE(none.Contains(QDate(2012, 5, 15)));
}

namespace {

// The local time zone for one test: TZ, read again by the C library, as
// the program's clock and dates use it; the one before comes back at the
// end.
class LocalTimeZone
{
public:
    explicit LocalTimeZone(const QByteArray &Zone)
        : m_before(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", Zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    bool m_wasSet;
};

} // namespace

// Near midnight of a daylight-saving change a day has 23 or 25 hours, and
// "Ganzer Zeitraum" still ends on tomorrow's date: in Berlin, 24 hours on
// from 29.03.2025 23:30 are 31.03.2025 00:30, and from 26.10.2025 00:30
// they are 26.10.2025 23:30.
TEST_F(AuswertungTest, WholePeriodEndsTomorrowAcrossDaylightSaving)
{
    const LocalTimeZone berlin("Europe/Berlin");
    // Without the zone's rules the cases would pass on a plain 24-hour day.
    ASSERT_EQ(QDateTime(QDate(2025, 3, 29), QTime(12, 0)).secsTo(QDateTime(QDate(2025, 3, 30), QTime(12, 0))),
              23 * 3600)
        << "the time zone Europe/Berlin did not take effect";
    struct Case
    {
        QDate today;
        QTime time;
        QDate tomorrow;
    };
    const Case cases[] = {
        {QDate(2025, 3, 29), QTime(23, 30), QDate(2025, 3, 30)},
        {QDate(2025, 3, 29), QTime(2, 30), QDate(2025, 3, 30)}, // tomorrow's 02:30 does not exist
        {QDate(2025, 3, 30), QTime(0, 30), QDate(2025, 3, 31)},
        {QDate(2025, 3, 30), QTime(23, 30), QDate(2025, 3, 31)},
        {QDate(2025, 10, 25), QTime(23, 30), QDate(2025, 10, 26)},
        {QDate(2025, 10, 26), QTime(0, 30), QDate(2025, 10, 27)},
        {QDate(2025, 10, 26), QTime(23, 30), QDate(2025, 10, 27)},
    };
    for (const Case &c : cases) {
        const QDateTime now(c.today, c.time);
        SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(now.isValid());
        const TAuswertungPeriod whole = AuswertungPeriod(GanzerZeitraum, QString(), QString(), now);
        EXPECT_EQ(whole.End.date(), c.tomorrow);
        EXPECT_TRUE(whole.Contains(c.tomorrow));
        EXPECT_FALSE(whole.Contains(c.tomorrow.addDays(1)));

        // The evaluation's caption ends on that date.
        this->now = now;
        QList<TKatWahlItem> items = Items({"Auto"});
        const TAuswertungOutput out = Run({Booking(DateToStr(c.tomorrow), "Auto", "11,90", "10,00"),
                                           Booking(DateToStr(c.tomorrow.addDays(1)), "Auto", "5,95", "5,00")},
                                          AlleHauptkategorien, items, GanzerZeitraum);
        EXPECT_TRUE(out.ChartCaption.endsWith(" - " + DateToStr(c.tomorrow) + " ) Summe: 10,00"))
            << out.ChartCaption.toStdString();
    }
}

// The items of each category mode, and which Kategorie counts for them.
TEST_F(AuswertungTest, CategoryModes)
{
    const QStringList kats{"Auto", "Auto:Benzin", "Auto:Reparatur", "Büro", "Büro:Porto", "Büro:Porto:Eilbrief",
                           "Telefon"};
    const auto names = [](const QList<TKatWahlItem> &items) {
        QStringList texts;
        for (const TKatWahlItem &item : items) {
            EXPECT_TRUE(item.Checked);
            texts.append(item.Text);
        }
        return texts;
    };
    EXPECT_EQ(names(KatWahlItems(AlleHauptkategorien, kats, {})),
              QStringList({"Auto\x01" "0", "Büro\x01" "0", "Telefon\x01" "0"}));
    EXPECT_EQ(names(KatWahlItems(AuswahlItem, kats, {"Büro:Porto", "Telefon"})),
              QStringList({"Büro:Porto\x01" "0", "Telefon\x01" "0"}));
    EXPECT_TRUE(KatWahlItems(AuswahlItem, kats, {}).isEmpty());
    EXPECT_EQ(names(KatWahlItems(QStringLiteral("Büro"), kats, {})),
              QStringList({"Porto\x01" "0", "Porto:Eilbrief\x01" "0"}));
    EXPECT_TRUE(KatWahlItems(QStringLiteral("Telefon"), kats, {}).isEmpty()) << "no sub categories";
    EXPECT_TRUE(KatWahlItems(QStringLiteral("büro"), kats, {}).isEmpty()) << "compared exactly";

    struct Case
    {
        const char *mode, *item, *kategorie;
        bool matches;
    };
    const Case cases[] = {
        {"Alle Hauptkategorien", "Büro", "Büro", true},
        {"Alle Hauptkategorien", "Büro", "Büro:Porto", true},
        {"Alle Hauptkategorien", "Büro", "Büro:Porto:Eilbrief", true},
        // Compared as the category list compares: without regard to case.
        {"Alle Hauptkategorien", "Büro", "büro:Porto", true},
        {"Alle Hauptkategorien", "Übersetzungen", "übersetzungen", true},
        {"Auswahl...", "Büro:Porto", "BÜRO:PORTO", true},
        {"Alle Hauptkategorien", "Büro", "Bürobedarf", false},
        {"Auswahl...", "Büro", "Büro", true},
        {"Auswahl...", "Büro", "Büro:Porto", false},
        {"Auswahl...", "Büro:Porto", "Büro:Porto", true},
        {"Büro", "Porto", "Büro:Porto", true},
        {"Büro", "Porto", "Büro:Porto:Eilbrief", false},
        {"Büro", "Porto:Eilbrief", "Büro:Porto:Eilbrief", true},
        {"Büro", "Porto", "Büro", false}, // a booking to the main category alone
        {"Büro", "Porto", "Auto:Porto", false},
        {"Büro", "Porto", "BüroXPorto", false},
        {"Büro", "Porto", "Büro:porto", true},
        {"Büro", "Porto", "büro:Porto", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KatMatches(QString::fromUtf8(c.mode), QString::fromUtf8(c.item), QString::fromUtf8(c.kategorie)),
                  c.matches)
            << c.mode << " / " << c.item << " / " << c.kategorie;
}

// A booking counts under the spelling the category list shows it under,
// and for one item only, the first that matches in list order, so that the
// total holds every booking once whatever spellings the items have.
TEST_F(AuswertungTest, SpellingsAsTheCategoryListTakesThem)
{
    const QList<Fields> rows{
        Booking(D(2012, 3, 1), "Übersetzungen", "119,00", "100,00"),
        Booking(D(2012, 3, 2), "übersetzungen", "297,50", "250,00"),
        Booking(D(2012, 3, 3), "ÜBERSETZUNGEN:Korrektur", "11,90", "10,00"),
        Booking(D(2012, 3, 4), "büro:porto", "2,00", "2,00"),
        Booking(D(2012, 3, 5), "Bürobedarf", "1,00", "1,00"),
    };
    ExpectSums(rows, {
        {"Alle Hauptkategorien", {"Büro", "Übersetzungen"}, {"2", "360"}, "Summe: 362,00 €", 4},
        {"Alle Hauptkategorien", {"Übersetzungen", "übersetzungen"}, {"360", "0"}, "Summe: 360,00 €", 3},
        {"Auswahl...", {"übersetzungen", "Büro:Porto"}, {"350", "2"}, "Summe: 352,00 €", 3},
        {"Auswahl...", {"Büro:Porto", "BÜRO:porto", "Büro:Porto"}, {"2", "0", "0"}, "Summe: 2,00 €", 1},
        {"Büro", {"Porto", "porto"}, {"2", "0"}, "Summe: 2,00 €", 1},
        {"Übersetzungen", {"korrektur"}, {"10"}, "Summe: 10,00 €", 1},
    });
}

// The sums per mode over the same bookings. With one main category M, a
// booking made to M alone counts for none of M's sub categories.
TEST_F(AuswertungTest, SumsPerCategoryMode)
{
    const QList<Fields> rows{
        Booking(D(2012, 3, 1), "Büro", "11,90", "10,00"),
        Booking(D(2012, 3, 2), "Büro:Porto", "2,38", "2,00"),
        Booking(D(2012, 3, 3), "Büro:Papier", "5,95", "5,00"),
        Booking(D(2012, 3, 4), "Auto:Benzin", "59,50", "50,00"),
    };
    ExpectSums(rows, {
        {"Alle Hauptkategorien", {"Auto", "Büro"}, {"50", "17"}, "Summe: 67,00 €", 4},
        {"Auswahl...", {"Büro"}, {"10"}, "Summe: 10,00 €", 1},
        {"Auswahl...", {"Büro:Porto", "Auto:Benzin"}, {"2", "50"}, "Summe: 52,00 €", 2},
        {"Büro", {"Porto", "Papier"}, {"2", "5"}, "Summe: 7,00 €", 2},
        {"Büro", {}, {}, "Summe: 0,00 €", 0},
    });
}

// Net against gross: the sums, the bars, the listed amounts and the
// caption's prefix change together.
TEST_F(AuswertungTest, NetAgainstGross)
{
    const QList<Fields> rows{
        Booking(D(2012, 1, 1), "Büro", "119,00", "100,00", "Drucker"),
        Booking(D(2012, 12, 31), "Büro", "1190,60", "1000,50", "Regal"),
        Booking(D(2011, 12, 31), "Büro", "5,00", "5,00", "Vorjahr"),
        Booking(D(2013, 1, 1), "Büro", "5,00", "5,00", "Folgejahr"),
    };
    struct Case
    {
        bool netto;
        const char *amount, *label, *caption;
        qint64 bar;
        QStringList listed;
    };
    const Case cases[] = {
        {true, "1100,5", "Summe: 1100,50 €",
         "Netto-Ausgaben für: Alle Hauptkategorien ( 01.01.2012 - 31.12.2012 ) Summe: 1100,50", 1100,
         {"100,00", "1.000,50"}},
        {false, "1309,6", "Summe: 1309,60 €",
         "Brutto-Ausgaben für: Alle Hauptkategorien ( 01.01.2012 - 31.12.2012 ) Summe: 1309,60", 1310,
         {"119,00", "1.190,60"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.netto ? "netto" : "brutto");
        QList<TKatWahlItem> items = Items({"Büro"});
        const TAuswertungOutput out = Run(rows, AlleHauptkategorien, items, QStringLiteral("Aktuelles Jahr"), c.netto);
        EXPECT_EQ(Amounts(items), QStringList{QString::fromUtf8(c.amount)});
        EXPECT_EQ(out.SummeLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(out.ChartCaption, QString::fromUtf8(c.caption));
        ASSERT_EQ(out.Bars.size(), 1);
        EXPECT_EQ(out.Bars[0].Label, "Büro");
        EXPECT_EQ(out.Bars[0].Value, c.bar);
        EXPECT_EQ(RowColumn(out, 4), c.listed);
        EXPECT_EQ(RowColumn(out, 2), QStringList({"Drucker", "Regal"}));
    }
}

// A split booking counts part by part, each part under its own category
// with its own amounts; the rows lead back to the split booking's row.
TEST_F(AuswertungTest, SplitBookingsPartByPart)
{
    const QString split = Parts({
        {"Briefmarken", "Büro:Porto", "10,00", "10,00", "0,00", "0", "", ""},
        {QStringLiteral("Toner%1schwarz").arg(QChar(2)), "Büro:Papier", "23,80", "20,00", "3,80", "19", "", ""},
        {"Tanken", "Auto:Benzin", "59,50", "50,00", "9,50", "19", "", ""},
    });
    const QList<Fields> rows{
        Booking(D(2012, 4, 1), "Auto", "1,19", "1,00", "vorher", "7"),
        {{"Datum", D(2012, 4, 2)}, {"Kategorie", "Splittbuchung"}, {"Aus", "93,30"}, {"Netto", "80,00"},
         {"Beleg", "8"}, {"Buchungstext", "Splitt"}, {"Splittbuchung", split}},
    };
    QList<TKatWahlItem> items = Items({"Auto", "Büro"});
    TAuswertungOutput out = Run(rows, AlleHauptkategorien, items);
    EXPECT_EQ(Amounts(items), QStringList({"51", "30"}));
    EXPECT_EQ(out.SummeLabel, "Summe: 81,00 €");
    ASSERT_EQ(out.Rows.Count(), 4);
    EXPECT_EQ(RowColumn(out, 2), QStringList({"vorher", "Briefmarken", "Toner schwarz", "Tanken"}));
    EXPECT_EQ(RowColumn(out, 3), QStringList({"Auto", "Büro:Porto", "Büro:Papier", "Auto:Benzin"}));
    EXPECT_EQ(RowColumn(out, 0), QStringList({"7", "8", "8", "8"}));
    EXPECT_EQ(out.Rows.Datalink(0), 0);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(out.Rows.Datalink(k), 1) << k;

    items = Items({"Porto", "Papier"});
    out = Run(rows, QStringLiteral("Büro"), items, QStringLiteral("Aktuelles Jahr"), false);
    EXPECT_EQ(Amounts(items), QStringList({"10", "23,8"}));
}

// What a row needs to count: a date in the period, a matching category and
// an amount. An amount that is no number counts 0 but is listed, with its
// amount cell unset.
TEST_F(AuswertungTest, RowsThatCountAndRowsThatDoNot)
{
    const QList<Fields> rows{
        Booking(D(2012, 2, 1), "Büro", "", "", "ohne Betrag"),
        Booking(D(2012, 2, 3), "Büro", "zehn", "zehn", "kein Betrag"),
        Booking(D(2012, 2, 4), "Büro", "4,50", "4,50", "gut"),
        {{"Datum", D(2012, 2, 5)}, {"Kategorie", "Büro"}, {"Aus", "3,00"}, {"Buchungstext", "nur brutto"}},
        Booking(D(2012, 2, 6), "Auto", "7,00", "7,00", "gut"),
        Booking(D(2013, 2, 6), "Auto", "7,00", "7,00", "nächstes Jahr"),
        Booking(D(2012, 2, 7), "Telefon", "7,00", "7,00", "keine Kategorie der Auswahl"),
    };
    QList<TKatWahlItem> items = Items({"Büro", "Auto"});
    const TAuswertungOutput out = Run(rows, AlleHauptkategorien, items);
    ASSERT_TRUE(out.Complete);
    EXPECT_EQ(Amounts(items), QStringList({"4,5", "7"}));
    EXPECT_EQ(out.SummeLabel, "Summe: 11,50 €");
    EXPECT_EQ(RowColumn(out, 2), QStringList({"kein Betrag", "gut", "gut"}));
    EXPECT_EQ(RowColumn(out, 4), QStringList({"", "4,50", "7,00"})) << "no number: the cell is not set";
}

// The unit from the reset to the chart fails at a booking date that is no
// date, in the first checked item's pass: that item keeps what it summed
// up to the row, the items after it keep "0", the rows summed so far are
// listed, and the caller keeps the total label and the chart. Without a
// checked item no row is read and nothing fails.
TEST_F(AuswertungTest, DateThatIsNoDateEndsTheUnit)
{
    const QList<Fields> rows{
        Booking(D(2012, 3, 1), "Büro", "1,00", "1,00", "eins"),
        Booking(D(2012, 3, 2), "Auto", "2,00", "2,00", "zwei"),
        Booking(D(2011, 3, 3), "Büro", "8,00", "8,00", "Vorjahr"),
        Booking(QStringLiteral("BAD"), "Büro", "4,00", "4,00", "kein Datum"),
        Booking(D(2012, 3, 5), "Auto", "16,00", "16,00", "nach dem Fehler"),
    };
    struct Case
    {
        const char *what;
        const char *badDate; // replaces row 3's date
        QList<bool> checked; // Büro, Auto
        QStringList amounts;
        QStringList texts;   // the rows listed
        bool complete;
    };
    const Case cases[] = {
        {"31.02.2012", "31.02.2012", {true, true}, {"1", "0"}, {"eins"}, false},
        {"empty", "", {true, true}, {"1", "0"}, {"eins"}, false},
        {"letters", "x.3.2012", {true, true}, {"1", "0"}, {"eins"}, false},
        {"first item unchecked", "31.02.2012", {false, true}, {"0", "2"}, {"zwei"}, false},
        {"nothing checked", "31.02.2012", {false, false}, {"0", "0"}, {}, true},
        {"a valid date", "04.03.2012", {true, true}, {"5", "18"}, {"eins", "zwei", "kein Datum", "nach dem Fehler"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<Fields> table = rows;
        table[3][0].second = QString::fromLatin1(c.badDate);
        QList<TKatWahlItem> items = Items({"Büro", "Auto"});
        items[0].Checked = c.checked[0];
        items[1].Checked = c.checked[1];
        const TAuswertungOutput out = Run(table, AlleHauptkategorien, items);
        EXPECT_EQ(out.Complete, c.complete);
        EXPECT_EQ(Amounts(items), c.amounts);
        EXPECT_EQ(RowColumn(out, 2), c.texts);
        EXPECT_EQ(result.size(), c.texts.size());
        EXPECT_EQ(out.SummeLabel.isEmpty(), !c.complete);
        EXPECT_EQ(out.ChartCaption.isEmpty(), !c.complete);
        EXPECT_TRUE(out.Bars.isEmpty() || c.complete);
    }
}

// An item's amount is its text in the general number format, read back for
// the next row, so sums of amounts with cents come out as those cents: no
// binary remainder makes a zero sum a bar, or moves a half to the other
// whole number.
TEST_F(AuswertungTest, ItemAmountsGoThroughTheirText)
{
    const QList<Fields> rows{
        Booking(D(2012, 1, 2), "Null", "", "0,01"), Booking(D(2012, 1, 3), "Null", "", "0,04"),
        Booking(D(2012, 1, 4), "Null", "", "-0,05"), Booking(D(2012, 1, 2), "Halb", "", "0,1"),
        Booking(D(2012, 1, 3), "Halb", "", "0,2"),   Booking(D(2012, 1, 4), "Halb", "", "0,2"),
    };
    QList<TKatWahlItem> items = Items({"Null", "Halb"});
    const TAuswertungOutput out = Run(rows, AuswahlItem, items);
    EXPECT_EQ(Amounts(items), QStringList({"0", "0,5"}));
    ASSERT_EQ(out.Bars.size(), 1) << "a sum of exactly zero has no bar";
    EXPECT_EQ(out.Bars[0].Label, "Halb");
    EXPECT_EQ(out.Bars[0].Value, 0) << "0,5 rounds to the even 0";
    EXPECT_EQ(out.SummeLabel, "Summe: 0,50 €");
}

// The result list: by date, rows of one date by their row number compared
// as text (10 before 9); a row is listed once, for the first item it
// matches, even where a second item has the same name. Texts: line-break
// marks become blanks, an empty booking text reads "(Ohne Buchungstext)".
TEST_F(AuswertungTest, ResultListOrderAndTexts)
{
    QList<Fields> rows;
    rows.append(Booking(D(2012, 6, 1), "Auto", "1,00", "1,00", "spät"));
    for (int r = 1; r <= 10; ++r)
        rows.append(Booking(D(2012, 5, 1), "Auto", "1,00", "1,00", QStringLiteral("Zeile %1").arg(r)));
    rows.append(Booking(D(2012, 1, 31), QStringLiteral("Auto:Teil%1A").arg(QChar(2)), "2,00", "2,00"));

    QList<TKatWahlItem> items = Items({"Auto", "Auto"});
    const TAuswertungOutput out = Run(rows, AlleHauptkategorien, items);
    EXPECT_EQ(Amounts(items), QStringList({"13", "0"}));
    EXPECT_EQ(out.SummeLabel, "Summe: 13,00 €");
    ASSERT_EQ(result.size(), 12);
    EXPECT_TRUE(std::is_sorted(result.begin(), result.end()));
    EXPECT_EQ(result[0], QStringLiteral("20120131%1").arg(I) + "11");
    EXPECT_EQ(result[1], QStringLiteral("20120501%1").arg(I) + "1");
    EXPECT_EQ(result[2], QStringLiteral("20120501%1").arg(I) + "10");
    EXPECT_EQ(result[3], QStringLiteral("20120501%1").arg(I) + "2");
    EXPECT_EQ(result[11], QStringLiteral("20120601%1").arg(I) + "0");

    const QStringList texts = RowColumn(out, 2);
    EXPECT_EQ(texts.mid(0, 3), QStringList({"(Ohne Buchungstext)", "Zeile 1", "Zeile 10"}));
    EXPECT_EQ(out.Rows.Cell(0, 3), "Auto:Teil A");
    EXPECT_EQ(out.Rows.Cell(0, 1), D(2012, 1, 31));
    EXPECT_EQ(out.Rows.Datalink(2), 10);
}

// The bars: one per checked item whose amount is not "0", value rounded to
// the nearest whole number (halves to the even one), colours from money
// green (16) down to maroon (1) and round again, so the 17th bar has the
// first one's colour. An item without a bar takes no colour.
TEST_F(AuswertungTest, BarsValuesAndColoursInTurn)
{
    QList<Fields> rows;
    QStringList names;
    for (int i = 0; i < 18; ++i) {
        names.append(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')));
        rows.append(Booking(D(2012, 1, 2), names.last(), "", QStringLiteral("%1,50").arg(i)));
    }
    rows.append(Booking(D(2012, 1, 3), "Null", "", "5,00"));
    rows.append(Booking(D(2012, 1, 4), "Null", "", "-5,00"));
    rows.append(Booking(D(2012, 1, 5), "Minus", "", "-2,50"));
    names.insert(3, QStringLiteral("Null"));
    names.insert(5, QStringLiteral("Leer"));
    names.append(QStringLiteral("Minus"));

    QList<TKatWahlItem> items = Items(names);
    items[1].Checked = false; // K01: no bar, no sum
    const TAuswertungOutput out = Run(rows, AuswahlItem, items);

    EXPECT_EQ(items[1].Text, QStringLiteral("K01%1").arg(I) + "0");
    EXPECT_EQ(items[3].Text, QStringLiteral("Null%1").arg(I) + "0") << "a sum of exactly zero";
    EXPECT_EQ(items[5].Text, QStringLiteral("Leer%1").arg(I) + "0");
    EXPECT_EQ(items[0].Text, QStringLiteral("K00%1").arg(I) + "0,5");

    // K00 .. K17 without K01, then Minus.
    ASSERT_EQ(out.Bars.size(), 18);
    const QList<QColor> palette = StandardColors();
    int color = 16;
    for (int b = 0; b < out.Bars.size(); ++b) {
        SCOPED_TRACE(out.Bars[b].Label.toStdString());
        EXPECT_EQ(out.Bars[b].Color, palette[color]);
        color = color <= 1 ? 16 : color - 1;
    }
    EXPECT_EQ(out.Bars[16].Color, out.Bars[0].Color);
    EXPECT_EQ(out.Bars[0].Color, QColor(192, 220, 192));
    EXPECT_EQ(out.Bars[15].Color, QColor(128, 0, 0));

    struct Bar
    {
        int index;
        const char *label;
        qint64 value;
    };
    const Bar bars[] = {{0, "K00", 0}, {1, "K02", 2}, {2, "K03", 4}, {3, "K04", 4}, {16, "K17", 18}, {17, "Minus", -2}};
    for (const Bar &b : bars) {
        EXPECT_EQ(out.Bars[b.index].Label, QString::fromUtf8(b.label));
        EXPECT_EQ(out.Bars[b.index].Value, b.value) << b.label;
    }
}

TEST_F(AuswertungTest, Palette)
{
    const QList<QColor> colors = StandardColors();
    ASSERT_EQ(colors.size(), 20);
    const QColor expected[] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                               {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {128, 128, 128},
                               {192, 192, 192}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                               {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
                               {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(colors[i], expected[i]) << i;

    struct Case
    {
        long double value;
        bool ok;
        qint64 whole;
    };
    const Case cases[] = {{2.5L, true, 2},  {3.5L, true, 4},    {-2.5L, true, -2}, {2.4999L, true, 2},
                          {-0.4L, true, 0}, {1e30L, false, 0}, {std::numeric_limits<long double>::infinity(), false, 0}};
    for (const Case &c : cases) {
        qint64 whole = -99;
        EXPECT_EQ(RoundToWhole(c.value, whole), c.ok) << double(c.value);
        if (c.ok) {
            EXPECT_EQ(whole, c.whole) << double(c.value);
        }
    }
}

// No items: the total reads 0,00, no bar, no row. A custom period that is
// no date gathers nothing and leaves the total label and the chart to the
// caller; a bare item name (as the page change fills it) reads as 0.
TEST_F(AuswertungTest, EmptyEvaluationAndPeriodThatIsNoDate)
{
    const QList<Fields> rows{Booking(D(2012, 2, 1), "Büro", "1,00", "1,00")};
    QList<TKatWahlItem> none;
    TAuswertungOutput out = Run(rows, AuswahlItem, none);
    EXPECT_TRUE(out.Complete);
    EXPECT_EQ(out.SummeLabel, "Summe: 0,00 €");
    EXPECT_TRUE(out.Bars.isEmpty());
    EXPECT_EQ(out.Rows.Count(), 0);

    QList<TKatWahlItem> items = Items({"Büro"});
    out = Run(rows, AlleHauptkategorien, items, GanzerZeitraum);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(Amounts(items), QStringList{"1"});

    out = Run(rows, AlleHauptkategorien, items, ZeitraumItem);
    EXPECT_FALSE(out.Complete);
    EXPECT_EQ(Amounts(items), QStringList{"0"});
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(out.Rows.Count(), 0);

    vonZeit = D(2012, 2, 1);
    bisZeit = D(2012, 2, 1);
    out = Run(rows, AlleHauptkategorien, items, ZeitraumItem);
    EXPECT_TRUE(out.Complete);
    EXPECT_EQ(Amounts(items), QStringList{"1"});
    EXPECT_EQ(out.ChartCaption, "Netto-Ausgaben für: Alle Hauptkategorien ( 01.02.2012 - 01.02.2012 ) Summe: 1,00");
}

TEST_F(AuswertungTest, TextsOfThePage)
{
    struct Case
    {
        QString in;
        const char *out;
    };
    const Case katAmounts[] = {{"Büro\x01" "1234,5", "1234,50  "}, {"Büro\x01" "-3,456", "-3,46  "},
                               {"Büro", "0,00  "},                {"Büro\x01" "", "0,00  "},
                               {"Büro\x01" "x", "0,00  "}};
    for (const Case &c : katAmounts)
        EXPECT_EQ(KatWahlAmountText(c.in), QString::fromUtf8(c.out)) << c.in.toStdString();

    const Case resultAmounts[] = {{"1.234,50", "1234,50 € "}, {"1234,5", "1234,50 € "}, {"-1.000,00", "-1000,00 € "},
                                  {"", "0,00 € "},            {"zehn", "0,00 € "}};
    for (const Case &c : resultAmounts)
        EXPECT_EQ(ResultAmountText(c.in), QString::fromUtf8(c.out)) << c.in.toStdString();

    const Case files[] = {{"/tmp/chart.png", "/tmp/chart.bmp"}, {"/tmp/chart", "/tmp/chart.bmp"},
                          {"/tmp/a.b/chart", "/tmp/a.b/chart.bmp"}, {"/tmp/x.tar.gz", "/tmp/x.tar.bmp"},
                          {"/tmp/chart.BMP", "/tmp/chart.bmp"},     {"/tmp/chart.bmp", "/tmp/chart.bmp"}};
    for (const Case &c : files)
        EXPECT_EQ(BmpFileName(c.in), QString::fromUtf8(c.out));

    EXPECT_EQ(DatumToKey(QStringLiteral("07.03.2011")), "20110307");
    EXPECT_EQ(KatWahlName(QStringLiteral("Büro:Porto\x01" "12")), "Büro:Porto");
    EXPECT_EQ(KatWahlName(QStringLiteral("Büro")), "Büro");
    EXPECT_EQ(double(KatWahlAmount(QStringLiteral("Büro\x01" "12,5"))), 12.5);
    EXPECT_EQ(double(KatWahlAmount(QStringLiteral("Büro"))), 0.0);
}

// The evaluation of a small bookings file in every category mode, net and
// gross, on fixed days, against the result worked out by hand
// (tests/fixtures/auswertung_2012.notes): items, total, caption, bars and
// the result list cell by cell.
TEST_F(AuswertungTest, GoldenEvaluation)
{
    TcsvList table(QChar(1), QChar(8));
    ASSERT_TRUE(table.LoadFromFile(FixturePath(QStringLiteral("auswertung_2012.qto")), NewFileFields()));
    QFile file(FixturePath(QStringLiteral("auswertung_2012.expected")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_TRUE(lines.first().startsWith(QStringLiteral("Kategorien\t")));
    const QStringList kats = lines.first().section(QLatin1Char('\t'), 1).split(QLatin1Char('|'));

    struct Block
    {
        QStringList head;
        QStringList items, bars, rows;
        QString summe, caption;
    };
    QList<Block> blocks;
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (line.startsWith(QStringLiteral("= "))) {
            blocks.append(Block());
            blocks.last().head = line.mid(2).split(QLatin1Char('\t'));
        } else if (f.first() == "Posten") {
            blocks.last().items.append(f[1] + I + f[2]);
        } else if (f.first() == "Summe") {
            blocks.last().summe = f[1];
        } else if (f.first() == "Diagramm") {
            blocks.last().caption = f[1];
        } else if (f.first() == "Balken") {
            blocks.last().bars.append(f.mid(1).join(QLatin1Char('\t')));
        } else if (f.first() == "Zeile") {
            blocks.last().rows.append(f.mid(1).join(QLatin1Char('\t')));
        }
    }
    ASSERT_EQ(blocks.size(), 7);

    for (const Block &b : std::as_const(blocks)) {
        ASSERT_EQ(b.head.size(), 5);
        SCOPED_TRACE(b.head.join(QLatin1Char(' ')).toStdString());
        const QString mode = b.head[0];
        TAuswertungInput input;
        input.KatText = mode;
        input.Netto = b.head[1] == "netto";
        input.TimeText = b.head[2];
        input.Now = QDateTime::fromString(b.head[3], QStringLiteral("dd.MM.yyyy HH:mm"));
        input.Palette = StandardColors();
        ASSERT_TRUE(input.Now.isValid());
        QList<TKatWahlItem> items
            = KatWahlItems(mode, kats, b.head[4].isEmpty() ? QStringList() : b.head[4].split(QLatin1Char('|')));
        const TAuswertungOutput out = RunAuswertung(input, table, items);
        result = Keys(out.Rows);

        ASSERT_TRUE(out.Complete);
        QStringList texts;
        for (const TKatWahlItem &item : std::as_const(items))
            texts.append(item.Text);
        EXPECT_EQ(texts, b.items);
        EXPECT_EQ(out.SummeLabel, b.summe);
        EXPECT_EQ(out.ChartCaption, b.caption);
        QStringList bars;
        for (const TChartBar &bar : out.Bars)
            bars.append(QStringLiteral("%1\t%2\t%3,%4,%5")
                            .arg(bar.Label)
                            .arg(bar.Value)
                            .arg(bar.Color.red())
                            .arg(bar.Color.green())
                            .arg(bar.Color.blue()));
        EXPECT_EQ(bars, b.bars);

        ASSERT_EQ(result.size(), b.rows.size());
        ASSERT_EQ(out.Rows.Count(), b.rows.size());
        for (int k = 0; k < out.Rows.Count(); ++k) {
            const QStringList expected = b.rows[k].split(QLatin1Char('\t'));
            ASSERT_EQ(expected.size(), 8);
            EXPECT_EQ(result[k], expected[0] + I + expected[1]) << "key " << k;
            for (int c = 0; c < TAuswertungRows::ColCount; ++c)
                EXPECT_EQ(out.Rows.Cell(k, c), expected[2 + c]) << "row " << k << ", column " << c;
            EXPECT_EQ(QString::number(out.Rows.Datalink(k)), expected[7]) << "row " << k;
        }
    }
}

namespace {

// The evaluation as its rules read, item after item over the whole
// expanded table, each item's amount through its text, a row taken by the
// first checked item it matches: the measure for the single pass of
// RunAuswertung.
struct Literal
{
    QStringList Items;
    QStringList Keys;
    long double Total = 0;
    bool Complete = true;
    // Per key in order: the five cells of its result row and its Datalink.
    QList<QStringList> Rows;
};

Literal LiteralEvaluation(const TAuswertungInput &Input, const TcsvList &Source, QList<TKatWahlItem> Items)
{
    Literal out;
    const auto table = ExpandSplittbuchungen(Source);
    const TAuswertungPeriod period = AuswertungPeriod(Input.TimeText, Input.VonZeit, Input.BisZeit, Input.Now);
    const QString amountField = Input.Netto ? QStringLiteral("Netto") : QStringLiteral("Aus");
    for (TKatWahlItem &item : Items)
        item.Text = KatWahlText(KatWahlName(item.Text), QStringLiteral("0"));
    try {
        for (qsizetype i = 0; i < Items.size(); ++i) {
            TKatWahlItem &item = Items[i];
            if (!item.Checked)
                continue;
            const QString name = KatWahlName(item.Text);
            const auto takenBefore = [&](const QString &Kategorie) {
                for (qsizetype j = 0; j < i; ++j)
                    if (Items[j].Checked && KatMatches(Input.KatText, KatWahlName(Items[j].Text), Kategorie))
                        return true;
                return false;
            };
            for (int r = 0; r < table->Data.size(); ++r) {
                const QString datum = table->GetValue(QStringLiteral("Datum"), r);
                if (!period.Contains(StrToDate(datum)))
                    continue;
                const QString kategorie = table->GetValue(QStringLiteral("Kategorie"), r);
                if (!KatMatches(Input.KatText, name, kategorie) || takenBefore(kategorie))
                    continue;
                const QString value = table->GetValue(amountField, r);
                if (value.isEmpty())
                    continue;
                const long double number = StrToFloatDef(value, 0);
                out.Total += number;
                out.Keys.append(DatumToKey(datum) + I + QString::number(r));
                item.Text = KatWahlText(name, FloatToStrGeneral(KatWahlAmount(item.Text) + number));
            }
        }
    } catch (const ConvertError &) {
        out.Complete = false;
    }
    std::sort(out.Keys.begin(), out.Keys.end());
    for (const TKatWahlItem &item : std::as_const(Items))
        out.Items.append(item.Text);
    for (const QString &key : std::as_const(out.Keys)) {
        const int r = key.mid(key.indexOf(I) + 1).toInt();
        const QString text = table->GetValue(QStringLiteral("Buchungstext"), r);
        QString amount = table->GetValue(amountField, r);
        if (amount.isEmpty())
            amount = QStringLiteral("0,00");
        long double value = 0;
        out.Rows.append({table->GetValue(QStringLiteral("Beleg"), r), table->GetValue(QStringLiteral("Datum"), r),
                         text.isEmpty() ? QStringLiteral("(Ohne Buchungstext)") : ReplaceAll(text, QChar(2), " "),
                         ReplaceAll(table->GetValue(QStringLiteral("Kategorie"), r), QChar(2), " "),
                         TryStrToFloat(amount, value) ? FormatThousands2(value) : QString(),
                         table->GetValue(QStringLiteral("Datalink"), r)});
    }
    return out;
}

} // namespace

// Generated bookings in every mode, with duplicate and unchecked items and
// now and then a date that is no date: the single pass gives the items, the
// total, the keys and the failure that the item-by-item reading gives.
TEST_F(AuswertungTest, SamePassAsItemByItem)
{
    const QStringList kats{"Auto", "Auto:Benzin", "Auto:Wartung", "Büro", "Büro:Porto", "Büro:Papier", "Telefon"};
    QRandomGenerator random(13);
    const auto pick = [&random](const QStringList &from) { return from.at(int(random.bounded(int(from.size())))); };
    const QStringList references{"Auto", "Auto:Benzin", "Auto:Wartung", "Büro", "Büro:Porto", "Büro:Papier",
                                 "Telefon", "Telefon:Handy", "Sonstiges", "Auto:Benzin:Super", ""};
    const QStringList amounts{"1,10", "0,01", "-0,05", "12,5", "0,04", "", "x", "1000,49", "-7,3", "0,1", "0,2"};

    for (int variant = 0; variant < 40; ++variant) {
        SCOPED_TRACE(variant);
        QList<Fields> rows;
        for (int r = 0; r < 60; ++r) {
            const QDate date = QDate(2012, 1, 1).addDays(int(random.bounded(400)) - 20);
            // Now and then a date in a shorter form, whose key is no
            // eight digits.
            QString datum = DateToStr(date);
            if (random.bounded(10) == 0)
                datum = QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
            if (variant % 4 == 3 && random.bounded(80) == 0)
                datum = QStringLiteral("32.01.2012");
            if (random.bounded(6) == 0) {
                QStringList parts;
                for (int p = int(random.bounded(4)); p > 0; --p)
                    parts.append(QStringList{"Teil", pick(references), pick(amounts), pick(amounts), "", "", "", ""}
                                     .join(QChar(5)));
                rows.append({{"Datum", datum}, {"Kategorie", "Splittbuchung"}, {"Splittbuchung", parts.join(QChar(6))}});
            } else {
                rows.append(Booking(datum, pick(references), pick(amounts), pick(amounts)));
            }
        }
        const auto table = MakeTable(rows);

        const QStringList modes{AlleHauptkategorien, AuswahlItem, "Auto", "Büro", "Telefon"};
        TAuswertungInput input;
        input.KatText = modes.at(variant % modes.size());
        input.Netto = variant % 2 == 0;
        input.TimeText = variant % 3 == 0 ? GanzerZeitraum : QStringLiteral("Aktuelles Jahr");
        input.Now = now;
        input.Palette = StandardColors();
        QList<TKatWahlItem> items = KatWahlItems(input.KatText, kats, {"Büro", "Auto:Benzin", "Telefon"});
        if (!items.isEmpty()) {
            items.append(items.first()); // the same item twice: its rows count for the first
            items[int(random.bounded(int(items.size())))].Checked = false;
        }

        const Literal expected = LiteralEvaluation(input, *table, items);
        const TAuswertungOutput out = RunAuswertung(input, *table, items);
        result = Keys(out.Rows);
        EXPECT_EQ(out.Complete, expected.Complete);
        EXPECT_EQ(Texts(items), expected.Items);
        EXPECT_EQ(result, expected.Keys);
        if (expected.Complete) {
            EXPECT_EQ(out.Total, expected.Total);
        }
    }
}

// Generated tables with split bookings, missing fields, fields given twice,
// values that are no number, umlauts and line-break marks, now and then a
// date that is no date, for every period and every category mode: the
// items, the total, the keys and every cell of the result list as the
// item-by-item reading gives them, and the stop at a date that is no date
// with the sums so far.
TEST_F(AuswertungTest, GeneratedTablesAsItemByItem)
{
    const QStringList kats{"Auto", "Auto:Benzin", "Büro", "Büro:Porto", "Büro:Papier", "Ärzte", "Ärzte:Zahn", "Ärzte:Kasse"};
    TGeneratedBookingsOptions options;
    options.Kategorien = {"Auto",  "Auto:Benzin", "Auto:Benzin",      "Büro", "Büro:Porto",   "Büro:Porto",
                          "Büro:Papier", "Ärzte:Zahn", "Ärzte:Zahn", "Ärzte:Kasse", "Ärzte", "",
                          "Büro:Porto:Paket", "büro", "Sonstiges%Neu"};
    options.EuerTexts = {"", "Gewerbesteuer"};
    for (QString &kat : options.Kategorien)
        kat.replace(QLatin1Char('%'), QChar(2));
    vonZeit = QStringLiteral("30.06.2010");
    bisZeit = QStringLiteral("1.1.2011");
    // "Today" in the generated years, so that every preset holds bookings.
    const QDateTime today = At(2011, 1, 2);
    const QStringList modes{AlleHauptkategorien, AuswahlItem, "Büro", "Ärzte", "Auto"};
    int incomplete = 0;
    int rows = 0;
    for (quint32 seed = 1; seed <= 24; ++seed) {
        options.Rows = 60 + int(seed % 5) * 30;
        options.BadDateEvery = seed % 4 == 0 ? 60 : 0;
        const TcsvList table = GeneratedBookings(seed, options);
        for (const QString &time : TimeItems()) {
            const QString &mode = modes.at(int(seed % modes.size()));
            SCOPED_TRACE(QStringLiteral("%1, %2, %3").arg(seed).arg(time, mode).toStdString());
            TAuswertungInput input;
            input.KatText = mode;
            input.Netto = seed % 2 == 0;
            input.TimeText = time;
            input.VonZeit = vonZeit;
            input.BisZeit = bisZeit;
            input.Now = today;
            input.Palette = StandardColors();
            QList<TKatWahlItem> items = KatWahlItems(mode, kats, {"Büro", "Auto:Benzin", "Ärzte:Zahn", "", "Büro:Porto", "Auto"});
            if (items.size() > 1)
                items[1].Checked = false;

            const Literal expected = LiteralEvaluation(input, table, items);
            const TAuswertungOutput out = RunAuswertung(input, table, items);
            EXPECT_EQ(out.Complete, expected.Complete);
            incomplete += !expected.Complete;
            EXPECT_EQ(Texts(items), expected.Items);
            EXPECT_EQ(Keys(out.Rows), expected.Keys);
            if (expected.Complete) {
                EXPECT_EQ(out.Total, expected.Total);
            }
            ASSERT_EQ(out.Rows.Count(), expected.Rows.size());
            rows += out.Rows.Count();
            for (int k = 0; k < out.Rows.Count(); ++k) {
                QStringList cells;
                for (int c = 0; c < TAuswertungRows::ColCount; ++c)
                    cells.append(out.Rows.Cell(k, c));
                cells.append(QString::number(out.Rows.Datalink(k)));
                EXPECT_EQ(cells, expected.Rows[k]) << "row " << k;
            }
        }
    }
    EXPECT_GT(incomplete, 5) << "dates that are no date in enough tables";
    EXPECT_GT(rows, 500) << "rows that count in enough tables";
}

// Rows of one date are listed by the texts of their numbers in the
// expanded table, at every change in the number of digits, whatever the
// size of the table.
TEST_F(AuswertungTest, RowsOfOneDateInTheTextOrderOfTheirNumbers)
{
    for (const int count : {1, 2, 9, 10, 11, 99, 100, 101, 110, 999, 1000, 1001, 1010}) {
        SCOPED_TRACE(count);
        // The last row on another day, before the others.
        QList<Fields> rows;
        for (int r = 0; r < count; ++r)
            rows.append(Booking(r + 1 < count ? D(2012, 3, 2) : D(2012, 3, 1), "Büro", "1,00", "1,00"));
        QList<TKatWahlItem> items = Items({KatWahlText("Büro", "0")});
        const TAuswertungOutput out = Run(rows, AlleHauptkategorien, items);
        QStringList expected;
        for (int r = 0; r < count; ++r)
            expected.append(DatumToKey(r + 1 < count ? D(2012, 3, 2) : D(2012, 3, 1)) + I + QString::number(r));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(result, expected);
        EXPECT_EQ(result.first(), DatumToKey(D(2012, 3, 1)) + I + QString::number(count - 1));
    }
}
