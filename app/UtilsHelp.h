#pragma once

// Help pages and document opening: the user name, the kind of desktop, and
// the desktop's opener program, started as a process of its own without
// waiting (through Dialogs().StartDetached).
//
// A target is handed to the opener as one argument, never split at blanks
// and never passed through a shell, so a receipt path with blanks, quotes or
// shell characters opens as itself.

#include <QString>
#include <QStringList>

// USERNAME; when that is empty or unset, USER; else the empty text.
QString GetUserName();

enum TDesktopKind { dkOther = 0, dkKDE = 1, dkGnome = 2 };
// 2 for GNOME (GNOME_DESKTOP_SESSION_ID set, or DESKTOP_SESSION exactly
// "gnome"), else 1 for KDE (KDE_FULL_SESSION set, or DESKTOP_SESSION exactly
// "kde"), else 0. The comparisons are case-sensitive.
int DetectDesktop();

// The address of a help page: "file:///home/" + user name +
// "/quornisal/Quittoria/Resources/html/" + Topic, built from the user name
// each time and not escaped.
QString HelpAddress(const QString &Topic);
// Opens the help page for Topic with the desktop's opener; when none can
// be started, AppError names the page.
void ShowHelp(const QString &Topic);

// Opens Target with Program, or with the desktop's opener ("gnome-open", or
// "kfmclient" with the argument "exec") when Program is empty; where that
// opener is not found along PATH, or the desktop has none, with "xdg-open".
// Program and Params are split at blanks, a part in double or single quotes
// staying one argument; Params stand between the opener and Target.
// Target qualifies when it exists in the file system (file or folder) or its
// lower-case text contains ".htm", ".de" or ".txt"; otherwise nothing starts
// and the result is -1. Returns 0 once an opener runs (its end is never
// awaited, but watched: when the opener ends with an error, a message
// names Target, OpenerFailedText). When none can be started (none found,
// or one found that fails to start), AppError names Target and why.
int OpenDocument(const QString &Target, const QString &Program, const QString &Params);
// What the user is told when the opener of Target ended with ExitStatus
// (-1: it crashed).
QString OpenerFailedText(const QString &Target, const QString &Opener, int ExitStatus);

// The full name of the first file Name in the folders of PATH, in their
// order (the current folder is not searched); a Name beginning with '/' is
// taken when it exists.
bool FindExecutable(const QString &Name, QString &Path);

// The first browser found along PATH of a fixed list beginning with
// "xdg-open", and the parameter pattern "\"%s\"" in which the address takes
// the place of %s.
bool FindDefaultBrowser(QString &Browser, QString &Params);

// Starts a command line as OpenDocument starts its opener: split at blanks
// with the quote rule, the program looked up along PATH, no shell, no wait.
void RunCommandLine(const QString &CommandLine);

// The quote rule of the process launcher: blanks separate the parts; text in
// double or single quotes belongs to one part and loses its quotes.
QStringList SplitCommandLine(const QString &CommandLine);
