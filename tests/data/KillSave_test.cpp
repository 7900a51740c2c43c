// The kill test: a process saves a file of 10,000 bookings again and again
// through the program's own save and is killed with SIGKILL at random
// moments, with anonymous temporary files, with named ones (as on network
// shares and FAT sticks), and written in place in a shared folder that
// refuses new files. After each kill the file loads and holds the old or
// the new generation in full; in the shared folder, a file whose write in
// place was cut off is marked, and the whole copy it is restored from is
// the old generation. No reported save is lost, and the next save leaves
// nothing beside the file.
//
// QUITTORIA_KILLS sets the number of kills per kind (default 20).
#include "app/Utils.h"
#include "data/FileReplace.h"
#include "data/qv_csv.h"
#include "tests/data/KillSaveTable.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <ostream>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

int Kills()
{
    const int n = qEnvironmentVariableIntValue("QUITTORIA_KILLS");
    return n > 0 ? n : 20;
}

// A running saver, its reports read from a pipe.
class Saver
{
public:
    Saver(const QString &File, const char *Kind, int First, const QString &ConfigDir)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const QByteArray file = QFile::encodeName(File);
        const QByteArray first = QByteArray::number(First);
        const QByteArray configDir = QFile::encodeName(ConfigDir);
        char *argv[] = {const_cast<char *>(QUITTORIA_KILL_SAVER), const_cast<char *>(file.constData()),
                        const_cast<char *>(Kind), const_cast<char *>(first.constData()),
                        ConfigDir.isEmpty() ? nullptr : const_cast<char *>(configDir.constData()),
                        nullptr};
        EXPECT_EQ(::posix_spawn(&m_pid, QUITTORIA_KILL_SAVER, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_reports = fds[0];
    }
    ~Saver()
    {
        if (m_pid > 0)
            kill();
        ::close(m_reports);
    }

    // The next generation reported; -1 at the end of the reports.
    int next()
    {
        int generation = 0;
        char *into = reinterpret_cast<char *>(&generation);
        size_t got = 0;
        while (got < sizeof generation) {
            const ssize_t n = ::read(m_reports, into + got, sizeof generation - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return -1;
            got += size_t(n);
        }
        return generation;
    }

    // Kills the saver and answers the last generation it reported.
    int kill(int LastSeen = -1)
    {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself";
        m_pid = -1;
        for (int generation = next(); generation >= 0; generation = next())
            LastSeen = generation;
        return LastSeen;
    }

private:
    pid_t m_pid = -1;
    int m_reports = -1;
};

struct Figures
{
    int kills = 0;
    int saves = 0;        // saves the saver reported in all
    int newContent = 0;   // killed after the new content was whole, before the report
    int leftovers = 0;    // kills that left a temporary file behind
    int wholeFiles = 0;   // kills after which the file itself was whole
    int marked = 0;       // kills in a write in place: the file marked
    int torn = 0;         // ... and not whole
    int wholeCopies = 0;  // ... and its copy whole
    int lostBookings = 0; // reported saves missing after the kill and the restore
};

enum class Kind { Anonymous, Named, Shared };

const char *KindName(Kind K)
{
    switch (K) {
    case Kind::Anonymous:
        return "anonymous";
    case Kind::Named:
        return "named";
    case Kind::Shared:
        return "shared";
    }
    return "";
}

// For the test's name.
void PrintTo(Kind K, std::ostream *Out)
{
    *Out << KindName(K);
}

// Why the file is not the whole table of the generation it names (which
// goes to Generation); nothing when it is.
std::optional<std::string> NotWhole(const QString &File, TcsvList &Expected, int &Generation)
{
    TcsvList loaded(QChar(1), QChar(8));
    if (!loaded.LoadFromFile(File, QString()))
        return "it does not load";
    Generation = KillTestGeneration(loaded);
    SetKillTestGeneration(Expected, Generation);
    if (loaded.Header != Expected.Header || loaded.Data != Expected.Data)
        return "generation " + std::to_string(Generation) + " not in full";
    return std::nullopt;
}

QStringList AllEntries(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class KillTest : public ::testing::TestWithParam<Kind>
{
protected:
    KillTest() : m_appConfigDir(AppConfigDir) {}
    ~KillTest() override
    {
        UseAnonymousTemporaryFiles = true;
        AppConfigDir = m_appConfigDir;
    }
    TestEnvironment env;

private:
    QString m_appConfigDir;
};

TEST_P(KillTest, AfterEveryKillAWholeVersionIsOnDiskAndNoReportedSaveIsLost)
{
    const Kind kind = GetParam();
    UseAnonymousTemporaryFiles = kind != Kind::Named;
    const bool shared = kind == Kind::Shared;
    const QString folder = env.root() + QStringLiteral("/Daten");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Quittoria.qto");
    TcsvList expected = KillTestTable(0);
    ASSERT_TRUE(expected.SaveToFile(file));

    // The shared folder: the file may be written, no file created beside
    // it, and the program's own folder takes the copy. Root ignores
    // permissions, so the test and its savers run as the unprivileged user.
    std::optional<AsUnprivilegedUser> user;
    QString configDir;
    if (shared) {
        configDir = env.config() + QStringLiteral("/quittoria/");
        ASSERT_TRUE(QDir().mkpath(configDir));
        for (const QString &open : {env.root(), env.config()})
            ASSERT_TRUE(SetMode(open, 0755));
        ASSERT_TRUE(SetMode(configDir, 0777));
        ASSERT_TRUE(SetMode(file, 0666));
        ASSERT_TRUE(SetMode(folder, 0555));
        AppConfigDir = configDir;
        user.emplace();
        if (!user->PermissionsApply()) {
            user.reset();
            SetMode(folder, 0755);
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        }
    }

    QRandomGenerator random(kind == Kind::Anonymous ? 19 : kind == Kind::Named ? 91 : 23);
    Figures figures;
    int generation = 0;
    for (int round = 0; round < Kills(); ++round) {
        SCOPED_TRACE(round);
        Saver saver(file, KindName(kind), generation + 1, configDir);
        // Two saves done: the saver is past its start, and their distance
        // is how long one save takes.
        QElapsedTimer timer;
        int last = saver.next();
        timer.start();
        last = saver.next();
        ASSERT_GE(last, 0) << "the saver did not save";
        const qint64 saveNs = std::max<qint64>(timer.nsecsElapsed(), 1000000);
        std::this_thread::sleep_for(std::chrono::nanoseconds(random.bounded(saveNs * 3 / 2)));
        last = saver.kill(last);
        figures.kills++;
        figures.saves += last - generation;

        // A marked file may be torn: the program offers its copy, which
        // holds the generation before the one being written; restored.
        int found = -1;
        const std::optional<std::string> fault = NotWhole(file, expected, found);
        figures.wholeFiles += !fault;
        if (const TInterruptedSave interrupted = FindInterruptedSave(file)) {
            figures.marked++;
            figures.torn += fault.has_value();
            int copied = -1;
            const std::optional<std::string> copyFault = NotWhole(interrupted.Copy, expected, copied);
            ASSERT_FALSE(copyFault) << "the copy: " << *copyFault;
            ASSERT_EQ(copied, last) << "the copy is not the last generation saved";
            figures.wholeCopies++;
            RestoreInterruptedSave(file, interrupted);
            const std::optional<std::string> restoreFault = NotWhole(file, expected, found);
            ASSERT_FALSE(restoreFault) << "restored: " << *restoreFault;
        } else {
            ASSERT_FALSE(fault) << "unmarked, the file is not whole: " << *fault;
        }
        figures.lostBookings += std::max(0, last - found);
        ASSERT_TRUE(found == last || found == last + 1)
            << "generation " << found << " after the report of " << last;
        figures.newContent += found == last + 1;

        // The next save of the file removes what the killed one left. It
        // reads the file first, as every save over another program's does.
        figures.leftovers += AllEntries(folder).size() > 1;
        generation = found + 1;
        ASSERT_TRUE(expected.LoadFromFile(file, QString()));
        SetKillTestGeneration(expected, generation);
        ASSERT_TRUE(expected.SaveToFile(file));
        EXPECT_EQ(AllEntries(folder), QStringList{"Quittoria.qto"});
        if (shared) {
            EXPECT_FALSE(FindInterruptedSave(file));
            EXPECT_EQ(AllEntries(QFileInfo(InPlaceCopyName(file)).path()), QStringList{"Quittoria.qto"});
        }
    }
    std::printf("%s: %d kills, %d saves reported, %d kills after the new content was whole, "
                "%d leftovers removed by the next save; %d files whole as left, %d marked (%d of "
                "them torn) with %d whole copies restored, %d lost bookings\n",
                KindName(kind), figures.kills, figures.saves, figures.newContent, figures.leftovers,
                figures.wholeFiles, figures.marked, figures.torn, figures.wholeCopies,
                figures.lostBookings);
    user.reset();
    SetMode(folder, 0755);
}

INSTANTIATE_TEST_SUITE_P(Saves, KillTest,
                         ::testing::Values(Kind::Anonymous, Kind::Named, Kind::Shared),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                             std::string name = KindName(info.param);
                             name[0] = char(std::toupper(name[0]));
                             return name;
                         });
