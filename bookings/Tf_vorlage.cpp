/*
 * Searches the stored bookings for one to use as a template: Button1 fills ResultList from
 * DataList through FindTemplates and BookingType, with one grid row per hit. The grid holds no
 * cell texts; a delegate paints each cell by cutting its hit string at TemplateSep. RowCount and
 * SelectedRow count the grid's header as row 0, so body row r is row r + 1 and ResultList index r
 * - 1. The caller reads the chosen hit through SelectedLine after mrOK.
 */
#include "bookings/Tf_vorlage.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TDrawCellDelegate.h"
#include "app/TApplication.h"
#include "app/TPanel.h"
#include "app/Tfrm_Main.h"
#include "app/Utils.h"
#include "app/UtilsHelp.h"
#include "bookings/Vorlagen.h"
#include "data/Errors.h"
#include "data/Globals.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Four columns; column c shows token c + 1 of a hit.
constexpr int ColumnCount = 4;

struct TColumn
{
    const char *Title;
    int Width;
};
const TColumn Columns[ColumnCount] = {
    {"Buchungstext", 256}, {"Kategorie", 177}, {"Empfänger", 177}, {"Betrag", 92}};

// The images of the main window's list il1 on the tool bar.
constexpr int OkImage = 0;
constexpr int CancelImage = 1;
constexpr int HelpImage = 22;

// The icon comes from the main window's image list only while frm_Main exists; without it the
// button shows its text alone.
QToolButton *NewToolButton(QToolBar *Bar, const char *Name, const QString &Caption, int Image)
{
    auto *button = new QToolButton(Bar);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    if (frm_Main)
        button->setIcon(frm_Main->il1.Icon(Image));
    Bar->addWidget(button);
    return button;
}

} // namespace

Tf_vorlage::Tf_vorlage(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_vorlage"));
    setWindowTitle(QStringLiteral("Buchungsvorlage aus bisheriger Buchung..."));
    // A close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    resize(707, 371);
    CreateControls();
    FormCreate();
    BindHandlers();
    edFind->setFocus();
}

Tf_vorlage::~Tf_vorlage()
{
    // ResultList is emptied when the dialog is destroyed.
    FormDestroy();
}

void Tf_vorlage::CreateControls()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    bnToolOK = NewToolButton(ToolBar1, "bnToolOK", QStringLiteral("Übernehmen"), OkImage);
    ToolBar1->addSeparator();
    bnToolESC = NewToolButton(ToolBar1, "bnToolESC", QStringLiteral("Abbrechen"), CancelImage);
    ToolBar1->addSeparator();
    ToolButton1 = NewToolButton(ToolBar1, "ToolButton1", QStringLiteral("Hilfe"), HelpImage);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->SetBevel(TPanel::bvRaised);
    Label1 = new QLabel(QStringLiteral("Suche:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    edFind = new QLineEdit(Panel1);
    edFind->setObjectName(QStringLiteral("edFind"));
    Label1->setBuddy(edFind);
    Button1 = new QPushButton(QStringLiteral("Start"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter in edFind starts the search.
    Button1->setDefault(true);
    auto *search = new QHBoxLayout(Panel1);
    search->setContentsMargins(8, 6, 8, 6);
    search->setSpacing(8);
    search->addWidget(Label1);
    search->addWidget(edFind, 1);
    search->addWidget(Button1);

    // No rows until the first search.
    sgfind = new QTableWidget(0, ColumnCount, this);
    sgfind->setObjectName(QStringLiteral("sgfind"));
    sgfind->verticalHeader()->hide();
    sgfind->verticalHeader()->setDefaultSectionSize(20);
    sgfind->horizontalHeader()->setSectionsClickable(false);
    sgfind->horizontalHeader()->setHighlightSections(false);
    sgfind->horizontalHeader()->setStretchLastSection(false);
    sgfind->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgfind->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgfind->setSelectionMode(QAbstractItemView::SingleSelection);
    sgfind->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgfind->setWordWrap(false);
    // Owner-drawn, on a canvas with the brush and pen of the cell's state.
    // The grid's row 0 is its header: body row r is grid row r + 1.
    sgfind->setItemDelegate(new TDrawCellDelegate(
        sgfind, 0, [this](QPainter *Canvas, int ACol, int ARow, const QRect &Rect, bool Selected) {
            const QPalette &palette = sgfind->palette();
            Canvas->setBrush(Selected ? palette.highlight() : palette.base());
            if (Selected)
                Canvas->setPen(palette.color(QPalette::HighlightedText));
            sgfindDrawCell(Canvas, ACol, ARow + 1, Rect);
        }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addWidget(sgfind, 1);
}

void Tf_vorlage::BindHandlers()
{
    Bind(Button1, &QPushButton::clicked, this, &Tf_vorlage::Button1Click);
    Bind(bnToolOK, &QToolButton::clicked, this, &Tf_vorlage::bnToolOKClick);
    Bind(sgfind, &QAbstractItemView::doubleClicked, this, &Tf_vorlage::bnToolOKClick);
    Bind(bnToolESC, &QToolButton::clicked, this, &Tf_vorlage::bnToolESCClick);
    Bind(ToolButton1, &QToolButton::clicked, this, &Tf_vorlage::ToolButton1Click);
}

int Tf_vorlage::RowCount() const
{
    // Counts the header row too, so no hits give 1 and two hits give 3.
    return sgfind->rowCount() + 1;
}

int Tf_vorlage::SelectedRow() const
{
    // A grid with no current row gives 0, the header row.
    return sgfind->currentRow() + 1;
}

QString Tf_vorlage::SelectedLine() const
{
    // Example: the second hit is grid row 1, SelectedRow 2, and ResultList index 1. With no
    // current row the index is -1, which throws ListIndexError.
    const int line = SelectedRow() - 1;
    if (line < 0 || line >= ResultList.size())
        throw ListIndexError::outOfBounds(line);
    return ResultList.at(line);
}

void Tf_vorlage::FormCreate()
{
    ApplyFormFont(this, false, QString());
    for (int col = 0; col < ColumnCount; ++col) {
        sgfind->setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(Columns[col].Title)));
        sgfind->setColumnWidth(col, Columns[col].Width);
    }
    ResultList.clear();
}

void Tf_vorlage::FormDestroy()
{
    ResultList.clear();
}

void Tf_vorlage::Button1Click()
{
    // The old hits are cleared first, so they are gone even when DataList is null or nothing is
    // found.
    sgfind->setRowCount(0);
    ResultList.clear();
    if (DataList)
        ResultList = FindTemplates(*DataList, edFind->text(), BookingType);
    // The row count equals the number of hits; the delegate reads the texts from ResultList.
    sgfind->setRowCount(int(ResultList.size()));
    // A grid always has a selected row: the first hit.
    if (!ResultList.isEmpty())
        sgfind->setCurrentCell(0, 0);
}

void Tf_vorlage::sgfindDrawCell(QPainter *Canvas, int ACol, int ARow, const QRect &Rect)
{
    // ARow counts from 1 for the first hit, and a row outside ResultList draws nothing.
    if (ARow < 1 || ARow > ResultList.size())
        return;
    // Fills with the brush the delegate set, the highlight for a selected row and the base color
    // otherwise.
    Canvas->fillRect(Rect, Canvas->brush());
    const QString text = GetToken(TemplateSep, ResultList.at(ARow - 1), ACol + 1);
    // The text's top 1 pixel below the cell's, not shortened: the cell's
    // edge cuts what does not fit.
    const int baseline = Rect.top() + 1 + QFontMetrics(Canvas->font()).ascent();
    Canvas->drawText(QPoint(Rect.left() + 1, baseline), text);
}

void Tf_vorlage::bnToolOKClick()
{
    // Closes only when the search found at least one hit; double-clicks in the grid come here too.
    if (RowCount() > 1)
        done(mrOK);
}

void Tf_vorlage::bnToolESCClick()
{
    done(mrCancel);
}

void Tf_vorlage::ToolButton1Click()
{
    ShowHelp(QStringLiteral("Buchungsvorlage.htm"));
}

void Tf_vorlage::reject()
{
    done(mrCancel);
}
