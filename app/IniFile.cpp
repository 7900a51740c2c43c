/*
 * Reads the whole file into one Line record per text line, marking each as a section header, a key
 * line with the offset of its value, or other text. Lookups scan these records, comparing names
 * without regard to case. A write re-reads the file under its lock, edits the records, and writes
 * every line back. A map shared by the whole process holds the last value seen for each file,
 * section and key. With WhenChanged, that map lets writes and removals that would change nothing
 * be skipped.
 */
#include "app/IniFile.h"

#include "app/Utils.h"
#include "data/Errors.h"
#include "data/FileLock.h"
#include "data/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// Splits the file's bytes into lines: CR, LF and CR LF each end a line, and a
// line end at the very end opens no further line.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    // Empty input gives no lines. For "a\r\nb\n": the '\r' at 1 ends "a" and its '\n' is skipped,
    // start becomes 3; the '\n' at 4 ends "b", start becomes 5, which equals n, so no empty last
    // line follows.
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end still forms a line.
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0085) || c == QChar(0x2028)
           || c == QChar(0x2029);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value of each key of each settings file as this program last read or
// wrote it; an empty value for a key that was missing.
QHash<QString, QByteArray> &seenValues()
{
    // One map for the whole process, shared by every TIniFile object, so a value read through one
    // object is known to the next object made for the same file.
    static QHash<QString, QByteArray> values;
    return values;
}

QString seenKey(const QString &FileName, const QString &Section, const QString &Key)
{
    // The absolute path makes relative and absolute names of one file meet. Case folding matches
    // sameName's comparison, and '\n' separates the parts; names split from the file's lines
    // cannot contain it.
    return QFileInfo(FileName).absoluteFilePath() + QLatin1Char('\n') + Section.toCaseFolded()
           + QLatin1Char('\n') + Key.toCaseFolded();
}

void noteSeen(const QString &FileName, const QString &Section, const QString &Key, const QByteArray &Value)
{
    seenValues().insert(seenKey(FileName, Section, Key), Value);
}

// Whether the program last saw the key with this value: it has not changed it.
bool seenAs(const QString &FileName, const QString &Section, const QString &Key, const QByteArray &Value)
{
    const auto seen = seenValues().constFind(seenKey(FileName, Section, Key));
    // A key never read or written in this run is not seen, so its first write always goes to the
    // file.
    return seen != seenValues().cend() && *seen == Value;
}

} // namespace

void ForgetSettingsSeen()
{
    seenValues().clear();
}

TIniFile::TIniFile(const QString &FileName, TIniWrites Writes)
    : m_fileName(FileName)
    , m_writes(Writes)
{
    // The lines are filled here and then only by update; reads never go back to the file.
    read();
}

void TIniFile::read()
{
    // Reset first, so that the re-read done by each write starts from nothing, and an earlier read
    // failure does not outlive a successful read.
    m_lines.clear();
    m_unreadable = false;
    m_readError.clear();
    const QFileInfo info(m_fileName);
    // A missing file leaves no lines and is not unreadable, so save may create it.
    if (!info.exists())
        return;
    QFile file(m_fileName);
    // A directory or a file that will not open is marked unreadable, which makes save refuse
    // instead of overwriting it.
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        m_readError = info.isDir() ? QStringLiteral("Es ist ein Ordner.") : file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    // A failure while reading, after a successful open, is treated the same way.
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        m_readError = file.errorString();
        return;
    }

    for (const QByteArray &text : splitLines(bytes)) {
        Line line;
        line.text = text;
        const QByteArray trimmed = text.trimmed();
        // Headers are found on the trimmed text, so "  [Main] ; note" opens section "Main": the
        // name ends at the first ']', and a header with no ']' takes the rest of the line as its
        // name.
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            if (close > 0)
                line.section = QString::fromUtf8(trimmed.mid(1, close - 1)).trimmed();
            else
                line.section = QString::fromUtf8(trimmed.mid(1)).trimmed();
            // An empty name "[]" still opens a section, which no key reaches.
            if (line.section.isEmpty())
                line.section = QStringLiteral("[]");
        } else if (!trimmed.startsWith(';') && !trimmed.startsWith('#')) {
            // Only the first '=' counts, so "a=b=c" gives key "a" and value "b=c". Because eq must
            // be above 0, a line starting with '=' is no key, and so is one whose part before '='
            // is only blanks.
            const qsizetype eq = text.indexOf('=');
            if (eq > 0) {
                line.key = QString::fromUtf8(text.left(eq)).trimmed();
                if (!line.key.isEmpty())
                    line.valueAt = eq + 1;
            }
        }
        // Every line is kept, comments and blank lines included, so save writes them back
        // unchanged.
        m_lines.append(line);
    }
}

void TIniFile::save() const
{
    if (m_unreadable)
        throw FileError::cannotRead(m_fileName, m_readError);

    QByteArray bytes;
    for (const Line &line : m_lines) {
        // Each line is written back with an LF, so a file with CR LF endings comes back with LF
        // endings.
        bytes += line.text;
        bytes += '\n';
    }
    ReplaceFileContent(m_fileName, bytes);
}

qsizetype TIniFile::findSection(const QString &Section) const
{
    // The first matching header wins, so keys under a later header with the same name are never
    // found.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (!m_lines.at(i).section.isEmpty() && sameName(m_lines.at(i).section, Section))
            return i;
    return -1;
}

qsizetype TIniFile::findKey(qsizetype sectionLine, const QString &Key) const
{
    // The search ends at the next header; only lines with a valueAt count as keys.
    for (qsizetype i = sectionLine + 1; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        if (!line.section.isEmpty())
            break;
        if (line.valueAt >= 0 && sameName(line.key, Key))
            return i;
    }
    return -1;
}

qsizetype TIniFile::findValue(const QString &Section, const QString &Key) const
{
    const qsizetype section = findSection(Section);
    return section < 0 ? -1 : findKey(section, Key);
}

QByteArray TIniFile::ReadBytes(const QString &Section, const QString &Key) const
{
    const qsizetype i = findValue(Section, Key);
    // With "Width=" the value is empty, and so is a missing key's; callers treat both as missing.
    const QByteArray value = i < 0 ? QByteArray() : m_lines.at(i).text.mid(m_lines.at(i).valueAt);
    // A missing key is noted as empty, so a later DeleteKey with WhenChanged finds it already gone
    // and skips it.
    noteSeen(m_fileName, Section, Key, value);
    return value;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Key) const
{
    return !ReadBytes(Section, Key).isEmpty();
}

QString TIniFile::ReadString(const QString &Section, const QString &Key,
                             const QString &Default) const
{
    const QByteArray value = ReadBytes(Section, Key);
    return value.isEmpty() ? Default : QString::fromUtf8(value);
}

int TIniFile::ReadInteger(const QString &Section, const QString &Key, int Default) const
{
    return StrToIntDef(QString::fromUtf8(ReadBytes(Section, Key)), Default);
}

bool TIniFile::ReadBool(const QString &Section, const QString &Key, bool Default) const
{
    const QByteArray value = ReadBytes(Section, Key);
    // "10" reads as true and "yes" as false: only the first byte is looked at.
    return value.isEmpty() ? Default : value.at(0) == '1';
}

bool TIniFile::BreaksLine(const QString &Text)
{
    return std::any_of(Text.cbegin(), Text.cend(), endsLine);
}

void TIniFile::refuseLineBreaks(const QString &Section, const QString &Key, bool ValueBreaks) const
{
    if (BreaksLine(Section) || BreaksLine(Key))
        throw AppError(QStringLiteral("Der Eintrag „%1“ im Abschnitt „%2“ enthält in seinem Namen einen "
                                      "Zeilenumbruch und kann nicht in die Einstellungsdatei „%3“ "
                                      "geschrieben werden.")
                           .arg(Key, Section, m_fileName));
    if (ValueBreaks)
        throw AppError(QStringLiteral("Der Wert für „%1“ im Abschnitt „%2“ enthält einen Zeilenumbruch und "
                                      "kann nicht in die Einstellungsdatei „%3“ geschrieben werden.")
                           .arg(Key, Section, m_fileName));
}

void TIniFile::update(const std::function<bool()> &Change)
{
    // The lock lasts until update returns, so the read, the change and the save run as one step
    // that another writer cannot split.
    const TUpdateLock lock(m_fileName);
    read();
    // Nothing is saved when Change reports no change, for example when removeValue finds no key.
    if (Change())
        save();
}

void TIniFile::WriteBytes(const QString &Section, const QString &Key, const QByteArray &Value)
{
    // Bytes are only checked for CR and LF; WriteString checks its text for NEL, LS and PS before
    // it calls this.
    refuseLineBreaks(Section, Key, Value.contains('\n') || Value.contains('\r'));
    if (Value.isEmpty()) {
        DeleteKey(Section, Key);
        return;
    }
    // For example, if ReadInteger gave "120" for this key, writing 120 again does not touch the
    // file.
    if (m_writes == TIniWrites::WhenChanged && seenAs(m_fileName, Section, Key, Value))
        return;
    update([&] { return setValue(Section, Key, Value); });
    // Noted only after update returns; when it throws, the old seen value stays, so the same write
    // is tried again later.
    noteSeen(m_fileName, Section, Key, Value);
}

bool TIniFile::setValue(const QString &Section, const QString &Key, const QByteArray &Value)
{
    const qsizetype section = findSection(Section);
    if (section >= 0) {
        const qsizetype existing = findKey(section, Key);
        if (existing >= 0) {
            Line &line = m_lines[existing];
            // Only the part after '=' is replaced: "Width = 10" set to "20" becomes "Width =20",
            // keeping the key's spelling.
            line.text = line.text.left(line.valueAt) + Value;
            // A key that stands twice (a hand-edited file) keeps one line:
            // the reader takes the first, and no later line may come back
            // once that one changes or goes.
            removeKeyLines(existing + 1, Key);
        } else {
            // After the section's last key, ahead of the blank lines that
            // separate it from the next section.
            qsizetype at = section + 1;
            // Given "[S]", "a=1", "", "[T]", at ends as 2, so the new key goes right after "a=1"
            // and ahead of the blank line.
            for (qsizetype i = section + 1; i < m_lines.size() && m_lines.at(i).section.isEmpty(); ++i)
                if (!m_lines.at(i).text.trimmed().isEmpty())
                    at = i + 1;
            Line line;
            line.key = Key;
            line.text = Key.toUtf8() + '=';
            line.valueAt = line.text.size();
            line.text += Value;
            m_lines.insert(at, line);
        }
    } else {
        // A blank line goes before a new section unless the file is empty or already ends with a
        // blank line.
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append(Line());
        Line header;
        header.section = Section;
        header.text = '[' + Section.toUtf8() + ']';
        m_lines.append(header);
        Line line;
        line.key = Key;
        line.text = Key.toUtf8() + '=';
        line.valueAt = line.text.size();
        line.text += Value;
        m_lines.append(line);
    }
    // This always reports a change, so every set is saved.
    return true;
}

void TIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    refuseLineBreaks(Section, Key, BreaksLine(Value));
    WriteBytes(Section, Key, Value.toUtf8());
}

void TIniFile::WriteInteger(const QString &Section, const QString &Key, int Value)
{
    WriteBytes(Section, Key, QByteArray::number(Value));
}

void TIniFile::WriteBool(const QString &Section, const QString &Key, bool Value)
{
    WriteBytes(Section, Key, Value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void TIniFile::DeleteKey(const QString &Section, const QString &Key)
{
    // A key last seen missing, whether read or deleted, is not looked for again.
    if (m_writes == TIniWrites::WhenChanged && seenAs(m_fileName, Section, Key, QByteArray()))
        return;
    update([&] { return removeValue(Section, Key); });
    noteSeen(m_fileName, Section, Key, QByteArray());
}

bool TIniFile::removeValue(const QString &Section, const QString &Key)
{
    const qsizetype i = findValue(Section, Key);
    // A missing key returns false, so update leaves the file alone.
    if (i < 0)
        return false;
    // Every line of the key, so that the default is read afterwards.
    removeKeyLines(i, Key);
    return true;
}

void TIniFile::removeKeyLines(qsizetype From, const QString &Key)
{
    // From lies in a section; it ends at the next section line.
    qsizetype end = From;
    // end stops at the next header or at the last line.
    while (end < m_lines.size() && m_lines.at(end).section.isEmpty())
        ++end;
    const auto first = m_lines.begin() + From;
    const auto last = m_lines.begin() + end;
    // Only lines of this section between From and end are removed; when setValue passes existing +
    // 1, the first line stays.
    m_lines.erase(std::remove_if(first, last,
                                 [&](const Line &line) {
                                     return line.valueAt >= 0 && sameName(line.key, Key);
                                 }),
                  last);
}
