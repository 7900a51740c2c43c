#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The program's failures that "reach the toolkit's default error dialog":
// thrown where a conversion, a list access or a file operation fails, and
// caught by the application (TApplication::notify), which shows the message
// in a modal error box and lets the program go on. Every message names the
// text or the file that failed, with the system's reason where there is one.
class AppError : public std::exception
{
public:
    explicit AppError(const QString &message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is no number, no integer or no date.
class ConvertError : public AppError
{
public:
    using AppError::AppError;
    static ConvertError notAFloat(const QString &text);
    // A number at or beyond Limit, which the arithmetic would no longer keep
    // to the cent.
    static ConvertError tooLarge(const QString &text, const QString &limit);
    static ConvertError notAnInteger(const QString &text);
    static ConvertError notADate(const QString &text);
    static ConvertError divisionByZero();
};

// An index outside a string list.
class ListIndexError : public AppError
{
public:
    using AppError::AppError;
    static ListIndexError outOfBounds(qsizetype index);
};

// The reason the system gives for a failed file operation (errno), as the
// messages say it: in German for the failures a user meets (no permission,
// a full disk, a missing file, ...), the system's own text for the rest.
QString SystemReason(int Error);
// The same for a reason that Qt's file classes give (errorString()), which
// is the system's text of an error number; a text that is none stays.
QString SystemReason(const QString &QtReason);

// The platform's file error: a file that cannot be opened, read, created
// or written. The reason goes through SystemReason.
class FileError : public AppError
{
public:
    using AppError::AppError;
    static FileError cannotRead(const QString &fileName, const QString &reason);
    static FileError cannotWrite(const QString &fileName, const QString &reason);
    static FileError cannotCreate(const QString &fileName, const QString &reason);
    // A file whose content the program refuses to take over.
    static FileError refused(const QString &fileName, const QString &reason);
    // A data file that another program has changed since this window read
    // or wrote it, and that is therefore not overwritten.
    static FileError changedOnDisk(const QString &fileName);
};
