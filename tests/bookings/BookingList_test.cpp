#include "tests/bookings/BookingTable.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

namespace {

QList<int> Rows(const TSortIndex &index)
{
    QList<int> rows;
    for (int i = 0; i < index.Count(); ++i)
        rows.append(index.Objects(i));
    return rows;
}

} // namespace

TEST(BookingList, SortKeyOfARow)
{
    const auto table = MakeTable({{{"Datum", "15.03.2011"}, {"Beleg", "7"}, {"Aus", "12,50"},
                                   {"Netto", "-12,50"}, {"MWSt", "9,50"}, {"Kategorie", "Büro:Porto"}},
                                  {{"Datum", "1.3.11"}}});
    struct Case
    {
        const char *field;
        int row;
        const char *key;
    };
    const Case cases[] = {
        {"Datum", 0, "2011031500000007"},
        {"Datum", 1, ".11.00000000"}, // a short date gives what stands there
        {"Beleg", 0, "00000007"},
        {"Aus", 0, "000000012,50"},
        {"Netto", 0, "-000000012,50"},
        {"Bestand", 0, "000000000000"}, // missing: twelve zeros
        {"Ein", 0, "000000000000"},
        {"MWSt", 0, "9,50"},             // no amount key: the raw text
        {"Kategorie", 0, "Büro:Porto"},
        {"datum", 0, "15.03.2011"},      // field names of the rules are exact
        {"Unbekannt", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(RowSortKey(*table, c.field, c.row), QString::fromUtf8(c.key));
    }
    EXPECT_EQ(AmountSortKey("123456789012,50"), "123456789012,50");
    EXPECT_EQ(DateToSortKey("31.12.2010"), "20101231");
}

// The index holds the rows in key order; rows of equal keys stand in
// reverse file order.
TEST(BookingList, FillSortIndexOrder)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        const char *field;
        QList<Fields> rows;
        QList<int> expected;
    };
    const Case cases[] = {
        {"Datum",
         {{{"Datum", "02.01.2011"}, {"Beleg", "5"}},
          {{"Datum", "02.01.2011"}, {"Beleg", "5"}},
          {{"Datum", "01.01.2011"}, {"Beleg", "9"}}},
         {2, 1, 0}},
        {"Kategorie",
         {{{"Kategorie", "Büro"}}, {{"Kategorie", "Auto"}}, {{"Kategorie", "büro"}},
          {{"Kategorie", "BÜRO"}}},
         {1, 3, 2, 0}},
        {"Aus",
         {{{"Aus", "5,00"}}, {{"Aus", "12,50"}}, {{"Aus", "-3,00"}}, {{"Aus", "-10,00"}}},
         {2, 3, 0, 1}},
        {"MWSt", {{{"MWSt", "9,50"}}, {{"MWSt", "10,00"}}}, {1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const auto table = MakeTable(c.rows);
        TSortIndex index;
        FillSortIndex(index, *table, c.field);
        EXPECT_EQ(Rows(index), c.expected);

        TSortIndex added;
        for (int row = 0; row < table->Data.size(); ++row)
            AddRowSortKey(added, *table, c.field, row);
        EXPECT_EQ(Rows(added), c.expected);
    }
}

TEST(BookingList, GetListPosInBothDirections)
{
    struct Case
    {
        int row;
        int count;
        bool down;
        int expected;
    };
    const Case cases[] = {
        {0, 5, true, 0}, {4, 5, true, 4}, {0, 5, false, 4}, {4, 5, false, 0}, {2, 5, false, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetListPos(c.row, c.count, c.down), c.expected) << c.row << " " << c.down;

    // The program-wide form: SortIndex and DownSort.
    const auto table = MakeTable({{{"Beleg", "3"}}, {{"Beleg", "1"}}, {{"Beleg", "2"}}});
    TSortIndex index;
    const QScopedValueRollback<TSortIndex *> sortIndex(SortIndex, &index);
    const QScopedValueRollback<bool> downSort(DownSort);
    EXPECT_EQ(GetBillDataPos(0), 0); // empty index
    FillSortIndex(index, *table, "Beleg");
    DownSort = false;
    EXPECT_EQ(GetListPos(0), 2);
    EXPECT_EQ(GetBillDataPos(0), 0); // Beleg 3 on top
    DownSort = true;
    EXPECT_EQ(GetBillDataPos(0), 1); // Beleg 1 on top
}

TEST(BookingList, ColumnLayout)
{
    const QList<int> defaults = {50, 80, 80, 200, 200, 200, 85, 85, 85, 30, 100};
    // The least widths of columns 3 to 5; the others' do not count.
    const QList<int> least = {500, 500, 500, 120, 125, 130, 500, 500, 500, 500, 500};
    // The fixed columns sum to 595.
    struct Case
    {
        int gridWidth;
        bool showEmpf;
        QList<int> shared; // columns 3, 4 and 5
    };
    const Case cases[] = {
        {1200, true, {192, 192, 192}},  // (1200 - 595 - 13 + 2) / 3 - 6
        {1200, false, {291, 291, 0}},   // the same over two columns
        {1010, true, {127, 127, 130}},  // 128 each: column 5 keeps its 130, the others give up 1 each
        {1000, true, {120, 125, 130}},  // 125 each: 130 and 125 leave 120 for column 3
        {866, false, {123, 125, 0}},    // 124 each: column 4 keeps 125; column 5's least does not count
        {709, true, {120, 125, 130}},   // the first-start window: 28 each by the formula
        {500, true, {120, 125, 130}},   // -106 / 3: all at their least width
        {500, false, {120, 125, 0}},    // a hidden payee column stays at 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gridWidth);
        QList<int> expected = defaults;
        for (int col = 3; col <= 5; ++col)
            expected[col] = c.shared[col - 3];
        EXPECT_EQ(LayoutColumns(defaults, c.gridWidth, c.showEmpf, least), expected);
    }
    // A dragged fixed column keeps its width; the shared ones follow.
    QList<int> dragged = defaults;
    dragged[0] = 110;
    dragged[3] = 400;
    const QList<int> widths = LayoutColumns(dragged, 1200, true, least);
    EXPECT_EQ(widths[0], 110);
    EXPECT_EQ(widths[3], 172);

    // The grid width for a given shared width is the one the layout turns
    // back into it, with the payee column and without.
    for (const bool showEmpf : {true, false}) {
        for (const QList<int> &fixed : {defaults, dragged}) {
            const QList<int> laidOut = LayoutColumns(fixed, GridWidthForShared(fixed, showEmpf, 160), showEmpf, {});
            EXPECT_EQ(laidOut[3], 160) << showEmpf;
            EXPECT_EQ(laidOut[4], 160) << showEmpf;
            EXPECT_EQ(laidOut[5], showEmpf ? 160 : 0);
        }
    }
    EXPECT_EQ(GridWidthForShared(defaults, true, 160), 1104);

    // A title with its indent, a gap and the sort mark.
    EXPECT_EQ(TextColumnMinWidth(67), 87);
    EXPECT_EQ(TextColumnMinWidth(150), 170);
}

TEST(BookingList, CellRules)
{
    struct Balance
    {
        const char *value;
        bool red;
    };
    const Balance balances[] = {
        {"-0,01", true}, {"-0,00", false}, {"0,00", false}, {"-1500,75", true},
        {"12,50", false}, {"kein Betrag", false}, {"", false},
    };
    for (const Balance &b : balances)
        EXPECT_EQ(IsNegativeBalance(b.value), b.red) << b.value;

    for (const char *field : {"Aus", "Bestand", "MWSt", "MWStProz", "Netto"})
        EXPECT_TRUE(IsAmountColumn(field)) << field;
    for (const char *field : {"Beleg", "Datum", "Kategorie", "Ein", "aus"})
        EXPECT_FALSE(IsAmountColumn(field)) << field;

    EXPECT_EQ(CellDisplayText("Kategorie", "A:B:C"), "A : B : C");
    EXPECT_EQ(CellDisplayText("Kategorie", "Büro"), "Büro");
    EXPECT_EQ(CellDisplayText("Buchungstext", "Porto: Briefe"), "Porto: Briefe");
    EXPECT_EQ(AmountRightInset("Bestand"), 26);
    EXPECT_EQ(AmountRightInset("Aus"), 2);
    EXPECT_EQ(BillStatusText(2, 120), " Buchung 3 von 120");
}
