// The saving process of the kill test: saves the test file again and
// again through the program's own save, one generation after the other,
// and reports on standard output first the generation before the first
// (once it is ready to save), then each generation once its save has
// returned. Runs until it is killed.
//
//   quittoria_kill_saver FILE PATTERN anonymous|named FIRST-GENERATION [CONFIG-FOLDER]
//
// PATTERN is a whole file of the test's table, which the saver reads
// instead of FILE: a file that the test keeps torn is saved over whole, as
// the program saves its table. CONFIG-FOLDER is the program's own folder
// (AppConfigDir), where a save in a folder that refuses new files keeps
// its copy.
//
// The disk is made slow: every write goes in pieces of 64 KiB with a pause
// before each, so that a kill falls inside a write as often as it does on
// a slow disk, not only between two of them. The file's mark of a write in
// place goes after a pause as well, so that kills fall between the write
// that is whole and the unmarking too.
#include "app/Utils.h"
#include "data/FileReplace.h"
#include "tests/data/KillSaveTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    static const auto real
        = reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(::dlsym(RTLD_NEXT, "pwrite"));
    const timespec pause{0, 500000};
    ::nanosleep(&pause, nullptr);
    return real(fd, buf, std::min<size_t>(count, 64 << 10), offset);
}

extern "C" int unlink(const char *path)
{
    static const auto real = reinterpret_cast<int (*)(const char *)>(::dlsym(RTLD_NEXT, "unlink"));
    static const char marker[] = ".schreibvorgang";
    const size_t length = std::strlen(path);
    if (length >= sizeof marker - 1 && std::strcmp(path + length - (sizeof marker - 1), marker) == 0) {
        const timespec pause{0, 2000000};
        ::nanosleep(&pause, nullptr);
    }
    return real(path);
}

int main(int argc, char **argv)
{
    if (argc != 5 && argc != 6)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    UseAnonymousTemporaryFiles = std::strcmp(argv[3], "anonymous") == 0;
    const int first = std::atoi(argv[4]);
    if (argc == 6)
        AppConfigDir = QString::fromLocal8Bit(argv[5]);

    TcsvList table(QChar(1), QChar(8));
    if (!table.LoadFromFile(QString::fromLocal8Bit(argv[2]), QString()))
        return 3;
    const int ready = first - 1;
    if (::write(STDOUT_FILENO, &ready, sizeof ready) != sizeof ready)
        return 1;
    for (int generation = first;; ++generation) {
        SetKillTestGeneration(table, generation);
        table.SaveToFile(file);
        const int report = generation;
        if (::write(STDOUT_FILENO, &report, sizeof report) != sizeof report)
            return 1;
    }
}
