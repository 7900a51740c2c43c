#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// Locks that keep two programs from writing one file at once.
//
// TFileLock holds a data file while a window has it open. It is a lock file
// beside the data file, ".~lock." + name + "#" (the name LibreOffice gives
// its own, which users of shared folders know), that says who holds the
// file, and the holder keeps an OS lock (flock) on it. The kernel drops
// that lock when the holder ends, also when it is killed, and on network
// file systems the server keeps it for all their clients; a lock file
// whose OS lock can be taken is therefore held by no live program that
// shares the lock with this one. Its text then tells the rest:
// - written on this computer: stale (its process has gone, its PID belongs
//   to another process now, or the computer has been started anew since);
//   only on a file system without OS locks is a live process taken at its
//   word;
// - written on another computer and seen through a sync tool, which carries
//   no OS lock: held while that program confirms it (LockConfirmSeconds),
//   stale once it has not done so for LockStaleSeconds.
// A stale lock is taken over without a question. Two programs that find one
// at once take turns at its OS lock, and the first one's text holds the
// second off, so only one wins; a lock file that was removed or replaced
// between being opened and locked is tried again.
//
// In a folder that takes no new file, the data file itself is locked with
// flock (TLockHolder::Known is false then: nothing says who holds it).

// Who holds a file.
struct TLockHolder
{
    bool Known = false;        // the lock file names the holder
    bool ThisComputer = false; // else another computer sharing the folder
    QString Program;
    QString Host;
    QString User;
    qint64 Pid = 0;
    QDateTime Since;     // when it took the file
    QDateTime Confirmed; // when it last confirmed it holds it
};

// The text of a lock file.
struct TLockInfo
{
    QString Program;
    QString Host;
    QString MachineId;       // tells apart computers that share a host name
    QString User;
    qint64 Pid = 0;
    qint64 ProcessStart = 0; // clock ticks after the boot: a PID used again is another process
    QString BootId;          // new with every start of the computer
    QDateTime Since;
    QDateTime Confirmed;
};

// This process, holding a file from now on.
TLockInfo ThisProcessLockInfo();
QByteArray LockFileText(const TLockInfo &Info);
// Nothing for a text that is no lock file of this program.
std::optional<TLockInfo> ParseLockFile(const QByteArray &Text);

// A holder confirms its lock at least this often...
constexpr int LockConfirmSeconds = 60;
// ...and one on another computer that has not done so for this long has
// gone (crashed, cut off, switched off with the file open).
constexpr int LockStaleSeconds = 10 * 60;

class TFileLock
{
public:
    // The lock on FileName for this process; null when another program
    // holds it, and Holder then says who. Where nothing can be locked (a
    // folder that is gone, a file system that refuses), the lock answered
    // holds nothing: the file opens all the same, and the check before
    // every save still keeps what another program wrote.
    static std::unique_ptr<TFileLock> Acquire(const QString &FileName, TLockHolder &Holder);
    // Releases the lock; the lock file goes.
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    // The file held, as CanonicalFileName gives it.
    const QString &FileName() const { return m_fileName; }
    // Says again that the file is held; a lock file that someone removed is
    // made anew.
    void Confirm();

    // ".~lock." + name + "#" beside the file (the one a link points to).
    static QString LockFileName(const QString &FileName);

private:
    TFileLock() = default;
    bool writeInfo() const;

    QString m_fileName;
    QByteArray m_lockPath; // empty when the data file itself is locked
    int m_fd = -1;         // -1: nothing is locked
    quint64 m_device = 0;
    quint64 m_inode = 0;
    TLockInfo m_info;
};

// A short lock for one read-modify-write of a file that several programs
// update (the settings, the category and payee files): while it exists, no
// other program's update of that file runs. A lock file "." + name +
// ".lock" beside the file, removed again; where none can be made, the file
// itself. Waits a few seconds for another program's update to end, then
// raises FileError.
class TUpdateLock
{
public:
    explicit TUpdateLock(const QString &FileName);
    ~TUpdateLock();
    TUpdateLock(const TUpdateLock &) = delete;
    TUpdateLock &operator=(const TUpdateLock &) = delete;

private:
    QByteArray m_lockPath; // empty when the file itself is locked
    int m_fd = -1;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

// Whether this process holds an OS lock on the file open as Fd through
// another descriptor (the data file or a list file locked itself, where no
// lock file can be made). A save in place then needs no lock of its own,
// and would wait for ever for one.
bool LockedByThisProcess(int Fd);
