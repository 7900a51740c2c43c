// The program as main() starts it, started by quittoria_bench as a process
// of its own to time what the user waits for. With HOME pointing to a
// scratch folder whose documents folder holds Quittoria.qto:
//
//   quittoria_windowbench [BOOKINGS]
//
// writes "shown" once the booking list has been drawn for the first time,
// then books BOOKINGS expenses (default 3) through the booking dialog as the
// user does (the "Ausgabe buchen..." button, the fields filled, OK) and
// writes "store <ms>" for each, from the click on OK to the closed dialog,
// and "maxrss <kB>" after the first. A platform dialog the program opens on
// the way is answered at once and named on the line "dialog".

#include "bench/Processes.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TComboBox.h"
#include "app/Tfrm_Main.h"
#include "bookings/TBillGrid.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

void say(const char *Format, double Value = 0)
{
    std::printf(Format, Value);
    std::printf("\n");
    std::fflush(stdout);
}

// Answers every platform dialog at once; the booking dialog is filled and
// confirmed as the user would.
class BenchDialogs : public PlatformDialogs
{
public:
    void ShowMessage(const QString &text) override { named(text); }
    TModalResult MessageBox(const QString &text, const QString &, TMsgButtons, TMsgIcon) override
    {
        named(text);
        return mrNo;
    }
    void ErrorBox(const QString &text) override { named(text); }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString FolderName(const QString &, const QString &) override { return {}; }
    bool PrintDialog(QPrinter *, TPrintDialogRange &) override { return false; }
    bool StartDetached(const QString &, const QStringList &) override { return false; }

    int ShowModal(QDialog *dialog) override
    {
        auto *beleg = qobject_cast<Tf_Beleg *>(dialog);
        if (!beleg) {
            named(dialog->windowTitle());
            return mrCancel;
        }
        beleg->cbKat->setEditText(QStringLiteral("Büro"));
        beleg->cbUKat->setEditText(QStringLiteral("Porto"));
        beleg->edBuchung->SetText(QStringLiteral("Briefmarken"));
        beleg->cbEmpfaenger->setEditText(QStringLiteral("Deutsche Post"));
        beleg->edBetrag->setText(QStringLiteral("11,90"));
        beleg->cbMWStProz->setEditText(QStringLiteral("19"));
        QElapsedTimer timer;
        timer.start();
        beleg->bnOK->click();
        StoreMillis = double(timer.nsecsElapsed()) / 1e6;
        return beleg->result();
    }

    double StoreMillis = 0;

private:
    static void named(const QString &text)
    {
        std::printf("dialog %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // As main() does, with the dialogs above.
    TApplication app(argc, argv);
    BenchDialogs dialogs;
    SetDialogs(&dialogs);
    app.PrepareProgram();
    Tfrm_Main mainWindow;

    const int bookings = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    // The first paint of the list's cells: "shown" once it has been done.
    struct FirstPaint : QObject
    {
        bool done = false;
        std::function<void()> after;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !done) {
                done = true;
                QTimer::singleShot(0, this, after);
            }
            return false;
        }
    } firstPaint;
    firstPaint.after = [&] {
        say("shown");
        for (int i = 0; i < bookings; ++i) {
            mainWindow.sbOut->click();
            say("store %.3f", dialogs.StoreMillis);
            if (i == 0) {
                say("maxrss %.0f", double(PeakResidentKiB()));
            }
        }
        QCoreApplication::quit();
    };
    mainWindow.sgBill->viewport()->installEventFilter(&firstPaint);
    mainWindow.show();
    return app.exec();
}
