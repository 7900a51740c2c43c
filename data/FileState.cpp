/*
 * Records and compares what a file on disk is, so that a save can tell whether another program has
 * changed it. fromStat turns a stat result into a TFileState, sameIdentity compares every field
 * but the hash, and hashOf reads the whole content into a TContentHash. StillAsKnown tries the
 * cheap stat comparison first and hashes only when that fails, so an untouched file costs one
 * stat. CanonicalFileName resolves links, even to a file not yet created, so that two spellings of
 * one path compare equal.
 */
#include "data/FileState.h"

#include "data/ContentHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 nanoseconds(const timespec &Time)
{
    // Seconds and nanoseconds become one count: for example, 2 s and 5 ns give 2000000005. The
    // full precision of stat's times is kept, so two writes within the same second still differ.
    return qint64(Time.tv_sec) * 1000000000 + Time.tv_nsec;
}

TFileState fromStat(const struct stat &Info, quint64 Hash)
{
    TFileState state;
    state.Exists = true;
    state.Device = quint64(Info.st_dev);
    state.Inode = quint64(Info.st_ino);
    state.Size = qint64(Info.st_size);
    state.Modified = nanoseconds(Info.st_mtim);
    state.Changed = nanoseconds(Info.st_ctim);
    state.Hash = Hash;
    return state;
}

bool sameIdentity(const TFileState &A, const TFileState &B)
{
    // Two missing files are the same whatever their other fields hold. The hash is left out, since
    // a match here is what lets StillAsKnown skip reading the content.
    return A.Exists == B.Exists
           && (!A.Exists
               || (A.Device == B.Device && A.Inode == B.Inode && A.Size == B.Size
                   && A.Modified == B.Modified && A.Changed == B.Changed));
}

// The hash of the open file's content; false when it cannot be read.
bool hashOf(int Fd, quint64 &Hash)
{
    TContentHash hash;
    std::vector<char> buffer(1 << 20);
    off_t offset = 0;
    for (;;) {
        // pread reads at an explicit offset and leaves the descriptor's own position alone. A
        // signal retries the read, a short read continues from where it stopped, and zero bytes
        // mean the end.
        const ssize_t n = ::pread(Fd, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        hash.Add(buffer.data(), n);
        offset += n;
    }
    Hash = hash.Result();
    return true;
}

} // namespace

TFileState FileStateOf(int Fd, quint64 Hash)
{
    struct stat info;
    if (::fstat(Fd, &info) != 0)
        return NoFileState();
    return fromStat(info, Hash);
}

TFileState FileStateOf(const QString &FileName, bool WithHash)
{
    // O_NONBLOCK keeps open from waiting on a FIFO or a similar special file.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return NoFileState();
    quint64 hash = 0;
    TFileState state = FileStateOf(fd, 0);
    if (WithHash && state.Exists && !hashOf(fd, hash))
        state = NoFileState();
    state.Hash = hash;
    ::close(fd);
    return state;
}

TFileState NoFileState()
{
    return TFileState();
}

bool StillAsKnown(const QString &FileName, const TFileState &State)
{
    const QByteArray name = QFile::encodeName(FileName);
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        // Gone, or never there: the same only when it was not there then.
        return !State.Exists && errno == ENOENT;
    if (!State.Exists)
        return false;
    if (sameIdentity(fromStat(info, State.Hash), State))
        return true;
    // Touched, or written anew: the content decides.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    quint64 hash = 0;
    const bool read = hashOf(fd, hash);
    ::close(fd);
    return read && hash == State.Hash;
}

QString CanonicalFileName(const QString &FileName)
{
    QFileInfo info(FileName);
    // Not there (yet): a link is followed to where its target would be (a
    // loop of links ends somewhere), and the folder stands for itself.
    for (int depth = 0; depth < 40 && info.canonicalFilePath().isEmpty() && info.isSymLink(); ++depth)
        info = QFileInfo(info.symLinkTarget());
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = info.absolutePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath((canonicalFolder.isEmpty() ? folder : canonicalFolder) + QLatin1Char('/')
                           + info.fileName());
}
