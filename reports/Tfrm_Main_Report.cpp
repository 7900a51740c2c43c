// The main window's page "Report": the EÜR report of the chosen year.

#include "app/Tfrm_Main.h"

#include "app/PageParts.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/TResizeWatcher.h"
#include "data/Globals.h"
#include "reports/EuerReport.h"
#include "app/TDrawCellDelegate.h"
#include "reports/TDrawCellHeader.h"
#include "reports/TFixedColumnView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// The grid's design.
constexpr int ReportColWidths[TEuerReport::ColCount] = {64, 272, 111, 117, 116};
constexpr int ReportRowHeight = 18;
constexpr int ReportFirstAmountCol = 2;

// Cell drawing.
const QColor SelectedColor(207, 207, 207);
const QColor AmountBackground(255, 255, 255);
const QColor AmountColor(255, 0, 0);
constexpr int TextInset = 2;        // text of the other cells: left + 2, top + 2
constexpr int AmountRightInset = 5; // amounts end 5 pixels before the right edge

QString CellText(const QTableWidget *Grid, int Row, int Col)
{
    const QTableWidgetItem *item = Grid->item(Row, Col);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget *Grid, int Row, int Col, const QString &Text)
{
    if (QTableWidgetItem *item = Grid->item(Row, Col)) {
        if (item->text() != Text)
            item->setText(Text);
    } else if (!Text.isEmpty()) {
        Grid->setItem(Row, Col, new QTableWidgetItem(Text));
    }
}

} // namespace

void Tfrm_Main::CreateReportPage()
{
    // The header bar: the report's caption, white and bold on grey.
    lbReport = new QLabel(QStringLiteral("Report"), tsReport);
    lbReport->setObjectName(QStringLiteral("lbReport"));
    pnReportHeader = NewTitleBar(tsReport, QStringLiteral("pnReportHeader"), lbReport);

    // The side column with the page's actions. Printing the report comes
    // with the printout; the button does nothing yet.
    sbPrint1 = NewActionButton(tsReport, "sbPrint1", QStringLiteral("Drucken"));
    TPanel *actions = NewActionColumn(tsReport, QStringLiteral("pnReportActionColumn"),
                                      QStringLiteral("pnReportActions"), {{sbPrint1}});

    // The bar above the grid, with the period dialog at hand.
    TPanel *pnTop = NewBar(tsReport, QStringLiteral("pnReportTop"), PageParts::HeaderColor,
                           PageParts::HeaderHeight);
    QLabel *lbLines = NewBoldLabel(pnTop, "lbReportLines", QStringLiteral("EÜR-Ausgabenzeilen und Felder: "));
    bnCalcTime1 = NewLinkButton(pnTop, "bnCalcTime1", QStringLiteral("Anderen Zeitraum wählen..."));
    auto *topLayout = new QHBoxLayout(pnTop);
    topLayout->setContentsMargins(6, 0, 6, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(lbLines);
    topLayout->addWidget(bnCalcTime1);
    topLayout->addStretch(1);

    // The grid. Its row 0 holds the titles, hidden in the body and drawn
    // by the header, so that the titles stay while the lines scroll.
    sgReport = new QTableWidget(1, TEuerReport::ColCount, tsReport);
    sgReport->setObjectName(QStringLiteral("sgReport"));
    sgReport->setProperty("HelpContext", 1);
    const TDrawCellEvent drawCell = [this](QPainter *Canvas, int ACol, int ARow, const QRect &ARect,
                                           bool Selected) {
        sgReportDrawCell(Canvas, ACol, ARow, ARect, Selected);
    };
    auto *titles = new TDrawCellHeader(sgReport, ReportRowHeight, drawCell);
    sgReport->setHorizontalHeader(titles);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setMinimumSectionSize(0);
    QFont titlesFont = titles->font();
    titlesFont.setPixelSize(10);
    titles->setFont(titlesFont);
    sgReport->setItemDelegate(new TDrawCellDelegate(sgReport, 1, drawCell));
    QHeaderView *rows = sgReport->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(ReportRowHeight);
    for (int c = 0; c < TEuerReport::ColCount; ++c)
        sgReport->setColumnWidth(c, ReportColWidths[c]);
    sgReport->setRowHidden(0, true);
    sgReport->setShowGrid(true);
    sgReport->setWordWrap(false);
    sgReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgReport->setSelectionMode(QAbstractItemView::SingleSelection);
    sgReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgReport->setTabKeyNavigation(false);
    // The client area also changes when the vertical scroll bar comes or goes.
    new TResizeWatcher(sgReport->viewport(), [this] { sgReportResize(); });
    // Column 0, the form's line numbers, stays while the others scroll
    // sideways under it, pixel by pixel.
    sgReport->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    new TFixedColumnView(sgReport, ReportRowHeight, drawCell);

    LayoutPage(tsReport, pnReportHeader, actions, {pnTop, sgReport}, sgReport);

    Bind(bnCalcTime1, &QToolButton::clicked, this, &Tfrm_Main::bnCalcTimeClick);

}

void Tfrm_Main::SetReportData()
{
    // The grid is the report's store: the computation updates its cells in
    // place, and what it does not write keeps its text.
    TEuerReport report;
    report.Caption = lbReport->text();
    report.Cells.resize(sgReport->rowCount());
    for (int r = 0; r < report.RowCount(); ++r)
        for (int c = 0; c < TEuerReport::ColCount; ++c)
            report.Cells[r][c] = CellText(sgReport, r, c);

    const auto show = [&] {
        lbReport->setText(report.Caption);
        sgReport->setRowCount(report.RowCount());
        sgReport->setRowHidden(0, true);
        for (int r = 0; r < report.RowCount(); ++r)
            for (int c = 0; c < TEuerReport::ColCount; ++c)
                SetCellText(sgReport, r, c, report.Cells[r][c]);
    };
    // A booking date that is no date ends the computation with its error;
    // the rows written up to there show all the same.
    try {
        ComputeEuerReport(report, *DataList, SelectedYear);
    } catch (...) {
        show();
        throw;
    }
    show();
}

void Tfrm_Main::sgReportDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &ARect,
                                 bool Selected)
{
    const QString text = CellText(sgReport, ARow, ACol);

    if (ACol >= ReportFirstAmountCol && ARow >= 1) {
        Canvas->fillRect(ARect, Selected ? SelectedColor : AmountBackground);
        const TReportCellText drawn = ReportAmountCellText(text);
        if (drawn.Text.isEmpty())
            return;
        if (drawn.Red)
            Canvas->setPen(AmountColor);
        Canvas->drawText(ARect.adjusted(0, TextInset, -AmountRightInset, 0),
                         Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, drawn.Text);
        return;
    }

    QColor background = ARow == 0 ? sgReport->palette().color(QPalette::Button)
                                  : sgReport->palette().color(QPalette::Base);
    if (Selected)
        background = SelectedColor;
    Canvas->fillRect(ARect, background);
    Canvas->drawText(ARect.adjusted(TextInset, TextInset, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Tfrm_Main::sgReportResize()
{
    int others = 0;
    for (int c = 0; c < TEuerReport::ColCount; ++c)
        if (c != 1)
            others += sgReport->columnWidth(c);
    sgReport->setColumnWidth(1, qMax(0, sgReport->viewport()->width() - others));
}
