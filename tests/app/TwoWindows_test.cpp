// Two windows of the program on one data file: the second one, in a
// process of its own (quittoria_second_window) or in this one, never stores
// into the file the first one has open. Once both opened the file without a
// word, and each booking's save removed the other window's bookings.
#include "app/Tfrm_Main.h"

#include "app/Utils.h"
#include "bookings/THeaderGrid.h"
#include "data/DataFileLock.h"
#include "data/FileLock.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

const QString prefix = QStringLiteral("EÜR Quittoria 2011 - ");

// The program in a second process, in this test's world; what it shows and
// does comes back line by line (tests/app/SecondWindow.cpp).
class SecondWindow
{
public:
    SecondWindow()
    {
        m_process.setProgram(QStringLiteral(QUITTORIA_SECOND_WINDOW));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        EXPECT_TRUE(m_process.waitForStarted(30000));
    }
    ~SecondWindow()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        quit();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    // The rest of its next line that begins with What; the lines before it
    // are kept in lines. Fails the test when none comes.
    QString waitFor(const char *What)
    {
        const QByteArray head = QByteArray(What) + ' ';
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                lines << line;
                if (line.toUtf8().startsWith(head))
                    return line.mid(head.size()).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            }
            if (waited.elapsed() > 60000 || m_process.state() == QProcess::NotRunning) {
                ADD_FAILURE() << "no line \"" << What << "\" from the second window; it wrote:\n"
                              << lines.join('\n').toStdString();
                return QString();
            }
            m_process.waitForReadyRead(1000);
        }
    }
    // Its messages and error boxes so far, in order.
    QStringList shown() const
    {
        QStringList texts;
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("message ")) || line.startsWith(QLatin1String("error ")))
                texts << line.section(QLatin1Char(' '), 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        return texts;
    }

    void send(const QByteArray &Command)
    {
        m_process.write(Command + '\n');
        m_process.waitForBytesWritten(10000);
    }
    // Closes its window, which stores its settings; it then ends.
    void quit()
    {
        send("quit");
        waitFor("bye");
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0);
    }
    // Ends it as a crash or kill -9 does: nothing of it runs any more.
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        EXPECT_TRUE(m_process.waitForFinished(30000));
    }

    QStringList lines;

private:
    QProcess m_process;
};

class TwoWindows : public MainWindowFixture
{
protected:
    // The file both start with: no setting names another.
    QString dataFile() const { return documents() + "/Quittoria.qto"; }
    QString lockFile() const { return documents() + "/.~lock.Quittoria.qto#"; }

    void writeStartFile()
    {
        writeDataFile(dataFile(), {row({{"Beleg", "1"}, {"Datum", "10.01.2011"}, {"Buchungstext", "Vorher"},
                                        {"Aus", "1,00"}, {"ID", "2"}})});
    }

    static QStringList textsOf(const QString &File)
    {
        TcsvList table(QChar(1), QChar(8));
        EXPECT_TRUE(table.LoadFromFile(File, DefaultFieldList));
        QStringList texts;
        for (const QString &row : table.Data)
            texts << table.GetLineValue(row, "Buchungstext");
        return texts;
    }

    // The message of a file held by another window of this computer.
    void expectHeldHere(const QString &Message, const QString &File, const QString &Consequence) const
    {
        EXPECT_TRUE(Message.startsWith("Die Datei „" + File + "“ ist bereits in Quittoria geöffnet, in einem "
                                       "anderen Fenster auf diesem Computer (von Benutzer „tester“, seit "))
            << Message.toStdString();
        EXPECT_TRUE(Message.endsWith(" Uhr). Eine Datei kann nur in einem Fenster zugleich bearbeitet werden, "
                                     "damit keine Buchung verloren geht.\n\n"
                                     + Consequence))
            << Message.toStdString();
    }
};

} // namespace

// The program started while another one has its last file open says so,
// names the file and who holds it, and starts as after "&Schließen": no
// file, an empty table, the controls off. It writes nothing into the file,
// and the next start tries the file again (Lastfile stays). The first
// window's bookings all reach the file.
TEST_F(TwoWindows, AStartOnAFileOpenInAnotherWindowOpensNone)
{
    writeStartFile();
    writeSettings("[Optionen]\nLastfile=" + dataFile().toUtf8() + "\n");
    SecondWindow other;
    ASSERT_EQ(other.waitFor("started"), dataFile());
    EXPECT_TRUE(other.shown().isEmpty()) << other.shown().join('\n').toStdString();
    const QByteArray before = TestEnvironment::readFile(dataFile());

    startProgram();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
    expectHeldHere(dialogs.messages().first(), dataFile(), "Quittoria startet deshalb ohne geöffnete Datei.");
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(window()->windowTitle(), prefix);
    EXPECT_TRUE(DataList->Data.isEmpty());
    EXPECT_FALSE(window()->sbOut->isEnabled());
    EXPECT_EQ(TestEnvironment::readFile(dataFile()), before);

    other.send("book Eins");
    EXPECT_EQ(other.waitFor("booked"), "Vorher,Eins");
    stopProgram();
    EXPECT_EQ(settingsValue(readSettings(), "Optionen", "Lastfile"), dataFile());
    other.quit();
    EXPECT_EQ(textsOf(dataFile()), (QStringList{"Vorher", "Eins"}));
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
}

// The other way round: the second process finds the file held by this one,
// says who holds it and opens nothing; this window's bookings stay.
TEST_F(TwoWindows, TheSecondProcessOpensNoFileThisWindowHolds)
{
    writeStartFile();
    startProgram();
    ASSERT_EQ(CurrentFileName, dataFile());
    SecondWindow other;
    EXPECT_EQ(other.waitFor("started"), "");
    ASSERT_EQ(other.shown().size(), 1) << other.shown().join('\n').toStdString();
    expectHeldHere(other.shown().first(), dataFile(), "Quittoria startet deshalb ohne geöffnete Datei.");
    other.send("book Zwei");
    other.waitFor("booked");
    other.quit();
    EXPECT_EQ(textsOf(dataFile()), QStringList{"Vorher"});
    EXPECT_TRUE(QFileInfo::exists(lockFile()));
}

// "&Öffnen", a recent file, "&Neu" and "Speichern unter..." onto the file
// that another window holds give the same message and change nothing: this
// window's file stays open, and the other file is not written. Once the
// other window has closed the file, it opens.
TEST_F(TwoWindows, CommandsOntoAFileOpenInAnotherWindowChangeNothing)
{
    writeStartFile();
    const QString own = documents() + "/Eigene.qto";
    writeDataFile(own, {row({{"Beleg", "1"}, {"Datum", "11.01.2011"}, {"Buchungstext", "Eigen"},
                             {"Aus", "2,00"}, {"ID", "2"}})});
    writeSettings("[Optionen]\nLastfile=" + own.toUtf8() + "\n[Files]\nName1=" + own.toUtf8()
                  + "\nName2=" + dataFile().toUtf8() + "\n");
    auto other = std::make_unique<SecondWindow>();
    ASSERT_EQ(other->waitFor("started"), dataFile());
    const QByteArray before = TestEnvironment::readFile(dataFile());
    startProgram();
    ASSERT_EQ(CurrentFileName, own);
    ASSERT_TRUE(dialogs.messages().isEmpty());

    const QList<QAction *> recent = window()->mnu_Reopen->actions();
    ASSERT_EQ(recent.size(), 2);
    const struct
    {
        const char *what;
        std::function<void()> command;
        QString consequence;
    } cases[] = {
        {"Öffnen",
         [&] {
             dialogs.fileAnswers << dataFile();
             window()->mnu_Open->trigger();
         },
         "Sie wird hier nicht geöffnet."},
        {"recent file", [&] { recent.at(1)->trigger(); }, "Sie wird hier nicht geöffnet."},
        {"Neu",
         [&] {
             dialogs.inputAnswers << dataFile();
             window()->Neu1->trigger();
         },
         "Sie wird hier nicht angelegt."},
        {"Speichern unter",
         [&] {
             dialogs.fileAnswers << dataFile();
             dialogs.boxAnswers << mrYes; // it exists: replace it?
             window()->Speichernunter1->trigger();
         },
         "Es wird nicht in sie gespeichert."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        c.command();
        ASSERT_FALSE(dialogs.messages().isEmpty());
        expectHeldHere(dialogs.messages().last(), dataFile(), c.consequence);
        EXPECT_TRUE(dialogs.errors().isEmpty());
        EXPECT_EQ(CurrentFileName, own);
        EXPECT_EQ(window()->windowTitle(), prefix + own);
        ASSERT_EQ(DataList->Data.size(), 1);
        EXPECT_EQ(DataList->GetValue("Buchungstext", 0), "Eigen");
        EXPECT_EQ(Tfrm_Main::ReopenFileName(window()->mnu_Reopen->actions().first()), own);
        EXPECT_EQ(TestEnvironment::readFile(dataFile()), before);
    }

    other.reset();
    dialogs.shown.clear();
    dialogs.fileAnswers << dataFile();
    window()->mnu_Open->trigger();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(CurrentFileName, dataFile());
    // The file left is free for others.
    TLockHolder holder;
    EXPECT_TRUE(TFileLock::Acquire(own, holder));
}

// A window killed with its file open leaves its lock file behind; the next
// start takes it over without a question, as it does a lock file whose
// holder has gone otherwise.
TEST_F(TwoWindows, TheLockOfAKilledWindowIsTakenOver)
{
    writeStartFile();
    {
        SecondWindow other;
        ASSERT_EQ(other.waitFor("started"), dataFile());
        other.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(lockFile()));

    startProgram();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(CurrentFileName, dataFile());
    const std::optional<TLockInfo> info = ParseLockFile(TestEnvironment::readFile(lockFile()));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Pid, qint64(::getpid()));
}

// Where the file lies in a folder that another computer shares, through a
// sync tool, the program there holds it while it confirms its lock: the
// message names that computer and its user. Once its lock has not been
// confirmed for long, as after a crash there, the file opens here.
TEST_F(TwoWindows, AnotherComputersLockHoldsUntilItGoesStale)
{
    writeStartFile();
    TLockInfo there = ThisProcessLockInfo();
    there.Host = QStringLiteral("buero-pc");
    there.MachineId = QStringLiteral("0123456789abcdef0123456789abcdef");
    there.User = QStringLiteral("anna");
    there.Since = QDateTime::currentDateTimeUtc().addSecs(-3600);
    there.Confirmed = QDateTime::currentDateTimeUtc().addSecs(-30);
    TestEnvironment::writeFile(lockFile(), LockFileText(there));

    startProgram();
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = dialogs.messages().first();
    EXPECT_TRUE(message.startsWith("Die Datei „" + dataFile() + "“ ist bereits in Quittoria geöffnet, auf dem "
                                   "Computer „buero-pc“ (von Benutzer „anna“, seit "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Zuletzt hat sich das Programm dort am ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("\n\nQuittoria startet deshalb ohne geöffnete Datei.")) << message.toStdString();
    EXPECT_EQ(CurrentFileName, "");
    stopProgram();

    there.Confirmed = QDateTime::currentDateTimeUtc().addSecs(-LockStaleSeconds - 60);
    TestEnvironment::writeFile(lockFile(), LockFileText(there));
    const time_t then = ::time(nullptr) - LockStaleSeconds - 60;
    const struct utimbuf times{then, then};
    ASSERT_EQ(::utime(QFile::encodeName(lockFile()).constData(), &times), 0);
    dialogs.shown.clear();
    startProgram();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_EQ(CurrentFileName, dataFile());
}

// A window that closes writes only the settings it changed: a column width,
// the recent files, the last file and the placement that another window
// has set meanwhile keep that window's values, while the width this window
// changed is stored. Once every window wrote back all it had read at its
// start, over what the other one had stored.
TEST_F(TwoWindows, AClosingWindowWritesOnlyTheSettingsItChanged)
{
    writeStartFile();
    const QByteArray placement = (GetHostName() + ":WinPos").toUtf8();
    const QByteArray file = dataFile().toUtf8();
    writeSettings("[Optionen]\nLastfile=" + file + "\nhcInfo0=55\nhcInfo1=85\n[Files]\nName1=" + file + "\n["
                  + placement + "]\nMain=10^20^710^520^1^\n");
    startProgram();
    // Another window closes first.
    writeSettings("[Optionen]\nLastfile=/woanders/B.qto\nhcInfo0=66\nhcInfo1=85\n[Files]\nName1=/woanders/B.qto\n"
                  "Name2=" + file + "\n[" + placement + "]\nMain=50^40^750^540^1^\n");
    window()->sghc1->setColumnWidth(1, 99);
    stopProgram();

    const QByteArray settings = readSettings();
    EXPECT_EQ(settingsValue(settings, "Optionen", "hcInfo0"), "66");
    EXPECT_EQ(settingsValue(settings, "Optionen", "hcInfo1"), "99");
    EXPECT_EQ(settingsValue(settings, "Optionen", "Lastfile"), "/woanders/B.qto");
    EXPECT_EQ(settingsValue(settings, "Files", "Name1"), "/woanders/B.qto");
    EXPECT_EQ(settingsValue(settings, "Files", "Name2"), dataFile());
    EXPECT_EQ(settingsValue(settings, placement, "Main"), "50^40^750^540^1^");
}

// The window started while another one holds its file, as the user sees it
// after the message: `--gtest_also_run_disabled_tests`.
TEST_F(TwoWindows, DISABLED_Grab)
{
    writeStartFile();
    SecondWindow other;
    ASSERT_EQ(other.waitFor("started"), dataFile());
    startProgram();
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    saveGrab(window(), "second-start.png");
}
