// The build stamp of the program itself: the program file holds one stamp,
// written at its last build, so it is no older than any library linked
// into it and no newer than the file.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Every text of the form "dd.mm.yyyy, hh:mm:ss" in Bytes.
QStringList Stamps(const QByteArray &Bytes)
{
    const auto digits = [&](qsizetype At, int Count) {
        for (int i = 0; i < Count; ++i)
            if (At + i >= Bytes.size() || !std::isdigit(static_cast<unsigned char>(Bytes.at(At + i))))
                return false;
        return true;
    };
    QStringList found;
    for (qsizetype comma = Bytes.indexOf(", "); comma >= 0; comma = Bytes.indexOf(", ", comma + 1)) {
        const qsizetype start = comma - 10;
        if (start < 0 || !digits(start, 2) || Bytes.at(start + 2) != '.' || !digits(start + 3, 2)
            || Bytes.at(start + 5) != '.' || !digits(start + 6, 4) || !digits(comma + 2, 2))
            continue;
        if (comma + 10 > Bytes.size() || Bytes.at(comma + 4) != ':' || !digits(comma + 5, 2)
            || Bytes.at(comma + 7) != ':' || !digits(comma + 8, 2))
            continue;
        found << QString::fromLatin1(Bytes.mid(start, 20));
    }
    return found;
}

// A file's modification time, to the second as the stamp has it.
QDateTime Modified(const QString &File)
{
    const QDateTime time = QFileInfo(File).lastModified();
    return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch());
}

} // namespace

TEST(BuildStamp, TheProgramsStampIsTheTimeOfItsLastBuild)
{
    QFile program(QStringLiteral(QUITTORIA_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly)) << QUITTORIA_PROGRAM;
    const QStringList stamps = Stamps(program.readAll());
    ASSERT_EQ(stamps.size(), 1) << stamps.join(QStringLiteral(" | ")).toStdString();
    const QDateTime built = QDateTime::fromString(stamps.first(), QStringLiteral("dd.MM.yyyy, HH:mm:ss"));
    ASSERT_TRUE(built.isValid()) << stamps.first().toStdString();

    EXPECT_LE(built, Modified(QStringLiteral(QUITTORIA_PROGRAM))) << stamps.first().toStdString();
    for (const char *library : {QUITTORIA_CORE, QUITTORIA_WIDGETS})
        EXPECT_GE(built, Modified(QString::fromLocal8Bit(library)))
            << library << " is newer than the stamp " << stamps.first().toStdString();
}
