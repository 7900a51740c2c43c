// Saving bookings through the real windows where the file system is hard:
// amounts that are no number as typed, a data file in a shared folder that
// refuses new files, and one whose save there was killed halfway.
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "bookings/KatList.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/FileReplace.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/KilledSave.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/Unprivileged.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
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

    // Bookings enough for more than a MiB, the text of each marked with Mark.
    static QStringList manyBookings(const QString &Mark)
    {
        QStringList rows;
        for (int i = 1; i <= 3000; ++i)
            rows << row({{"Beleg", QString::number(i)},
                         {"Datum", "10.01.2011"},
                         {"Buchungstext", QStringLiteral("%1 %2 ").arg(Mark).arg(i) + QString(400, QLatin1Char('x'))},
                         {"Aus", "1,00"},
                         {"ID", QString::number(i + 1)}});
        return rows;
    }

    // Kills a save of File, which may be written, in documents() made to
    // refuse new files, halfway through writing Written; the folder then
    // still refuses them. False where that cannot be done: as root with no
    // unprivileged user to switch to.
    bool killSaveInSharedFolder(const QString &File, const QByteArray &Written)
    {
        EXPECT_TRUE(SetMode(File, 0666));
        EXPECT_TRUE(SetMode(documents(), 0555));
        if (SaveKilledMidWrite(File, Written, true))
            return true;
        SetMode(documents(), 0755);
        AsUnprivilegedUser user;
        EXPECT_FALSE(user.PermissionsApply()) << "the save was not killed in its write";
        return false;
    }

    QStringList fileRows() const
    {
        TcsvList onDisk(QChar(1), QChar(8));
        EXPECT_TRUE(onDisk.LoadFromFile(dataFile(), DefaultFieldList));
        return onDisk.Data;
    }
};

} // namespace

// An amount beyond what the arithmetic keeps to the cent is refused as too
// large: once "1e400" was booked, and the balance then wrote "-inf".
TEST_F(SharedFolderTest, AnAmountBeyondTheCentIsTooLarge)
{
    start();
    const QByteArray fileBefore = TestEnvironment::readFile(dataFile());
    bookNew([this](Tf_Beleg *f) {
        porto(f, "1e400");
        EXPECT_EQ(dialogs.errors(), QStringList{"„1e400“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das "
                                                "Programm nicht mehr auf den Cent genau rechnen."});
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
    ASSERT_TRUE(copy.LoadFromFile(InPlaceCopyName(dataFile()), DefaultFieldList));
    ASSERT_FALSE(copy.Data.isEmpty());
    EXPECT_EQ(copy.GetValue("Beleg", 0), "1");
}

namespace {

// The booking texts of a table's rows, which the balance pass leaves as
// they were read.
QStringList Texts(const TcsvList &Table)
{
    QStringList texts;
    for (const QString &row : Table.Data)
        texts << Table.GetLineValue(row, "Buchungstext");
    return texts;
}

QStringList TextsOf(const QString &File)
{
    TcsvList table(QChar(1), QChar(8));
    EXPECT_TRUE(table.LoadFromFile(File, DefaultFieldList));
    return Texts(table);
}

} // namespace

// A data file in a shared folder whose save in place was killed halfway:
// at start, at "&Öffnen" and from the recent files the program says so,
// names the whole copy and offers to restore it. Yes restores it, and the
// bookings of the last whole save are loaded; No loads the file as it is,
// keeps the copy where the question said and asks about the file no more.
// Without the copy (someone removed it) the program still says so before
// it loads the file. Once the torn file opened without a word.
TEST_F(SharedFolderTest, AFileWhoseSaveWasCutOffIsOfferedItsWholeCopy)
{
    enum class Way { Start, Open, Recent };
    const struct
    {
        const char *what;
        Way way;
        TModalResult answer; // mrNone: the copy is gone, no question
    } cases[] = {
        {"start, restored", Way::Start, mrYes},
        {"start, kept", Way::Start, mrNo},
        {"open, restored", Way::Open, mrYes},
        {"recent, kept", Way::Recent, mrNo},
        {"start, copy gone", Way::Start, mrNone},
    };
    // The folders the program will use, known before it starts.
    InitUtils();
    ASSERT_TRUE(QDir().mkpath(documents()));
    for (const QString &folder : {env.root(), env.home(), env.home() + "/Dokumente", env.config()})
        ASSERT_TRUE(SetMode(folder, 0755));
    ASSERT_TRUE(SetMode(AppConfigDir, 0777));
    const QString newer = env.root() + "/Neu.qto";
    writeDataFile(newer, manyBookings("Neu"));
    const QByteArray written = TestEnvironment::readFile(newer);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = documents() + QStringLiteral("/%1.qto").arg(QString::fromLatin1(c.what).remove(' ').remove(','));
        ASSERT_TRUE(SetMode(documents(), 0755));
        writeDataFile(file, manyBookings("Alt"));
        const QByteArray old = TestEnvironment::readFile(file);
        const QStringList oldTexts = TextsOf(file);
        if (!killSaveInSharedFolder(file, written))
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        const QByteArray torn = TestEnvironment::readFile(file);
        ASSERT_NE(torn, old);
        const QStringList tornTexts = TextsOf(file);
        const TInterruptedSave expected = FindInterruptedSave(file);
        ASSERT_TRUE(expected);

        dialogs.shown.clear();
        if (c.answer == mrNone)
            ASSERT_TRUE(QFile::remove(expected.Copy));
        else
            dialogs.boxAnswers << c.answer;
        switch (c.way) {
        case Way::Start:
            writeSettings(QStringLiteral("[Optionen]\nLastfile=%1\n").arg(file).toUtf8());
            startProgram();
            break;
        case Way::Open:
            writeSettings(QByteArray());
            startProgram();
            dialogs.fileAnswers << file;
            window()->mnu_Open->trigger();
            break;
        case Way::Recent:
            writeSettings(QStringLiteral("[Files]\nName1=%1\n").arg(file).toUtf8());
            startProgram();
            ASSERT_EQ(window()->mnu_Reopen->actions().size(), 1);
            window()->mnu_Reopen->actions().constFirst()->trigger();
            break;
        }
        EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
        EXPECT_EQ(CurrentFileName, file);
        if (c.answer == mrNone) {
            ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
            const QString message = dialogs.messages().constFirst();
            EXPECT_TRUE(message.contains(QStringLiteral("„%1“").arg(file))) << message.toStdString();
            EXPECT_TRUE(message.contains("nicht mehr vorhanden")) << message.toStdString();
            EXPECT_EQ(Texts(*DataList), tornTexts);
            stopProgram();
            continue;
        }
        ASSERT_EQ(dialogs.texts("box").size(), 1) << dialogs.messages().join('\n').toStdString();
        const QString question = dialogs.texts("box").constFirst();
        EXPECT_TRUE(question.contains(QStringLiteral("„%1“").arg(file))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("„%1“").arg(expected.Copy))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("„%1“").arg(expected.Keep))) << question.toStdString();
        EXPECT_TRUE(question.contains("unterbrochen")) << question.toStdString();
        if (c.answer == mrYes) {
            EXPECT_EQ(TestEnvironment::readFile(file), old);
            EXPECT_EQ(Texts(*DataList), oldTexts);
            EXPECT_FALSE(FindInterruptedSave(file));
        } else {
            EXPECT_EQ(TestEnvironment::readFile(file), torn);
            EXPECT_EQ(Texts(*DataList), tornTexts);
            EXPECT_EQ(TestEnvironment::readFile(expected.Keep), old);
            // Kept as it is: the file is asked about no more, and a save
            // cut off later offers it as it is now.
            EXPECT_FALSE(FindInterruptedSave(file));
            EXPECT_EQ(TestEnvironment::readFile(InPlaceCopyName(file)), torn);
        }
        stopProgram();
    }
    ASSERT_TRUE(SetMode(documents(), 0755));
}

// The category and payee files are written in place in such a folder too:
// one whose save there was killed halfway is offered its whole copy at the
// next start, before it is read. Once the torn list was read without a
// word, and the next save of the list made it the only version.
TEST_F(SharedFolderTest, AListFileWhoseSaveWasCutOffIsOfferedItsWholeCopy)
{
    InitUtils();
    ASSERT_TRUE(QDir().mkpath(documents()));
    for (const QString &folder : {env.root(), env.home(), env.home() + "/Dokumente", env.config()})
        ASSERT_TRUE(SetMode(folder, 0755));
    ASSERT_TRUE(SetMode(AppConfigDir, 0777));
    // More than a MiB of new entries, so that the kill tears the file.
    QByteArray written;
    for (int i = 1; i <= 40000; ++i)
        written += "Neu " + QByteArray::number(i) + ' ' + QByteArray(30, 'x') + "\r\n";
    const QStringList old = {"Alt Eins", "Alt Zwei"};

    for (const char *name : {"StdKat.dat", "Empfaenger.dat"}) {
        for (const TModalResult answer : {mrYes, mrNo}) {
            SCOPED_TRACE(std::string(name) + (answer == mrYes ? ", restored" : ", kept"));
            ASSERT_TRUE(SetMode(documents(), 0755));
            for (const char *list : {"StdKat.dat", "Empfaenger.dat"})
                TestEnvironment::writeFile(documents() + '/' + list, "Alt Eins\r\nAlt Zwei\r\n");
            const QString file = documents() + '/' + name;
            if (!killSaveInSharedFolder(file, written))
                GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
            ASSERT_TRUE(SetMode(documents(), 0755));
            const QByteArray torn = TestEnvironment::readFile(file);
            const TInterruptedSave expected = FindInterruptedSave(file);
            ASSERT_TRUE(expected);

            dialogs.shown.clear();
            dialogs.boxAnswers << answer;
            writeSettings(QByteArray());
            startProgram();
            EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
            ASSERT_EQ(dialogs.texts("box").size(), 1) << dialogs.messages().join('\n').toStdString();
            const QString question = dialogs.texts("box").constFirst();
            EXPECT_TRUE(question.contains(QStringLiteral("„%1“").arg(file))) << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("„%1“").arg(expected.Copy))) << question.toStdString();
            const QStringList read = QString(name) == "StdKat.dat" ? KatList->ToStringList() : *EmpfaengerList;
            if (answer == mrYes) {
                EXPECT_EQ(read, old);
                EXPECT_FALSE(FindInterruptedSave(file));
            } else {
                EXPECT_EQ(TestEnvironment::readFile(file), torn);
                EXPECT_TRUE(read.contains("Neu 1 " + QString(30, 'x')));
                EXPECT_FALSE(read.contains("Alt Eins"));
                EXPECT_EQ(TestEnvironment::readFile(expected.Keep), "Alt Eins\r\nAlt Zwei\r\n");
                EXPECT_FALSE(FindInterruptedSave(file));
                EXPECT_EQ(TestEnvironment::readFile(InPlaceCopyName(file)), torn);
            }
            stopProgram();
        }
    }
}
