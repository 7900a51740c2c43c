#include "bookings/Payees.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

class PayeesTest : public ::testing::Test
{
protected:
    PayeesTest()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QDir().mkpath(env.documents());
    }
    QString docs() const { return env.documents(); }
    QString file() const { return docs() + "/Empfaenger.dat"; }

    TestEnvironment env;
};

} // namespace

TEST_F(PayeesTest, FirstRunCopiesFromTheWorkingFolderOnly)
{
    QStringList payees{"Vorher"};
    EXPECT_EQ(LoadPayeeFile(payees, docs()), "");
    EXPECT_EQ(payees, QStringList{"Vorher"});

    TestEnvironment::writeFile(env.cwd() + "/Empfaenger.dat", "Post\r\nM\xfcller\rBahn");
    EXPECT_EQ(LoadPayeeFile(payees, docs()), file());
    EXPECT_EQ(payees, (QStringList{"Post", "Müller", "Bahn"}));
    EXPECT_EQ(TestEnvironment::readFile(file()), "Post\r\nM\xfcller\rBahn");

    // An existing file is not replaced by the working folder's.
    TestEnvironment::writeFile(env.cwd() + "/Empfaenger.dat", "Andere\n");
    LoadPayeeFile(payees, docs());
    EXPECT_EQ(payees.size(), 3);
}

// Names are not sorted or cleaned on reading; a name listed twice stays
// twice, and deleting one leaves the other.
TEST_F(PayeesTest, DuplicateNameInTheFile)
{
    QFile::copy(FixturePath("payees_duplicate.dat"), file());
    QStringList payees;
    LoadPayeeFile(payees, docs());
    EXPECT_EQ(payees, (QStringList{"Meier", "Müller", "", "Meier"}));

    QStringList items = SortedPayees(payees);
    EXPECT_EQ(items, (QStringList{"", "Meier", "Meier", "Müller"}));
    EXPECT_TRUE(DeletePayee(items, 1));
    EXPECT_FALSE(DeletePayee(items, 3));
    payees = items;
    SavePayeeFile(payees, docs());
    EXPECT_EQ(TestEnvironment::readFile(file()), "\nMeier\nM\xfcller\n");
}

TEST_F(PayeesTest, AddComparesWithoutCase)
{
    QStringList payees{"Müller", "Zeitungsverlag"};
    EXPECT_FALSE(AddPayee(payees, "müller"));
    EXPECT_FALSE(AddPayee(payees, "MÜLLER"));
    EXPECT_FALSE(AddPayee(payees, ""));
    EXPECT_TRUE(AddPayee(payees, "Muller")); // another letter, not another case
    EXPECT_EQ(IndexOfPayee(payees, "zeitungsverlag"), 1);
    EXPECT_EQ(IndexOfPayee(payees, "Post"), -1);
}

// A new payee goes to the end of the file; after a rename or a delete the
// file lists the payees sorted.
TEST_F(PayeesTest, FileOrderAfterAddRenameAndDelete)
{
    QStringList payees{"Zeitungsverlag", "Bahn"};
    ASSERT_TRUE(AddPayee(payees, "Büroladen"));
    SavePayeeFile(payees, docs());
    EXPECT_EQ(TestEnvironment::readFile(file()), "Zeitungsverlag\nBahn\nB\xfcroladen\n");

    QStringList items = SortedPayees(payees);
    EXPECT_EQ(items, (QStringList{"Bahn", "Büroladen", "Zeitungsverlag"}));
    EXPECT_EQ(RenamePayee(items, 2, "Apotheke"), 0);
    payees = items;
    SavePayeeFile(payees, docs());
    EXPECT_EQ(TestEnvironment::readFile(file()), "Apotheke\nBahn\nB\xfcroladen\n");

    items = SortedPayees(payees);
    EXPECT_TRUE(DeletePayee(items, 1));
    payees = items;
    SavePayeeFile(payees, docs());
    EXPECT_EQ(TestEnvironment::readFile(file()), "Apotheke\nB\xfcroladen\n");

    QStringList reread;
    LoadPayeeFile(reread, docs());
    EXPECT_EQ(reread, (QStringList{"Apotheke", "Büroladen"}));
}

TEST_F(PayeesTest, RenameEdgeCases)
{
    QStringList items{"Bahn", "Post"};
    EXPECT_EQ(RenamePayee(items, 0, ""), -1);
    EXPECT_EQ(RenamePayee(items, -1, "Neu"), -1);
    EXPECT_EQ(RenamePayee(items, 2, "Neu"), -1);
    EXPECT_EQ(items, (QStringList{"Bahn", "Post"}));
    // A name equal to another goes behind it.
    EXPECT_EQ(RenamePayee(items, 0, "post"), 1);
    EXPECT_EQ(items, (QStringList{"Post", "post"}));
}

TEST_F(PayeesTest, CharactersOutsideWindows1252AreDropped)
{
    SavePayeeFile({"Αθήνα Reisen", "Café"}, docs());
    EXPECT_EQ(TestEnvironment::readFile(file()), " Reisen\nCaf\xe9\n");
}

// Another window has saved the payee file since this one read it: the save
// keeps that window's additions and removals, applies this window's own,
// and answers the merged list, which the window takes. Once it wrote its
// older list over the other window's.
TEST_F(PayeesTest, SaveMergesWithWhatAnotherWindowSavedMeanwhile)
{
    TestEnvironment::writeFile(file(), "Bahn\nM\xfcller\nPost\n");
    QStringList payees;
    LoadPayeeFile(payees, docs());
    // The other window adds Meier and deletes Post.
    TestEnvironment::writeFile(file(), "Bahn\nM\xfcller\nMeier\n");
    // This one adds Wagner and deletes Bahn.
    ASSERT_TRUE(AddPayee(payees, "Wagner"));
    QStringList items = SortedPayees(payees);
    ASSERT_TRUE(DeletePayee(items, 0));
    payees = items;
    payees = SavePayeeFile(payees, docs());
    EXPECT_EQ(TestEnvironment::readFile(file()), "M\xfcller\nMeier\nWagner\n");
    EXPECT_EQ(payees, (QStringList{"Müller", "Meier", "Wagner"}));

    // Unchanged by others since, the file takes the list as it is.
    payees = SortedPayees(payees);
    EXPECT_EQ(SavePayeeFile(payees, docs()), payees);
    EXPECT_EQ(TestEnvironment::readFile(file()), "Meier\nM\xfcller\nWagner\n");

    // A file that has gone holds nothing to merge with: the list is
    // written whole, not as if every name had been deleted elsewhere.
    ASSERT_TRUE(QFile::remove(file()));
    EXPECT_EQ(SavePayeeFile(payees, docs()), payees);
    EXPECT_EQ(TestEnvironment::readFile(file()), "Meier\nM\xfcller\nWagner\n");
}

// Where there was no payee file at start, one that another window saved
// since keeps its names beside this window's.
TEST_F(PayeesTest, AFileAnotherWindowMadeAfterTheStartIsMergedWith)
{
    QStringList payees;
    EXPECT_EQ(LoadPayeeFile(payees, docs()), "");
    TestEnvironment::writeFile(file(), "Meier\n");
    ASSERT_TRUE(AddPayee(payees, "Wagner"));
    EXPECT_EQ(SavePayeeFile(payees, docs()), (QStringList{"Meier", "Wagner"}));
    EXPECT_EQ(TestEnvironment::readFile(file()), "Meier\nWagner\n");
}
