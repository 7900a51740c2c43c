#pragma once

// Single values of the settings file (AppConfigFile), or of another file of
// the same form in the settings file's folder, and the one-line version
// record. Each call opens the file for this one access; a write reaches the
// file at once and raises FileError when it cannot.

#include <QString>

QString IniReadString(const QString &Section, const QString &Ident, const QString &Default);
void IniWriteString(const QString &Section, const QString &Ident, const QString &Value);
int IniReadInteger(const QString &Section, const QString &Ident, int Default);
void IniWriteInteger(const QString &Section, const QString &Ident, int Value);
bool IniReadBool(const QString &Section, const QString &Ident, bool Default);
void IniWriteBool(const QString &Section, const QString &Ident, bool Value);

// On FileName in the settings file's folder. An empty FileName, Section or
// Ident reads the empty text and writes nothing.
QString IniReadStringIn(const QString &FileName, const QString &Section, const QString &Ident,
                        const QString &Default);
void IniWriteStringIn(const QString &FileName, const QString &Section, const QString &Ident,
                      const QString &Value);

// A version record: tokens joined by #1, the marker "@qv-VER@", texts 1 to 4,
// the version number, texts 5 to 7. The texts carry no meaning the program
// relies on; it only keeps them.
struct TFileVersionInfo
{
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
    QString Text6;
    QString Text7;
};

// The number of the last version record read; nothing else reads it.
extern int VersionNumber;

// Fills Info and VersionNumber from Line; false (and nothing changed) when
// Line is no version record. A version number that is no integer raises
// ConvertError after texts 1 to 4 are set.
bool ParseVersionInfo(const QString &Line, TFileVersionInfo &Info);
