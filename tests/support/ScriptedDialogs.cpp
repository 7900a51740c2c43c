/*
 * Records each platform dialog and process start the program asks for and answers each dialog from
 * the queue of its kind, so a test scripts the user's replies ahead and checks afterwards what was
 * shown. The object installs itself in place of the dialogs before it on construction and puts
 * those back on destruction. A dialog whose queue is empty is recorded, fails the test and is
 * answered as Cancel would be.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QDialog>

#include <gtest/gtest.h>

// SetDialogs hands back the dialogs it replaces; they are kept for the destructor.
ScriptedDialogs::ScriptedDialogs()
    : m_before(SetDialogs(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(m_before);
}

QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList result;
    for (const Shown &s : shown)
        if (s.kind == kind)
            result << s.text;
    return result;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList result;
    for (const Shown &s : shown)
        if (s.kind == QLatin1String("message") || s.kind == QLatin1String("box"))
            result << s.text;
    return result;
}

void ScriptedDialogs::ShowMessage(const QString &text)
{
    // Messages and errors need no answer, so they take nothing from a queue.
    shown.append({QStringLiteral("message"), text, QString()});
}

TModalResult ScriptedDialogs::MessageBox(const QString &text, const QString &caption,
                                         TMsgButtons, TMsgIcon)
{
    shown.append({QStringLiteral("box"), text, caption});
    if (boxAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected message box: " << text.toStdString();
        return mrCancel;
    }
    return boxAnswers.takeFirst();
}

void ScriptedDialogs::ErrorBox(const QString &text)
{
    shown.append({QStringLiteral("error"), text, QString()});
}

bool ScriptedDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    shown.append({QStringLiteral("input"), prompt, caption});
    // The preset is recorded before any answer is taken, also when the query then fails for lack
    // of one.
    inputPresets.append(value);
    if (inputAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << caption.toStdString();
        return false;
    }
    const std::optional<QString> answer = inputAnswers.takeFirst();
    // A nullopt answer is Cancel: value keeps the text it came with and the result is false.
    if (!answer)
        return false;
    value = *answer;
    return true;
}

QString ScriptedDialogs::nextFileAnswer(const QString &kind, const QString &caption)
{
    shown.append({kind, QString(), caption});
    if (fileAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog: " << kind.toStdString();
        return QString();
    }
    // An empty answer is handed on as it is; the caller takes it as Cancel.
    return fileAnswers.takeFirst();
}

QString ScriptedDialogs::OpenFileName(const QString &caption, const QString &initialDir,
                                      const QString &filter)
{
    lastInitialDir = initialDir;
    // Cleared, so that no file name from an earlier save dialog shows through.
    lastFileName.clear();
    lastFilter = filter;
    return nextFileAnswer(QStringLiteral("open"), caption);
}

QString ScriptedDialogs::SaveFileName(const QString &caption, const QString &initialDir,
                                      const QString &fileName, const QString &filter)
{
    lastInitialDir = initialDir;
    lastFileName = fileName;
    lastFilter = filter;
    return nextFileAnswer(QStringLiteral("save"), caption);
}

QString ScriptedDialogs::FolderName(const QString &caption, const QString &initialDir)
{
    lastInitialDir = initialDir;
    return nextFileAnswer(QStringLiteral("folder"), caption);
}

bool ScriptedDialogs::PrintDialog(QPrinter *printer, TPrintDialogRange &range)
{
    shown.append({QStringLiteral("print"), QString(), QString()});
    printPresets.append(range);
    if (printAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    const std::optional<TPrintDialogRange> answer = printAnswers.takeFirst();
    if (!answer)
        return false;
    // printChoice runs only on OK, before the range is filled in, on the printer the program
    // passed in.
    if (printChoice)
        printChoice(printer);
    range.AllPages = answer->AllPages;
    // From and To are copied only for a page range; with an answer of AllPages true, From 3, To 5
    // the program's own From and To stay.
    if (!range.AllPages) {
        range.From = answer->From;
        range.To = answer->To;
    }
    return true;
}

int ScriptedDialogs::ShowModal(QDialog *dialog)
{
    shown.append({QStringLiteral("modal"), dialog->windowTitle(), dialog->objectName()});
    if (modalAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected modal window: " << dialog->windowTitle().toStdString();
        return mrCancel;
    }
    // Taken before it runs, so that a window it opens takes the next answer.
    const std::function<int(QDialog *)> answer = modalAnswers.takeFirst();
    // A result of 0, which a dialog closed without accepting gives, is reported as mrCancel.
    const int result = answer(dialog);
    dialog->hide();
    return result == 0 ? mrCancel : result;
}

bool ScriptedDialogs::StartDetached(const QString &program, const QStringList &arguments)
{
    // Recorded first, also when it then fails; a start fails when startResult is false or the
    // program is listed in unstartable.
    started.append({program, arguments, {}});
    return startResult && !unstartable.contains(program);
}

bool ScriptedDialogs::StartWatched(const QString &program, const QStringList &arguments,
                                   const std::function<void(int)> &failed)
{
    // The failure callback is kept so a test can call it later with an exit status.
    started.append({program, arguments, failed});
    return startResult && !unstartable.contains(program);
}
