/*
 * Runs the split dialog: a head of description, sum, date, voucher number and payee, and a grid
 * whose rows each hold one single booking. The constructor builds the widgets, presets them in
 * FormCreate and then binds the handlers. No line is edited in the grid itself. Adding or editing
 * opens a Tf_Beleg dialog and reads its controls back through SplitLineOf. The whole row list is
 * then read with Lines, changed, written back with SetLines, and CalcNew refreshes the sum label.
 * The title grid sghc3 and the line grid sgSplitt share column widths and their sideways offset,
 * and OK runs the field and split checks before closing with mrOK.
 */
#include "bookings/Tf_Splittbuchung.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TComboBox.h"
#include "app/TPanel.h"
#include "app/TResizeWatcher.h"
#include "app/Utils.h"
#include "app/UtilsHelp.h"
#include "bookings/BelegCalc.h"
#include "bookings/StorableFields.h"
#include "bookings/TParagraphEdit.h"
#include "bookings/Tf_Beleg.h"
#include "data/Globals.h"
#include "reports/TDateTextEdit.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both grids get one column per cell of a single booking, and Lines and SetLines copy exactly this
// many cells per row, so this count and the Columns table must agree.
constexpr int ColumnCount = ebCellCount;

// One grid column's title and its starting width in pixels.
struct TColumn
{
    const char *Title;
    int Width;
};
// The line grid's titles and widths; columns 1 and 2 share the free width
// (FormResize).
const TColumn Columns[ColumnCount] = {
    {"Buchungstext", 210}, {"Kategorie", 210}, {"Aus", 100}, {"Netto", 100},
    {"MWSt", 100},         {"Proz", 50},       {"EÜR-Feld", 50}, {"AfA", 50},
};

// The buddy makes the mnemonic letter in Text move the focus to Buddy, so Alt+B reaches edInhalt,
// for example.
QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Text, QWidget *Buddy)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    label->setBuddy(Buddy);
    return label;
}

// With auto-default off, a focused button does not become the default, so Enter keeps going to
// bnOK, the one default button.
QPushButton *NewButton(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *button = new QPushButton(Text, Parent);
    button->setObjectName(QLatin1String(Name));
    button->setAutoDefault(false);
    return button;
}

// Works on a copy of the widget's palette and writes it back, so every other role keeps its color.
void SetTextColor(QWidget *Widget, QPalette::ColorRole Role, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(Role, Color);
    Widget->setPalette(palette);
}

// What the booking dialog holds after OK in its split-line role.
TSplitLineValues SplitLineOf(const Tf_Beleg &Dialog)
{
    // Every part is read as the dialog's controls show it, as text; only the gross goes through a
    // conversion.
    TSplitLineValues values;
    values.Buchung = Dialog.edBuchung->Text();
    values.Kat = Dialog.cbKat->currentText();
    values.UKat = Dialog.cbUKat->currentText();
    // As the booking stores it, so that the part's net and VAT add up to
    // its gross to the cent.
    values.Betrag = GrossAsStored(Dialog.Betrag());
    values.Netto = Dialog.lbNetto->text();
    values.USt = Dialog.lbUSt->text();
    values.MWStProz = Dialog.cbMWStProz->currentText();
    values.EUR = Dialog.cbEUR->currentText();
    values.AFA = Dialog.cbAFA->text();
    return values;
}

} // namespace

Tf_Splittbuchung::Tf_Splittbuchung(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Splittbuchung"));
    setWindowTitle(QStringLiteral("Splittbuchung"));
    // With a fixed size, the line grid's width changes only when its vertical scroll bar comes or
    // goes, and FormResize follows that through the watcher bound in BindHandlers.
    setFixedSize(750, 469);
    // The widgets must exist before FormCreate fills them and before BindHandlers connects them.
    CreateControls();
    FormCreate();
    // Bound only now: the presets of FormCreate change nothing yet.
    BindHandlers();
    edInhalt->setFocus();
}

Tf_Splittbuchung::~Tf_Splittbuchung() = default;

// Builds the widget tree: a silver back panel holding the hint panel, a grey line, the head grid,
// the row with bnAdd, the framed pair of grids, the sum label and the button row. Every widget
// gets a Qt parent, so the dialog frees them with itself.
void Tf_Splittbuchung::CreateControls()
{
    pnBack = new TPanel(this);
    pnBack->setObjectName(QStringLiteral("pnBack"));
    pnBack->SetColor(QColor(192, 192, 192));

    // The hint panel.
    Panel1 = new TPanel(pnBack);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetColor(QColor(255, 255, 255));
    Panel1->setFixedHeight(48);
    auto *icon = new QLabel(Panel1);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label5 = new QLabel(QStringLiteral("Bitte Grunddaten eingeben und dann auf Buchung "
                                       "hinzufügen klicken."),
                        Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont hint(QStringLiteral("Arial"));
    hint.setBold(true);
    Label5->setFont(hint);
    Label5->setProperty("HelpContext", 1);
    SetTextColor(Label5, QPalette::WindowText, QColor(0, 0, 255));
    auto *hintLayout = new QHBoxLayout(Panel1);
    hintLayout->setContentsMargins(12, 0, 12, 0);
    hintLayout->setSpacing(12);
    hintLayout->addWidget(icon);
    hintLayout->addWidget(Label5, 1);
    // A grey panel one pixel high that draws the line under the hint panel.
    auto *hintLine = new TPanel(pnBack);
    hintLine->setObjectName(QStringLiteral("pnHintLine"));
    hintLine->SetColor(QColor(128, 128, 128));
    hintLine->setFixedHeight(1);

    // The head fields, in tab order.
    edInhalt = new QLineEdit(pnBack);
    edInhalt->setObjectName(QStringLiteral("edInhalt"));
    edSumme = new QLineEdit(pnBack);
    edSumme->setObjectName(QStringLiteral("edSumme"));
    edSumme->setAlignment(Qt::AlignRight);
    dtp = new TDateTextEdit(pnBack);
    dtp->setObjectName(QStringLiteral("dtp"));
    // Only the date's inner edit gets the red text role, not the whole date control.
    SetTextColor(dtp->Edit(), QPalette::Text, QColor(255, 0, 0));
    edBeleg = new QLineEdit(pnBack);
    edBeleg->setObjectName(QStringLiteral("edBeleg"));
    cbSplittEmpfaenger = new QComboBox(pnBack);
    cbSplittEmpfaenger->setObjectName(QStringLiteral("cbSplittEmpfaenger"));
    // Its list opens while the user types, the first payee that begins
    // with the text marked; a new name is taken as typed and does not join
    // the items.
    cbSplittEmpfaenger->setEditable(true);
    cbSplittEmpfaenger->setInsertPolicy(QComboBox::NoInsert);
    cbSplittEmpfaenger->completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    cbSplittEmpfaenger->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    bnAdd = NewButton(pnBack, "bnAdd", QStringLiteral("Buchnung &hinzufügen"));
    // Stays disabled until edSummeChange finds text in the sum field.
    bnAdd->setEnabled(false);

    // Labels sit in columns 0, 3 and 6, and the fields in 1 to 4 and in 7. Columns 2 and 5 stay
    // empty as gaps of at least 6 pixels, and the stretch on 4 and 7 gives the spare width to the
    // voucher number, the sum and the payee.
    auto *head = new QGridLayout;
    head->setHorizontalSpacing(8);
    head->setVerticalSpacing(8);
    head->setColumnMinimumWidth(2, 6);
    head->setColumnMinimumWidth(5, 6);
    head->addWidget(NewLabel(pnBack, "Label1", QStringLiteral("&Beschreibung:"), edInhalt), 0, 0);
    head->addWidget(edInhalt, 0, 1, 1, 4);
    head->addWidget(NewLabel(pnBack, "Label2", QStringLiteral("&Summe:"), edSumme), 0, 6);
    head->addWidget(edSumme, 0, 7);
    head->addWidget(NewLabel(pnBack, "Label3", QStringLiteral("&Datum:"), dtp), 1, 0);
    head->addWidget(dtp, 1, 1);
    head->addWidget(NewLabel(pnBack, "Label4", QStringLiteral("Be&leg-Nr:"), edBeleg), 1, 3);
    head->addWidget(edBeleg, 1, 4);
    head->addWidget(NewLabel(pnBack, "Label6", QStringLiteral("&Empfänger:"), cbSplittEmpfaenger),
                    1, 6);
    head->addWidget(cbSplittEmpfaenger, 1, 7);
    head->setColumnStretch(4, 1);
    head->setColumnStretch(7, 1);
    dtp->setFixedWidth(110);
    edSumme->setMinimumWidth(180);
    cbSplittEmpfaenger->setMinimumWidth(180);

    // The title grid above the line grid: one title row and no cells.
    sghc3 = new QTableWidget(0, ColumnCount, pnBack);
    sghc3->setObjectName(QStringLiteral("sghc3"));
    sghc3->setFrameShape(QFrame::NoFrame);
    sghc3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sghc3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sghc3->setFocusPolicy(Qt::NoFocus);
    sghc3->setSelectionMode(QAbstractItemView::NoSelection);
    sghc3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sghc3->verticalHeader()->hide();
    sghc3->horizontalHeader()->setSectionsClickable(false);
    sghc3->horizontalHeader()->setHighlightSections(false);
    sghc3->horizontalHeader()->setStretchLastSection(false);
    // A minimum of 0 lets FormResize shrink the shared columns all the way to 0 on a narrow grid.
    sghc3->horizontalHeader()->setMinimumSectionSize(0);
    // Interactive sections let the user drag column borders, and the sectionResized handler copies
    // each new width to sgSplitt.
    sghc3->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sghc3->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The line grid: no title row, no fixed column, whole rows selected.
    sgSplitt = new QTableWidget(1, ColumnCount, pnBack);
    sgSplitt->setObjectName(QStringLiteral("sgSplitt"));
    sgSplitt->setFont(QFont(QStringLiteral("MS Sans Serif")));
    sgSplitt->setFrameShape(QFrame::NoFrame);
    sgSplitt->horizontalHeader()->hide();
    sgSplitt->verticalHeader()->hide();
    sgSplitt->verticalHeader()->setDefaultSectionSize(20);
    sgSplitt->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgSplitt->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells never take typed input; each change goes through the booking dialog and SetLines.
    sgSplitt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by pixel makes the scroll bar's value a pixel offset, which the header's setOffset
    // in BindHandlers takes as it is.
    sgSplitt->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    sgSplitt->setWordWrap(false);
    // A right click then emits customContextMenuRequested, which BindHandlers answers with
    // PopupMenu1.
    sgSplitt->setContextMenuPolicy(Qt::CustomContextMenu);
    // Row 0 is current from the start, so editing and deleting have a row to act on before the
    // user picks one.
    sgSplitt->setCurrentCell(0, 0);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Einzelbuchungbearbeiten1 = PopupMenu1->addAction(QStringLiteral("Einzelbuchung bearbeiten"));
    Einzelbuchungbearbeiten1->setObjectName(QStringLiteral("Einzelbuchungbearbeiten1"));
    PopupMenu1->addSeparator();
    Einzelbuchunglschen1 = PopupMenu1->addAction(QStringLiteral("Einzelbuchung löschen"));
    Einzelbuchunglschen1->setObjectName(QStringLiteral("Einzelbuchunglschen1"));

    // Both grids in one frame, so that the titles stand right above their
    // columns.
    auto *grids = new QFrame(pnBack);
    grids->setObjectName(QStringLiteral("pnGrids"));
    grids->setFrameShape(QFrame::StyledPanel);
    grids->setFrameShadow(QFrame::Sunken);
    auto *gridsLayout = new QVBoxLayout(grids);
    gridsLayout->setContentsMargins(1, 1, 1, 1);
    gridsLayout->setSpacing(0);
    gridsLayout->addWidget(sghc3);
    gridsLayout->addWidget(sgSplitt, 1);
    // Fixes the height to the title row alone; FormCreate sets it again once the titles and the
    // form font are in place.
    sghc3->setFixedHeight(sghc3->horizontalHeader()->sizeHint().height());

    lbSumme = new QLabel(QStringLiteral("-"), pnBack);
    lbSumme->setObjectName(QStringLiteral("lbSumme"));
    lbSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lbSumme->font();
    bold.setBold(true);
    lbSumme->setFont(bold);

    bnOK = new QPushButton(QStringLiteral("&OK"), pnBack);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    // The default button, so Enter in a head field runs bnOKClick.
    bnOK->setDefault(true);
    bnEsc = NewButton(pnBack, "bnEsc", QStringLiteral("Abbrechen"));
    bnHelp = NewButton(pnBack, "bnHelp", QStringLiteral("&Hilfe"));
    for (QPushButton *button : {bnAdd, bnOK, bnEsc, bnHelp})
        button->setMinimumWidth(90);

    // Tab runs through the head fields in reading order, then to bnAdd, the line grid and the
    // dialog buttons.
    QWidget::setTabOrder(edInhalt, edSumme);
    QWidget::setTabOrder(edSumme, dtp);
    QWidget::setTabOrder(dtp, edBeleg);
    QWidget::setTabOrder(edBeleg, cbSplittEmpfaenger);
    QWidget::setTabOrder(cbSplittEmpfaenger, bnAdd);
    QWidget::setTabOrder(bnAdd, sgSplitt);
    QWidget::setTabOrder(sgSplitt, bnOK);
    QWidget::setTabOrder(bnOK, bnEsc);
    QWidget::setTabOrder(bnEsc, bnHelp);

    auto *addRow = new QHBoxLayout;
    addRow->addStretch(1);
    addRow->addWidget(bnAdd);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bnHelp);
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnEsc);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 12);
    body->setSpacing(8);
    body->addLayout(head);
    body->addLayout(addRow);
    body->addWidget(grids, 1);
    body->addWidget(lbSumme);
    body->addSpacing(4);
    body->addLayout(buttons);

    auto *back = new QVBoxLayout(pnBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(0);
    back->addWidget(Panel1);
    back->addWidget(hintLine);
    back->addLayout(body, 1);

    // Without margins, pnBack fills the whole dialog.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnBack);
}

void Tf_Splittbuchung::BindHandlers()
{
    Bind(edSumme, &QLineEdit::textChanged, this, &Tf_Splittbuchung::edSummeChange);
    Bind(bnAdd, &QPushButton::clicked, this, &Tf_Splittbuchung::bnAddClick);
    Bind(sgSplitt, &QAbstractItemView::doubleClicked, this, &Tf_Splittbuchung::sgSplittDblClick);
    Bind(Einzelbuchungbearbeiten1, &QAction::triggered, this, &Tf_Splittbuchung::sgSplittDblClick);
    Bind(Einzelbuchunglschen1, &QAction::triggered, this,
         &Tf_Splittbuchung::Einzelbuchunglschen1Click);
    Bind(bnOK, &QPushButton::clicked, this, &Tf_Splittbuchung::bnOKClick);
    Bind(bnEsc, &QPushButton::clicked, this, &Tf_Splittbuchung::reject);
    Bind(bnHelp, &QPushButton::clicked, this, &Tf_Splittbuchung::bnHelpClick);
    // Pos is relative to the grid's viewport; mapToGlobal turns it into screen coordinates for
    // popup.
    connect(sgSplitt, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        PopupMenu1->popup(sgSplitt->viewport()->mapToGlobal(Pos));
    });
    // A column border dragged in the titles moves the column below, and the
    // titles follow the lines when they scroll sideways.
    connect(sghc3->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int Column, int, int Width) { sgSplitt->setColumnWidth(Column, Width); });
    // The line grid's width decides the layout: it changes with the window
    // and when the grid's scroll bar comes or goes.
    new TResizeWatcher(sgSplitt->viewport(), [this] { FormResize(); });
    // Keeps the titles in line with the columns when the line grid scrolls sideways, as sghc3 has
    // no scroll bar of its own.
    connect(sgSplitt->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int Offset) { sghc3->horizontalHeader()->setOffset(Offset); });
}

// ---------------------------------------------------------------------------
// The fields and the grid

TSplittbuchungHead Tf_Splittbuchung::Head() const
{
    TSplittbuchungHead head;
    head.Datum = dtp->Text();
    head.Beleg = edBeleg->text();
    head.Buchungstext = edInhalt->text();
    head.Empfaenger = cbSplittEmpfaenger->currentText();
    // As typed: the readers take the dots that group its digits, and a
    // message quotes it as the user wrote it.
    head.Summe = edSumme->text();
    return head;
}

TEinzelbuchungen Tf_Splittbuchung::Lines() const
{
    // One entry per grid row, so an empty grid yields one line of empty cells. A cell with no item
    // keeps the value TEinzelbuchung gives it by default.
    TEinzelbuchungen lines;
    lines.reserve(sgSplitt->rowCount());
    for (int row = 0; row < sgSplitt->rowCount(); ++row) {
        TEinzelbuchung cells;
        for (int col = 0; col < ColumnCount; ++col)
            if (const QTableWidgetItem *item = sgSplitt->item(row, col))
                cells[col] = item->text();
        lines.append(cells);
    }
    return lines;
}

// The selected row is read before the row count changes. Existing items get their text replaced
// and missing ones are created, and rows past the new count go with setRowCount.
void Tf_Splittbuchung::SetLines(const TEinzelbuchungen &Lines)
{
    const int selected = SelectedLine();
    // An empty list still leaves one row, whose cells are all set to empty text.
    const int rows = qMax(int(Lines.size()), 1);
    sgSplitt->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < ColumnCount; ++col) {
            const QString text = row < Lines.size() ? Lines[row][col] : QString();
            if (QTableWidgetItem *item = sgSplitt->item(row, col))
                item->setText(text);
            else
                sgSplitt->setItem(row, col, new QTableWidgetItem(text));
        }
    }
    // The selection stays on its row, or on the new last row after the
    // last one went.
    sgSplitt->setCurrentCell(qMin(selected, rows - 1), 0);
}

int Tf_Splittbuchung::SelectedLine() const
{
    // currentRow is -1 while no row is current, and this turns that into row 0.
    return qMax(sgSplitt->currentRow(), 0);
}

// ---------------------------------------------------------------------------
// Handlers

void Tf_Splittbuchung::FormCreate()
{
    // The form font is applied first, so the title row's size hint below is measured with it.
    ApplyFormFont(this, false, QString());

    for (int col = 0; col < ColumnCount; ++col) {
        sghc3->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(Columns[col].Title)));
        sghc3->setColumnWidth(col, Columns[col].Width);
        sgSplitt->setColumnWidth(col, Columns[col].Width);
    }
    // Measured again now that the titles exist and the font is applied.
    sghc3->setFixedHeight(sghc3->horizontalHeader()->sizeHint().height());

    // The date starts at LastDate and the voucher number at NextBelegNr.
    dtp->SetDate(LastDate.date());
    edBeleg->setText(QString::number(NextBelegNr()));

    // A copy of the payees, sorted as the combo shows them; none chosen.
    if (EmpfaengerList) {
        // The copy is sorted, so the global EmpfaengerList keeps its order.
        QStringList payees = *EmpfaengerList;
        SortComboItems(payees);
        cbSplittEmpfaenger->addItems(payees);
    }
    cbSplittEmpfaenger->setCurrentIndex(-1);
}

// Runs from showEvent, once the viewport has its real width and whatever the caller filled in is
// present. It sets the column widths, bnAdd and the sum label for those values.
void Tf_Splittbuchung::FormShow()
{
    FormResize();
    edSummeChange();
}

// Columns 1 and 2 share the width that the other six columns, at their current widths in sghc3,
// leave.
void Tf_Splittbuchung::FormResize()
{
    const int width = sgSplitt->viewport()->width();
    int fixed = 0;
    for (int col = 0; col < ColumnCount; ++col)
        if (col != 1 && col != 2)
            fixed += sghc3->columnWidth(col);
    // A grid too narrow for the fixed columns leaves the shared ones no
    // room rather than a negative width.
    const int shared = qMax((width - fixed) / 2 - 6, 0);
    sghc3->setColumnWidth(1, shared);
    sghc3->setColumnWidth(2, shared);
    // The line grid takes every width from the titles, the dragged ones included.
    for (int col = 0; col < ColumnCount; ++col)
        sgSplitt->setColumnWidth(col, sghc3->columnWidth(col));
}

void Tf_Splittbuchung::edSummeChange()
{
    // bnAdd follows the sum field even when the lines' sum cannot be formed.
    const auto enableAdd = qScopeGuard([this] { bnAdd->setEnabled(!edSumme->text().isEmpty()); });
    CalcNew();
}

void Tf_Splittbuchung::CalcNew()
{
    // The sum goes in as typed, with all lines, including the empty one of an empty grid.
    lbSumme->setText(SplitSumLabel(Head().Summe, Lines(), CurrencySymbol));
}

void Tf_Splittbuchung::bnAddClick()
{
    // unique_ptr deletes the booking dialog when the function returns, whether it ended with OK or
    // not.
    const auto f_Beleg = std::make_unique<Tf_Beleg>(this);
    // The split booking's date, as the line will be stored under it, not
    // the date of the booking before.
    f_Beleg->dtp->SetText(dtp->Text());
    // The caption shows what is left of the sum after the lines so far, as SplitRest computes it.
    f_Beleg->setWindowTitle(SplitAddCaption(SplitRest(Head().Summe, Lines())));
    // One date and one voucher number for the whole payment, and one payee
    // once it is known.
    f_Beleg->edBeleg->setText(edBeleg->text());
    f_Beleg->dtp->setEnabled(false);
    f_Beleg->edBeleg->setEnabled(false);
    if (!cbSplittEmpfaenger->currentText().isEmpty()) {
        f_Beleg->cbEmpfaenger->setEditText(cbSplittEmpfaenger->currentText());
        f_Beleg->cbEmpfaenger->setEnabled(false);
    }
    // Only OK adds a line; any other result leaves the grid and the sum label unchanged.
    if (Dialogs().ShowModal(f_Beleg.get()) != mrOK)
        return;

    TEinzelbuchungen lines = Lines();
    // The line is added to a freshly read copy of all rows and written back in one go; SetLines
    // keeps the selection on its row.
    AddEinzelbuchung(lines, EinzelbuchungFromDialog(SplitLineOf(*f_Beleg)));
    SetLines(lines);
    // The payee field is still enabled only when the split had no payee yet. The payee chosen for
    // this first line then becomes the split's payee and is locked for every later line.
    if (f_Beleg->cbEmpfaenger->isEnabled())
        cbSplittEmpfaenger->setEditText(f_Beleg->cbEmpfaenger->currentText());
    CalcNew();
}

void Tf_Splittbuchung::sgSplittDblClick()
{
    // Double-click and the menu entry both edit the current row, clamped to row 0; row is always
    // within the grid, which has at least one row.
    const int row = SelectedLine();
    // QList::value returns a default line rather than failing for a row it lacks.
    const TSplitLineValues values = EinzelbuchungToDialog(Lines().value(row));

    const auto f_Beleg = std::make_unique<Tf_Beleg>(this);
    f_Beleg->setWindowTitle(SplitEditCaption);
    // Date, voucher number and payee come from the split's head and are locked. Unlike adding, the
    // payee is set and locked even when it is empty.
    f_Beleg->dtp->SetText(dtp->Text());
    f_Beleg->edBeleg->setText(edBeleg->text());
    f_Beleg->cbEUR->setCurrentIndex(f_Beleg->cbEUR->findText(values.EUR));
    f_Beleg->cbAFA->setText(values.AFA);
    f_Beleg->dtp->setEnabled(false);
    f_Beleg->edBeleg->setEnabled(false);
    f_Beleg->cbEmpfaenger->setEditText(cbSplittEmpfaenger->currentText());
    f_Beleg->cbEmpfaenger->setEnabled(false);
    // The stored net and VAT are shown as stored and not recomputed from the gross.
    f_Beleg->edBetrag->setText(values.Betrag);
    f_Beleg->lbNetto->setText(values.Netto);
    f_Beleg->lbUSt->setText(values.USt);
    f_Beleg->cbMWStProz->setEditText(values.MWStProz);
    f_Beleg->cbKat->setEditText(values.Kat);
    // cbKatCloseUp runs with the stored category already in cbKat, and the sub category is filled
    // in only after it.
    f_Beleg->cbKatCloseUp();
    if (!values.UKat.isEmpty()) {
        // cbUKatExit adds a sub category the list lacks.
        f_Beleg->cbUKat->setEditText(values.UKat);
        f_Beleg->cbUKatExit();
        // Once cbUKatExit has made sure the list holds it, findText selects the stored sub
        // category.
        f_Beleg->cbUKat->setCurrentIndex(f_Beleg->cbUKat->findText(values.UKat));
    }
    f_Beleg->edBuchung->SetText(values.Buchung);
    if (Dialogs().ShowModal(f_Beleg.get()) != mrOK)
        return;

    TEinzelbuchungen lines = Lines();
    // Replaces only the edited row; row is still valid because nothing changed the grid while the
    // modal dialog ran.
    lines[row] = EinzelbuchungFromDialog(SplitLineOf(*f_Beleg));
    SetLines(lines);
    CalcNew();
}

void Tf_Splittbuchung::Einzelbuchunglschen1Click()
{
    // Deletes from a copy of all rows. SetLines then keeps at least one row, and when the last row
    // went the selection moves to the new last row.
    TEinzelbuchungen lines = Lines();
    DeleteEinzelbuchung(lines, SelectedLine());
    SetLines(lines);
    CalcNew();
}

void Tf_Splittbuchung::bnOKClick()
{
    // A head field the data file cannot hold keeps the dialog open with
    // what was typed, the caret in the field; the parts were checked by
    // their booking dialog.
    if (!CheckStorableFields({
            {edInhalt, QStringLiteral("Beschreibung"), edInhalt->text()},
            {edBeleg, QStringLiteral("Beleg-Nr"), edBeleg->text()},
            {cbSplittEmpfaenger, QStringLiteral("Empfänger"), cbSplittEmpfaenger->currentText()},
        }))
        return;

    // The head and the lines are read once, so the check and the comparison below see the same
    // values.
    const TSplittbuchungHead head = Head();
    const TSplitCheckResult check = CheckSplittbuchung(head, Lines());
    // An empty sum field is filled with the lines' sum.
    if (check.Summe != head.Summe)
        edSumme->setText(check.Summe);
    if (!check.Passed()) {
        // A sum of 0 and a gross cell that is no number are refused silently.
        if (!check.Message.isEmpty())
            Dialogs().ShowMessage(check.Message);
        return;
    }
    // Closes with mrOK, which the caller tests before it reads the head and the lines.
    done(mrOK);
}

void Tf_Splittbuchung::bnHelpClick()
{
    ShowHelp(QStringLiteral("Splittbuchungen.htm"));
}

void Tf_Splittbuchung::sgSplittDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &Rect)
{
    Q_UNUSED(Canvas);
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    Q_UNUSED(Rect);
}

void Tf_Splittbuchung::pnBackClick()
{
}

// Escape and the close box both reach reject in a QDialog, so each cancel closes with mrCancel and
// not with QDialog::Rejected.
void Tf_Splittbuchung::reject()
{
    done(mrCancel);
}

// The base class handles the event first, then FormShow runs; this happens each time the dialog is
// shown.
void Tf_Splittbuchung::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}
