// Split bookings without a window: the stored form of the parts, the
// values and sums the split dialog shows and checks, and the rows written.
#include "bookings/Splittbuchung.h"

#include "data/Errors.h"
#include "data/qv_csv.h"
#include "tests/bookings/SplitNotation.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Builds a part from its eight cells in stored order (text, category, gross, net, VAT, percent,
// EÜR line, depreciation years); the defaulted trailing cells stay empty, so short calls give
// parts with blank tail cells.
TEinzelbuchung Part(const QString &Text, const QString &Kat, const QString &Aus,
                    const QString &Netto = {}, const QString &MWSt = {},
                    const QString &Proz = {}, const QString &Euer = {},
                    const QString &AfA = {})
{
    return {Text, Kat, Aus, Netto, MWSt, Proz, Euer, AfA};
}

// Gives one part per amount, all with the same text and category, so that sums, rests and checks
// in these tests depend only on the gross cell.
TEinzelbuchungen Gross(std::initializer_list<const char *> Amounts)
{
    TEinzelbuchungen grid;
    for (const char *amount : Amounts)
        grid.append(Part(QStringLiteral("Teil"), QStringLiteral("Büro:"), QString::fromUtf8(amount)));
    return grid;
}

// The date is a valid one, so every test that needs a failing date sets one explicitly; the
// remaining arguments are Beleg, text, payee and the given sum.
TSplittbuchungHead Head(const QString &Summe)
{
    return {QStringLiteral("15.03.2010"), QStringLiteral("7"), QStringLiteral("Einkauf"),
            QStringLiteral("Elektromarkt"), Summe};
}

// An empty table with the field definitions from DefaultFields and no rows; tests that need rows
// append them, so GetValue by field name works on whatever they add.
TcsvList NewTable()
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields());
    return table;
}

} // namespace

// Every part has all eight cells at their positions: an empty last cell
// leaves a separator at the end, an empty cell in the middle two side by side.
TEST(SplittbuchungStoredForm, EightCellsSevenSeparators)
{
    struct Case {
        TEinzelbuchung cells;
        const char *stored;
    };
    // The last case is the empty part: its stored form holds nothing but the seven separators.
    const Case cases[] = {
        // EÜR line, no depreciation: ends with the separator.
        {Part("Porto", "Büro:", "5,95", "5,00", "0,95", "19",
              "Aufwendungen für Telekommunikation", ""),
         "Porto^Büro:^5,95^5,00^0,95^19^Aufwendungen für Telekommunikation^"},
        // No EÜR line, 3 years: cell 7 stays empty and cell 8 reads 3.
        {Part("Stuhl", "Büro:Möbel", "238,00", "200,00", "38,00", "19", "", "3"),
         "Stuhl^Büro:Möbel^238,00^200,00^38,00^19^^3"},
        {TEinzelbuchung(), "^^^^^^^"},
    };
    for (const Case &c : cases) {
        const QString stored = N(QString::fromUtf8(c.stored));
        SCOPED_TRACE(c.stored);
        // Each case is checked three ways: encoding, the separator count (seven whichever cells
        // are empty) and decoding back to the same cells.
        EXPECT_EQ(EinzelbuchungToString(c.cells), stored);
        EXPECT_EQ(stored.count(SplitCellSep), 7);
        EXPECT_EQ(EinzelbuchungFromString(stored), c.cells);
    }
}

// A token past the end reads empty, one beyond the eighth is not a cell.
TEST(SplittbuchungStoredForm, ShortAndLongPartsDecode)
{
    // Only two tokens are given, so gross and every later cell read as empty strings.
    EXPECT_EQ(EinzelbuchungFromString(N("Papier^Büro")), Part("Papier", "Büro", ""));
    // The ninth token is dropped rather than merged into the eighth cell.
    EXPECT_EQ(EinzelbuchungFromString(N("a^b^c^d^e^f^g^h^zuviel")),
              Part("a", "b", "c", "d", "e", "f", "g", "h"));
}

// A stored value of any length is read in one walk; taking part p from the
// start of the value for every p would take many minutes for these.
TEST(SplittbuchungStoredForm, ManyPartsAreReadInOneWalk)
{
    // The 299999 repeated copies and a differing last part must come back as exactly 300000 parts,
    // with the order kept at both ends.
    const int count = 300000;
    const TEinzelbuchungen parts = SplitEinzelbuchungen(
        N("T^Büro:^1,00^^^19^^$").repeated(count - 1) + N("Letzter^Büro:^2,00^^^19^^"));
    // ASSERT stops the test on a wrong count, so first() and last() are never reached on a list of
    // the wrong size.
    ASSERT_EQ(parts.size(), count);
    EXPECT_EQ(parts.first(), Part("T", "Büro:", "1,00", "", "", "19"));
    EXPECT_EQ(parts.last(), Part("Letzter", "Büro:", "2,00", "", "", "19"));
}

TEST(SplittbuchungStoredForm, PartsJoinedBySixWithoutOuterSeparators)
{
    const TEinzelbuchungen parts = {Part("A", "X:", "1,00"), Part("B", "Y:Z", "2,00")};
    const QString stored = N("A^X:^1,00^^^^^$B^Y:Z^2,00^^^^^");
    EXPECT_EQ(JoinEinzelbuchungen(parts), stored);
    EXPECT_EQ(SplitEinzelbuchungen(stored), parts);
    // Splitting an empty string gives no parts at all, not one empty part; joining no parts gives
    // an empty string.
    EXPECT_TRUE(SplitEinzelbuchungen(QString()).isEmpty());
    EXPECT_TRUE(JoinEinzelbuchungen({}).isEmpty());
}

// Line breaks are stored as #2 so that no cell breaks its row's line in the
// data file; reading gives CR LF back, and storing that again gives the
// identical cell.
TEST(SplittbuchungStoredForm, LineBreaksRoundTripThroughMark)
{
    struct Case {
        const char *text;
        const char *stored;
        const char *shown;
    };
    // A lone LF and a lone CR each become one mark, and CR LF also becomes one mark, not two;
    // consecutive breaks stay separate, so "a\r\n\r\nb\n" stores two marks, b, then one trailing
    // mark.
    const Case cases[] = {
        {"Zeile 1\r\nZeile 2", "Zeile 1%Zeile 2", "Zeile 1\r\nZeile 2"},
        {"a\nb", "a%b", "a\r\nb"},
        {"a\rb", "a%b", "a\r\nb"},
        {"a\r\n\r\nb\n", "a%%b%", "a\r\n\r\nb\r\n"},
        {"ohne", "ohne", "ohne"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TSplitLineValues values;
        values.Buchung = QString::fromUtf8(c.text);
        const TEinzelbuchung cells = EinzelbuchungFromDialog(values);
        // Only the text cell is converted; the other cells of these values are left empty.
        EXPECT_EQ(cells[ebBuchungstext], N(QString::fromUtf8(c.stored)));
        EXPECT_FALSE(cells[ebBuchungstext].contains(QLatin1Char('\r')));
        EXPECT_FALSE(cells[ebBuchungstext].contains(QLatin1Char('\n')));

        const TSplitLineValues shown = EinzelbuchungToDialog(cells);
        // Reading always yields CR LF, so a typed "\n" comes back as "\r\n", yet storing that
        // shown text again gives identical cells.
        EXPECT_EQ(shown.Buchung, QString::fromUtf8(c.shown));
        EXPECT_EQ(EinzelbuchungFromDialog(shown), cells);
    }
}

// Cell 2 always carries the colon; editing splits it back at the colon.
TEST(SplittbuchungDialogValues, CategoryAlwaysWithColon)
{
    struct Case {
        const char *kat, *ukat, *cell;
    };
    // An empty subcategory still leaves the colon, and with both halves empty the cell is a lone
    // colon.
    const Case cases[] = {
        {"Kfz", "Benzin", "Kfz:Benzin"},
        {"Büro", "", "Büro:"},
        {"", "", ":"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        // Fields in order: text, category, subcategory, gross, net, VAT, percent, EÜR line and
        // depreciation years, matching cells 1 to 8 with category and subcategory sharing cell 2.
        TSplitLineValues values{QStringLiteral("Text"), QString::fromUtf8(c.kat),
                                QString::fromUtf8(c.ukat), QStringLiteral("11,90"),
                                QStringLiteral("10,00"), QStringLiteral("1,90"),
                                QStringLiteral("19"), QStringLiteral("Gewerbesteuer"),
                                QStringLiteral("4")};
        const TEinzelbuchung cells = EinzelbuchungFromDialog(values);
        EXPECT_EQ(cells, Part("Text", c.cell, "11,90", "10,00", "1,90", "19", "Gewerbesteuer", "4"));
        const TSplitLineValues back = EinzelbuchungToDialog(cells);
        EXPECT_EQ(back.Kat, values.Kat);
        EXPECT_EQ(back.UKat, values.UKat);
        EXPECT_EQ(back.Betrag, values.Betrag);
        EXPECT_EQ(back.EUR, values.EUR);
        EXPECT_EQ(back.AFA, values.AFA);
    }
}

TEST(SplittbuchungGrid, AddFillsTheEmptyRowThenAppendsAndDeleteKeepsOneRow)
{
    // The grid starts as one empty row, as the dialog shows it.
    TEinzelbuchungen grid = {TEinzelbuchung()};
    const TEinzelbuchung a = Part("A", "X:", "10,00", "8,40");
    const TEinzelbuchung b = Part("B", "X:", "20,00", "16,81");
    const TEinzelbuchung c = Part("C", "X:", "30,00", "25,21");
    // The first add replaces that empty row and returns index 0 instead of appending after it;
    // later adds append and return their new index.
    EXPECT_EQ(AddEinzelbuchung(grid, a), 0);
    EXPECT_EQ(AddEinzelbuchung(grid, b), 1);
    EXPECT_EQ(AddEinzelbuchung(grid, c), 2);
    EXPECT_EQ(grid, (TEinzelbuchungen{a, b, c}));

    DeleteEinzelbuchung(grid, 1);
    EXPECT_EQ(grid, (TEinzelbuchungen{a, c}));
    // An index past the end is ignored and the grid stays at two parts.
    DeleteEinzelbuchung(grid, 5);
    EXPECT_EQ(grid.size(), 2);
    DeleteEinzelbuchung(grid, 0);
    DeleteEinzelbuchung(grid, 0);
    // Deleting the last remaining part leaves one empty row, never an empty grid.
    EXPECT_EQ(grid, (TEinzelbuchungen{TEinzelbuchung()}));
    // With no sum entered the label has no difference part, and the empty row sums to 0,00.
    EXPECT_EQ(SplitSumLabel(QString(), grid, QStringLiteral("€")), QStringLiteral("0,00 €"));
}

TEST(SplittbuchungSums, SumLabel)
{
    struct Case {
        const char *summe;
        TEinzelbuchungen grid;
        const char *label;
    };
    // The difference is the sum minus the parts, e.g. 100,00 − (30,00 + 69,99) = 0,01; with no sum
    // there is no difference part, and a part that is no number makes both halves unknowable.
    const Case cases[] = {
        {"100,00", {TEinzelbuchung()}, "0,00 € (Differenz: 0,00)"},
        {"100,00", {}, "0,00 € (Differenz: 0,00)"},
        {"", Gross({"30,00", "70,00"}), "100,00 €"},
        {"100,00", Gross({"30,00"}), "30,00 € (Differenz: 70,00)"},
        {"100,00", Gross({"30,00", "69,99"}), "99,99 € (Differenz: 0,01)"},
        // What is no number cannot be computed with, and says so.
        {"abc", Gross({"30,00"}), "30,00 € (Differenz: nicht berechenbar)"},
        {"abc", {TEinzelbuchung()}, "0,00 € (Differenz: nicht berechenbar)"},
        {"100,00", Gross({"30,00", "zehn"}), "nicht berechenbar (Differenz: nicht berechenbar)"},
        {"", Gross({"zehn"}), "nicht berechenbar"},
        {"0,3", Gross({"0,1", "0,2"}), "0,30 € (Differenz: 0,00)"},
        // Balanced in cents, though not in binary floating point: no "-0,00".
        {"0,12", Gross({"0,05", "0,07"}), "0,12 € (Differenz: 0,00)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SplitSumLabel(QString::fromUtf8(c.summe), c.grid, QStringLiteral("€")),
                  QString::fromUtf8(c.label));
    }
    // The currency text is passed in as given, and a bare 5 is shown with two decimals on both
    // sides.
    EXPECT_EQ(SplitSumLabel(QStringLiteral("5"), Gross({"5"}), QStringLiteral("EUR")),
              QStringLiteral("5,00 EUR (Differenz: 0,00)"));
}

TEST(SplittbuchungSums, RestForTheNextCaption)
{
    struct Case {
        const char *summe;
        TEinzelbuchungen grid;
        const char *rest;
        const char *caption;
    };
    // The rest is the sum minus the parts, so parts above the sum give a negative rest (100,00 −
    // 110,00 = −10,00); a grid with only the empty row leaves the full sum.
    const Case cases[] = {
        {"100,00", Gross({"30,00"}), "70,00",
         "Neue Ausgabe buchen... (Splittbuchung), Rest = 70,00"},
        {"100,00", {TEinzelbuchung()}, "100,00",
         "Neue Ausgabe buchen... (Splittbuchung), Rest = 100,00"},
        {"100,00", Gross({"30,00", "80,00"}), "-10,00",
         "Neue Ausgabe buchen... (Splittbuchung), Rest = -10,00"},
        {"0,06", Gross({"0,01", "0,05"}), "0,00",
         "Neue Ausgabe buchen... (Splittbuchung), Rest = 0,00"},
        {"", Gross({"30,00"}), "", "Neue Ausgabe buchen... (Splittbuchung)"},
        {"1b", Gross({"30,00"}), "nicht berechenbar",
         "Neue Ausgabe buchen... (Splittbuchung), Rest = nicht berechenbar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // The caption is built from the rest string alone: an empty rest drops the "Rest ="
        // suffix, while "nicht berechenbar" is shown as it is.
        const QString rest = SplitRest(QString::fromUtf8(c.summe), c.grid);
        EXPECT_EQ(rest, QString::fromUtf8(c.rest));
        EXPECT_EQ(SplitAddCaption(rest), QString::fromUtf8(c.caption));
    }
}

// The checks of OK, in their order, with their messages; the first that
// fails decides.
TEST(SplittbuchungCheck, ChecksInOrder)
{
    // Returned as the message for a sum mismatch, so the caller can warn rather than refuse
    // outright.
    const QString warning = QStringLiteral(
        "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!");
    struct Case {
        const char *name;
        TSplittbuchungHead head;
        TEinzelbuchungen grid;
        TSplitCheck check;
        QString message;
        const char *summe; // edSumme afterwards
    };
    // Starts from a valid head with sum 100,00 and applies one change, so each case differs only
    // in the fields it clears or sets.
    auto with = [](auto change) {
        TSplittbuchungHead head = Head(QStringLiteral("100,00"));
        change(head);
        return head;
    };
    // Precedence shown by these cases: an invalid date wins over an empty text and an empty grid,
    // and an empty text wins over a missing payee and a single part. An empty sum is filled with
    // the parts' total in its shortest form (12,25 + 0,25 gives "12,5"), while a typed sum is kept
    // as typed.
    const Case cases[] = {
        {"sum equals parts", Head("100,00"), Gross({"30,00", "70,00"}), TSplitCheck::Passed, {},
         "100,00"},
        {"sum differs", Head("100,00"), Gross({"30,00", "69,99"}), TSplitCheck::SumMismatch,
         warning, "100,00"},
        {"empty sum filled", Head(""), Gross({"30,00", "70,00"}), TSplitCheck::Passed, {}, "100"},
        {"filled shortest", Head(""), Gross({"12,25", "0,25"}), TSplitCheck::Passed, {}, "12,5"},
        {"four decimals", Head("0,3"), Gross({"0,1", "0,2"}), TSplitCheck::Passed, {}, "0,3"},
        {"beyond four decimals", Head("1,00"), Gross({"0,50001", "0,49999"}),
         TSplitCheck::Passed, {}, "1,00"},
        {"sum no number", Head("abc"), Gross({"30,00", "70,00"}), TSplitCheck::SumNotANumber,
         QStringLiteral("„abc“ ist keine gültige Zahl."), "abc"},
        {"parts sum to 0", Head("100,00"), Gross({"30,00", "-30,00"}), TSplitCheck::ZeroSum, {},
         "100,00"},
        {"part no number", Head("100,00"), Gross({"30,00", "siebzig"}),
         TSplitCheck::NotANumber, {}, "100,00"},
        {"one part", Head("100,00"), Gross({"100,00"}), TSplitCheck::TooFewLines,
         QStringLiteral("Bitte geben Sie mehrere Einzelbuchungen an."), "100,00"},
        {"empty grid", Head("100,00"), {TEinzelbuchung()}, TSplitCheck::TooFewLines,
         QStringLiteral("Bitte geben Sie mehrere Einzelbuchungen an."), "100,00"},
        {"no payee", with([](auto &h) { h.Empfaenger.clear(); }), Gross({"1", "2"}),
         TSplitCheck::NoPayee, QStringLiteral("Bitte geben Sie einen Empfänger an."), "100,00"},
        {"no text", with([](auto &h) { h.Buchungstext.clear(); h.Empfaenger.clear(); }),
         Gross({"1"}), TSplitCheck::NoText,
         QStringLiteral("Bitte geben Sie eine zusammenfassende Beschreibung an."), "100,00"},
        {"bad date first", with([](auto &h) { h.Datum = QStringLiteral("31.02.2010"); h.Buchungstext.clear(); }),
         {}, TSplitCheck::InvalidDate, QStringLiteral("Bitte geben Sie ein gültiges Datum ein."),
         "100,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TSplitCheckResult result = CheckSplittbuchung(c.head, c.grid);
        EXPECT_EQ(result.Check, c.check);
        // Passed() must agree with the check code, including a sum mismatch, which counts as not
        // passed.
        EXPECT_EQ(result.Passed(), c.check == TSplitCheck::Passed);
        // Zero sum and a part that is no number come with no message.
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Summe, QString::fromUtf8(c.summe));
    }
}

// The sum that passed the checks becomes Aus with two decimals; the split
// row's Netto and MWSt are the sums of the parts' cells.
TEST(SplittbuchungRow, AusNettoMWSt)
{
    // The checked sum becomes two decimals: "100" gives "100,00" and "12,5" gives "12,50"; a
    // non-number or an empty string gives 0,00.
    EXPECT_EQ(SplittbuchungAus(QStringLiteral("100")), QStringLiteral("100,00"));
    EXPECT_EQ(SplittbuchungAus(QStringLiteral("12,5")), QStringLiteral("12,50"));
    EXPECT_EQ(SplittbuchungAus(QStringLiteral("abc")), QStringLiteral("0,00"));
    EXPECT_EQ(SplittbuchungAus(QString()), QStringLiteral("0,00"));

    const TEinzelbuchungen grid = {Part("A", "X:", "30,00", "25,21", "4,79"),
                                   Part("B", "X:", "70,00", "58,82", "11,18"),
                                   Part("C", "X:", "5,00", "", "kaputt")};
    // Part C counts for nothing here: its empty net and its "kaputt" VAT add 0, so net is 25,21 +
    // 58,82 = 84,03 and VAT is 4,79 + 11,18 = 15,97.
    EXPECT_EQ(SplittbuchungNetto(grid), QStringLiteral("84,03"));
    EXPECT_EQ(SplittbuchungMWSt(grid), QStringLiteral("15,97"));
}

// A new split booking's row: the fields in their order, empty values left
// out, and the ID one above MaxBookingID, which is raised.
TEST(SplittbuchungRow, NewRowFieldOrderAndID)
{
    const TcsvList table = NewTable();
    const TEinzelbuchungen grid = {
        Part("Toner", "Büro:Drucker", "30,00", "25,21", "4,79", "19", "", ""),
        Part("Buch", "Literatur:", "70,00", "65,42", "6,58", "7", "Fortbildung, Fachliteratur", "")};
    qint32 maxID = 41;
    // The ID is maxID + 1 = 42, and maxID is raised to it; the sum "100" is written as "100,00".
    const QString row = NewSplittbuchungRow(table, Head(QStringLiteral("100")), grid, maxID);
    EXPECT_EQ(maxID, 42);
    // Fields appear in the order they are written, not by number; empty fields are left out. Net
    // is 25,21 + 65,42 = 90,63 and VAT is 4,79 + 6,58 = 11,37; the category, EÜR and percent
    // fields carry fixed split markers.
    EXPECT_EQ(row, N("1~7|2~15.03.2010|4~Einkauf|16~Elektromarkt|11~Splitt|8~Splitt"
                     "|3~Splittbuchung|5~100,00|10~42|6~90,63|7~11,37"
                     "|13~Toner^Büro:Drucker^30,00^25,21^4,79^19^^"
                     "$Buch^Literatur:^70,00^65,42^6,58^7^Fortbildung, Fachliteratur^"));

    TSplittbuchungHead head = Head(QStringLiteral("100,00"));
    head.Beleg.clear();
    head.Datum = QStringLiteral("5.3.2010");
    // With Beleg cleared its field is absent, so the row starts with the date, written with
    // two-digit day and month; the ID again comes from maxID, giving 43.
    const QString second = NewSplittbuchungRow(table, head, grid, maxID);
    EXPECT_EQ(maxID, 43);
    EXPECT_TRUE(second.startsWith(N("2~05.03.2010|4~Einkauf|")));
    EXPECT_TRUE(second.contains(N("|10~43|")));
}

TEST(SplittbuchungRow, NewRowWithDateThatIsNoDateChangesNothing)
{
    const TcsvList table = NewTable();
    TSplittbuchungHead head = Head(QStringLiteral("100"));
    head.Datum = QStringLiteral("31.02.2010");
    qint32 maxID = 5;
    // The invalid date throws before an ID is taken, so maxID stays 5.
    EXPECT_THROW(NewSplittbuchungRow(table, head, Gross({"30", "70"}), maxID), ConvertError);
    EXPECT_EQ(maxID, 5);
}

// Converting a normal booking keeps its ID, its attachments and every field
// not written (AfA, Bestand); an income value is emptied where the file has
// the field.
TEST(SplittbuchungRow, ConvertedBookingKeepsIdAndAttachments)
{
    TcsvList table = NewTable();
    // Adds a field named Ein with number 17, which the default fields do not have; the row below
    // carries 3,00 in it.
    table.AddFieldDefLine(N("Feldname~Ein|Nr~17"));
    table.Data = {N("1~3|2~02.02.2010|4~anderes"),
                  N("1~7|2~01.03.2010|3~Büro:Drucker|4~Drucker|5~100,00|6~84,03|7~15,97|8~19"
                    "|9~-100,00|10~17|11~AfA bewegl. Wirtschaftsgüter|12~5|15~/belege/7.jpg"
                    "%/belege/7b.jpg|16~Elektromarkt|17~3,00")};
    table.Data.replace(1, QString(table.Data.at(1)).replace(QChar(2), QChar(3))); // attachments are joined by #3
    // Row 0 is a bystander and must be unchanged after row 1 is rewritten.
    const QString before0 = table.Data[0];
    // Read before the write so that the attachment list can be compared after it.
    const QString bildliste = table.GetValue(QStringLiteral("Bildliste"), 1);

    // A normal booking opens with its text and sum as the head and a grid of one empty row, as in
    // a new split booking.
    const TSplittbuchung opened = ReadSplittbuchung(table, 1);
    EXPECT_EQ(opened.Head.Buchungstext, QStringLiteral("Drucker"));
    EXPECT_EQ(opened.Head.Summe, QStringLiteral("100,00"));
    EXPECT_EQ(opened.Grid, (TEinzelbuchungen{TEinzelbuchung()}));

    TSplittbuchungHead head = opened.Head;
    head.Buchungstext = QStringLiteral("Drucker und Toner");
    const TEinzelbuchungen grid = {Part("Drucker", "Büro:Drucker", "70,00", "58,82", "11,18"),
                                   Part("Toner", "Büro:", "30,00", "25,21", "4,79")};
    // Returns the new row text and also stores it in Data[1], which the next line compares.
    const QString text = WriteSplittbuchung(table, 1, head, grid);

    EXPECT_EQ(text, table.Data[1]);
    EXPECT_EQ(table.Data[0], before0);
    auto value = [&](const char *name) { return table.GetValue(QString::fromUtf8(name), 1); };
    // ID, attachments, AfA and Bestand are not rewritten, so they keep the old values 17, both
    // images, 5 and −100,00.
    EXPECT_EQ(value("ID"), QStringLiteral("17"));
    EXPECT_EQ(value("Bildliste"), bildliste);
    EXPECT_EQ(value("AfA"), QStringLiteral("5"));
    EXPECT_EQ(value("Bestand"), QStringLiteral("-100,00"));
    EXPECT_EQ(value("Beleg"), QStringLiteral("7"));
    EXPECT_EQ(value("Datum"), QStringLiteral("01.03.2010"));
    EXPECT_EQ(value("Buchungstext"), QStringLiteral("Drucker und Toner"));
    EXPECT_EQ(value("Kategorie"), QStringLiteral("Splittbuchung"));
    EXPECT_EQ(value("EUER"), QStringLiteral("Splitt"));
    EXPECT_EQ(value("MWStProz"), QStringLiteral("Splitt"));
    EXPECT_EQ(value("Aus"), QStringLiteral("100,00"));
    // Net and VAT come from the parts, 70,00 and 30,00 split as 58,82 + 25,21 and 11,18 + 4,79,
    // not from the old row.
    EXPECT_EQ(value("Netto"), QStringLiteral("84,03"));
    EXPECT_EQ(value("MWSt"), QStringLiteral("15,97"));
    EXPECT_EQ(value("Splittbuchung"), JoinEinzelbuchungen(grid));
    // The income field is present but empty, either mid-row or as the last field.
    EXPECT_TRUE(text.contains(N("|17~|")) || text.endsWith(N("|17~")));

    // Opened again it is the split booking just stored.
    const TSplittbuchung again = ReadSplittbuchung(table, 1);
    EXPECT_EQ(again.Grid, grid);
    EXPECT_EQ(again.Head.Buchungstext, head.Buchungstext);
}

TEST(SplittbuchungRow, EditingKeepsTheIdAndTheRowWithoutFieldsStaysIntact)
{
    TcsvList table = NewTable();
    const TEinzelbuchungen grid = {Part("A", "X:", "1,00"), Part("B", "Y:", "2,00")};
    qint32 maxID = 9;
    // The new row gets ID 10 from maxID 9.
    table.Data.append(NewSplittbuchungRow(table, Head(QStringLiteral("3,00")), grid, maxID));

    TSplittbuchung opened = ReadSplittbuchung(table, 0);
    EXPECT_EQ(opened.Grid, grid);
    opened.Grid.removeLast();
    opened.Head.Summe = QStringLiteral("1,00");
    // WriteSplittbuchung takes no maxID, so editing cannot draw a new ID; the row keeps 10, maxID
    // stays 10, and the shortened grid's sum is stored as Aus.
    WriteSplittbuchung(table, 0, opened.Head, opened.Grid);
    EXPECT_EQ(table.GetValue(QStringLiteral("ID"), 0), QStringLiteral("10"));
    EXPECT_EQ(table.GetValue(QStringLiteral("Aus"), 0), QStringLiteral("1,00"));
    EXPECT_EQ(maxID, 10);
}

// A stored date that is no date: the booking cannot be opened or written,
// and nothing changes.
TEST(SplittbuchungRow, DateThatIsNoDate)
{
    TcsvList table = NewTable();
    table.Data = {N("2~31.02.2010|3~Splittbuchung|5~3,00|13~A^X:^1,00^^^^^$B^Y:^2,00^^^^^"),
                  N("4~ohne Datum|5~1,00")};
    EXPECT_THROW(ReadSplittbuchung(table, 0), ConvertError);
    EXPECT_THROW(ReadSplittbuchung(table, 1), ConvertError);

    const QStringList before = table.Data;
    TSplittbuchungHead head = Head(QStringLiteral("3,00"));
    head.Datum = QStringLiteral("kein Datum");
    // A head date that is no date throws on writing, as does a row index past the two rows;
    // neither call alters Data.
    EXPECT_THROW(WriteSplittbuchung(table, 0, head, {}), ConvertError);
    EXPECT_THROW(WriteSplittbuchung(table, 2, Head(QStringLiteral("3,00")), {}), ListIndexError);
    EXPECT_EQ(table.Data, before);
}

// What a user pastes into the dialogs' edits may hold line breaks and, in
// a value copied from a raw row, the separators: none of them may split
// the row, a part or a cell. The text keeps its line breaks as #2; every
// other cell, and every head field, gets a blank.
TEST(SplittbuchungStoredForm, PastedBreaksAndSeparatorsNeverSplitTheRow)
{
    // The string literal is split after each \x escape because a, b and c are hex digits and would
    // otherwise be absorbed into the escape. CR LF counts as one break, so "Büro\r\n" gets one
    // blank.
    TSplitLineValues values{QStringLiteral("Zeile 1\nZeile 2\x01" "a\x05" "b\x06" "c"),
                            QStringLiteral("Büro\r\n"),
                            QStringLiteral("Papier\n"),
                            QStringLiteral("11,90\r"),
                            QStringLiteral("10,00\x05"),
                            QStringLiteral("1,90\x06"),
                            QStringLiteral("19\x01"),
                            QStringLiteral("Porto\r\nTelefon"),
                            QStringLiteral("3\n")};
    const TEinzelbuchung cells = EinzelbuchungFromDialog(values);
    // In the text cell a break becomes the mark and each control character becomes a blank; in
    // every other cell both become blanks.
    EXPECT_EQ(cells, Part(N("Zeile 1%Zeile 2 a b c"), "Büro :Papier ", "11,90 ", "10,00 ", "1,90 ",
                          "19 ", "Porto Telefon", "3 "));
    // Stored and read back, the part keeps its eight cells.
    EXPECT_EQ(EinzelbuchungFromString(EinzelbuchungToString(cells)), cells);

    TcsvList table = NewTable();
    TSplittbuchungHead head = Head(QStringLiteral("3,00"));
    // Head fields get a blank for a break even in the text, unlike the part text cell, which keeps
    // breaks as the mark.
    head.Buchungstext = QStringLiteral("Einkauf\r\nMärz");
    head.Empfaenger = QStringLiteral("Elektro\nmarkt\x01");
    head.Beleg = QStringLiteral("7\r");
    const TEinzelbuchungen grid = {Part("A", "X:", "1,00"), Part("B", "Y:", "2,00")};
    qint32 maxID = 1;
    table.Data.append(NewSplittbuchungRow(table, head, grid, maxID));
    // Row 1 is a copy of the new row, so the write converts an existing split booking; both paths
    // are then checked the same way.
    table.Data.append(table.Data[0]);
    WriteSplittbuchung(table, 1, head, grid);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QString &text = table.Data[row];
        EXPECT_FALSE(text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')));
        EXPECT_EQ(table.GetValue(QStringLiteral("Buchungstext"), row), QStringLiteral("Einkauf März"));
        EXPECT_EQ(table.GetValue(QStringLiteral("Empfaenger"), row), QStringLiteral("Elektro markt "));
        EXPECT_EQ(table.GetValue(QStringLiteral("Beleg"), row), QStringLiteral("7 "));
        EXPECT_EQ(table.GetValue(QStringLiteral("Splittbuchung"), row), JoinEinzelbuchungen(grid));
    }
}

// The highest ID cannot rise any further: refused before anything changes.
TEST(SplittbuchungRow, NoIdLeftChangesNothing)
{
    // The table is const: NewSplittbuchungRow only reads it, and the caller appends the row.
    const TcsvList table = NewTable();
    qint32 maxID = INT_MAX;
    // INT_MAX cannot be raised by one, so the call throws AppError and leaves maxID as it was.
    EXPECT_THROW(NewSplittbuchungRow(table, Head(QStringLiteral("3,00")), Gross({"1", "2"}), maxID),
                 AppError);
    EXPECT_EQ(maxID, INT_MAX);
}
