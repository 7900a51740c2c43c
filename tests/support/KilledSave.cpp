#include "tests/support/KilledSave.h"

#include "data/Errors.h"
#include "data/FileReplace.h"
#include "tests/support/Unprivileged.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's exit codes.
constexpr int Killed = 0; // where the kill was to fall
constexpr int NoUserSwitch = 3;
constexpr int SaveEnded = 4;
constexpr int SaveFailed = 5;

// A MiB: as much as a save hands on to the disk at once.
constexpr qsizetype FirstPart = 1 << 20;

// Whether the file's first bytes are Start.
bool StartsWith(const QString &File, const QByteArray &Start)
{
    QFile file(File);
    return file.open(QIODevice::ReadOnly) && file.read(Start.size()) == Start;
}

// Runs Save in a child process, as the unprivileged user when asked, and
// answers the child's exit code; Save ends the child itself with Killed
// where the kill is to fall.
int RunKilledSave(const std::function<void()> &Save, bool Unprivileged)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The child leaves by _exit only: nothing of the parent's state is
        // torn down twice, and the user is never switched back.
        std::optional<AsUnprivilegedUser> user;
        if (Unprivileged) {
            user.emplace();
            if (!user->PermissionsApply())
                ::_exit(NoUserSwitch);
        }
        try {
            Save();
        } catch (const FileError &) {
            ::_exit(SaveFailed);
        }
        ::_exit(SaveEnded);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool SaveKilledMidWrite(const QString &File, const QByteArray &Bytes, bool Unprivileged)
{
    if (Bytes.size() <= FirstPart)
        return false;
    const QByteArray firstPart = Bytes.left(FirstPart);
    return RunKilledSave(
               [&] {
                   // Where the folder takes new files the save asks for the
                   // content once, for its temporary file. Written in place
                   // it asks more than once, and the kill falls in the pass
                   // whose first MiB is in the file itself.
                   const bool inPlace
                       = ::access(QFile::encodeName(QFileInfo(File).absolutePath()).constData(), W_OK) != 0;
                   ReplaceFileContent(File, [&](TSaveSink &Sink) {
                       Sink.Append(firstPart.constData(), firstPart.size());
                       if (!inPlace || StartsWith(File, firstPart))
                           ::_exit(Killed);
                       Sink.Append(Bytes.constData() + FirstPart, Bytes.size() - FirstPart);
                   });
               },
               Unprivileged)
           == Killed;
}

bool SaveKilledOnceWritten(const QString &File, const QByteArray &Bytes, bool Unprivileged)
{
    // The save asks for the content as often as it needs it; the first time
    // that File already holds it, the write is done.
    return RunKilledSave(
               [&] {
                   ReplaceFileContent(File, [&](TSaveSink &Sink) {
                       QFile file(File);
                       if (file.open(QIODevice::ReadOnly) && file.readAll() == Bytes)
                           ::_exit(Killed);
                       Sink.Append(Bytes.constData(), Bytes.size());
                   });
               },
               Unprivileged)
           == Killed;
}
