// The kill test: a process saves a file of 10,000 bookings again and again
// through the program's own save and is killed with SIGKILL at random
// moments, with anonymous temporary files, with named ones (as on network
// shares and FAT sticks), and written in place in a shared folder that
// refuses new files. After each kill the file loads and holds, whole, the
// version the cut save started from or the one it wrote; in the shared
// folder a file that holds neither is torn, and the next start offers its
// copy, which is exactly the version the cut save started from. The next
// start offers nothing for a whole file, also one killed between its write
// and its unmarking. The offers are answered by turns: kept as they are,
// and then the next saver is killed in its first save, over the torn file;
// or restored. No reported save is lost, a copy kept for good stays, and
// the next save leaves nothing beside the file.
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
    Saver(const QString &File, const QString &Pattern, const char *Kind, int First, const QString &ConfigDir)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const QByteArray file = QFile::encodeName(File);
        const QByteArray pattern = QFile::encodeName(Pattern);
        const QByteArray first = QByteArray::number(First);
        const QByteArray configDir = QFile::encodeName(ConfigDir);
        char *argv[] = {const_cast<char *>(QUITTORIA_KILL_SAVER), const_cast<char *>(file.constData()),
                        const_cast<char *>(pattern.constData()), const_cast<char *>(Kind), const_cast<char *>(first.constData()),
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
    int firstSaveKills = 0; // aimed at a saver's first save, over a file kept torn
    int saves = 0;          // saves the saver reported in all
    int newContent = 0;     // killed after the new content was whole, before the report
    int inWindow = 0;       // ... with the file still marked: between written and unmarked
    int leftovers = 0;      // kills that left a temporary file behind
    int wholeFiles = 0;     // kills after which the file was whole
    int offers = 0;         // kills after which the next start offered the copy
    int restored = 0;       // ... answered by restoring it
    int kept = 0;           // ... answered by keeping the file as it is
    int lostBookings = 0;   // reported saves missing after the kill and the answer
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

// The bytes of the table of a generation, as a save writes them, through
// a file in Scratch.
QByteArray GenerationBytes(TcsvList &Table, int Generation, const QString &Scratch)
{
    SetKillTestGeneration(Table, Generation);
    const QString file = Scratch + QStringLiteral("/Muster.qto");
    EXPECT_TRUE(Table.SaveToFile(file));
    return TestEnvironment::readFile(file);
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

TEST_P(KillTest, AfterEveryKillAWholeVersionIsOnDiskOrOfferedAndNoReportedSaveIsLost)
{
    const Kind kind = GetParam();
    UseAnonymousTemporaryFiles = kind != Kind::Named;
    const bool shared = kind == Kind::Shared;
    const QString folder = env.root() + QStringLiteral("/Daten");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString scratch = env.root() + QStringLiteral("/Muster");
    ASSERT_TRUE(QDir().mkpath(scratch));
    ASSERT_TRUE(SetMode(scratch, 0777));
    const QString file = folder + QStringLiteral("/Quittoria.qto");
    TcsvList expected = KillTestTable(0);
    ASSERT_TRUE(expected.SaveToFile(file));
    // What the savers read their table from.
    const QString pattern = scratch + QStringLiteral("/Vorlage.qto");
    ASSERT_TRUE(expected.SaveToFile(pattern));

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
    // The mark of a write in place, beside its copy's folder.
    const QString marker = QFileInfo(InPlaceCopyName(file)).path() + QStringLiteral(".schreibvorgang");

    QRandomGenerator random(kind == Kind::Anonymous ? 19 : kind == Kind::Named ? 91 : 23);
    Figures figures;
    int generation = 0;                      // the newest generation a save was given
    QByteArray before = TestEnvironment::readFile(file); // the file as the next saver finds it
    bool firstSave = false;                  // the next kill falls in the saver's first save
    qint64 saveNs = 1000000;                 // how long one save takes
    QList<std::pair<QString, QByteArray>> keptCopies;
    for (int round = 0; round < Kills(); ++round) {
        SCOPED_TRACE(round);
        Saver saver(file, pattern, KindName(kind), generation + 1, configDir);
        int last = saver.next();
        ASSERT_EQ(last, generation) << "the saver did not start";
        if (firstSave) {
            figures.firstSaveKills++;
        } else {
            // Two saves done: the saver is past its start, and their
            // distance is how long one save takes.
            QElapsedTimer timer;
            last = saver.next();
            timer.start();
            last = saver.next();
            ASSERT_GE(last, 0) << "the saver did not save";
            saveNs = std::max<qint64>(timer.nsecsElapsed(), 1000000);
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(random.bounded(saveNs * 3 / 2)));
        last = saver.kill(last);
        figures.kills++;
        figures.saves += last - generation;

        // The file the cut save started from, and the one it was writing.
        const QByteArray startedFrom = last == generation ? before : GenerationBytes(expected, last, scratch);
        const QByteArray writing = GenerationBytes(expected, last + 1, scratch);
        const QByteArray onDisk = TestEnvironment::readFile(file);
        const bool whole = onDisk == startedFrom || onDisk == writing;
        figures.wholeFiles += whole;
        figures.newContent += onDisk == writing;
        figures.inWindow += onDisk == writing && QFileInfo::exists(marker);
        figures.leftovers += AllEntries(folder).size() > 1;

        // What the next start offers: nothing for a whole file; for a torn
        // one the copy of the file just before the cut save, kept as it is
        // or restored by turns.
        QByteArray recovered = onDisk; // what holds the reported bookings now
        bool keptTorn = false;
        if (const TInterruptedSave offer = FindInterruptedSave(file)) {
            figures.offers++;
            ASSERT_TRUE(shared) << "an offer for a save that replaces the file in one step";
            ASSERT_FALSE(whole) << "an offer for a whole file";
            ASSERT_FALSE(offer.Copy.isEmpty()) << "an offer without its copy";
            ASSERT_EQ(TestEnvironment::readFile(offer.Copy), startedFrom)
                << "the copy offered is not the file just before the cut save";
            if (figures.offers % 2 == 1) {
                figures.kept++;
                KeepInterruptedSaveCopy(file, offer);
                ASSERT_EQ(TestEnvironment::readFile(offer.Keep), startedFrom) << "kept";
                keptCopies.append({offer.Keep, startedFrom});
                keptTorn = true;
            } else {
                figures.restored++;
                RestoreInterruptedSave(file, offer);
                ASSERT_EQ(TestEnvironment::readFile(file), startedFrom) << "restored";
            }
            recovered = startedFrom;
            EXPECT_FALSE(FindInterruptedSave(file)) << "offered again after the answer";
        } else {
            ASSERT_TRUE(whole) << "neither whole nor offered";
        }
        const int found = recovered == writing ? last + 1 : recovered == startedFrom ? last : generation;
        figures.lostBookings += std::max(0, last - found);
        for (const auto &[keep, bytes] : keptCopies)
            ASSERT_EQ(TestEnvironment::readFile(keep), bytes) << "a copy kept for good changed: " << keep.toStdString();

        // The generation the cut save was writing is used up; a file kept
        // torn is what the next saver saves over first.
        generation = last + 1;
        firstSave = keptTorn;
        if (keptTorn) {
            before = TestEnvironment::readFile(file);
            continue;
        }
        // The next save of the file removes what the killed one left. It
        // reads the file first, as every save over another program's does.
        ASSERT_TRUE(expected.LoadFromFile(file, QString()));
        SetKillTestGeneration(expected, ++generation);
        ASSERT_TRUE(expected.SaveToFile(file));
        before = TestEnvironment::readFile(file);
        EXPECT_EQ(AllEntries(folder), QStringList{"Quittoria.qto"});
        if (shared) {
            EXPECT_FALSE(FindInterruptedSave(file));
            EXPECT_EQ(AllEntries(QFileInfo(InPlaceCopyName(file)).path()), QStringList{"Quittoria.qto"});
        }
    }
    EXPECT_EQ(figures.kills, figures.wholeFiles + figures.offers);
    std::printf("%s: %d kills (%d of them in a first save over a file kept torn), %d saves reported; "
                "%d kills after the new content was whole (%d of them between written and unmarked), "
                "%d leftovers removed by the next save; %d files whole as left, %d offers of the copy "
                "(%d restored, %d kept as they were), %d lost bookings\n",
                KindName(kind), figures.kills, figures.firstSaveKills, figures.saves, figures.newContent,
                figures.inWindow, figures.leftovers, figures.wholeFiles, figures.offers, figures.restored,
                figures.kept, figures.lostBookings);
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
