#include "app/IniFile.h"

#include "data/Errors.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path() const { return env.root() + QStringLiteral("/settings.cfg"); }
    void write(const QByteArray &bytes) { TestEnvironment::writeFile(path(), bytes); }
    QByteArray bytes() const { return TestEnvironment::readFile(path()); }

    TestEnvironment env;
};

} // namespace

// Sections and keys match whatever their case, in the file and in the call.
TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase)
{
    write("[optionen]\r\nLASTFILE=/a/b.qto\r\n[Sort]\r\nDownSort=0\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("Optionen", "Lastfile", "x"), "/a/b.qto");
    EXPECT_EQ(ini.ReadString("OPTIONEN", "lastfile", "x"), "/a/b.qto");
    EXPECT_FALSE(ini.ReadBool("sort", "downsort", true));

    // Written as "Downsort", the key that is there keeps its place and spelling.
    ini.WriteBool("Sort", "Downsort", true);
    EXPECT_EQ(bytes(), "[optionen]\nLASTFILE=/a/b.qto\n[Sort]\nDownSort=1\n");
}

TEST_F(IniFileTest, BooleansReadByTheirFirstCharacter)
{
    struct Case
    {
        const char *stored; // nullptr: no key
        bool whenDefaultTrue;
        bool whenDefaultFalse;
    };
    const Case cases[] = {
        {"1", true, true},     {"0", false, false},   {"10", true, true},
        {"true", false, false}, {"Ja", false, false},  {" 1", false, false},
        {"", true, false},     {nullptr, true, false},
    };
    for (const Case &c : cases) {
        write(c.stored ? QByteArray("[S]\nB=") + c.stored + '\n' : QByteArray("[S]\n"));
        const TIniFile ini(path());
        EXPECT_EQ(ini.ReadBool("S", "B", true), c.whenDefaultTrue) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(ini.ReadBool("S", "B", false), c.whenDefaultFalse) << (c.stored ? c.stored : "(none)");
    }

    TIniFile ini(path());
    ini.WriteBool("S", "T", true);
    ini.WriteBool("S", "F", false);
    EXPECT_EQ(bytes(), "[S]\nT=1\nF=0\n");
}

TEST_F(IniFileTest, IntegersOtherwiseTheDefault)
{
    write("[S]\nA=120\nB=abc\nC= 7\nD=\nE=12px\n");
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("S", "A", 5), 120);
    EXPECT_EQ(ini.ReadInteger("S", "B", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "C", 5), 7);
    EXPECT_EQ(ini.ReadInteger("S", "D", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "E", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", -3), -3);
}

// Values are stored as given: no quoting, no escapes, blanks kept.
TEST_F(IniFileTest, ValuesAreStoredRaw)
{
    const QString value = QStringLiteral(" a=\"b\" ;c \\n Ä ");
    TIniFile(path()).WriteString("Personen", "Namen", value);
    EXPECT_EQ(bytes(), QByteArray("[Personen]\nNamen=") + value.toUtf8() + '\n');
    EXPECT_EQ(TIniFile(path()).ReadString("Personen", "Namen", "x"), value);
}

TEST_F(IniFileTest, WritingAnEmptyTextRemovesTheKey)
{
    write("[Drucken]\nActivePrinter=PDF\nOther=1\n");
    TIniFile(path()).WriteString("Drucken", "ActivePrinter", QString());
    EXPECT_EQ(bytes(), "[Drucken]\nOther=1\n");
    EXPECT_EQ(TIniFile(path()).ReadString("Drucken", "ActivePrinter", "Standard"), "Standard");

    // Nothing to remove from a missing file: it is not created.
    const QString missing = env.root() + QStringLiteral("/none.cfg");
    TIniFile(missing).WriteString("S", "K", QString());
    EXPECT_FALSE(QFile::exists(missing));
}

// A key that stands twice in a section (a hand-edited file) reads from its
// first line, and a write or a removal acts on every line of it: emptied,
// the second value once came back instead of the default.
TEST_F(IniFileTest, AKeyThatStandsTwiceIsWrittenAndRemovedAsOne)
{
    const QByteArray twice = "[Optionen]\nLastfile=/a.qto\nShowEmpf=0\nlastFILE=/b.qto\n\n"
                             "[Files]\nLastfile=/c.qto\n";
    write(twice);
    EXPECT_EQ(TIniFile(path()).ReadString("Optionen", "Lastfile", "-"), "/a.qto");

    TIniFile(path()).WriteString("Optionen", "Lastfile", QString());
    EXPECT_EQ(TIniFile(path()).ReadString("Optionen", "Lastfile", "-"), "-");
    EXPECT_FALSE(TIniFile(path()).ValueExists("optionen", "LASTFILE"));
    EXPECT_EQ(bytes(), "[Optionen]\nShowEmpf=0\n\n[Files]\nLastfile=/c.qto\n");

    write(twice);
    TIniFile(path()).WriteString("Optionen", "Lastfile", "/d.qto");
    EXPECT_EQ(bytes(), "[Optionen]\nLastfile=/d.qto\nShowEmpf=0\n\n[Files]\nLastfile=/c.qto\n");
    TIniFile(path()).DeleteKey("Optionen", "Lastfile");
    EXPECT_EQ(TIniFile(path()).ReadString("Optionen", "Lastfile", "-"), "-");
}

// Every write reaches the file at once; a new object sees it, the file is
// created by the first write, and other lines survive.
TEST_F(IniFileTest, WritesReachTheFileAtOnceAndKeepTheRest)
{
    EXPECT_EQ(TIniFile(path()).ReadString("Optionen", "Lastfile", "default"), "default");
    {
        TIniFile ini(path());
        ini.WriteString("Optionen", "Lastfile", "/x.qto");
        EXPECT_EQ(TIniFile(path()).ReadString("Optionen", "Lastfile", QString()), "/x.qto");
        ini.WriteInteger("Optionen", "hcInfo0", 55);
        ini.WriteString("Files", "Name1", "/y.qto");
    }
    EXPECT_EQ(bytes(), "[Optionen]\nLastfile=/x.qto\nhcInfo0=55\n\n[Files]\nName1=/y.qto\n");

    write("; Kommentar\n[A]\nk=1\n\n[B]\nx=2\n");
    TIniFile(path()).WriteString("A", "neu", "3");
    EXPECT_EQ(bytes(), "; Kommentar\n[A]\nk=1\nneu=3\n\n[B]\nx=2\n");
}

// The currency symbol is kept in Windows-1252: its bytes pass unchanged.
TEST_F(IniFileTest, BytesPassUnchanged)
{
    TIniFile(path()).WriteBytes("Optionen", "Waehrung", QByteArray("\x80", 1));
    EXPECT_EQ(bytes(), QByteArray("[Optionen]\nWaehrung=\x80\n"));
    EXPECT_EQ(TIniFile(path()).ReadBytes("Optionen", "Waehrung"), QByteArray("\x80", 1));
}

// A line break in a value, a key or a section would make the lines after
// it sections and keys of their own: such a write is refused with a
// message naming the entry, and the file stays as it was. A byte 0x85
// ("…" in Windows-1252) is no line break.
TEST_F(IniFileTest, NoWriteBreaksTheFilesLines)
{
    struct Case
    {
        const char *name;
        QString section, key;
        std::optional<QString> text;     // WriteString
        std::optional<QByteArray> bytes; // WriteBytes
    };
    const QString belege = QStringLiteral("/tmp/Belege");
    const Case cases[] = {
        {"a section of its own", "Verzeichnisse", "Belege", belege + "\n[Design]\nMenu=OfficeXP", {}},
        {"CR", "Verzeichnisse", "Belege", belege + "\rMenu=OfficeXP", {}},
        {"CR LF at the end", "Verzeichnisse", "Belege", belege + "\r\n", {}},
        {"NEL", "Verzeichnisse", "Belege", belege + QChar(0x0085), {}},
        {"line separator", "Verzeichnisse", "Belege", belege + QChar(0x2028), {}},
        {"paragraph separator", "Verzeichnisse", "Belege", belege + QChar(0x2029), {}},
        {"bytes with LF", "Optionen", "Waehrung", {}, QByteArray("\x80\n[Design]")},
        {"bytes with CR", "Optionen", "Waehrung", {}, QByteArray("\x80\r")},
        {"in the key", "Verzeichnisse", "Bel\nege", belege, {}},
        {"in the section", "Verzeich\nnisse", "Belege", belege, {}},
    };
    const QByteArray before = "[Verzeichnisse]\nBelege=/alt\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(before);
        TIniFile ini(path());
        try {
            if (c.text)
                ini.WriteString(c.section, c.key, *c.text);
            else
                ini.WriteBytes(c.section, c.key, *c.bytes);
            ADD_FAILURE() << "written";
        } catch (const AppError &error) {
            EXPECT_TRUE(error.message().contains("„" + c.key + "“ im Abschnitt „" + c.section + "“"))
                << error.what();
            EXPECT_TRUE(error.message().contains("Zeilenumbruch")) << error.what();
        }
        EXPECT_EQ(bytes(), before);
        // The object goes on as it was.
        ini.WriteString("Verzeichnisse", "Belege", belege);
        EXPECT_EQ(bytes(), "[Verzeichnisse]\nBelege=/tmp/Belege\n");
    }
    EXPECT_FALSE(TIniFile(path()).ValueExists("Design", "Menu"));

    TIniFile(path()).WriteBytes("Optionen", "Waehrung", QByteArray("\x85", 1));
    EXPECT_EQ(TIniFile(path()).ReadBytes("Optionen", "Waehrung"), QByteArray("\x85", 1));
}

// A failed write raises FileError and leaves what was there.
TEST_F(IniFileTest, FailedWritesRaiseAndDestroyNothing)
{
    TIniFile inMissingFolder(env.root() + QStringLiteral("/no/such/folder/x.cfg"));
    EXPECT_THROW(inMissingFolder.WriteString("S", "K", "v"), FileError);

    // A name that cannot be read (here a folder) reads as defaults, and a
    // write does not replace what it could not read.
    QDir().mkpath(path());
    TIniFile unreadable(path());
    EXPECT_EQ(unreadable.ReadString("S", "K", "default"), "default");
    EXPECT_THROW(unreadable.WriteString("S", "K", "v"), FileError);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// Another program has written the file since this object read it: a write
// changes its own key only and keeps the other program's. Once the object
// wrote back the lines it had read, and the other program's keys were gone.
TEST_F(IniFileTest, AWriteKeepsWhatAnotherProgramWroteSinceTheRead)
{
    write("[Optionen]\nhcInfo0=50\n");
    TIniFile ini(path());
    write("[Optionen]\nhcInfo0=50\nhcInfo1=80\n[Files]\nName1=/b.qto\n");
    ini.WriteInteger("Optionen", "hcInfo0", 60);
    EXPECT_EQ(bytes(), "[Optionen]\nhcInfo0=60\nhcInfo1=80\n[Files]\nName1=/b.qto\n");
}

// Writing only what changed, as a window stores its state when it closes:
// a value as the program last read or wrote it is left out, since the
// program has not changed it and would put back an older value over one
// that another program has set since. A value it has changed is written;
// so is every value when the object writes always.
TEST_F(IniFileTest, WhenChangedAValueLeftAsItWasSeenIsNotWrittenBack)
{
    write("[Drucken]\nActivePrinter=A\n");
    EXPECT_EQ(TIniFile(path()).ReadString("Drucken", "ActivePrinter", ""), "A");
    write("[Drucken]\nActivePrinter=B\n");
    TIniFile(path(), TIniWrites::WhenChanged).WriteString("Drucken", "ActivePrinter", "A");
    EXPECT_EQ(bytes(), "[Drucken]\nActivePrinter=B\n");

    TIniFile(path(), TIniWrites::WhenChanged).WriteString("Drucken", "ActivePrinter", "C");
    EXPECT_EQ(bytes(), "[Drucken]\nActivePrinter=C\n");
    write("[Drucken]\n");
    TIniFile(path(), TIniWrites::WhenChanged).WriteString("Drucken", "ActivePrinter", "C");
    EXPECT_EQ(bytes(), "[Drucken]\n");
    TIniFile(path()).WriteString("Drucken", "ActivePrinter", "C");
    EXPECT_EQ(bytes(), "[Drucken]\nActivePrinter=C\n");
}

// Two programs writing the file at once never lose each other's keys: each
// write reads the file anew and replaces it under the file's lock. Once a
// write put back the lines its object had read, without the keys the
// other program had written since.
TEST_F(IniFileTest, TwoProgramsWritingAtOnceKeepEachOthersKeys)
{
    write("[Anfang]\nda=1\n");
    constexpr int keys = 40;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        if (children[p] == 0) {
            for (int k = 0; k < keys; ++k) {
                TIniFile ini(path());
                ini.WriteInteger(QStringLiteral("Programm%1").arg(p), QStringLiteral("k%1").arg(k), k);
            }
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("Anfang", "da", 0), 1);
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < keys; ++k)
            EXPECT_EQ(ini.ReadInteger(QStringLiteral("Programm%1").arg(p), QStringLiteral("k%1").arg(k), -1), k)
                << "program " << p << ", key " << k;
    EXPECT_FALSE(QFileInfo::exists(env.root() + "/.settings.cfg.lock"));
}
