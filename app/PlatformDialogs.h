#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;

// Results of a modal window, numbered as the toolkit numbers them: a dialog
// closed by its OK button gives 1, by "Abbrechen", Escape or its close box 2.
enum TModalResult : int {
    mrNone = 0,
    mrOK = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// The pages of the print dialog: it opens on From to To and allows Lowest
// to Highest; it answers all pages, or the range From to To.
struct TPrintDialogRange
{
    int From = 1;
    int To = 1;
    int Lowest = 1;
    int Highest = 1;
    bool AllPages = true;
};

enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMsgIcon { None, Information, Warning, Error, Question };

// Every platform dialog the program opens, and the process launcher, go
// through this one interface: the program uses the Qt implementation, tests
// install their own and answer each call directly. Filters are given in the
// toolkit's form "Text (*.ext)|*.ext".
class PlatformDialogs
{
public:
    virtual ~PlatformDialogs();

    // A plain message with an OK button (the toolkit's ShowMessage).
    virtual void ShowMessage(const QString &text) = 0;
    // A message box with a caption, buttons and an icon; closing it without
    // a choice answers mrCancel (or mrNo when it has no Cancel button).
    virtual TModalResult MessageBox(const QString &text, const QString &caption,
                                    TMsgButtons buttons, TMsgIcon icon) = 0;
    // The default error dialog for a failure that ended an action.
    virtual void ErrorBox(const QString &text) = 0;
    // An input box; true on OK, with Value holding the entry.
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // File and folder dialogs; the empty text means Cancel.
    virtual QString OpenFileName(const QString &caption, const QString &initialDir,
                                 const QString &filter) = 0;
    virtual QString SaveFileName(const QString &caption, const QString &initialDir,
                                 const QString &fileName, const QString &filter) = 0;
    virtual QString FolderName(const QString &caption, const QString &initialDir) = 0;
    // The print dialog for Printer with a page range; false on Cancel. On
    // OK Range holds the pages chosen, and Printer the other choices (the
    // printer itself, copies, ...).
    virtual bool PrintDialog(QPrinter *printer, TPrintDialogRange &range) = 0;
    // Runs a window of the program modally and returns its modal result.
    virtual int ShowModal(QDialog *dialog) = 0;
    // Starts a program found along PATH (or given with its full path) with
    // its arguments, without waiting. Returns false when it cannot start.
    virtual bool StartDetached(const QString &program, const QStringList &arguments) = 0;
    // The same, and the started program is watched to its end without
    // waiting for it: when it ends with an error, failed is called later on
    // the GUI thread with its exit status (-1 when it crashed). The default
    // watches nothing.
    virtual bool StartWatched(const QString &program, const QStringList &arguments,
                              const std::function<void(int exitStatus)> &failed);
};

// The dialogs in use. SetDialogs replaces them (tests) and returns the ones
// before; the caller keeps ownership of what it installs.
PlatformDialogs &Dialogs();
PlatformDialogs *SetDialogs(PlatformDialogs *dialogs);

// The question before an existing file is replaced: "Die Datei „...“
// existiert bereits. Soll sie ersetzt werden?", under Caption; true on Yes
// only.
bool ConfirmReplace(const QString &fileName, const QString &caption);

// The name dialog of every save: the save dialog, then the question the
// toolkit's dialog is never asked (ConfirmReplace) when a file of the name
// to be written exists and is not Keep (the file open); No opens the
// dialog again on that name. FinalName makes the chosen name the one written (an extension
// added). Answers the name to write; the empty text means Cancel.
QString SaveFileNameAsking(const QString &caption, const QString &initialDir, const QString &fileName,
                           const QString &filter,
                           const std::function<QString(const QString &)> &finalName,
                           const QString &keep = QString());
