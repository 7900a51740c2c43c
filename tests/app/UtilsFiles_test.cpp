/*
 * Tests the file helpers of Utils: entry sizes, Windows-1252 text loading and line splitting,
 * byte-exact copying, free file names, file dates, the host name and install mode, and WaitMs.
 * Most tests create a TestEnvironment and write their files under env.root(), so each works in its
 * own folder.
 */
#include "app/Utils.h"

#include "data/Errors.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every byte value 0 to 255 once, 256 bytes in all. It is used both as text input and as copy
// content.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

TEST(UtilsFiles, GetFileSizeOfEntries)
{
    TestEnvironment env;
    const QString dir = env.root() + QStringLiteral("/sizes");
    TestEnvironment::writeFile(dir + QStringLiteral("/five.txt"), "12345");
    TestEnvironment::writeFile(dir + QStringLiteral("/empty.txt"), QByteArray());
    TestEnvironment::writeFile(dir + QStringLiteral("/Bürobedarf.txt"), "ab");

    EXPECT_EQ(GetFileSize(dir + QStringLiteral("/five.txt")), 5);
    EXPECT_EQ(GetFileSize(dir + QStringLiteral("/empty.txt")), 0);
    EXPECT_EQ(GetFileSize(dir + QStringLiteral("/Bürobedarf.txt")), 2);
    // A missing file, a file in a missing folder and an empty name all give -1, so 0 means only an
    // existing empty entry.
    EXPECT_EQ(GetFileSize(dir + QStringLiteral("/missing.txt")), -1);
    EXPECT_EQ(GetFileSize(dir + QStringLiteral("/missing/five.txt")), -1);
    EXPECT_EQ(GetFileSize(QString()), -1);
    // A folder is an entry too.
    EXPECT_GE(GetFileSize(dir), 0);
}

TEST(UtilsFiles, LoadTextFileConvertsFromWindows1252)
{
    TestEnvironment env;
    // 0x81 gives no character at all, so an unmapped byte is dropped rather than replaced. CR,
    // CRLF and LF pass through unchanged.
    const struct { QByteArray bytes; QString text; } cases[] = {
        {QByteArray("\xFC"), QStringLiteral("ü")},
        {QByteArray("\x81"), QString()},
        // UTF-8 is converted again: the encoding is never guessed.
        {QByteArray("\xC3\xBC"), QStringLiteral("Ã¼")},
        {QByteArray("a\r\nb\rc\n"), QStringLiteral("a\r\nb\rc\n")},
        {QByteArray(), QString()},
    };
    const QString name = env.root() + QStringLiteral("/text.dat");
    for (const auto &c : cases) {
        TestEnvironment::writeFile(name, c.bytes);
        EXPECT_EQ(LoadTextFile(name), c.text) << c.bytes.toHex().constData();
    }
    TestEnvironment::writeFile(name, allBytes());
    // 256 bytes give 251 characters: five byte values have no Windows-1252 character and are
    // dropped like 0x81.
    EXPECT_EQ(LoadTextFile(name).size(), 251);
}

TEST(UtilsFiles, LoadTextFileAndSplitLinesReadAListFile)
{
    // The expected lines hold €, „ and “, which Windows-1252 has outside Latin-1, so a plain
    // Latin-1 read would fail here.
    const QStringList lines = SplitLines(LoadTextFile(FixturePath(QStringLiteral("win1252_lines.txt"))));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Bürobedarf"), QStringLiteral("Parkgebühr 5 €"),
                                  QStringLiteral("§ 4 EStG"), QStringLiteral("„Ende“")}));
}

TEST(UtilsFiles, LoadTextFileRaisesFileErrorWhenItCannotRead)
{
    TestEnvironment env;
    const QString missing = env.root() + QStringLiteral("/fehlt.dat");
    EXPECT_THROW(LoadTextFile(missing), FileError);
    EXPECT_THROW(LoadTextFile(env.root()), FileError); // a folder
    // Only the start of the message is compared, so any reason appended after the quoted path may
    // vary.
    try {
        LoadTextFile(missing);
        FAIL();
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Die Datei „%1“ kann nicht gelesen werden").arg(missing)))
            << error.message().toStdString();
    }
}

TEST(UtilsFiles, CopyFileCopiesByteForByte)
{
    TestEnvironment env;
    const QString dir = env.root();
    // The large case is 204807 bytes.
    const struct { const char *name; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"all", allBytes()},
        {"large", QByteArray(200 * 1024 + 7, 'x')}, // more than one pass
    };
    for (const auto &c : cases) {
        const QString source = dir + QStringLiteral("/src-") + QLatin1String(c.name);
        const QString dest = dir + QStringLiteral("/dst-") + QLatin1String(c.name);
        TestEnvironment::writeFile(source, c.bytes);
        EXPECT_TRUE(CopyFile(source, dest)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(dest)) << c.name;
        EXPECT_EQ(TestEnvironment::readFile(dest), c.bytes) << c.name;
    }
    // An existing Dest is emptied first, not overwritten in place.
    TestEnvironment::writeFile(dir + QStringLiteral("/long"), "a long old content");
    TestEnvironment::writeFile(dir + QStringLiteral("/short"), "neu");
    // The old content is 18 bytes and the new one 3; the result is exactly "neu", with no leftover
    // tail.
    EXPECT_TRUE(CopyFile(dir + QStringLiteral("/short"), dir + QStringLiteral("/long")));
    EXPECT_EQ(TestEnvironment::readFile(dir + QStringLiteral("/long")), QByteArray("neu"));
}

TEST(UtilsFiles, CopyFileRaisesFileErrorAndNeverAnswersFalse)
{
    TestEnvironment env;
    const QString dir = env.root();
    TestEnvironment::writeFile(dir + QStringLiteral("/src"), "data");

    // A missing source creates no Dest.
    EXPECT_THROW(CopyFile(dir + QStringLiteral("/missing"), dir + QStringLiteral("/dst")), FileError);
    // The failure leaves no dst behind.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/dst")));
    // A folder cannot be read as a file, nor created as one.
    EXPECT_THROW(CopyFile(dir, dir + QStringLiteral("/dst")), FileError);
    EXPECT_THROW(CopyFile(dir + QStringLiteral("/src"), dir + QStringLiteral("/no/such/dst")), FileError);
    // A destination in a missing folder or one that is a folder also throws; no case here returns
    // false.
    EXPECT_THROW(CopyFile(dir + QStringLiteral("/src"), dir), FileError);
}

TEST(UtilsFiles, CopyFileOntoItselfKeepsTheFile)
{
    TestEnvironment env;
    const QString file = env.root() + QStringLiteral("/StdKat.dat");
    TestEnvironment::writeFile(file, "Büro\r\nReisen\r\n");
    const QString link = env.root() + QStringLiteral("/link.dat");
    // A symbolic link gives a third name for the same file.
    ASSERT_TRUE(QFile::link(file, link));

    // The plain path, a path with "/./" and the link all name the source itself. Each throws and
    // the content stays intact, so the check goes by the file reached, not by the text of the
    // name.
    for (const QString &dest : {file, env.root() + QStringLiteral("/./StdKat.dat"), link}) {
        EXPECT_THROW(CopyFile(file, dest), FileError) << dest.toStdString();
        EXPECT_EQ(TestEnvironment::readFile(file), QByteArray("Büro\r\nReisen\r\n"));
    }
}

TEST(UtilsFiles, UniqueFileNameCountsPastExistingEntries)
{
    TestEnvironment env;
    // The folder name contains a dot, yet "Scan" still counts as having no extension, giving
    // Scan2; the extension comes from the file name alone.
    const QString d = env.root() + QStringLiteral("/b.x/");
    for (const char *name : {"Beleg.jpg", "Beleg1.jpg", "Beleg2.jpg", "Scan", "Scan1", "Foto3.png"})
        TestEnvironment::writeFile(d + QLatin1String(name), "x");
    QDir().mkpath(d + QStringLiteral("Ordner"));

    const struct { const char *name; const char *start; const char *result; } cases[] = {
        {"neu.jpg", "", "neu.jpg"},          // free: the name itself
        {"Beleg.jpg", "", "Beleg3.jpg"},     // counting from 1
        {"Beleg1.jpg", "", "Beleg3.jpg"},    // trailing digits go first
        {"Beleg.jpg", "7", "Beleg7.jpg"},    // Start takes the digits' place
        {"Beleg.jpg", "1", "Beleg3.jpg"},    // taken: counting from Start
        {"Beleg5.jpg", "007", "Beleg007.jpg"},
        {"Scan", "", "Scan2"},               // no extension
        {"Foto3.png", "", "Foto1.png"},
        {"Ordner", "", "Ordner1"},           // a folder is an entry too
    };
    // Example: for Beleg1.jpg the digit 1 is dropped, and Beleg.jpg, Beleg1.jpg and Beleg2.jpg
    // exist, so Beleg3.jpg results. Foto3.png becomes Foto1.png because counting restarts at 1
    // once the digits are removed.
    for (const auto &c : cases)
        EXPECT_EQ(UniqueFileName(d + QLatin1String(c.name), QLatin1String(c.start)),
                  d + QLatin1String(c.result))
            << c.name << " / " << c.start;

    EXPECT_THROW(UniqueFileName(d + QStringLiteral("Beleg.jpg"), QStringLiteral("x")), ConvertError);
    // "1,5" throws even for the free name neu.jpg, so Start is checked whether or not the name is
    // taken.
    EXPECT_THROW(UniqueFileName(d + QStringLiteral("neu.jpg"), QStringLiteral("1,5")), ConvertError);
}

TEST(UtilsFiles, GetFileDate)
{
    TestEnvironment env;
    const QString name = env.root() + QStringLiteral("/dated.txt");
    TestEnvironment::writeFile(name, "x");
    const QDateTime stamp(QDate(2011, 3, 6), QTime(21, 59, 20));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(GetFileDate(name), stamp);

    const QDateTime before = QDateTime::currentDateTime();
    // For a missing file the current time comes back, bracketed here by the reads before and after
    // the call.
    const QDateTime missing = GetFileDate(env.root() + QStringLiteral("/missing.txt"));
    EXPECT_GE(missing, before);
    EXPECT_LE(missing, QDateTime::currentDateTime());
}

TEST(UtilsFiles, HostNameAndInstallMode)
{
    EXPECT_EQ(GetHostName(), QSysInfo::machineHostName());
    EXPECT_EQ(InstallMode, QStringLiteral("Fixed"));
    // In this install mode MobilePath returns every path unchanged, including UNC and drive-letter
    // forms.
    for (const char *path : {"", "/home/a/Quittoria.qto", "\\\\server\\share", "C:\\x"})
        EXPECT_EQ(MobilePath(QString::fromLatin1(path)), QString::fromLatin1(path));
}

TEST(UtilsFiles, WaitMsHandlesPendingEventsOnlyWhenAsked)
{
    bool handled = false;
    // A zero-delay single shot only queues an event, so it runs only when WaitMs is asked to
    // process events.
    QTimer::singleShot(0, qApp, [&handled] { handled = true; });
    WaitMs(1, false);
    EXPECT_FALSE(handled);
    WaitMs(1, true);
    EXPECT_TRUE(handled);
}

} // namespace
