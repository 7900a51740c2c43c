// The search of the search window and the field editor's logic, on tables
// without a window.
#include "bookings/FieldEditor.h"
#include "bookings/Suche.h"

#include "data/Errors.h"
#include "data/qv_csv.h"
#include "tests/bookings/SplitNotation.h"

#include <gtest/gtest.h>

namespace {

// Tags: 1 Beleg, 2 Datum, 3 Kategorie, 4 Buchungstext, 5 Aus, 10 ID,
// 13 Splittbuchung, 16 Empfaenger, 17 Ein.
TcsvList Bookings()
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields() + QChar(1) + QStringLiteral("Ein"));
    table.Data = {
        // 0
        N("1~1|2~03.01.2011|3~Büro|4~Büromaterial Müller|5~10,50|10~2"),
        // 1: the payee alone matches, in capitals
        N("1~2|2~04.01.2011|3~Büro:Porto|4~Porto|5~2,00|10~3|16~MÜLLER"),
        // 2: no Aus
        N("1~3|2~05.01.2011|4~Müller Notiz|10~4"),
        // 3: income only
        N("1~4|2~06.01.2011|4~Erstattung Müller|17~5,25|10~5"),
        // 4: a split booking; a part's text finds it, with its total
        N("1~5|2~07.01.2011|3~Splittbuchung|4~Einkauf|5~30,00|10~6"
          "|13~Toner^Büro:Drucker^20,00^16,81^3,19^19^^$Kabel^Büro:^10,00^8,40^1,60^19^^"),
        // 5, 6: cents that add up in binary with a remainder
        N("1~6|2~08.01.2011|4~Cent a|5~0,10|10~7"),
        N("1~7|2~09.01.2011|4~Cent b|5~0,20|10~8"),
        // 7
        N("1~8|2~10.01.2011|4~Miete|5~500|10~9"),
    };
    return table;
}

} // namespace

TEST(Suche, HitsAndSum)
{
    struct Case
    {
        const char *text;
        const char *type;
        QList<int> rows;
        const char *sum;
    };
    const Case cases[] = {
        {"müller", "Ausgaben", {0, 1}, "Summe: 12,5"},     // no Aus in 2, only Ein in 3
        {"MÜLLER", "Ausgaben", {0, 1}, "Summe: 12,5"},     // umlauts lower-cased as well
        {"müller", "Einnahmen", {3}, "Summe: 5,25"},
        {"müller", "Irgendwas", {0, 1}, "Summe: 12,5"},    // anything else reads Aus
        {"toner", "Ausgaben", {4}, "Summe: 30"},           // the split booking's total
        {"cent", "Ausgaben", {5, 6}, "Summe: 0,3"},        // 15 digits: no binary remainder
        {"\b500", "Ausgaben", {7}, "Summe: 500"},          // the separators are searched too
        {"7", "Ausgaben", {4, 5, 6, 8}, "Summe: 32,3"},    // 8 holds a 7 only as a tag
        {"", "Ausgaben", {}, "Summe: 0"},                  // an empty text finds nothing
        {"nirgends", "Ausgaben", {}, "Summe: 0"},
    };
    TcsvList table = Bookings();
    table.Data << N("1~9|2~11.01.2011|4~Papier|5~2,00|7~0,32|10~10");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TSearchHits hits;
        FindBookings(table, QString::fromUtf8(c.text), QString::fromUtf8(c.type), hits);
        EXPECT_EQ(hits.Rows, c.rows);
        EXPECT_EQ(SearchSumText(hits.Sum), QString::fromUtf8(c.sum));
        EXPECT_EQ(SearchCountText(int(hits.Rows.size())), "Gefunden: " + QString::number(c.rows.size()));
    }
}

// An amount that is no number ends the search with its error; the hits
// before its row are kept with their sum, the row itself is not listed.
TEST(Suche, AmountThatIsNoNumberKeepsTheHitsBefore)
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields());
    table.Data = {N("4~Porto|5~10,00"), N("4~Papier|5~1,5x"), N("4~Bahn|5~20,00")};
    TSearchHits hits;
    EXPECT_THROW(FindBookings(table, QString(QChar(8)), QStringLiteral("Ausgaben"), hits), ConvertError);
    EXPECT_EQ(hits.Rows, QList<int>{0});
    EXPECT_EQ(SearchSumText(hits.Sum), "Summe: 10");
}

TEST(FieldEditor, LinesAndWriteBack)
{
    TcsvList table = Bookings();
    const QList<TFieldLine> lines = BookingFields(table, 2);
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines.at(0).Nr, "1");
    EXPECT_EQ(lines.at(0).Name, "Beleg");
    EXPECT_EQ(lines.at(0).Value, "3");
    EXPECT_EQ(lines.at(3).Value, "Müller Notiz");
    EXPECT_EQ(lines.at(4).Name, "Aus");
    EXPECT_EQ(lines.at(4).Value, "") << "a field the row lacks";
    EXPECT_EQ(lines.at(16).Name, "Ein");

    // Written back unchanged, every row keeps its text: no field is added,
    // the order of the fields stays.
    for (int row = 0; row < table.Data.size(); ++row) {
        const QString before = table.Data.at(row);
        StoreBookingFields(table, row, BookingFields(table, row));
        EXPECT_EQ(table.Data.at(row), before) << row;
    }

    // A changed value replaces the field in place; a new one is appended.
    QList<TFieldLine> edited = lines;
    edited[3].Value = QStringLiteral("Notiz");
    edited[9].Value = QStringLiteral("500");
    edited[4].Value = QStringLiteral("1,00");
    StoreBookingFields(table, 2, edited);
    EXPECT_EQ(table.Data.at(2), N("1~3|2~05.01.2011|4~Notiz|10~500|5~1,00"));

    EXPECT_THROW(StoreBookingFields(table, 8, edited), ListIndexError);
}

// A value holding a separator would cut the row into other fields, a line
// break the file into other rows: such a value is found before it is stored.
TEST(FieldEditor, UnstorableValues)
{
    const TcsvList table = Bookings();
    struct Case
    {
        QString value;
        int bad;
    };
    const Case cases[] = {
        {QStringLiteral("Porto, 2 Stück; 100% ok"), -1},
        {QString(), -1},
        {QStringLiteral("a") + QChar(1) + QStringLiteral("5"), 1},
        {QStringLiteral("a") + QChar(8), 1},
        {QStringLiteral("Zeile 1\nZeile 2"), 1},
        {QStringLiteral("Zeile 1\r"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QList<TFieldLine> lines = BookingFields(table, 0);
        lines[1].Value = c.value;
        EXPECT_EQ(UnstorableField(table, lines), c.bad);
    }
}
