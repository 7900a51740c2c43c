#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A printed PDF file as poppler reads it: the text of each page (pdftotext,
// which keeps the page's layout) and the page count (pdfinfo). A tool that
// is missing or fails fails the test.
namespace PdfReader {

inline QString run(const QString &Program, const QStringList &Arguments)
{
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << Program.toStdString() << " " << Arguments.join(' ').toStdString() << ": "
                      << process.errorString().toStdString() << " "
                      << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page; pdftotext ends each page with a form feed.
inline QStringList pages(const QString &File)
{
    QStringList result = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")})
                             .split(QLatin1Char('\f'));
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

inline int pageCount(const QString &File)
{
    const QStringList lines = run(QStringLiteral("pdfinfo"), {File}).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    ADD_FAILURE() << "pdfinfo names no page count for " << File.toStdString();
    return -1;
}

} // namespace PdfReader
