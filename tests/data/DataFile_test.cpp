/*
 * Tests for how TcsvList writes, reads and numbers data files, and for how a failed save leaves
 * things. NewFile builds the marker lines and numbered definitions, SaveToFile writes them with
 * the row marker, and LoadFromFile reads them back. A refused or unreadable file leaves the table
 * as it was, and fields missing from the file are added under the definition marker. Helpers take
 * a snapshot of a whole table (Content, ContentOf) and give a table with something in every part
 * (FilledTable). The DataFile fixture writes into the temporary folder of a TestEnvironment.
 * FailedSave runs each SaveFailure case with AppConfigDir cleared and puts it back afterwards.
 */
#include "data/qv_csv.h"
#include "data/Errors.h"
#include "app/Utils.h"
#include "tests/data/CsvNotation.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a fixture through FixturePath. Every fixture used here has content, so an empty result
// marks the test failed and names the file. The bytes are still returned, so the caller's
// comparison runs and shows what differs.
QByteArray Fixture(const QString &name)
{
    const QByteArray bytes = TestEnvironment::readFile(FixturePath(name));
    EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
    return bytes;
}

// Header, rows and definitions of a table, for comparing whole tables.
struct Content
{
    QStringList Header;
    QStringList Data;
    // Each definition is reduced to its name and number, kept in the table's order, so two tables
    // whose definitions come in another order are not equal.
    QList<std::pair<QString, QString>> FieldDefs;
    // The defaulted comparison checks Header, Data and FieldDefs member by member, with order, so
    // one moved row or header line is a difference.
    bool operator==(const Content &) const = default;
};

// gtest finds this overload by argument lookup and uses it in failure messages. Separators #1 and
// #8 are shown as '|' and '~', the notation Row reads, so a printed row can be read back through
// Row.
void PrintTo(const Content &content, std::ostream *out)
{
    const auto show = [out](const QString &line) {
        QString shown = line;
        shown.replace(FS, QLatin1Char('|'));
        shown.replace(VS, QLatin1Char('~'));
        *out << "\n  " << shown.toStdString();
    };
    *out << "Header:";
    for (const QString &line : content.Header)
        show(line);
    *out << "\nData:";
    for (const QString &line : content.Data)
        show(line);
    *out << "\nFieldDefs:";
    for (const auto &[name, nr] : content.FieldDefs)
        show(name + ':' + nr);
}

// Only Header, Data and each definition's Name and Nr are taken; any other member of TCSVFieldDef
// is left out of comparisons.
Content ContentOf(const TcsvList &table)
{
    Content content{table.Header, table.Data, {}};
    for (const TCSVFieldDef &def : table.FieldDefs)
        content.FieldDefs.append({def.Name, def.Nr});
    return content;
}

// Builds one definition line as the file holds it, without its line end. For example,
// DefLine("Beleg", 1) is Feldname #8 Beleg #1 Nr #8 1. Callers add the '\n'.
QByteArray DefLine(const QByteArray &name, int nr)
{
    return "Feldname\x08" + name + "\x01Nr\x08" + QByteArray::number(nr);
}

// A table with something in every part, to see that a failed call keeps it.
TcsvList FilledTable()
{
    TcsvList table(FS, VS);
    table.NewFile(DefaultFields());
    table.InsertSectionValue("Druck", "Titel", "Ausgaben");
    // The middle row is an empty string, so every comparison of a FilledTable also covers an empty
    // row keeping its place.
    table.Data = QStringList{Row("1~1|4~Porto|5~5,50"), QString(), Row("1~2|5~19,99")};
    return table;
}

class DataFile : public ::testing::Test
{
protected:
    // Only joins the name under the temporary root; nothing is created.
    QString path(const QString &name) const { return env.root() + QLatin1Char('/') + name; }

    // Writes bytes to a file of the temporary folder and answers its name.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        TestEnvironment::writeFile(path(name), bytes);
        return path(name);
    }

    // Always saves to saved.qto and answers its bytes. A failed save marks the test failed but
    // still reads what is there. Some tests load path("saved.qto") afterwards and rely on this
    // name.
    QByteArray saved(const TcsvList &table) const
    {
        const QString name = path("saved.qto");
        EXPECT_TRUE(table.SaveToFile(name));
        return TestEnvironment::readFile(name);
    }

    TestEnvironment env;
};

} // namespace

// ---------------------------------------------------------------------------
// NewFile and the bytes of a save

TEST_F(DataFile, ANewFileIsSavedByteForByte)
{
    // NewFile runs on a table that already holds rows and a section. The empty Data and the bare
    // saved bytes below show both are dropped.
    TcsvList table = FilledTable();
    table.NewFile(DefaultFields());

    // The sixteen definitions are numbered 1 to 16 in the order of the field list.
    ASSERT_EQ(table.FieldDefs.size(), 16);
    EXPECT_EQ(table.FieldDefs.first().Name, "Beleg");
    EXPECT_EQ(table.FieldDefs.first().Nr, "1");
    EXPECT_EQ(table.FieldDefs.last().Name, "Empfaenger");
    EXPECT_EQ(table.FieldDefs.last().Nr, "16");
    EXPECT_TRUE(table.Data.isEmpty());

    // A new file is the signature line, the definition marker, one definition per field numbered
    // from 1, and the row marker with no rows, each line ended by a line feed only.
    QByteArray expected = "@csv-quornisal-file\n@csv-fielddef\n";
    // The field names are plain ASCII, so splitting the Latin-1 bytes on #1 gives back the names
    // DefaultFields joined.
    const QList<QByteArray> names = DefaultFields().toLatin1().split('\x01');
    for (int i = 0; i < names.size(); ++i)
        expected += DefLine(names.at(i), i + 1) + '\n';
    expected += "@csv-datalist\n";
    EXPECT_EQ(saved(table), expected);

    // An empty field list leaves just the two marker lines and no definitions.
    table.NewFile(QString());
    EXPECT_EQ(table.Header, (QStringList{"@csv-quornisal-file", "@csv-fielddef"}));
    EXPECT_TRUE(table.FieldDefs.isEmpty());
}

TEST_F(DataFile, ASavedTableLoadsAgainAsItWas)
{
    TcsvList table = FilledTable();
    // The extra row holds typographic quotes, §, a dash and €, all inside Windows-1252, and a
    // value with a #8 in it. A trailing empty row follows.
    table.Data << Row("4~Büro „Müller“ § 4 — 12 €|5~a~b") << QString();
    const Content before = ContentOf(table);

    const QString name = path("roundtrip.qto");
    EXPECT_TRUE(table.SaveToFile(name));
    EXPECT_EQ(ContentOf(table), before) << "a save leaves the table as it is";

    TcsvList loaded(FS, VS);
    // The same field list is passed, so the load adds no definitions and the whole Content must
    // match.
    ASSERT_TRUE(loaded.LoadFromFile(name, DefaultFields()));
    EXPECT_EQ(ContentOf(loaded), before);
}

// Files of this program come back from a load and a save byte for byte:
// sections, empty rows, Windows-1252 text, any order of the fields.
TEST_F(DataFile, FixturesSurviveLoadAndSaveByteForByte)
{
    // Each fixture covers one kind of content: a section block, an empty row, Windows-1252 text,
    // and tags 1 and 11 in one row. The saved bytes must equal the fixture's bytes.
    for (const char *name : {"section.qto", "empty_row.qto", "win1252.qto", "tags_1_11.qto"}) {
        SCOPED_TRACE(name);
        TcsvList table(FS, VS);
        ASSERT_TRUE(table.LoadFromFile(FixturePath(name), DefaultFields()));
        EXPECT_EQ(saved(table), Fixture(name));
    }
}

TEST_F(DataFile, SectionBlocksStayHeaderLinesAndEndTheDefinitions)
{
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("section.qto"), DefaultFields()));
    EXPECT_EQ(table.FieldDefs.size(), 16);
    // Two marker lines, sixteen definitions and the three lines of the section block; the section
    // lines count as header lines, not as definitions.
    EXPECT_EQ(table.Header.size(), 2 + 16 + 3);
    EXPECT_EQ(table.ReadSectionValue("Druck", "Titel"), "Ausgaben 2011");
    EXPECT_EQ(table.Data.size(), 2);
}

TEST_F(DataFile, EmptyRowIsReadAsAnEmptyRow)
{
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("empty_row.qto"), DefaultFields()));
    ASSERT_EQ(table.Data.size(), 3);
    // The empty row reads as empty for any field, and row 2 still answers its own value, so the
    // empty row kept its index.
    EXPECT_EQ(table.Data.at(1), QString());
    EXPECT_EQ(table.GetValue("Beleg", 1), QString());
    EXPECT_EQ(table.GetValue("Beleg", 2), "2");
}

TEST_F(DataFile, TagsOneAndElevenInOneRow)
{
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("tags_1_11.qto"), DefaultFields()));
    // Row 0 holds tag 11 before tag 1. GetValue matches the whole tag, so "1" does not find the
    // value of "11".
    EXPECT_EQ(table.GetValue("Beleg", 0), "y");
    EXPECT_EQ(table.GetValue("EUER", 0), "x");
    EXPECT_EQ(table.GetValue("Beleg", 1), "3");
    EXPECT_EQ(table.GetValue("EUER", 1), "25");
    // SetValue answers the changed row: the value of tag 1 is replaced where it stands and tag 11
    // stays first.
    EXPECT_EQ(table.SetValue("Beleg", "z", 0), Row("11~x|1~z"));
}

// ---------------------------------------------------------------------------
// Windows-1252

TEST_F(DataFile, WindowsCodePageTextIsReadAndWrittenBack)
{
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("win1252.qto"), DefaultFields()));
    EXPECT_EQ(table.GetValue("Kategorie", 0), "Büro:Gebühren");
    EXPECT_EQ(table.GetValue("Buchungstext", 0), "„Steuerrecht“ §4 Abs. 3 EStG — Straße");
    EXPECT_EQ(table.GetValue("Aus", 0), "1.234,50");
    EXPECT_EQ(table.GetValue("Empfaenger", 0), "Café Ökö & Söhne 10 €");
}

TEST_F(DataFile, AnUndefinedByteDisappears)
{
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("undefined_byte.qto"), DefaultFields()));
    EXPECT_EQ(table.GetValue("Buchungstext", 0), "Portokasse");
    // Byte 0x81 has no character in Windows-1252. The load drops it, so the text reads Portokasse
    // and the save writes the fixture's bytes without it.
    EXPECT_EQ(saved(table), Fixture("undefined_byte.qto").replace('\x81', QByteArray()));
}

TEST_F(DataFile, ACharacterOutsideTheCodePageIsMissingAfterTheSave)
{
    TcsvList table(FS, VS);
    table.NewFile(DefaultFields());
    table.Data = QStringList{Row("1~1|4~Ωmega ☺ 5 € 🙂 ok|5~1,00")};
    table.InsertSectionValue("Notiz", "Text", "αβ|γ");
    const QByteArray bytes = saved(table);
    // The literal is split after \x01 so the 4 is not read as part of the hex escape. Ω, ☺ and 🙂
    // are gone and € is written as byte 0x80.
    EXPECT_TRUE(bytes.contains("\x01" "4\x08mega  5 \x80  ok\x01"));
    // The section value αβ|γ keeps only its '|', since the Greek letters have no Windows-1252
    // byte.
    EXPECT_TRUE(bytes.contains("\nText=|\n"));

    TcsvList loaded(FS, VS);
    ASSERT_TRUE(loaded.LoadFromFile(path("saved.qto"), DefaultFields()));
    // The dropped characters leave their neighbouring blanks behind, hence the doubled spaces; €
    // comes back from 0x80.
    EXPECT_EQ(loaded.GetValue("Buchungstext", 0), "mega  5 €  ok");
    EXPECT_EQ(loaded.GetValue("Aus", 0), "1,00");
}

// ---------------------------------------------------------------------------
// Line ends and markers

TEST_F(DataFile, CarriageReturnsEndLinesLikeLineFeeds)
{
    // The LF and CR-only variants are made from the CRLF fixture. The ASSERT_NE makes sure the
    // fixture really has carriage returns, or the test would prove nothing.
    const QByteArray crlf = Fixture("crlf.qto");
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = lf;
    cr.replace('\n', '\r');
    ASSERT_NE(lf, crlf);

    TcsvList reference(FS, VS);
    ASSERT_TRUE(reference.LoadFromFile(write("lf.qto", lf), DefaultFields()));
    ASSERT_EQ(reference.Data.size(), 2);
    EXPECT_EQ(reference.GetValue("Kategorie", 0), "Büro:Porto");

    for (const auto &[name, file] : {std::pair{"crlf", FixturePath("crlf.qto")},
                                     std::pair{"cr", write("cr.qto", cr)}}) {
        SCOPED_TRACE(name);
        TcsvList table(FS, VS);
        ASSERT_TRUE(table.LoadFromFile(file, DefaultFields()));
        EXPECT_EQ(ContentOf(table), ContentOf(reference));
        // Whatever line ends came in, the save writes line feeds only, so it must equal the LF
        // bytes.
        EXPECT_EQ(saved(table), lf) << "saved with line feeds only";
    }
}

TEST_F(DataFile, TheDefinitionMarkerIsFoundInCapitals)
{
    TcsvList table(FS, VS);
    // With an empty field list nothing is added: the file's three definitions stay, and the marker
    // keeps its capitals in Header.
    ASSERT_TRUE(table.LoadFromFile(FixturePath("caps_markers.qto"), QString()));
    ASSERT_EQ(table.FieldDefs.size(), 3);
    EXPECT_EQ(table.GetValue("Aus", 0), "1,00");
    EXPECT_EQ(table.Header.at(1), "@CSV-FIELDDEF");

    // Missing fields go under the marker as it is written.
    ASSERT_TRUE(table.LoadFromFile(FixturePath("caps_markers.qto"), DefaultFields()));
    EXPECT_EQ(table.FieldDefs.size(), 16);
    EXPECT_EQ(table.Header.at(1), "@CSV-FIELDDEF");
    // The second load into the same table replaces it. The added definitions go directly below the
    // marker line at index 1; the one added last, Empfaenger with 18, stands first, while
    // Kategorie keeps the number 6 from the file.
    EXPECT_EQ(table.Header.at(2), Row("Feldname~Empfaenger|Nr~18"));
    EXPECT_EQ(table.GetFieldNr("Kategorie"), "6");
}

// Foreign files, and files of this program's signature without the exact
// row marker, are refused: False, and the table keeps what it held.
TEST_F(DataFile, AForeignFileIsRefusedAndTheTableKeepsItsContent)
{
    // A loadable body: definition marker, one definition, row marker and one row. Each case below
    // differs from a good file in one way only.
    const QByteArray body = "@csv-fielddef\n" + DefLine("Beleg", 1) + "\n@csv-datalist\n"
                            "1\x08" "7\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"only a line feed", "\n"},
        {"trailing blank", "@csv-quornisal-file \n" + body},
        {"empty first line", "\n@csv-quornisal-file\n" + body},
        {"leading blank", " @csv-quornisal-file\n" + body},
        {"signature in capitals", "@CSV-QUORNISAL-FILE\n" + body},
        {"byte order mark", "\xEF\xBB\xBF@csv-quornisal-file\n" + body},
        {"other text", "Datum;Betrag\n01.01.2011;5,00\n"},
        {"no row marker", "@csv-quornisal-file\n@csv-fielddef\n" + DefLine("Beleg", 1) + "\n"},
        {"row marker in capitals", Fixture("caps_datalist.qto")},
        {"row marker with a blank", "@csv-quornisal-file\n@csv-fielddef\n@csv-datalist \n1\x08" "7\n"},
        {"signature only", "@csv-quornisal-file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TcsvList table = FilledTable();
        const Content before = ContentOf(table);
        // Every case writes the same file name anew and loads it into a fresh FilledTable, so a
        // refused load is seen as False plus an unchanged Content.
        EXPECT_FALSE(table.LoadFromFile(write("foreign.qto", c.bytes), DefaultFields()));
        EXPECT_EQ(ContentOf(table), before);
    }
}

TEST_F(DataFile, AFileThatCannotBeReadRaisesAndTheTableKeepsItsContent)
{
    QDir().mkpath(path("ordner.qto"));
    for (const QString &name : {path("fehlt.qto"), path("ordner.qto"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        TcsvList table = FilledTable();
        const Content before = ContentOf(table);
        // A missing file, a folder and the empty name are not merely refused: LoadFromFile raises
        // FileError, and the table still must not change.
        EXPECT_THROW(table.LoadFromFile(name, DefaultFields()), FileError);
        EXPECT_EQ(ContentOf(table), before);
    }
}

TEST_F(DataFile, ALoadReplacesTheContentInPlace)
{
    TcsvList table = FilledTable();
    ASSERT_TRUE(table.LoadFromFile(FixturePath("gap_numbers.qto"), QString()));
    EXPECT_EQ(table.FieldDefs.size(), 6);
    EXPECT_EQ(table.Data, QStringList{Row("1~1|5~10,00|7~1,60")});
    // A successful load replaces every part: only the fixture's six definitions, its one row, and
    // no Druck section from FilledTable.
    EXPECT_EQ(table.ReadSectionValue("Druck", "Titel"), QString());
}

// ---------------------------------------------------------------------------
// Fields missing from older files

TEST_F(DataFile, MissingFieldsGetTheNextFreeNumbersAndStandUnderTheMarker)
{
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("old_fields.qto"), DefaultFields()));
    EXPECT_EQ(table.FieldDefs.size(), 16);
    // Splittbuchung and Bildliste are missing from this file, whose highest number is 16. They are
    // numbered in field-list order after it: 17 and 18.
    EXPECT_EQ(table.GetFieldNr("Splittbuchung"), "17");
    EXPECT_EQ(table.GetFieldNr("Bildliste"), "18");
    EXPECT_EQ(table.GetFieldNr("Empfaenger"), "16");

    // After the save the new lines stand directly under the marker, the
    // later one first; everything else is as it was.
    QByteArray expected = Fixture("old_fields.qto");
    // Each added definition is put directly below the marker, so Bildliste, added after
    // Splittbuchung, ends up above it.
    expected.replace("@csv-fielddef\n", "@csv-fielddef\n" + DefLine("Bildliste", 18) + '\n'
                                            + DefLine("Splittbuchung", 17) + '\n');
    EXPECT_EQ(saved(table), expected);

    // The saved file lacks nothing any more; its definitions now come in
    // the order of its lines.
    TcsvList again(FS, VS);
    ASSERT_TRUE(again.LoadFromFile(path("saved.qto"), DefaultFields()));
    EXPECT_EQ(again.Header, table.Header);
    EXPECT_EQ(again.Data, table.Data);
    EXPECT_EQ(again.FieldDefs.size(), 16);
    // The reload takes definitions in line order, so the line put on top, Bildliste, is now first.
    EXPECT_EQ(again.FieldDefs.first().Name, "Bildliste");
    EXPECT_EQ(again.GetFieldNr("Splittbuchung"), "17");
}

TEST_F(DataFile, ANumberThatIsTakenIsSkipped)
{
    // Numbers 1 to 5 and 7: Netto, the first missing field, gets 8.
    TcsvList table(FS, VS);
    ASSERT_TRUE(table.LoadFromFile(FixturePath("gap_numbers.qto"), DefaultFields()));
    const struct
    {
        const char *name;
        const char *nr;
    } expected[] = {{"Beleg", "1"},   {"Aus", "5"},      {"MWSt", "7"},  {"Netto", "8"},
                    {"MWStProz", "9"}, {"Bestand", "10"}, {"EUER", "12"}, {"Empfaenger", "17"}};
    // The file has Beleg, Datum, Kategorie, Buchungstext, Aus and MWSt (1 to 5 and 7). The ten
    // missing fields take 8 to 17 in list order, so the free 6 is not used; numbering starts after
    // the highest number.
    for (const auto &e : expected)
        EXPECT_EQ(table.GetFieldNr(e.name), e.nr) << e.name;
    // MWSt is found through its number 7 in the row, not through its place in the field list.
    EXPECT_EQ(table.GetValue("MWSt", 0), "1,60");
}

TEST_F(DataFile, MissingFieldNumbering)
{
    const QByteArray head = "@csv-quornisal-file\n@csv-fielddef\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString fieldList;
        QStringList newDefs;  // name:nr of the definitions the load adds
        int headerLines;      // Header size after the load
    } cases[] = {
        {"empty field list adds nothing", Fixture("old_fields.qto"), QString(), {}, 16},
        {"names match without case", head + DefLine("beleg", 4) + "\n@csv-datalist\n", "Beleg",
         {}, 3},
        {"no definitions: 1", head + "@csv-datalist\n", "A\x01" "B", {"A:1", "B:2"}, 4},
        {"a number that is no integer counts as 0",
         head + "Feldname\x08" "A\x01Nr\x08x\n@csv-datalist\n", "B", {"B:1"}, 4},
        {"the highest number counts, not the last",
         head + DefLine("A", 9) + '\n' + DefLine("C", 3) + "\n@csv-datalist\n", "B", {"B:10"}, 5},
        {"an empty line in the block is a definition",
         head + "\n" + DefLine("A", 2) + "\n@csv-datalist\n", "B", {"B:3"}, 5},
        {"without the marker the definition is not written",
         "@csv-quornisal-file\n@csv-datalist\n", "A", {"A:1"}, 1},
        {"the largest int itself is a number", head + DefLine("A", 2147483646) + "\n@csv-datalist\n",
         "B", {"B:2147483647"}, 4},
    };
    // Each case loads its own bytes with its own field list into a new table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TcsvList table(FS, VS);
        ASSERT_TRUE(table.LoadFromFile(write("fields.qto", c.bytes), c.fieldList));
        QStringList added;
        // The added definitions are the last newDefs.size() entries; std::max keeps the start at 0
        // when the table holds fewer definitions than expected.
        const qsizetype fromFile = table.FieldDefs.size() - c.newDefs.size();
        for (qsizetype i = std::max<qsizetype>(fromFile, 0); i < table.FieldDefs.size(); ++i)
            added << table.FieldDefs.at(i).Name + ':' + table.FieldDefs.at(i).Nr;
        EXPECT_EQ(added, c.newDefs);
        // Header counts the marker lines, the file's definition lines, including an empty line in
        // the block, and added lines. Added lines are counted only where a definition marker
        // exists to put them under.
        EXPECT_EQ(table.Header.size(), c.headerLines);
    }
}

// Field numbers are ints wherever they are read as numbers: one too large
// for an int, or a missing field that would need one, refuses the file with
// a message, and the table keeps its content. Once the load numbered the
// missing field 2147483648, saved it, and the report then found no valid
// integer in its own file.
TEST_F(DataFile, FieldNumbersBeyondTheIntRangeRefuseTheFile)
{
    const QByteArray head = "@csv-quornisal-file\n@csv-fielddef\n";
    const QByteArray rows = "\n@csv-datalist\n1\x08" "7\n";
    const struct
    {
        const char *what;
        QByteArray definition;
        QString fieldList;
        const char *message; // empty: the file loads
    } cases[] = {
        {"a missing field after the largest int", DefLine("A", 2147483647), "A\x01" "B",
         "Für das fehlende Feld „B“ ist keine Feldnummer mehr frei."},
        {"one past the largest int", "Feldname\x08" "A\x01Nr\x08" "2147483648", "A",
         "Die Feldnummer „2147483648“ des Feldes „A“ ist zu groß für eine ganze Zahl."},
        {"below the smallest int", "Feldname\x08" "A\x01Nr\x08-2147483649", "A", "„-2147483649“"},
        {"twenty digits", "Feldname\x08" "A\x01Nr\x08 99999999999999999999", "A",
         "„ 99999999999999999999“"},
        {"the largest int with nothing to add", DefLine("A", 2147483647), "A", ""},
        {"no number at all counts as 0", "Feldname\x08" "A\x01Nr\x08zwei", "B", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = write("nummern.qto", head + c.definition + rows);
        TcsvList table = FilledTable();
        const Content before = ContentOf(table);
        // An empty message means the file must load; then no definition number may lie outside the
        // int range, so a later read of these numbers as int finds them valid.
        if (!*c.message) {
            EXPECT_TRUE(table.LoadFromFile(file, c.fieldList));
            for (const TCSVFieldDef &def : table.FieldDefs)
                EXPECT_FALSE(IsIntegerOutOfRange(def.Nr)) << def.Nr.toStdString();
            continue;
        }
        // Otherwise the load must raise FileError; reaching ADD_FAILURE means it returned instead.
        try {
            table.LoadFromFile(file, c.fieldList);
            ADD_FAILURE() << "loaded";
        } catch (const FileError &error) {
            // The message starts with the sentence that names the file, then holds the case's
            // reason, for example the number quoted with its leading blank.
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Die Datei „%1“ wird nicht geladen: ").arg(file)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message)))
                << error.message().toStdString();
        }
        // Reached only by the refused cases, since the loaded ones continue above.
        EXPECT_EQ(ContentOf(table), before);
    }
}

// ---------------------------------------------------------------------------
// A save that fails keeps the previous file

namespace {

QStringList Entries(const QString &folder)
{
    // Hidden entries are listed too, so a file left behind with a leading dot counts as a change.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The temporary folder (and so everything under it) must be reachable for
// the unprivileged user.
void OpenForEveryone(const QString &folder)
{
    // Mode 0755 lets every user enter and list the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
}

struct SaveFailure
{
    const char *what;
    const char *folder;  // under the temporary folder; its entries must not change
    const char *file;    // in that folder; empty: the empty name
    mode_t folderMode;   // 0: the folder does not exist
    mode_t fileMode;     // 0: no old file
    bool unprivileged;   // permissions must apply
    bool limitFileSize;  // the write stops after a few hundred bytes
};

// Lets gtest show a parameter by its case name.
void PrintTo(const SaveFailure &failure, std::ostream *out) { *out << failure.what; }

// AppConfigDir is a global. It is saved and cleared for each case and put back in the destructor,
// so later tests see the value they had before.
class FailedSave : public ::testing::TestWithParam<SaveFailure>
{
protected:
    // A folder that refuses new files is written in place only after the
    // old file is copied into the program's own folder; without one (as
    // before InitUtils) such a save is refused.
    FailedSave() : m_appConfigDir(AppConfigDir) { AppConfigDir.clear(); }
    ~FailedSave() override { AppConfigDir = m_appConfigDir; }

    TestEnvironment env;

private:
    QString m_appConfigDir;
};

} // namespace

TEST_P(FailedSave, RaisesAndKeepsTheOldFile)
{
    const SaveFailure &c = GetParam();
    const QString folder = env.root() + '/' + c.folder;
    // An empty file entry stands for the empty name rather than the folder itself.
    const QString file = *c.file ? folder + '/' + c.file : QString();
    const QByteArray oldBytes = Fixture("section.qto");

    OpenForEveryone(env.root());
    // A mode of 0 means the folder is not made. The old file is written before the folder gets its
    // mode, since a 0555 folder would take no file.
    if (c.folderMode != 0) {
        QDir().mkpath(folder);
        if (c.fileMode != 0) {
            TestEnvironment::writeFile(file, oldBytes);
            ASSERT_TRUE(SetMode(file, c.fileMode));
        }
        ASSERT_TRUE(SetMode(folder, c.folderMode));
    }
    // For a missing folder the list is empty, and it must stay so.
    const QStringList entriesBefore = Entries(folder);

    // Larger than the file size limit.
    TcsvList table = FilledTable();
    // Two hundred rows make the saved text far larger than the 300-byte limit, so that case fails
    // during the write.
    for (int i = 0; i < 200; ++i)
        table.Data << Row("1~%1|4~Buchungstext einer langen Zeile|5~12,34").arg(i);
    const Content before = ContentOf(table);

    std::optional<FileError> error;
    // Stays true for cases that need no unprivileged user, so they always save.
    bool permissionsApply = true;
    {
        // The user switch lasts only to the end of this block, so the folder mode below is reset
        // as the original user.
        std::optional<AsUnprivilegedUser> user;
        if (c.unprivileged) {
            user.emplace();
            permissionsApply = user->PermissionsApply();
            // The save must fail for the reason of this case, not because
            // the folder cannot be reached at all.
            if (permissionsApply && (c.folderMode & 0002)) {
                EXPECT_EQ(::access(QFile::encodeName(folder).constData(), W_OK | X_OK), 0);
            }
            if (permissionsApply && (c.fileMode & 0002)) {
                EXPECT_EQ(::access(QFile::encodeName(file).constData(), W_OK), 0);
            }
        }
        // Without working permissions the save is not tried at all, and the test is skipped below.
        if (permissionsApply) {
            // The file size limit holds only around the save, not for the later reads.
            std::optional<FileSizeLimit> limit;
            if (c.limitFileSize)
                limit.emplace(300);
            try {
                table.SaveToFile(file);
            } catch (const FileError &e) {
                error = e;
            }
        }
    }
    if (c.folderMode != 0) {
        // The folder gets 0755 back before any skip or failing assertion returns, so it is not
        // left with the case's mode.
        ASSERT_TRUE(SetMode(folder, 0755));
    }
    if (!permissionsApply)
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";

    ASSERT_TRUE(error.has_value()) << "no FileError";
    // The message names the file in „ “ quotes; for the empty name that is „“.
    EXPECT_TRUE(error->message().contains(QStringLiteral("„%1“").arg(file)))
        << error->message().toStdString();
    EXPECT_EQ(ContentOf(table), before);
    EXPECT_EQ(Entries(folder), entriesBefore) << "no file left behind";
    // A missing folder must not be made by the failed save.
    EXPECT_EQ(QDir(folder).exists(), c.folderMode != 0);
    if (c.fileMode != 0) {
        EXPECT_EQ(TestEnvironment::readFile(file), oldBytes);
    }
}

// MissingFolder and EmptyName fail without a folder or name. ReadOnlyFile and ReadOnlyFolder need
// permissions to apply, so they run as the unprivileged user, and WriteFailsPartWay stops at the
// file size limit.
INSTANTIATE_TEST_SUITE_P(
    DataFile, FailedSave,
    ::testing::Values(
        SaveFailure{"MissingFolder", "fehlt", "Quittoria.qto", 0, 0, false, false},
        SaveFailure{"EmptyName", "cwd", "", 0755, 0, false, false},
        SaveFailure{"ReadOnlyFile", "a", "Quittoria.qto", 0777, 0444, true, false},
        SaveFailure{"ReadOnlyFolder", "b", "Quittoria.qto", 0555, 0666, true, false},
        SaveFailure{"WriteFailsPartWay", "c", "Quittoria.qto", 0755, 0644, false, true}),
    [](const ::testing::TestParamInfo<SaveFailure> &info) { return std::string(info.param.what); });

TEST_F(DataFile, ASaveReplacesTheFileBehindALink)
{
    const QString target = write("ziel.qto", "alt");
    // The link holds the relative target ziel.qto, which lies in the same folder.
    ASSERT_EQ(::symlink("ziel.qto", QFile::encodeName(path("link.qto")).constData()), 0);

    const TcsvList table = FilledTable();
    ASSERT_TRUE(table.SaveToFile(path("link.qto")));
    // After the save the link is still a link, and the target holds the new content, read the same
    // through either name.
    EXPECT_TRUE(QFileInfo(path("link.qto")).isSymLink());
    EXPECT_EQ(TestEnvironment::readFile(target), TestEnvironment::readFile(path("link.qto")));
    EXPECT_TRUE(TestEnvironment::readFile(target).startsWith("@csv-quornisal-file\n"));
}
