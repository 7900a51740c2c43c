#include "tests/support/KilledSave.h"

#include "data/Errors.h"
#include "data/FileReplace.h"
#include "tests/support/Unprivileged.h"

#include <cerrno>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's exit codes.
constexpr int KilledMidWrite = 0;
constexpr int NoUserSwitch = 3;
constexpr int SaveEnded = 4;
constexpr int SaveFailed = 5;

// A MiB: as much as a save hands on to the disk at once.
constexpr qsizetype FirstPart = 1 << 20;

} // namespace

bool SaveKilledMidWrite(const QString &File, const QByteArray &Bytes, bool Unprivileged)
{
    if (Bytes.size() <= FirstPart)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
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
            ReplaceFileContent(File, [&Bytes](TSaveSink &Sink) {
                Sink.Append(Bytes.constData(), FirstPart);
                ::_exit(KilledMidWrite);
            });
        } catch (const FileError &) {
            ::_exit(SaveFailed);
        }
        ::_exit(SaveEnded);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == KilledMidWrite;
}
