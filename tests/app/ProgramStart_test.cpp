// The program as the user starts it: one process, which runs with the
// environment it was given, so that the programs it launches (the desktop
// opener, the viewer, the browser) get the user's environment unchanged.
#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The value of Name in the environment a process runs with; none when it
// is not set.
std::optional<QByteArray> EnvironmentValue(qint64 Pid, const QByteArray &Name)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(Pid));
    if (!environ.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &entry : environ.readAll().split('\0'))
        if (entry.startsWith(Name + '='))
            return entry.mid(Name.size() + 1);
    return std::nullopt;
}

} // namespace

// Once it started itself again with glibc.malloc.hugetlb=1 added to
// GLIBC_TUNABLES, which every program it launched inherited.
TEST(ProgramStart, TheProgramRunsWithTheEnvironmentItWasGiven)
{
    const struct
    {
        const char *what;
        std::optional<QByteArray> tunables;
    } cases[] = {
        {"no tunables", std::nullopt},
        {"the user's tunables", QByteArray("glibc.malloc.tcache_count=7")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (c.tunables)
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(*c.tunables));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUITTORIA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(30000));
        // Its configuration folder is made as it comes up, by the program
        // itself, after any start of itself anew.
        const QString configFolder = env.config() + QStringLiteral("/quittoria");
        for (QDeadlineTimer deadline(60000); !QFileInfo::exists(configFolder) && !deadline.hasExpired();)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo::exists(configFolder)) << "the program did not come up";
        EXPECT_EQ(program.state(), QProcess::Running);
        EXPECT_EQ(EnvironmentValue(program.processId(), "GLIBC_TUNABLES"), c.tunables);
        program.kill();
        program.waitForFinished(30000);
    }
}
