/*
 * Each override maps one PlatformDialogs call onto a Qt message, input, file, folder or print
 * dialog, or onto QProcess. The file dialogs first pass their toolkit filters through QtFilter.
 * Line breaks written as carriage returns are turned into newlines before a message box shows its
 * text.
 */
#pragma once

#include "app/PlatformDialogs.h"

// The program's platform dialogs: Qt's message, input, file and folder
// dialogs, and QProcess as the launcher.
class QtPlatformDialogs : public PlatformDialogs
{
public:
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
    // A dialog that ends rejected is reported as mrCancel. Any other result is passed through
    // unchanged.
    int ShowModal(QDialog *dialog) override;
    bool StartDetached(const QString &program, const QStringList &arguments) override;
    // Waits only until the process has started. Its end is reported later through failed.
    bool StartWatched(const QString &program, const QStringList &arguments,
                      const std::function<void(int exitStatus)> &failed) override;

    // "Quittoria (*.qto)|*.qto" in Qt's form "Quittoria (*.qto)".
    static QString QtFilter(const QString &toolkitFilter);
};
