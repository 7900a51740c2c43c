#include "tests/bookings/BookingTable.h"

#include "bookings/Categories.h"
#include "bookings/KatList.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// A temporary world with a documents folder and a program folder, and a
// German collation for the list.
class CategoriesTest : public ::testing::Test
{
protected:
    CategoriesTest()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QDir().mkpath(env.documents());
        QDir().mkpath(app());
    }
    QString app() const { return env.root() + "/app"; }
    QString docs() const { return env.documents(); }
    QString stdKat() const { return docs() + "/StdKat.dat"; }
    TKatList list(const QStringList &entries) const
    {
        TKatList l;
        l.SetStrings(entries);
        return l;
    }

    TestEnvironment env;
};

} // namespace

// The first run copies the first seed file found; an existing category
// file is never replaced; KatVorgabe.dat in the documents folder is read
// but not copied.
TEST_F(CategoriesTest, LoadKatFileSeedingOrder)
{
    enum Place { CwdStdKat, AppStdKat, CwdVorgabe, AppVorgabe, DocsVorgabe, DocsStdKat };
    struct Case
    {
        const char *name;
        QList<Place> present;
        const char *loaded; // "" when the list keeps its content
        bool stdKatAfter;
    };
    const Case cases[] = {
        {"program folder default only", {AppVorgabe}, "AppVorgabe", true},
        {"working StdKat before program default", {CwdStdKat, AppVorgabe}, "CwdStdKat", true},
        {"program StdKat before working default", {AppStdKat, CwdVorgabe}, "AppStdKat", true},
        {"working before program folder", {CwdStdKat, AppStdKat}, "CwdStdKat", true},
        {"working default before program default", {CwdVorgabe, AppVorgabe}, "CwdVorgabe", true},
        {"documents fallback", {DocsVorgabe}, "DocsVorgabe", false},
        {"existing file wins", {DocsStdKat, CwdStdKat, DocsVorgabe}, "DocsStdKat", true},
        {"nothing anywhere", {}, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &dir : {env.cwd(), app(), docs()}) {
            for (const char *file : {"StdKat.dat", "Katvorgabe.dat", "KatVorgabe.dat"})
                QFile::remove(dir + "/" + file);
        }
        for (Place place : c.present) {
            const QString paths[] = {env.cwd() + "/StdKat.dat",  app() + "/StdKat.dat",
                                     env.cwd() + "/Katvorgabe.dat", app() + "/Katvorgabe.dat",
                                     docs() + "/KatVorgabe.dat", stdKat()};
            const char *names[] = {"CwdStdKat", "AppStdKat", "CwdVorgabe",
                                   "AppVorgabe", "DocsVorgabe", "DocsStdKat"};
            TestEnvironment::writeFile(paths[place], QByteArray(names[place]) + "\nB\xfcro\n");
        }

        TKatList kats = list({"Vorher"});
        EXPECT_EQ(LoadKatFile(kats, docs(), app()), stdKat());
        const QStringList expected = *c.loaded ? list({"Büro", c.loaded}).ToStringList()
                                               : QStringList{"Vorher"};
        EXPECT_EQ(kats.ToStringList(), expected);
        EXPECT_EQ(QFile::exists(stdKat()), c.stdKatAfter);
        EXPECT_FALSE(QFile::exists(docs() + "/Katvorgabe.dat"));
    }
}

TEST_F(CategoriesTest, FallbackIsWrittenAsStdKatOnSave)
{
    TestEnvironment::writeFile(docs() + "/KatVorgabe.dat", "Reise\n");
    TKatList kats;
    LoadKatFile(kats, docs(), app());
    const auto table = MakeTable({});
    SaveKatFile(kats, table.get(), docs());
    EXPECT_EQ(TestEnvironment::readFile(stdKat()), "Reise\n");
    EXPECT_EQ(TestEnvironment::readFile(docs() + "/KatVorgabe.dat"), "Reise\n");
}

TEST_F(CategoriesTest, CaseVariantsBlankLinesAndSplittbuchungLoadAsOneEntry)
{
    QFile::copy(FixturePath("kat_case_blank_split.dat"), stdKat());
    TKatList kats;
    LoadKatFile(kats, docs(), app());
    EXPECT_EQ(kats.ToStringList(), QStringList{"Büro"});

    // Blank and "Splittbuchung" after trimming go; another case stays.
    TKatList cleaned = list({" \t", " Splittbuchung\t", "SPLITTBUCHUNG", "Porto"});
    CleanKatList(cleaned);
    EXPECT_EQ(cleaned.ToStringList(), (QStringList{"Porto", "SPLITTBUCHUNG"}));
}

// The file holds the list's entries, then the categories the bookings use
// that the list lacks; Windows-1252 with a line feed after every line.
TEST_F(CategoriesTest, SaveKatFileAddsUsedCategories)
{
    TKatList kats = list({"Kfz:Benzin", "Büro", "Bank"});
    const auto table = MakeTable({{{"Kategorie", "Reise:Bahn"}},
                                  {{"Kategorie", "büro"}},
                                  {{"Kategorie", "Splittbuchung"}},
                                  {{"Buchungstext", "ohne Kategorie"}},
                                  {{"Kategorie", "Büro:Gebühren"}}});
    SaveKatFile(kats, table.get(), docs());
    EXPECT_EQ(TestEnvironment::readFile(stdKat()),
              "Bank\nB\xfcro\nKfz:Benzin\nReise:Bahn\nB\xfcro:Geb\xfchren\n");
    EXPECT_EQ(kats.ToStringList(),
              (QStringList{"Bank", "Büro", "Büro:Gebühren", "Kfz:Benzin", "Reise:Bahn"}));

    TKatList reread;
    LoadKatFile(reread, docs(), app());
    EXPECT_EQ(reread.ToStringList(), kats.ToStringList());

    // Without a table nothing is written.
    QFile::remove(stdKat());
    SaveKatFile(kats, nullptr, docs());
    EXPECT_FALSE(QFile::exists(stdKat()));
}

// Another window has saved the category file since this one read it: the
// save keeps that window's additions and removals and applies this
// window's own, the list becomes the merged list, and a category that a
// booking uses comes back all the same. Once the window's older list was
// written over the other's.
TEST_F(CategoriesTest, SaveMergesWithWhatAnotherWindowSavedMeanwhile)
{
    TestEnvironment::writeFile(stdKat(), "Bank\nB\xfcro\nKfz\nPorto\n");
    TKatList kats;
    LoadKatFile(kats, docs(), app());
    // The other window adds Reisen and deletes Bank and Kfz.
    TestEnvironment::writeFile(stdKat(), "B\xfcro\nPorto\nReisen\n");
    // This one adds Miete and deletes Porto; a booking uses Bank.
    kats.Add("Miete");
    kats.Delete(kats.IndexOf("Porto"));
    const auto table = MakeTable({{{"Kategorie", "Bank"}}});
    SaveKatFile(kats, table.get(), docs());
    EXPECT_EQ(TestEnvironment::readFile(stdKat()), "B\xfcro\nReisen\nMiete\nBank\n");
    EXPECT_EQ(kats.ToStringList(), (QStringList{"Bank", "Büro", "Miete", "Reisen"}));
}

TEST_F(CategoriesTest, AddUsedKats)
{
    TKatList kats = list({"Büro"});
    const auto table = MakeTable({{{"Kategorie", "BÜRO"}},
                                  {{"Kategorie", "Splittbuchung"}},
                                  {{"Kategorie", "Reise:Bahn"}},
                                  {}});
    AddUsedKats(kats, *table);
    EXPECT_EQ(kats.ToStringList(), (QStringList{"Büro", "Reise:Bahn"}));
}

TEST_F(CategoriesTest, TreeNodes)
{
    const TKatList kats = list({"Kfz:Benzin", "Büro", "Büro:Porto", "A", "A:B:C", "büro:Papier"});
    const QList<TKatNode> nodes = KatTreeNodes(kats);
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0].Main, "A");
    EXPECT_EQ(nodes[0].Subs, QStringList{"B"});
    EXPECT_EQ(nodes[1].Main, "Büro");
    // Kfz:Benzin has no main node and büro:Papier no node of exactly its
    // main name: both stay in the list, unshown.
    EXPECT_EQ(nodes[1].Subs, QStringList{"Porto"});
    EXPECT_EQ(KatTreePaths(nodes), (QStringList{"A", "A\\B", "Büro", "Büro\\Porto"}));
    EXPECT_EQ(KatPathToName("Büro\\Porto"), "Büro:Porto");
}

TEST_F(CategoriesTest, AddCommands)
{
    TKatList kats = list({"Porto", "Büro", "Büro:Papier"});
    EXPECT_EQ(AddMainKat(kats, "porto"), "");
    EXPECT_EQ(AddMainKat(kats, ""), "");
    EXPECT_EQ(AddMainKat(kats, "Reise"), "Reise");
    EXPECT_EQ(AddSubKat(kats, "Büro", ""), "");
    EXPECT_EQ(AddSubKat(kats, "Büro", "Toner"), "Büro\\Toner");
    // Held in another case: not added again; the typed path finds no node.
    EXPECT_EQ(AddSubKat(kats, "Büro", "papier"), "Büro\\papier");
    EXPECT_EQ(kats.ToStringList(),
              (QStringList{"Büro", "Büro:Papier", "Büro:Toner", "Porto", "Reise"}));
}

TEST_F(CategoriesTest, RenameCommands)
{
    TKatList kats = list({"A", "A:B:C", "Bank", "Bank:Gebühren", "Privatbank:Zinsen",
                          "Privat Bank:Zinsen", "Konto:Zinsen", "Büro:Porto"});
    // The node B shown from A:B:C: the list holds no A:B, so nothing goes.
    EXPECT_EQ(RenameSubKat(kats, "A", "B", "X"), "A\\X");
    EXPECT_EQ(RenameSubKat(kats, "Büro", "Porto", "Briefe"), "Büro\\Briefe");
    EXPECT_EQ(RenameSubKat(kats, "Büro", "Briefe", ""), "");
    EXPECT_EQ(RenameMainKat(kats, "Bank", "Konto"), "Konto");
    EXPECT_EQ(RenameMainKat(kats, "Konto", ""), "");
    EXPECT_EQ(kats.ToStringList(),
              (QStringList{"A", "A:B:C", "A:X", "Büro:Briefe", "Konto", "Konto:Gebühren",
                           "Konto:Zinsen", "Privat Bank:Zinsen", "Privatbank:Zinsen"}));
}

TEST_F(CategoriesTest, RenamedCategoryInUseComesBackOnSave)
{
    TKatList kats = list({"Büro", "Büro:Porto"});
    const auto table = MakeTable({{{"Kategorie", "Büro:Porto"}}});
    RenameSubKat(kats, "Büro", "Porto", "Briefe");
    SaveKatFile(kats, table.get(), docs());
    EXPECT_EQ(kats.ToStringList(), (QStringList{"Büro", "Büro:Briefe", "Büro:Porto"}));
    EXPECT_EQ(TestEnvironment::readFile(stdKat()), "B\xfcro\nB\xfcro:Briefe\nB\xfcro:Porto\n");
}

TEST_F(CategoriesTest, KatInKonten)
{
    struct Case
    {
        const char *kategorie;
        const char *name;
        bool used;
    };
    const Case cases[] = {
        {"Bank:Gebühren", "Bank", true},
        {"Bank:Gebühren", "Bank:Gebühren", true},
        {" Bank :Gebühren", "Bank", true}, // the main part is trimmed
        {"Bank:Gebühren:Extra", "Bank:Gebühren", false},
        {"bank:Gebühren", "Bank", false}, // exact case
        {"Privat Bank:Zinsen", "Bank", false},
        {"Bank", "Bank", true},
        {"Splittbuchung", "Reise:Bahn", false},
    };
    for (const Case &c : cases) {
        const auto table = MakeTable({{{"Kategorie", c.kategorie}}});
        EXPECT_EQ(KatInKonten(*table, c.name), c.used) << c.kategorie << " / " << c.name;
    }
}

TEST_F(CategoriesTest, DeleteCommand)
{
    const QStringList entries = {"Bank", "Bank:Gebühren", "Bank:Zinsen", "Privat Bank:Zinsen",
                                 "Privatbank:Zinsen", "Reise", "Reise:Bahn"};

    TKatList inUse = list(entries);
    const auto used = MakeTable({{{"Kategorie", "Bank:Gebühren"}}});
    EXPECT_EQ(DeleteKat(inUse, used.get(), "Bank"), TKatDeleteResult::InUse);
    EXPECT_EQ(inUse.ToStringList(), list(entries).ToStringList());
    EXPECT_EQ(KatInUseMessage("Bank"),
              "Die Kategorie \r\rBank\r\rkann nicht gelöscht werden, da sie noch in Buchungen "
              "vorhanden ist. Versehen Sie zunächst diese Buchungen mit anderen Kategorien.");

    // Reise:Bahn is used only inside the parts of a split booking.
    const auto split = MakeTable({{{"Kategorie", "Splittbuchung"},
                                   {"Splittbuchung",
                                    QStringList{"Fahrt", "Reise:Bahn", "10,00", "9,35", "0,65",
                                                "7", "", ""}
                                        .join(QChar(5))}}});
    TKatList kats = list(entries);
    EXPECT_EQ(DeleteKat(kats, split.get(), "Reise:Bahn"), TKatDeleteResult::Deleted);
    EXPECT_EQ(DeleteKat(kats, split.get(), "Bank"), TKatDeleteResult::Deleted);
    EXPECT_EQ(kats.ToStringList(),
              (QStringList{"Privat Bank:Zinsen", "Privatbank:Zinsen", "Reise"}));
    SaveKatFile(kats, split.get(), docs());
    EXPECT_EQ(TestEnvironment::readFile(stdKat()), "Privat Bank:Zinsen\nPrivatbank:Zinsen\nReise\n");
}

// The default list that comes beside the program: Windows-1252, and every
// sub category has its main category, so the tree shows all of it.
TEST_F(CategoriesTest, SeedFileBesideTheProgram)
{
    QFile::copy(QStringLiteral(QUITTORIA_FIXTURES "/../../resources/app/Katvorgabe.dat"),
                app() + "/Katvorgabe.dat");
    TKatList kats;
    LoadKatFile(kats, docs(), app());
    EXPECT_GE(kats.Count(), 30);
    EXPECT_TRUE(kats.Contains("Büro:Porto"));
    EXPECT_TRUE(kats.Contains("Reisekosten:Übernachtung"));
    EXPECT_EQ(KatTreePaths(KatTreeNodes(kats)).size(), kats.Count());
}
