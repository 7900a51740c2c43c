#include "app/QtPlatformDialogs.h"

#include "app/TApplication.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

static QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// The program writes line breaks as carriage returns in places; a Qt label
// shows a lone CR as a blank.
static QString withLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

static QString appTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

void QtPlatformDialogs::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, appTitle(), withLineBreaks(text), QMessageBox::Ok, dialogParent());
    box.exec();
}

TModalResult QtPlatformDialogs::MessageBox(const QString &text, const QString &caption,
                                           TMsgButtons buttons, TMsgIcon icon)
{
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
    case TMsgIcon::None: qtIcon = QMessageBox::NoIcon; break;
    case TMsgIcon::Information: qtIcon = QMessageBox::Information; break;
    case TMsgIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case TMsgIcon::Error: qtIcon = QMessageBox::Critical; break;
    case TMsgIcon::Question: qtIcon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
    switch (buttons) {
    case TMsgButtons::Ok: qtButtons = QMessageBox::Ok; break;
    case TMsgButtons::OkCancel: qtButtons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TMsgButtons::YesNo: qtButtons = QMessageBox::Yes | QMessageBox::No; break;
    case TMsgButtons::YesNoCancel:
        qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(qtIcon, caption, withLineBreaks(text), qtButtons, dialogParent());
    switch (box.exec()) {
    case QMessageBox::Ok: return mrOK;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    default: return mrCancel;
    }
}

void QtPlatformDialogs::ErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, appTitle(), withLineBreaks(text), QMessageBox::Ok, dialogParent());
    box.exec();
}

bool QtPlatformDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

QString QtPlatformDialogs::QtFilter(const QString &toolkitFilter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = toolkitFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.remove(trailingPatterns);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtPlatformDialogs::OpenFileName(const QString &caption, const QString &initialDir,
                                        const QString &filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), caption, initialDir, QtFilter(filter));
}

QString QtPlatformDialogs::SaveFileName(const QString &caption, const QString &initialDir,
                                        const QString &fileName, const QString &filter)
{
    // The program asks the overwrite question itself (SaveFileNameAsking),
    // after the extension is added and sparing the open file; the toolkit's
    // dialog is told not to.
    QString start = initialDir;
    if (!fileName.isEmpty())
        start = initialDir.isEmpty() ? fileName : QDir(initialDir).filePath(fileName);
    return QFileDialog::getSaveFileName(dialogParent(), caption, start, QtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtPlatformDialogs::FolderName(const QString &caption, const QString &initialDir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, initialDir);
}

bool QtPlatformDialogs::PrintDialog(QPrinter *printer, TPrintDialogRange &range)
{
    QPrintDialog dialog(printer, dialogParent());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The range must lie within the limits when it is set.
    dialog.setMinMax(range.Lowest, range.Highest);
    dialog.setFromTo(range.From, range.To);
    dialog.setPrintRange(range.AllPages ? QAbstractPrintDialog::AllPages : QAbstractPrintDialog::PageRange);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    range.AllPages = dialog.printRange() != QAbstractPrintDialog::PageRange;
    if (!range.AllPages) {
        range.From = dialog.fromPage();
        range.To = dialog.toPage();
    }
    return true;
}

int QtPlatformDialogs::ShowModal(QDialog *dialog)
{
    const int result = dialog->exec();
    // reject(), Escape and the close box end a dialog with 0; the program
    // knows that as Cancel.
    return result == QDialog::Rejected ? mrCancel : result;
}

bool QtPlatformDialogs::StartDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtPlatformDialogs::StartWatched(const QString &program, const QStringList &arguments,
                                     const std::function<void(int)> &failed)
{
    // A process of its own with the program's standard streams, that
    // reports how it ended and then goes. One still running when the
    // program ends is left running, as a detached one would be: it has no
    // owner that would kill it.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::CrashExit)
                             Guarded([&] { failed(-1); });
                         else if (exitCode != 0)
                             Guarded([&] { failed(exitCode); });
                     });
    process->start();
    // Only the start is awaited: whether the program could be run at all.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}
