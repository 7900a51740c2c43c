#pragma once

// The utility unit: token texts, padding, replacing, paths, dates and
// numbers in the program's forced formats, whole-file reading, the host
// name and the installation mode. Plain functions without state.
//
// Token texts: tokens joined by a one-character separator, numbered from 1.
// The empty text holds no token; a separator at the end opens no new token;
// a separator at the start, or two side by side, stand around an empty token.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

// ---------------------------------------------------------------------------
// Folders and files of the program (set by InitUtils)

extern QString AppDir;        // "/home/" + user + "/quornisal/Quittoria/App"
extern QString ResourcesDir;  // "/home/" + user + "/quornisal/Quittoria/Resources"
extern QString AppConfigDir;  // configuration base + program name + "/"
extern QString AppConfigFile; // configuration base + program name + ".cfg"
extern QString HomeDir;       // HOME with a trailing "/"

// The installation mode: "Fixed" (the installed layout). "Mobile" names the
// portable layout, which this program never takes.
inline const QString InstallMode = QStringLiteral("Fixed");

// Computes the folders above from the environment and creates AppConfigDir.
void InitUtils();

// ---------------------------------------------------------------------------
// Token operations

int CountTokens(QChar Sep, const QString &S);
QString GetToken(QChar Sep, const QString &S, int Index);
void AppendWithSep(QChar Sep, QString &S, const QString &Add);
void SetToken(QChar Sep, QString &S, const QString &Value, int Index);
void DeleteToken(QChar Sep, QString &S, int Index);
int FindToken(QChar Sep, const QString &S, const QString &Value);
void SplitToList(QChar Sep, const QString &S, QStringList &List);
// Every token of S in order, found in one walk over S: a reader that takes
// all tokens uses this instead of GetToken for each index, which would walk
// S from its start every time. The views point into S.
QList<QStringView> TokenViews(QChar Sep, QStringView S);
QString JoinStrings(const QStringList &Items, QChar Sep);

// ---------------------------------------------------------------------------
// Other text operations

// Byte counts are UTF-8 bytes.
QString PadLeft(const QString &S, QChar Ch, int Width);
QString ZeroPad2(int Value);
QString ReplaceAll(const QString &S, const QString &Old, const QString &New);
QString IncludeTrailingSlash(const QString &Path);
bool IsValidDate(const QString &Text);

void SetKeyValue(const QString &Key, const QString &Value, QString &S, QChar EndChar, QChar EqChar);
QString GetKeyValue(const QString &Key, const QString &S, bool WithKey, QChar EndChar, QChar EqChar);
void SetNameValue(QStringList &List, const QString &Name, const QString &Value);
QString GetNameValue(const QStringList &List, const QString &Name, const QString &Default);
int FindWholeWord(const QString &Word, const QString &Text);

enum ReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
QString ReplaceText(const QString &S, const QString &Old, const QString &New, int Flags);

bool CheckText(const QString &S);

// ---------------------------------------------------------------------------
// File operations

qint64 GetFileSize(const QString &Name);
// The whole file converted from Windows-1252; a file that cannot be opened
// or read raises FileError.
QString LoadTextFile(const QString &Name);
// Byte-for-byte copy; a failure raises FileError, never answers false.
bool CopyFile(const QString &Source, const QString &Dest);
QString GetHostName();
QString MobilePath(const QString &Path);
// Raises ConvertError when Start is not empty and not a number.
QString UniqueFileName(const QString &Name, const QString &Start);
QDateTime GetFileDate(const QString &Name);
void WaitMs(int Milliseconds, bool ProcessEvents);

// Lines of a text: CR, LF and CR LF each end a line; a line end at the very
// end opens no further line; the empty text has no lines.
QStringList SplitLines(const QString &Text);

// ---------------------------------------------------------------------------
// Numbers in the forced format: decimal comma, thousands separator '.'.
// Amounts are extended precision (long double). Independent of the locale.

// Numbers are held below this magnitude: up to 999.999.999.999.999,99,
// where long double keeps every cent, in sums and in the ten-thousandths
// the split check counts in, too: 10^15 euros are 10^19 ten-thousandths,
// below the 2^64 that its 64-bit mantissa holds exactly.
inline constexpr long double NumberLimit = 1e15L;
// The limit as the messages name it: "1.000.000.000.000.000".
QString NumberLimitText();

// Reads a number with a decimal comma (optional blanks around it, an
// optional sign, an optional exponent) whose magnitude is below
// NumberLimit; raises ConvertError otherwise, which calls a number at or
// beyond the limit too large and any other text no number.
long double StrToFloat(const QString &Text);
bool TryStrToFloat(const QString &Text, long double &Value);
bool TryStrToFloat(QStringView Text, long double &Value);
// A number that does not read gives Default.
long double StrToFloatDef(const QString &Text, long double Default);

// An amount as the user types it may group the digits before the decimal
// comma in threes with '.': 1.499,00, 12.345.678,90, -1.000. Such a text
// comes back without those dots, in the form the readers above take and
// the data file holds; any other text comes back as it is, so that a '.'
// anywhere else still makes it no number. Blanks around the amount stay.
QString UngroupedAmount(const QString &Text);
// An amount as the user typed it, grouping dots and all: its value, or
// ConvertError as StrToFloat raises it but naming the text as typed.
long double TypedAmount(const QString &Typed);
bool TryTypedAmount(const QString &Typed, long double &Value);

// Reads a whole number (optional blanks before it, an optional sign);
// raises ConvertError otherwise.
int StrToInt(const QString &Text);
bool TryStrToInt(const QString &Text, int &Value);
bool TryStrToInt(QStringView Text, int &Value);
int StrToIntDef(const QString &Text, int Default);
int StrToIntDef(QStringView Text, int Default);
qint64 StrToInt64Def(const QString &Text, qint64 Default);
// True for a text of the form StrToInt reads that lies outside the int range.
bool IsIntegerOutOfRange(const QString &Text);

// Rounds to cents: divided by 0.01, rounded to the nearest integer with ties
// to the even one, multiplied by 0.01.
long double RoundCents(long double Value);

// The formats raise ConvertError for a value that is no finite number.
// "%.2f" with the decimal comma: 1234,50, -0,01.
QString FormatFixed2(long double Value);
// The shortest general form with up to 15 significant digits and the
// decimal comma, no thousands separator: 19, 12,5, 0,3.
QString FloatToStrGeneral(long double Value);
// The number that FloatToStrGeneral's text reads back as: Value rounded to
// 15 significant digits, without the detour through a text. A value that
// its text does not read back as (infinite, not a number) stays as it is.
long double RoundGeneral(long double Value);
// "%.2n": two decimals with thousands separators: 1.234,50.
QString FormatThousands2(long double Value);

// ---------------------------------------------------------------------------
// Dates in the forced format dd.mm.yyyy

// The one date conversion of the program: day, month and year separated by
// '.', shorter forms completed from the current date, two-digit years in the
// hundred years that begin 50 years before the current year. Raises
// ConvertError for a text that is no date.
QDate StrToDate(const QString &Text);
bool TryStrToDate(const QString &Text, QDate &Value);
bool TryStrToDate(QStringView Text, QDate &Value);
// dd.mm.yyyy
QString DateToStr(const QDate &Date);
// "mmm yyyy" with the English three-letter month names: "Mar 2011".
QString FormatMonthYear(const QDate &Date);
// yyyy
QString FormatYear(const QDate &Date);
