/*
 * Holds the one installed dialog implementation in a file-level pointer that SetDialogs swaps and
 * Dialogs hands out, stopping the program when none is set. Everything else here goes through
 * Dialogs(), so it must run after SetDialogs. SaveFileNameAsking loops over the save dialog and
 * ConfirmReplace until the user cancels, picks a new or kept name, or agrees to replace.
 */
#include "app/PlatformDialogs.h"

#include <QFileInfo>
#include <QtGlobal>

PlatformDialogs::~PlatformDialogs() = default;

bool PlatformDialogs::StartWatched(const QString &program, const QStringList &arguments,
                                   const std::function<void(int)> &failed)
{
    // The base class never calls failed: the program is only started detached, so its end is never
    // reported.
    Q_UNUSED(failed);
    return StartDetached(program, arguments);
}

static PlatformDialogs *g_dialogs = nullptr;

PlatformDialogs &Dialogs()
{
    // In every build: without it the first dialog would dereference null.
    if (!g_dialogs)
        qFatal("Dialogs(): no platform dialogs installed (SetDialogs)");
    return *g_dialogs;
}

PlatformDialogs *SetDialogs(PlatformDialogs *dialogs)
{
    // The old pointer goes back to the caller, so a test can restore it after installing its own.
    PlatformDialogs *before = g_dialogs;
    g_dialogs = dialogs;
    return before;
}

bool ConfirmReplace(const QString &fileName, const QString &caption)
{
    return Dialogs().MessageBox(QStringLiteral("Die Datei „%1“ existiert bereits.\n\nSoll sie ersetzt werden?")
                                    .arg(fileName),
                                caption, TMsgButtons::YesNo, TMsgIcon::Question)
           == mrYes;
}

QString SaveFileNameAsking(const QString &caption, const QString &initialDir, const QString &fileName,
                           const QString &filter,
                           const std::function<QString(const QString &)> &finalName,
                           const QString &keep)
{
    QString folder = initialDir;
    QString preset = fileName;
    // Only Cancel (an empty name), a name with no file, the kept file, or Yes to the question
    // leaves this loop.
    for (;;) {
        const QString chosen = Dialogs().SaveFileName(caption, folder, preset, filter);
        if (chosen.isEmpty())
            return QString();
        const QString name = finalName ? finalName(chosen) : chosen;
        const QFileInfo target(name);
        // Canonical paths when both exist: the open file under another
        // spelling of its path is still the open file.
        if (!target.exists() || (!keep.isEmpty() && target == QFileInfo(keep)))
            return name;
        if (ConfirmReplace(name, caption))
            return name;
        // On No, the dialog reopens on the name finalName produced. For example, "brief" chosen
        // and made "/x/brief.qto" reopens in /x with "brief.qto" filled in.
        folder = target.absolutePath();
        preset = target.fileName();
    }
}
