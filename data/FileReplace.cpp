#include "data/FileReplace.h"

#include "app/Utils.h"
#include "data/Errors.h"
#include "data/FileLock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool UseAnonymousTemporaryFiles = true;

namespace {

// Closes a descriptor when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QString reason(int error)
{
    return SystemReason(error);
}

// A text that ends a sentence: the system's reasons come without a full
// stop, and a message goes on after them.
QString sentence(const QString &Text)
{
    if (Text.isEmpty() || Text.endsWith(QLatin1Char('.')) || Text.endsWith(QLatin1Char('!'))
        || Text.endsWith(QLatin1Char('?')))
        return Text;
    return Text + QLatin1Char('.');
}

// The name of the file a save really replaces: a symbolic link is followed
// to its target (also one that does not exist yet), so the link stays.
QString resolvedTarget(const QString &FileName)
{
    QString target = FileName;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// The longest file name the folder takes, in bytes.
qsizetype nameLimit(const QByteArray &Folder)
{
    const long limit = ::pathconf(Folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : qsizetype(NAME_MAX);
}

// "." + stem + "." + six letters or digits + ".tmp": the temporary files of
// this program's saves, and the only names the clean-up ever removes. The
// stem is the file's name; for a name too long for that within the
// folder's limit, its start and a hash of the whole name.
constexpr int RandomLength = 6;
constexpr qsizetype TemporaryExtra = 1 + 1 + RandomLength + 4;

QByteArray temporaryStem(const QByteArray &Name, qsizetype Limit)
{
    if (Name.size() + TemporaryExtra <= Limit)
        return Name;
    const QByteArray tag
        = '~' + QCryptographicHash::hash(Name, QCryptographicHash::Sha256).toHex().left(8);
    qsizetype keep = std::max<qsizetype>(Limit - TemporaryExtra - tag.size(), 0);
    // Not inside a character: a UTF-8 continuation byte stays with its start.
    while (keep > 0 && (uchar(Name.at(keep)) & 0xC0) == 0x80)
        --keep;
    return Name.left(keep) + tag;
}

struct Target
{
    QByteArray path;   // the file itself
    QByteArray folder; // its folder
    QByteArray name;   // its name in the folder
    QByteArray stem;   // the name within its temporary files' names
};

Target splitTarget(const QString &Resolved)
{
    Target t;
    t.path = QFile::encodeName(Resolved);
    const qsizetype slash = t.path.lastIndexOf('/');
    t.folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : t.path.left(slash);
    t.name = t.path.mid(slash + 1);
    t.stem = temporaryStem(t.name, nameLimit(t.folder));
    return t;
}

QByteArray temporaryName(const QByteArray &Stem)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray random(RandomLength, Qt::Uninitialized);
    for (char &c : random)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return '.' + Stem + '.' + random + ".tmp";
}

bool isTemporaryName(const char *Entry, const QByteArray &Stem)
{
    const size_t length = std::strlen(Entry);
    const size_t expected = size_t(Stem.size() + TemporaryExtra);
    if (length != expected || Entry[0] != '.' || std::memcmp(Entry + 1, Stem.constData(), size_t(Stem.size())) != 0)
        return false;
    const char *random = Entry + 1 + Stem.size();
    if (*random++ != '.')
        return false;
    for (int i = 0; i < RandomLength; ++i) {
        const char c = random[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return std::memcmp(random + RandomLength, ".tmp", 4) == 0;
}

// Removes what earlier saves of the file left behind when they were killed
// halfway. A save in progress holds its temporary file locked, so it is
// never taken away from under it. Failures are ignored: this is tidying.
void removeLeftovers(const Target &T)
{
    DIR *dir = ::opendir(T.folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, T.stem))
            continue;
        struct stat info;
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        Fd fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid())
            fd.reset(::openat(dirFd, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes Size bytes at Offset; false with errno set when the system
// refuses or stops short (disk full, file size limit).
bool writeAllAt(int Fd, const char *Data, qsizetype Size, off_t Offset)
{
    const char *data = Data;
    qsizetype left = Size;
    while (left > 0) {
        const ssize_t n = ::pwrite(Fd, data, size_t(left), Offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= n;
        Offset += n;
    }
    return true;
}

// Writes the content from the file's start, a buffer at a time.
class FileSink final : public TSaveSink
{
public:
    explicit FileSink(int Fd) : m_fd(Fd) {}
    // False with errno set when a write failed; the writer's later bytes
    // are then no longer written.
    bool finish()
    {
        Flush();
        errno = m_error;
        return m_error == 0;
    }
    qint64 size() const { return m_offset; }

protected:
    void Take(const char *Bytes, qsizetype Size) override
    {
        if (m_error == 0 && !writeAllAt(m_fd, Bytes, Size, off_t(m_offset)))
            m_error = errno != 0 ? errno : EIO;
        m_offset += Size;
    }

private:
    int m_fd;
    qint64 m_offset = 0;
    int m_error = 0;
};

// Writes the content over the file from its start; Size becomes its length.
bool writeContent(int Fd, const TContentWriter &Write, qint64 &Size)
{
    FileSink sink(Fd);
    Write(sink);
    const bool written = sink.finish();
    Size = sink.size();
    return written;
}

// Compares the content with what the file holds from its start.
class CompareSink final : public TSaveSink
{
public:
    explicit CompareSink(int Fd) : m_fd(Fd) {}
    // Whether the content and the file agree byte for byte, up to the end of
    // both.
    bool same()
    {
        Flush();
        char extra;
        return m_same && ::pread(m_fd, &extra, 1, off_t(m_offset)) == 0;
    }

protected:
    void Take(const char *Bytes, qsizetype Size) override
    {
        qsizetype done = 0;
        while (m_same && done < Size) {
            m_buffer.resize(size_t(std::min<qsizetype>(Size - done, 1 << 20)));
            const ssize_t n = ::pread(m_fd, m_buffer.data(), m_buffer.size(), off_t(m_offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            m_same = n > 0 && std::memcmp(m_buffer.data(), Bytes + done, size_t(n)) == 0;
            done += n;
        }
        m_offset += Size;
    }

private:
    int m_fd;
    qint64 m_offset = 0;
    bool m_same = true;
    std::vector<char> m_buffer;
};

TContentWriter bytesWriter(const QByteArray &Bytes)
{
    return [&Bytes](TSaveSink &Sink) { Sink.Append(Bytes.constData(), Bytes.size()); };
}

// Syncs the folder, so that the rename itself survives a power cut. File
// systems that cannot sync a folder say so with EINVAL, and a folder the
// user may not list cannot be opened for it; there is nothing more to do
// then. Answers the error of a sync that failed.
int syncFolder(const QByteArray &Folder)
{
    Fd fd(::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return 0;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS && errno != EOPNOTSUPP)
        return errno;
    return 0;
}

// A temporary file beside the target, ready for writing.
struct Temporary
{
    Fd fd;
    QByteArray path; // empty while it is anonymous
};

enum class CreateResult { Created, Refused, Failed };

// Creates the temporary file; Refused when the folder forbids new files.
CreateResult createTemporary(const Target &T, mode_t Mode, bool Anonymous, Temporary &Out,
                             int &Error)
{
    if (Anonymous) {
        Out.fd.reset(::open(T.folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, Mode));
        if (Out.fd.valid())
            return CreateResult::Created;
        // Without support for anonymous files the named one below answers
        // for the folder, with the real reason when it fails too.
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = T.folder + '/' + temporaryName(T.stem);
        Out.fd.reset(::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, Mode));
        if (Out.fd.valid()) {
            Out.path = path;
            return CreateResult::Created;
        }
        if (errno != EEXIST)
            break;
    }
    Error = errno;
    return (Error == EACCES || Error == EPERM) ? CreateResult::Refused : CreateResult::Failed;
}

// Gives an anonymous temporary file a name, so that it can replace the
// target; false when the system offers no way (no /proc).
bool nameTemporary(const Target &T, Temporary &Temp)
{
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", Temp.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = T.folder + '/' + temporaryName(T.stem);
        if (::linkat(AT_FDCWD, procPath, AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
            Temp.path = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

enum class SaveResult { Saved, FolderRefuses, RetryNamed };

SaveResult replaceByRename(const QString &FileName, const Target &T, const TContentWriter &Write,
                           const struct stat *Old, bool Anonymous, int &RefusalError)
{
    Temporary temp;
    const mode_t mode = Old ? (Old->st_mode & 07777) : 0666;
    int error = 0;
    switch (createTemporary(T, mode, Anonymous, temp, error)) {
    case CreateResult::Created:
        break;
    case CreateResult::Refused:
        RefusalError = error;
        return SaveResult::FolderRefuses;
    case CreateResult::Failed:
        throw FileError::cannotCreate(FileName, reason(error));
    }

    // The lock tells the clean-up of another save that this file is in use.
    ::flock(temp.fd.get(), LOCK_EX);
    const auto fail = [&](int Error) {
        if (!temp.path.isEmpty())
            ::unlink(temp.path.constData());
        throw FileError::cannotWrite(FileName, reason(Error));
    };
    // The umask would narrow an old file's permissions.
    if (Old && ::fchmod(temp.fd.get(), mode) != 0)
        fail(errno);
    qint64 size = 0;
    bool written = false;
    try {
        written = writeContent(temp.fd.get(), Write, size);
    } catch (...) {
        // The writer's own failure: nothing of it may stay behind.
        if (!temp.path.isEmpty())
            ::unlink(temp.path.constData());
        throw;
    }
    if (!written)
        fail(errno);
    if (::fsync(temp.fd.get()) != 0)
        fail(errno);
    if (temp.path.isEmpty() && !nameTemporary(T, temp))
        return SaveResult::RetryNamed;
    if (::rename(temp.path.constData(), T.path.constData()) != 0)
        fail(errno);
    temp.path.clear(); // it is the target now
    if (const int folderError = syncFolder(T.folder))
        throw FileError::cannotWrite(FileName, reason(folderError));
    return SaveResult::Saved;
}

SaveResult saveByRename(const QString &FileName, const Target &T, const TContentWriter &Write,
                        const struct stat *Old, int &RefusalError)
{
    const SaveResult result
        = replaceByRename(FileName, T, Write, Old, UseAnonymousTemporaryFiles, RefusalError);
    if (result != SaveResult::RetryNamed)
        return result;
    return replaceByRename(FileName, T, Write, Old, false, RefusalError);
}

// --- Writing in place, for a folder that refuses new files ----------------

QByteArray readAll(int Fd, qint64 Size, int &Error)
{
    QByteArray bytes(Size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < Size) {
        const ssize_t n = ::pread(Fd, bytes.data() + done, size_t(Size - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Error = n < 0 ? errno : 0;
            bytes.truncate(done);
            return bytes;
        }
        done += n;
    }
    Error = 0;
    return bytes;
}

// Writes the content over the open file and checks, by reading it back,
// that it holds exactly that. Answers the empty text, or why it failed.
QString overwrite(int Fd, const TContentWriter &Write)
{
    qint64 size = 0;
    if (!writeContent(Fd, Write, size) || ::ftruncate(Fd, off_t(size)) != 0 || ::fsync(Fd) != 0)
        return reason(errno);
    struct stat info;
    if (::fstat(Fd, &info) != 0)
        return reason(errno);
    CompareSink readBack(Fd);
    Write(readBack);
    if (qint64(info.st_size) != size || !readBack.same())
        return QStringLiteral("die Datei hält danach %1 statt %2 Bytes, nicht den geschriebenen "
                              "Inhalt")
            .arg(qint64(info.st_size))
            .arg(size);
    return QString();
}

// --- What the program keeps of a file it writes in place ------------------
//
// For each such file, named after a hash of its canonical path, so that
// files of one name in different folders keep apart:
//   Sicherungen/<hash>/<name>        the whole copy of the file
//   Sicherungen/<hash>.pfad          the file's path, for whoever looks
//   Sicherungen/<hash>.schreibvorgang the marker: the file is being written,
//                                    with the size and SHA-256 of the content
//                                    it is to hold
//   Sicherungen/<hash>.aufbewahrt/   copies kept for good
// The copy is synced before the marker is set, the marker is synced before
// the first byte of the file is overwritten, and it goes only once the new
// content is synced and read back. A kill at any moment therefore leaves an
// unmarked file that is whole, or a marked one beside a whole copy; a
// marked file that holds the content its marker names, or still its copy's,
// is whole as well, and only a file that holds neither was cut off. Such a
// file is torn, so its copy is never replaced by it until the user has
// answered for it.

struct SafetyFiles
{
    QString canonical; // the file's path the names are derived from
    QString folder;    // holds the copy
    QString copy;
    QString path;
    QString marker;
    QString kept;
};

SafetyFiles safetyFiles(const Target &T)
{
    const QFileInfo file(QFile::decodeName(T.path));
    SafetyFiles s;
    s.canonical = file.canonicalFilePath();
    if (s.canonical.isEmpty())
        s.canonical = QDir::cleanPath(file.absoluteFilePath());
    const QString base = IncludeTrailingSlash(AppConfigDir) + QStringLiteral("Sicherungen/")
                         + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(s.canonical),
                                                                        QCryptographicHash::Sha256)
                                                   .toHex()
                                                   .left(32));
    s.folder = base;
    s.copy = base + QLatin1Char('/') + QFile::decodeName(T.name);
    s.path = base + QStringLiteral(".pfad");
    s.marker = base + QStringLiteral(".schreibvorgang");
    s.kept = base + QStringLiteral(".aufbewahrt");
    return s;
}

bool fileExists(const QString &Path)
{
    struct stat info;
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0;
}

QByteArray parentFolder(const QByteArray &Path)
{
    const qsizetype slash = Path.lastIndexOf('/');
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : Path.left(slash);
}

// Creates a folder and its missing parents; answers 0 or why it failed.
int makeFolders(const QByteArray &Path)
{
    if (::mkdir(Path.constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    if (errno != ENOENT)
        return errno;
    const QByteArray parent = parentFolder(Path);
    if (parent == Path)
        return ENOENT;
    if (const int error = makeFolders(parent))
        return error;
    return ::mkdir(Path.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

void makeFolders(const QString &Path)
{
    if (const int error = makeFolders(QFile::encodeName(Path)))
        throw FileError(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2").arg(Path, reason(error)));
}

// Replaces a file of the program's own folder as every save does.
void saveOwnFile(const QString &Name, const QByteArray &Bytes)
{
    const Target t = splitTarget(Name);
    removeLeftovers(t);
    struct stat old;
    const bool existed = ::stat(t.path.constData(), &old) == 0;
    int refused = 0;
    if (saveByRename(Name, t, bytesWriter(Bytes), existed ? &old : nullptr, refused)
        == SaveResult::FolderRefuses)
        throw FileError::cannotCreate(Name, reason(refused));
}

QByteArray readFile(const QString &Name)
{
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError::cannotRead(Name, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError::cannotRead(Name, file.errorString());
    return bytes;
}

// A content by its size and SHA-256.
struct Fingerprint
{
    qint64 size = -1;
    QByteArray sha256; // raw
    bool valid() const { return size >= 0 && sha256.size() == 32; }
    bool operator==(const Fingerprint &) const = default;
};

// Takes the fingerprint of what a writer gives.
class FingerprintSink final : public TSaveSink
{
public:
    Fingerprint result()
    {
        Flush();
        return {m_size, m_hash.result()};
    }

protected:
    void Take(const char *Bytes, qsizetype Size) override
    {
        m_hash.addData(QByteArrayView(Bytes, Size));
        m_size += Size;
    }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};

Fingerprint fingerprintOf(const TContentWriter &Write)
{
    FingerprintSink sink;
    Write(sink);
    return sink.result();
}

Fingerprint fingerprintOf(const QByteArray &Bytes)
{
    return {Bytes.size(), QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256)};
}

// The content the marker says the file is being given; none (invalid) for
// a marker without it (written by an earlier version of the program).
Fingerprint markedContent(const SafetyFiles &S)
{
    QFile marker(S.marker);
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    // The last line; the path above it may hold any byte.
    QByteArray text = marker.read(64 << 10);
    if (text.endsWith('\n'))
        text.chop(1);
    const qsizetype lineStart = text.lastIndexOf('\n');
    if (lineStart < 0)
        return {};
    const QList<QByteArray> fields = text.mid(lineStart + 1).split(' ');
    if (fields.size() != 2)
        return {};
    bool ok = false;
    Fingerprint marked{fields.at(0).toLongLong(&ok), QByteArray::fromHex(fields.at(1))};
    return ok && marked.valid() ? marked : Fingerprint{};
}

// Whether a marked file that holds Content is whole: it holds what its
// save was to write, or still what its copy holds, since that save never
// touched it.
bool markedFileIsWhole(const SafetyFiles &S, const QByteArray &Content)
{
    const Fingerprint marked = markedContent(S);
    if (marked.valid() && marked.size == Content.size() && marked == fingerprintOf(Content))
        return true;
    try {
        return readFile(S.copy) == Content;
    } catch (const FileError &) {
        return false;
    }
}

// Sets the marker so that it survives a power cut: replaced in one step,
// synced, and its folder. It names the file and the content it is to hold.
void setMarker(const SafetyFiles &S, const Fingerprint &Next)
{
    saveOwnFile(S.marker, QFile::encodeName(S.canonical) + '\n' + QByteArray::number(Next.size) + ' '
                              + Next.sha256.toHex() + '\n');
}

// Once the file is known whole. A marker that stays only makes the next
// open ask once too often, so a failure here fails no save.
void clearMarker(const SafetyFiles &S)
{
    const QByteArray marker = QFile::encodeName(S.marker);
    if (::unlink(marker.constData()) == 0)
        syncFolder(parentFolder(marker));
}

void writeInPlace(const QString &FileName, const Target &T, const TContentWriter &Write,
                  int RefusalError)
{
    const QString folder = QFile::decodeName(T.folder);
    const QString head = QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden. Der Ordner "
                                        "„%2“ lässt keine neue Datei zu (%3)")
                             .arg(FileName, folder, reason(RefusalError));
    if (AppConfigDir.isEmpty())
        throw FileError(head + QLatin1Char('.'));
    const QString unchanged = QStringLiteral(" Die Datei bleibt unverändert.");

    // Step 1: the old content, for the copy and to restore a failed write.
    Fd fd(::open(T.path.constData(), O_RDWR | O_CLOEXEC));
    if (!fd.valid()) {
        // A file that may be written but not read: opened for writing only,
        // its old content cannot be kept, so it is not written either.
        throw FileError(head + QStringLiteral("; die alte Datei kann nicht zum Sichern geöffnet werden: ")
                        + sentence(reason(errno)) + unchanged);
    }
    // One writer at a time; this process may hold the file locked already
    // (where its folder has no room for a lock file), and would wait for
    // itself.
    if (!LockedByThisProcess(fd.get()))
        ::flock(fd.get(), LOCK_EX);
    struct stat info;
    int error = ::fstat(fd.get(), &info) == 0 ? 0 : errno;
    QByteArray old;
    if (error == 0)
        old = readAll(fd.get(), qint64(info.st_size), error);
    if (error != 0)
        throw FileError(head + QStringLiteral("; die alte Datei kann nicht gelesen werden: ")
                        + sentence(reason(error)) + unchanged);

    // Step 2: the whole copy, then the marker with the new content's
    // fingerprint. A file still torn by a save that was cut off, which no
    // one has answered for (a restore is such a save), keeps its copy: that
    // is the one whole version then.
    const SafetyFiles safety = safetyFiles(T);
    const bool torn = fileExists(safety.marker) && fileExists(safety.copy) && !markedFileIsWhole(safety, old);
    try {
        makeFolders(safety.folder);
        if (!torn)
            saveOwnFile(safety.copy, old);
        if (!fileExists(safety.path))
            saveOwnFile(safety.path, QFile::encodeName(safety.canonical) + '\n');
        setMarker(safety, fingerprintOf(Write));
    } catch (const FileError &e) {
        throw FileError(head + QStringLiteral("; die Sicherungskopie der alten Datei ist fehlgeschlagen: ")
                        + sentence(e.message()) + unchanged);
    }

    // Step 3: the new content in place, checked by reading it back. A
    // failed write puts the old content back; the file is then as torn, or
    // as whole, as it was before.
    const auto restoreOld = [&] {
        const bool restored = overwrite(fd.get(), bytesWriter(old)).isEmpty();
        if (restored && !torn)
            clearMarker(safety);
        return restored;
    };
    QString failure;
    try {
        failure = overwrite(fd.get(), Write);
    } catch (...) {
        restoreOld();
        throw;
    }
    if (failure.isEmpty()) {
        clearMarker(safety);
        return;
    }
    const bool restored = restoreOld();
    throw FileError(head
                    + QStringLiteral("; eine vollständige Fassung der Datei liegt in „%1“, das "
                                     "Überschreiben ist fehlgeschlagen: ")
                          .arg(safety.copy)
                    + sentence(failure) + QLatin1Char(' ')
                    + (restored ? QStringLiteral("Der alte Inhalt wurde wiederhergestellt.")
                                : QStringLiteral("Die Datei ist möglicherweise unvollständig; beim "
                                                 "nächsten Öffnen wird angeboten, sie aus der Kopie "
                                                 "wiederherzustellen.")));
}

// Where the copy of an interrupted save is kept for good: a folder named
// after the copy's time, so that asking twice about one copy keeps it
// once; another copy of the same second gets a folder of its own.
QString keptName(const SafetyFiles &S, const struct stat &Copy, const QString &Name)
{
    const QString stamp
        = QDateTime::fromSecsSinceEpoch(Copy.st_mtime).toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    for (int n = 1;; ++n) {
        const QString keep = S.kept + QLatin1Char('/') + stamp
                             + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + QLatin1Char('/') + Name;
        struct stat kept;
        if (::stat(QFile::encodeName(keep).constData(), &kept) != 0)
            return keep;
        if (kept.st_dev == Copy.st_dev && kept.st_ino == Copy.st_ino)
            return keep;
        try {
            if (kept.st_size == Copy.st_size && readFile(keep) == readFile(S.copy))
                return keep;
        } catch (const FileError &) {
            // Unreadable: another name.
        }
    }
}

} // namespace

// A megabyte at a time: few system calls, little memory.
constexpr qsizetype SinkBufferSize = 1 << 20;

TSaveSink::TSaveSink() = default;

TSaveSink::~TSaveSink()
{
    delete[] m_begin;
}

void TSaveSink::Append(const char *Bytes, qsizetype Size)
{
    // What would fill the buffer goes on as it is, without a copy.
    if (Size >= SinkBufferSize) {
        Flush();
        Take(Bytes, Size);
        return;
    }
    char *out = Reserve(Size);
    std::copy(Bytes, Bytes + Size, out);
    m_pos = out + Size;
}

void TSaveSink::Flush()
{
    if (m_pos != m_begin)
        Take(m_begin, m_pos - m_begin);
    m_pos = m_begin;
}

void TSaveSink::MakeRoom(qsizetype Size)
{
    Flush();
    if (m_end - m_begin >= Size)
        return;
    delete[] m_begin;
    m_begin = m_pos = m_end = nullptr; // should the allocation fail
    const qsizetype capacity = std::max(Size, SinkBufferSize);
    m_begin = new char[size_t(capacity)];
    m_pos = m_begin;
    m_end = m_begin + capacity;
}

void ReplaceFileContent(const QString &FileName, const QByteArray &Bytes)
{
    ReplaceFileContent(FileName, bytesWriter(Bytes));
}

void ReplaceFileContent(const QString &FileName, const TContentWriter &Write)
{
    if (FileName.isEmpty())
        throw FileError::cannotCreate(FileName, QStringLiteral("Kein Dateiname angegeben"));

    const Target target = splitTarget(resolvedTarget(FileName));
    if (target.name.isEmpty())
        throw FileError::cannotCreate(FileName, reason(EISDIR));

    struct stat old;
    const bool exists = ::stat(target.path.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw FileError::cannotWrite(FileName, reason(EISDIR));
    // Replacing a file needs only the folder's permission; an existing file
    // that the user may not write is refused, as a plain write would be.
    if (exists && ::access(target.path.constData(), W_OK) != 0)
        throw FileError::cannotWrite(FileName, reason(errno));

    removeLeftovers(target);

    int refusal = 0;
    if (saveByRename(FileName, target, Write, exists ? &old : nullptr, refusal)
        != SaveResult::FolderRefuses) {
        // Replaced whole: a mark of an interrupted write in place is void.
        if (exists && !AppConfigDir.isEmpty())
            clearMarker(safetyFiles(target));
        return;
    }
    if (!exists)
        throw FileError::cannotCreate(FileName, reason(refusal));
    writeInPlace(FileName, target, Write, refusal);
}

QString InPlaceCopyName(const QString &FileName)
{
    return safetyFiles(splitTarget(resolvedTarget(FileName))).copy;
}

TInterruptedSave FindInterruptedSave(const QString &FileName)
{
    if (AppConfigDir.isEmpty() || FileName.isEmpty())
        return {};
    const Target target = splitTarget(resolvedTarget(FileName));
    const SafetyFiles safety = safetyFiles(target);
    // The one look a file costs that was saved whole.
    if (!fileExists(safety.marker))
        return {};
    TInterruptedSave found;
    found.Interrupted = true;
    std::optional<QByteArray> content;
    try {
        content = readFile(QFile::decodeName(target.path));
    } catch (const FileError &) {
        // Unreadable: the question, and the restore, say so.
    }
    // Killed after the new content was whole, or before its first byte:
    // nothing was cut off.
    if (content && markedFileIsWhole(safety, *content)) {
        clearMarker(safety);
        return {};
    }
    struct stat copy;
    if (::stat(QFile::encodeName(safety.copy).constData(), &copy) != 0)
        return found;
    found.Copy = safety.copy;
    found.Keep = keptName(safety, copy, QFile::decodeName(target.name));
    return found;
}

void RestoreInterruptedSave(const QString &FileName, const TInterruptedSave &Save)
{
    // The file is still marked and torn, so its copy stays as it is; the
    // mark goes once the copy's content is in the file whole.
    ReplaceFileContent(FileName, readFile(Save.Copy));
}

void KeepInterruptedSaveCopy(const QString &FileName, const TInterruptedSave &Save)
{
    if (!fileExists(Save.Keep)) {
        const QByteArray keep = QFile::encodeName(Save.Keep);
        makeFolders(QFile::decodeName(parentFolder(keep)));
        // A second name for the copy's content, which a later save that
        // replaces the copy leaves alone.
        if (::link(QFile::encodeName(Save.Copy).constData(), keep.constData()) == 0) {
            if (const int error = syncFolder(parentFolder(keep)))
                throw FileError::cannotWrite(Save.Keep, reason(error));
        } else {
            saveOwnFile(Save.Keep, readFile(Save.Copy));
        }
    }
    // The file as the user keeps it is the state the next save starts
    // from: the copy is that state from now on, and the mark goes, so that
    // a later cut-off save offers this state, not an older one.
    const Target target = splitTarget(resolvedTarget(FileName));
    const SafetyFiles safety = safetyFiles(target);
    saveOwnFile(safety.copy, readFile(QFile::decodeName(target.path)));
    clearMarker(safety);
}
