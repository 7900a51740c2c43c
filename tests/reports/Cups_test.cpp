// Printing on a real CUPS, a cupsd of the tests' own: the queues
// Quittoria-PDF (cups-pdf, which writes each job as a PDF file into the
// service's PDF folder) and Quittoria-Abgelehnt (refuses every job), which
// scripts/test-printer sets up; ctest runs it around these tests. Without
// them the tests fail.

#include "app/Tfrm_Main.h"

#include "app/PrinterList.h"
#include "app/QtPlatformDialogs.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "data/Globals.h"
#include "reports/Tf_Drucken.h"
#include "reports/Tf_Preview.h"
#include "reports/Tf_time.h"
#include "tests/reports/PdfReader.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const QString Queue = QStringLiteral("Quittoria-PDF");
const QString RefusingQueue = QStringLiteral("Quittoria-Abgelehnt");

// Where the tests' cups-pdf writes every job, whoever sent it.
QString PdfFolder()
{
    return QStringLiteral(QUITTORIA_TEST_CUPS_PDF);
}

QStringList PdfFiles()
{
    return QDir(PdfFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// The PDF file of a job sent after Before was listed: a new file whose name
// holds Title, once it reads as a whole PDF.
QString AwaitPdf(const QStringList &Before, const QString &Title)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastSize = -1;
    while (clock.elapsed() < 60000) {
        for (const QString &name : PdfFiles()) {
            if (Before.contains(name) || !name.contains(Title))
                continue;
            const QString path = PdfFolder() + QLatin1Char('/') + name;
            const qint64 size = QFileInfo(path).size();
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {path});
            info.waitForFinished(10000);
            if (size > 0 && size == lastSize && info.exitCode() == 0)
                return path;
            lastSize = size;
        }
        QThread::msleep(200);
    }
    ADD_FAILURE() << "cups-pdf wrote no PDF for \"" << Title.toStdString() << "\" into "
                  << PdfFolder().toStdString();
    return QString();
}

// Whether Text holds Word as a word of its own ("Buchung 3" is not in
// "Buchung 30").
bool HoldsWord(const QString &Text, const QString &Word)
{
    return Text.contains(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(Word)
                                            + QStringLiteral("(\\s|$)")));
}

// The platform's print dialog, driven as a user drives it: Choose runs on
// the open dialog, then its OK button is pressed. Every other dialog is
// scripted.
class RealPrintDialog : public ScriptedDialogs
{
public:
    std::function<void(QPrintDialog *)> Choose;

    bool PrintDialog(QPrinter *printer, TPrintDialogRange &range) override
    {
        shown.append({QStringLiteral("print"), QString(), QString()});
        printPresets.append(range);
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            EXPECT_TRUE(dialog) << "no print dialog open";
            if (!dialog)
                return;
            driven = true;
            // The dialog fills its controls from the printer while it comes
            // up; a choice made before it is on screen can be overwritten.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QCoreApplication::processEvents();
            if (Choose)
                Choose(dialog);
            QCoreApplication::processEvents();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            EXPECT_TRUE(buttons);
            if (buttons)
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        const bool accepted = QtPlatformDialogs().PrintDialog(printer, range);
        EXPECT_TRUE(driven);
        return accepted;
    }
};

} // namespace

class CupsPrinting : public MainWindowFixture
{
protected:
    CupsPrinting()
    {
        // The tests' print service, before the program first asks for one.
        env.setEnv("CUPS_SERVER", QStringLiteral(QUITTORIA_TEST_CUPS_SOCKET));
    }
    // The PDF files of the test's jobs go when it ends.
    ~CupsPrinting() override
    {
        for (const QString &file : std::as_const(m_printed))
            QFile::remove(file);
    }

    QString awaitPdf(const QStringList &Before, const QString &Title)
    {
        const QString file = AwaitPdf(Before, Title);
        if (!file.isEmpty())
            m_printed << file;
        return file;
    }

    // The program started on the bookings file written before, with Printer
    // stored as the printer and the platform's printers on the list.
    void startOn(const QString &Printer)
    {
        writeSettings("[Drucken]\nActivePrinter=" + Printer.toUtf8() + "\n");
        startProgram();
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        ASSERT_TRUE(printers.contains(Queue) && printers.contains(RefusingQueue))
            << "the test queues are missing (scripts/test-printer start, run by ctest); printers: "
            << printers.join(", ").toStdString();
        ReplacePrinterList(printers, 0);
    }

    void writeBookings(int Count)
    {
        const QDate first(QDate::currentDate().year(), 1, 1);
        QStringList rows;
        for (int i = 1; i <= Count; ++i)
            rows << row({{"Beleg", QString::number(i)},
                         {"Datum", DateToStr(first.addDays(i - 1))},
                         {"Buchungstext", QStringLiteral("Buchung %1").arg(i)},
                         {"Kategorie", QStringLiteral("Büro:Porto")},
                         {"Aus", QStringLiteral("11,90")},
                         {"Netto", QStringLiteral("10,00")},
                         {"MWSt", QStringLiteral("1,90")}});
        writeDataFile(documents() + QStringLiteral("/Quittoria.qto"), rows);
    }

    // The preview, handed to Act while it is open.
    void inPreview(ScriptedDialogs &Dialogs, std::function<void(Tf_Preview *)> Act)
    {
        Dialogs.modalAnswers << [Act](QDialog *d) {
            auto *f = qobject_cast<Tf_Preview *>(d);
            EXPECT_TRUE(f);
            if (f)
                Act(f);
            return f ? f->result() : 0;
        };
    }

private:
    QStringList m_printed;
};

// The EÜR report of the fixture, printed at once to the stored printer:
// one PDF page per preview page, with the title, every row of the report
// grid and the footer, as text.
TEST_F(CupsPrinting, ReportPrintedAtOnce)
{
    TestEnvironment::writeFile(documents() + QStringLiteral("/Quittoria.qto"),
                               TestEnvironment::readFile(FixturePath(QStringLiteral("report_2010.qto"))));
    ASSERT_NO_FATAL_FAILURE(startOn(Queue.toLower())); // the stored name in other letter case
    dialogs.modalAnswers << [](QDialog *d) {
        auto *f = qobject_cast<Tf_time *>(d);
        EXPECT_TRUE(f);
        f->dtYear2->setValue(2010);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        return f->result();
    };
    window()->bnCalcTimeClick();
    window()->SetReportData();

    const QStringList before = PdfFiles();
    int pageCount = 0;
    QString stamp;
    inPreview(dialogs, [&](Tf_Preview *f) {
        EXPECT_EQ(f->bnPrintDirect->toolTip(), "Sofort drucken an: " + Queue);
        pageCount = f->Layout().PageCount;
        stamp = f->Layout().PrintStamp;
        f->bnPrintDirect->click();
        EXPECT_EQ(f->result(), mrCancel) << "printing at once closes the preview";
    });
    window()->sbPrint1->click();
    ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(CurrentPrinterName(), Queue);

    const QString pdf = awaitPdf(before, QStringLiteral("computer_Mervalo"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfReader::pageCount(pdf), pageCount);
    const QStringList pages = PdfReader::pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = pages.first().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first().trimmed(), "Report EÜR-Betriebsausgaben für 2010, " + stamp);
    EXPECT_EQ(lines.filter("Zeile").value(0).simplified(), "Zeile EUR-Feld Betrag Betrag-AFA Summe");
    EXPECT_EQ(pages.first().trimmed().split(QLatin1Char('\n')).last().trimmed(), "Seite 1");

    // Every row of the report grid but the empty spacer, in order: the
    // line, its name (long ones shortened to the column), the three amounts
    // with "-" for 0,00 and nothing for an empty cell.
    QStringList expected = QString::fromUtf8(TestEnvironment::readFile(FixturePath("report_2010.expected")))
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    expected.removeFirst(); // the titles, which the printout replaces
    int at = 0;
    for (const QString &row : expected) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        if (cells.value(0).isEmpty())
            continue; // the spacer
        SCOPED_TRACE(row.toStdString());
        QStringList amounts;
        for (int c = 2; c <= 4; ++c)
            if (!cells.value(c).isEmpty())
                amounts << (cells.value(c) == "0,00" ? QStringLiteral("-") : cells.value(c));
        while (at < lines.size() && !lines.at(at).startsWith(cells.first() + QLatin1Char(' ')))
            ++at;
        ASSERT_LT(at, lines.size()) << "row missing or out of order";
        const QString line = lines.at(at).simplified();
        EXPECT_TRUE(line.contains(cells.at(1).left(40))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1Char(' ') + amounts.join(QLatin1Char(' ')))) << line.toStdString();
    }
    // The one name wider than its column, shortened to fit it.
    const QString longName = lines.filter("Kraftfahrkosten für Wege").value(0);
    EXPECT_TRUE(longName.contains("...") && !longName.contains("Betriebsstätte")) << longName.toStdString();
}

// A booking list of three pages through the platform's print dialog, which
// offers pages 1 to 3; pages 2 to 3 print as two PDF pages, each with the
// title, its own rows and its footer.
TEST_F(CupsPrinting, BookingListPagesTwoToThreeThroughThePrintDialog)
{
    writeBookings(70);
    ASSERT_NO_FATAL_FAILURE(startOn(Queue));
    RealPrintDialog real;
    int pageCount = 0;
    QList<int> starts;
    QString stamp;
    real.Choose = [&](QPrintDialog *d) {
        EXPECT_EQ(d->printer()->printerName(), Queue);
        EXPECT_EQ(d->minPage(), 1);
        EXPECT_EQ(d->maxPage(), pageCount);
        EXPECT_EQ(d->fromPage(), 1);
        EXPECT_EQ(d->toPage(), pageCount);
        EXPECT_EQ(d->printRange(), QAbstractPrintDialog::AllPages);
        auto *range = d->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = d->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = d->findChild<QSpinBox *>(QStringLiteral("to"));
        ASSERT_TRUE(range && from && to) << "the dialog's page range controls";
        QTest::mouseClick(range, Qt::LeftButton);
        for (const auto &[box, page] : {std::pair{to, "3"}, std::pair{from, "2"}}) {
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(page));
        }
    };
    real.modalAnswers << [](QDialog *d) {
        auto *f = qobject_cast<Tf_Drucken *>(d);
        EXPECT_TRUE(f);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        return f->result();
    };
    const QStringList before = PdfFiles();
    inPreview(real, [&](Tf_Preview *f) {
        pageCount = f->Layout().PageCount;
        starts = f->Layout().PageStarts.mid(0, pageCount + 1);
        stamp = f->Layout().PrintStamp;
        ASSERT_EQ(pageCount, 3);
        f->bnPrint->click();
        EXPECT_EQ(f->result(), 0) << "the preview stays open";
        EXPECT_EQ(f->pnStatus->Caption(), "Seite 1 von 3");
    });
    window()->sbPrint->click();
    ASSERT_TRUE(real.errors().isEmpty()) << real.errors().join('\n').toStdString();
    ASSERT_EQ(real.printPresets.size(), 1);

    const QString pdf = awaitPdf(before, QStringLiteral("Mervalo-Ausruck"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfReader::pageCount(pdf), 2);
    const QStringList pages = PdfReader::pages(pdf);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const int page = i + 2;
        SCOPED_TRACE(page);
        const QString &text = pages.at(i);
        EXPECT_TRUE(text.contains("Buchungsliste, " + stamp));
        EXPECT_TRUE(HoldsWord(text, QStringLiteral("Seite %1").arg(page)));
        const int first = starts.at(page);
        const int last = page < pageCount ? starts.at(page + 1) - 1 : 70;
        EXPECT_FALSE(HoldsWord(text, QStringLiteral("Buchung %1").arg(first - 1)));
        for (int b = first; b <= last; ++b)
            EXPECT_TRUE(HoldsWord(text, QStringLiteral("Buchung %1").arg(b))) << b;
        EXPECT_FALSE(HoldsWord(text, QStringLiteral("Buchung %1").arg(last + 1)));
    }
}

// A job the print system refuses gives the error box with its reason, and
// the preview stays open and usable.
TEST_F(CupsPrinting, ARefusedJobIsReported)
{
    writeBookings(40);
    ASSERT_NO_FATAL_FAILURE(startOn(RefusingQueue));
    dialogs.modalAnswers << [](QDialog *d) {
        auto *f = qobject_cast<Tf_Drucken *>(d);
        EXPECT_TRUE(f);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        return f->result();
    };
    inPreview(dialogs, [&](Tf_Preview *f) {
        f->bnPrintDirect->click();
        ASSERT_EQ(dialogs.errors().size(), 1);
        const QString error = dialogs.errors().first();
        EXPECT_TRUE(error.startsWith("Der Druckauftrag „computer Mervalo - Ausdruck...“ wurde vom Drucker „"
                                     + RefusingQueue + "“ nicht angenommen: "))
            << error.toStdString();
        EXPECT_GT(error.size(), error.indexOf(": ") + 2) << "the reason";
        EXPECT_EQ(f->result(), 0) << "the preview stays open";
        EXPECT_EQ(f->pnStatus->Caption(), "Seite 1 von 2");
        f->bnIncPage->click();
        EXPECT_EQ(f->pnStatus->Caption(), "Seite 2 von 2");
        f->bnESC->click();
    });
    window()->sbPrint->click();
    EXPECT_EQ(dialogs.errors().size(), 1);
}

// The print dialog may send the job into a PDF file instead; printing at
// once afterwards goes to the printer its button names again.
TEST_F(CupsPrinting, ThePrintDialogPrintsIntoAFileThenAtOnceToThePrinter)
{
    writeBookings(40);
    ASSERT_NO_FATAL_FAILURE(startOn(Queue));
    RealPrintDialog real;
    const QString file = env.root() + QStringLiteral("/Buchungsliste.pdf");
    real.Choose = [&](QPrintDialog *d) {
        auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && name) << "the dialog's printer and file controls";
        // The file comes last, after the printers.
        printers->setCurrentIndex(printers->count() - 1);
        ASSERT_TRUE(name->isEnabled());
        // The name field completes from the file system in a thread of its
        // own; a completion list that opens while the name is typed takes
        // the click on OK to close itself, and the dialog would then be
        // cancelled. The test is about the program's use of the choice.
        name->setCompleter(nullptr);
        name->selectAll();
        QTest::keyClicks(name, file);
    };
    real.modalAnswers << [](QDialog *d) {
        auto *f = qobject_cast<Tf_Drucken *>(d);
        EXPECT_TRUE(f);
        QTest::mouseClick(f->bnOK, Qt::LeftButton);
        return f->result();
    };
    const QStringList before = PdfFiles();
    inPreview(real, [&](Tf_Preview *f) {
        ASSERT_EQ(f->Layout().PageCount, 2);
        f->bnPrint->click();
        ASSERT_TRUE(real.errors().isEmpty()) << real.errors().join('\n').toStdString();
        ASSERT_EQ(PdfReader::pageCount(file), 2);
        EXPECT_TRUE(HoldsWord(PdfReader::pages(file).value(1), QStringLiteral("Seite 2")));

        EXPECT_EQ(f->bnPrintDirect->toolTip(), "Sofort drucken an: " + Queue);
        f->bnPrintDirect->click();
        EXPECT_EQ(f->result(), mrCancel);
    });
    window()->sbPrint->click();
    ASSERT_TRUE(real.errors().isEmpty()) << real.errors().join('\n').toStdString();
    const QString pdf = awaitPdf(before, QStringLiteral("computer_Mervalo"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfReader::pageCount(pdf), 2);
}
