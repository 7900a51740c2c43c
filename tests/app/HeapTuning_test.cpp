#include "app/HeapTuning.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Run by the test below as a process of its own: says what GLIBC_TUNABLES
// holds, then starts itself again as the program does. A process that is
// started again runs this once more, so the lines tell how often it ran and
// with which tunables.
TEST(HeapTuningChild, DISABLED_SaysItsTunablesAndStartsAgain)
{
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables: %s\n", tunables ? tunables : "(unset)");
    std::fflush(stdout);
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    QList<QByteArray> arguments = cmdline.readAll().split('\0');
    arguments.removeLast(); // after the last argument's terminator
    std::vector<char *> argv;
    for (QByteArray &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    StartWithHugePageHeap(argv.data());
    std::printf("went on\n");
    std::fflush(stdout);
}

// The program starts once more with the huge-page tunable added to what the
// user set, and never a third time; a setting of the tunable by the user
// stands.
TEST(HeapTuning, StartsOnceMoreWithTheTunableAddedToTheUsers)
{
    struct Case
    {
        const char *given; // nullptr: unset
        QStringList lines;
    };
    const Case cases[] = {
        {nullptr, {"tunables: (unset)", "tunables: glibc.malloc.hugetlb=1", "went on"}},
        {"", {"tunables: ", "tunables: glibc.malloc.hugetlb=1", "went on"}},
        {"glibc.malloc.tcache_count=7",
         {"tunables: glibc.malloc.tcache_count=7", "tunables: glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1",
          "went on"}},
        {"glibc.malloc.hugetlb=0", {"tunables: glibc.malloc.hugetlb=0", "went on"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(unset)");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (c.given)
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(c.given));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=HeapTuningChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0);
        QStringList lines;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("tunables: ") || line == "went on")
                lines << QString::fromLatin1(line);
        EXPECT_EQ(lines, c.lines);
    }
}
