/*
 * Reads the environment for the user name and desktop kind, builds help-page addresses, and starts
 * documents or command lines as separate processes through the Dialogs() launcher. OpenDocument
 * checks the target, builds an ordered list of opener command lines, splits each with
 * SplitCommandLine and tries them in turn. FindExecutable along PATH tells a program that failed
 * to start (AppError) from one that is missing (try the next). An opener that starts and then
 * fails is reported later as a message from OpenerFailedText.
 */
#include "app/UtilsHelp.h"

#include "app/PlatformDialogs.h"
#include "data/Errors.h"

#include <QFileInfo>
#include <QtGlobal>

QString GetUserName()
{
    const QString name = qEnvironmentVariable("USERNAME");
    if (!name.isEmpty())
        return name;
    return qEnvironmentVariable("USER");
}

int DetectDesktop()
{
    const QString session = qEnvironmentVariable("DESKTOP_SESSION");
    // GNOME is tested first, so a session that sets both GNOME_DESKTOP_SESSION_ID and
    // KDE_FULL_SESSION counts as GNOME.
    if (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID") || session == QLatin1String("gnome"))
        return dkGnome;
    if (!qEnvironmentVariableIsEmpty("KDE_FULL_SESSION") || session == QLatin1String("kde"))
        return dkKDE;
    return dkOther;
}

QString HelpAddress(const QString &Topic)
{
    // The user name is inserted unescaped; user "ann" and Topic "index.htm" end in
    // "/home/ann/…/Resources/html/index.htm".
    return QStringLiteral("file:///home/") + GetUserName()
           + QStringLiteral("/quornisal/Quittoria/Resources") + QLatin1Char('/')
           + QStringLiteral("html/") + Topic;
}

void ShowHelp(const QString &Topic)
{
    // Empty Program and Params let OpenDocument pick the desktop opener; its -1 result for a
    // target that does not qualify is not passed on.
    OpenDocument(HelpAddress(Topic), QString(), QString());
}

QStringList SplitCommandLine(const QString &CommandLine)
{
    QStringList parts;
    QString part;
    bool inPart = false;
    QChar quote;
    // A quoted run ends only at the same quote character, so the other kind inside it stays as
    // text: a "it's" gives a and it's.
    for (const QChar c : CommandLine) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                part += c;
        } else if (c == QLatin1Char(' ')) {
            // Runs of blanks yield no empty parts, but an empty pair of quotes sets inPart and so
            // yields one empty part.
            if (inPart)
                parts << part;
            part.clear();
            inPart = false;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inPart = true;
        } else {
            part += c;
            inPart = true;
        }
    }
    // An unclosed quote runs to the end: a "b c gives a and b c.
    if (inPart)
        parts << part;
    return parts;
}

// Starts Program with Arguments without waiting. The launcher cannot tell a
// program that is missing from one that fails to start; only the second is
// a failure worth reporting.
static void startDetached(const QString &Program, const QStringList &Arguments)
{
    if (Dialogs().StartDetached(Program, Arguments))
        return;
    QString found;
    // A program missing along PATH is not reported: the call just returns; only a program that
    // exists and still fails to start throws.
    if (FindExecutable(Program, found))
        throw AppError(QStringLiteral("Das Programm „%1“ konnte nicht gestartet werden.").arg(Program));
}

static bool qualifies(const QString &Target)
{
    // An existing file or folder qualifies whatever its name; otherwise the tests match anywhere,
    // so "notes.txt.bak" qualifies through ".txt".
    if (QFileInfo::exists(Target))
        return true;
    const QString lower = Target.toLower();
    return lower.contains(QLatin1String(".htm")) || lower.contains(QLatin1String(".de"))
           || lower.contains(QLatin1String(".txt"));
}

int OpenDocument(const QString &Target, const QString &Program, const QString &Params)
{
    if (!qualifies(Target))
        return -1;

    // The caller's program, else the desktop's opener; where that is
    // missing or the desktop has none, xdg-open, the desktop standard that
    // replaced them.
    QStringList openers;
    // A caller's Program is the only opener, with no xdg-open fallback.
    if (!Program.isEmpty()) {
        openers << Program;
    } else {
        switch (DetectDesktop()) {
        case dkGnome: openers << QStringLiteral("gnome-open"); break;
        case dkKDE: openers << QStringLiteral("kfmclient exec"); break;
        default: break;
        }
        openers << QStringLiteral("xdg-open");
    }

    QStringList missing;
    for (const QString &opener : std::as_const(openers)) {
        // "kfmclient exec" becomes program kfmclient with first argument exec; an opener of blanks
        // only gives no parts and is skipped.
        QStringList arguments = SplitCommandLine(opener);
        if (arguments.isEmpty())
            continue;
        const QString program = arguments.takeFirst();
        if (!Params.isEmpty())
            arguments += SplitCommandLine(Params);
        arguments << Target;
        // An opener that runs and then fails (no viewer for the file, a
        // page it cannot find) says so only by its exit status.
        const auto failed = [Target, program](int ExitStatus) {
            Dialogs().ShowMessage(OpenerFailedText(Target, program, ExitStatus));
        };
        if (Dialogs().StartWatched(program, arguments, failed))
            return 0;
        QString found;
        // A program found but not started ends the search at once; only missing programs move on
        // to the next opener and are collected for the final message.
        if (FindExecutable(program, found))
            throw AppError(QStringLiteral("„%1“ kann nicht geöffnet werden: Das Programm „%2“ konnte nicht "
                                          "gestartet werden.")
                               .arg(Target, program));
        missing << program;
    }
    // Reached when no opener could start, for example "gnome-open, xdg-open" both missing.
    throw AppError(QStringLiteral("„%1“ kann nicht geöffnet werden: Es ist kein Programm zum Öffnen da (%2 "
                                  "nicht gefunden).")
                       .arg(Target, missing.join(QStringLiteral(", "))));
}

QString OpenerFailedText(const QString &Target, const QString &Opener, int ExitStatus)
{
    // A negative status means the opener crashed; status 3 gives the text naming error 3.
    const QString what = ExitStatus < 0
                             ? QStringLiteral("Das Programm „%1“ brach ab.").arg(Opener)
                             : QStringLiteral("Das Programm „%1“ endete mit dem Fehler %2.").arg(Opener).arg(ExitStatus);
    return QStringLiteral("„%1“ konnte nicht geöffnet werden: %2 Vielleicht ist kein passendes "
                          "Anzeigeprogramm installiert.")
        .arg(Target, what);
}

bool FindExecutable(const QString &Name, QString &Path)
{
    if (Name.isEmpty())
        return false;
    // An absolute name only has to exist; unlike the PATH search, a folder is accepted too.
    if (Name.startsWith(QLatin1Char('/'))) {
        if (!QFileInfo::exists(Name))
            return false;
        Path = Name;
        return true;
    }
    const QStringList folders = qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    for (const QString &folder : folders) {
        // An empty entry would stand for the current folder, which is not searched.
        if (folder.isEmpty())
            continue;
        const QString candidate = folder.endsWith(QLatin1Char('/')) ? folder + Name
                                                                    : folder + QLatin1Char('/') + Name;
        // Only the first regular file counts; its executable permission is not checked.
        if (QFileInfo(candidate).isFile()) {
            Path = candidate;
            return true;
        }
    }
    return false;
}

bool FindDefaultBrowser(QString &Browser, QString &Params)
{
    static const char *const browsers[] = {"xdg-open", "htmlview", "firefox", "mozilla",
                                           "galeon", "konqueror", "safari", "netscape",
                                           "opera", "iexplore"};
    // Params is set even when no browser is found and the result is false.
    Params = QStringLiteral("\"%s\"");
    for (const char *name : browsers)
        if (FindExecutable(QString::fromLatin1(name), Browser))
            return true;
    return false;
}

void RunCommandLine(const QString &CommandLine)
{
    QStringList arguments = SplitCommandLine(CommandLine);
    // An empty or blank-only command line starts nothing.
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    // Through startDetached, a program missing along PATH fails silently.
    startDetached(program, arguments);
}
