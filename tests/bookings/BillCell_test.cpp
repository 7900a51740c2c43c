#include "tests/bookings/BookingTable.h"

#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"

#include <gtest/gtest.h>

namespace {

// Three bookings in an index by Beleg: positions 0, 1, 2 hold rows 2, 0, 1.
std::unique_ptr<TcsvList> threeBookings(TSortIndex &index)
{
    auto table = MakeTable({
        {{"Beleg", "2"}, {"Kategorie", "A:B:C"}, {"Aus", "-3,00"}, {"Bestand", "-0,00"}},
        {{"Beleg", "3"}, {"Kategorie", "Büro"}, {"Bestand", "-0,01"}, {"Bildliste", "/b/x.jpg"}},
        {{"Beleg", "1"}, {"Bestand", "abc"}, {"MWSt", "-1,00"}},
    });
    FillSortIndex(index, *table, "Beleg");
    return table;
}

} // namespace

// What a cell shows: the row by direction and the grid's row count, the
// category with " : ", the red negative Bestand (-0,01, not -0,00 nor a
// text that is no number, nor a negative Aus), the attachment mark.
TEST(BillCell, CellsOfTheGrid)
{
    TSortIndex index;
    const auto table = threeBookings(index);
    struct Case
    {
        bool down;
        int row;
        const char *field;
        TBillCell::TKind kind;
        const char *text;
        bool amount, negative, attachment;
    };
    const Case cases[] = {
        {true, 0, "Beleg", TBillCell::Value, "1", false, false, false},
        {false, 0, "Beleg", TBillCell::Value, "3", false, false, true},
        {true, 1, "Kategorie", TBillCell::Value, "A : B : C", false, false, false},
        {true, 2, "Kategorie", TBillCell::Value, "Büro", false, false, false},
        {true, 1, "Bestand", TBillCell::Value, "-0,00", true, false, false},
        {true, 2, "Bestand", TBillCell::Value, "-0,01", true, true, false},
        {true, 0, "Bestand", TBillCell::Value, "abc", true, false, false},
        {true, 1, "Aus", TBillCell::Value, "-3,00", true, false, false},
        {true, 0, "MWSt", TBillCell::Value, "-1,00", true, false, false},
        {true, 0, "Empfaenger", TBillCell::Value, "", false, false, false},
        {true, 3, "Beleg", TBillCell::Blank, "", false, false, false},  // beyond the table
        {true, -1, "Beleg", TBillCell::Blank, "", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.field + (c.down ? " down" : " up"));
        const TBillCell cell = BillCell(*table, index, c.down, 3, c.row, c.field);
        EXPECT_EQ(cell.Kind, c.kind);
        EXPECT_EQ(cell.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(cell.Amount, c.amount);
        EXPECT_EQ(cell.Negative, c.negative);
        EXPECT_EQ(cell.Attachment, c.attachment);
    }
}

// An empty index draws nothing at all; a grid with more rows than the index
// (its callers not caught up yet) draws the rows without an entry blank
// instead of failing.
TEST(BillCell, EmptyIndexAndRowCountAhead)
{
    TSortIndex empty;
    const auto none = MakeTable({});
    EXPECT_EQ(BillCell(*none, empty, true, 1, 0, "Beleg").Kind, TBillCell::Nothing);

    TSortIndex index;
    const auto table = threeBookings(index);
    table->Data.append(QString());  // a fourth row the index does not know yet
    EXPECT_EQ(BillCell(*table, index, true, 4, 3, "Beleg").Kind, TBillCell::Blank);
    // Counted from the bottom, display row 0 is position 3, which is missing.
    EXPECT_EQ(BillCell(*table, index, false, 4, 0, "Beleg").Kind, TBillCell::Blank);
    EXPECT_EQ(BillCell(*table, index, false, 4, 1, "Beleg").Text, "3");
}

TEST(BillCell, RoutinesNothingCalls)
{
    EXPECT_EQ(PadZero10("42"), "0000000042");
    EXPECT_EQ(PadZero10("12345678901"), "12345678901");
    struct Case
    {
        int year, month, days;
    };
    const Case cases[] = {{2011, 1, 31}, {2011, 4, 30}, {2011, 2, 28}, {2012, 2, 29},
                          {1900, 2, 28}, {2000, 2, 29}, {2011, 12, 31}};
    for (const Case &c : cases)
        EXPECT_EQ(DaysOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}
