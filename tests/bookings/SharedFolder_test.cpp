// Saving bookings through the real windows where the file system is hard:
// amounts that are no number as typed, and a data file in a shared folder
// that refuses new files.
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/Unprivileged.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SharedFolderTest : public MainWindowFixture
{
protected:
    QString dataFile() const { return documents() + "/Quittoria.qto"; }

    void start()
    {
        writeDataFile(dataFile(), {row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Aus", "1,00"}, {"ID", "2"}})});
        startProgram();
        MaxBookingID = 2;
    }

    // "Ausgabe buchen...": the booking dialog, typed into by Fill.
    void bookNew(std::function<void(Tf_Beleg *)> Fill)
    {
        AnswerModal<Tf_Beleg>(dialogs, "booking dialog", std::move(Fill));
        QTest::mouseClick(window()->sbOut, Qt::LeftButton);
        EXPECT_TRUE(dialogs.modalAnswers.isEmpty()) << "no dialog opened";
    }

    static void porto(Tf_Beleg *f, const QString &Betrag)
    {
        QTest::keyClicks(f->edBuchung, "Porto");
        QTest::keyClicks(f->edBetrag, Betrag);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
    }

    QStringList fileRows() const
    {
        TcsvList onDisk(QChar(1), QChar(8));
        EXPECT_TRUE(onDisk.LoadFromFile(dataFile(), DefaultFieldList));
        return onDisk.Data;
    }
};

} // namespace

// An amount beyond what the arithmetic keeps to the cent is no number, as
// typed: once "1e400" was booked, and the balance then wrote "-inf".
TEST_F(SharedFolderTest, AnAmountBeyondTheCentIsNoNumber)
{
    start();
    const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
    bookNew([this](Tf_Beleg *f) {
        porto(f, "1e400");
        EXPECT_EQ(dialogs.errors(), QStringList{"„1e400“ ist keine gültige Zahl."});
        EXPECT_TRUE(f->isVisible());
        f->reject();
    });
    EXPECT_EQ(DataList->Data.size(), 1);
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), fileBefore);
}

// A data file that may be written, in a folder where no new file may be
// created: the booking is saved all the same, in place, after a copy of the
// old file went into the program's own folder. Once it stayed in memory
// only, with a message that blamed a file that "kann nicht angelegt werden".
TEST_F(SharedFolderTest, ABookingInAFolderThatRefusesNewFilesIsSaved)
{
    start();
    for (const QString &folder : {env.root(), env.home(), env.home() + "/Dokumente", env.config()})
        ASSERT_TRUE(SetMode(folder, 0755));
    ASSERT_TRUE(SetMode(AppConfigDir, 0777));
    ASSERT_TRUE(SetMode(dataFile(), 0666));
    ASSERT_TRUE(SetMode(documents(), 0555));
    {
        AsUnprivilegedUser user;
        if (!user.PermissionsApply()) {
            SetMode(documents(), 0755);
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        }
        bookNew([](Tf_Beleg *f) { porto(f, "5"); });
    }
    ASSERT_TRUE(SetMode(documents(), 0755));
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
    ASSERT_EQ(DataList->Data.size(), 2);
    const QStringList rows = fileRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(DataList->GetLineValue(rows.last(), "Buchungstext"), "Porto");
    EXPECT_EQ(DataList->GetLineValue(rows.last(), "Aus"), "5,00");

    // The copy is a whole data file: the file as it was before the last save.
    TcsvList copy(QChar(1), QChar(8));
    ASSERT_TRUE(copy.LoadFromFile(IncludeTrailingSlash(AppConfigDir) + "Quittoria.qto", DefaultFieldList));
    ASSERT_FALSE(copy.Data.isEmpty());
    EXPECT_EQ(copy.GetValue("Beleg", 0), "1");
}
