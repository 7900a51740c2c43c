/*
 * Checks the shared state that InitGlobals sets up, the build stamp format, that ResetGlobals
 * forgets what the balance pass and the booking lists keep, and how SaveDataFile chooses a name.
 * Each test first creates a TestEnvironment, then calls InitUtils before InitGlobals. The save
 * tests give DataList a fresh empty table, answer the file dialog through ScriptedDialogs, and
 * collect window captions through SetMainCaption.
 */
#include "data/Globals.h"

#include "app/Utils.h"
#include "bookings/Balance.h"
#include "bookings/BelegLists.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/qv_csv.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <utility>

#include <gtest/gtest.h>

TEST(Globals, InitGlobalsSetsTheSharedState)
{
    TestEnvironment env;
    InitUtils();
    InitGlobals();

    // The field names are joined by QChar(1), the same field separator the tables in these tests
    // are built with.
    EXPECT_EQ(DefaultFieldList.split(QChar(1)),
              QStringList({"Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt",
                           "MWStProz", "Bestand", "ID", "EUER", "AfA", "Splittbuchung", "Datalink",
                           "Bildliste", "Empfaenger"}));

    const QStringList categories = EuerCategories.split('#');
    ASSERT_EQ(categories.size(), 34);
    EXPECT_EQ(categories.first(), "01 BAG-P Berufsgruppen § 3 Nr. 26/a ESTG");
    EXPECT_EQ(categories.at(20), "21 Übrige Schuldzinsen");
    EXPECT_EQ(categories.last(), "34 Mindestens abziehbare Kraftfahrzeugskosten");
    // Each category begins with its two-digit number and a space; the entry at index 20, for
    // example, begins with "21 ".
    for (int i = 0; i < 34; ++i)
        EXPECT_TRUE(categories.at(i).startsWith(ZeroPad2(i + 1) + " ")) << i;

    const QStringList lines = EuerLines.split('#');
    // EuerLines has one entry more than there are categories; an entry holds one number or two
    // separated by a comma, as "46" and "47,183" show.
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines.first(), "21,190");
    EXPECT_EQ(lines.at(23), "46");
    EXPECT_EQ(lines.at(24), "47,183");
    EXPECT_EQ(lines.last(), "57,199");

    EXPECT_EQ(CurrencySymbol, QString(QChar(0x20AC)));
    ASSERT_NE(SortIndex, nullptr);
    ASSERT_NE(KatList, nullptr);
    ASSERT_NE(EmpfaengerList, nullptr);
    EXPECT_TRUE(EmpfaengerList->isEmpty());
    // LastDate is set to the current time when InitGlobals runs, so it lies within a minute of
    // now.
    EXPECT_LE(qAbs(LastDate.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}, \\d\\d:\\d\\d:\\d\\d$").match(BuildStamp).hasMatch())
        << BuildStamp.toStdString();

    EXPECT_EQ(ProgDataDir, AppConfigDir);
    EXPECT_EQ(DocumentsDir, env.home() + "/Dokumente/Quittoria");
    EXPECT_TRUE(QFileInfo(DocumentsDir).isDir());
    EXPECT_TRUE(QFileInfo(ProgDataDir).isDir());
}

TEST(Globals, BuildStampFromTheCompilersDateAndTime)
{
    // The input has the shape of the compiler's date and time: the day is padded with a space, and
    // it comes out zero-padded, so "Mar  6 2011" gives "06.03.2011".
    EXPECT_EQ(FormatBuildStamp("Mar  6 2011", "21:59:20"), "06.03.2011, 21:59:20");
    EXPECT_EQ(FormatBuildStamp("Dec 31 1999", "00:00:01"), "31.12.1999, 00:00:01");
    EXPECT_EQ(FormatBuildStamp("Jan 15 2024", "09:05:00"), "15.01.2024, 09:05:00");
}

// A reset also forgets what the work on the rows keeps from one call to
// the next, as a fresh process has nothing of it: the balance pass's date
// order and states, the booking dialog's lists (which read no table while
// there is none).
TEST(Globals, ResetGlobalsForgetsWhatThePassesKeep)
{
    TestEnvironment env;
    InitUtils();
    InitGlobals();
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFieldList);
    // SetValue writes into row 0, so that row must exist before the loop.
    table.Data.append(QString());
    for (const auto &[name, value] : {std::pair<const char *, const char *>{"Datum", "15.03.2011"},
                                      {"Aus", "10,00"}, {"Kategorie", "Büro"}, {"ID", "7"}, {"Beleg", "3"}})
        table.SetValue(name, value, 0);
    // The rollback puts the previous DataList back when the test ends, even though the pointer is
    // cleared by hand below.
    const QScopedValueRollback<TcsvList *> dataList(DataList, &table);
    FillSortIndex(*SortIndex, table, "Datum");
    CalcMoney(QString(), 0, QDateTime(QDate(2011, 3, 25), QTime(10, 30)));
    ASSERT_EQ(BelegLists().Kategorien(), QStringList{"Büro"});
    // These asserts show there is kept state for the reset to forget.
    ASSERT_TRUE(BalancePassesKept());

    // As before start-up creates the table.
    DataList = nullptr;
    ResetGlobals();
    EXPECT_FALSE(BalancePassesKept());
    EXPECT_TRUE(BelegLists().Kategorien().isEmpty());
    EXPECT_FALSE(BelegLists().MaxID());
    EXPECT_EQ(BelegLists().NextBelegNr(), 1);
    EXPECT_FALSE(BelegLists().Completion().Complete("Bü"));
}

namespace {

class SaveDataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitUtils();
        InitGlobals();
        // Replaces any table left by an earlier test with an empty table that has the default
        // header.
        delete DataList;
        DataList = new TcsvList(QChar(1), QChar(8));
        DataList->NewFile(DefaultFieldList);
        SetMainCaption = [this](const QString &caption) { captions << caption; };
    }
    // The caption callback captures this fixture, so it is cleared before the fixture and its
    // captions list are gone.
    void TearDown() override { SetMainCaption = nullptr; }

    TestEnvironment env;
    ScriptedDialogs dialogs;
    QStringList captions;
};

} // namespace

TEST_F(SaveDataFileTest, SavesUnderTheGivenName)
{
    CurrentFileName = env.root() + "/a.qto";
    EXPECT_TRUE(SaveDataFile(CurrentFileName));
    EXPECT_TRUE(QFileInfo::exists(CurrentFileName));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(captions.isEmpty());
}

// Without a name the save dialog asks for one; the chosen name gets the
// extension .qto and names the window.
TEST_F(SaveDataFileTest, AsksForANameFirst)
{
    // Both an empty name and "unbenannt" count as having no name.
    for (const QString &before : {QString(), QStringLiteral("unbenannt")}) {
        CurrentFileName = before;
        const QString chosen = env.root() + "/kasse.txt";
        // The answer's extension .txt is replaced by .qto, and no file is written under the
        // answered name.
        dialogs.fileAnswers << chosen;
        EXPECT_TRUE(SaveDataFile(before));
        EXPECT_EQ(dialogs.lastFilter, "Quittoria (*.qto)|*.qto");
        EXPECT_EQ(dialogs.lastInitialDir, DocumentsDir);
        EXPECT_EQ(CurrentFileName, env.root() + "/kasse.qto");
        EXPECT_TRUE(QFileInfo::exists(CurrentFileName));
        EXPECT_FALSE(QFileInfo::exists(chosen));
        ASSERT_FALSE(captions.isEmpty());
        EXPECT_EQ(captions.last(), "EÜR - Quittoria 2011 - " + env.root() + "/kasse.qto");
        // Removed so the next pass starts without the file.
        QFile::remove(CurrentFileName);
    }

    // A name without an extension gets it; a dot in a folder name is no extension.
    CurrentFileName.clear();
    // Only the last path part can carry an extension, so ".2" in the folder name stays and ".qto"
    // is appended.
    dialogs.fileAnswers << env.root() + "/v1.2/kasse";
    QDir().mkpath(env.root() + "/v1.2");
    EXPECT_TRUE(SaveDataFile(QString()));
    EXPECT_EQ(CurrentFileName, env.root() + "/v1.2/kasse.qto");
}

TEST_F(SaveDataFileTest, CancelledDialogWritesNothing)
{
    CurrentFileName.clear();
    // An empty answer stands for a cancelled dialog.
    dialogs.fileAnswers << QString();
    EXPECT_FALSE(SaveDataFile(QString()));
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_TRUE(captions.isEmpty());
    // Nothing is written into DocumentsDir, the dialog's starting folder.
    EXPECT_TRUE(QDir(DocumentsDir).isEmpty());
}
