#pragma once

#include <QString>
#include <QtGlobal>

// What a file was when the program last read or wrote it, so that a later
// save can tell whether another program (a second window, a sync tool)
// has changed it since.
struct TFileState
{
    bool Exists = false;
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 Modified = 0; // nanoseconds since the epoch
    qint64 Changed = 0;  // the inode's change time, likewise
    quint64 Hash = 0;    // of the content (TContentHash)
};

// The state of the open file Fd, whose content hashes to Hash. A file that
// cannot be looked at counts as gone.
TFileState FileStateOf(int Fd, quint64 Hash);
// The state of the file FileName as it is now, its content hashed only when
// WithHash is true (a symbolic link is followed).
TFileState FileStateOf(const QString &FileName, bool WithHash);
// The state of a file that does not exist.
TFileState NoFileState();

// Whether FileName still holds what State describes. Cheap while nobody has
// touched it (the same device, inode, size and times); otherwise its content
// is hashed, so that a file written anew with the same content, or only
// touched, still counts as the same. A file that has appeared where there
// was none, or has gone, has changed.
bool StillAsKnown(const QString &FileName, const TFileState &State);

// The file a name stands for: symbolic links followed (also to a file that
// does not exist yet), the path made absolute and clean. Two names of one
// file give the same text.
QString CanonicalFileName(const QString &FileName);
