// The kill test: a process saves a file of 10,000 bookings again and again
// through the program's own save and is killed with SIGKILL at random
// moments, with anonymous temporary files and with named ones (as on
// network shares and FAT sticks). After each kill the file loads and holds
// the old or the new generation in full, and the next save leaves nothing
// beside it.
//
// QUITTORIA_KILLS sets the number of kills per kind (default 20).
#include "data/FileReplace.h"
#include "data/qv_csv.h"
#include "tests/data/KillSaveTable.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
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
    Saver(const QString &File, bool Anonymous, int First)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const QByteArray file = QFile::encodeName(File);
        const QByteArray first = QByteArray::number(First);
        char *argv[] = {const_cast<char *>(QUITTORIA_KILL_SAVER), const_cast<char *>(file.constData()),
                        const_cast<char *>(Anonymous ? "anonymous" : "named"),
                        const_cast<char *>(first.constData()), nullptr};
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
    int newContent = 0;  // killed after the rename, before the report
    int leftovers = 0;   // kills that left a temporary file behind
    int saves = 0;       // saves the saver reported in all
};

} // namespace

class KillTest : public ::testing::TestWithParam<bool>
{
protected:
    ~KillTest() override { UseAnonymousTemporaryFiles = true; }
    TestEnvironment env;
};

TEST_P(KillTest, AfterEveryKillTheFileIsTheOldOrTheNewOneInFull)
{
    const bool anonymous = GetParam();
    UseAnonymousTemporaryFiles = anonymous;
    const QString folder = env.root() + QStringLiteral("/Daten");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Quittoria.qto");
    TcsvList expected = KillTestTable(0);
    ASSERT_TRUE(expected.SaveToFile(file));

    QRandomGenerator random(anonymous ? 19 : 91);
    Figures figures;
    int generation = 0;
    for (int round = 0; round < Kills(); ++round) {
        SCOPED_TRACE(round);
        Saver saver(file, anonymous, generation + 1);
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

        TcsvList loaded(QChar(1), QChar(8));
        ASSERT_TRUE(loaded.LoadFromFile(file, QString())) << "the file no longer loads";
        const int found = KillTestGeneration(loaded);
        ASSERT_TRUE(found == last || found == last + 1)
            << "generation " << found << " after the report of " << last;
        figures.newContent += found == last + 1;
        SetKillTestGeneration(expected, found);
        ASSERT_EQ(loaded.Header, expected.Header) << "generation " << found;
        ASSERT_EQ(loaded.Data, expected.Data) << "generation " << found << " not in full";

        // The next save of the file removes what the killed one left.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        figures.leftovers += entries.size() > 1;
        generation = found + 1;
        SetKillTestGeneration(expected, generation);
        ASSERT_TRUE(expected.SaveToFile(file));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"Quittoria.qto"});
    }
    std::printf("%s temporary files: %d kills, %d saves reported, %d kills after the rename "
                "(new content), %d leftovers removed by the next save\n",
                anonymous ? "anonymous" : "named", figures.kills, figures.saves,
                figures.newContent, figures.leftovers);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KillTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Anonymous" : "Named");
                         });
