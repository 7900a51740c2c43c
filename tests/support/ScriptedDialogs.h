#pragma once

#include "app/PlatformDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Platform dialogs for tests: every call is recorded, and each dialog that
// needs an answer takes the next one from its queue. A dialog without a
// queued answer fails the test and is answered with Cancel.
class ScriptedDialogs : public PlatformDialogs
{
public:
    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override;  // reinstalls the dialogs before

    struct Shown
    {
        QString kind;  // "message", "box", "error", "input", "open", "save", "folder", "print", "modal"
        QString text;
        QString caption;
    };
    QList<Shown> shown;

    QList<TModalResult> boxAnswers;                  // MessageBox
    QList<std::optional<QString>> inputAnswers;      // InputQuery; nullopt = Cancel
    QStringList inputPresets;                        // the text each InputQuery opened with
    QList<QString> fileAnswers;                      // Open/Save/Folder; "" = Cancel
    QList<std::function<int(QDialog *)>> modalAnswers; // ShowModal
    // PrintDialog: nullopt = Cancel; an answer gives AllPages, or From and To.
    QList<std::optional<TPrintDialogRange>> printAnswers;
    QList<TPrintDialogRange> printPresets;           // what each print dialog opened with
    // What the user changes in the printer object before OK in a print
    // dialog (another paper, a file to print into); nothing when empty.
    std::function<void(QPrinter *)> printChoice;

    struct Started
    {
        QString program;
        QStringList arguments;
        // StartWatched: what to call when the program ends with an error
        // (a test calls it with the exit status, as the program would end).
        std::function<void(int)> failed;
    };
    QList<Started> started;          // every start tried, also the ones that fail
    bool startResult = true;
    QStringList unstartable;         // programs whose start fails, as a missing one's does

    // Texts of the shown dialogs of one kind, in order.
    QStringList texts(const QString &kind) const;
    QStringList errors() const { return texts(QStringLiteral("error")); }
    // ShowMessage and MessageBox texts together, in order.
    QStringList messages() const;

    void ShowMessage(const QString &text) override;
    TModalResult MessageBox(const QString &text, const QString &caption, TMsgButtons buttons,
                            TMsgIcon icon) override;
    void ErrorBox(const QString &text) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFileName(const QString &caption, const QString &initialDir,
                         const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &initialDir,
                         const QString &fileName, const QString &filter) override;
    QString FolderName(const QString &caption, const QString &initialDir) override;
    bool PrintDialog(QPrinter *printer, TPrintDialogRange &range) override;
    int ShowModal(QDialog *dialog) override;
    bool StartDetached(const QString &program, const QStringList &arguments) override;
    bool StartWatched(const QString &program, const QStringList &arguments,
                      const std::function<void(int exitStatus)> &failed) override;

    // Details of the last file dialog, for tests of their presets.
    QString lastInitialDir;
    QString lastFileName;
    QString lastFilter;

private:
    QString nextFileAnswer(const QString &kind, const QString &caption);
    PlatformDialogs *m_before;
};
