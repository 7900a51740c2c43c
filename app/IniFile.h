#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The settings file in INI form: "[Section]" lines open a section, "Key=Value"
// lines hold the values. Every access creates an object, which reads the file
// once, and discards it; each write replaces the file at once, so nothing is
// cached between accesses.
//
// Several windows of the program share the file, each writing its own
// settings (window placements, column widths, the recent files) when it
// closes:
// - A write reads the file anew and changes only its own key, all under the
//   file's TUpdateLock, so that two programs writing at once never lose each
//   other's keys.
// - An object made with TIniWrites::WhenChanged, as a window uses it to
//   store its state when it closes, leaves out the write of a value that
//   this program last read or wrote for the key: the window has not changed
//   it, and would put back an older value over one that another window has
//   set since.
//
// Rules:
// - Section and key names match without regard to letter case.
// - Values are stored raw: everything after the first '=' up to the line end,
//   blanks included; no quoting, no escapes. Values are UTF-8 text, apart
//   from the keys that store bytes of another code page (ReadBytes).
// - A key whose value is empty counts as missing: writing an empty text
//   removes the key, and reading one gives the default.
// - A key that stands twice in a section reads from its first line; a write
//   keeps that line only, and a removal removes every line of the key.
// - Integers are decimal text; a value that is no integer gives the default.
// - Booleans are written "1" and "0"; read, a value whose first character is
//   '1' is true and any other value false.
// - A missing file reads as empty; the first write creates it.
// - Lines the reader does not understand (comments, blank lines) and the
//   order of sections and keys survive a write.
//
// A write goes to a temporary file that replaces the old one in one step, so
// a failed write leaves the file as it was; it raises FileError. A file that
// exists but cannot be read gives defaults, and writing to it raises
// FileError instead of replacing the content it could not see.
//
// Reads remember the value read, as the program saw it; reads and writes
// through the object see the file as it was read last (on creation, and
// anew by each write).
//
// No write breaks the file's lines: a section, key or value that holds a
// line break (BreaksLine) is refused with AppError, and the file stays as
// it was. Otherwise the lines after it would become sections and keys of
// their own.
enum class TIniWrites { Always, WhenChanged };

class TIniFile
{
public:
    explicit TIniFile(const QString &FileName, TIniWrites Writes = TIniWrites::Always);

    const QString &FileName() const { return m_fileName; }

    // Whether Text holds a character that ends a line: CR or LF, on which
    // this reader splits the file, or NEL, LS or PS, on which other readers
    // of text do. A value of bytes (WriteBytes) breaks its line with CR or
    // LF only.
    static bool BreaksLine(const QString &Text);

    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    void WriteString(const QString &Section, const QString &Key, const QString &Value);

    int ReadInteger(const QString &Section, const QString &Key, int Default) const;
    void WriteInteger(const QString &Section, const QString &Key, int Value);

    bool ReadBool(const QString &Section, const QString &Key, bool Default) const;
    void WriteBool(const QString &Section, const QString &Key, bool Value);

    // The value's bytes as they stand in the file (empty when missing), for
    // values kept in another code page.
    QByteArray ReadBytes(const QString &Section, const QString &Key) const;
    void WriteBytes(const QString &Section, const QString &Key, const QByteArray &Value);

    bool ValueExists(const QString &Section, const QString &Key) const;
    void DeleteKey(const QString &Section, const QString &Key);

private:
    // Reads the file anew under its update lock, lets Change alter the lines
    // (false: it changed nothing), and saves them.
    void update(const std::function<bool()> &Change);
    bool setValue(const QString &Section, const QString &Key, const QByteArray &Value);
    bool removeValue(const QString &Section, const QString &Key);

    struct Line
    {
        QByteArray text;     // the line as it stands in the file, without its end
        QString section;     // for a section line: its name
        QString key;         // for a key line: its name
        qsizetype valueAt = -1; // for a key line: where the value begins in text
    };

    void read();
    void save() const;
    // Raises AppError when the entry Key=Value of Section would break the
    // file's lines.
    void refuseLineBreaks(const QString &Section, const QString &Key, bool ValueBreaks) const;
    // The line index of the section's header line, or -1.
    qsizetype findSection(const QString &Section) const;
    // The line index of Key within the section beginning at sectionLine, or -1.
    qsizetype findKey(qsizetype sectionLine, const QString &Key) const;
    qsizetype findValue(const QString &Section, const QString &Key) const;
    // Removes every line of Key from line From to the end of its section.
    void removeKeyLines(qsizetype From, const QString &Key);

    QString m_fileName;
    TIniWrites m_writes;
    QList<Line> m_lines;
    bool m_unreadable = false; // exists, but could not be read
    QString m_readError;
};

// Forgets the values every settings file was last seen with, as a fresh
// start does (ResetGlobals).
void ForgetSettingsSeen();
