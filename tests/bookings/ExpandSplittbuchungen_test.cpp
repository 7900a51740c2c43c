#include "bookings/ExpandSplittbuchungen.h"

#include "app/Utils.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/EuerReport.h"
#include "tests/bookings/SplitNotation.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Tags: 1 Beleg, 2 Datum, 3 Kategorie, 4 Buchungstext, 5 Aus, 6 Netto,
// 7 MWSt, 8 MWStProz, 9 Bestand, 10 ID, 11 EUER, 12 AfA, 13 Splittbuchung,
// 14 Datalink, 15 Bildliste, 16 Empfaenger.
TcsvList Table(const QStringList &Rows)
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFields());
    table.Data = Rows;
    return table;
}

QString Normal(int I)
{
    return N(QStringLiteral("1~%1|2~0%1.01.2010|3~Büro|4~Normal %1|5~%1,00|6~%1,00|16~Laden %1")
                 .arg(I));
}

const QString ThreeParts = QStringLiteral(
    "Laptop^Hardware:^1190,00^1000,00^190,00^19^AfA bewegl. Wirtschaftsgüter^5"
    "$Fachbuch^Literatur:^107,00^100,00^7,00^7^Fortbildung, Fachliteratur^"
    "$Kabel%lang^Hardware:Zubehör^3,00^2,52^0,48^19^^");

const QString SplitRow = N(
    "1~50|2~20.03.2010|4~Einkauf Elektromarkt|16~Elektromarkt|11~Splitt|8~Splitt"
    "|3~Splittbuchung|5~1300,00|10~51|6~1102,52|7~197,48|13~" + ThreeParts
    + "|15~/belege/50.jpg|9~-1300,00");

} // namespace

TEST(ExpandSplittbuchungen, FieldsAreTheSourcesThenSplittID)
{
    const auto expanded = ExpandSplittbuchungen(Table({}));
    EXPECT_EQ(expanded->GetFieldNames(), DefaultFields() + QChar(1) + QStringLiteral("SplittID"));
    EXPECT_EQ(expanded->GetFieldNr(QStringLiteral("SplittID")), QStringLiteral("17"));
    EXPECT_EQ(expanded->FieldSep, QChar(1));
    EXPECT_EQ(expanded->ValueSep, QChar(8));
    EXPECT_TRUE(expanded->Data.isEmpty());
}

TEST(ExpandSplittbuchungen, WithoutSplitBookingsRowsStayWithTheirLink)
{
    const TcsvList source = Table({Normal(1), Normal(2), QString(), Normal(3)});
    const auto expanded = ExpandSplittbuchungen(source);
    ASSERT_EQ(expanded->Data.size(), 4);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const QString link = N(QStringLiteral("14~%1").arg(r));
        EXPECT_EQ(expanded->Data[r], source.Data[r].isEmpty() ? link : source.Data[r] + N("|") + link);
        EXPECT_EQ(expanded->GetValue(QStringLiteral("Datalink"), r), QString::number(r));
        EXPECT_TRUE(expanded->GetValue(QStringLiteral("SplittID"), r).isEmpty());
    }
}

// Three parts at source row 5: three rows in its place, each with its own
// text, category, amounts and EÜR line, and the split booking's date,
// payee, voucher, ID, rate "Splitt", AfA and attachments.
TEST(ExpandSplittbuchungen, OneRowPerPartInPlaceOfTheSplitBooking)
{
    const TcsvList source = Table({Normal(1), Normal(2), Normal(3), Normal(4), Normal(5),
                                   SplitRow, Normal(6)});
    const TcsvList before = source;
    const auto expanded = ExpandSplittbuchungen(source);
    ASSERT_EQ(expanded->Data.size(), 9);

    struct Expect {
        const char *text, *kat, *aus, *netto, *mwst, *euer;
    };
    const Expect parts[] = {
        {"Laptop", "Hardware:", "1190,00", "1000,00", "190,00", "AfA bewegl. Wirtschaftsgüter"},
        {"Fachbuch", "Literatur:", "107,00", "100,00", "7,00", "Fortbildung, Fachliteratur"},
        {"Kabel\x02lang", "Hardware:Zubehör", "3,00", "2,52", "0,48", ""},
    };
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const int e = 5 + p;
        auto value = [&](const char *name) {
            return expanded->GetValue(QString::fromUtf8(name), e);
        };
        EXPECT_EQ(value("Datalink"), QStringLiteral("5"));
        EXPECT_EQ(value("SplittID"), QString::number(p + 1));
        EXPECT_EQ(value("Buchungstext"), QString::fromUtf8(parts[p].text));
        EXPECT_EQ(value("Kategorie"), QString::fromUtf8(parts[p].kat));
        EXPECT_EQ(value("Aus"), QString::fromUtf8(parts[p].aus));
        EXPECT_EQ(value("Netto"), QString::fromUtf8(parts[p].netto));
        EXPECT_EQ(value("MWSt"), QString::fromUtf8(parts[p].mwst));
        // An empty EÜR line empties the split booking's "Splitt".
        EXPECT_EQ(value("EUER"), QString::fromUtf8(parts[p].euer));
        EXPECT_TRUE(expanded->Data[e].contains(N("|11~")));

        EXPECT_EQ(value("Datum"), QStringLiteral("20.03.2010"));
        EXPECT_EQ(value("Empfaenger"), QStringLiteral("Elektromarkt"));
        EXPECT_EQ(value("Beleg"), QStringLiteral("50"));
        EXPECT_EQ(value("ID"), QStringLiteral("51"));
        EXPECT_EQ(value("Bestand"), QStringLiteral("-1300,00"));
        EXPECT_EQ(value("MWStProz"), QStringLiteral("Splitt"));
        EXPECT_EQ(value("Bildliste"), QStringLiteral("/belege/50.jpg"));
        // The part's 5 years do not reach the row; the split booking has none.
        EXPECT_TRUE(value("AfA").isEmpty());
        EXPECT_TRUE(value("Splittbuchung").isEmpty());
    }
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Datalink"), 4), QStringLiteral("4"));
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Datalink"), 8), QStringLiteral("6"));
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Buchungstext"), 8), QStringLiteral("Normal 6"));

    // The source is untouched.
    EXPECT_EQ(source.Data, before.Data);
    EXPECT_EQ(source.Header, before.Header);
    ASSERT_EQ(source.FieldDefs.size(), before.FieldDefs.size());
    for (qsizetype i = 0; i < source.FieldDefs.size(); ++i) {
        EXPECT_EQ(source.FieldDefs[i].Name, before.FieldDefs[i].Name);
        EXPECT_EQ(source.FieldDefs[i].Nr, before.FieldDefs[i].Nr);
    }
}

// A converted booking keeps its own AfA, which its parts then carry.
TEST(ExpandSplittbuchungen, PartsCarryTheSplitBookingsAfA)
{
    const auto expanded = ExpandSplittbuchungen(Table({SplitRow + N("|12~4")}));
    ASSERT_EQ(expanded->Data.size(), 3);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(expanded->GetValue(QStringLiteral("AfA"), e), QStringLiteral("4"));
}

// The split cell is walked once when the report expands it: a cell of
// 200,000 parts once kept the report page busy for 149 seconds.
TEST(ExpandSplittbuchungen, ASplitCellOfManyPartsIsWalkedOnce)
{
    const int count = 100000;
    const TcsvList source = Table({N("1~1|2~01.02.2010|3~Splittbuchung|5~200000,00|13~")
                                   + N("Teil^Büro:^1,00^0,84^0,16^19^Bürobedarf^$").repeated(count - 1)
                                   + N("Letzter^Büro:^2,00^1,68^0,32^19^Bürobedarf^")});
    const auto expanded = ExpandSplittbuchungen(source);
    ASSERT_EQ(expanded->Data.size(), count);
    EXPECT_EQ(expanded->GetValue("SplittID", count - 1), QString::number(count));
    EXPECT_EQ(expanded->GetValue("Buchungstext", count - 1), QStringLiteral("Letzter"));
    EXPECT_EQ(expanded->GetValue("Aus", count - 1), QStringLiteral("2,00"));
    EXPECT_EQ(expanded->GetValue("Datalink", count - 1), QStringLiteral("0"));
}

TEST(ExpandSplittbuchungen, SplitBookingWithoutPartsContributesNoRow)
{
    const TcsvList source = Table({Normal(1), N("2~01.02.2010|3~Splittbuchung|5~10,00"),
                                   N("2~02.02.2010|3~Splittbuchung|5~10,00|13~"), Normal(2)});
    const auto expanded = ExpandSplittbuchungen(source);
    ASSERT_EQ(expanded->Data.size(), 2);
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Datalink"), 0), QStringLiteral("0"));
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Datalink"), 1), QStringLiteral("3"));
}

// A file whose field numbers have gaps: every value lands in the expanded
// table's field of the same name. A tag that no definition names (2 here,
// which the expanded table gives to Datum) is dropped, not read as Datum.
TEST(ExpandSplittbuchungen, FieldNumbersWithGapsAreRetaggedByName)
{
    TestEnvironment env;
    TcsvList source(QChar(1), QChar(8));
    ASSERT_TRUE(source.LoadFromFile(FixturePath(QStringLiteral("expand_gaps.qto")), DefaultFields()));
    ASSERT_EQ(source.GetFieldNr(QStringLiteral("Aus")), QStringLiteral("7"));
    ASSERT_EQ(source.GetFieldNr(QStringLiteral("Datalink")), QStringLiteral("23"));

    const auto expanded = ExpandSplittbuchungen(source);
    EXPECT_EQ(expanded->GetFieldNr(QStringLiteral("Aus")), QStringLiteral("5"));
    EXPECT_EQ(expanded->GetFieldNr(QStringLiteral("SplittID")), QStringLiteral("17"));
    ASSERT_EQ(expanded->Data.size(), 3);

    const QStringList names = {"Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto",
                               "MWSt", "EUER", "AfA", "Empfaenger", "Bildliste", "ID"};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(expanded->GetValue(name, 0), source.GetValue(name, 0));
    }
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Datum"), 0), QStringLiteral("04.01.2010"));
    EXPECT_EQ(expanded->GetValue(QStringLiteral("Datalink"), 0), QStringLiteral("0"));

    struct Expect {
        const char *text, *kat, *aus, *netto, *mwst, *euer;
    };
    const Expect parts[] = {
        {"Toner", "Büro:Drucker", "59,50", "50,00", "9,50",
         "Übrige unbeschränkt abziehbare Betriebsausgaben"},
        {"Kabel", "Büro:", "11,90", "10,00", "1,90", ""},
    };
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const int e = 1 + p;
        auto value = [&](const char *name) {
            return expanded->GetValue(QString::fromUtf8(name), e);
        };
        EXPECT_EQ(value("Datalink"), QStringLiteral("1"));
        EXPECT_EQ(value("SplittID"), QString::number(p + 1));
        EXPECT_EQ(value("Buchungstext"), QString::fromUtf8(parts[p].text));
        EXPECT_EQ(value("Kategorie"), QString::fromUtf8(parts[p].kat));
        EXPECT_EQ(value("Aus"), QString::fromUtf8(parts[p].aus));
        EXPECT_EQ(value("Netto"), QString::fromUtf8(parts[p].netto));
        EXPECT_EQ(value("MWSt"), QString::fromUtf8(parts[p].mwst));
        EXPECT_EQ(value("EUER"), QString::fromUtf8(parts[p].euer));
        EXPECT_EQ(value("Datum"), QStringLiteral("05.01.2010"));
        EXPECT_EQ(value("Empfaenger"), QStringLiteral("Bürohaus"));
        EXPECT_EQ(value("Beleg"), QStringLiteral("2"));
        EXPECT_EQ(value("ID"), QStringLiteral("3"));
        EXPECT_EQ(value("AfA"), QStringLiteral("4"));
        EXPECT_EQ(value("Bildliste"), QStringLiteral("/belege/2.jpg"));
        EXPECT_TRUE(value("Splittbuchung").isEmpty());
    }
}

// A file that defines a name twice (hand-edited): the bookings table reads
// each name through its first definition, and so does the expanded table,
// whether the file numbers its fields 1 to N, has gaps, or lists the second
// definition first. So the report counts exactly what the booking list
// shows: the same as a file without the second definitions.
TEST(ExpandSplittbuchungen, NameDefinedTwiceReadsTheFirstDefinition)
{
    TestEnvironment env;
    InitUtils();
    InitGlobals(); // the EÜR lines of the report
    const QStringList fields = DefaultFields().split(QChar(1));
    const auto definition = [](const QString &Name, int Nr) {
        return QStringLiteral("Feldname") + QChar(8) + Name + QChar(1) + QStringLiteral("Nr") + QChar(8)
               + QString::number(Nr);
    };
    // X and Y: the tags of the second Aus and the second EUER.
    const QStringList rows = {
        "2~10.03.2010|5~10,00|6~10,00|7~0|11~Bezogene Fremdleistungen",
        "2~11.03.2010|X~99,00|Y~Geschenke",
        "2~12.03.2010|X~50,00|5~20,00|6~16,81|7~3,19|Y~Bezogene Fremdleistungen|11~Geschenke",
        "2~13.03.2010|3~Splittbuchung|X~7,00|5~3,00|13~A^X:^1,00^1,00^0,00^^Geschenke^$B^Y:^2,00^2,00^0,00^^^",
    };
    struct Case
    {
        const char *name;
        int x, y;
        bool secondFirst; // the second definitions stand first in the header
        const char *line04; // net of line 04: the bookings whose EUER, read by name, is that line
    } const cases[] = {
        {"numbered 1 to 18", 17, 18, false, "10,00"},
        {"with gaps", 20, 23, false, "10,00"},
        {"the second definition first", 17, 18, true, "16,81"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList defs;
        for (int i = 0; i < fields.size(); ++i)
            defs << definition(fields[i], i + 1);
        const QStringList seconds{definition("Aus", c.x), definition("EUER", c.y)};
        defs = c.secondFirst ? seconds + defs : defs + seconds;
        QStringList lines = QStringList{"@csv-quornisal-file", "@csv-fielddef"} + defs;
        lines << "@csv-datalist";
        for (QString row : rows)
            lines << N(row.replace("X~", QString::number(c.x) + "~").replace("Y~", QString::number(c.y) + "~"));
        const QString file = env.root() + "/doppelt.qto";
        TestEnvironment::writeFile(file, lines.join('\n').toUtf8() + '\n');
        TcsvList source(QChar(1), QChar(8));
        ASSERT_TRUE(source.LoadFromFile(file, QString()));

        const auto expanded = ExpandSplittbuchungen(source);
        ASSERT_EQ(expanded->Data.size(), 5);
        for (int r = 0; r < 3; ++r)
            for (const char *name : {"Datum", "Aus", "Netto", "MWSt", "EUER"})
                EXPECT_EQ(expanded->GetValue(name, r), source.GetValue(name, r)) << "row " << r << ", " << name;
        for (int e = 3; e < 5; ++e)
            EXPECT_EQ(expanded->GetValue("Aus", e), e == 3 ? "1,00" : "2,00") << "part " << e - 2;

        // The report of the same bookings without the second definitions.
        TcsvList plain(QChar(1), QChar(8));
        plain.NewFile(DefaultFields());
        for (int r = 0; r < source.Data.size(); ++r) {
            QString row;
            for (const QString &name : fields)
                plain.SetLineValue(row, name, source.GetValue(name, r));
            plain.Data << row;
        }
        TEuerReport report;
        TEuerReport expected;
        ComputeEuerReport(report, source, "2010");
        ComputeEuerReport(expected, plain, "2010");
        ASSERT_EQ(report.RowCount(), expected.RowCount());
        for (int row = 0; row < report.RowCount(); ++row)
            for (int col = 0; col < TEuerReport::ColCount; ++col)
                EXPECT_EQ(report.Cell(col, row), expected.Cell(col, row)) << "cell " << col << ", " << row;
        EXPECT_EQ(expected.Cell(TEuerReport::colNetto, 4), c.line04);
    }
}
