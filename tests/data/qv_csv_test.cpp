#include "data/qv_csv.h"
#include "data/Errors.h"
#include "tests/data/CsvNotation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A table with the sixteen fields of a new file: Beleg 1, Datum 2, Aus 5,
// EUER 11 ...
TcsvList DefaultTable()
{
    TcsvList table(FS, VS);
    table.NewFile(DefaultFields());
    return table;
}

std::string Show(const QString &text)
{
    QString shown = text;
    shown.replace(FS, QLatin1Char('|'));
    shown.replace(VS, QLatin1Char('~'));
    return shown.toStdString();
}

} // namespace

// ---------------------------------------------------------------------------
// Reading a field

struct ReadCase
{
    const char *row;
    const char *name;
    const char *expected;
};

const ReadCase ReadCases[] = {
    // tag 1 is never found inside tag 11, whichever comes first
    {"11~x|1~y", "Beleg", "y"},
    {"11~x|1~y", "EUER", "x"},
    {"1~y|11~x", "Beleg", "y"},
    {"1~y|11~x", "EUER", "x"},
    // at the start without a leading separator, in the middle, at the end
    {"1~12|2~03.01.2011|5~19,99", "Beleg", "12"},
    {"1~12|2~03.01.2011|5~19,99", "Datum", "03.01.2011"},
    {"1~12|2~03.01.2011|5~19,99", "Aus", "19,99"},
    // a value may hold the value separator
    {"5~a~b|1~2", "Aus", "a~b"},
    // a tag inside a value is no field
    {"4~x1~z", "Beleg", ""},
    {"4~1~z|1~7", "Beleg", "7"},
    // emptied, missing, empty row
    {"5~|1~2", "Aus", ""},
    {"1~2", "Aus", ""},
    {"", "Beleg", ""},
    // names: A to Z without regard to case, nothing else
    {"1~2", "beleg", "2"},
    {"1~2", "BELEG", "2"},
    {"1~2", "Unbekannt", ""},
    {"1~2", "", ""},
};

TEST(TcsvListRead, GetValueGetLineValueAndGetListValueFindTheField)
{
    TcsvList table = DefaultTable();
    for (const ReadCase &c : ReadCases) {
        SCOPED_TRACE(Show(Row(c.row)) + " / " + c.name);
        const QString row = Row(c.row);
        table.Data = QStringList{row};
        EXPECT_EQ(table.GetValue(c.name, 0), Row(c.expected));
        EXPECT_EQ(table.GetLineValue(row, c.name), Row(c.expected));
        const QStringList other{QString(), row};
        EXPECT_EQ(table.GetListValue(other, c.name, 1), Row(c.expected));
    }
}

TEST(TcsvListRead, GetValueOutsideTheTableIsEmpty)
{
    TcsvList table = DefaultTable();
    for (int row : {-1, 0, 1})
        EXPECT_EQ(table.GetValue("Beleg", row), QString()) << "empty table, row " << row;

    table.Data = QStringList{Row("1~a"), Row("1~b")};
    for (int row : {-1, 2, 100})
        EXPECT_EQ(table.GetValue("Beleg", row), QString()) << "row " << row;
    EXPECT_EQ(table.GetValue("Beleg", 1), "b");
}

TEST(TcsvListRead, GetListValueRaisesForAMissingRow)
{
    const TcsvList table = DefaultTable();
    const QStringList list{Row("1~a")};
    EXPECT_THROW(table.GetListValue(list, "Beleg", 1), ListIndexError);
    EXPECT_THROW(table.GetListValue(list, "Beleg", -1), ListIndexError);
    EXPECT_THROW(table.GetListValue(QStringList(), "Unbekannt", 0), ListIndexError);
}

struct NameCase
{
    const char *name;
    const char *nr;
};

TEST(TcsvListRead, GetFieldNrComparesOnlyAsciiLettersWithoutCaseAndTheFirstDefinitionWins)
{
    TcsvList table(FS, VS);
    table.FieldDefs = {{"Beleg", "1"}, {"Empfänger", "16"}, {"beleg", "99"},
                       {"Leer", ""},   {"Leer", "20"},      {"Aus", "5"}};
    const NameCase cases[] = {
        {"Beleg", "1"},      {"beleg", "1"},     {"BELEG", "1"},  {"empfänger", "16"},
        {"EMPFÄNGER", ""},   {"Empfaenger", ""}, {"Bele", ""},    {"Beleg ", ""},
        {"Leer", ""},  // the first definition has no number: not defined
        {"aUS", "5"},        {"", ""},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(table.GetFieldNr(c.name), c.nr) << c.name;

    // A field without a number is read as empty and never written.
    QString line = Row("20~x");
    EXPECT_EQ(table.GetLineValue(line, "Leer"), QString());
    table.SetLineValue(line, "Leer", "y");
    EXPECT_EQ(line, Row("20~x"));
}

// ---------------------------------------------------------------------------
// Writing a field

struct WriteCase
{
    const char *row;
    const char *name;
    const char *value;
    const char *expected;
    bool replaces;  // an existing field is replaced (SetListValue answers the row)
};

const WriteCase WriteCases[] = {
    // only the field with the exact tag changes
    {"11~x|1~y", "Beleg", "z", "11~x|1~z", true},
    {"11~x|1~y", "EUER", "z", "11~z|1~y", true},
    {"1~y|11~x", "Beleg", "z", "1~z|11~x", true},
    {"1~12|2~x", "Beleg", "12345", "1~12345|2~x", true},
    // the whole value is replaced, value separators included
    {"1~12|5~a~b", "Aus", "c", "1~12|5~c", true},
    // emptied: tag and value separator stay
    {"1~12|5~19,99", "Aus", "", "1~12|5~", true},
    {"5~19,99|1~12", "Aus", "", "5~|1~12", true},
    // missing: appended with a value, untouched without one
    {"1~12", "Aus", "3,00", "1~12|5~3,00", false},
    {"1~12", "Aus", "", "1~12", false},
    {"", "Beleg", "7", "1~7", false},
    {"", "Beleg", "", "", false},
    {"4~x1~z", "Beleg", "7", "4~x1~z|1~7", false},
    // undefined name: nothing changes
    {"1~12", "Unbekannt", "x", "1~12", false},
    {"1~12", "beleg", "13", "1~13", true},
};

TEST(TcsvListWrite, SetValueSetLineValueAndSetListValueChangeOnlyTheirField)
{
    TcsvList table = DefaultTable();
    for (const WriteCase &c : WriteCases) {
        SCOPED_TRACE(Show(Row(c.row)) + " / " + c.name + " := " + c.value);
        const QString expected = Row(c.expected);

        table.Data = QStringList{Row(c.row), Row("1~andere")};
        EXPECT_EQ(table.SetValue(c.name, c.value, 0), expected);
        EXPECT_EQ(table.Data, (QStringList{expected, Row("1~andere")}));

        QString line = Row(c.row);
        table.SetLineValue(line, c.name, c.value);
        EXPECT_EQ(line, expected);

        QStringList list{Row("1~andere"), Row(c.row)};
        EXPECT_EQ(table.SetListValue(list, c.name, c.value, 1),
                  c.replaces ? expected : QString());
        EXPECT_EQ(list, (QStringList{Row("1~andere"), expected}));
    }
}

TEST(TcsvListWrite, AMissingRowRaisesAndNothingChanges)
{
    TcsvList table = DefaultTable();
    table.Data = QStringList{Row("1~a")};
    for (int row : {-1, 1}) {
        EXPECT_THROW(table.SetValue("Beleg", "b", row), ListIndexError) << row;
        EXPECT_THROW(table.SetValue("Unbekannt", "b", row), ListIndexError) << row;
    }
    EXPECT_EQ(table.Data, QStringList{Row("1~a")});

    QStringList list;
    EXPECT_THROW(table.SetListValue(list, "Beleg", "b", 0), ListIndexError);
    EXPECT_TRUE(list.isEmpty());
}

// ---------------------------------------------------------------------------
// Changes to the rows

// Every way of writing the rows counts, and what the rows tell of the
// change is what it did to the rows there before (the first two) in the
// fields asked for (Beleg and Aus, tags 1 and 5): whatever is computed from
// them must never believe it is current when one of them changed.
TEST(TcsvListRows, EveryWriteCountsAndTellsWhatItChanged)
{
    struct Case
    {
        const char *what;
        std::function<void(TcsvList &)> write;
        bool same;
        int appended;
        // Also the same for a tag holding a separator, which may be found
        // in any field written: no row there before was written.
        bool sameForAnyField;
    };
    const Case cases[] = {
        {"a row appended", [](TcsvList &t) { t.Data.append(Row("1~3")); }, true, 1, true},
        {"two, both written", [](TcsvList &t) {
             t.Data << Row("1~3") << Row("1~4");
             t.SetValue("Aus", "2,00", 3);
             t.Data.replace(2, Row("5~1"));
         }, true, 2, true},
        {"another field set", [](TcsvList &t) { t.SetValue("Datum", "01.01.2011", 0); }, true, 0, false},
        {"another field emptied", [](TcsvList &t) { t.SetValue("Datum", "", 1); }, true, 0, false},
        {"the field set", [](TcsvList &t) { t.SetValue("aus", "1,50", 1); }, false, 0, false},
        {"a value holding a field separator", [](TcsvList &t) { t.SetValue("Datum", "x" + Row("|5~9"), 0); },
         false, 0, false},
        {"another field in many rows", [](TcsvList &t) {
             TFieldWriter bestand(t, "9");
             bestand.Append(0, u"-1,00");
             bestand.Append(1, u"-1,00");
         }, true, 0, false},
        {"the field in many rows", [](TcsvList &t) { TFieldWriter(t, "5").Replace(0, 6, 10, u"2,00"); }, false, 0,
         false},
        {"a row replaced", [](TcsvList &t) { t.Data.replace(1, t.Data.at(1)); }, false, 0, false},
        {"a row removed", [](TcsvList &t) { t.Data.removeAt(0); }, false, 0, false},
        {"the appended row removed", [](TcsvList &t) {
             t.Data.append(Row("1~3"));
             t.Data.removeLast();
         }, true, 0, true},
        {"a row inserted before", [](TcsvList &t) { t.Data.insert(1, Row("1~3")); }, false, 0, false},
        {"a row inserted behind", [](TcsvList &t) { t.Data.insert(2, Row("1~3")); }, true, 1, true},
        {"the rows cleared", [](TcsvList &t) { t.Data.clear(); }, false, 0, false},
        {"the same rows assigned", [](TcsvList &t) { t.Data = QStringList(t.Data); }, false, 0, false},
        {"a new file", [](TcsvList &t) { t.NewFile(DefaultFields()); }, false, 0, false},
        {"more changes than the journal holds", [](TcsvList &t) {
             for (size_t i = 0; i <= TcsvRows::JournalSize; ++i)
                 t.Data.append(Row("1~3"));
         }, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TcsvList table = DefaultTable();
        table.Data = {Row("1~1|5~1,00"), Row("1~2")};
        const QStringList tags = {"1", "5"};
        const QStringList anyField = {QStringLiteral("1") + VS + "5"};
        const TRowsRead before = table.RowsRead(tags);
        const TRowsRead beforeAnyField = table.RowsRead(anyField);
        c.write(table);
        EXPECT_GT(table.Data.Revision(), before.Revision);
        const TRowsSince since = table.RowsSince(before, tags);
        EXPECT_EQ(since.Same, c.same);
        if (c.same) {
            EXPECT_EQ(since.Appended, c.appended);
        }
        EXPECT_EQ(table.RowsSince(beforeAnyField, anyField).Same, c.sameForAnyField);
    }

    // Writing a field that has no definition writes nothing.
    TcsvList unchanged = DefaultTable();
    unchanged.Data = {Row("1~1")};
    const quint64 revision = unchanged.Data.Revision();
    unchanged.SetValue("Unbekannt", "x", 0);
    EXPECT_EQ(unchanged.Data.Revision(), revision);

    // A copy is another table, whatever its revision.
    TcsvList table = DefaultTable();
    table.Data = {Row("1~1")};
    const TcsvList copy = table;
    EXPECT_NE(copy.Data.Identity(), table.Data.Identity());
    EXPECT_EQ(copy.Data, table.Data);
    EXPECT_FALSE(table.Data.ChangesSince(table.Data.Revision() + 1));
}

// A writer of one field in many rows (the balance pass) counts every write,
// so that whatever looks between two of them sees the later one, also when
// other changes come between. The writes one after another are yet one
// change in the journal: a cache that read before a pass over more rows
// than the journal holds changes still follows the rows after it.
TEST(TcsvListRows, EveryWriteOfAFieldWriterCounts)
{
    const QStringList bestand = {"9"};
    const QStringList beleg = {"1"};
    struct Case
    {
        const char *what;
        std::function<void(TcsvList &, TFieldWriter &)> before; // before the look
        std::function<void(TcsvList &, TFieldWriter &)> after;  // after it
    };
    const Case cases[] = {
        {"between two writes", [](TcsvList &, TFieldWriter &W) { W.Append(0, u"-1,00"); },
         [](TcsvList &, TFieldWriter &W) { W.Append(1, u"-2,00"); }},
        {"after another change between two writes",
         [](TcsvList &T, TFieldWriter &W) {
             W.Append(0, u"-1,00");
             T.SetValue("Datum", "01.01.2011", 2);
         },
         [](TcsvList &, TFieldWriter &W) { W.Append(1, u"-2,00"); }},
        {"before another change between two writes", [](TcsvList &, TFieldWriter &W) { W.Append(0, u"-1,00"); },
         [](TcsvList &T, TFieldWriter &W) {
             T.SetValue("Datum", "01.01.2011", 2);
             W.Append(1, u"-2,00");
         }},
        {"between a write and the same write again", [](TcsvList &, TFieldWriter &W) { W.Append(0, u"-1,00"); },
         [](TcsvList &, TFieldWriter &W) { W.Replace(0, 6, 11, u"-3,00"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TcsvList table = DefaultTable();
        table.Data = {Row("1~1"), Row("1~2"), Row("1~3")};
        TFieldWriter writer(table, "9");
        c.before(table, writer);
        const TRowsRead looked = table.RowsRead(bestand);
        const TRowsRead lookedAtBeleg = table.RowsRead(beleg);
        c.after(table, writer);
        EXPECT_GT(table.Data.Revision(), looked.Revision);
        EXPECT_FALSE(table.RowsSince(looked, bestand).Same);
        EXPECT_FALSE(table.StepsSince(looked, bestand));
        // Written in another field than Beleg.
        EXPECT_TRUE(table.RowsSince(lookedAtBeleg, beleg).Same);
    }

    TcsvList table = DefaultTable();
    const int rows = 3 * int(TcsvRows::JournalSize);
    for (int row = 0; row < rows; ++row)
        table.Data.append(Row("1~") + QString::number(row));
    const TRowsRead before = table.RowsRead(beleg);
    TFieldWriter writer(table, "9");
    for (int row = 0; row < rows; ++row)
        writer.Append(row, u"-1,00");
    EXPECT_EQ(table.Data.Revision(), before.Revision + quint64(rows));
    EXPECT_TRUE(table.RowsSince(before, beleg).Same);
    EXPECT_FALSE(table.RowsSince(before, bestand).Same);
}

// ---------------------------------------------------------------------------
// Field definitions

TEST(TcsvListFieldNames, GetFieldNamesOrdersByNumber)
{
    // Defined in reverse: the result follows the numbers, 01 ... 09 before
    // 10 ... 16.
    TcsvList table(FS, VS);
    const QStringList names = DefaultFields().split(FS);
    for (int i = names.size(); i >= 1; --i)
        table.FieldDefs.append({names.at(i - 1), QString::number(i)});
    EXPECT_EQ(table.GetFieldNames(), DefaultFields());

    table.FieldDefs.clear();
    EXPECT_EQ(table.GetFieldNames(), QString());
}

TEST(TcsvListFieldNames, GetFieldNamesSortsWithoutCaseAndListsEqualEntriesOnce)
{
    TcsvList table(FS, VS);
    // "Zeta" before "alpha" would be the order of the character codes.
    table.FieldDefs = {{"Zeta", "3"}, {"alpha", "3"}, {"Beleg", "1"}, {"BELEG", "1"},
                       {"Beleg", "2"}, {"Datum", "10"}};
    EXPECT_EQ(table.GetFieldNames(),
              QStringList({"Beleg", "Beleg", "alpha", "Zeta", "Datum"}).join(QChar(1)));
}

TEST(TcsvListFieldNames, GetFieldNamesRaisesForANumberThatIsNoInteger)
{
    for (const char *nr : {"", "x", "1a", "1,5"}) {
        TcsvList table(FS, VS);
        table.FieldDefs = {{"Beleg", "1"}, {"Kaputt", nr}};
        EXPECT_THROW(table.GetFieldNames(), ConvertError) << "Nr \"" << nr << '"';
    }
}

struct DefLineCase
{
    const char *line;
    const char *name;
    const char *nr;
};

TEST(TcsvListFieldNames, AddFieldDefLineReadsBothKeysInAnyOrderAndCase)
{
    const DefLineCase cases[] = {
        {"Feldname~Beleg|Nr~1", "Beleg", "1"},
        {"Nr~7|Feldname~MWSt", "MWSt", "7"},
        {"FELDNAME~Aus|nR~5", "Aus", "5"},
        {"feldname~Aus|NR~5", "Aus", "5"},
        // a later token overrides an earlier one
        {"Feldname~A|Nr~1|Feldname~B|Nr~2", "B", "2"},
        // the value runs up to a second value separator
        {"Feldname~A~B|Nr~3~4", "A", "3"},
        // other keys are ignored
        {"Feldname~Beleg|Typ~Text|Nr~1", "Beleg", "1"},
        {"Feldname ~Beleg|Nr~1", "", "1"},
        // a separator at the end opens no token, one at the start an empty one
        {"Feldname~Beleg|", "Beleg", ""},
        {"|Feldname~Beleg", "Beleg", ""},
        // without the keys: a definition with an empty name and number
        {"Feldname~|Nr~", "", ""},
        {"Unsinn", "", ""},
        {"", "", ""},
    };
    TcsvList table(FS, VS);
    for (const DefLineCase &c : cases) {
        SCOPED_TRACE(Show(Row(c.line)));
        const qsizetype before = table.FieldDefs.size();
        table.AddFieldDefLine(Row(c.line));
        ASSERT_EQ(table.FieldDefs.size(), before + 1);
        EXPECT_EQ(table.FieldDefs.last().Name, c.name);
        EXPECT_EQ(table.FieldDefs.last().Nr, c.nr);
    }
    EXPECT_TRUE(table.Header.isEmpty());
}

// ---------------------------------------------------------------------------
// Header sections

namespace {

TcsvList SectionTable()
{
    TcsvList table(FS, VS);
    table.Header = QStringList{"@csv-quornisal-file",
                               "@csv-fielddef",
                               Row("Feldname~Beleg|Nr~1"),
                               "@csv-Section:Druck",
                               "Titel=Alt",
                               "Titelzeile=ja",
                               "@CSV-kein Ende",
                               "Rand=10",
                               "@csv-Section:Farben",
                               "Hintergrund=weiß",
                               "@csv-Section:Leer"};
    return table;
}

} // namespace

TEST(TcsvListSections, ReadSectionValueSearchesOnlyTheNamedSection)
{
    const TcsvList table = SectionTable();
    const struct
    {
        const char *section;
        const char *key;
        const char *expected;
    } cases[] = {
        {"Druck", "Titel", "Alt"},
        {"DRUCK", "titel", "Alt"},
        {"Druck", "Titelzeile", "ja"},
        {"Druck", "Tit", ""},            // the key is the whole text before '='
        {"Druck", "Rand", "10"},         // "@CSV-" in capitals ends no section
        {"Druck", "Hintergrund", ""},    // belongs to the next section
        {"Farben", "Hintergrund", "weiß"},
        {"Leer", "Titel", ""},
        {"Fehlt", "Titel", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.ReadSectionValue(c.section, c.key), c.expected)
            << c.section << '/' << c.key;
}

TEST(TcsvListSections, WriteSectionValueReplacesTheKeyOrInsertsItUnderTheSection)
{
    {
        TcsvList table = SectionTable();
        QStringList expected = table.Header;
        EXPECT_TRUE(table.WriteSectionValue("druck", "TITEL", "Neu"));
        expected[4] = "TITEL=Neu";
        EXPECT_EQ(table.Header, expected);
    }
    {
        // A key only found in a later section is new to this one.
        TcsvList table = SectionTable();
        QStringList expected = table.Header;
        EXPECT_TRUE(table.WriteSectionValue("Druck", "Hintergrund", "grau"));
        expected.insert(4, "Hintergrund=grau");
        EXPECT_EQ(table.Header, expected);
    }
    {
        // The section on the last line: the entry is appended.
        TcsvList table = SectionTable();
        QStringList expected = table.Header;
        EXPECT_TRUE(table.WriteSectionValue("Leer", "a", "b"));
        expected.append("a=b");
        EXPECT_EQ(table.Header, expected);
    }
    {
        TcsvList table = SectionTable();
        QStringList expected = table.Header;
        EXPECT_TRUE(table.WriteSectionValue("Neu", "a", "b"));
        expected << "@csv-Section:Neu" << "a=b";
        EXPECT_EQ(table.Header, expected);
        EXPECT_EQ(table.ReadSectionValue("Neu", "a"), "b");
    }
}

TEST(TcsvListSections, InsertSectionValueAndAddSectionAlwaysAdd)
{
    TcsvList table = SectionTable();
    QStringList expected = table.Header;

    // The new entry goes first, ahead of an older one of the same key.
    EXPECT_TRUE(table.InsertSectionValue("Druck", "Titel", "Neu"));
    expected.insert(4, "Titel=Neu");
    EXPECT_EQ(table.Header, expected);
    EXPECT_EQ(table.ReadSectionValue("Druck", "Titel"), "Neu");

    EXPECT_FALSE(table.AddSection("Druck"));
    expected.append("@csv-Section:Druck");
    EXPECT_EQ(table.Header, expected);

    TcsvList empty(FS, VS);
    EXPECT_TRUE(empty.InsertSectionValue("S", "k", "v"));
    EXPECT_EQ(empty.Header, (QStringList{"@csv-Section:S", "k=v"}));
}
