#include "data/FileLock.h"

#include "app/Utils.h"
#include "app/UtilsHelp.h"
#include "data/Errors.h"
#include "data/FileState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QByteArray programName = QByteArrayLiteral("Quittoria");

struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileId &, const FileId &) = default;
};

FileId idOf(const struct stat &Info)
{
    return FileId{quint64(Info.st_dev), quint64(Info.st_ino)};
}

// The files this process has locked themselves, once for each lock.
std::vector<FileId> &filesLockedHere()
{
    static std::vector<FileId> files;
    return files;
}

void noteLockedHere(const FileId &Id)
{
    filesLockedHere().push_back(Id);
}

void forgetLockedHere(const FileId &Id)
{
    std::vector<FileId> &files = filesLockedHere();
    const auto found = std::find(files.begin(), files.end(), Id);
    if (found != files.end())
        files.erase(found);
}

// The first line of a small system file, trimmed; empty when there is none.
QString firstLineOf(const char *Path)
{
    QFile file(QString::fromLatin1(Path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

// Field 22 of /proc/<pid>/stat, the process's start in clock ticks after
// the boot; 0 when it cannot be read. The name in field 2 may hold blanks
// and brackets, so the fields are counted from its last ')'.
qint64 processStart(qint64 Pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    // fields[0] is field 3.
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

bool processAlive(qint64 Pid)
{
    if (Pid <= 0 || Pid > qint64(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(pid_t(Pid), 0) == 0 || errno == EPERM;
}

QString userName()
{
    const QString name = GetUserName();
    if (!name.isEmpty())
        return name;
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

bool sameComputer(const TLockInfo &A, const TLockInfo &B)
{
    if (!A.MachineId.isEmpty() && !B.MachineId.isEmpty())
        return A.MachineId == B.MachineId;
    return A.Host == B.Host;
}

// Whether the holder that Info names has gone; Written is when the lock
// file was last written, as its folder shows it.
bool isStale(const TLockInfo &Info, const QDateTime &Written)
{
    const TLockInfo me = ThisProcessLockInfo();
    if (sameComputer(Info, me)) {
        if (!me.BootId.isEmpty() && Info.BootId != me.BootId)
            return true; // the computer has started anew since
        if (!processAlive(Info.Pid))
            return true;
        const qint64 start = processStart(Info.Pid);
        return Info.ProcessStart != 0 && start != 0 && start != Info.ProcessStart;
    }
    // Another computer's: its last sign of life decides. A sync tool may
    // give the file a time of its own; the later one counts.
    QDateTime last = Info.Confirmed.isValid() ? Info.Confirmed : Info.Since;
    if (Written.isValid() && (!last.isValid() || Written > last))
        last = Written;
    return !last.isValid() || last.secsTo(QDateTime::currentDateTimeUtc()) > LockStaleSeconds;
}

TLockHolder holderOf(const TLockInfo &Info)
{
    TLockHolder holder;
    holder.Known = true;
    holder.ThisComputer = sameComputer(Info, ThisProcessLockInfo());
    holder.Program = Info.Program;
    holder.Host = Info.Host;
    holder.User = Info.User;
    holder.Pid = Info.Pid;
    holder.Since = Info.Since;
    holder.Confirmed = Info.Confirmed;
    return holder;
}

QByteArray readAllAt(int Fd)
{
    QByteArray text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(Fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || text.size() > (1 << 16))
            return text;
        text.append(buffer, n);
        offset += n;
    }
}

// The holder of a lock file whose OS lock another program has. It writes
// its text right after taking the lock: an empty text is waited for a
// little.
TLockHolder holderOfLocked(int Fd)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (const std::optional<TLockInfo> info = ParseLockFile(readAllAt(Fd)))
            return holderOf(*info);
        QThread::msleep(10);
    }
    return TLockHolder();
}

bool writeAll(int Fd, const QByteArray &Text)
{
    qsizetype done = 0;
    while (done < Text.size()) {
        const ssize_t n = ::pwrite(Fd, Text.constData() + done, size_t(Text.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return ::ftruncate(Fd, off_t(Text.size())) == 0;
}

QDateTime modified(const struct stat &Info)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(Info.st_mtim.tv_sec) * 1000 + Info.st_mtim.tv_nsec / 1000000,
                                          Qt::UTC);
}

// Whether the name still names the file open as Fd.
bool stillNamed(const QByteArray &Path, const FileId &Id)
{
    struct stat named;
    return ::lstat(Path.constData(), &named) == 0 && idOf(named) == Id;
}

// Ends a lock held as Fd (none when -1): a lock file goes while its OS lock
// still holds, so that a program waiting for it finds the name gone and
// makes a new one; a file locked itself only leaves this process's list.
void releaseHeld(const QByteArray &LockPath, int Fd, const FileId &Id)
{
    if (Fd < 0)
        return;
    if (LockPath.isEmpty())
        forgetLockedHere(Id);
    else if (stillNamed(LockPath, Id))
        ::unlink(LockPath.constData());
    ::close(Fd);
}

bool refusedHere(int Error)
{
    return Error == EACCES || Error == EPERM || Error == EROFS;
}

QByteArray lockPathBeside(const QString &FileName, const char *Prefix, const char *Suffix)
{
    const QByteArray path = QFile::encodeName(CanonicalFileName(FileName));
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash + 1) + Prefix + path.mid(slash + 1) + Suffix;
}

// Whether another program holds the data file itself, as one does that
// found no room for a lock file.
bool fileLockedElsewhere(const QByteArray &Path)
{
    const int fd = ::open(Path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    bool locked = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && std::find(filesLockedHere().cbegin(), filesLockedHere().cend(), idOf(info)) == filesLockedHere().cend())
        locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // and with it the shared lock
    return locked;
}

// Opens the file itself for its OS lock, for writing where it may be
// written (a network file system locks only such); -1 when it cannot be.
int openForLock(const QByteArray &Path)
{
    int fd = ::open(Path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        fd = ::open(Path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return fd;
}

} // namespace

TLockInfo ThisProcessLockInfo()
{
    // What does not change while the process runs, found once.
    static const TLockInfo fixed = [] {
        TLockInfo info;
        info.Program = QString::fromLatin1(programName);
        info.MachineId = firstLineOf("/etc/machine-id");
        if (info.MachineId.isEmpty())
            info.MachineId = firstLineOf("/var/lib/dbus/machine-id");
        info.BootId = firstLineOf("/proc/sys/kernel/random/boot_id");
        return info;
    }();
    TLockInfo info = fixed;
    // These may: a test changes the user, a fork has a PID of its own.
    info.Host = GetHostName();
    info.User = userName();
    info.Pid = qint64(::getpid());
    info.ProcessStart = processStart(info.Pid);
    info.Since = info.Confirmed = QDateTime::currentDateTimeUtc();
    return info;
}

QByteArray LockFileText(const TLockInfo &Info)
{
    const auto line = [](const char *Key, const QString &Value) {
        QString value = Value;
        value.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return QByteArray(Key) + '=' + value.toUtf8() + '\n';
    };
    const auto time = [](const QDateTime &Time) { return Time.toUTC().toString(Qt::ISODate); };
    return programName + '\n' + line("Rechner", Info.Host) + line("Rechnerkennung", Info.MachineId)
           + line("Benutzer", Info.User) + line("Prozess", QString::number(Info.Pid))
           + line("Prozessstart", QString::number(Info.ProcessStart)) + line("Systemstart", Info.BootId)
           + line("Seit", time(Info.Since)) + line("Bestaetigt", time(Info.Confirmed));
}

std::optional<TLockInfo> ParseLockFile(const QByteArray &Text)
{
    const QList<QByteArray> lines = Text.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != programName)
        return std::nullopt;
    TLockInfo info;
    info.Program = QString::fromLatin1(programName);
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "Rechner")
            info.Host = value;
        else if (key == "Rechnerkennung")
            info.MachineId = value;
        else if (key == "Benutzer")
            info.User = value;
        else if (key == "Prozess")
            info.Pid = value.toLongLong();
        else if (key == "Prozessstart")
            info.ProcessStart = value.toLongLong();
        else if (key == "Systemstart")
            info.BootId = value;
        else if (key == "Seit")
            info.Since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == "Bestaetigt")
            info.Confirmed = QDateTime::fromString(value, Qt::ISODate);
    }
    return info;
}

QString TFileLock::LockFileName(const QString &FileName)
{
    return QFile::decodeName(lockPathBeside(FileName, ".~lock.", "#"));
}

std::unique_ptr<TFileLock> TFileLock::Acquire(const QString &FileName, TLockHolder &Holder)
{
    Holder = TLockHolder();
    std::unique_ptr<TFileLock> lock(new TFileLock);
    lock->m_fileName = CanonicalFileName(FileName);
    lock->m_info = ThisProcessLockInfo();
    const QByteArray target = QFile::encodeName(lock->m_fileName);
    const QByteArray path = lockPathBeside(FileName, ".~lock.", "#");

    // A program that had no room for a lock file holds the file itself.
    if (fileLockedElsewhere(target))
        return nullptr;

    for (int attempt = 0; attempt < 20; ++attempt) {
        bool writable = true;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0 && refusedHere(errno)) {
            // Another user's lock file, or a folder that takes no new file.
            writable = false;
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == ENOENT)
                break;
        }
        if (fd < 0)
            return lock; // nothing to lock with
        const auto closeFd = qScopeGuard([&fd] {
            if (fd >= 0)
                ::close(fd);
        });

        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            Holder = holderOfLocked(fd);
            return nullptr;
        }
        // Another program may have removed the file, or put a new one in
        // its place, between the open and the lock.
        struct stat mine;
        if (::fstat(fd, &mine) != 0)
            return lock;
        if (!stillNamed(path, idOf(mine)))
            continue;

        // A holder the OS lock cannot show: a program on another computer
        // seen through a sync tool, or one on a file system without locks.
        if (const std::optional<TLockInfo> info = ParseLockFile(readAllAt(fd))) {
            if (!isStale(*info, modified(mine))) {
                Holder = holderOf(*info);
                return nullptr;
            }
        }
        if (!writable) {
            // Stale, but not ours to write: it goes, when the folder lets it.
            if (::unlink(path.constData()) == 0)
                continue;
            break;
        }
        if (!writeAll(fd, LockFileText(lock->m_info)))
            return lock;
        lock->m_lockPath = path;
        lock->m_fd = std::exchange(fd, -1);
        lock->m_device = quint64(mine.st_dev);
        lock->m_inode = quint64(mine.st_ino);
        return lock;
    }

    // No lock file: the data file itself, where it exists.
    const int fd = openForLock(target);
    if (fd < 0)
        return lock;
    struct stat info;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return nullptr;
        return lock;
    }
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return lock;
    }
    lock->m_fd = fd;
    lock->m_device = quint64(info.st_dev);
    lock->m_inode = quint64(info.st_ino);
    noteLockedHere(idOf(info));
    return lock;
}

TFileLock::~TFileLock()
{
    releaseHeld(m_lockPath, m_fd, FileId{m_device, m_inode});
}

bool TFileLock::writeInfo() const
{
    return writeAll(m_fd, LockFileText(m_info));
}

void TFileLock::Confirm()
{
    if (m_fd < 0 || m_lockPath.isEmpty())
        return;
    m_info.Confirmed = QDateTime::currentDateTimeUtc();
    const FileId id{m_device, m_inode};
    if (stillNamed(m_lockPath, id)) {
        writeInfo();
        return;
    }
    // Removed by hand or by a sync tool: made anew, unless another file
    // stands there now (then its writer's, which the save check answers).
    const int fd = ::open(m_lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct stat info;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0) {
        ::close(fd);
        return;
    }
    ::close(m_fd);
    m_fd = fd;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    writeInfo();
}

// --- Update locks ----------------------------------------------------------

namespace {

// How long an update waits for another program's.
constexpr int UpdateWaitMs = 10000;

[[noreturn]] void updateLockTimedOut(const QString &FileName)
{
    throw FileError(QStringLiteral("Die Datei „%1“ wird seit mehreren Sekunden von einem anderen Programm "
                                   "gespeichert. Die Änderung wird nicht in ihr gespeichert; bitte "
                                   "versuchen Sie es gleich noch einmal.")
                        .arg(FileName));
}

// Takes the OS lock on Fd, waiting for another program's; false when the
// file system has none (the update then goes on without).
bool lockWaiting(int Fd, const QString &FileName, QElapsedTimer &Waited)
{
    while (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (Waited.elapsed() > UpdateWaitMs) {
            ::close(Fd);
            updateLockTimedOut(FileName);
        }
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TUpdateLock::TUpdateLock(const QString &FileName)
{
    const QByteArray path = lockPathBeside(FileName, ".", ".lock");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0 && refusedHere(errno)) {
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == ENOENT)
                break; // no room for one: the file itself below
        }
        if (fd < 0)
            return; // nothing to lock with
        if (!lockWaiting(fd, FileName, waited)) {
            ::close(fd);
            return;
        }
        struct stat mine;
        if (::fstat(fd, &mine) != 0) {
            ::close(fd);
            return;
        }
        if (!stillNamed(path, idOf(mine))) {
            ::close(fd);
            continue;
        }
        m_lockPath = path;
        m_fd = fd;
        m_device = quint64(mine.st_dev);
        m_inode = quint64(mine.st_ino);
        return;
    }

    const int fd = openForLock(QFile::encodeName(CanonicalFileName(FileName)));
    if (fd < 0)
        return;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !lockWaiting(fd, FileName, waited)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    noteLockedHere(idOf(info));
}

TUpdateLock::~TUpdateLock()
{
    releaseHeld(m_lockPath, m_fd, FileId{m_device, m_inode});
}

bool LockedByThisProcess(int Fd)
{
    struct stat info;
    if (::fstat(Fd, &info) != 0)
        return false;
    const std::vector<FileId> &files = filesLockedHere();
    return std::find(files.cbegin(), files.cend(), idOf(info)) != files.cend();
}
