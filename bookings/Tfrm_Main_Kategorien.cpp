// The page "Kategorien": the category tree and its four commands.
#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "bookings/Categories.h"
#include "bookings/KatList.h"
#include "app/PageParts.h"
#include "bookings/ListPage.h"
#include "bookings/TTreeView.h"
#include "data/Globals.h"

#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

const char *const namePrompt = "Bitte Kategorienamen eingeben";

// The file a name typed on this page goes into, as the messages name it.
QString katFile()
{
    return QStringLiteral("die Kategoriedatei");
}

QTreeWidgetItem *selectedNode(const QTreeWidget *Tree)
{
    const QList<QTreeWidgetItem *> selected = Tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Selects Node and brings it into view (its parent opens); nullptr
// selects none.
void selectNode(QTreeWidget *Tree, QTreeWidgetItem *Node)
{
    if (Node) {
        Tree->setCurrentItem(Node);
        Tree->scrollToItem(Node);
    } else {
        Tree->clearSelection();
        Tree->setCurrentItem(nullptr);
    }
}

void collectNodes(QTreeWidgetItem *Node, QList<QTreeWidgetItem *> &Nodes)
{
    Nodes.append(Node);
    for (int i = 0; i < Node->childCount(); ++i)
        collectNodes(Node->child(i), Nodes);
}

// Every node in top-down order: each node, then its children, then its
// next sibling; collapsed ones included.
QList<QTreeWidgetItem *> allNodes(const QTreeWidget *Tree)
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        collectNodes(Tree->topLevelItem(i), nodes);
    return nodes;
}

// The category reference a node stands for: Main, or Main:Sub. Taken from
// the tree's structure, not from the node's path, so that a name holding a
// backslash is not mistaken for a sub category.
QString katName(const QTreeWidgetItem *Node)
{
    const QTreeWidgetItem *parent = Node->parent();
    return parent ? parent->text(0) + QLatin1Char(':') + Node->text(0) : Node->text(0);
}

QTreeWidgetItem *mainNode(QTreeWidgetItem *Node)
{
    while (Node->parent())
        Node = Node->parent();
    return Node;
}

} // namespace

void Tfrm_Main::CreateKategorienPage()
{
    bnAddMainkat = NewActionButton(tsKategorien, "bnAddMainkat", QStringLiteral("Neue Hautpkategorie..."));
    bnAddSubKat = NewActionButton(tsKategorien, "bnAddSubKat", QStringLiteral("Neue Unterkategorie..."));
    bnKatEdit = NewActionButton(tsKategorien, "bnKatEdit", QStringLiteral("Kategorie bearbeiten..."));
    bnKatDelete = NewActionButton(tsKategorien, "bnKatDelete", QStringLiteral("Kategorie löschen..."));

    auto *tree = new TTreeView(tsKategorien);
    tree->setObjectName(QStringLiteral("TVKat"));
    tree->SetItemHeight(17);
    tree->setIndentation(19);
    TVKat = tree;

    pnKatFileName = NewFileNamePanel(tsKategorien, "pnKatFileName");

    LayoutListPage(tsKategorien, QStringLiteral("pnKat"), QStringLiteral("Kategorien verwalten"),
                   {bnAddMainkat, bnAddSubKat, bnKatEdit, bnKatDelete}, QStringLiteral(" Kategorieliste"),
                   TVKat, pnKatFileName);

    Bind(bnAddMainkat, &QToolButton::clicked, this, &Tfrm_Main::bnAddMainkatClick);
    Bind(bnAddSubKat, &QToolButton::clicked, this, &Tfrm_Main::bnAddSubKatClick);
    Bind(bnKatEdit, &QToolButton::clicked, this, &Tfrm_Main::bnKatEditClick);
    Bind(bnKatDelete, &QToolButton::clicked, this, &Tfrm_Main::bnKatDeleteClick);

}

void Tfrm_Main::Reloadkats()
{
    TVKat->setUpdatesEnabled(false);
    TVKat->clear();
    CleanKatList();
    QList<QTreeWidgetItem *> roots;
    for (const TKatNode &node : KatTreeNodes(*KatList)) {
        auto *root = new QTreeWidgetItem(QStringList(node.Main));
        for (const QString &sub : node.Subs)
            root->addChild(new QTreeWidgetItem(QStringList(sub)));
        roots.append(root);
    }
    TVKat->addTopLevelItems(roots);
    TVKat->setUpdatesEnabled(true);
}

QString Tfrm_Main::GetKatPath(const QTreeWidgetItem *Node) const
{
    if (!Node)
        return QString();
    QString path = Node->text(0);
    for (const QTreeWidgetItem *parent = Node->parent(); parent; parent = parent->parent())
        path = parent->text(0) + QLatin1Char('\\') + path;
    return path;
}

QTreeWidgetItem *Tfrm_Main::FindKatNode(const QString &Path) const
{
    for (QTreeWidgetItem *node : allNodes(TVKat)) {
        if (GetKatPath(node) == Path)
            return node;
    }
    return nullptr;
}

bool Tfrm_Main::KatInKonten(const QString &Name) const
{
    return DataList && ::KatInKonten(*DataList, Name);
}

void Tfrm_Main::bnAddMainkatClick()
{
    QString name;
    if (!InputStorableName(QStringLiteral("Neue Hauptkategorie"), QString::fromUtf8(namePrompt), name, katFile()))
        return;
    const QString path = AddMainKat(*KatList, name);
    if (path.isEmpty())
        return;
    Reloadkats();
    SaveKatFile();
    selectNode(TVKat, FindKatNode(path));
}

void Tfrm_Main::bnAddSubKatClick()
{
    QTreeWidgetItem *node = selectedNode(TVKat);
    if (!node)
        return;
    // A main node and each of its sub nodes alike lead to the main category.
    const QString main = mainNode(node)->text(0);
    QString sub;
    if (!InputStorableName(main, QString::fromUtf8(namePrompt), sub, katFile()))
        return;
    const QString path = AddSubKat(*KatList, main, sub);
    if (path.isEmpty())
        return;
    Reloadkats();
    SaveKatFile();
    // No node when the list held the entry in another case already.
    selectNode(TVKat, FindKatNode(path));
}

void Tfrm_Main::bnKatEditClick()
{
    QTreeWidgetItem *node = selectedNode(TVKat);
    if (!node)
        return;
    const QString old = node->text(0);
    QString name = old;
    QString path;
    if (const QTreeWidgetItem *parent = node->parent()) {
        if (!InputStorableName(old, QStringLiteral("Bitte Kategorienamen (Unterkategorie) ändern"), name, katFile()))
            return;
        path = RenameSubKat(*KatList, parent->text(0), old, name);
    } else {
        if (!InputStorableName(old, QStringLiteral("Bitte Kategorienamen (Hauptkategorie) ändern"), name, katFile()))
            return;
        path = RenameMainKat(*KatList, old, name);
    }
    if (path.isEmpty())
        return;
    // Bookings keep the old reference, so SaveKatFile brings a category in
    // use back under its old name; the tree shows it from its next rebuild.
    Reloadkats();
    SaveKatFile();
    selectNode(TVKat, FindKatNode(path));
}

void Tfrm_Main::bnKatDeleteClick()
{
    QTreeWidgetItem *node = selectedNode(TVKat);
    if (!node)
        return;
    // The nodes before the deleted one stay as they are, so the one just
    // before it is found again at its position after the rebuild.
    const int position = allNodes(TVKat).indexOf(node);
    const QString name = katName(node);
    if (Dialogs().MessageBox(QStringLiteral("Wollen Sie die gewählte Kategorie wirklich löschen?"),
                             QStringLiteral("Löschen bestätigen"), TMsgButtons::YesNo, TMsgIcon::Question)
        != mrYes)
        return;
    if (KatInKonten(name)) {
        Dialogs().ShowMessage(KatInUseMessage(name));
        return;
    }
    DeleteKat(*KatList, nullptr, name);
    Reloadkats();
    SaveKatFile();
    selectNode(TVKat, position > 0 ? allNodes(TVKat).value(position - 1) : nullptr);
}
