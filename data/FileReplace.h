#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The one way the program replaces a file it keeps (the data file, the
// settings, the category and payee files, the CSV export): the new content
// goes to a temporary file beside the old one, is synced to the disk, and
// replaces the old file in one rename; then the folder is synced, so that
// after a power cut the name holds the old content or the new one, never
// none. A symbolic link is followed to its target. A failure raises
// FileError naming the file and the system's reason; the old file is then
// as it was.
//
// Temporary files are anonymous (O_TMPFILE) where the file system has them
// and get a name only for the rename. Elsewhere (network shares, FAT sticks)
// they are named "." + file name + "." + six letters or digits + ".tmp",
// within the folder's limit on name length (a name too long for it is
// shortened, and a hash of the whole name added); a save killed halfway
// leaves one behind, and the next save of that file removes every such
// leftover that no running save holds locked. Nothing else in the folder is
// touched.
//
// A folder that refuses the new file (a shared folder where the file may be
// written but no file created): the old file is first copied, whole and
// synced, into the program's own folder (AppConfigDir), one copy for each
// file path; then the file is marked as being written, with the size and
// hash of the new content, written in place, synced and read back, and
// only then unmarked. A failure of a step raises FileError saying which
// step failed and why, and where the whole copy lies. After a kill a marked
// file that holds neither the new content nor its copy's is torn, and its
// copy, the state just before that save, is the whole version
// (FindInterruptedSave); until the user has answered for it, a torn file
// never replaces its copy. Without AppConfigDir (before InitUtils) the save
// is refused instead.
void ReplaceFileContent(const QString &FileName, const QByteArray &Bytes);

// The content of a save made piece by piece, so that a large file never
// stands in memory whole: the writer appends its bytes to the sink, which
// hands them on a buffer at a time. A save may ask for the content more
// than once (to read a write in place back, or to retry); the writer must
// give the same bytes each time. Whatever it throws ends the save as a
// failed write does: the old file stays as it was.
class TSaveSink
{
public:
    // Room for Size more bytes; the writer fills some and passes the end of
    // what it wrote to Commit.
    char *Reserve(qsizetype Size)
    {
        if (m_end - m_pos < Size)
            MakeRoom(Size);
        return m_pos;
    }
    void Commit(char *End) { m_pos = End; }
    void Append(const char *Bytes, qsizetype Size);
    void Append(char Byte) { *Reserve(1) = Byte; ++m_pos; }

protected:
    TSaveSink();
    virtual ~TSaveSink();
    TSaveSink(const TSaveSink &) = delete;
    TSaveSink &operator=(const TSaveSink &) = delete;
    // Takes the buffered bytes; called when the buffer is full and at the end.
    virtual void Take(const char *Bytes, qsizetype Size) = 0;
    // Hands on what is buffered.
    void Flush();

private:
    void MakeRoom(qsizetype Size);
    char *m_begin = nullptr;
    char *m_pos = nullptr;
    char *m_end = nullptr;
};

using TContentWriter = std::function<void(TSaveSink &)>;
void ReplaceFileContent(const QString &FileName, const TContentWriter &Write);

// Where a save in place keeps the whole copy of FileName, made or not.
QString InPlaceCopyName(const QString &FileName);

// A save in place that did not end: the file may hold the new content's
// start and the old content's tail.
struct TInterruptedSave
{
    bool Interrupted = false;
    QString Copy; // the whole copy of the file as it was before that save;
                  // empty when someone has removed it
    QString Keep; // where KeepInterruptedSaveCopy keeps that copy for good
    explicit operator bool() const { return Interrupted; }
};

// The interrupted save of FileName, or none: costs one stat for a file
// whose saves all ended. A marked file that holds the content its save was
// to write, or still exactly its copy's, is whole: its mark goes, and there
// is none.
TInterruptedSave FindInterruptedSave(const QString &FileName);
// Writes the copy back into the file, which is then whole and unmarked.
void RestoreInterruptedSave(const QString &FileName, const TInterruptedSave &Save);
// Keeps the copy under Save.Keep, where no save replaces it, and takes the
// file as it is: it becomes the copy and loses its mark, so that a save
// cut off later offers this state, never an older one.
void KeepInterruptedSaveCopy(const QString &FileName, const TInterruptedSave &Save);

// False makes every save take the named temporary file, as on a file system
// without anonymous ones. For tests; the program never changes it.
extern bool UseAnonymousTemporaryFiles;
