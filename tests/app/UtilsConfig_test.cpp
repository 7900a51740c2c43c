/*
 * Tests the settings helpers and the version-record parser. The settings tests build a
 * TestEnvironment, call InitUtils, and then write and read values back through the Ini* functions.
 * The version tests feed ParseVersionInfo records whose tokens are joined by QChar(1). They check
 * which fields of TFileVersionInfo and the global VersionNumber each record changes.
 */
#include "app/UtilsConfig.h"

#include "app/Utils.h"
#include "data/Errors.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

TEST(UtilsConfig, SettingsFileValues)
{
    // The environment is created before InitUtils, an order both settings tests keep.
    TestEnvironment env;
    InitUtils();
    IniWriteString("Optionen", "Lastfile", "/a.qto");
    IniWriteInteger("Optionen", "hcInfo3", 210);
    IniWriteBool("Sort", "DownSort", false);
    // Section and key are matched regardless of case: "optionen"/"lastfile" finds what was stored
    // under "Optionen"/"Lastfile".
    EXPECT_EQ(IniReadString("optionen", "lastfile", "x"), "/a.qto");
    EXPECT_EQ(IniReadInteger("Optionen", "hcInfo3", 0), 210);
    EXPECT_FALSE(IniReadBool("Sort", "DownSort", true));
    EXPECT_EQ(IniReadString("Optionen", "Missing", "x"), "x");
    // An empty section or key gives the empty text, not the default.
    EXPECT_EQ(IniReadString("", "Lastfile", "x"), "");
    EXPECT_EQ(IniReadString("Optionen", "", "x"), "");
}

TEST(UtilsConfig, OtherFileInTheSettingsFolder)
{
    TestEnvironment env;
    InitUtils();
    IniWriteStringIn("extra.ini", "S", "K", "v");
    // The extra file is expected beside AppConfigFile, and its whole content is the single written
    // section and key.
    const QString extra = QFileInfo(AppConfigFile).path() + QStringLiteral("/extra.ini");
    EXPECT_EQ(TestEnvironment::readFile(extra), "[S]\nK=v\n");
    EXPECT_EQ(IniReadStringIn("extra.ini", "s", "k", "x"), "v");
    EXPECT_EQ(IniReadStringIn("", "S", "K", "x"), "");

    // Writes with an empty section or an empty file name are dropped, as the unchanged bytes of
    // extra.ini afterwards show.
    IniWriteStringIn("extra.ini", "", "K", "w");
    IniWriteStringIn("", "S", "K", "w");
    EXPECT_EQ(TestEnvironment::readFile(extra), "[S]\nK=v\n");
}

namespace {

// Joins tokens with QChar(1), the separator between a version record's tokens.
QString record(const QStringList &tokens)
{
    return tokens.join(QChar(1));
}

} // namespace

TEST(UtilsConfig, VersionRecords)
{
    const TFileVersionInfo before{"a", "b", "c", "d", "e", "f", "g"};
    // ParseVersionInfo writes the global VersionNumber, so the rollback restores its old value
    // when the test ends.
    const QScopedValueRollback<int> versionNumber(VersionNumber);

    // Three tokens: texts 1 and 2 set, 3, 4 and the number kept, 5 to 7 emptied.
    TFileVersionInfo info = before;
    VersionNumber = 42;
    EXPECT_TRUE(ParseVersionInfo(record({"@qv-VER@", "Quittoria", "2011"}), info));
    EXPECT_EQ(info.Text1, "Quittoria");
    EXPECT_EQ(info.Text2, "2011");
    EXPECT_EQ(info.Text3, "c");
    EXPECT_EQ(info.Text4, "d");
    EXPECT_EQ(VersionNumber, 42);
    EXPECT_EQ(info.Text5, "");
    EXPECT_EQ(info.Text6, "");
    EXPECT_EQ(info.Text7, "");

    // All nine tokens; a tenth is ignored, an empty number reads as 0.
    info = before;
    EXPECT_TRUE(ParseVersionInfo(record({"@qv-VER@", "1", "2", "3", "4", "", "5", "", "7", "x"}), info));
    EXPECT_EQ(VersionNumber, 0);
    EXPECT_EQ(info.Text4, "4");
    EXPECT_EQ(info.Text5, "5");
    EXPECT_EQ(info.Text6, "");
    EXPECT_EQ(info.Text7, "7");

    // Not a version record: false, nothing changed.
    for (const QString &line : {QString(), record({"@qv-ver@", "x"}), record({"x", "@qv-VER@"})}) {
        info = before;
        VersionNumber = 7;
        EXPECT_FALSE(ParseVersionInfo(line, info));
        EXPECT_EQ(info.Text1, "a");
        EXPECT_EQ(info.Text5, "e");
        EXPECT_EQ(VersionNumber, 7);
    }

    // A number that is no integer fails after texts 1 to 4 are set.
    info = before;
    // The sixth token, "x5", is the number; it throws after Text4 is set but before Text5 is
    // touched, leaving the info partly updated.
    EXPECT_THROW(ParseVersionInfo(record({"@qv-VER@", "1", "2", "3", "4", "x5"}), info), ConvertError);
    EXPECT_EQ(info.Text4, "4");
    EXPECT_EQ(info.Text5, "e");
}
