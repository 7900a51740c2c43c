// The locks that keep two programs from writing one file: the lock a window
// holds on its data file, stale locks and their takeover, the fallback in a
// folder that takes no new file; and the check that a save never
// overwrites a data file that another program has changed since.
#include "data/FileLock.h"

#include "app/Utils.h"
#include "bookings/LineFile.h"
#include "data/ContentHash.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

class FileLockTest : public ::testing::Test
{
protected:
    FileLockTest()
    {
        InitUtils();
        InitGlobals();
        QDir().mkpath(folder());
    }

    QString folder() const { return env.root() + QStringLiteral("/Ordner"); }
    QString dataFile() const { return folder() + QStringLiteral("/Quittoria.qto"); }
    QString lockFile() const { return folder() + QStringLiteral("/.~lock.Quittoria.qto#"); }

    // A lock file as a holder that TLockInfo describes writes it, last
    // written AgeSeconds ago.
    void writeLock(const TLockInfo &Info, int AgeSeconds = 0) const
    {
        TestEnvironment::writeFile(lockFile(), LockFileText(Info));
        const time_t then = ::time(nullptr) - AgeSeconds;
        const struct utimbuf times{then, then};
        ASSERT_EQ(::utime(QFile::encodeName(lockFile()).constData(), &times), 0);
    }

    TestEnvironment env;
};

// The PID of a process that has ended.
qint64 deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A data file of the program with rows of these booking texts.
void writeTable(const QString &File, const QStringList &Texts)
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(DefaultFieldList);
    for (const QString &text : Texts) {
        table.Data.append(QString());
        table.SetValue(QStringLiteral("Buchungstext"), text, int(table.Data.size()) - 1);
    }
    table.SaveToFile(File);
}

} // namespace

TEST(ContentHash, GivesTheKnownValuesInOnePieceOrInMany)
{
    EXPECT_EQ(TContentHash::Of(""), 0xEF46DB3751D8E999ULL);
    EXPECT_EQ(TContentHash::Of("abc"), 0x44BC2CF5AD770999ULL);
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += QByteArray::number(i * 7919) + ';';
    for (const qsizetype piece : {1, 7, 31, 32, 33, 100}) {
        TContentHash hash;
        for (qsizetype at = 0; at < text.size(); at += piece)
            hash.Add(text.constData() + at, qMin(piece, text.size() - at));
        EXPECT_EQ(hash.Result(), TContentHash::Of(text)) << "pieces of " << piece;
    }
    EXPECT_NE(TContentHash::Of(text), TContentHash::Of(text.left(text.size() - 1) + ':'));
}

// While one lock holds the file, another is refused and told who holds it;
// once it goes, so does its lock file, and the file can be taken again.
TEST_F(FileLockTest, AHeldFileIsRefusedWithItsHolderUntilReleased)
{
    TLockHolder holder;
    auto first = TFileLock::Acquire(dataFile(), holder);
    ASSERT_TRUE(first);
    EXPECT_TRUE(QFileInfo::exists(lockFile()));
    EXPECT_EQ(TFileLock::LockFileName(dataFile()), lockFile());

    EXPECT_FALSE(TFileLock::Acquire(dataFile(), holder));
    EXPECT_TRUE(holder.Known);
    EXPECT_TRUE(holder.ThisComputer);
    EXPECT_EQ(holder.User, "tester");
    EXPECT_EQ(holder.Pid, qint64(::getpid()));
    EXPECT_LE(qAbs(holder.Since.secsTo(QDateTime::currentDateTimeUtc())), 60);

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    EXPECT_TRUE(TFileLock::Acquire(dataFile(), holder));
}

// A lock that no live holder keeps is taken over without a question: its
// process has gone, its PID is another process's now, the computer has
// started anew since, or, from another computer, it has not been
// confirmed for longer than the time a live holder's lock stays good; a
// lock file that is empty or not this program's neither holds. A lock
// from another computer confirmed lately holds, since the OS lock does
// not reach there through a sync tool.
TEST_F(FileLockTest, StaleLocksAreTakenOverAndAnotherComputersFreshOneHolds)
{
    const TLockInfo me = ThisProcessLockInfo();
    TLockInfo gone = me;
    gone.Pid = deadPid();
    TLockInfo reused = me;
    reused.Pid = qint64(::getppid());
    reused.ProcessStart = 1;
    TLockInfo restarted = me;
    restarted.BootId = QStringLiteral("00000000-0000-4000-8000-000000000000");
    TLockInfo elsewhere = me;
    elsewhere.Host = QStringLiteral("buero-pc");
    elsewhere.MachineId = QStringLiteral("0123456789abcdef0123456789abcdef");
    elsewhere.User = QStringLiteral("anna");
    elsewhere.Pid = 4242;
    TLockInfo elsewhereOld = elsewhere;
    elsewhereOld.Since = elsewhereOld.Confirmed
        = QDateTime::currentDateTimeUtc().addSecs(-LockStaleSeconds - 60);
    TLockInfo elsewhereFresh = elsewhere;
    elsewhereFresh.Since = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600);
    elsewhereFresh.Confirmed = QDateTime::currentDateTimeUtc().addSecs(-LockConfirmSeconds);

    const struct
    {
        const char *what;
        std::optional<TLockInfo> info; // none: the text below
        QByteArray text;
        int age;
        bool taken;
    } cases[] = {
        {"its process has gone", gone, {}, 0, true},
        {"its PID is another process's", reused, {}, 0, true},
        {"the computer has started anew", restarted, {}, 0, true},
        {"another computer's, not confirmed for long", elsewhereOld, {}, LockStaleSeconds + 60, true},
        {"empty", std::nullopt, "", 0, true},
        {"not this program's", std::nullopt, ",anna,buero-pc,01.02.2024 10:00,/home/anna/.config;", 0, true},
        {"another computer's, confirmed lately", elsewhereFresh, {}, LockConfirmSeconds, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.info)
            writeLock(*c.info, c.age);
        else
            TestEnvironment::writeFile(lockFile(), c.text);
        TLockHolder holder;
        auto lock = TFileLock::Acquire(dataFile(), holder);
        EXPECT_EQ(bool(lock), c.taken);
        if (lock) {
            // The lock file names this process now.
            const std::optional<TLockInfo> now = ParseLockFile(TestEnvironment::readFile(lockFile()));
            ASSERT_TRUE(now);
            EXPECT_EQ(now->Pid, qint64(::getpid()));
        } else {
            EXPECT_TRUE(holder.Known);
            EXPECT_FALSE(holder.ThisComputer);
            EXPECT_EQ(holder.Host, "buero-pc");
            EXPECT_EQ(holder.User, "anna");
            // Refused, it is left as it was.
            EXPECT_EQ(TestEnvironment::readFile(lockFile()), LockFileText(*c.info));
        }
    }
}

// A holder that confirms its lock keeps it good for another computer, which
// would take it over once it looks old.
TEST_F(FileLockTest, ConfirmingKeepsTheLockFresh)
{
    TLockHolder holder;
    auto lock = TFileLock::Acquire(dataFile(), holder);
    ASSERT_TRUE(lock);
    std::optional<TLockInfo> info = ParseLockFile(TestEnvironment::readFile(lockFile()));
    ASSERT_TRUE(info);
    info->Confirmed = QDateTime::currentDateTimeUtc().addSecs(-LockStaleSeconds - 60);
    writeLock(*info, LockStaleSeconds + 60);
    lock->Confirm();
    info = ParseLockFile(TestEnvironment::readFile(lockFile()));
    ASSERT_TRUE(info);
    EXPECT_LE(qAbs(info->Confirmed.secsTo(QDateTime::currentDateTimeUtc())), 60);

    // A lock file that someone removed is made anew.
    ASSERT_TRUE(QFile::remove(lockFile()));
    lock->Confirm();
    EXPECT_TRUE(ParseLockFile(TestEnvironment::readFile(lockFile())));
    EXPECT_FALSE(TFileLock::Acquire(dataFile(), holder));
}

// Programs that find one stale lock at the same moment never both win: in
// every round exactly one of them takes the file.
TEST_F(FileLockTest, ProgramsTakingOverOneStaleLockAtOnceNeverBothWin)
{
    constexpr int programs = 6;
    for (int round = 0; round < 15; ++round) {
        TLockInfo gone = ThisProcessLockInfo();
        gone.Pid = deadPid();
        writeLock(gone);
        int start[2];
        int tried[2];
        int finish[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(tried), 0);
        ASSERT_EQ(::pipe(finish), 0);
        pid_t children[programs];
        for (pid_t &child : children) {
            child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                ::close(tried[0]);
                ::close(finish[1]);
                char go;
                if (::read(start[0], &go, 1) != 0)
                    ::_exit(3);
                TLockHolder holder;
                auto lock = TFileLock::Acquire(dataFile(), holder);
                // Held until all have tried.
                const char done = lock ? '1' : '0';
                if (::write(tried[1], &done, 1) != 1 || ::read(finish[0], &go, 1) != 0)
                    ::_exit(3);
                ::_exit(lock ? 1 : 0);
            }
        }
        ::close(start[0]);
        ::close(tried[1]);
        ::close(finish[0]);
        ::close(start[1]); // all go at once
        for (int i = 0; i < programs; ++i) {
            char done;
            ASSERT_EQ(::read(tried[0], &done, 1), 1);
        }
        ::close(tried[0]);
        ::close(finish[1]);
        int winners = 0;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_LE(WEXITSTATUS(status), 1);
            winners += WEXITSTATUS(status);
        }
        EXPECT_EQ(winners, 1) << "round " << round;
    }
}

// In a folder that takes no new file the data file itself is locked: a
// second lock is refused without knowing its holder, and a save in place,
// which locks the file for its write, does not wait for the lock its own
// process holds (once it waited for ever). So with the list files, whose
// update lock falls back the same way.
TEST_F(FileLockTest, AFolderWithoutRoomForALockFileLocksTheFileItself)
{
    writeTable(dataFile(), {"Eins"});
    const QString list = folder() + QStringLiteral("/Empfaenger.dat");
    TestEnvironment::writeFile(list, "Meier\n");
    AppConfigDir = env.root() + QStringLiteral("/config/quittoria/");
    ASSERT_TRUE(QDir().mkpath(AppConfigDir));
    for (const QString &path : {env.root(), env.root() + QStringLiteral("/config"), AppConfigDir})
        ASSERT_TRUE(SetMode(path, 0777));
    ASSERT_TRUE(SetMode(dataFile(), 0666));
    ASSERT_TRUE(SetMode(list, 0666));
    ASSERT_TRUE(SetMode(folder(), 0555));
    {
        AsUnprivilegedUser user;
        if (!user.PermissionsApply()) {
            SetMode(folder(), 0755);
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        }
        TLockHolder holder;
        auto lock = TFileLock::Acquire(dataFile(), holder);
        EXPECT_TRUE(lock);
        EXPECT_FALSE(QFileInfo::exists(lockFile()));
        EXPECT_FALSE(TFileLock::Acquire(dataFile(), holder));
        EXPECT_FALSE(holder.Known);

        TcsvList table(QChar(1), QChar(8));
        ASSERT_TRUE(table.LoadFromFile(dataFile(), DefaultFieldList));
        table.Data.append(QStringLiteral("4\bZwei"));
        EXPECT_NO_THROW(table.SaveToFile(dataFile()));

        EXPECT_NO_THROW(SaveLineFile(list, {"Meier", "Wagner"}));
    }
    ASSERT_TRUE(SetMode(folder(), 0755));
    EXPECT_EQ(TestEnvironment::readFile(list), "Meier\nWagner\n");
    TcsvList saved(QChar(1), QChar(8));
    ASSERT_TRUE(saved.LoadFromFile(dataFile(), DefaultFieldList));
    EXPECT_EQ(saved.Data.size(), 2);
}

// A save never writes over a data file that another program (a second
// window, a sync tool) has changed since the table read or wrote it: it
// raises FileError and leaves the file as the other program left it, and
// so does every later save of that table to that file; reading the file
// again, or saving to another one, ends that.
TEST_F(FileLockTest, ASaveOverADataFileChangedSinceIsRefused)
{
    const QString other = folder() + QStringLiteral("/Andere.qto");
    const struct
    {
        const char *what;
        std::function<void(const QString &)> change;
    } cases[] = {
        {"written anew by another program", [](const QString &File) { writeTable(File, {"Fremd"}); }},
        {"changed in place, size and time kept",
         [](const QString &File) {
             const QFileInfo before(File);
             QByteArray bytes = TestEnvironment::readFile(File);
             bytes.replace("Eins", "Ains");
             QFile file(File);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(bytes);
             file.flush();
             file.setFileTime(before.lastModified(), QFileDevice::FileModificationTime);
             file.close();
         }},
        {"removed", [](const QString &File) { ASSERT_TRUE(QFile::remove(File)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(dataFile(), {"Eins"});
        TcsvList table(QChar(1), QChar(8));
        ASSERT_TRUE(table.LoadFromFile(dataFile(), DefaultFieldList));
        c.change(dataFile());
        const bool existed = QFileInfo::exists(dataFile());
        const QByteArray theirs = existed ? TestEnvironment::readFile(dataFile()) : QByteArray();
        table.Data.append(QStringLiteral("4\bZwei"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                table.SaveToFile(dataFile());
                ADD_FAILURE() << "saved over the changed file";
            } catch (const FileError &e) {
                EXPECT_TRUE(e.message().startsWith(
                    QStringLiteral("Die Datei „%1“ wurde von einem anderen Programm geändert").arg(dataFile())))
                    << e.message().toStdString();
            }
            EXPECT_EQ(QFileInfo::exists(dataFile()), existed);
            if (existed) {
                EXPECT_EQ(TestEnvironment::readFile(dataFile()), theirs);
            }
        }
        // Saved under another name, the table goes on there.
        EXPECT_NO_THROW(table.SaveToFile(other));
        table.Data.append(QStringLiteral("4\bDrei"));
        EXPECT_NO_THROW(table.SaveToFile(other));
        if (existed) {
            ASSERT_TRUE(table.LoadFromFile(dataFile(), DefaultFieldList));
            EXPECT_NO_THROW(table.SaveToFile(dataFile()));
        }
    }

    // No file where the table is to go; one that appears there is kept.
    QFile::remove(dataFile());
    TcsvList fresh(QChar(1), QChar(8));
    fresh.NewFile(DefaultFieldList);
    fresh.ExpectNoFile(dataFile());
    writeTable(dataFile(), {"Fremd"});
    EXPECT_THROW(fresh.SaveToFile(dataFile()), FileError);
}

// A file only touched, or written anew with the very same content (as a
// sync tool does), is no change.
TEST_F(FileLockTest, AFileTouchedOrRewrittenAlikeIsNoChange)
{
    writeTable(dataFile(), {"Eins"});
    TcsvList table(QChar(1), QChar(8));
    ASSERT_TRUE(table.LoadFromFile(dataFile(), DefaultFieldList));

    const time_t later = ::time(nullptr) + 100;
    const struct utimbuf times{later, later};
    ASSERT_EQ(::utime(QFile::encodeName(dataFile()).constData(), &times), 0);
    table.Data.append(QStringLiteral("4\bZwei"));
    EXPECT_NO_THROW(table.SaveToFile(dataFile()));

    const QByteArray bytes = TestEnvironment::readFile(dataFile());
    ASSERT_TRUE(QFile::remove(dataFile()));
    TestEnvironment::writeFile(dataFile(), bytes);
    table.Data.append(QStringLiteral("4\bDrei"));
    EXPECT_NO_THROW(table.SaveToFile(dataFile()));
    TcsvList saved(QChar(1), QChar(8));
    ASSERT_TRUE(saved.LoadFromFile(dataFile(), DefaultFieldList));
    EXPECT_EQ(saved.Data.size(), 3);
}
