// The page "Buchungen" of the main window: the booking list with its header
// grid, sorting by a click on a title, the column layout, the running
// balance and the period totals.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/PageParts.h"
#include "app/TPanel.h"
#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "bookings/Balance.h"
#include "bookings/BookingList.h"
#include "bookings/SortIndex.h"
#include "data/Globals.h"
#include "data/qv_csv.h"
#include "reports/Tf_time.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace {

const QColor SelectedCellColor(207, 207, 207);
const QColor CellTextColor(0, 0, 0);
const QColor NegativeBalanceColor(255, 0, 0);
const QColor TitleTextColor(0, 0, 255);
const QColor BalanceTextColor(128, 0, 0);

// The attachment mark of il1.
constexpr int AttachmentImage = 7;

// Lays out a window that is not shown yet, from the top down: Qt sizes the
// children of a hidden window only when it is shown, while start-up lays
// out the columns from the header grid's width before that.
void layOutHidden(QWidget *widget)
{
    if (QLayout *layout = widget->layout())
        layout->setGeometry(widget->testAttribute(Qt::WA_LayoutOnEntireRect) ? widget->rect()
                                                                              : widget->contentsRect());
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow())
            layOutHidden(childWidget);
    }
}

} // namespace

void Tfrm_Main::CreateBuchungenPage()
{
    // The title bar at the top of the page.
    lbBuchung = new QLabel(tsBuchungen);
    lbBuchung->setObjectName(QStringLiteral("lbBuchung"));
    pnBuchungKopf = NewTitleBar(tsBuchungen, QStringLiteral("pnBuchungKopf"), lbBuchung);

    // The side panel with the page's commands; their handlers are bound by
    // the booking commands, split bookings, search, attachments and printing.
    sbOut = NewActionButton(tsBuchungen, "sbOut", QStringLiteral("Ausgabe buchen..."));
    bnSplittbuchung = NewActionButton(tsBuchungen, "bnSplittbuchung", QStringLiteral("Ausgabe gesplittet..."));
    sbEdit = NewActionButton(tsBuchungen, "sbEdit", QStringLiteral("Buchung bearbeiten..."));
    sbDelete = NewActionButton(tsBuchungen, "sbDelete", QStringLiteral("Buchung Löschen"));
    sbAtt = NewActionButton(tsBuchungen, "sbAtt", QStringLiteral("Anlagen..."));
    sbFind = NewActionButton(tsBuchungen, "sbFind", QStringLiteral("Suchen"));
    sbPrint = NewActionButton(tsBuchungen, "sbPrint", QStringLiteral("Drucken"));
    pnAktionen = NewActionColumn(tsBuchungen, QStringLiteral("pnAktionen"), QStringLiteral("pnAktionenTitel"),
                                 {{sbOut, bnSplittbuchung, sbEdit, sbDelete}, {sbAtt, sbFind, sbPrint}});

    // The bar above the list: what the totals are computed for, and the
    // link to choose another period.
    pnListKopf = NewBar(tsBuchungen, QStringLiteral("pnListKopf"), PageParts::HeaderColor, PageParts::HeaderHeight);
    lbBuchung1 = new QLabel(QStringLiteral("Buchungsliste: "), pnListKopf);
    lbBuchung1->setObjectName(QStringLiteral("lbBuchung1"));
    bnCalcTime = NewLinkButton(pnListKopf, "bnCalcTime", QStringLiteral("Anderen Zeitraum wählen..."));
    auto *listTop = new QHBoxLayout(pnListKopf);
    listTop->setContentsMargins(6, 0, 6, 0);
    listTop->addWidget(lbBuchung1);
    listTop->addStretch(1);
    listTop->addWidget(bnCalcTime);

    // The balance box below the list.
    pnBestand = NewBar(tsBuchungen, QStringLiteral("pnBestand"), PageParts::ColumnColor, 26);
    lbBestand = NewBoldLabel(pnBestand, "lbBestand", QStringLiteral("Aktueller Bestand:"));
    lbBestand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *bottom = new QHBoxLayout(pnBestand);
    bottom->setContentsMargins(6, 0, 2 * ScrollBarWidth, 0);
    bottom->addWidget(lbBestand);

    // The chosen period: data of the window, never shown.
    lbQuartal = new QComboBox(tsBuchungen);
    lbQuartal->setObjectName(QStringLiteral("lbQuartal"));
    lbQuartal->addItems(PeriodItems());
    lbQuartal->setCurrentIndex(0);
    lbQuartal->hide();

    LayoutPage(tsBuchungen, pnBuchungKopf, pnAktionen, {pnListKopf, sghc1, sgBill, pnBestand}, sgBill);

    // The grids draw every cell from the table; drawing raises nothing, and
    // Guarded keeps it so.
    sgBill->SetColumnField([this](int Col) { return sghc1->Title(Col); });
    sgBill->SetDrawCell([this](QPainter &Canvas, int ACol, int ARow, const QRect &Rect, bool Selected) {
        Guarded([&] { sgBillDrawCell(Canvas, ACol, ARow, Rect, Selected); });
    });
    sghc1->SetDrawCell([this](QPainter &Canvas, int ACol, const QRect &Rect) {
        Guarded([&] { sghc1DrawCell(Canvas, ACol, Rect); });
    });

    Bind(sgBill, &TBillGrid::rowClicked, this, &Tfrm_Main::sgBillClick);
    Bind(sgBill->horizontalScrollBar(), &QScrollBar::valueChanged, this, &Tfrm_Main::sgBillTopLeftChanged);
    connect(sghc1, &THeaderGrid::mouseDown, this, [this](Qt::MouseButton Button, const QPoint &Pos) {
        Guarded([&] { sghc1MouseDown(Button, Pos); });
    });
    connect(sghc1, &THeaderGrid::mouseUp, this, [this](Qt::MouseButton Button, const QPoint &Pos) {
        Guarded([&] { sghc1MouseUp(Button, Pos); });
    });
    // The header grid's width decides the layout: it changes with the
    // window, and when the page is shown again after the window changed on
    // another page (Qt sizes only the page shown).
    Bind(sghc1, &THeaderGrid::resized, this, &Tfrm_Main::FormResize);

    Bind(bnCalcTime, &QToolButton::clicked, this, &Tfrm_Main::bnCalcTimeClick);
    Bind(MenuItem8, &QAction::triggered, this, &Tfrm_Main::bnCalcTimeClick);
    Bind(Neuberechnung1, &QAction::triggered, this, &Tfrm_Main::Neuberechnung1Click);
}

void Tfrm_Main::SetSortedList(const QString &FieldName)
{
    FillSortIndex(*SortIndex, *DataList, FieldName);
}

int Tfrm_Main::AddSortKey(const QString &FieldName, const QString &RowText, int Row)
{
    Q_UNUSED(RowText);
    return AddRowSortKey(*SortIndex, *DataList, FieldName, Row);
}

int Tfrm_Main::GetBillDataPos()
{
    if (SortIndex->IsEmpty() || sgBill->Row() < 0)
        return 0;
    return ::GetBillDataPos(sgBill->Row());
}

void Tfrm_Main::FormResize()
{
    if (!isVisible())
        layOutHidden(this);
    const int columns = sghc1->columnCount();
    QList<int> widths;
    for (int col = 0; col < columns; ++col)
        widths << sghc1->columnWidth(col);
    const QList<int> layout = LayoutColumns(widths, sghc1->width(), ShowEmpf, TextColumnMinWidths());
    for (int col = 0; col < columns; ++col)
        sghc1->setColumnWidth(col, qMax(layout.at(col), 0));
    for (int col = 0; col < qMin(columns, sgBill->ColCount()); ++col)
        sgBill->setColumnWidth(col, sghc1->columnWidth(col));
}

QList<int> Tfrm_Main::TextColumnMinWidths() const
{
    const QFontMetrics metrics(sghc1->horizontalHeader()->font());
    QList<int> least;
    for (int col = 0; col < sghc1->columnCount(); ++col)
        least << TextColumnMinWidth(metrics.horizontalAdvance(sghc1->Title(col)));
    return least;
}

void Tfrm_Main::SizeForTextColumns()
{
    // The window's width beyond the header grid's: the side panel and the
    // frame around the list.
    layOutHidden(this);
    const int beside = width() - sghc1->width();
    QList<int> widths;
    for (int col = 0; col < sghc1->columnCount(); ++col)
        widths << sghc1->columnWidth(col);
    const int wanted = beside + GridWidthForShared(widths, ShowEmpf, FirstStartTextColumnWidth);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() : wanted;
    // Never smaller than the design size, which may already exceed a small
    // screen.
    resize(qMax(width(), qMin(wanted, room)), height());
}

void Tfrm_Main::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void Tfrm_Main::sgBillClick()
{
    // An empty list has no position to show, as after closing the file.
    if (SortIndex->IsEmpty())
        osb1->SetCaption(QStringLiteral("-"));
    const int row = sgBill->Row();
    if (row < 0)
        return;
    if (!SortIndex->IsEmpty())
        osb1->SetCaption(BillStatusText(row, SortIndex->Count()));
    EditedBillData.clear();
}

void Tfrm_Main::sgBillDrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect, bool Selected)
{
    const QString field = sghc1->Title(ACol);
    const TBillCell cell = BillCell(*DataList, *SortIndex, DownSort, sgBill->RowCount(), ARow, field);
    if (cell.Kind == TBillCell::Nothing)
        return;

    const QPen before = Canvas.pen();
    Canvas.fillRect(Rect, Selected ? SelectedCellColor : sgBill->palette().color(QPalette::Base));
    Canvas.setPen(CellTextColor);
    if (cell.Kind == TBillCell::Value) {
        const QFontMetrics metrics(Canvas.font());
        constexpr int flags = Qt::AlignTop | Qt::TextSingleLine;
        if (!cell.Amount) {
            const QString text = Ellipsize(Rect.width() - 3, metrics, cell.Text);
            Canvas.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | flags, text);
            if (cell.Attachment)
                il1.Draw(Canvas, Rect.x() + Rect.width() - 18, Rect.y(), AttachmentImage);
        } else {
            // The last column's numbers stay clear of the grid's scroll bar.
            const QRect area = Rect.adjusted(0, 2, -AmountRightInset(field), 0);
            if (cell.Negative)
                Canvas.setPen(NegativeBalanceColor);
            const QString text = Ellipsize(area.width() - 3, metrics, cell.Text);
            Canvas.drawText(area, Qt::AlignRight | flags, text);
        }
    }
    Canvas.setPen(before);
}

void Tfrm_Main::sghc1DrawCell(QPainter &Canvas, int ACol, const QRect &Rect)
{
    // A flat title: the background and the cell's lines; the grid writes
    // the title afterwards in the pen colour set here.
    const QPalette palette = sghc1->palette();
    Canvas.fillRect(Rect, palette.color(QPalette::Button));
    Canvas.setPen(palette.color(QPalette::Mid));
    Canvas.drawLine(Rect.topRight(), Rect.bottomRight());
    Canvas.drawLine(Rect.bottomLeft(), Rect.bottomRight());
    Canvas.setPen(TitleTextColor);
    if (sghc1->Title(ACol) == SortField) {
        const QRect mark(Rect.x() + Rect.width() - SortMarkWidth, Rect.y() + 7, SortMarkWidth, Rect.height());
        Canvas.drawText(mark, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        DownSort ? QStringLiteral("v") : QStringLiteral("^"));
    }
}

void Tfrm_Main::sghc1MouseDown(Qt::MouseButton Button, const QPoint &Pos)
{
    Q_UNUSED(Button);
    HeaderClickCol = sghc1->ColumnAt(Pos.x());
}

void Tfrm_Main::sghc1MouseUp(Qt::MouseButton Button, const QPoint &Pos)
{
    Q_UNUSED(Button);
    Q_UNUSED(Pos);
    // A press beside the last title names no column and sorts nothing.
    if (HeaderClickCol < 0 || HeaderClickCol >= sghc1->columnCount())
        return;
    const QString title = sghc1->Title(HeaderClickCol);
    if (title != SortField)
        SortField = title;
    else
        DownSort = !DownSort;
    SetSortedList(SortField);
    sghc1->Repaint();
    sgBill->Repaint();
    FormResize();
}

void Tfrm_Main::sgBillTopLeftChanged()
{
    sghc1->SetScrollOffset(sgBill->horizontalScrollBar()->value());
}

void Tfrm_Main::sgBillMouseDown(Qt::MouseButton Button, const QPoint &Pos)
{
    if (Button != Qt::RightButton)
        return;
    const int row = sgBill->rowAt(Pos.y());
    if (row >= 0)
        sgBill->SetRow(row);
    sgBillClick();
}

void Tfrm_Main::CalcMoney()
{
    // A pass that fails on a bad date or amount stops there: the rows passed
    // keep their new Bestand, the labels and BalanceToday stay as they were,
    // and the failure reaches the error box. Nothing is saved here.
    const TBalanceResult result = ::CalcMoney(SelectedYear, lbQuartal->currentIndex());

    const TBalanceTexts texts = BalanceTexts(result);
    QPalette palette = lbBestand->palette();
    palette.setColor(QPalette::WindowText, BalanceTextColor);
    lbBestand->setPalette(palette);
    lbBestand->setText(texts.lbBestand);
    osb3->SetCaption(texts.osb3);
    osb4->SetCaption(texts.osb4);
    osb5->SetCaption(texts.osb5);
    osb6->SetCaption(texts.osb6);
    lbBuchung->setText(texts.lbBuchung);
    lbBuchung1->setText(texts.lbBuchung1);
}

void Tfrm_Main::bnCalcTimeClick()
{
    // Owned by the window: each opening makes a new one, all go with it.
    auto *f_time = new Tf_time(this);
    f_time->SelectedYear = SelectedYear;
    f_time->SetYearText(SelectedYear);
    f_time->lbQuartal2->setCurrentIndex(lbQuartal->currentIndex());
    if (Dialogs().ShowModal(f_time) != mrOK)
        return;

    SelectedYear = f_time->dtYear2->text();
    SelectedPeriod = f_time->lbQuartal2->currentText();
    lbQuartal->setCurrentIndex(lbQuartal->findText(SelectedPeriod));
    CalcMoney();

    const QString page = ActivePageCaption();
    if (page == QLatin1String("Buchungen"))
        sgBill->Repaint();
    else if (page == QLatin1String("Report"))
        SetReportData();
}

void Tfrm_Main::cbYearClick()
{
    CalcMoney();
}

void Tfrm_Main::Neuberechnung1Click()
{
    RecalcBestand(*DataList, *SortIndex);
    // A list sorted by the balances is sorted by the new ones.
    SetSortedList(SortField);
    sgBill->Repaint();
    SaveDataFile(CurrentFileName);
}
