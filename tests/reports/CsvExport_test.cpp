#include "reports/CsvExport.h"

#include "app/Utils.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"
#include "tests/data/CsvNotation.h"
#include "tests/reports/CsvReader.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

class CsvExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitUtils();
        InitGlobals();
    }

    // The fixture's bookings, indexed by date as the booking list shows them.
    void load(const QString &Fixture)
    {
        ASSERT_TRUE(table.LoadFromFile(FixturePath(Fixture), DefaultFieldList));
        FillSortIndex(index, table, QStringLiteral("Datum"));
    }

    QString target(const QString &Name = QStringLiteral("export.csv")) const
    {
        return env.root() + QStringLiteral("/") + Name;
    }

    QStringList entries() const
    {
        return QDir(env.root()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestEnvironment env;
    TcsvList table{QChar(1), QChar(8)};
    TSortIndex index;
};

ino_t inodeOf(const QString &Path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(Path).constData(), &info), 0) << Path.toStdString();
    return info.st_ino;
}

} // namespace

// export.qto holds three bookings, in the file not in date order: an
// umlaut in texts, categories and payees, a booking text with ';', a row
// whose fields stand in reverse order, and a split booking with two
// attachments. export_tab.csv is its export with TAB, by ascending date,
// written out by hand in Windows-1252, the split parts and the attachments
// as readable text; its values hold no TAB and no ';' but the one in a
// booking text, so the ';' form is the same bytes with each TAB replaced
// and that text in quotes.
TEST_F(CsvExport, WritesEveryFieldOfEveryBookingInDisplayOrder)
{
    load(QStringLiteral("export.qto"));
    const QList<QByteArray> expected = TestEnvironment::readFile(FixturePath(QStringLiteral("export_tab.csv"))).split('\n');
    ASSERT_EQ(expected.size(), 5); // header, three bookings, nothing after the last line feed

    struct Case
    {
        bool down;
        char sep;
    };
    const Case cases[] = {{true, '\t'}, {true, ';'}, {false, '\t'}, {false, ';'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "down " << c.down << ", sep " << int(c.sep));
        QList<QByteArray> lines = expected;
        if (!c.down)
            std::reverse(lines.begin() + 1, lines.end() - 1);
        QByteArray bytes = lines.join('\n');
        bytes.replace('\t', c.sep);
        if (c.sep == ';')
            bytes.replace("Briefmarken; 10 St\xFC" "ck", "\"Briefmarken; 10 St\xFC" "ck\"");

        EXPECT_EQ(ExportCsv(target(), table, index, c.down, QLatin1Char(c.sep)), 3);
        EXPECT_EQ(TestEnvironment::readFile(target()), bytes);
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("export.csv")}) << "no temporary file left";
}

// Read back with a CSV reader, every row of the export has the header's
// columns with either separator, and each value reads as the booking's
// text: a value with the separator, a double quote or a line break in
// double quotes, inner quotes doubled; a split booking's parts and an
// attachment list as readable text. No control character but the
// separator and the line feeds is written.
TEST_F(CsvExport, EveryRowHasTheHeadersColumns)
{
    const QChar C2(2), C3(3), C5(5), C6(6);
    struct Value
    {
        const char *field;
        QString stored;
        QString read; // as the export writes it out
    };
    const QList<QList<Value>> bookings = {
        {{"Buchungstext", "Briefmarken; 10 Stück", "Briefmarken; 10 Stück"},
         {"Empfaenger", "Post\tFiliale", "Post Filiale"}},
        {{"Buchungstext", "Buch \"Steuern 2011\"", "Buch \"Steuern 2011\""},
         {"Kategorie", "\"", "\""},
         {"Empfaenger", ";", ";"}},
        {{"Buchungstext", "Zeile 1\r\nZeile 2\nZeile 3\rZeile 4", "Zeile 1\nZeile 2\nZeile 3\nZeile 4"},
         {"Bildliste", "/belege/a.jpg" + QString(C3) + "/belege/b c.jpg", "/belege/a.jpg | /belege/b c.jpg"}},
        {{"Kategorie", "Splittbuchung", "Splittbuchung"},
         {"Splittbuchung",
          "Papier" + QString(C2) + "A4" + C5 + "Büro:" + C5 + "20,00" + C5 + C5 + C5 + "19" + C5 + C5 + C6 + "Toner"
              + C5 + "Büro:Drucker" + C5 + "10,00" + C5 + "8,40" + C5 + "1,60" + C5 + "19" + C5 + C5 + "3",
          "Papier\nA4 / Büro: / 20,00 /  /  / 19 /  /  | Toner / Büro:Drucker / 10,00 / 8,40 / 1,60 / 19 /  / 3"},
         {"Datalink", "a" + QString(QChar(8)) + "b" + QChar(0x1F) + "c" + QChar(0x7F) + "d" + QChar(0x85) + "e",
          "a b c d e"}},
        {},
    };
    table.NewFile(DefaultFields());
    for (const QList<Value> &booking : bookings) {
        table.Data << QString();
        const int row = int(table.Data.size()) - 1;
        table.SetValue("Beleg", QString::number(row + 1), row);
        for (const Value &v : booking)
            table.SetValue(v.field, v.stored, row);
        index.Add(QString::number(row), row);
    }

    for (const char sep : {';', '\t'}) {
        SCOPED_TRACE(int(sep));
        ASSERT_EQ(ExportCsv(target(), table, index, true, QLatin1Char(sep)), int(bookings.size()));
        const QByteArray bytes = TestEnvironment::readFile(target());
        for (const char c : bytes)
            EXPECT_TRUE((uchar(c) >= 0x20 && uchar(c) != 0x7F) || c == '\n' || c == sep)
                << "control character " << int(c);

        const QList<QStringList> rows = ReadCsv(Win1252ToUtf8(bytes), QLatin1Char(sep));
        ASSERT_EQ(rows.size(), bookings.size() + 1);
        const QStringList header = rows.at(0);
        ASSERT_EQ(header.size(), 17); // 16 fields, and the empty one after the last separator
        for (int i = 1; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const QStringList &columns = rows.at(i);
            ASSERT_EQ(columns.size(), header.size());
            EXPECT_EQ(columns.at(header.indexOf("Beleg")), QString::number(i));
            for (const Value &v : bookings.at(i - 1))
                EXPECT_EQ(columns.at(header.indexOf(v.field)), v.read) << v.field;
            EXPECT_EQ(columns.last(), "");
        }
    }

    // Field names are written by the same rule.
    table.NewFile(QStringLiteral("Beleg") + QChar(1) + QStringLiteral("Notiz; intern"));
    index.Clear();
    EXPECT_EQ(CsvExportLines(table, index, true, QLatin1Char(';')),
              QStringList{QStringLiteral("Beleg;\"Notiz; intern\";")});
}

// A text cell that a spreadsheet would take for a formula, as a data file
// from a shared folder may carry one, is written with an apostrophe in
// front, so that it opens as text; a plain number or a date stays as it
// is, in any column. Read back from the written file, cell by cell.
TEST_F(CsvExport, CellsThatWouldBeFormulasAreWrittenAsText)
{
    const struct
    {
        const char *field;
        QString stored;
        QString read;
    } cases[] = {
        {"Buchungstext", "=1+1", "'=1+1"},
        {"Buchungstext", "=HYPERLINK(\"http://example.com\";\"Beleg\")",
         "'=HYPERLINK(\"http://example.com\";\"Beleg\")"},
        {"Empfaenger", "+49 30 1234567", "'+49 30 1234567"},
        {"Kategorie", "-Sonstiges:Diverses", "'-Sonstiges:Diverses"},
        {"Empfaenger", "@Meier", "'@Meier"},
        {"Buchungstext", "\t=1+1", "' =1+1"},    // the TAB written as a blank
        {"Buchungstext", "\r=1+1", "'\n=1+1"}, // the CR as a line feed
        {"Buchungstext", "\n=1+1", "'\n=1+1"},
        {"Buchungstext", QString(QChar(2)) + "=1+1", "'\n=1+1"},
        {"Splittbuchung", "=A" + QString(QChar(5)) + "Büro:", "'=A / Büro:"},
        {"Buchungstext", "-", "'-"},
        {"Buchungstext", "-12,", "'-12,"},
        {"Buchungstext", "- 5", "'- 5"},
        {"Buchungstext", "-1E5", "'-1E5"},
        {"Buchungstext", "-5+1", "'-5+1"},
        // Numbers and dates as they are.
        {"Aus", "-12,50", "-12,50"},
        {"Bestand", "-1234,5", "-1234,5"},
        {"Netto", "+3,00", "+3,00"},
        {"Buchungstext", "-5", "-5"},
        {"Datum", "12.03.2024", "12.03.2024"},
        {"Buchungstext", "1+1", "1+1"},
        {"Buchungstext", "Miete =1+1", "Miete =1+1"},
    };
    table.NewFile(DefaultFields());
    for (const auto &c : cases) {
        table.Data << QString();
        const int row = int(table.Data.size()) - 1;
        table.SetValue("Beleg", QString::number(row + 1), row);
        table.SetValue(c.field, c.stored, row);
        index.Add(QString::number(100 + row), row);
    }
    for (const char sep : {';', '\t'}) {
        SCOPED_TRACE(int(sep));
        ASSERT_EQ(ExportCsv(target(), table, index, true, QLatin1Char(sep)), int(std::size(cases)));
        const QList<QStringList> rows = ReadCsv(Win1252ToUtf8(TestEnvironment::readFile(target())), QLatin1Char(sep));
        ASSERT_EQ(rows.size(), int(std::size(cases)) + 1);
        const QStringList header = rows.at(0);
        for (int i = 1; i < rows.size(); ++i) {
            const auto &c = cases[i - 1];
            ASSERT_EQ(rows.at(i).size(), header.size()) << c.field << " " << c.stored.toStdString();
            EXPECT_EQ(rows.at(i).at(header.indexOf(c.field)), c.read) << c.stored.toStdString();
        }
    }

    // Field names follow the same rule.
    table.NewFile(QStringLiteral("Beleg") + QChar(1) + QStringLiteral("=Summe"));
    index.Clear();
    EXPECT_EQ(CsvExportLines(table, index, true, QLatin1Char(';')), QStringList{QStringLiteral("Beleg;'=Summe;")});
}

// The header and every line follow the definitions as they stand in the
// table, not the field numbers: an older file gets its added fields last.
TEST_F(CsvExport, ColumnsFollowTheFieldDefinitions)
{
    load(QStringLiteral("old_fields.qto"));
    const QStringList lines = CsvExportLines(table, index, true, QLatin1Char(';'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("Beleg;Datum;Kategorie;Buchungstext;Aus;Netto;MWSt;MWStProz;Bestand;ID;"
                                          "EUER;AfA;Datalink;Empfaenger;Splittbuchung;Bildliste;"));
    EXPECT_EQ(lines.at(1), QStringLiteral("1;03.01.2011;Büro:Porto;Briefmarken;5,50;;;;;1;;;;;;;"));
}

// Each value is the one field access by name reads, however odd the row:
// a tag held twice, a field without a value separator, an empty tag, a
// value holding the value separator (written as a blank), tags that differ
// only by a leading zero, a tag no definition has, a name defined twice, a
// definition without a number, and a row the table no longer holds.
TEST_F(CsvExport, ReadsEachValueAsFieldAccessByName)
{
    table.FieldDefs = {{"Beleg", "1"}, {"Datum", "2"}, {"Text", "05"}, {"Aus", "5"},
                       {"Null", "0"},  {"beleg", "9"}, {"Ohne", ""}};
    table.Data = {
        Row("1~A|5~10,00|05~Text|0~null"),
        Row("5~erst|5~zweit|1~"),
        Row("kein Wert|1~B||"),
        Row("~leer|2~01.01.2011"),
        QString(),
        Row("1~x~y"),
        Row("12~zwölf|1~eins|00~doppelt"),
        Row("9~neun|~|"),
    };
    // In row order, the row that is gone last.
    for (int row = 0; row < table.Data.size(); ++row)
        index.Add(QString::number(100 + row), row);
    index.Add(QStringLiteral("199"), 99);

    const QStringList lines = CsvExportLines(table, index, true, QLatin1Char(';'));
    ASSERT_EQ(lines.size(), index.Count() + 1);
    EXPECT_EQ(lines.at(0), QStringLiteral("Beleg;Datum;Text;Aus;Null;beleg;Ohne;"));
    for (int i = 0; i < index.Count(); ++i) {
        QString expected;
        for (const TCSVFieldDef &def : std::as_const(table.FieldDefs))
            expected += ReadableCsvText(table.GetValue(def.Name, index.Objects(GetListPos(i, index.Count(), true))))
                        + ';';
        EXPECT_EQ(lines.at(i + 1), expected) << i;
    }
    // Spelled out.
    const QStringList expected = {
        QStringLiteral("A;;Text;10,00;null;A;;"),
        QStringLiteral(";;;erst;;;;"),
        QStringLiteral("B;;;;;B;;"),
        QStringLiteral(";01.01.2011;;;;;;"),
        QStringLiteral(";;;;;;;"),
        QStringLiteral("x y;;;;;x y;;"),
        QStringLiteral("eins;;;;;eins;;"),
        QStringLiteral(";;;;;;;"),
        QStringLiteral(";;;;;;;"),
    };
    EXPECT_EQ(lines.mid(1), expected);
}

// Windows-1252: one byte per umlaut and for the euro sign; a character the
// code page cannot hold is dropped, as in the data file. An empty list
// writes the header alone.
TEST_F(CsvExport, EncodingAndTheEmptyList)
{
    table.NewFile(DefaultFieldList);
    EXPECT_EQ(ExportCsv(target(), table, index, true, QLatin1Char(';')), 0);
    EXPECT_EQ(TestEnvironment::readFile(target()),
              QByteArray("Beleg;Datum;Kategorie;Buchungstext;Aus;Netto;MWSt;MWStProz;Bestand;ID;EUER;AfA;"
                         "Splittbuchung;Datalink;Bildliste;Empfaenger;\n"));

    table.NewFile(QStringLiteral("Buchungstext") + QChar(1) + QStringLiteral("Aus"));
    table.Data << QStringLiteral("1") + QChar(8) + QStringLiteral("Ωmega für 5 €") + QChar(1) + QStringLiteral("2")
                      + QChar(8) + QStringLiteral("-3,00");
    FillSortIndex(index, table, QStringLiteral("Datum"));
    EXPECT_EQ(ExportCsv(target(), table, index, true, QLatin1Char('\t')), 1);
    EXPECT_EQ(TestEnvironment::readFile(target()), QByteArray("Buchungstext\tAus\t\nmega f\xFCr 5 \x80\t-3,00\t\n"));
}

TEST_F(CsvExport, FileNameGetsTheCsvExtension)
{
    struct Case
    {
        const char *typed;
        const char *written;
    };
    const Case cases[] = {
        {"/tmp/buchungen.txt", "/tmp/buchungen.csv"},
        {"/tmp/buchungen", "/tmp/buchungen.csv"},
        {"/tmp/buchungen.csv", "/tmp/buchungen.csv"},
        {"/tmp/buchungen.2011.txt", "/tmp/buchungen.2011.csv"},
        {"/tmp/ablage.2011/buchungen", "/tmp/ablage.2011/buchungen.csv"},
        {"C:\\ablage.2011\\buchungen", "C:\\ablage.2011\\buchungen.csv"},
        {"/tmp/buchungen.", "/tmp/buchungen.csv"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.written)) << c.typed;
}

// An existing file is replaced in one step: the new content arrives under
// the name as a new file, so whoever still reads the old one reads it
// whole, and no half-written file ever stands under the name.
TEST_F(CsvExport, ReplacesAnExistingFileInOneStep)
{
    load(QStringLiteral("export.qto"));
    TestEnvironment::writeFile(target(), "alter Inhalt\n");
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const ino_t before = inodeOf(target());

    EXPECT_EQ(ExportCsv(target(), table, index, true, QLatin1Char('\t')), 3);

    EXPECT_EQ(TestEnvironment::readFile(target()), TestEnvironment::readFile(FixturePath(QStringLiteral("export_tab.csv"))));
    EXPECT_NE(inodeOf(target()), before);
    EXPECT_EQ(old.readAll(), QByteArray("alter Inhalt\n"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("export.csv")});
}

// A write that fails raises FileError naming the file and the system's
// reason, and whatever stood under that name stays as it was: a write cut
// short by the file size limit (as a full disk would), a folder that does
// not exist, a name that is a folder, a file the user may not write (in a
// folder the user may write) and a folder the user may not write.
TEST_F(CsvExport, FailedWriteKeepsTheOldFile)
{
    load(QStringLiteral("export.qto"));
    // Well beyond the limit below.
    for (int i = 0; i < 20; ++i) {
        table.Data << table.Data.at(0);
        index.Add(QString(), int(table.Data.size()) - 1);
    }
    const QByteArray oldBytes("Beleg;Datum;\n1;03.01.2011;\n");

    struct Case
    {
        const char *what;
        const char *folder;  // under the temporary folder, created with folderMode
        const char *name;
        mode_t folderMode;   // 0: the folder does not exist
        mode_t fileMode;     // 0: no old file
        bool unprivileged;
        bool limitFileSize;
    };
    const Case cases[] = {
        {"cut short", "a", "export.csv", 0755, 0644, false, true},
        {"missing folder", "fehlt", "export.csv", 0, 0, false, false},
        {"a folder", "b", "ordner.csv", 0755, 0, false, false},
        {"read-only file", "c", "export.csv", 0777, 0444, true, false},
        {"read-only folder", "d", "export.csv", 0555, 0666, true, false},
    };
    // Open to the unprivileged user.
    ASSERT_EQ(::chmod(QFile::encodeName(env.root()).constData(), 0755), 0);
    QDir(env.root()).mkpath(QStringLiteral("b/ordner.csv"));
    // Nor can the old file be copied into the program's own folder, so that
    // a folder that refuses new files ends the export whoever runs the test
    // (a user who may write that folder would have the file written in
    // place).
    ASSERT_TRUE(QDir().mkpath(AppConfigDir));
    ASSERT_EQ(::chmod(QFile::encodeName(AppConfigDir).constData(), 0555), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = target(QString::fromUtf8(c.folder));
        const QString file = folder + QLatin1Char('/') + QString::fromUtf8(c.name);
        if (c.folderMode != 0) {
            QDir().mkpath(folder);
            if (c.fileMode != 0) {
                TestEnvironment::writeFile(file, oldBytes);
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.fileMode), 0);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        }
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        std::optional<FileError> error;
        bool permissionsApply = true;
        {
            std::optional<AsUnprivilegedUser> user;
            std::optional<FileSizeLimit> limit;
            if (c.unprivileged)
                permissionsApply = user.emplace().PermissionsApply();
            if (c.limitFileSize)
                limit.emplace(300);
            try {
                if (permissionsApply)
                    ExportCsv(file, table, index, true, QLatin1Char(';'));
            } catch (const FileError &e) {
                error = e;
            }
        }
        if (c.folderMode != 0)
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (!permissionsApply) {
            ADD_FAILURE() << "running as root and cannot switch to an unprivileged user";
            continue;
        }

        ASSERT_TRUE(error.has_value()) << "no FileError";
        const QString message = error->message();
        EXPECT_TRUE(message.contains(QStringLiteral("„%1“").arg(file))) << message.toStdString();
        EXPECT_FALSE(message.section(QStringLiteral(": "), 1).isEmpty()) << "no reason: " << message.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << "no file left behind";
        if (c.fileMode != 0) {
            EXPECT_EQ(TestEnvironment::readFile(file), oldBytes);
        }
    }
}
