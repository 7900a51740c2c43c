// The one routine that replaces the files the program keeps: what a save
// leaves in the folder, what it removes, and the in-place write for a
// folder that refuses new files.
#include "data/FileReplace.h"

#include "app/IniFile.h"
#include "app/Utils.h"
#include "bookings/LineFile.h"
#include "data/Errors.h"
#include "data/qv_csv.h"
#include "tests/support/FileFaults.h"
#include "tests/support/KilledSave.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The entries of a folder, sorted and joined, readable in a failure.
std::string Entries(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
        .join(QStringLiteral(" | "))
        .toStdString();
}

std::string Joined(QStringList names)
{
    names.sort();
    return names.join(QStringLiteral(" | ")).toStdString();
}

// Both kinds of temporary file: anonymous ones, and the named ones of file
// systems without them.
class FileReplace : public ::testing::TestWithParam<bool>
{
protected:
    FileReplace() { UseAnonymousTemporaryFiles = GetParam(); QDir().mkpath(folder()); }
    ~FileReplace() override { UseAnonymousTemporaryFiles = true; }

    QString folder() const { return env.root() + QStringLiteral("/Ordner"); }
    QString path(const QString &name) const { return folder() + QLatin1Char('/') + name; }

    TestEnvironment env;
};

} // namespace

// A save killed halfway leaves its temporary file behind; the next save of
// that file removes every such leftover, and nothing else: not a name that
// only looks alike, not a folder or a link of that name, not another
// file's leftover, and not the file of a save that is still running (it
// holds it locked).
TEST_P(FileReplace, TheNextSaveRemovesTheLeftoversOfKilledSavesAndNothingElse)
{
    const QString file = path("Quittoria.qto");
    TestEnvironment::writeFile(file, "alt");
    const QStringList leftovers = {".Quittoria.qto.AbC123.tmp", ".Quittoria.qto.zzzzzz.tmp",
                                   ".Quittoria.qto.000000.tmp"};
    for (const QString &name : leftovers)
        TestEnvironment::writeFile(path(name), QByteArray(100000, 'x'));
    const QStringList kept = {
        ".Quittoria.qto.AbC12.tmp",     ".Quittoria.qto.AbC1234.tmp", "Quittoria.qto.AbC123",
        ".Quittoria.qto.Ab-123.tmp",    ".Quittoria.qto.AbC123.tmp~", ".Quittoria.qto.AbC123.TMP",
        ".Quittoria.qto2.AbC123.tmp",   ".Andere.qto.AbC123.tmp",     "Quittoria.qto.AbC123.tmp",
    };
    for (const QString &name : kept)
        TestEnvironment::writeFile(path(name), "fremd");
    ASSERT_TRUE(QDir().mkdir(path(".Quittoria.qto.Ordner.tmp")));
    ASSERT_EQ(::symlink("Quittoria.qto", QFile::encodeName(path(".Quittoria.qto.Link12.tmp")).constData()), 0);
    TestEnvironment::writeFile(path(".Quittoria.qto.Offen1.tmp"), "in Arbeit");
    const int running = ::open(QFile::encodeName(path(".Quittoria.qto.Offen1.tmp")).constData(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    ReplaceFileContent(file, "neu");
    ::close(running);

    EXPECT_EQ(Entries(folder()), Joined(kept + QStringList{"Quittoria.qto", ".Quittoria.qto.Ordner.tmp",
                                                           ".Quittoria.qto.Link12.tmp",
                                                           ".Quittoria.qto.Offen1.tmp"}));
    EXPECT_EQ(TestEnvironment::readFile(file), "neu");
    for (const QString &name : kept)
        EXPECT_EQ(TestEnvironment::readFile(path(name)), "fremd") << name.toStdString();
    EXPECT_TRUE(QFileInfo(path(".Quittoria.qto.Link12.tmp")).isSymLink());
}

// A save leaves nothing but the file; it keeps the old file's permissions
// and, for a new file, takes the usual ones.
TEST_P(FileReplace, ASaveLeavesOnlyTheFileWithItsPermissions)
{
    const QString file = path("Empfaenger.dat");
    const auto mode = [&file] {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        return info.st_mode & 07777;
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);

    ReplaceFileContent(file, "eins\n");
    EXPECT_EQ(mode(), 0666 & ~mask);
    ASSERT_TRUE(SetMode(file, 0640));
    ReplaceFileContent(file, "zwei\n");
    EXPECT_EQ(mode(), 0640u);
    ReplaceFileContent(file, QByteArray());
    EXPECT_EQ(Entries(folder()), "Empfaenger.dat");
    EXPECT_EQ(TestEnvironment::readFile(file), QByteArray());
}

namespace {

// A file name of exactly Bytes UTF-8 bytes: an "x", then umlauts, so that a
// name cut short to a byte count may fall inside a character.
QString NameOfBytes(int Bytes)
{
    QString name = QStringLiteral("x");
    int left = Bytes - 1 - 4;
    if (left % 2 != 0) {
        name += QLatin1Char('y');
        --left;
    }
    return name + QString(left / 2, QChar(0xE4)) + QStringLiteral(".qto");
}

// More than a MiB, all of one letter in lines: what a save killed after
// its first MiB leaves torn.
QByteArray Large(char Letter, int Lines)
{
    QByteArray bytes;
    const QByteArray line = QByteArray("Zeile ") + Letter + '\n';
    bytes.reserve(line.size() * Lines);
    for (int i = 0; i < Lines; ++i)
        bytes += line;
    return bytes;
}

} // namespace

// A name up to the file system's limit of 255 bytes is saved, new and
// replaced, though a temporary name built from it would be too long; a
// save killed halfway leaves nothing that the next one does not remove.
// Once every name of 244 bytes or more failed.
TEST_P(FileReplace, ANameUpToTheLimitIsSavedAndItsLeftoversRemoved)
{
    for (const int bytes : {243, 244, 250, 255}) {
        SCOPED_TRACE(bytes);
        const QString name = NameOfBytes(bytes);
        ASSERT_EQ(name.toUtf8().size(), bytes);
        const QString file = path(name);
        ReplaceFileContent(file, "eins\n");
        ReplaceFileContent(file, "zwei\n");
        EXPECT_EQ(TestEnvironment::readFile(file), "zwei\n");
        EXPECT_EQ(Entries(folder()), name.toStdString());

        ASSERT_TRUE(SaveKilledMidWrite(file, Large('k', 200000), false));
        EXPECT_EQ(TestEnvironment::readFile(file), "zwei\n");
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), GetParam() ? 1 : 2)
            << Entries(folder());
        ReplaceFileContent(file, "drei\n");
        EXPECT_EQ(Entries(folder()), name.toStdString());
        ASSERT_TRUE(QFile::remove(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, FileReplace, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Anonymous" : "Named");
                         });

// ---------------------------------------------------------------------------
// A folder that refuses new files

namespace {

// A shared folder: the user (nobody) may write its files but create none
// there, and has a settings folder of the program's own.
class SharedFolder : public ::testing::Test
{
protected:
    SharedFolder()
        : m_appConfigDir(AppConfigDir)
    {
        AppConfigDir = env.config() + QStringLiteral("/Quittoria/");
        QDir().mkpath(AppConfigDir);
        QDir().mkpath(shared());
        for (const QString &folder : {env.root(), env.config()})
            EXPECT_TRUE(SetMode(folder, 0755));
        EXPECT_TRUE(SetMode(AppConfigDir, 0777));
    }
    ~SharedFolder() override
    {
        SetMode(shared(), 0755);
        SetMode(AppConfigDir, 0755);
        AppConfigDir = m_appConfigDir;
    }

    QString shared() const { return env.root() + QStringLiteral("/Freigabe"); }
    QString file(const QString &name) const { return shared() + QLatin1Char('/') + name; }
    QString copyOf(const QString &name) const { return InPlaceCopyName(file(name)); }

    // Writes the old file, closes the folder to new files, and runs Save as
    // the user; answers the error it raised. Skips when permissions cannot
    // apply.
    std::optional<FileError> save(const QString &name, const QByteArray &old,
                                  const std::function<void()> &Save, mode_t fileMode = 0666)
    {
        if (!old.isNull()) {
            TestEnvironment::writeFile(file(name), old);
            EXPECT_TRUE(SetMode(file(name), fileMode));
        }
        EXPECT_TRUE(SetMode(shared(), 0555));
        std::optional<FileError> error;
        AsUnprivilegedUser user;
        m_permissionsApply = user.PermissionsApply();
        if (!m_permissionsApply)
            return error;
        try {
            Save();
        } catch (const FileError &e) {
            error = e;
        }
        return error;
    }
    bool permissionsApply() const { return m_permissionsApply; }

    // Runs Step as the user; false when permissions cannot apply.
    static bool asUser(const std::function<void()> &Step)
    {
        AsUnprivilegedUser user;
        if (!user.PermissionsApply())
            return false;
        Step();
        return true;
    }

    // Writes the old file, closes the folder to new files, and saves
    // Written over it as the user in a process killed halfway through the
    // write in place; false when that cannot be brought about.
    bool interrupt(const QString &name, const QByteArray &old, const QByteArray &written)
    {
        TestEnvironment::writeFile(file(name), old);
        EXPECT_TRUE(SetMode(file(name), 0666));
        EXPECT_TRUE(SetMode(shared(), 0555));
        m_permissionsApply = asUser([] {});
        return m_permissionsApply && SaveKilledMidWrite(file(name), written, true);
    }

    TestEnvironment env;

private:
    QString m_appConfigDir;
    bool m_permissionsApply = true;
};

} // namespace

// The data file, the settings and the list files are saved all the same:
// the old file is copied into the program's own folder first, then written
// in place. Once every booking stayed in memory only, and the message blamed
// a file that "kann nicht angelegt werden".
TEST_F(SharedFolder, EveryFileIsWrittenInPlaceAfterACopyOfTheOldOne)
{
    TcsvList table(QChar(1), QChar(8));
    table.NewFile(QStringLiteral("Beleg") + QChar(1) + QStringLiteral("Aus"));
    table.Data << QStringLiteral("1") + QChar(8) + QStringLiteral("7");
    const QByteArray old = "[Optionen]\nShowEmpf=0\n";
    const struct
    {
        const char *name;
        std::function<void(const QString &)> save;
        QByteArray expected;
    } cases[] = {
        {"Quittoria.qto", [&](const QString &f) { table.SaveToFile(f); },
         "@csv-quornisal-file\n@csv-fielddef\nFeldname\x08" "Beleg\x01Nr\x08" "1\nFeldname\x08"
         "Aus\x01Nr\x08" "2\n@csv-datalist\n1\x08" "7\n"},
        {"Quittoria.cfg", [](const QString &f) { TIniFile(f).WriteString("Optionen", "Lastfile", "/x.qto"); },
         "[Optionen]\nShowEmpf=0\nLastfile=/x.qto\n"},
        {"Empfaenger.dat", [](const QString &f) { SaveLineFile(f, {"Post", "Bäckerei"}); },
         "Post\nB\xe4" "ckerei\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = save(c.name, old, [&] { c.save(file(c.name)); });
        if (!permissionsApply())
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        EXPECT_FALSE(error) << error->message().toStdString();
        EXPECT_EQ(TestEnvironment::readFile(file(c.name)), c.expected);
        EXPECT_EQ(TestEnvironment::readFile(copyOf(c.name)), old);
        ASSERT_TRUE(SetMode(shared(), 0755));
    }
    EXPECT_EQ(Entries(shared()), "Empfaenger.dat | Quittoria.cfg | Quittoria.qto");
}

// Each step that fails says so and why, and the file keeps its content:
// the copy that cannot be made or stops short, an old file that cannot be
// read back, a write that stops short (restored from memory), and a new
// file, which a write in place cannot make. The system's reason ends its
// sentence before the next one begins, in German; once it read "Permission
// denied Die Datei bleibt unverändert."
TEST_F(SharedFolder, AFailedStepIsNamedAndTheFileKeepsItsContent)
{
    const QByteArray small = "alt\n";
    const QByteArray large(5000, 'n');
    const struct
    {
        const char *what;
        QByteArray old;       // null: no old file
        QByteArray written;
        mode_t fileMode;
        bool closedConfigDir; // the program's own folder refuses the copy
        bool limitFileSize;   // a write stops after a few hundred bytes
        const char *message;
        const char *ending;   // the reason's end, and the last sentence
    } cases[] = {
        {"copy refused", small, large, 0666, true, false,
         "die Sicherungskopie der alten Datei ist fehlgeschlagen",
         "Keine Berechtigung. Die Datei bleibt unverändert."},
        {"copy cut short", large, small, 0666, false, true,
         "die Sicherungskopie der alten Datei ist fehlgeschlagen",
         "Die Datei ist zu groß. Die Datei bleibt unverändert."},
        {"unreadable", small, large, 0222, false, false,
         "die alte Datei kann nicht zum Sichern geöffnet werden",
         "Keine Berechtigung. Die Datei bleibt unverändert."},
        {"write", small, large, 0666, false, true, "das Überschreiben ist fehlgeschlagen",
         "Die Datei ist zu groß. Der alte Inhalt wurde wiederhergestellt."},
        {"new file", QByteArray(), large, 0, false, false, "kann nicht angelegt werden",
         "Keine Berechtigung"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Quittoria.qto");
        ASSERT_TRUE(SetMode(shared(), 0755));
        QFile::remove(file(name));
        QFile::remove(copyOf(name));
        ASSERT_TRUE(SetMode(AppConfigDir, c.closedConfigDir ? 0555 : 0777));

        std::optional<FileSizeLimit> limit;
        const auto error = save(name, c.old, [&] {
            if (c.limitFileSize)
                limit.emplace(300);
            ReplaceFileContent(file(name), c.written);
        }, c.fileMode);
        limit.reset();
        if (!permissionsApply())
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";

        ASSERT_TRUE(error.has_value());
        const std::string message = error->message().toStdString();
        EXPECT_TRUE(error->message().contains(QStringLiteral("„%1“").arg(file(name)))) << message;
        EXPECT_TRUE(error->message().contains(QString::fromUtf8(c.message))) << message;
        EXPECT_TRUE(error->message().endsWith(QString::fromUtf8(c.ending))) << message;
        if (c.old.isNull()) {
            EXPECT_FALSE(QFile::exists(file(name)));
            continue;
        }
        EXPECT_TRUE(error->message().contains(QStringLiteral("lässt keine neue Datei zu"))) << message;
        ASSERT_TRUE(SetMode(file(name), 0644));
        EXPECT_EQ(TestEnvironment::readFile(file(name)), c.old);
        EXPECT_EQ(Entries(shared()), name.toStdString());
        // The file is whole: nothing to offer at the next open.
        EXPECT_FALSE(FindInterruptedSave(file(name)));
    }
}

// A save in place killed halfway leaves the new content's start and the
// old content's tail. The whole copy made before it is found, and no later
// save replaces it with the torn file: only once a save has written the
// file whole does the next one copy that. Once the next save copied the
// torn file over the only whole version.
TEST_F(SharedFolder, AKilledWriteInPlaceLeavesAWholeCopyThatTheTornFileNeverReplaces)
{
    const QString name = QStringLiteral("Quittoria.qto");
    const QByteArray old = Large('a', 300000);
    const QByteArray written = Large('b', 200000);
    if (!interrupt(name, old, written)) {
        ASSERT_FALSE(permissionsApply()) << "the save was not killed in its write";
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    }
    EXPECT_EQ(TestEnvironment::readFile(file(name)), written.left(1 << 20) + old.mid(1 << 20));
    const TInterruptedSave found = FindInterruptedSave(file(name));
    ASSERT_TRUE(found);
    EXPECT_EQ(found.Copy, copyOf(name));
    EXPECT_EQ(TestEnvironment::readFile(found.Copy), old);

    ASSERT_TRUE(asUser([&] { ReplaceFileContent(file(name), "neu 1\n"); }));
    EXPECT_EQ(TestEnvironment::readFile(file(name)), "neu 1\n");
    EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), old);
    EXPECT_FALSE(FindInterruptedSave(file(name)));
    ASSERT_TRUE(asUser([&] { ReplaceFileContent(file(name), "neu 2\n"); }));
    EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), "neu 1\n");
    EXPECT_EQ(Entries(shared()), name.toStdString());
}

// The copy offered for an interrupted save: restored, the file is whole
// and unmarked again; kept, it stays where the question said through every
// later save, and the file as the user keeps it is asked about no more and
// is the copy from then on. A copy that someone removed leaves the save
// found all the same, and the next save makes a new copy. Once a kept file
// stayed marked beside the old copy, asked about at every open.
TEST_F(SharedFolder, TheCopyOfAnInterruptedSaveIsRestoredOrKeptForGood)
{
    const QByteArray old = Large('a', 300000);
    const QByteArray written = Large('b', 200000);
    const QByteArray torn = written.left(1 << 20) + old.mid(1 << 20);
    enum Answer { Restored, Kept, CopyGone };
    for (const Answer answer : {Restored, Kept, CopyGone}) {
        const QString name = QStringList{"Wieder.qto", "Behalten.qto", "Ohne.qto"}.at(answer);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(SetMode(shared(), 0755));
        if (!interrupt(name, old, written)) {
            ASSERT_FALSE(permissionsApply()) << "the save was not killed in its write";
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        }
        const TInterruptedSave found = FindInterruptedSave(file(name));
        ASSERT_TRUE(found);
        EXPECT_EQ(found.Copy, copyOf(name));
        switch (answer) {
        case Restored:
            ASSERT_TRUE(asUser([&] { RestoreInterruptedSave(file(name), found); }));
            EXPECT_EQ(TestEnvironment::readFile(file(name)), old);
            EXPECT_FALSE(FindInterruptedSave(file(name)));
            EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), old);
            break;
        case Kept: {
            ASSERT_TRUE(asUser([&] { KeepInterruptedSaveCopy(file(name), found); }));
            EXPECT_EQ(TestEnvironment::readFile(found.Keep), old);
            EXPECT_EQ(TestEnvironment::readFile(file(name)), torn);
            EXPECT_FALSE(FindInterruptedSave(file(name)));
            EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), torn);
            ASSERT_TRUE(asUser([&] {
                ReplaceFileContent(file(name), "neu 1\n");
                ReplaceFileContent(file(name), "neu 2\n");
            }));
            EXPECT_EQ(TestEnvironment::readFile(found.Keep), old);
            EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), "neu 1\n");
            break;
        }
        case CopyGone: {
            ASSERT_TRUE(QFile::remove(found.Copy));
            const TInterruptedSave gone = FindInterruptedSave(file(name));
            EXPECT_TRUE(gone);
            EXPECT_TRUE(gone.Copy.isEmpty());
            ASSERT_TRUE(asUser([&] { ReplaceFileContent(file(name), "neu\n"); }));
            EXPECT_EQ(TestEnvironment::readFile(file(name)), "neu\n");
            EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), torn);
            EXPECT_FALSE(FindInterruptedSave(file(name)));
            break;
        }
        }
    }
}

// A save in place killed once the new content is whole, before the file
// is unmarked, succeeded: the next start offers nothing, and the next save
// copies that content as usual. Once the restore offered then undid it.
TEST_F(SharedFolder, ASaveKilledAfterItsWriteIsNotReportedAsInterrupted)
{
    const QString name = QStringLiteral("Quittoria.qto");
    for (const QByteArray &written : {QByteArray("neu\n"), Large('b', 200000)}) {
        SCOPED_TRACE(written.size());
        ASSERT_TRUE(SetMode(shared(), 0755));
        TestEnvironment::writeFile(file(name), "alt\n");
        ASSERT_TRUE(SetMode(file(name), 0666));
        ASSERT_TRUE(SetMode(shared(), 0555));
        if (!asUser([] {}))
            GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
        ASSERT_TRUE(SaveKilledOnceWritten(file(name), written, true)) << "the save was not killed after its write";
        EXPECT_EQ(TestEnvironment::readFile(file(name)), written);
        EXPECT_FALSE(FindInterruptedSave(file(name)));
        ASSERT_TRUE(asUser([&] { ReplaceFileContent(file(name), "danach\n"); }));
        EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), written);
        EXPECT_FALSE(FindInterruptedSave(file(name)));
    }
}

// Whatever the offer names is the file just before the save that was cut
// off, also after "Nein" to an earlier offer: the torn file kept as it is
// is what the next cut-off save offers, and the copy kept for good stays.
// Once the second offer named the copy of two saves before as the file
// "wie sie vor diesem Speichern war".
TEST_F(SharedFolder, AfterNeinTheNextOfferIsTheFileAsTheUserKeptIt)
{
    const QString name = QStringLiteral("Quittoria.qto");
    const QByteArray old = Large('a', 300000);
    const QByteArray written = Large('b', 200000);
    const QByteArray torn = written.left(1 << 20) + old.mid(1 << 20);
    if (!interrupt(name, old, written)) {
        ASSERT_FALSE(permissionsApply()) << "the save was not killed in its write";
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    }
    const TInterruptedSave first = FindInterruptedSave(file(name));
    ASSERT_TRUE(first);
    ASSERT_TRUE(asUser([&] { KeepInterruptedSaveCopy(file(name), first); }));

    ASSERT_TRUE(SaveKilledMidWrite(file(name), Large('c', 200000), true));
    const TInterruptedSave again = FindInterruptedSave(file(name));
    ASSERT_TRUE(again);
    EXPECT_EQ(TestEnvironment::readFile(again.Copy), torn);
    EXPECT_NE(again.Keep, first.Keep);
    ASSERT_TRUE(asUser([&] { KeepInterruptedSaveCopy(file(name), again); }));
    EXPECT_EQ(TestEnvironment::readFile(again.Keep), torn);
    EXPECT_EQ(TestEnvironment::readFile(first.Keep), old);
}

// Two shared files of one name in different folders keep a copy each.
// Once they shared one, and saving the one deleted the other's.
TEST_F(SharedFolder, FilesOfOneNameInDifferentFoldersKeepACopyEach)
{
    const QString name = QStringLiteral("Quittoria.qto");
    const QString otherFolder = env.root() + QStringLiteral("/Andere Freigabe");
    const QString other = otherFolder + QLatin1Char('/') + name;
    TestEnvironment::writeFile(other, "alt zwei\n");
    ASSERT_TRUE(SetMode(other, 0666));
    ASSERT_TRUE(SetMode(otherFolder, 0555));
    const auto error = save(name, "alt eins\n", [&] {
        ReplaceFileContent(file(name), "neu eins\n");
        ReplaceFileContent(other, "neu zwei\n");
    });
    if (!permissionsApply())
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_FALSE(error) << error->message().toStdString();
    EXPECT_NE(InPlaceCopyName(other), copyOf(name));
    EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), "alt eins\n");
    EXPECT_EQ(TestEnvironment::readFile(InPlaceCopyName(other)), "alt zwei\n");
    EXPECT_EQ(TestEnvironment::readFile(other), "neu zwei\n");
}

// A name of the file system's limit, 255 bytes, is saved in place as well,
// its copy under the same name.
TEST_F(SharedFolder, ANameOfTheLimitIsSavedInPlace)
{
    const QString name = NameOfBytes(255);
    const auto error = save(name, "alt\n", [&] { ReplaceFileContent(file(name), "neu\n"); });
    if (!permissionsApply())
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_FALSE(error) << error->message().toStdString();
    EXPECT_EQ(TestEnvironment::readFile(file(name)), "neu\n");
    EXPECT_EQ(TestEnvironment::readFile(copyOf(name)), "alt\n");
}
