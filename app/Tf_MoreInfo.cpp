/*
 * Builds an editable two-column table of nine body rows, whose header doubles as row 0. A context
 * menu is attached to the table, and a hint label and an OK button sit below it, with the dialog
 * sized to show the whole grid. Cells and SetCells map the caller's row numbers, 0 for the titles,
 * onto header items and body items after checking both indices. The constructor creates every
 * header and body item up front, so any in-range SetCells finds an item to write into.
 */
#include "app/Tf_MoreInfo.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "data/Errors.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// GridRows counts the title row, so the table widget gets GridRows - 1 = 9 body rows.
constexpr int GridRows = 10; // with the title row
constexpr int RowHeight = 22;
const int ColumnWidths[] = {181, 570};

} // namespace

Tf_MoreInfo::Tf_MoreInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_MoreInfo"));
    setWindowTitle(QStringLiteral("Eigenschaften (erweiterte Informationen)..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    ve = new QTableWidget(GridRows - 1, 2, this);
    ve->setObjectName(QStringLiteral("ve"));
    ve->verticalHeader()->hide();
    // Setting both the minimum and the default section size to RowHeight makes every body row 22
    // pixels high.
    ve->verticalHeader()->setMinimumSectionSize(RowHeight);
    ve->verticalHeader()->setDefaultSectionSize(RowHeight);
    ve->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ve->horizontalHeader()->setHighlightSections(false);
    ve->horizontalHeader()->setSectionsClickable(false);
    ve->horizontalHeader()->setStretchLastSection(false);
    ve->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int col = 0; col < 2; ++col) {
        ve->setColumnWidth(col, ColumnWidths[col]);
        // An empty header item for each column, so row 0 has an item for the caller's titles.
        ve->setHorizontalHeaderItem(col, new QTableWidgetItem);
    }
    for (int row = 0; row < ve->rowCount(); ++row)
        for (int col = 0; col < 2; ++col)
            ve->setItem(row, col, new QTableWidgetItem);
    ve->setWordWrap(false);
    ve->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click, a click on a selected cell, the edit key or any other key starts an edit.
    // The edit only changes the item's text.
    ve->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Wide enough for both columns and every row without scrolling.
    ve->setMinimumSize(ColumnWidths[0] + ColumnWidths[1] + 2 * ve->frameWidth() + 4,
                       ve->horizontalHeader()->sizeHint().height() + (GridRows - 1) * RowHeight
                           + 2 * ve->frameWidth() + 4);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Verzeichnisanzeigen1 = PopupMenu1->addAction(QStringLiteral("Verzeichnis anzeigen"));
    Verzeichnisanzeigen1->setObjectName(QStringLiteral("Verzeichnisanzeigen1"));
    // With CustomContextMenu, a right click emits customContextMenuRequested with a viewport
    // position. The handler maps that position to the screen before the menu pops up.
    ve->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ve, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        Guarded([&] { PopupMenu1->popup(ve->viewport()->mapToGlobal(Pos)); });
    });

    lblInfo = new QLabel(QStringLiteral("Klicken Sie mit der rechten Maustaste auf einen Eintrag auf der rechten "
                                        "Seite für mehr Informationen."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    bnOK = new QPushButton(QStringLiteral("OK"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    // Enter ends a cell's edit; it does not close the dialog.
    bnOK->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblInfo, 1);
    bottom->addWidget(bnOK, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(ve, 1);
    layout->addLayout(bottom);
    // SetFixedSize gives the dialog its layout's size, which is driven by the grid's minimum size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOK); });
    Bind(Verzeichnisanzeigen1, &QAction::triggered, this, &Tf_MoreInfo::Verzeichnisanzeigen1Click);

    Guarded([this] { FormCreate(); });
}

void Tf_MoreInfo::FormCreate()
{
    ApplyFormFont(this, false, QString());
}

int Tf_MoreInfo::RowCount() const
{
    // Adds the title row to the body rows: 9 + 1 = 10.
    return ve->rowCount() + 1;
}

QString Tf_MoreInfo::Cells(int ACol, int ARow) const
{
    // Both indices are checked before any item lookup. Column 2 or row 10, for instance, raises
    // ListIndexError.
    if (ACol < 0 || ACol >= ve->columnCount())
        throw ListIndexError::outOfBounds(ACol);
    if (ARow < 0 || ARow >= RowCount())
        throw ListIndexError::outOfBounds(ARow);
    // Row 0 reads the column's header item, and row n reads body row n - 1. So Cells(1, 1) is the
    // second column of the first body row.
    const QTableWidgetItem *item = ARow == 0 ? ve->horizontalHeaderItem(ACol) : ve->item(ARow - 1, ACol);
    // A missing item reads as an empty string.
    return item ? item->text() : QString();
}

void Tf_MoreInfo::SetCells(int ACol, int ARow, const QString &Text)
{
    if (ACol < 0 || ACol >= ve->columnCount())
        throw ListIndexError::outOfBounds(ACol);
    if (ARow < 0 || ARow >= RowCount())
        throw ListIndexError::outOfBounds(ARow);
    QTableWidgetItem *item = ARow == 0 ? ve->horizontalHeaderItem(ACol) : ve->item(ARow - 1, ACol);
    item->setText(Text);
}

void Tf_MoreInfo::Verzeichnisanzeigen1Click()
{
}
