/*
 * Reads and writes single settings values by building a TIniFile on AppConfigFile, or on a named
 * file in that file's folder, for each call, so no file stays open between calls. ParseVersionInfo
 * splits a one-line record into the fields of a TFileVersionInfo and the global VersionNumber.
 */
#include "app/UtilsConfig.h"

#include "app/IniFile.h"
#include "app/Utils.h"

#include <QFileInfo>

int VersionNumber = 0;

QString IniReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    // An empty Section or Ident gives the empty text, not Default.
    if (Section.isEmpty() || Ident.isEmpty())
        return QString();
    return TIniFile(AppConfigFile).ReadString(Section, Ident, Default);
}

void IniWriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    TIniFile(AppConfigFile).WriteString(Section, Ident, Value);
}

int IniReadInteger(const QString &Section, const QString &Ident, int Default)
{
    return TIniFile(AppConfigFile).ReadInteger(Section, Ident, Default);
}

void IniWriteInteger(const QString &Section, const QString &Ident, int Value)
{
    TIniFile(AppConfigFile).WriteInteger(Section, Ident, Value);
}

bool IniReadBool(const QString &Section, const QString &Ident, bool Default)
{
    return TIniFile(AppConfigFile).ReadBool(Section, Ident, Default);
}

void IniWriteBool(const QString &Section, const QString &Ident, bool Value)
{
    TIniFile(AppConfigFile).WriteBool(Section, Ident, Value);
}

static QString fileInConfigFolder(const QString &FileName)
{
    // The settings file's folder plus FileName: AppConfigFile "/a/App.cfg" and "x.ini" give
    // "/a/x.ini".
    return IncludeTrailingSlash(QFileInfo(AppConfigFile).path()) + FileName;
}

QString IniReadStringIn(const QString &FileName, const QString &Section, const QString &Ident,
                        const QString &Default)
{
    if (FileName.isEmpty() || Section.isEmpty() || Ident.isEmpty())
        return QString();
    return TIniFile(fileInConfigFolder(FileName)).ReadString(Section, Ident, Default);
}

void IniWriteStringIn(const QString &FileName, const QString &Section, const QString &Ident,
                      const QString &Value)
{
    if (FileName.isEmpty() || Section.isEmpty() || Ident.isEmpty())
        return;
    TIniFile(fileInConfigFolder(FileName)).WriteString(Section, Ident, Value);
}

bool ParseVersionInfo(const QString &Line, TFileVersionInfo &Info)
{
    // The token separator is the character with code 1.
    const QChar sep(1);
    const int n = CountTokens(sep, Line);
    // An empty line has no tokens, so it returns false before Info or VersionNumber is touched.
    if (n == 0 || GetToken(sep, Line, 1) != QLatin1String("@qv-VER@"))
        return false;

    QString *const leading[] = {&Info.Text1, &Info.Text2, &Info.Text3, &Info.Text4};
    // Texts 1 to 4 change only when their token exists; a shorter record leaves the rest as they
    // were.
    for (int k = 2; k <= 5; ++k)
        if (n >= k)
            *leading[k - 2] = GetToken(sep, Line, k);

    // With fewer than six tokens VersionNumber keeps its old value; an empty number token sets it
    // to 0.
    if (n >= 6) {
        const QString number = GetToken(sep, Line, 6);
        VersionNumber = number.isEmpty() ? 0 : StrToInt(number);
    }

    // Texts 5 to 7 are always set: a missing token empties its text.
    QString *const trailing[] = {&Info.Text5, &Info.Text6, &Info.Text7};
    // With seven tokens, Text5 takes token 7 and Text6 and Text7 become empty.
    for (int k = 7; k <= 9; ++k)
        *trailing[k - 7] = n >= k ? GetToken(sep, Line, k) : QString();
    return true;
}
