// Another copy of the program, in a process of its own, for the tests of two
// windows on one file. It starts as main() does, in the world the test has
// set up (HOME, XDG_CONFIG_HOME and the working folder are inherited), on
// the offscreen platform, and answers every platform dialog itself: a
// question with No, every other dialog with Cancel.
//
//   quittoria_second_window
//
// It writes what it shows and does to its standard output, a line each,
// line breaks in a text written as "\n":
//   message TEXT      a message or a question it was shown
//   error TEXT        an error box
//   started FILE      the window is up, with FILE open (empty: none)
//   booked ROWS       after "book": the bookings of its table
//   bye               the window is gone
// and then does what the test writes to its standard input, a command a
// line:
//   book TEXT         books a new expense TEXT of 1,00 in the booking dialog
//   quit              closes the window (its destruction runs FormDestroy)
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Tfrm_Main.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "data/qv_csv.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void say(const char *What, const QString &Text)
{
    QString line = Text;
    line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s %s\n", What, line.toUtf8().constData());
    std::fflush(stdout);
}

class AnsweringDialogs final : public PlatformDialogs
{
public:
    QString bookingText; // the text "book" gives the next booking dialog

    void ShowMessage(const QString &text) override { say("message", text); }
    TModalResult MessageBox(const QString &text, const QString &, TMsgButtons buttons, TMsgIcon) override
    {
        say("message", text);
        return buttons == TMsgButtons::Ok ? mrOK : buttons == TMsgButtons::OkCancel ? mrCancel : mrNo;
    }
    void ErrorBox(const QString &text) override { say("error", text); }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QString OpenFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString SaveFileName(const QString &, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString FolderName(const QString &, const QString &) override { return QString(); }
    bool PrintDialog(QPrinter *, TPrintDialogRange &) override { return false; }
    int ShowModal(QDialog *dialog) override
    {
        auto *booking = qobject_cast<Tf_Beleg *>(dialog);
        if (!booking || bookingText.isEmpty())
            return mrCancel;
        booking->show();
        QTest::keyClicks(booking->edBuchung, bookingText);
        QTest::keyClicks(booking->edBetrag, QStringLiteral("1"));
        QTest::mouseClick(booking->bnOK, Qt::LeftButton);
        bookingText.clear();
        return booking->result();
    }
    bool StartDetached(const QString &, const QStringList &) override { return false; }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    AnsweringDialogs dialogs;
    SetDialogs(&dialogs);
    app.PrepareProgram();
    auto window = std::make_unique<Tfrm_Main>();
    say("started", CurrentFileName);

    std::string command;
    while (std::getline(std::cin, command)) {
        const QString line = QString::fromStdString(command);
        if (line.startsWith(QLatin1String("book "))) {
            dialogs.bookingText = line.mid(5);
            QTest::mouseClick(window->sbOut, Qt::LeftButton);
            QStringList texts;
            for (const QString &row : DataList->Data)
                texts << DataList->GetLineValue(row, QStringLiteral("Buchungstext"));
            say("booked", texts.join(QLatin1Char(',')));
        } else if (line == QLatin1String("quit")) {
            break;
        }
    }
    window.reset();
    say("bye", QString());
    return 0;
}
