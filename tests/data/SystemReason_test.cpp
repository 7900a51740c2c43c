// The system's reason in a message about a file: German for the failures a
// user meets, the system's own words for the rest; on the real failure
// paths of reading, copying and saving.
#include "app/Utils.h"
#include "data/Errors.h"
#include "data/FileReplace.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/Unprivileged.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

TEST(SystemReason, TheReasonsAUserMeetsAreGermanTheOthersTheSystems)
{
    const struct
    {
        int error;
        const char *text;
    } german[] = {
        {EACCES, "Keine Berechtigung"},
        {EPERM, "Der Vorgang ist nicht erlaubt"},
        {EROFS, "Das Dateisystem ist schreibgeschützt"},
        {ENOSPC, "Auf dem Datenträger ist kein Platz mehr frei"},
        {EDQUOT, "Das Speicherkontingent ist überschritten"},
        {ENOENT, "Die Datei oder der Ordner ist nicht vorhanden"},
        {EIO, "Ein-/Ausgabefehler"},
        {EFBIG, "Die Datei ist zu groß"},
        {EMFILE, "Zu viele geöffnete Dateien"},
        {ENFILE, "Zu viele geöffnete Dateien im System"},
    };
    for (const auto &c : german) {
        SCOPED_TRACE(qt_error_string(c.error).toStdString());
        EXPECT_EQ(SystemReason(c.error), QString::fromUtf8(c.text));
        // As Qt's file classes word the same number.
        EXPECT_EQ(SystemReason(qt_error_string(c.error)), QString::fromUtf8(c.text));
    }
    for (const int other : {ENOTDIR, EISDIR, ELOOP, ENAMETOOLONG}) {
        EXPECT_EQ(SystemReason(other), qt_error_string(other));
        EXPECT_EQ(SystemReason(qt_error_string(other)), qt_error_string(other));
    }
    // A reason that is no system's text stays as it is.
    for (const QString &own : {QStringLiteral("Quelle und Ziel sind dieselbe Datei"), QStringLiteral("Unknown error"),
                               QString()})
        EXPECT_EQ(SystemReason(own), own);
}

namespace {

// For its lifetime the process may open no further file (EMFILE).
class NoFreeDescriptor
{
public:
    NoFreeDescriptor()
    {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &m_old), 0);
        // The lowest free descriptor is the first a new file would get.
        const int lowest = ::dup(0);
        ::close(lowest);
        struct rlimit low = m_old;
        low.rlim_cur = rlim_t(lowest);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    NoFreeDescriptor(const NoFreeDescriptor &) = delete;
    NoFreeDescriptor &operator=(const NoFreeDescriptor &) = delete;

private:
    struct rlimit m_old {};
};

} // namespace

// Once the message read „Die Datei „…“ kann nicht geschrieben werden:
// Operation not permitted“.
TEST(SystemReason, AFailedReadCopyOrSaveSaysWhyInGerman)
{
    TestEnvironment env;
    const QString root = env.root();
    ASSERT_TRUE(SetMode(root, 0755));
    const QString present = root + "/da.dat";
    TestEnvironment::writeFile(present, QByteArray(1000, 'x'));
    ASSERT_TRUE(SetMode(present, 0644));
    const QString unreadable = root + "/gesperrt.dat";
    TestEnvironment::writeFile(unreadable, "x");
    ASSERT_TRUE(SetMode(unreadable, 0200));
    const QString readOnly = root + "/nurlesen.qto";
    TestEnvironment::writeFile(readOnly, "x");
    ASSERT_TRUE(SetMode(readOnly, 0444));
    // A folder open to all with the sticky bit, as /tmp: a file there that
    // someone else owns may be written but not replaced.
    const QString sticky = root + "/Gemeinsam";
    ASSERT_TRUE(QDir().mkpath(sticky));
    ASSERT_TRUE(SetMode(sticky, 01777));
    const QString othersFile = sticky + "/Quittoria.qto";
    TestEnvironment::writeFile(othersFile, "x");
    ASSERT_TRUE(SetMode(othersFile, 0666));
    const bool asRoot = ::geteuid() == 0;

    const struct
    {
        const char *what;
        bool needsOtherUser; // the file must belong to someone else
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"a missing file read", false, [&] { LoadTextFile(root + "/fehlt.dat"); },
         "Die Datei „" + root + "/fehlt.dat“ kann nicht gelesen werden: Die Datei oder der Ordner ist nicht vorhanden"},
        {"a save into a missing folder", false, [&] { ReplaceFileContent(root + "/fehlt/a.qto", "x"); },
         "Die Datei „" + root + "/fehlt/a.qto“ kann nicht angelegt werden: Die Datei oder der Ordner ist nicht "
                                "vorhanden"},
        {"an unreadable file read", false, [&] { LoadTextFile(unreadable); },
         "Die Datei „" + unreadable + "“ kann nicht gelesen werden: Keine Berechtigung"},
        {"a read-only file saved", false, [&] { ReplaceFileContent(readOnly, "neu"); },
         "Die Datei „" + readOnly + "“ kann nicht geschrieben werden: Keine Berechtigung"},
        {"another user's file in a sticky folder saved", true, [&] { ReplaceFileContent(othersFile, "neu"); },
         "Die Datei „" + othersFile + "“ kann nicht geschrieben werden: Der Vorgang ist nicht erlaubt"},
        {"a save beyond the file size limit", false,
         [&] {
             const FileSizeLimit limit(100);
             ReplaceFileContent(sticky + "/gross.qto", QByteArray(1000, 'x'));
         },
         "Die Datei „" + sticky + "/gross.qto“ kann nicht geschrieben werden: Die Datei ist zu groß"},
        {"a copy beyond the file size limit", false,
         [&] {
             const FileSizeLimit limit(100);
             CopyFile(present, sticky + "/kopie.dat");
         },
         "Die Datei „" + sticky + "/kopie.dat“ kann nicht geschrieben werden: Die Datei ist zu groß"},
        {"a read with no file left to open", false,
         [&] {
             const NoFreeDescriptor none;
             LoadTextFile(present);
         },
         "Die Datei „" + present + "“ kann nicht gelesen werden: Zu viele geöffnete Dateien"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsOtherUser && !asRoot)
            continue;
        std::optional<QString> message;
        {
            AsUnprivilegedUser user;
            if (!user.PermissionsApply())
                GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
            try {
                c.fail();
            } catch (const FileError &e) {
                message = e.message();
            }
        }
        ASSERT_TRUE(message.has_value()) << "it did not fail";
        EXPECT_EQ(message->toStdString(), c.message.toStdString());
    }
}
