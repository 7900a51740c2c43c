// The main window's page "Auswertung": the expenses of a period per
// category, the bookings behind the sums and the bar chart.

#include "app/Tfrm_Main.h"

#include "app/PageParts.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TComboBox.h"
#include "app/TDrawCellDelegate.h"
#include "app/TDrawItemDelegate.h"
#include "app/TPanel.h"
#include "app/TResizeWatcher.h"
#include "app/Utils.h"
#include "app/UtilsDisplay.h"
#include "bookings/BookingList.h"
#include "bookings/KatList.h"
#include "bookings/SortIndex.h"
#include "data/Errors.h"
#include "data/Globals.h"
#include "reports/Auswertung.h"
#include "reports/DateFuncs.h"
#include "reports/TAuswertungModel.h"
#include "reports/TBarChart.h"
#include "reports/TDateTextEdit.h"
#include "reports/TDrawCellHeader.h"
#include "reports/Tf_ChooseKat.h"
#include "reports/Tf_Zeitbereich.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Width of the left column with the commands and the options.
constexpr int ActionColumnWidth = 168;
// Height of every grid row and of the header that draws row 0.
constexpr int GridRowHeight = 20;
// Item height in the popup lists of both combos.
constexpr int ComboItemHeight = 18;
// Widths of tick, name and amount; sgKatResultResize refits the name column to the viewport.
constexpr int KatResultColWidths[] = {67, 486, 117};
// Widths of the result grid's five columns; TabSheet1Resize refits column 2 from the other four,
// so its value here holds only until the first resize.
constexpr int ResultColWidths[] = {66, 74, 75, 341, 115};
const QStringList KatResultTitles{QStringLiteral("Aktiv"), QStringLiteral("Kategorie"), QStringLiteral("Betrag")};
const QStringList ResultTitles{QStringLiteral("Beleg"), QStringLiteral("Datum"), QStringLiteral("Buchungstext"),
                               QStringLiteral("Kategorie"), QStringLiteral("Summe")};
constexpr int CheckedImage = 21;   // il1: a black frame with a blue tick
constexpr int UncheckedImage = 20; // il1: an empty grey frame

// Returns the item at Row, Col, first creating and inserting an empty one, since a QTableWidget
// cell has no item until one is set.
QTableWidgetItem *CellItem(QTableWidget *Grid, int Row, int Col)
{
    QTableWidgetItem *item = Grid->item(Row, Col);
    if (!item) {
        item = new QTableWidgetItem;
        Grid->setItem(Row, Col, item);
    }
    return item;
}

// Row 0 holds the titles: hidden in the body, drawn by the header.
void SetTitles(QTableWidget *Grid, const QStringList &Titles)
{
    for (int c = 0; c < Titles.size(); ++c)
        CellItem(Grid, 0, c)->setText(Titles.at(c));
    Grid->setRowHidden(0, true);
}

// The look both grids share: titles drawn by the header from row 0, which
// the body hides; rows 20 pixels high; every cell drawn by DrawCell.
void SetUpGrid(QTableView *Grid, const char *Name, const int *Widths, int Cols, const TDrawCellEvent &DrawCell)
{
    Grid->setObjectName(QLatin1String(Name));
    Grid->setProperty("HelpContext", 1);
    // Model row 0 stands for the titles everywhere: the draw functions treat ARow 0 as the title
    // row, and data rows are 1 and up.
    auto *titles = new TDrawCellHeader(Grid, GridRowHeight, DrawCell);
    Grid->setHorizontalHeader(titles);
    // Fixed sections with no minimum, so the widths set below and by the resize handlers hold
    // exactly, down to 0.
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setMinimumSectionSize(0);
    Grid->setItemDelegate(new TDrawCellDelegate(Grid, 0, DrawCell));
    QHeaderView *rows = Grid->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 keeps a larger style minimum from raising the 20-pixel rows.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(GridRowHeight);
    for (int c = 0; c < Cols; ++c)
        Grid->setColumnWidth(c, Widths[c]);
    // This hides row 0 of the model the grid has now; after a model is reset the callers hide it
    // again, as bnUpdateClick does.
    Grid->setRowHidden(0, true);
    Grid->setShowGrid(true);
    Grid->setWordWrap(false);
    // No editing, Tab leaves the grid, and no horizontal scroll bar, since the widths are fitted
    // to the viewport instead.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setTabKeyNavigation(false);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString CellText(const QTableView *Grid, int Row, int Col)
{
    // Reads the display text from the grid's model, so it serves the QTableWidget and
    // TAuswertungModel alike; a cell without data gives an empty text.
    return Grid->model()->index(Row, Col).data().toString();
}

QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *label = new QLabel(Caption, Parent);
    label->setObjectName(QLatin1String(Name));
    return label;
}

// The period and the category mode change only through their lists, whose
// closing runs the evaluation: so what the combos show is what the page
// evaluates, the items always belong to the mode shown, and "Zeitraum..."
// always comes with its dates. The wheel is ignored, and the keys that
// would step through the items open the list instead.
class ChooseFromListOnly : public QObject
{
public:
    explicit ChooseFromListOnly(QComboBox *Combo)
        : QObject(Combo)
        , m_combo(Combo)
    {
        Combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // Only the combo it was made for is filtered; the filter is the combo's child and is
        // destroyed with it.
        if (Watched != m_combo)
            return false;
        if (Event->type() == QEvent::Wheel)
            return true;
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(Event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false; // Alt+Down opens the list itself
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // The list opens instead, and returning true keeps QComboBox from stepping to the next
            // item.
            m_combo->showPopup();
            return true;
        default:
            break;
        }
        // Typing would pick the item by its first letters.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && key->key() != Qt::Key_Space) {
            m_combo->showPopup();
            return true;
        }
        return false;
    }

private:
    QComboBox *m_combo;
};

} // namespace

// Builds the page in tsAuswertung: title bar, the left column with the commands and the options,
// and on the right the total bar above the two tabs. It only creates and binds controls; nothing
// is evaluated until bnUpdate or a combo's CloseUp runs bnUpdateClick.
void Tfrm_Main::CreateAuswertungPage()
{
    QWidget *page = tsAuswertung;

    // The title bar.
    pnAuswertungTitel = NewTitleBar(page, QStringLiteral("pnAuswertungTitel"), QStringLiteral("Auswertungen"));

    // The left column: the command, then the options.
    bnUpdate = NewActionButton(page, "bnUpdate", QStringLiteral("Aktualisieren"));
    bnAuswertungSpeichern
        = NewActionButton(page, "bnAuswertungSpeichern", QStringLiteral("Auswertung speichern..."));
    bnAuswertungOeffnen = NewActionButton(page, "bnAuswertungOeffnen", QStringLiteral("Auswertung öffnen..."));
    pnAuswertungAktionen = NewActionColumn(page, QStringLiteral("pnAuswertungAktionen"),
                                           QStringLiteral("pnAuswertungAktionenTitel"),
                                           {{bnUpdate, bnAuswertungSpeichern, bnAuswertungOeffnen}});
    pnAuswertungAktionen->setFixedWidth(ActionColumnWidth);
    // Save and open are created and hidden, and nothing on this page binds them.
    bnAuswertungSpeichern->hide();
    bnAuswertungOeffnen->hide();

    // Below it the options, before the column's closing stretch.
    QWidget *column = pnAuswertungAktionen;
    TPanel *options
        = NewHeaderBar(column, QStringLiteral("pnAuswertungOptionen"), QStringLiteral("   Optionen"), 2);
    QLabel *lbZeitraum = NewLabel(column, "lbZeitraum", QStringLiteral("Zeitraum:"));
    cbTime = new TComboBox(column);
    cbTime->setObjectName(QStringLiteral("cbTime"));
    cbTime->addItems(TimeItems());
    cbTime->setCurrentIndex(1); // "Aktuelles Jahr"
    cbTime->setMaxVisibleItems(10);
    QLabel *lbKategorien = NewLabel(column, "lbKategorien", QStringLiteral("Kategorien:"));
    cbKat = new TComboBox(column);
    cbKat->setObjectName(QStringLiteral("cbKat"));
    // The two fixed modes come first; ReloadAuswertung appends one entry per main category after
    // them.
    cbKat->addItems({AlleHauptkategorien, AuswahlItem});
    cbKat->setCurrentIndex(0);
    cbKat->setMaxVisibleItems(15);
    cbNetto = new QCheckBox(QStringLiteral("Nettowerte zeigen"), column);
    cbNetto->setObjectName(QStringLiteral("cbNetto"));
    cbNetto->setChecked(true);
    lbEmpfaengerWahl = NewLabel(column, "lbEmpfaengerWahl", QStringLiteral("Empfänger:"));
    cbEmpfaengerWahl = new QComboBox(column);
    cbEmpfaengerWahl->setObjectName(QStringLiteral("cbEmpfaengerWahl"));
    cbEmpfaengerWahl->addItems({QStringLiteral("Alle"), QStringLiteral("Auswahl")});

    // Both combos draw their items through cbTimeDrawItem at 18 pixels; the delegate replaces the
    // drawing only when the popup is a QListView.
    for (TComboBox *combo : {cbTime, cbKat}) {
        if (auto *list = qobject_cast<QListView *>(combo->view())) {
            // The combo is captured and its text looked up at draw time, so items that
            // ReloadAuswertung adds later draw too.
            const TDrawItemEvent drawItem = [this, combo](QPainter *Canvas, int Index, const QRect &ARect,
                                                          bool Selected) {
                cbTimeDrawItem(Canvas, ARect, combo->itemText(Index), Selected);
            };
            combo->setItemDelegate(new TDrawItemDelegate(list, ComboItemHeight, drawItem));
        }
        new ChooseFromListOnly(combo);
    }

    auto *optionsBody = new QWidget(column);
    optionsBody->setObjectName(QStringLiteral("pnAuswertungOptionenFelder"));
    auto *fields = new QVBoxLayout(optionsBody);
    fields->setContentsMargins(6, 6, 6, 0);
    fields->setSpacing(2);
    // The controls were created on column and move into optionsBody here; 8 pixels of space go
    // before the category group and before the net box.
    for (QWidget *control : std::initializer_list<QWidget *>{lbZeitraum, cbTime, lbKategorien, cbKat, cbNetto,
                                                             lbEmpfaengerWahl, cbEmpfaengerWahl}) {
        if (control == lbKategorien || control == cbNetto)
            fields->addSpacing(8);
        control->setParent(optionsBody);
        fields->addWidget(control);
    }
    lbEmpfaengerWahl->hide();
    cbEmpfaengerWahl->hide();
    // The column's layout ends with its stretch at count - 1; the spacing, the options header and
    // its fields go in before it in that order, so the stretch stays last and pushes them up.
    // Example: a stretch at index 4 leaves them at 4, 5 and 6 and the stretch at 7. Without a
    // QVBoxLayout they stay unplaced.
    if (auto *layout = qobject_cast<QVBoxLayout *>(column->layout())) {
        const int stretch = layout->count() - 1;
        layout->insertSpacing(stretch, 10);
        layout->insertWidget(stretch + 1, options);
        layout->insertWidget(stretch + 2, optionsBody);
    }

    // The right part: its title bar with the total in a rounded box.
    Panel4 = NewHeaderBar(page, QStringLiteral("Panel4"), QStringLiteral(" Auswertungsergebnis"));
    Panel4->setProperty("HelpContext", 1);
    // Before the first evaluation: the total of none.
    lbAuswertungSumme = NewBoldLabel(Panel4, "lbAuswertungSumme", SummeLabelText(0));
    lbAuswertungSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The selector names this label, so the rounded box reaches no other QLabel.
    lbAuswertungSumme->setStyleSheet(QStringLiteral("QLabel#lbAuswertungSumme { background: white; "
                                                    "border: 1px solid rgb(160, 160, 164); border-radius: 8px; "
                                                    "padding: 0px 10px; }"));
    auto *title = new QHBoxLayout(Panel4);
    title->setContentsMargins(6, 2, 6, 2);
    // The stretch pushes the total to the right edge of the bar.
    title->addStretch(1);
    title->addWidget(lbAuswertungSumme);

    // The tabs.
    PageControl1 = new QTabWidget(page);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab pages start without a parent; addTab makes PageControl1 their parent.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Kategorien"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Diagramm"));

    // Tab "Kategorien": the items above, the bookings behind them below.
    // Before the first evaluation both grids show their titles and no
    // rows: showing the page evaluates nothing.
    sgKatResult = new QTableWidget(1, 3, TabSheet1);
    SetUpGrid(sgKatResult, "sgKatResult", KatResultColWidths, 3,
              [this](QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected) {
                  sgKatResultDrawCell(Canvas, ACol, ARow, ARect, Selected);
              });
    SetTitles(sgKatResult, KatResultTitles);
    // Single cells are selected, so a click can land on the tick column that sgKatResultClick
    // toggles.
    sgKatResult->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgKatResult->setSelectionMode(QAbstractItemView::SingleSelection);
    sgResult = new QTableView(TabSheet1);
    sgResultModel = new TAuswertungModel(sgResult);
    sgResult->setModel(sgResultModel);
    SetUpGrid(sgResult, "sgResult", ResultColWidths, 5,
              [this](QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected) {
                  sgResultDrawCell(Canvas, ACol, ARow, ARect, Selected);
              });
    // Titles with no rows, so the grid shows only its header before the first evaluation.
    sgResultModel->SetResult(ResultTitles, TAuswertungRows());
    // Setting the result resets the model, so the title row is hidden again.
    sgResult->setRowHidden(0, true);
    sgResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgResult->setSelectionMode(QAbstractItemView::SingleSelection);
    // A right click opens PopAuswertung through the handler bound below.
    sgResult->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *grids = new QVBoxLayout(TabSheet1);
    grids->setContentsMargins(0, 0, 0, 0);
    grids->setSpacing(0);
    // The category grid takes the stretch; the result grid gets its fixed height, half the tab,
    // from TabSheet1Resize.
    grids->addWidget(sgKatResult, 1);
    grids->addWidget(sgResult);

    // Tab "Diagramm": the button bar above the chart.
    SpeedButton8 = NewActionButton(TabSheet2, "SpeedButton8", QStringLiteral("Speichern..."));
    SpeedButton8->setToolTip(QStringLiteral("Grafik als Bitmap-Datei speichern"));
    bnChartKopie = NewActionButton(TabSheet2, "bnChartKopie", QStringLiteral("Kopieren"));
    bnChartKopie->setToolTip(QStringLiteral("Grafik in Zwischenablage kopieren"));
    SpeedButton7 = NewActionButton(TabSheet2, "SpeedButton7", QStringLiteral("Drucken"));
    SpeedButton7->setToolTip(QStringLiteral("Gibt Grafik direkt auf Drucker aus"));
    // Printing the chart is hidden; SpeedButton7Click has an empty body.
    SpeedButton7->hide();
    for (QToolButton *button : {SpeedButton8, bnChartKopie, SpeedButton7})
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TPanel *chartButtons = NewBar(TabSheet2, QStringLiteral("pnChartButtons"), PageParts::ColumnColor, 30);
    auto *buttonRow = new QHBoxLayout(chartButtons);
    buttonRow->setContentsMargins(4, 2, 4, 2);
    buttonRow->setSpacing(4);
    for (QToolButton *button : {SpeedButton8, bnChartKopie, SpeedButton7}) {
        button->setParent(chartButtons);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch(1);
    BarChart1 = new TBarChart(TabSheet2);
    BarChart1->setObjectName(QStringLiteral("BarChart1"));
    BarChart1->SetDepth(5);
    auto *chartLayout = new QVBoxLayout(TabSheet2);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(0);
    chartLayout->addWidget(chartButtons);
    chartLayout->addWidget(BarChart1, 1);

    LayoutPage(page, pnAuswertungTitel, pnAuswertungAktionen, {Panel4, PageControl1}, PageControl1);

    // The colours of the bars; bnUpdateClick hands them to RunAuswertung as input.Palette.
    ColorBox1 = StandardColors();

    Bind(bnUpdate, &QToolButton::clicked, this, &Tfrm_Main::bnUpdateClick);
    Bind(cbNetto, &QCheckBox::clicked, this, &Tfrm_Main::cbNettoClick);
    // Evaluation follows CloseUp, not an index change; with ChooseFromListOnly this is the only
    // way the user changes these two combos.
    Bind(cbTime, &TComboBox::CloseUp, this, &Tfrm_Main::cbTimeCloseUp);
    Bind(cbKat, &TComboBox::CloseUp, this, &Tfrm_Main::cbKatCloseUp);
    Bind(sgKatResult, &QTableWidget::cellClicked, this, &Tfrm_Main::sgKatResultClick);
    // The name column is refitted to the viewport width whenever the viewport changes size.
    new TResizeWatcher(sgKatResult->viewport(), [this] { sgKatResultResize(); });
    // The result grid's client area also changes when its scroll bar comes
    // or goes.
    new TResizeWatcher(TabSheet1, [this] { TabSheet1Resize(); });
    new TResizeWatcher(sgResult->viewport(), [this] { TabSheet1Resize(); });
    connect(sgResult, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        // Pos is in viewport coordinates, so it is mapped to the screen before the menu opens
        // there.
        Guarded([&] { PopAuswertung->popup(sgResult->viewport()->mapToGlobal(Pos)); });
    });
    Bind(MenuItem2, &QAction::triggered, this, &Tfrm_Main::MenuItem2Click);
    // Only the chart tab needs a repaint when it becomes current.
    Bind(PageControl1, &QTabWidget::currentChanged, this, &Tfrm_Main::PageControl1PageChanged);
    Bind(SpeedButton8, &QToolButton::clicked, this, &Tfrm_Main::SpeedButton8Click);
    Bind(bnChartKopie, &QToolButton::clicked, this, &Tfrm_Main::bnChartKopieClick);
    Bind(SpeedButton7, &QToolButton::clicked, this, &Tfrm_Main::SpeedButton7Click);
}

// Rebuilds the category combo and lbKatWahl from the current category list, one ticked item per
// name MainCategories returns, and selects the first mode. Nothing is evaluated: the category grid
// then draws the new items, while the result grid keeps its old rows.
void Tfrm_Main::ReloadAuswertung()
{
    // Bare names: until the next evaluation they read as amount 0.
    cbKat->clear();
    cbKat->addItems({AlleHauptkategorien, AuswahlItem});
    lbKatWahl.clear();
    for (const QString &main : MainCategories(KatList->ToStringList())) {
        cbKat->addItem(main);
        lbKatWahl.append({main, true});
    }
    cbKat->setCurrentIndex(0);
    // Refits the result grid's height and text column after the change.
    TabSheet1Resize();
}

// Runs one evaluation from the period, the category mode, the net box, the stored dates and the
// palette over DataList and lbKatWahl, then shows rows, total and chart.
void Tfrm_Main::bnUpdateClick()
{
    // The category grid: titles and one row per item.
    SetTitles(sgKatResult, KatResultTitles);
    // The items plus the title row. Example: 5 items give 6 rows, with data rows 1 to 5.
    sgKatResult->setRowCount(int(lbKatWahl.size()) + 1);

    TAuswertungInput input;
    input.TimeText = cbTime->currentText();
    input.KatText = cbKat->currentText();
    input.Netto = cbNetto->isChecked();
    // The dates from the last Tf_Zeitbereich OK are passed whatever cbTime shows.
    input.VonZeit = vonZeit;
    input.BisZeit = bisZeit;
    input.Palette = ColorBox1;
    // The current time is read once here and passed in.
    input.Now = Now();
    const TAuswertungOutput out = RunAuswertung(input, *DataList, lbKatWahl);
    // The rows are kept even when the evaluation is incomplete, and the result grid shows them.
    lbResult = out.Rows;

    // The total and the chart; an evaluation that failed leaves them as they
    // were.
    if (out.Complete) {
        lbAuswertungSumme->setText(out.SummeLabel);
        BarChart1->BeginUpdate();
        BarChart1->Clear();
        for (const TChartBar &bar : std::as_const(out.Bars))
            BarChart1->AddBar(bar.Label, bar.Value, bar.Color);
        BarChart1->SetCaption(out.ChartCaption);
        BarChart1->EndUpdate();
    }

    // The result grid: the titles, then one row per result key.
    sgResultModel->SetResult(ResultTitles, lbResult);
    sgResult->setRowHidden(0, true);

    // The category grid repainted; the result grid's height and text column
    // fitted to the page.
    sgKatResult->viewport()->update();
    TabSheet1Resize();
}

void Tfrm_Main::cbNettoClick()
{
    // Toggling net values evaluates again with the same period and items.
    bnUpdateClick();
}

void Tfrm_Main::cbTimeCloseUp()
{
    // Choosing "Zeitraum..." asks for the dates each time; OK stores them as date texts, and
    // cancelling keeps the old dates and falls back to index 0. The evaluation runs in both cases.
    if (cbTime->currentText() == ZeitraumItem) {
        Tf_Zeitbereich dialog(this);
        if (Dialogs().ShowModal(&dialog) == mrOK) {
            vonZeit = DateToStr(dialog.MaskEdit1->Date());
            bisZeit = DateToStr(dialog.MaskEdit2->Date());
        } else {
            cbTime->setCurrentIndex(0); // "Ganzer Zeitraum"
        }
    }
    bnUpdateClick();
}

void Tfrm_Main::cbKatCloseUp()
{
    const QString mode = cbKat->currentText();
    // For "Auswahl" the items come from the entries ticked in Tf_ChooseKat.
    if (mode == AuswahlItem) {
        Tf_ChooseKat dialog(this);
        if (Dialogs().ShowModal(&dialog) == mrOK)
            lbKatWahl = KatWahlItems(mode, KatList->ToStringList(), dialog.CheckedEntries());
        else
            cbKat->setCurrentIndex(0); // "Alle Hauptkategorien"; the items stay as they are
    } else {
        // Every other mode, the first one and each single main category included, builds the items
        // from the mode text alone.
        lbKatWahl = KatWahlItems(mode, KatList->ToStringList(), {});
    }
    bnUpdateClick();
}

void Tfrm_Main::cbTimeDrawItem(QPainter *Canvas, const QRect &ARect, const QString &Text, bool Selected)
{
    Q_UNUSED(Selected); // the canvas comes with the state's colours
    // Fills with the painter's brush, which comes set for the item's state, then writes one line
    // of text 2 pixels in and 1 down.
    Canvas->fillRect(ARect, Canvas->brush());
    Canvas->drawText(ARect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
}

void Tfrm_Main::sgKatResultClick()
{
    const int r = sgKatResult->currentRow();
    // Only a click on the tick column of a data row toggles, and row r shows item r - 1. The sums
    // shown stay as they are until the next bnUpdateClick reads lbKatWahl.
    if (r < 1 || lbKatWahl.isEmpty() || r - 1 >= lbKatWahl.size() || sgKatResult->currentColumn() != 0)
        return;
    lbKatWahl[r - 1].Checked = !lbKatWahl.at(r - 1).Checked;
    sgKatResult->viewport()->update();
}

void Tfrm_Main::sgKatResultDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected)
{
    const QPalette &colors = sgKatResult->palette();
    // The title row takes its text from row 0's cells, which SetTitles filled.
    if (ARow == 0) {
        // The title row, as a grid draws its fixed row.
        Canvas->fillRect(ARect, colors.color(QPalette::Button));
        Canvas->setPen(colors.color(QPalette::ButtonText));
        Canvas->drawText(ARect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         CellText(sgKatResult, 0, ACol));
        return;
    }
    Canvas->fillRect(ARect, colors.color(Selected ? QPalette::Highlight : QPalette::Base));
    // ARow counts the title row, so ARow equal to lbKatWahl.size() is the last item.
    if (ARow > lbKatWahl.size())
        return; // a row beyond the items stays empty
    Canvas->setPen(colors.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    const TKatWahlItem &item = lbKatWahl.at(ARow - 1);
    switch (ACol) {
    case 0:
        // The tick image is drawn 2 pixels in from the cell's top left corner.
        il1.Draw(*Canvas, ARect.left() + 2, ARect.top() + 2, item.Checked ? CheckedImage : UncheckedImage);
        break;
    case 1:
        // Column 1 shows the name part of the item's text, column 2 its amount part,
        // right-aligned.
        Canvas->drawText(ARect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         KatWahlName(item.Text));
        break;
    case 2:
        Canvas->drawText(ARect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, KatWahlAmountText(item.Text));
        break;
    default:
        break;
    }
}

void Tfrm_Main::sgKatResultResize()
{
    // Example: a viewport 700 pixels wide leaves 700 - 67 - 117 - 5 = 511 for the name column; a
    // viewport narrower than the fixed columns gives 0.
    const int width
        = sgKatResult->viewport()->width() - sgKatResult->columnWidth(0) - sgKatResult->columnWidth(2) - 5;
    sgKatResult->setColumnWidth(1, qMax(0, width));
}

void Tfrm_Main::sgResultDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &ARect, bool Selected)
{
    const QPalette &colors = sgResult->palette();
    const QString text = CellText(sgResult, ARow, ACol);
    if (ARow == 0) {
        Canvas->fillRect(ARect, colors.color(QPalette::Button));
        Canvas->setPen(colors.color(QPalette::ButtonText));
        Canvas->drawText(ARect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return;
    }
    Canvas->fillRect(ARect, colors.color(Selected ? QPalette::Highlight : QPalette::Base));
    Canvas->setPen(colors.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    // Columns 0 to 3 are cut with an ellipsis to their width less 3 pixels; column 4, the sum,
    // goes through ResultAmountText and is right-aligned without cutting.
    if (ACol <= 3) {
        const QString shown = Ellipsize(sgResult->columnWidth(ACol) - 3, QFontMetrics(Canvas->font()), text);
        Canvas->drawText(ARect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    } else {
        Canvas->drawText(ARect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, ResultAmountText(text));
    }
}

void Tfrm_Main::TabSheet1Resize()
{
    // The result grid takes the lower half of the tab "Kategorien", and its
    // column 2 what the other columns leave.
    const int height = TabSheet1->height() / 2;
    // The height is set only when it differs, so the watcher on sgResult's viewport, which calls
    // this again, does not loop.
    if (sgResult->height() != height)
        sgResult->setFixedHeight(height);
    int others = 0;
    for (int c : {0, 1, 3, 4})
        others += sgResult->columnWidth(c);
    // Example: a viewport 700 pixels wide with the widths above leaves 700 - (66 + 74 + 341 + 115)
    // - 5 = 99 for column 2.
    sgResult->setColumnWidth(2, qMax(0, sgResult->viewport()->width() - others - 5));
}

void Tfrm_Main::MenuItem2Click()
{
    const int selected = sgResult->currentIndex().row();
    // Row 0 is the hidden title row and -1 means no selection; both leave the booking list as it
    // is.
    if (selected < 1)
        return;
    // The value TAuswertungModel keeps under Qt::UserRole in column 0 is compared with the objects
    // of SortIndex.
    const int d = sgResultModel->index(selected, 0).data(Qt::UserRole).toInt();
    // Every display row of the booking list that shows a booking; the grid
    // keeps one empty row while the list is empty.
    const int rows = qMin(sgBill->RowCount(), SortIndex->Count());
    for (int i = 0; i < rows; ++i) {
        // GetListPos maps display row i to its SortIndex position; the first display row with the
        // same object wins.
        if (SortIndex->Objects(GetListPos(i)) == d) {
            // The booking page is shown first, then its row is selected.
            bnBuchungClick();
            sgBill->SetRow(i);
            return;
        }
    }
}

void Tfrm_Main::PageControl1PageChanged()
{
    // Tab 1 is the chart.
    if (PageControl1->currentIndex() == 1)
        BarChart1->update();
}

QImage Tfrm_Main::ChartImage() const
{
    // The chart widget is rendered at its current size.
    return BarChart1->grab(QRect(QPoint(0, 0), BarChart1->size())).toImage();
}

void Tfrm_Main::SpeedButton8Click()
{
    const QImage image = ChartImage();
    const QString name = SaveFileNameAsking(QStringLiteral("Grafik als Bitmap-Datei speichern"), DocumentsDir,
                                            QString(), QStringLiteral("Bitmap-Datei (*.bmp)|*.bmp"), BmpFileName);
    // An empty name returns without writing anything.
    if (name.isEmpty())
        return;
    // Written aside and put in place in one step: a failed write leaves a
    // file of that name as it was.
    QSaveFile file(name);
    // The checks stop at the first failure, in this order: an empty image, opening, writing as
    // BMP, committing; only the empty image has its own reason, the others report the file's error
    // text.
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit())
        throw FileError::cannotWrite(name, image.isNull() ? QStringLiteral("Die Grafik ist leer.")
                                                          : file.errorString());
}

void Tfrm_Main::bnChartKopieClick()
{
    // The clipboard gets the same image that saving writes.
    QGuiApplication::clipboard()->setImage(ChartImage());
}

// Its button is hidden when the page is built.
void Tfrm_Main::SpeedButton7Click()
{
}

void Tfrm_Main::lbKatWahlDrawItem()
{
}

void Tfrm_Main::cbDiagrammTypeClick()
{
}
