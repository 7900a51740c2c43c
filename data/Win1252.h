#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The code page of every file the program keeps (data file, category and
// payee files, CSV export, the currency symbol in the settings file).
// Table-driven in both directions, independent of iconv and the locale.

// A character that Windows-1252 cannot hold is dropped, not replaced.
QByteArray Utf8ToWin1252(const QString &Text);
// Bytes below 0x80 stay as they are; the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are dropped.
QString Win1252ToUtf8(const QByteArray &Bytes);

// The same two conversions on a piece of memory, for a file streamed line
// by line: Out has room for Size bytes; the answer is the number written.
qsizetype EncodeWin1252(const QChar *Text, qsizetype Size, char *Out);
// Size bytes as a string of their own.
QString DecodeWin1252(const char *Bytes, qsizetype Size);

// The characters of Text that Windows-1252 cannot hold, each once, in the
// order they first occur; a character beyond the BMP (an emoji) is one
// character, a lone surrogate half one too.
QStringList UnstorableCharacters(const QString &Text);

// The message that refuses a text holding such characters, or the empty
// text when it holds none: Subject (a field or name, "Das Feld
// „Empfänger“") and File (the file it would go into, "die Datendatei")
// say what refuses, then every such character quoted („Ł“), or by its code
// (U+0301) where it shows nothing of its own. Refused rather than dropped
// on saving, so that what the window shows is what the file holds.
QString UnstorableTextMessage(const QString &Subject, const QString &Text, const QString &File);
// The same for the value of a field of the data file named FieldName.
QString UnstorableFieldMessage(const QString &FieldName, const QString &Text);
