// Booking templates found in a bookings table, without a window: which
// bookings and single bookings are offered, and the template lines made.
#include "bookings/Vorlagen.h"

#include "data/qv_csv.h"
#include "tests/bookings/SplitNotation.h"

#include <gtest/gtest.h>

namespace {

// Tags: 1 Beleg, 2 Datum, 3 Kategorie, 4 Buchungstext, 5 Aus, 8 MWStProz,
// 11 EUER, 13 Splittbuchung, 16 Empfaenger, 17 Ein.
TcsvList Bookings()
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields() + QChar(1) + QStringLiteral("Ein"));
    table.Data = {
        // 0
        N("1~1|2~01.02.2010|3~Miete|4~Miete Büro|5~500,00|8~0"
          "|11~Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke|16~Vermieter Schulz"),
        // 1: no Aus, so no template for an expense
        N("1~2|2~01.02.2010|3~Miete|4~Miete Garage|16~Vermieter Schulz"),
        // 2
        N("1~3|2~17.03.2010|3~Büro:Porto|4~Briefmarken|5~5,50|8~0|16~Deutsche Post"),
        // 3: a split booking of three parts
        N("1~4|2~20.03.2010|4~Einkauf Elektromarkt|16~MÜLLER Elektro|11~Splitt|8~Splitt"
          "|3~Splittbuchung|5~1300,00|10~5|6~1099,16|7~200,84"
          "|13~Laptop^Hardware:^1190,00^1000,00^190,00^19^AfA bewegl. Wirtschaftsgüter^5"
          "$Fachbuch^Literatur:^107,00^100,00^7,00^7^Fortbildung, Fachliteratur^"
          "$Kabel%lang^Hardware:Zubehör^3,00^2,52^0,48^19^^"),
        // 4: a split booking without Aus
        N("1~5|2~21.03.2010|4~Leerer Split|3~Splittbuchung|13~Teil^X:^1,00^^^^^$B^Y:^2,00^^^^^"),
        // 5: income only
        N("1~6|2~22.03.2010|3~Honorar|4~Honorar Vortrag|17~1000,00|16~Akademie"),
        // 6
        N("1~7|2~01.03.2010|3~Miete|4~Miete Lager|5~200,00|8~19|16~Lagerhaus"),
    };
    return table;
}

} // namespace

TEST(Vorlagen, SearchOverTheWholeStoredRow)
{
    const QString miete0 = N("Miete Büro|Miete|Vermieter Schulz|500,00|0"
                             "|Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke");
    const QString miete6 = N("Miete Lager|Miete|Lagerhaus|200,00|19|");
    const QString porto = N("Briefmarken|Büro:Porto|Deutsche Post|5,50|0|");
    const QStringList parts = {
        N("Laptop|Hardware:|MÜLLER Elektro|1190,00|19|AfA bewegl. Wirtschaftsgüter"),
        N("Fachbuch|Literatur:|MÜLLER Elektro|107,00|7|Fortbildung, Fachliteratur"),
        N("Kabel%lang|Hardware:Zubehör|MÜLLER Elektro|3,00|19|"),
    };
    struct Case {
        const char *search;
        const char *type;
        QStringList lines;
    };
    const Case cases[] = {
        {"", "Ausgaben", {}},
        {"miete", "Ausgaben", {miete0, miete6}},         // file order, Garage without Aus
        {"MIETE", "Ausgaben", {miete0, miete6}},
        {"schulz", "Ausgaben", {miete0}},                // payee only
        {"17.03.", "Ausgaben", {porto}},                 // date only
        {"5,50", "Ausgaben", {porto}},                   // amount only
        {"müller", "Ausgaben", parts},                   // umlaut lower-cased in the row
        {"Fachbuch", "Ausgaben", parts},                 // a part's text lists every part
        {"leerer split", "Ausgaben", {}},                // split booking without Aus
        {"honorar", "Ausgaben", {}},                     // no Aus
        {"honorar", "Einnahmen", {N("Honorar Vortrag|Honorar|Akademie|1000,00||")}},
        {"elektro", "Einnahmen", {}},                    // split bookings are expenses
        {"nirgends", "Ausgaben", {}},
    };
    const TcsvList table = Bookings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(FindTemplates(table, QString::fromUtf8(c.search), QString::fromUtf8(c.type)),
                  c.lines);
    }
}

// The tags and separators are part of the row text, so a single digit finds
// nearly every row.
TEST(Vorlagen, DigitMatchesTheTags)
{
    const QStringList lines = FindTemplates(Bookings(), QStringLiteral("1"), QStringLiteral("Ausgaben"));
    EXPECT_EQ(lines.size(), 6); // rows 0, 2 and 6, and the three parts of row 3
}
