#pragma once

// Shared by the fuzz targets: a check that stops the run with a message,
// and a private folder for the files the targets write.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding: the message, then abort, which both
// libFuzzer and the corpus run report as a failure with this input.
#define FUZZ_CHECK(condition, message)                                                         \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: %s: %s\n", __FILE__, __LINE__, #condition,           \
                         QString(message).left(4000).toLocal8Bit().constData());               \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// A folder of this process for the files a target writes, in memory where
// the machine offers it (/dev/shm), gone when the process ends.
inline const QString &FuzzFolder()
{
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/quittoria-fuzz-XXXXXX")
                                                        : QDir::tempPath() + QStringLiteral("/quittoria-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

inline QString FuzzFile(const QString &Name)
{
    return FuzzFolder() + QLatin1Char('/') + Name;
}

inline void WriteFuzzFile(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), Path);
    FUZZ_CHECK(file.write(Bytes) == Bytes.size(), Path);
}

inline QByteArray ReadFuzzFile(const QString &Path)
{
    QFile file(Path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), Path);
    return file.readAll();
}

// Lists in messages, readable: control characters as their pictures, and
// no more than a screenful.
inline QString Shown(const QStringList &List)
{
    QStringList shown;
    for (QString item : List) {
        if (item.size() > 200)
            item = item.left(200) + QStringLiteral("…");
        for (QChar &c : item)
            if (c.unicode() < 0x20)
                c = QChar(0x2400 + c.unicode()); // the control pictures
        shown << item;
        if (shown.size() == 40) {
            shown << QStringLiteral("…");
            break;
        }
    }
    return QLatin1Char('{') + shown.join(QStringLiteral(" | ")) + QLatin1Char('}');
}
