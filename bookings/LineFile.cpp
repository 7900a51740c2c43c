#include "bookings/LineFile.h"

#include "data/Errors.h"
#include "data/FileLock.h"
#include "data/FileReplace.h"
#include "data/Win1252.h"
#include "app/Utils.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The absolute names of the list files that exist but could not be read.
QSet<QString> &unreadFiles()
{
    static QSet<QString> files;
    return files;
}

// The lines of each list file as this program last read or wrote them;
// empty for one that was not there.
QHash<QString, QStringList> &knownLines()
{
    static QHash<QString, QStringList> files;
    return files;
}

QString key(const QString &FileName)
{
    return QFileInfo(FileName).absoluteFilePath();
}

void refuseUnreadLineFile(const QString &FileName)
{
    if (unreadFiles().contains(key(FileName)))
        throw FileError(QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden und bleibt unverändert: "
                                       "Die Änderung wird nicht in ihr gespeichert.")
                            .arg(FileName));
}

// How often each line stands in Lines.
QHash<QString, int> counted(const QStringList &Lines)
{
    QHash<QString, int> counts;
    for (const QString &line : Lines)
        ++counts[line];
    return counts;
}

// The lines of A beyond those of B, each as often as A holds it more often,
// in A's order.
QStringList beyond(const QStringList &A, const QStringList &B)
{
    QHash<QString, int> left = counted(B);
    QStringList result;
    for (const QString &line : A) {
        int &count = left[line];
        if (count > 0)
            --count;
        else
            result.append(line);
    }
    return result;
}

} // namespace

QStringList LoadLineFile(const QString &FileName)
{
    QString text;
    try {
        text = LoadTextFile(FileName);
    } catch (...) {
        if (QFileInfo::exists(FileName))
            unreadFiles().insert(key(FileName));
        throw;
    }
    unreadFiles().remove(key(FileName));
    const QStringList lines = SplitLines(text);
    knownLines().insert(key(FileName), lines);
    return lines;
}

void NoteMissingLineFile(const QString &FileName)
{
    knownLines().insert(key(FileName), QStringList());
}

void ForgetLineFiles()
{
    unreadFiles().clear();
    knownLines().clear();
}

QStringList MergeLines(const QStringList &Base, const QStringList &Ours, const QStringList &Theirs)
{
    QStringList merged = Theirs;
    for (const QString &removed : beyond(Base, Ours))
        merged.removeOne(removed);
    const QSet<QString> present(merged.cbegin(), merged.cend());
    for (const QString &added : beyond(Ours, Base))
        if (!present.contains(added))
            merged.append(added);
    return merged;
}

QStringList SaveLineFile(const QString &FileName, const QStringList &Lines,
                         const std::function<QStringList(QStringList)> &Complete)
{
    refuseUnreadLineFile(FileName);
    const TUpdateLock lock(FileName);
    QStringList lines = Lines;
    const auto known = knownLines().constFind(key(FileName));
    // A file that has gone holds nothing to keep: the list is written whole.
    if (known != knownLines().cend() && QFileInfo::exists(FileName)) {
        // What is there now; a file that cannot be read is not written over.
        const QStringList now = SplitLines(LoadTextFile(FileName));
        if (now != *known) {
            lines = MergeLines(*known, Lines, now);
            if (Complete)
                lines = Complete(lines);
        }
    }
    QString text;
    for (const QString &line : std::as_const(lines)) {
        text += line;
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = Utf8ToWin1252(text);
    ReplaceFileContent(FileName, bytes);
    // As the file holds them: without the characters it cannot hold.
    knownLines().insert(key(FileName), SplitLines(Win1252ToUtf8(bytes)));
    return lines;
}
