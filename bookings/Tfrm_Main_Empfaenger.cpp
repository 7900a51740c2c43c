// The page "Empfaenger": the payee list and its three commands.
#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "bookings/ItemHeightDelegate.h"
#include "app/PageParts.h"
#include "bookings/ListPage.h"
#include "bookings/Payees.h"
#include "data/Globals.h"

#include <QListWidget>
#include <QToolButton>

namespace {

// The file a name typed on this page goes into, as the messages name it.
QString payeeFile()
{
    return QStringLiteral("die Empfängerdatei");
}

// The selected item's row; -1.
int selectedRow(const QListWidget *List)
{
    const QList<QListWidgetItem *> selected = List->selectedItems();
    return selected.isEmpty() ? -1 : List->row(selected.first());
}

QStringList itemsOf(const QListWidget *List)
{
    QStringList items;
    items.reserve(List->count());
    for (int i = 0; i < List->count(); ++i)
        items.append(List->item(i)->text());
    return items;
}

// Items must be sorted already: the list box shows them as given, since
// its own sorting would not follow the locale's collation.
void fillList(QListWidget *List, const QStringList &Items, int Selected)
{
    List->clear();
    List->addItems(Items);
    if (Selected >= 0 && Selected < List->count()) {
        List->setCurrentRow(Selected);
        List->scrollToItem(List->item(Selected));
    }
}

// Saves the payee list. A merge with what another window saved brings its
// names into the list box as well: rename and delete take the list box's
// items for the list, and would drop them otherwise.
void savePayees(QListWidget *List)
{
    const int row = selectedRow(List);
    const QString selected = row >= 0 ? List->item(row)->text() : QString();
    SavePayeeFile();
    const QStringList items = SortedPayees(*EmpfaengerList);
    if (items != itemsOf(List))
        fillList(List, items, selected.isEmpty() ? -1 : int(items.indexOf(selected)));
}

} // namespace

void Tfrm_Main::CreateEmpfaengerPage()
{
    SpeedButton2 = NewActionButton(tsEmpfaenger, "SpeedButton2", QStringLiteral("Neuer Empfänger..."));
    SpeedButton3 = NewActionButton(tsEmpfaenger, "SpeedButton3", QStringLiteral("Empfänger bearbeiten..."));
    SpeedButton4 = NewActionButton(tsEmpfaenger, "SpeedButton4", QStringLiteral("Empfänger löschen..."));

    lbEmpfaenger = new QListWidget(tsEmpfaenger);
    lbEmpfaenger->setObjectName(QStringLiteral("lbEmpfaenger"));
    lbEmpfaenger->setProperty("HelpContext", 1);
    lbEmpfaenger->setSelectionMode(QAbstractItemView::SingleSelection);
    lbEmpfaenger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbEmpfaenger->setUniformItemSizes(true);
    lbEmpfaenger->setItemDelegate(new ItemHeightDelegate(20, lbEmpfaenger));

    pnRecFileName = NewFileNamePanel(tsEmpfaenger, "pnRecFileName");

    LayoutListPage(tsEmpfaenger, QStringLiteral("pnEmpf"), QStringLiteral("Empfängerliste verwalten"),
                   {SpeedButton2, SpeedButton3, SpeedButton4}, QStringLiteral(" Empfängerliste"),
                   lbEmpfaenger, pnRecFileName);

    Bind(SpeedButton2, &QToolButton::clicked, this, &Tfrm_Main::SpeedButton2Click);
    Bind(SpeedButton3, &QToolButton::clicked, this, &Tfrm_Main::SpeedButton3Click);
    Bind(SpeedButton4, &QToolButton::clicked, this, &Tfrm_Main::SpeedButton4Click);
}

void Tfrm_Main::ReloadEmpfaenger()
{
    fillList(lbEmpfaenger, SortedPayees(*EmpfaengerList), EmpfaengerList->isEmpty() ? -1 : 0);
}

void Tfrm_Main::SpeedButton2Click()
{
    QString name;
    if (!InputStorableName(QStringLiteral("Neuer Empfänger"), QStringLiteral("Bitte Namen eingeben"), name,
                           payeeFile()))
        return;
    // Appended: the file keeps the list's order, the new name last.
    if (!AddPayee(*EmpfaengerList, name))
        return;
    const QStringList items = SortedPayees(*EmpfaengerList);
    fillList(lbEmpfaenger, items, items.indexOf(name));
    savePayees(lbEmpfaenger);
}

void Tfrm_Main::SpeedButton3Click()
{
    const int row = selectedRow(lbEmpfaenger);
    if (row < 0)
        return;
    QString name = lbEmpfaenger->item(row)->text();
    if (!InputStorableName(QStringLiteral("Empfänger ändern"), QStringLiteral("Bitte Namen ändern"), name,
                           payeeFile()))
        return;
    QStringList items = itemsOf(lbEmpfaenger);
    const int at = RenamePayee(items, row, name);
    if (at < 0)
        return;
    // The list takes the sorted working copy over, and keeps its order.
    *EmpfaengerList = items;
    fillList(lbEmpfaenger, items, at);
    savePayees(lbEmpfaenger);
}

void Tfrm_Main::SpeedButton4Click()
{
    const int row = selectedRow(lbEmpfaenger);
    if (row < 0)
        return;
    if (Dialogs().MessageBox(QStringLiteral("Wollen Sie den gewählten Empfänger wirklich löschen?"),
                             QStringLiteral("Löschen bestätigen"), TMsgButtons::YesNo, TMsgIcon::Question)
        != mrYes)
        return;
    QStringList items = itemsOf(lbEmpfaenger);
    DeletePayee(items, row);
    *EmpfaengerList = items;
    fillList(lbEmpfaenger, items, -1);
    savePayees(lbEmpfaenger);
}
