#include "app/Tfrm_Main.h"

#include "app/IniFile.h"
#include "app/PrinterList.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "data/Globals.h"
#include "reports/PageGeometry.h"
#include "reports/Tf_Drucken.h"
#include "reports/Tf_Preview.h"
#include "tests/reports/PdfReader.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// What a modal answer saw of the preview, read after it closed.
struct Seen
{
    int pageCount = -1;
    QString status;
    QSize image;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString directHint;
};

} // namespace

// A printer that reports a page of known size.
class KnownPrinter : public TPrinterDescription
{
public:
    explicit KnownPrinter(const TPrinterMetrics &Metrics)
        : m_metrics(Metrics)
        , m_before(Tf_Preview::SetPrinterDescription(this))
    {
    }
    ~KnownPrinter() override { Tf_Preview::SetPrinterDescription(m_before); }
    TPrinterMetrics Metrics() const override { return m_metrics; }

private:
    TPrinterMetrics m_metrics;
    const TPrinterDescription *m_before;
};

class PrintCommands : public MainWindowFixture
{
protected:
    // The printer object lives as long as the process: every test starts
    // with one that has no file to print into (no printer exists), A4
    // portrait with the PDF writer's margins of 10 pt.
    PrintCommands()
    {
        QPrinter &printer = Printer();
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    }

    // Count bookings dated one a day from 1 January of this year on, inside
    // the print period start-up sets.
    void writeBookings(int Count, const QString &BadDate = QString())
    {
        const QDate first(QDate::currentDate().year(), 1, 1);
        QStringList rows;
        for (int i = 0; i < Count; ++i)
            rows << row({{"Beleg", QString::number(i + 1)},
                         {"Datum", i == 1 && !BadDate.isEmpty() ? BadDate : DateToStr(first.addDays(i))},
                         {"Buchungstext", QStringLiteral("Buchung %1").arg(i + 1)},
                         {"Aus", "11,90"},
                         {"Netto", "10,00"},
                         {"MWSt", "1,90"}});
        writeDataFile(documents() + "/Quittoria.qto", rows);
    }

    // Printing goes into a PDF file; no printer exists on a test machine.
    QString usePdfPrinter()
    {
        const QString file = env.root() + "/ausdruck.pdf";
        Printer().setOutputFormat(QPrinter::PdfFormat);
        Printer().setOutputFileName(file);
        return file;
    }
    // The pages of a PDF file, 0 when there is none.
    static int pdfPages(const QString &File)
    {
        return QFile::exists(File) ? PdfReader::pageCount(File) : 0;
    }
    // The numbers of the bookings ("Buchung 12") on each page of a PDF file.
    static QList<QList<int>> printedBookings(const QString &File)
    {
        QList<QList<int>> pages;
        static const QRegularExpression text(QStringLiteral("Buchung (\\d+)"));
        for (const QString &page : PdfReader::pages(File)) {
            QList<int> numbers;
            for (auto match = text.globalMatch(page); match.hasNext();)
                numbers << match.next().captured(1).toInt();
            pages << numbers;
        }
        return pages;
    }

    // The period dialog, confirmed as the user confirms it.
    void confirmPeriod()
    {
        dialogs.modalAnswers << [](QDialog *d) {
            auto *f = qobject_cast<Tf_Drucken *>(d);
            EXPECT_TRUE(f);
            f->bnOK->click();
            return f->result();
        };
    }
    // The preview, handed to Act while it is open.
    void inPreview(std::function<void(Tf_Preview *)> Act)
    {
        dialogs.modalAnswers << [Act](QDialog *d) {
            auto *f = qobject_cast<Tf_Preview *>(d);
            EXPECT_TRUE(f);
            if (f)
                Act(f);
            return f ? f->result() : 0;
        };
    }
    static Seen see(const Tf_Preview *f)
    {
        return {f->Layout().PageCount, f->pnStatus->Caption(), f->PageImage.size(),
                Printer().pageLayout().orientation(), f->bnPrintDirect->toolTip()};
    }
    QStringList modalTitles() const { return dialogs.texts("modal"); }
};

// The booking list is asked for by the button and by the menu item: the
// period dialog comes first, and without its OK nothing else happens.
TEST_F(PrintCommands, CancellingThePeriodDialogOpensNoPreview)
{
    writeBookings(3);
    startProgram();
    const std::function<void()> commands[] = {
        [this] { window()->sbPrint->click(); },
        [this] { window()->Drucken1->trigger(); },
    };
    for (const auto &command : commands) {
        dialogs.shown.clear();
        dialogs.modalAnswers << [](QDialog *d) {
            EXPECT_TRUE(qobject_cast<Tf_Drucken *>(d));
            return int(mrCancel);
        };
        command();
        EXPECT_EQ(modalTitles(), QStringList{"Buchungsliste drucken..."});
        EXPECT_TRUE(dialogs.errors().isEmpty());
    }
}

TEST_F(PrintCommands, AnEmptyBookingListOpensNoPreview)
{
    startProgram();
    ASSERT_TRUE(window()->sbPrint->isEnabled());
    confirmPeriod();
    window()->sbPrint->click();
    EXPECT_EQ(modalTitles(), QStringList{"Buchungsliste drucken..."});
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(PrintCommands, BookingListPreview)
{
    writeBookings(59); // 29 rows a landscape page: 3 pages
    startProgram();
    confirmPeriod();
    Seen seen;
    inPreview([&](Tf_Preview *f) {
        EXPECT_EQ(f->windowTitle(), "Seitenvorschau");
        EXPECT_EQ(f->lbPaperSize->text(), "Papierformat: DIN A4");
        EXPECT_EQ(PaperFormat, "DIN A4");
        EXPECT_TRUE(f->isMaximized()) << "no stored placement";
        EXPECT_TRUE(f->bnUnzoom->isChecked());
        EXPECT_FALSE(f->sbRand->isChecked());
        EXPECT_TRUE(f->Layout().PrintStamp.startsWith("Ausdruck vom " + DateToStr(QDate::currentDate()) + ", "));
        EXPECT_TRUE(f->Timer1->isActive());
        EXPECT_TRUE(f->Timer1->isSingleShot());
        EXPECT_EQ(f->Timer1->interval(), 200);
        EXPECT_EQ(f->Shape1->toolTip().left(17), "Nicht bedruckbar:");
        seen = see(f);

        // Page 1 is drawn: the title stands in black at the top left.
        bool inked = false;
        for (int x = 100; x < 600 && !inked; ++x)
            for (int y = 100; y < 140 && !inked; ++y)
                inked = f->PageImage.pixelColor(x, y).lightness() < 128;
        EXPECT_TRUE(inked);

        f->Timer1Timer();
        EXPECT_FALSE(f->Timer1->isActive());

        // Navigation stops at both ends.
        struct Step
        {
            QToolButton *button;
            int page;
        };
        const Step steps[] = {{f->bnDecPage, 1}, {f->bnIncPage, 2}, {f->bnIncPage, 3}, {f->bnIncPage, 3},
                              {f->bnFirstPage, 1}, {f->bnLastPage, 3}, {f->bnDecPage, 2}};
        for (const Step &step : steps) {
            step.button->click();
            EXPECT_EQ(f->Layout().CurrentPage, step.page) << step.button->objectName().toStdString();
            EXPECT_EQ(f->pnStatus->Caption(), QStringLiteral("Seite %1 von 3").arg(step.page));
        }

        // Full size shows 5 pixels per millimetre of paper.
        f->bnZoom->click();
        EXPECT_TRUE(f->ZoomedView());
        EXPECT_EQ(f->Shape1->size(), QSize(297 * 5, 210 * 5));
        f->bnUnzoom->click();
        EXPECT_FALSE(f->ZoomedView());
        EXPECT_LT(f->Shape1->width(), 297 * 5);
    });
    window()->sbPrint->click();
    EXPECT_EQ(modalTitles(), (QStringList{"Buchungsliste drucken...", "Seitenvorschau"}));
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(seen.pageCount, 3);
    EXPECT_EQ(seen.status, "Seite 1 von 3");
    EXPECT_EQ(seen.orientation, QPageLayout::Landscape);
    EXPECT_GT(seen.image.width(), seen.image.height());
    EXPECT_EQ(seen.directHint, "Sofort drucken: kein Drucker eingerichtet");
    EXPECT_EQ(PrintType, TPrintType::Buchungsliste);
}

// The preview's controls: captions, hints and colours of the tool bar, the
// zoom buttons as one group, the margins button as a toggle of its own.
TEST_F(PrintCommands, PreviewControls)
{
    writeBookings(3);
    startProgram();
    window()->SetReportData();
    inPreview([&](Tf_Preview *f) {
        struct Control
        {
            QAbstractButton *button;
            QString caption;
            QString hint;
            QColor text; // invalid: the style's
        };
        const QColor blue(0, 0, 255);
        const QColor red(255, 0, 0);
        const Control controls[] = {
            {f->bnFirstPage, "I<", " Zur ersten Seite ", blue},
            {f->bnDecPage, "<", " Seite zurück", red},
            {f->bnIncPage, ">", " Seite vor ", red},
            {f->bnLastPage, ">I", " Zur letzten Seite ", blue},
            {f->bnUnzoom, "", " Seite verkleinert anzeigen ", QColor()},
            {f->bnZoom, "", " Seite in Vollbildansicht zeigen ", QColor()},
            {f->sbRand, "", " Seite mit oder ohne Lineal und Ränder zeigen", QColor()},
            {f->bnPrintDirect, "", "Sofort drucken: kein Drucker eingerichtet", QColor()},
            {f->bnPrint, "&Dialog", " Druckdialog zum Drucken einer oder mehrerer Seiten ", QColor()},
            {f->bnESC, "Schließen", " Vorschau verlassen ", QColor()},
        };
        for (const Control &c : controls) {
            SCOPED_TRACE(c.button->objectName().toStdString());
            EXPECT_EQ(c.button->text(), c.caption);
            EXPECT_EQ(c.button->toolTip(), c.hint);
            if (c.text.isValid()) {
                EXPECT_EQ(c.button->palette().color(QPalette::ButtonText), c.text);
            }
            if (c.caption.isEmpty()) {
                EXPECT_FALSE(c.button->icon().isNull());
            }
        }
        EXPECT_TRUE(f->pnStatus->font().bold());
        EXPECT_TRUE(f->pnStatus->toolTip().isEmpty());
        EXPECT_EQ(f->lbFontName->text(), "");
        EXPECT_EQ(f->lbFontSize->text(), "");
        EXPECT_EQ(f->Shape1->palette().color(QPalette::Window), QColor(255, 255, 255));
        EXPECT_FALSE(f->PaperControl->isVisibleTo(f));

        EXPECT_TRUE(f->bnUnzoom->isChecked());
        f->bnZoom->click();
        EXPECT_TRUE(f->bnZoom->isChecked());
        EXPECT_FALSE(f->bnUnzoom->isChecked());
        f->sbRand->click();
        EXPECT_TRUE(f->sbRand->isChecked());
        EXPECT_TRUE(f->bnZoom->isChecked());
        f->sbRand->click();
        EXPECT_FALSE(f->sbRand->isChecked());
        f->bnUnzoom->click();
        EXPECT_TRUE(f->bnUnzoom->isChecked());
        EXPECT_FALSE(f->bnZoom->isChecked());

        // Resizing the window fits the sheet into the new box: the height
        // of a box wider than the paper.
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        f->setWindowState(Qt::WindowNoState);
        for (const QSize &size : {QSize(900, 500), QSize(1000, 700)}) {
            f->resize(size);
            QTest::qWait(20);
            ASSERT_EQ(f->size(), size);
            EXPECT_EQ(f->Shape1->height(), f->ScrollBox1->maximumViewportSize().height() - 16);
        }
        f->bnESC->click();
    });
    window()->sbPrint1->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The print dialog offers pages 1 to 3; the range 2 to 3 prints two pages,
// one page break between them, and the preview stays where it was.
TEST_F(PrintCommands, PrintDialogWithAPageRange)
{
    writeBookings(59);
    startProgram();
    const QString pdf = usePdfPrinter();
    TPrintDialogRange range;
    range.AllPages = false;
    range.From = 2;
    range.To = 3;
    dialogs.printAnswers << range;
    confirmPeriod();
    inPreview([&](Tf_Preview *f) {
        f->bnPrint->click();
        EXPECT_EQ(f->Layout().CurrentPage, 1);
        EXPECT_EQ(f->pnStatus->Caption(), "Seite 1 von 3"); // the preview's page again
        EXPECT_EQ(Printer().docName(), "Mervalo-Ausruck...");
        EXPECT_EQ(f->result(), 0) << "the preview stays open";
        f->bnESC->click();
        EXPECT_EQ(f->result(), mrCancel);
    });
    window()->sbPrint->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    ASSERT_EQ(dialogs.printPresets.size(), 1);
    const TPrintDialogRange preset = dialogs.printPresets.first();
    EXPECT_EQ(preset.From, 1);
    EXPECT_EQ(preset.To, 3);
    EXPECT_EQ(preset.Lowest, 1);
    EXPECT_EQ(preset.Highest, 3);
    EXPECT_TRUE(preset.AllPages);
    EXPECT_EQ(pdfPages(pdf), 2);
}

TEST_F(PrintCommands, PrintDialogAnswers)
{
    struct Case
    {
        const char *name;
        std::optional<TPrintDialogRange> answer;
        int pages; // 0: no file written
    };
    TPrintDialogRange all;
    all.AllPages = true;
    TPrintDialogRange one;
    one.AllPages = false;
    one.From = one.To = 2;
    const Case cases[] = {{"cancelled", std::nullopt, 0}, {"all pages", all, 3}, {"page 2", one, 1}};
    writeBookings(59);
    startProgram();
    const QString pdf = usePdfPrinter();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf);
        dialogs.printAnswers << c.answer;
        confirmPeriod();
        inPreview([](Tf_Preview *f) { f->bnPrint->click(); });
        window()->sbPrint->click();
        EXPECT_TRUE(dialogs.errors().isEmpty());
        EXPECT_EQ(QFile::exists(pdf), c.pages > 0);
        EXPECT_EQ(pdfPages(pdf), c.pages);
    }
}

// Printing at once prints every page without a dialog and closes the
// preview, storing its placement.
TEST_F(PrintCommands, PrintingAtOnce)
{
    writeBookings(59);
    startProgram();
    const QString pdf = usePdfPrinter();
    confirmPeriod();
    int result = -1;
    inPreview([&](Tf_Preview *f) {
        f->bnPrintDirect->click();
        result = f->result();
        EXPECT_EQ(Printer().docName(), "computer Mervalo - Ausdruck...");
    });
    window()->sbPrint->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_TRUE(dialogs.printPresets.isEmpty());
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_NE(settingsValue(readSettings(), GetHostName() + ":WinPos", "PrintPrev"), "(missing)");
}

// The printer's page can change while the preview is open: through the
// print dialog, or by hand between the steps here. Every later view or
// printout counts the pages on the page it reads, so that each booking
// stands on exactly one page; the page shown stays where the pages reach.
TEST_F(PrintCommands, ThePagesFollowThePrintersPage)
{
    writeBookings(59);
    startProgram();
    const QString pdf = env.root() + "/ausdruck.pdf";
    // Top and bottom margins of the landscape page: 10 mm leave 190 mm
    // printable (26 rows a page), 30 mm 150 mm (15 rows); 10 pt, as at
    // the start, 203 mm (29 rows).
    const auto margins = [](double Millimetres) {
        Printer().setPageMargins(QMarginsF(10, Millimetres, 10, Millimetres), QPageLayout::Millimeter);
    };
    const auto bookingsOnce = [&](const QList<int> &Starts) {
        const QList<QList<int>> pages = printedBookings(pdf);
        ASSERT_EQ(pages.size(), Starts.size());
        for (int p = 0; p < pages.size(); ++p) {
            QList<int> expected;
            for (int b = Starts.at(p); b < (p + 1 < Starts.size() ? Starts.at(p + 1) : 60); ++b)
                expected << b;
            EXPECT_EQ(pages.at(p), expected) << "page " << p + 1;
        }
    };
    struct Step
    {
        const char *name;
        std::function<void(Tf_Preview *)> act;
        QList<int> starts; // of pages 1 to PageCount
        int page;          // shown afterwards
    };
    const Step steps[] = {
        {"opened", [](Tf_Preview *) {}, {1, 30, 59}, 1},
        {"zoom",
         [&](Tf_Preview *f) {
             f->bnLastPage->click();
             margins(10);
             f->bnZoom->click();
         },
         {1, 27, 53}, 3},
        {"resize",
         [&](Tf_Preview *f) {
             margins(30);
             f->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
             f->setWindowState(Qt::WindowNoState);
             f->resize(900, 600);
             QTest::qWait(20);
         },
         {1, 16, 31, 46}, 3},
        {"timer, back from the last of 4 pages to 3",
         [&](Tf_Preview *f) {
             f->bnLastPage->click();
             Printer().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
             f->Timer1Timer();
         },
         {1, 30, 59}, 3},
        {"another paper and a file in the print dialog",
         [&](Tf_Preview *f) {
             dialogs.printChoice = [&](QPrinter *Chosen) {
                 Chosen->setOutputFileName(pdf);
                 margins(10);
             };
             dialogs.printAnswers << TPrintDialogRange();
             f->bnPrint->click();
             ASSERT_TRUE(dialogs.errors().isEmpty());
             bookingsOnce({1, 27, 53});
         },
         {1, 27, 53}, 3},
    };
    confirmPeriod();
    inPreview([&](Tf_Preview *f) {
        // Only the steps redraw.
        f->Timer1->stop();
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            step.act(f);
            EXPECT_EQ(f->Layout().PageCount, step.starts.size());
            EXPECT_EQ(f->Layout().PageStarts.mid(1, f->Layout().PageCount), step.starts);
            EXPECT_EQ(f->Layout().CurrentPage, step.page);
            EXPECT_EQ(f->pnStatus->Caption(), QStringLiteral("Seite %1 von %2").arg(step.page).arg(step.starts.size()));
        }
        // At once, into the dialog's file again, on 150 mm.
        margins(30);
        dialogs.boxAnswers << mrYes;
        f->bnPrintDirect->click();
        EXPECT_EQ(f->result(), mrCancel);
    });
    window()->sbPrint->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    bookingsOnce({1, 16, 31, 46});
}

// With no printer, printing at once goes into the file an earlier print
// dialog chose. Its hint names that file, and a file that exists is
// replaced only after the question the save dialogs ask.
TEST_F(PrintCommands, PrintingAtOnceIntoAFileThatExists)
{
    writeBookings(59);
    startProgram();
    const QString pdf = env.root() + "/ausdruck.pdf";
    dialogs.printChoice = [&](QPrinter *Chosen) { Chosen->setOutputFileName(pdf); };
    dialogs.printAnswers << TPrintDialogRange();
    const QByteArray other = "eine andere Datei";
    confirmPeriod();
    inPreview([&](Tf_Preview *f) {
        EXPECT_EQ(f->bnPrintDirect->toolTip(), "Sofort drucken: kein Drucker eingerichtet");
        f->bnPrint->click();
        ASSERT_EQ(pdfPages(pdf), 3);
        EXPECT_EQ(f->bnPrintDirect->toolTip(), "Sofort drucken in die Datei: " + pdf);

        // Another file of that name since then.
        TestEnvironment::writeFile(pdf, other);
        for (const TModalResult answer : {mrNo, mrCancel}) {
            dialogs.shown.clear();
            dialogs.boxAnswers << answer;
            f->bnPrintDirect->click();
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_EQ(dialogs.shown.first().kind, "box");
            EXPECT_EQ(dialogs.shown.first().text,
                      "Die Datei „" + pdf + "“ existiert bereits.\n\nSoll sie ersetzt werden?");
            EXPECT_EQ(dialogs.shown.first().caption, "Sofort drucken");
            EXPECT_EQ(TestEnvironment::readFile(pdf), other);
            EXPECT_EQ(f->result(), 0) << "the preview stays open";
        }
        EXPECT_EQ(f->pnStatus->Caption(), "Seite 1 von 3");

        dialogs.boxAnswers << mrYes;
        f->bnPrintDirect->click();
        EXPECT_EQ(f->result(), mrCancel);
    });
    window()->sbPrint->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(pdfPages(pdf), 3);
}

// The ruler and the grey margins belong to the preview: a page printed
// while sbRand is down carries no ruler, and the preview keeps showing it.
TEST_F(PrintCommands, PrintedPagesCarryNoRuler)
{
    writeBookings(3);
    startProgram();
    const QString pdf = usePdfPrinter();
    TPrintDialogRange all;
    dialogs.printAnswers << all;
    confirmPeriod();
    // The ruler's base line runs along y = 1.
    const auto rulerShown = [](const QImage &Page) {
        int dark = 0;
        for (int x = 0; x < Page.width(); x += 7)
            dark += Page.pixelColor(x, 1).lightness() < 128;
        return dark > Page.width() / 14;
    };
    inPreview([&](Tf_Preview *f) {
        EXPECT_FALSE(rulerShown(f->PageImage));
        f->sbRand->click();
        EXPECT_EQ(f->Shape1->palette().color(QPalette::Window), QColor(128, 128, 128));
        // From the next drawing of the page on.
        EXPECT_FALSE(rulerShown(f->PageImage));
        f->bnFirstPage->click();
        EXPECT_TRUE(rulerShown(f->PageImage));

        f->bnPrint->click();
        EXPECT_TRUE(rulerShown(f->PageImage));

        f->sbRand->click();
        EXPECT_EQ(f->Shape1->palette().color(QPalette::Window), QColor(255, 255, 255));
    });
    window()->sbPrint->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    ASSERT_EQ(pdfPages(pdf), 1);
    // The ruler's centimetres would stand above the title.
    const QStringList page = PdfReader::pages(pdf);
    ASSERT_EQ(page.size(), 1);
    EXPECT_TRUE(page.first().trimmed().startsWith("Buchungsliste, Ausdruck vom ")) << page.first().toStdString();
}

// With nothing to print to, or a printer that reports no resolution, the
// preview shows the pages all the same; printing gives a message and
// prints nothing, and the preview stays open.
TEST_F(PrintCommands, NoPrinterToPrintTo)
{
    struct Case
    {
        const char *name;
        std::optional<TPrinterMetrics> printer; // none: the printer object as it is
        QString message;
        QString hint;
        QSize image;
    };
    const Case cases[] = {
        {"no printer", std::nullopt,
         "Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein, oder drucken Sie über „Dialog“ "
         "in eine PDF-Datei.",
         "Nicht bedruckbar: links: 4 mm, rechts: 3 mm, oben: 4 mm, unten: 3 mm.", {2900, 2030}},
        {"no resolution", TPrinterMetrics{0, 0, 14033, 9917, QRect(167, 167, 13699, 9583)},
         "Der Drucker „%1“ meldet keine Auflösung oder keinen bedruckbaren Bereich und kann so nicht drucken. "
         "Wählen Sie über „Dialog“ einen anderen Drucker.",
         "Nicht bedruckbar: links: 0 mm, rechts: 0 mm, oben: 0 mm, unten: 0 mm.", {2970, 2100}},
    };
    writeBookings(59);
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<KnownPrinter> known;
        QString pdf;
        if (c.printer) {
            known.emplace(*c.printer);
            pdf = usePdfPrinter();
            QFile::remove(pdf);
        }
        dialogs.shown.clear();
        TPrintDialogRange all;
        dialogs.printAnswers << all;
        confirmPeriod();
        inPreview([&](Tf_Preview *f) {
            EXPECT_EQ(f->Shape1->toolTip(), c.hint);
            EXPECT_EQ(f->PageImage.size(), c.image);
            EXPECT_GE(f->Layout().PageCount, 2);
            EXPECT_EQ(f->pnStatus->Caption(), QStringLiteral("Seite 1 von %1").arg(f->Layout().PageCount));
            f->bnPrintDirect->click();
            f->bnPrint->click();
            EXPECT_EQ(f->result(), 0) << "the preview stays open";
            f->bnIncPage->click();
            EXPECT_EQ(f->pnStatus->Caption(), QStringLiteral("Seite 2 von %1").arg(f->Layout().PageCount));
            f->bnESC->click();
        });
        window()->sbPrint->click();
        EXPECT_TRUE(dialogs.errors().isEmpty());
        const QString message = QString(c.message).arg(pdf);
        EXPECT_EQ(dialogs.messages(), (QStringList{message, message}));
        if (!pdf.isEmpty()) {
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

// A job that cannot be written gives the error box with the reason; the
// preview stays open and usable, and prints once the cause is gone.
TEST_F(PrintCommands, AFailingJob)
{
    writeBookings(59);
    startProgram();
    const QString pdf = env.root() + "/fehlt/ausdruck.pdf";
    Printer().setOutputFileName(pdf);
    confirmPeriod();
    inPreview([&](Tf_Preview *f) {
        f->bnPrintDirect->click();
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_EQ(dialogs.errors().first(),
                  "Der Druckauftrag „computer Mervalo - Ausdruck...“ konnte nicht gestartet werden. Die Datei „"
                      + pdf + "“ kann nicht geschrieben werden: Die Datei oder der Ordner ist nicht vorhanden.");
        EXPECT_EQ(f->result(), 0) << "the preview stays open";
        f->bnLastPage->click();
        EXPECT_EQ(f->pnStatus->Caption(), "Seite 3 von 3");

        QDir().mkpath(env.root() + "/fehlt");
        f->bnPrintDirect->click();
        EXPECT_EQ(f->result(), mrCancel);
    });
    window()->sbPrint->click();
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(pdfPages(pdf), 3);
}

// The report keeps the orientation the printer object has: the default
// portrait, or landscape once a booking list was previewed in the run.
TEST_F(PrintCommands, ReportAloneIsPortrait)
{
    writeBookings(3);
    startProgram();
    window()->SetReportData();
    ASSERT_EQ(window()->sgReport->rowCount(), 37);
    Seen seen;
    inPreview([&](Tf_Preview *f) { seen = see(f); });
    window()->sbPrint1->click();
    EXPECT_EQ(modalTitles(), QStringList{"Seitenvorschau"});
    EXPECT_EQ(PrintType, TPrintType::EURReport);
    EXPECT_EQ(seen.orientation, QPageLayout::Portrait);
    EXPECT_LT(seen.image.width(), seen.image.height());
    EXPECT_EQ(seen.pageCount, 1); // 36 rows on a portrait page of 51 slots
}

TEST_F(PrintCommands, ReportAfterABookingListKeepsLandscape)
{
    writeBookings(3);
    startProgram();
    window()->SetReportData();
    confirmPeriod();
    inPreview([](Tf_Preview *) {});
    window()->sbPrint->click();
    Seen seen;
    inPreview([&](Tf_Preview *f) { seen = see(f); });
    window()->sbPrint1->click();
    EXPECT_EQ(modalTitles(), (QStringList{"Buchungsliste drucken...", "Seitenvorschau", "Seitenvorschau"}));
    EXPECT_EQ(seen.orientation, QPageLayout::Landscape);
    EXPECT_GT(seen.image.width(), seen.image.height());
    EXPECT_EQ(seen.pageCount, 2); // 28 rows a landscape page, then 8
}

// The stored printer becomes the current one when the list holds it,
// whatever its case; a name the list does not hold changes nothing.
TEST_F(PrintCommands, StoredPrinter)
{
    struct Case
    {
        QByteArray stored;
        QString current;
    };
    const Case cases[] = {{"laser", "Laser"}, {"Fehlt", "PDF"}, {"", "PDF"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        writeSettings("[Drucken]\nActivePrinter=" + c.stored + "\n");
        startProgram();
        ReplacePrinterList({"Laser", "PDF"}, 1);
        Seen seen;
        inPreview([&](Tf_Preview *f) { seen = see(f); });
        window()->sbPrint1->click();
        EXPECT_EQ(CurrentPrinterName(), c.current);
        EXPECT_EQ(seen.directHint, "Sofort drucken an: " + c.current);
        stopProgram();
    }
}

// The placement is stored when the preview closes and restored when the
// next one opens; a stored minimised state opens it maximised.
TEST_F(PrintCommands, WindowPlacement)
{
    writeBookings(3);
    startProgram();
    window()->SetReportData();
    inPreview([](Tf_Preview *f) {
        f->setWindowState(Qt::WindowNoState);
        f->setGeometry(50, 60, 700, 500);
        f->bnESC->click();
    });
    window()->sbPrint1->click();
    const QString section = GetHostName() + ":WinPos";
    EXPECT_EQ(settingsValue(readSettings(), section, "PrintPrev"), "50^60^750^560^1^");

    inPreview([](Tf_Preview *f) {
        EXPECT_FALSE(f->isMaximized());
        EXPECT_EQ(f->geometry(), QRect(50, 60, 700, 500));
    });
    window()->sbPrint1->click();

    TIniFile(AppConfigFile).WriteString(section, "PrintPrev", "50^60^750^560^2^");
    inPreview([](Tf_Preview *f) { EXPECT_TRUE(f->isMaximized()); });
    window()->sbPrint1->click();
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A booking date that is no date ends the counting with its error, and no
// preview opens.
TEST_F(PrintCommands, ABookingDateThatIsNoDateOpensNoPreview)
{
    writeBookings(3, "31.02.2011");
    startProgram();
    dialogs.shown.clear(); // start-up's balance reports the date already
    confirmPeriod();
    window()->sbPrint->click();
    EXPECT_EQ(modalTitles(), QStringList{"Buchungsliste drucken..."});
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains("31.02.2011"));
}
