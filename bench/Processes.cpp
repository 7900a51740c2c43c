/*
 * Starts another program with posix_spawn, with its own arguments and an environment merged from
 * this process's and the given variables. It reads the program's standard output through a pipe
 * and stamps each line with the milliseconds since the spawn. RunChild fills a TChildRun: whether
 * the process started, its lines, its total time and its exit code. Value and ReportedPeakBytes
 * then pick keyed lines out of it. PeakResidentKiB reads this process's own peak from /proc, for a
 * child to print on its "maxrss" line.
 */
#include "bench/Processes.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char **environ;

QByteArray TChildRun::Value(const QByteArray &Key) const
{
    // Example: for Key "total" the line "total 123" answers "123"; a line "totals 5" does not
    // match.
    const QByteArray prefix = Key + ' ';
    for (const TChildLine &line : Lines)
        if (line.Text.startsWith(prefix))
            return line.Text.mid(prefix.size());
    return QByteArray();
}

TChildRun RunChild(const QString &Program, const QStringList &Arguments,
                   const QStringList &Environment)
{
    std::vector<std::string> args{QFile::encodeName(Program).toStdString()};
    for (const QString &a : Arguments)
        args.push_back(QFile::encodeName(a).toStdString());
    // The pointers point into args' strings, which must live and stay unchanged until the spawn.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // A variable given replaces the benchmark's own of that name.
    std::vector<std::string> env;
    // An inherited entry is dropped when a given entry starts with its name and '='. The given one
    // is then appended, so it takes that name's place.
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        const bool replaced = std::any_of(Environment.cbegin(), Environment.cend(), [&](const QString &v) {
            return v.toUtf8().startsWith(name);
        });
        if (!replaced)
            env.emplace_back(*e);
    }
    for (const QString &e : Environment)
        env.push_back(e.toStdString());
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    TChildRun run;
    int out[2];
    // O_CLOEXEC keeps the pipe's ends out of the child. The dup2 onto stdout gives the child a
    // copy without that flag.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Standard error is discarded, so only stdout lines are collected.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // A name with a slash is spawned as given; otherwise posix_spawnp searches PATH.
    const bool found = Program.contains(QLatin1Char('/'));
    const int error = found ? posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                            : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (error != 0) {
        ::close(out[0]);
        return run;
    }
    run.Started = true;

    QByteArray pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // All lines completed by one read share that read's time stamp. Text left without a line
        // feed at the end is not kept.
        const double at = double(timer.nsecsElapsed()) / 1e6;
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            run.Lines.append({at, pending.left(end)});
            pending.remove(0, end + 1);
        }
    }
    ::close(out[0]);
    int status = 0;
    // Retried on EINTR, so a signal does not leave the child unreaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.Millis = double(timer.nsecsElapsed()) / 1e6;
    // A child ended by a signal reports -1.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double ReportedPeakBytes(const TChildRun &Run)
{
    return Run.Value("maxrss").toDouble() * 1024;
}

long PeakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}
