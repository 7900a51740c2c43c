/*
 * The field editor dialog: SetFields fills a three-column grid with a fixed Nr cell, a fixed Name
 * cell and an editable value cell per line, and Fields reads the grid back in row order. Closing
 * with mrOK goes through done, which first commits any open cell editor. When DataList is set,
 * done then checks every value and, on the first one that cannot be stored, shows a message, moves
 * the cursor to that value cell and keeps the dialog open. Cancel, Escape and the close box pass
 * through done without checks. The value column's width follows the viewport.
 */
#include "bookings/Tfieldedit.h"

#include "app/FormFont.h"
#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/TResizeWatcher.h"
#include "data/Globals.h"
#include "data/Win1252.h"
#include "data/qv_csv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int NrColumn = 0;
constexpr int NameColumn = 1;
constexpr int ValueColumn = 2;
// Used as both the minimum and the default row height, so every row is exactly this many pixels
// tall.
constexpr int RowHeight = 18;

QTableWidgetItem *NewFixedItem(const QString &Text)
{
    // Fixed cells: white, neither selectable nor editable.
    auto *item = new QTableWidgetItem(Text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(Qt::white);
    return item;
}

QString CellText(const QTableWidget *Grid, int Row, int Col)
{
    const QTableWidgetItem *item = Grid->item(Row, Col);
    // A cell without an item reads as empty text.
    return item ? item->text() : QString();
}

} // namespace

Tfieldedit::Tfieldedit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fieldedit"));
    resize(715, 461);

    sgFields = new QTableWidget(0, 3, this);
    sgFields->setObjectName(QStringLiteral("sgFields"));
    sgFields->verticalHeader()->hide();
    sgFields->verticalHeader()->setMinimumSectionSize(RowHeight);
    sgFields->verticalHeader()->setDefaultSectionSize(RowHeight);
    sgFields->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgFields->horizontalHeader()->setHighlightSections(false);
    sgFields->horizontalHeader()->setSectionsClickable(false);
    sgFields->horizontalHeader()->setStretchLastSection(false);
    sgFields->setColumnWidth(NrColumn, 46);
    sgFields->setColumnWidth(NameColumn, 147);
    sgFields->setColumnWidth(ValueColumn, 388);
    sgFields->setShowGrid(true);
    sgFields->setWordWrap(false);
    sgFields->setSelectionMode(QAbstractItemView::SingleSelection);
    sgFields->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                              | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    bnOK = new QPushButton(QStringLiteral("&Ok"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    // Enter ends a cell's edit; it does not close the dialog.
    bnOK->setAutoDefault(false);
    bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
    bnESC->setObjectName(QStringLiteral("bnESC"));
    bnESC->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bnOK);
    buttons->addWidget(bnESC);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sgFields, 1);
    layout->addLayout(buttons);

    // Goes through the overridden done, so OK runs the storability checks before the dialog
    // closes.
    connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOK); });
    connect(bnESC, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Re-fits the value column each time the grid's viewport changes size.
    new TResizeWatcher(sgFields->viewport(), [this] { sgFieldsResize(); });

    Guarded([this] { FormCreate(); });
}

void Tfieldedit::FormCreate()
{
    ApplyFormFont(this, false, QString());
}

void Tfieldedit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tfieldedit::FormShow()
{
    sgFields->setHorizontalHeaderLabels(
        {QStringLiteral("Feld-Nr"), QStringLiteral("Feld-Name"), QStringLiteral("Feld-Inhalt")});
}

void Tfieldedit::sgFieldsResize()
{
    // Worked example: a 600-pixel viewport minus 46 and 147 gives the value column 407 pixels. A
    // viewport narrower than 193 gives it 0.
    sgFields->setColumnWidth(ValueColumn, qMax(0, sgFields->viewport()->width() - sgFields->columnWidth(NrColumn)
                                                      - sgFields->columnWidth(NameColumn)));
}

void Tfieldedit::SetFields(const QList<TFieldLine> &Lines)
{
    sgFields->setRowCount(int(Lines.size()));
    for (int i = 0; i < Lines.size(); ++i) {
        sgFields->setItem(i, NrColumn, NewFixedItem(Lines.at(i).Nr));
        sgFields->setItem(i, NameColumn, NewFixedItem(Lines.at(i).Name));
        sgFields->setItem(i, ValueColumn, new QTableWidgetItem(Lines.at(i).Value));
    }
    // With at least one line, the cursor starts on the first value, ready for typing.
    if (!Lines.isEmpty())
        sgFields->setCurrentCell(0, ValueColumn);
}

QList<TFieldLine> Tfieldedit::Fields() const
{
    QList<TFieldLine> lines;
    lines.reserve(sgFields->rowCount());
    for (int row = 0; row < sgFields->rowCount(); ++row)
        lines.append({CellText(sgFields, row, NrColumn), CellText(sgFields, row, NameColumn),
                      CellText(sgFields, row, ValueColumn)});
    return lines;
}

int Tfieldedit::RowCount() const
{
    // Worked example: five field lines give 6.
    return sgFields->rowCount() + 1;
}

void Tfieldedit::CommitEdit()
{
    // Moving the current cell away commits an open editor, as leaving the
    // cell does.
    const QModelIndex current = sgFields->currentIndex();
    // Clearing the current index and then restoring it closes the editor and writes its text into
    // the item.
    sgFields->setCurrentIndex(QModelIndex());
    sgFields->setCurrentIndex(current);
}

void Tfieldedit::done(int Result)
{
    if (Result == mrOK) {
        // This must run before Fields(), or text still in an open editor would be missed by the
        // checks and by the caller.
        CommitEdit();
        if (DataList) {
            const QList<TFieldLine> lines = Fields();
            // The index of the first line that cannot be stored, or a negative value when every
            // line passes.
            const int bad = UnstorableField(*DataList, lines);
            if (bad >= 0) {
                Dialogs().ShowMessage(QStringLiteral("Der Inhalt des Feldes „%1“ enthält einen Zeilenumbruch "
                                                     "oder ein Steuerzeichen und kann so nicht gespeichert "
                                                     "werden. Bitte korrigieren Sie den Eintrag.")
                                          .arg(lines.at(bad).Name));
                sgFields->setCurrentCell(bad, ValueColumn);
                // Returning without QDialog::done keeps the dialog open so the user can correct
                // the value.
                return;
            }
            // Nor is a value stored that the data file cannot hold.
            for (int row = 0; row < lines.size(); ++row) {
                const QString message = UnstorableFieldMessage(lines.at(row).Name, lines.at(row).Value);
                if (!message.isEmpty()) {
                    Dialogs().ShowMessage(message);
                    sgFields->setCurrentCell(row, ValueColumn);
                    return;
                }
            }
        }
    }
    // Reached for every result other than mrOK, for mrOK when DataList is null, and for mrOK once
    // both checks pass.
    QDialog::done(Result);
}

void Tfieldedit::reject()
{
    // Result is mrCancel, so done skips every check and closes at once.
    done(mrCancel);
}
