// What a save asks of the disk, in order: the new content synced before it
// replaces the old file, and the folder synced after the rename, so that a
// power cut right after a save brings back the new file, never none or the
// old one. This test program puts its own fsync and rename in front of the
// system's and records every call.
#include "app/IniFile.h"
#include "bookings/LineFile.h"
#include "data/FileReplace.h"
#include "data/qv_csv.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Call
{
    std::string what;   // "sync", "rename"
    std::string path;   // what was synced (a folder ends in '/'), or the new name
};

std::vector<Call> calls;
bool recording = false;

std::string pathOf(int Fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", Fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    std::string path = n > 0 ? std::string(target, size_t(n)) : std::string("?");
    struct stat info {};
    if (::fstat(Fd, &info) == 0 && S_ISDIR(info.st_mode))
        path += '/';
    return path;
}

void recordSync(int Fd)
{
    if (recording)
        calls.push_back({"sync", pathOf(Fd)});
}

void recordRename(const char *NewPath)
{
    if (recording)
        calls.push_back({"rename", NewPath});
}

template <typename F>
F next(const char *Name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, Name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    recordSync(fd);
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd)
{
    recordSync(fd);
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

int rename(const char *oldpath, const char *newpath)
{
    recordRename(newpath);
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(oldpath, newpath);
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath)
{
    recordRename(newpath);
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return real(olddirfd, oldpath, newdirfd, newpath);
}

int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
              unsigned int flags)
{
    recordRename(newpath);
    static const auto real
        = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

} // extern "C"

namespace {

std::string show(const std::vector<Call> &Calls)
{
    std::string text;
    for (const Call &call : Calls)
        text += "\n  " + call.what + ' ' + call.path;
    return text;
}

} // namespace

// For every file the program keeps and both kinds of temporary file: the
// last calls of a save are a sync of the new content, the rename onto the
// file's name, and a sync of its folder.
TEST(FolderSync, ASaveSyncsTheContentThenRenamesThenSyncsTheFolder)
{
    TestEnvironment env;
    const QString folder = QDir(env.root()).canonicalPath() + QStringLiteral("/Daten");
    ASSERT_TRUE(QDir().mkpath(folder));
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(QStringLiteral("Beleg"));
    const struct
    {
        const char *name;
        std::function<void(const QString &)> save;
    } writers[] = {
        {"Quittoria.qto", [&](const QString &f) { table.SaveToFile(f); }},
        {"Quittoria.cfg", [](const QString &f) { TIniFile(f).WriteString("Optionen", "Lastfile", "x"); }},
        {"StdKat.dat", [](const QString &f) { SaveLineFile(f, {"Büro"}); }},
    };
    for (const bool anonymous : {true, false}) {
        const QScopedValueRollback<bool> temporaryFiles(UseAnonymousTemporaryFiles, anonymous);
        for (const auto &w : writers) {
            SCOPED_TRACE(std::string(w.name) + (anonymous ? " anonymous" : " named"));
            const QString file = folder + QLatin1Char('/') + QLatin1String(w.name);
            for (int save = 0; save < 2; ++save) { // a new file, then one replaced
                calls.clear();
                recording = true;
                w.save(file);
                recording = false;
                ASSERT_GE(calls.size(), 3u) << show(calls);
                const auto last = calls.end() - 3;
                EXPECT_EQ(last[0].what, "sync") << show(calls);
                EXPECT_EQ(last[0].path.rfind(folder.toStdString() + '/', 0), 0u) << show(calls);
                EXPECT_NE(last[0].path.back(), '/') << "the file's content first" << show(calls);
                EXPECT_EQ(last[1].what, "rename") << show(calls);
                EXPECT_EQ(last[1].path, file.toStdString()) << show(calls);
                EXPECT_EQ(last[2].what, "sync") << show(calls);
                EXPECT_EQ(last[2].path, folder.toStdString() + '/') << show(calls);
            }
        }
    }
}
