#include "reports/Tf_Preview.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/PrinterList.h"
#include "app/TApplication.h"
#include "app/TImageList.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "app/WindowPos.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/PrintDocuments.h"
#include "reports/TStretchImage.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QColor MarginGrey(128, 128, 128);
const QColor SheetWhite(255, 255, 255);

// The images of il1 the buttons show.
constexpr int PageIcon = 2;
constexpr int ZoomIcon = 6;
constexpr int PrinterIcon = 5;

const QString PrintPrevKey = QStringLiteral("PrintPrev");

QToolButton *newFlatButton(QWidget *parent, const char *name, const QString &caption,
                           const QString &hint, const QColor &color)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(28, 26);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    return button;
}

QToolButton *newImageButton(QWidget *parent, const char *name, const QIcon &icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(28, 26);
    return button;
}

// A ruler with millimetre ticks, for the margins button.
QIcon rulerIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(96, 80, 0));
    painter.setBrush(QColor(250, 225, 120));
    painter.drawRect(0, 4, 15, 8);
    for (int x = 2; x < 15; x += 2)
        painter.drawLine(x, 5, x, x % 4 == 2 ? 9 : 7);
    return QIcon(pixmap);
}

QPushButton *newButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

const TPrinterDescription *g_description = nullptr;

// What Printer reports of its page, or the description installed instead.
TPrinterMetrics metricsOf(const QPrinter &Printer)
{
    if (g_description)
        return g_description->Metrics();
    TPrinterMetrics metrics;
    metrics.ResolutionX = Printer.logicalDpiX();
    metrics.ResolutionY = Printer.logicalDpiY();
    const QRectF paper = Printer.paperRect(QPrinter::DevicePixel);
    metrics.PaperWidth = qRound(paper.width());
    metrics.PaperHeight = qRound(paper.height());
    metrics.PageRect = Printer.pageRect(QPrinter::DevicePixel).toRect();
    return metrics;
}

// Why nothing can be printed to the printer, for a message; empty when a
// job can start.
QString cannotPrintReason(const QPrinter &printer, const TPageGeometry &geometry)
{
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile ? printer.outputFileName().isEmpty() : printer.printerName().isEmpty())
        return QStringLiteral("Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein, oder drucken "
                              "Sie über „Dialog“ in eine PDF-Datei.");
    if (!geometry.IsUsable())
        return QStringLiteral("Der Drucker „%1“ meldet keine Auflösung oder keinen bedruckbaren Bereich "
                              "und kann so nicht drucken. Wählen Sie über „Dialog“ einen anderen Drucker.")
            .arg(toFile ? printer.outputFileName() : printer.printerName());
    return QString();
}

// The file Printer writes into (a PDF a print dialog chose), empty when it
// prints to a printer or has no file.
QString printsIntoFile(const QPrinter &Printer)
{
    return Printer.outputFormat() == QPrinter::PdfFormat ? Printer.outputFileName() : QString();
}

// Why a job could not start, for its error.
QString cannotStartReason(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        QFile file(printer.outputFileName());
        const QString reason = file.open(QIODevice::WriteOnly | QIODevice::Append) ? QString()
                                                                                     : SystemReason(file.errorString());
        return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden%2.")
            .arg(printer.outputFileName(), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    }
    return QStringLiteral("Der Drucker „%1“ nimmt keinen Auftrag an.").arg(printer.printerName());
}

} // namespace

const TPrinterDescription *Tf_Preview::SetPrinterDescription(const TPrinterDescription *Description)
{
    return std::exchange(g_description, Description);
}

Tf_Preview::Tf_Preview(QWidget *parent, const TEuerReport &Report, const QString &SelectedYear)
    : QDialog(parent)
    , m_report(Report)
    , m_selectedYear(SelectedYear)
{
    setObjectName(QStringLiteral("f_Preview"));
    setWindowTitle(QStringLiteral("Seitenvorschau"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(788, 531);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(0, 0), size());
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }

    const TImageList images(QStringLiteral(":/icons/il1"), 23);

    // The tool bar.
    ToolBar1 = new TPanel(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(34);
    pnStatus = new TPanel(ToolBar1);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    pnStatus->SetBevel(TPanel::bvLowered);
    pnStatus->setFixedSize(150, 26);
    QFont statusFont = pnStatus->font();
    statusFont.setBold(true);
    pnStatus->setFont(statusFont);

    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    bnFirstPage = newFlatButton(ToolBar1, "bnFirstPage", QStringLiteral("I<"), QStringLiteral(" Zur ersten Seite "), blue);
    bnDecPage = newFlatButton(ToolBar1, "bnDecPage", QStringLiteral("<"), QStringLiteral(" Seite zurück"), red);
    bnIncPage = newFlatButton(ToolBar1, "bnIncPage", QStringLiteral(">"), QStringLiteral(" Seite vor "), red);
    bnLastPage = newFlatButton(ToolBar1, "bnLastPage", QStringLiteral(">I"), QStringLiteral(" Zur letzten Seite "), blue);

    bnUnzoom = newImageButton(ToolBar1, "bnUnzoom", images.Icon(PageIcon),
                              QStringLiteral(" Seite verkleinert anzeigen "));
    bnZoom = newImageButton(ToolBar1, "bnZoom", images.Icon(ZoomIcon),
                            QStringLiteral(" Seite in Vollbildansicht zeigen "));
    auto *zoomGroup = new QButtonGroup(this);
    for (QToolButton *button : {bnUnzoom, bnZoom}) {
        button->setCheckable(true);
        zoomGroup->addButton(button);
    }
    bnUnzoom->setChecked(true);
    sbRand = newImageButton(ToolBar1, "sbRand", rulerIcon(),
                            QStringLiteral(" Seite mit oder ohne Lineal und Ränder zeigen"));
    sbRand->setCheckable(true);
    bnPrintDirect = newImageButton(ToolBar1, "bnPrintDirect", images.Icon(PrinterIcon),
                                   QStringLiteral("Sofort drucken an: "));
    bnPrint = newButton(ToolBar1, "bnPrint", QStringLiteral("&Dialog"),
                        QStringLiteral(" Druckdialog zum Drucken einer oder mehrerer Seiten "));
    bnESC = newButton(ToolBar1, "bnESC", QStringLiteral("Schließen"), QStringLiteral(" Vorschau verlassen "));

    auto *tools = new QHBoxLayout(ToolBar1);
    tools->setContentsMargins(4, 4, 4, 4);
    tools->setSpacing(2);
    tools->addWidget(pnStatus);
    tools->addSpacing(6);
    for (QWidget *button : std::initializer_list<QWidget *>{bnFirstPage, bnDecPage, bnIncPage, bnLastPage})
        tools->addWidget(button);
    tools->addSpacing(10);
    for (QWidget *button : std::initializer_list<QWidget *>{bnUnzoom, bnZoom, sbRand})
        tools->addWidget(button);
    tools->addSpacing(10);
    tools->addWidget(bnPrintDirect);
    tools->addWidget(bnPrint);
    tools->addStretch(1);
    tools->addWidget(bnESC);

    // The sheet on its scroll box. The sheet and the page image are placed
    // by BlattAnpassen, not by a layout.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    auto *sheetArea = new QWidget;
    sheetArea->setObjectName(QStringLiteral("sheetArea"));
    ScrollBox1->setWidget(sheetArea);
    Shape1 = new TPanel(sheetArea);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->SetColor(SheetWhite);
    Shape1->setToolTip(QStringLiteral("Nicht bedruckbarer Bereich"));
    Image1 = new TStretchImage(sheetArea);
    Image1->setObjectName(QStringLiteral("Image1"));

    // The status bar.
    StatusBar1 = new TPanel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(22);
    lbPaperSize = new QLabel(StatusBar1);
    lbPaperSize->setObjectName(QStringLiteral("lbPaperSize"));
    lbFontName = new QLabel(StatusBar1);
    lbFontName->setObjectName(QStringLiteral("lbFontName"));
    lbFontSize = new QLabel(StatusBar1);
    lbFontSize->setObjectName(QStringLiteral("lbFontSize"));
    auto *status = new QHBoxLayout(StatusBar1);
    status->setContentsMargins(6, 0, 6, 0);
    status->setSpacing(16);
    status->addWidget(lbPaperSize);
    status->addWidget(lbFontName);
    status->addWidget(lbFontSize);
    status->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);

    m_layout.ShowStatus = [this](const QString &Text) { pnStatus->SetCaption(Text); };

    Bind(bnFirstPage, &QToolButton::clicked, this, &Tf_Preview::bnFirstPageClick);
    Bind(bnDecPage, &QToolButton::clicked, this, &Tf_Preview::bnDecPageClick);
    Bind(bnIncPage, &QToolButton::clicked, this, &Tf_Preview::bnIncPageClick);
    Bind(bnLastPage, &QToolButton::clicked, this, &Tf_Preview::bnLastPageClick);
    Bind(bnUnzoom, &QToolButton::clicked, this, &Tf_Preview::bnUnzoomClick);
    Bind(bnZoom, &QToolButton::clicked, this, &Tf_Preview::bnZoomClick);
    Bind(sbRand, &QToolButton::clicked, this, &Tf_Preview::sbRandClick);
    Bind(bnPrintDirect, &QToolButton::clicked, this, &Tf_Preview::bnPrintDirectClick);
    Bind(bnPrint, &QPushButton::clicked, this, &Tf_Preview::bnPrintClick);
    Bind(bnESC, &QPushButton::clicked, this, &Tf_Preview::SpeedButton4Click);
    Bind(Timer1, &QTimer::timeout, this, &Tf_Preview::Timer1Timer);

    // Not guarded: a failure leaves the constructor (see the class).
    FormCreate();
    m_created = true;
}

Tf_Preview::~Tf_Preview()
{
    FormDestroy();
}

void Tf_Preview::FormCreate()
{
    ShowPrintDirectTarget();

    // The scroll box fills the client area by the window's layout.
    m_layout.CurrentPage = 1;
    m_zoomedView = false;

    // Taken once: every page, also one printed later, carries it.
    m_layout.PrintStamp = PrintStampText(QDateTime::currentDateTime());

    SetPaper(QStringLiteral("DIN A4"));
    lbPaperSize->setText(QStringLiteral("Papierformat: ") + PaperFormat);

    // The report keeps the orientation the printer object has: its
    // default, or landscape after a booking list in the same run.
    if (PrintType == TPrintType::Buchungsliste)
        Printer().setPageOrientation(QPageLayout::Landscape);

    PaperControl = new TPanel(ScrollBox1->widget());
    PaperControl->setObjectName(QStringLiteral("PaperControl"));
    PaperControl->lower();
    PaperControl->hide();
    PageImage = QImage();
    Image1->SetPicture(&PageImage);

    // The window's layout places the scroll box first, so that the sheet
    // fits the window's design size.
    layout()->activate();
    BlattAnpassen();

    CountPages();
    Image1->Changed();

    Timer1->start();

    // Maximised without a stored placement, or instead of minimised.
    if (!LoadWindowPos(this, AppConfigFile, PrintPrevKey, true) || (windowState() & Qt::WindowMinimized))
        setWindowState(Qt::WindowMaximized);

    ApplyFormFont(this, false, QString());
}

void Tf_Preview::FormResize()
{
    if (isMinimized())
        return;
    BlattAnpassen();
    DrawCurrentPage();
}

void Tf_Preview::FormCloseQuery()
{
    SaveWindowPos(this, AppConfigFile, PrintPrevKey);
}

void Tf_Preview::FormDestroy()
{
    // The page image and the layout's state belong to the window and go
    // with it.
}

void Tf_Preview::FormActivate()
{
}

void Tf_Preview::Timer1Timer()
{
    Timer1->stop();
    BlattAnpassen();
    DrawCurrentPage();
}

void Tf_Preview::CountPages()
{
    // A count that fails leaves the flag cleared all the same.
    const QScopedValueRollback<bool> counting(m_layout.CountingPass, true);
    {
        QPainter painter(&PageImage);
        PrintPage(painter, TPageLayout::CountPages);
    }
    m_countedArea = QSize(m_layout.Geometry.PrintWidthMM, m_layout.Geometry.PrintHeightMM);
}

void Tf_Preview::ShowPrintDirectTarget()
{
    // Printer() makes the current printer the target when the platform
    // knows it; with none, an earlier print dialog's file stays the target.
    const QString file = printsIntoFile(Printer());
    QString hint;
    if (!file.isEmpty())
        hint = QStringLiteral("Sofort drucken in die Datei: ") + file;
    else if (!CurrentPrinterName().isEmpty())
        hint = QStringLiteral("Sofort drucken an: ") + CurrentPrinterName();
    else
        hint = QStringLiteral("Sofort drucken: kein Drucker eingerichtet");
    bnPrintDirect->setToolTip(hint);
}

void Tf_Preview::DrawCurrentPage()
{
    {
        QPainter painter(&PageImage);
        PrintPage(painter, m_layout.CurrentPage);
    }
    Image1->Changed();
}

void Tf_Preview::bnFirstPageClick()
{
    m_layout.CurrentPage = 1;
    DrawCurrentPage();
}

void Tf_Preview::bnDecPageClick()
{
    if (m_layout.CurrentPage <= 1)
        return;
    --m_layout.CurrentPage;
    DrawCurrentPage();
}

void Tf_Preview::bnIncPageClick()
{
    if (m_layout.CurrentPage + 1 > m_layout.PageCount)
        return;
    ++m_layout.CurrentPage;
    DrawCurrentPage();
}

void Tf_Preview::bnLastPageClick()
{
    m_layout.CurrentPage = m_layout.PageCount;
    DrawCurrentPage();
}

void Tf_Preview::bnZoomClick()
{
    m_zoomedView = true;
    BlattAnpassen();
    DrawCurrentPage();
}

void Tf_Preview::bnUnzoomClick()
{
    m_zoomedView = false;
    BlattAnpassen();
    DrawCurrentPage();
}

void Tf_Preview::sbRandClick()
{
    // The unprintable strips show grey around the page image; the ruler
    // follows with the next drawing of the page.
    Shape1->SetColor(sbRand->isChecked() ? MarginGrey : SheetWhite);
}

void Tf_Preview::bnPrintClick()
{
    const int pages = m_layout.PageCount;
    TPrintDialogRange range;
    range.From = 1;
    range.To = pages;
    range.Lowest = 1;
    range.Highest = pages;
    range.AllPages = true;
    QPrinter &printer = Printer();
    if (!Dialogs().PrintDialog(&printer, range))
        return;
    // The printer chosen in the dialog stays the current one, and printing
    // at once goes there from now on; the hint says so once this job is
    // done with the printer as the dialog left it.
    SelectPrinterByName(printer.printerName());
    const auto hint = qScopeGuard([this] { ShowPrintDirectTarget(); });

    // The pages as they fall on the printer and paper chosen there; the
    // range counts those pages.
    FitSheetTo(printer);
    int from = 1;
    int to = m_layout.PageCount;
    if (!range.AllPages) {
        from = qMax(range.From, 1);
        to = qMin(range.To, m_layout.PageCount);
    }
    if (from > to) {
        DrawCurrentPage();
        return;
    }
    // The printer as the dialog left it: Printer() would make the current
    // printer its target again, also after a choice of a file.
    PrintPages(printer, QStringLiteral("Mervalo-Ausruck..."), from, to);
}

void Tf_Preview::bnPrintDirectClick()
{
    // Printer() may go back from a file an earlier dialog chose to the
    // current printer, with a page of its own.
    QPrinter &printer = Printer();
    FitSheetTo(printer);
    DrawCurrentPage();
    // No dialog asks for the file here, so the question the save dialogs
    // ask comes before one is replaced.
    const QString file = printsIntoFile(printer);
    if (!file.isEmpty() && QFileInfo::exists(file)
        && !ConfirmReplace(file, QStringLiteral("Sofort drucken")))
        return;
    // A job that cannot start or fails keeps the preview open.
    if (PrintPages(printer, QStringLiteral("computer Mervalo - Ausdruck..."), 1, m_layout.PageCount))
        done(mrCancel);
}

void Tf_Preview::SpeedButton4Click()
{
    done(mrCancel);
}

void Tf_Preview::bnESCClick()
{
    SpeedButton4Click();
}

bool Tf_Preview::PrintPages(QPrinter &printer, const QString &JobTitle, int From, int To)
{
    const QString cannotPrint = cannotPrintReason(printer, TPageGeometry::FromPrinter(metricsOf(printer)));
    if (!cannotPrint.isEmpty()) {
        Dialogs().ShowMessage(cannotPrint);
        return false;
    }

    printer.setDocName(JobTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Der Druckauftrag „%1“ konnte nicht gestartet werden. %2")
                           .arg(JobTitle, cannotStartReason(printer)));
    try {
        PrintPagesOn(painter, printer, From, To);
    } catch (...) {
        printer.abort();
        painter.end();
        DrawCurrentPage();
        throw;
    }
    const bool ended = painter.end();
    // The status panel showed each page as it was printed; the preview
    // shows its own page again.
    DrawCurrentPage();
    if (!ended)
        throw AppError(QStringLiteral("Der Druckauftrag „%1“ konnte nicht abgeschlossen werden; "
                                      "die Seiten sind nicht vollständig gedruckt.")
                           .arg(JobTitle));
    const QString refused = RefusedJobReason(printer);
    if (!refused.isEmpty())
        throw AppError(QStringLiteral("Der Druckauftrag „%1“ wurde vom Drucker „%2“ nicht angenommen: %3")
                           .arg(JobTitle, printer.printerName(), refused));
    return true;
}

void Tf_Preview::PrintPagesOn(QPainter &Painter, QPrinter &Printer, int From, int To)
{
    // The painter's origin is the top left corner of the printable
    // rectangle. The page image's content, W x 10 by H x 10 units, is laid
    // over that rectangle: the layout runs again at the printer's
    // resolution instead of a bitmap being stretched.
    const QRectF pageRect = Printer.pageRect(QPrinter::DevicePixel);
    const QSize units = m_layout.Geometry.ImageSize();
    const double scaleX = units.width() > 0 ? pageRect.width() / units.width() : 1.0;
    const double scaleY = units.height() > 0 ? pageRect.height() / units.height() : 1.0;
    const QScopedValueRollback<bool> forPrinter(m_renderingForPrinter, true);
    for (int page = From; page <= To; ++page) {
        if (page > From && !Printer.newPage())
            throw AppError(QStringLiteral("Der Druckauftrag „%1“ wurde nach Seite %2 abgebrochen.")
                               .arg(Printer.docName())
                               .arg(page - 1));
        Painter.save();
        Painter.scale(scaleX, scaleY);
        PrintPage(Painter, page);
        Painter.restore();
    }
}

void Tf_Preview::PrintPage(QPainter &Canvas, int Page)
{
    switch (PrintType) {
    case TPrintType::Buchungsliste:
        PrintBuchungsListe(Canvas, Page);
        break;
    case TPrintType::EURReport:
        PrintEURListe(Canvas, Page);
        break;
    case TPrintType::PrintPic:
        break;
    }
    // A printed page carries no ruler.
    if (!m_renderingForPrinter)
        PrintLineal(Canvas);
}

void Tf_Preview::PrintBuchungsListe(QPainter &Canvas, int Page)
{
    const TBookingListDocument document(*DataList, *SortIndex, DownSort, PrintFrom, PrintTo);
    m_layout.PrintDocument(Canvas, document, Page);
}

void Tf_Preview::PrintEURListe(QPainter &Canvas, int Page)
{
    const TEuerReportDocument document(m_report, m_selectedYear);
    m_layout.PrintDocument(Canvas, document, Page);
}

void Tf_Preview::PrintLineal(QPainter &Canvas)
{
    if (sbRand->isChecked())
        m_layout.PrintLineal(Canvas);
}

void Tf_Preview::BlattAnpassen()
{
    FitSheetTo(Printer());
}

void Tf_Preview::FitSheetTo(const QPrinter &printer)
{
    // The page geometry as the printer reports it now. A page that cannot
    // be laid out on is previewed on a plain A4 sheet all the same.
    TPageGeometry geometry = TPageGeometry::FromPrinter(metricsOf(printer));
    if (!geometry.IsUsable())
        geometry = TPageGeometry::PlainA4(printer.pageLayout().orientation() == QPageLayout::Landscape);
    m_layout.Geometry = geometry;
    m_layout.PaperFormat = PaperFormat;
    Shape1->setToolTip(geometry.MarginHint());

    // The sheet in the scroll box's client area, scroll bars not counted:
    // the fitted view needs none.
    const QSize client = ScrollBox1->maximumViewportSize();
    const TSheetPlacement placement = FitSheet(geometry, client.width(), client.height(), m_zoomedView,
                                               PaperFormat);
    Shape1->setGeometry(placement.Sheet);
    QSize area = client;
    if (m_zoomedView)
        area = area.expandedTo(QSize(placement.Sheet.right() + 1 + 20, placement.Sheet.bottom() + 1 + 8));
    ScrollBox1->widget()->resize(area);

    // The page image; kept when its size stays, as a resize changes only
    // the sheet.
    const QSize size = geometry.ImageSize().expandedTo(QSize(1, 1));
    if (PageImage.size() != size) {
        PageImage = QImage(size, QImage::Format_RGB32);
        // One pixel is 0.1 mm.
        PageImage.setDotsPerMeterX(10000);
        PageImage.setDotsPerMeterY(10000);
    }

    PaperControl->hide();
    PaperControl->setGeometry(placement.Image);
    Image1->setGeometry(placement.Image);

    // Page starts found on another printable area would leave rows on no
    // page, or on two. The page shown stays, as far as the pages reach.
    if (m_countedArea.isValid() && m_countedArea != QSize(geometry.PrintWidthMM, geometry.PrintHeightMM)) {
        const int shown = m_layout.CurrentPage;
        CountPages();
        m_layout.CurrentPage = qBound(1, shown, m_layout.PageCount);
    }

    // Cleared over the whole paper.
    {
        QPainter painter(&PageImage);
        painter.fillRect(QRect(0, 0, geometry.PaperWidthMM * 10, geometry.PaperHeightMM * 10), Qt::white);
    }
    Image1->Changed();
}

void Tf_Preview::SetPaper(const QString &Paper)
{
    PaperFormat = Paper;
    // Selecting the current printer again.
    QPrinter &printer = Printer();
    const QList<QPageSize> supported = QPrinterInfo(printer).supportedPageSizes();
    QStringList names;
    for (const QPageSize &size : supported)
        names << size.name();
    const QString name = PrinterPaperName(Paper, names);
    if (name.isEmpty())
        return;

    QPageSize size;
    const qsizetype known = names.indexOf(name);
    if (known >= 0)
        size = supported.at(known);
    else if (name == QLatin1String("A3"))
        size = QPageSize(QPageSize::A3);
    else if (name == QLatin1String("A5"))
        size = QPageSize(QPageSize::A5);
    else
        size = QPageSize(QPageSize::A4);
    if (!printer.setPageSize(size))
        throw AppError(QStringLiteral("Das Papierformat „%1“ wird vom Drucker „%2“ nicht angenommen.")
                           .arg(name, printer.printerName()));
}

void Tf_Preview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_created)
        Guarded([this] { FormResize(); });
}

void Tf_Preview::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Guarded([this] { FormActivate(); });
}

void Tf_Preview::done(int result)
{
    Guarded([this] { FormCloseQuery(); });
    QDialog::done(result);
}
