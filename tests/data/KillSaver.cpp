// The saving process of the kill test: loads the test file, then saves it
// again and again through the program's own save, one generation after the
// other, and reports each generation on standard output once its save has
// returned. Runs until it is killed.
//
//   quittoria_kill_saver FILE anonymous|named FIRST-GENERATION [CONFIG-FOLDER]
//
// CONFIG-FOLDER is the program's own folder (AppConfigDir), where a save in
// a folder that refuses new files keeps its copy.
//
// The disk is made slow: every write goes in pieces of 64 KiB with a pause
// before each, so that a kill falls inside a write as often as it does on
// a slow disk, not only between two of them.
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

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    UseAnonymousTemporaryFiles = std::strcmp(argv[2], "anonymous") == 0;
    const int first = std::atoi(argv[3]);
    if (argc == 5)
        AppConfigDir = QString::fromLocal8Bit(argv[4]);

    TcsvList table(QChar(1), QChar(8));
    if (!table.LoadFromFile(file, QString()))
        return 3;
    for (int generation = first;; ++generation) {
        SetKillTestGeneration(table, generation);
        table.SaveToFile(file);
        const int report = generation;
        if (::write(STDOUT_FILENO, &report, sizeof report) != sizeof report)
            return 1;
    }
}
