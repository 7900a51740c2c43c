#include "tests/bookings/BookingTable.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "data/Globals.h"

#include <QScopedValueRollback>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QDateTime Now(QDate(2011, 3, 25), QTime(10, 30));

// A table sorted by date, as the booking list computes it.
struct Booked
{
    explicit Booked(const QList<Fields> &rows, const QString &extra = QString())
        : table(MakeTable(rows, extra))
    {
        FillSortIndex(index, *table, "Datum");
    }
    TBalanceResult calc(const QString &year = QString(), int period = 0,
                        const QDateTime &now = Now)
    {
        return CalcBalance(*table, index, year, period, now);
    }
    std::unique_ptr<TcsvList> table;
    TSortIndex index;
};

} // namespace

TEST(Balance, PeriodOf)
{
    struct Case
    {
        int year;
        int period;
        QDate from;
        QDate to;
    };
    const Case cases[] = {
        {2010, 0, {2010, 1, 1}, {2010, 12, 31}},
        {2010, 2, {2010, 4, 1}, {2010, 6, 30}},
        {2010, 4, {2010, 10, 1}, {2010, 12, 31}},
        {2012, 6, {2012, 2, 1}, {2012, 2, 29}}, // Februar of a leap year
        {2011, 6, {2011, 2, 1}, {2011, 2, 28}},
        {2010, 16, {2010, 12, 1}, {2010, 12, 31}},
    };
    for (const Case &c : cases) {
        const TPeriod period = PeriodOf(c.year, c.period);
        EXPECT_EQ(period.From, c.from) << c.period;
        EXPECT_EQ(period.To, c.to) << c.period;
    }
    EXPECT_EQ(PeriodItems().size(), PeriodCount);
    EXPECT_EQ(PeriodItems().at(7), "März");
}

TEST(Balance, EmptyTable)
{
    Booked booked({});
    const TBalanceTexts texts = BalanceTexts(booked.calc());
    EXPECT_EQ(texts.lbBestand, "Summe Brutto: 0,00 Euro");
    for (const QString &panel : {texts.osb3, texts.osb4, texts.osb5, texts.osb6})
        EXPECT_TRUE(panel.isEmpty()) << panel.toStdString();
    EXPECT_EQ(texts.lbBuchung, "Buchungen - Mar 2011 bis Mar 2011");
    EXPECT_EQ(texts.lbBuchung1, "Buchungen gerechnet für 2011, Alle Quartale");
}

TEST(Balance, RunningBalanceAndLabels)
{
    Booked booked({{{"Datum", "20.03.2011"}, {"Aus", "5,50"}, {"Netto", "4,62"}, {"MWSt", "0,88"}},
                   {{"Datum", "15.03.2011"}, {"Aus", "10,00"}, {"Netto", "8,40"}, {"MWSt", "1,60"}},
                   {{"Datum", "22.03.2011"}, {"Netto", "99,00"}, {"MWSt", "0"}}});
    const TBalanceResult result = booked.calc();
    // Along the date order; the row without Aus repeats the balance before it
    // and adds nothing to the sums.
    EXPECT_EQ(Column(*booked.table, "Bestand"), (QStringList{"-15,50", "-10,00", "-15,50"}));

    const TBalanceTexts texts = BalanceTexts(result);
    EXPECT_EQ(texts.lbBestand, "Summe Brutto: -15,50 Euro");
    EXPECT_EQ(texts.osb3, " Alle Quartale:");
    EXPECT_EQ(texts.osb4, " Netto aus: 13,02 €");
    EXPECT_EQ(texts.osb5, " MWSt aus: 2,48 €");
    EXPECT_EQ(texts.osb6, " Buchungen ohne MWSt: 0,00 €");
    EXPECT_EQ(texts.lbBuchung, "Buchungen - Mar 2011 bis Mar 2011");
}

TEST(Balance, FutureBookingsStayOutOfTheShownBalance)
{
    Booked booked({{{"Datum", "15.03.2011"}, {"Aus", "10,00"}},
                   {{"Datum", "25.03.2011"}, {"Aus", "1,00"}}, // today counts
                   {{"Datum", "26.03.2011"}, {"Aus", "5,50"}}});
    const TBalanceResult result = booked.calc();
    EXPECT_EQ(Column(*booked.table, "Bestand"), (QStringList{"-10,00", "-11,00", "-16,50"}));
    EXPECT_EQ(BalanceTexts(result).lbBestand, "Summe Brutto: -11,00 Euro");
    EXPECT_EQ(BalanceTexts(result).lbBuchung, "Buchungen - Mar 2011 bis Mar 2011");

    Booked future(QList<Fields>{{{"Datum", "01.07.2011"}, {"Aus", "5,50"}}});
    const TBalanceResult onlyFuture = future.calc();
    EXPECT_EQ(onlyFuture.Shown, 0);
    EXPECT_EQ(BalanceTexts(onlyFuture).lbBuchung, "Buchungen - Mar 2011 bis Jul 2011");
}

TEST(Balance, PeriodSums)
{
    // Netto values are powers of two, so the sum shows which bookings counted.
    Booked booked({{{"Datum", "31.03.2010"}, {"Aus", "1,00"}, {"Netto", "1"}, {"MWSt", "0"}},
                   {{"Datum", "01.04.2010"}, {"Aus", "2,00"}, {"Netto", "2"}, {"MWSt", "0"}},
                   {{"Datum", "30.06.2010"}, {"Aus", "4,00"}, {"Netto", "4"}, {"MWSt", "0,00"}},
                   {{"Datum", "01.07.2010"}, {"Aus", "8,00"}, {"Netto", "8"}, {"MWSt", "0"}},
                   {{"Datum", "29.02.2012"}, {"Aus", "16,00"}, {"Netto", "16"}, {"MWSt", "x"}}});
    struct Case
    {
        const char *year;
        int period;
        const char *osb4;
        const char *osb6;
        const char *lbBuchung1;
    };
    const Case cases[] = {
        {"2010", 2, " Netto aus: 6 €", " Buchungen ohne MWSt: 2,00 €",
         "Buchungen gerechnet für 2010, 2. Quartal"},
        {"2010", 0, " Netto aus: 15 €", " Buchungen ohne MWSt: 11,00 €",
         "Buchungen gerechnet für 2010, Alle Quartale"},
        {"2012", 6, " Netto aus: 16 €", " Buchungen ohne MWSt: 0,00 €",
         "Buchungen gerechnet für 2012, Februar"},
        {"", 0, " Netto aus: 0 €", " Buchungen ohne MWSt: 0,00 €",
         "Buchungen gerechnet für 2011, Alle Quartale"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lbBuchung1);
        const TBalanceTexts texts = BalanceTexts(booked.calc(c.year, c.period));
        EXPECT_EQ(texts.osb4, QString::fromUtf8(c.osb4));
        EXPECT_EQ(texts.osb6, QString::fromUtf8(c.osb6));
        EXPECT_EQ(texts.lbBuchung1, QString::fromUtf8(c.lbBuchung1));
        EXPECT_EQ(texts.osb5, " MWSt aus: 0,00 €");
    }
    const TBalanceTexts texts = BalanceTexts(booked.calc("2010", 2));
    EXPECT_EQ(texts.osb3, " 2. Quartal:");
    EXPECT_EQ(texts.lbBuchung, "Buchungen - Mar 2010 bis Feb 2012");
}

// A date that is no date or an Aus that is no number ends the pass: rows
// before keep their new balance, later ones their old, BalanceToday stays.
// The pass goes by date (the key of "32.13.2011" after 03.01.2011, a
// missing date first), not in the order of the list's index.
TEST(Balance, BadValueStopsThePass)
{
    struct Case
    {
        const char *name;
        Fields bad;
        QStringList bestand;
    };
    const Case cases[] = {
        {"date", {{"Datum", "32.13.2011"}, {"Aus", "1,00"}, {"Bestand", "old"}}, {"-2,00", "old", "-5,00"}},
        {"missing date", {{"Aus", "1,00"}, {"Bestand", "old"}}, {"old", "old", "old"}},
        {"amount", {{"Datum", "02.01.2011"}, {"Aus", "12,x"}, {"Bestand", "old"}}, {"-2,00", "old", "old"}},
        // Once read, it made the balance and BalanceToday -inf, and the next
        // booking wrote "-inf" into Bestand.
        {"amount beyond the cent", {{"Datum", "02.01.2011"}, {"Aus", "1e400"}, {"Bestand", "old"}}, {"-2,00", "old", "old"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = MakeTable({{{"Datum", "01.01.2011"}, {"Aus", "2,00"}, {"Bestand", "old"}},
                                c.bad,
                                {{"Datum", "03.01.2011"}, {"Aus", "3,00"}, {"Bestand", "old"}}});
        // The list's index in file order, backwards.
        TSortIndex index;
        index.Assign({"3", "2", "1"});
        const QScopedValueRollback<TcsvList *> dataList(DataList, table.get());
        const QScopedValueRollback<TSortIndex *> sortIndex(SortIndex, &index);
        BalanceToday = 7;
        EXPECT_THROW(CalcMoney(QString(), 0, Now), ConvertError);
        EXPECT_EQ(Column(*table, "Bestand"), c.bestand);
        EXPECT_EQ(BalanceToday, 7);
    }
}

// The balance runs over time whatever order the list shows: by amount, by
// category, by an index by date that no longer fits a changed date. The
// list's own index keeps its order.
TEST(Balance, CalcMoneyWalksByDateWhateverTheListsOrder)
{
    Booked booked({{{"Datum", "20.03.2011"}, {"Aus", "5,50"}, {"Kategorie", "A"}},
                   {{"Datum", "15.03.2011"}, {"Aus", "10,00"}, {"Kategorie", "B"}},
                   {{"Datum", "01.04.2011"}, {"Aus", "1,00"}, {"Kategorie", "C"}}});
    TcsvList &table = *booked.table;
    const QScopedValueRollback<TcsvList *> dataList(DataList, &table);
    const QScopedValueRollback<TSortIndex *> sortIndex(SortIndex);
    for (const char *field : {"Aus", "Kategorie", "Datum"}) {
        SCOPED_TRACE(field);
        TSortIndex index;
        FillSortIndex(index, table, field);
        QList<int> order;
        for (int i = 0; i < index.Count(); ++i)
            order << index.Objects(i);
        SortIndex = &index;
        CalcMoney(QString(), 0, Now);
        EXPECT_EQ(Column(table, "Bestand"), (QStringList{"-15,50", "-10,00", "-16,50"}));
        QList<int> after;
        for (int i = 0; i < index.Count(); ++i)
            after << index.Objects(i);
        EXPECT_EQ(after, order);
    }

    // An index by date made before the 15.03. became the 15.04.
    TSortIndex stale;
    FillSortIndex(stale, table, "Datum");
    table.SetValue("Datum", "15.04.2011", 1);
    EXPECT_FALSE(IsCurrentSortIndex(stale, table, "Datum"));
    SortIndex = &stale;
    CalcMoney(QString(), 0, Now);
    EXPECT_EQ(Column(table, "Bestand"), (QStringList{"-5,50", "-16,50", "-6,50"}));
    FillSortIndex(stale, table, "Datum");
    EXPECT_TRUE(IsCurrentSortIndex(stale, table, "Datum"));
    EXPECT_FALSE(IsCurrentSortIndex(stale, table, "Aus"));
}

TEST(Balance, CalcMoneySetsBalanceToday)
{
    Booked booked({{{"Datum", "15.03.2011"}, {"Aus", "10,00"}},
                   {{"Datum", "01.04.2011"}, {"Aus", "5,50"}}});
    const QScopedValueRollback<TcsvList *> dataList(DataList, booked.table.get());
    const QScopedValueRollback<TSortIndex *> sortIndex(SortIndex, &booked.index);
    CalcMoney(QString(), 0, Now);
    EXPECT_EQ(BalanceToday, -10.0);
}

TEST(Balance, RecalcBestandAddsEinAndSubtractsAus)
{
    Booked booked({{{"Datum", "01.01.2011"}, {"Ein", "100,00"}, {"Aus", "1,00"}},
                   {{"Datum", "02.01.2011"}, {"Aus", "30,25"}},
                   {{"Datum", "03.01.2011"}, {"Aus", "kein Betrag"}},
                   {{"Datum", "04.01.2011"}}},
                  "Ein");
    RecalcBestand(*booked.table, booked.index);
    EXPECT_EQ(Column(*booked.table, "Bestand"),
              (QStringList{"100,00", "69,75", "69,75", "69,75"}));
}

// CalcMoney takes up its last pass where the rows read the same as then. A
// definition or a separator changes no row, yet what the rows read: after
// such a change it reads every row again, and gives what a pass over a
// fresh copy gives. The rows are more than the pass keeps a state for
// (every 1024th), all of one day; each reads 1,00 as Aus with the value
// separator #8 and 3,00 with '^'.
TEST(Balance, CalcMoneyReadsAgainAfterADefinitionOrASeparatorChanged)
{
    struct Case
    {
        const char *what;
        std::function<void(TcsvList &)> change;
        const char *shown;
    };
    const Case cases[] = {
        {"Aus and Netto swap their numbers",
         [](TcsvList &T) {
             for (TCSVFieldDef &def : T.FieldDefs) {
                 if (def.Name == "Aus")
                     def.Nr = "6";
                 else if (def.Name == "Netto")
                     def.Nr = "5";
             }
         },
         "-6000,00"},
        {"a definition of Aus put in front", [](TcsvList &T) { T.FieldDefs.prepend({"Aus", "6"}); }, "-6000,00"},
        {"another value separator", [](TcsvList &T) { T.ValueSep = u'^'; }, "-9000,00"},
    };
    const QScopedValueRollback<TcsvList *> dataList(DataList);
    const QScopedValueRollback<TSortIndex *> sortIndex(SortIndex);
    const QScopedValueRollback<long double> balanceToday(BalanceToday);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto table = MakeTable({});
        const QString row = QStringLiteral("2\x08" "01.01.2010\x01" "2^01.01.2010\x01" "5\x08" "1,00\x01"
                                           "6\x08" "2,00\x01" "5^3,00");
        for (int i = 0; i < 3000; ++i)
            table->Data.append(row);
        TSortIndex index;
        FillSortIndex(index, *table, "Datum");
        DataList = table.get();
        SortIndex = &index;
        ASSERT_EQ(FormatFixed2(CalcMoney(QString(), 0, Now).Shown), "-3000,00");

        c.change(*table);
        TcsvList fresh = *table;
        TSortIndex freshIndex;
        FillSortIndex(freshIndex, fresh, "Datum");
        const TBalanceResult want = CalcBalance(fresh, freshIndex, QString(), 0, Now);
        const TBalanceResult got = CalcMoney(QString(), 0, Now);
        EXPECT_EQ(FormatFixed2(got.Shown), c.shown);
        EXPECT_EQ(FormatFixed2(got.Shown), FormatFixed2(want.Shown));
        EXPECT_EQ(Column(*table, "Bestand"), Column(fresh, "Bestand"));
    }
}
