// The program as main() starts it, started by quittoria_bench as a process
// of its own to time what the user waits for. HOME points to a scratch
// folder; its documents folder holds Quittoria.qto or not, as the mode needs.
//
//   quittoria_windowbench startup
//       writes "created <ms>", the time the main window takes to be made,
//       which opens Quittoria.qto at start-up when it is there.
//   quittoria_windowbench open FILE
//       starts without a file, shows the window, then opens FILE through
//       "&Öffnen" (the file dialog answers FILE) and writes "open <ms>", from
//       the menu command to the list drawn anew.
//   quittoria_windowbench book BOOKINGS
//       writes "shown" once the booking list has been drawn for the first
//       time; then, with the list sorted by "Datum", books BOOKINGS expenses
//       of today and BOOKINGS dated in the middle of the file (the date at
//       the middle of the date order at start), clicks the title
//       "Kategorie" and books as many of each again. Each booking is Ctrl+A,
//       as typed, then the fields filled and OK, and writes "ctrl-a <ms>"
//       from the key to the booking dialog drawn, and "store-<order>-today
//       <ms>" or "store-<order>-mid <ms>" (order "datum" or "kategorie")
//       from the click on OK until the window is idle again with the list
//       repainted; "maxrss <kB>" after the first booking.
//
// A platform dialog the program opens on the way is answered at once and
// named on the line "dialog".

#include "bench/BenchSteps.h"
#include "bench/Processes.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TComboBox.h"
#include "app/Tfrm_Main.h"
#include "bookings/TBillGrid.h"
#include "bookings/THeaderGrid.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "reports/TDateTextEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

void say(const char *Name, double Millis)
{
    std::printf("%s %.3f\n", Name, Millis);
    std::fflush(stdout);
}

double millisSince(const QElapsedTimer &Timer)
{
    return double(Timer.nsecsElapsed()) / 1e6;
}

// Runs Then once Widget has been drawn for the first time: after the paint
// event, from the event loop.
class TFirstPaint : public QObject
{
public:
    TFirstPaint(QWidget *Widget, std::function<void()> Then) : m_then(std::move(Then))
    {
        Widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint && m_then) {
            Watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_then, nullptr));
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// Notes every paint of Widget.
class TPaintSeen : public QObject
{
public:
    explicit TPaintSeen(QWidget *Widget) { Widget->installEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            Seen = true;
        return false;
    }
};

// Answers every platform dialog at once; the booking dialog runs modally
// as the program runs it, and once drawn is filled and confirmed as the
// user would.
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
    QString OpenFileName(const QString &, const QString &, const QString &) override { return OpenFile; }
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
        const TFirstPaint drawn(beleg, [this, beleg] {
            ShownMillis = millisSince(Opened);
            beleg->dtp->SetDate(Date);
            beleg->cbKat->setEditText(QStringLiteral("Büro"));
            beleg->cbUKat->setEditText(QStringLiteral("Porto"));
            beleg->edBuchung->SetText(QStringLiteral("Briefmarken"));
            beleg->cbEmpfaenger->setEditText(QStringLiteral("Deutsche Post"));
            beleg->edBetrag->setText(QStringLiteral("11,90"));
            beleg->cbMWStProz->setEditText(QStringLiteral("19"));
            if (ListPainted)
                ListPainted->Seen = false;
            Stored.start();
            beleg->bnOK->click();
        });
        const int result = dialog->exec();
        return result == QDialog::Rejected ? mrCancel : result;
    }

    QString OpenFile;
    QDate Date;           // of the next booking
    QElapsedTimer Opened; // started by whoever opens the booking dialog
    double ShownMillis = 0;
    QElapsedTimer Stored; // started by the click on OK
    TPaintSeen *ListPainted = nullptr; // told of the click on OK

private:
    static void named(const QString &text)
    {
        std::printf("dialog %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    }
};

// Runs the events until none is pending and the booking list has been
// painted since the click on OK; false when it is not within 10 s.
bool waitForTheRepaintedList(const TPaintSeen &Painted)
{
    QDeadlineTimer deadline(10000);
    while (!Painted.Seen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    return Painted.Seen;
}

// Clicks the title of the list's column that shows Field.
void clickTitle(Tfrm_Main &Window, const QString &Field)
{
    for (int col = 0; col < Window.sghc1->columnCount(); ++col) {
        if (Window.sghc1->Title(col) != Field)
            continue;
        QHeaderView *titles = Window.sghc1->horizontalHeader();
        const QPoint at(titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
        return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As main() does, with the dialogs above.
    TApplication app(argc, argv);
    BenchDialogs dialogs;
    SetDialogs(&dialogs);
    app.PrepareProgram();
    const char *mode = argc > 1 ? argv[1] : "book";

    QElapsedTimer created;
    created.start();
    Tfrm_Main mainWindow;
    if (std::strcmp(mode, "startup") == 0) {
        say("created", millisSince(created));
        return 0;
    }

    std::unique_ptr<TFirstPaint> firstPaint;
    if (std::strcmp(mode, "open") == 0) {
        dialogs.OpenFile = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        firstPaint = std::make_unique<TFirstPaint>(mainWindow.sgBill->viewport(), [&] {
            QElapsedTimer timer;
            timer.start();
            mainWindow.mnu_Open->trigger();
            mainWindow.repaint();
            say("open", millisSince(timer));
            QCoreApplication::quit();
        });
    } else {
        const int bookings = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
        firstPaint = std::make_unique<TFirstPaint>(mainWindow.sgBill->viewport(), [&] {
            std::printf("shown\n");
            std::fflush(stdout);
            // Back at the main window after each dialog, as the user is.
            const auto activate = [&] {
                mainWindow.activateWindow();
                if (!QTest::qWaitForWindowActive(&mainWindow))
                    std::printf("dialog the window did not become active\n");
            };
            TPaintSeen painted(mainWindow.sgBill->viewport());
            dialogs.ListPainted = &painted;
            const QDate middle = MiddleDate();
            bool first = true;
            for (const char *order : {"Datum", "Kategorie"}) {
                if (std::strcmp(order, "Kategorie") == 0) {
                    clickTitle(mainWindow, QString::fromLatin1(order));
                    if (SortField != QLatin1String(order)) {
                        std::printf("dialog the list is not sorted by %s\n", order);
                        QCoreApplication::exit(1);
                        return;
                    }
                }
                for (const bool today : {true, false}) {
                    const QByteArray stored = QByteArray("store-") + QByteArray(order).toLower()
                                              + (today ? "-today" : "-mid");
                    dialogs.Date = today ? QDate::currentDate() : middle;
                    for (int i = 0; i < bookings; ++i) {
                        activate();
                        dialogs.ShownMillis = -1;
                        dialogs.Opened.start();
                        QTest::keyClick(&mainWindow, Qt::Key_A, Qt::ControlModifier);
                        if (dialogs.ShownMillis < 0) {
                            std::printf("dialog Ctrl+A opened no booking dialog\n");
                            QCoreApplication::exit(1);
                            return;
                        }
                        if (!waitForTheRepaintedList(painted))
                            std::printf("dialog the list was not repainted after OK\n");
                        const double storeMillis = millisSince(dialogs.Stored);
                        say("ctrl-a", dialogs.ShownMillis);
                        say(stored.constData(), storeMillis);
                        if (first) {
                            std::printf("maxrss %ld\n", PeakResidentKiB());
                            std::fflush(stdout);
                            first = false;
                        }
                    }
                }
            }
            QCoreApplication::quit();
        });
    }
    mainWindow.show();
    return app.exec();
}
