// A data file that another program changes while the window has it open (a
// copy of the program started anyway, a sync tool bringing in another
// computer's version): no save of the window writes over it unread. The
// change just made stays in the window, which says so, and "Speichern
// unter..." keeps it in another file. Once the next booking's save removed
// whatever the other program had stored.
#include "tests/bookings/SplitFixture.h"

#include "data/Errors.h"

#include <QAction>
#include <QFile>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ChangedFileTest : public SplitFixture
{
protected:
    static QStringList bookings()
    {
        return {row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Porto"}, {"Aus", "10,00"},
                     {"ID", "2"}}),
                row({{"Beleg", "2"}, {"Datum", "10.02.2011"}, {"Buchungstext", "Bahn"}, {"Aus", "5,50"},
                     {"ID", "3"}})};
    }

    void book(const QString &Text)
    {
        answer<Tf_Beleg>([Text](Tf_Beleg *f) {
            QTest::keyClicks(f->edBuchung, Text);
            QTest::keyClicks(f->edBetrag, "1");
            QTest::mouseClick(f->bnOK, Qt::LeftButton);
        });
        QTest::mouseClick(window()->sbOut, Qt::LeftButton);
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no booking dialog";
    }

    static QStringList texts(const QStringList &Rows)
    {
        QStringList result;
        for (const QString &r : Rows)
            result << DataList->GetLineValue(r, "Buchungstext");
        return result;
    }

    QString changedMessage() const { return FileError::changedOnDisk(dataFile()).message(); }
};

} // namespace

// Whatever saves the table, a new booking, a split booking or a deletion,
// stores nothing over the changed file: the window shows why, the change
// stays in the table and the list, and the next booking is refused the
// same way. "Speichern unter..." writes everything into another file, which
// the window goes on with.
TEST_F(ChangedFileTest, AChangeOverAFileChangedElsewhereStaysInTheWindow)
{
    const struct
    {
        const char *what;
        std::function<void()> change;
        QStringList texts; // of the table afterwards
    } cases[] = {
        {"a booking", [this] { book("Eins"); }, {"Porto", "Bahn", "Eins"}},
        {"a split booking",
         [this] {
             answer<Tf_Splittbuchung>([this](Tf_Splittbuchung *d) {
                 fillHead(d, "3,00");
                 addPart(d, {"A", "Büro", "1,00"});
                 addPart(d, {"B", "Büro", "2,00"});
                 d->bnOK->click();
             });
             window()->bnSplittbuchungClick();
         },
         {"Porto", "Bahn", "Einkauf"}},
        {"a deletion",
         [this] {
             selectRow(0);
             dialogs.boxAnswers << mrYes;
             QTest::mouseClick(window()->sbDelete, Qt::LeftButton);
         },
         {"Bahn"}},
    };
    const QString kept = documents() + "/Gerettet.qto";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // As on a first start: the case before stored its last file.
        writeSettings("");
        QFile::remove(kept);
        start(bookings());
        dialogs.shown.clear();
        // Another program's version: one booking more.
        writeDataFile(dataFile(), bookings() << row({{"Beleg", "3"}, {"Datum", "10.03.2011"},
                                                     {"Buchungstext", "Fremd"}, {"Aus", "7,00"}, {"ID", "9"}}));
        const QByteArray theirs = TestEnvironment::readFile(dataFile());

        c.change();
        EXPECT_EQ(dialogs.errors(), QStringList{changedMessage()});
        EXPECT_EQ(texts(DataList->Data), c.texts);
        EXPECT_EQ(window()->sgBill->RowCount(), qMax(SortIndex->Count(), 1));
        EXPECT_EQ(TestEnvironment::readFile(dataFile()), theirs);

        // The next save is refused as well.
        dialogs.shown.clear();
        book("Zwei");
        EXPECT_EQ(dialogs.errors(), QStringList{changedMessage()});
        EXPECT_EQ(texts(DataList->Data), (c.texts + QStringList{"Zwei"}));
        EXPECT_EQ(TestEnvironment::readFile(dataFile()), theirs);

        // Kept in another file, and the window goes on there.
        dialogs.shown.clear();
        dialogs.fileAnswers << kept;
        window()->Speichernunter1->trigger();
        book("Drei");
        EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
        EXPECT_EQ(CurrentFileName, kept);
        EXPECT_EQ(texts(fileRows(kept)), (c.texts + QStringList{"Zwei", "Drei"}));
        EXPECT_EQ(TestEnvironment::readFile(dataFile()), theirs);
        stopProgram();
    }
}

// The file the window started with did not exist yet, and another program
// has made one there since: the first booking does not replace it.
TEST_F(ChangedFileTest, AFileMadeElsewhereAfterAnEmptyStartIsKept)
{
    startProgram();
    ASSERT_EQ(CurrentFileName, dataFile());
    writeDataFile(dataFile(), bookings());
    const QByteArray theirs = TestEnvironment::readFile(dataFile());
    book("Eins");
    EXPECT_EQ(dialogs.errors(), QStringList{changedMessage()});
    EXPECT_EQ(texts(DataList->Data), QStringList{"Eins"});
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), theirs);
}
