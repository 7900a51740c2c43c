/*
 * Builds the page the category and payee lists share: a title bar, an action column of buttons,
 * and a right column holding a header, the list and a file-name panel. It also holds the input
 * loop for names that the list file must be able to hold.
 */
#include "bookings/ListPage.h"

#include "app/PageParts.h"
#include "app/PlatformDialogs.h"
#include "app/TPanel.h"
#include "data/Win1252.h"

void LayoutListPage(QWidget *Page, const QString &Prefix, const QString &Title,
                    const QList<QToolButton *> &Buttons, const QString &ListTitle, QWidget *List,
                    TPanel *FileName)
{
    TPanel *title = NewTitleBar(Page, Prefix + QStringLiteral("Title"), Title);
    TPanel *actions = NewActionColumn(Page, Prefix + QStringLiteral("ActionColumn"),
                                      Prefix + QStringLiteral("Actions"), {Buttons});

    // The right column: its header, the list, the file's name.
    TPanel *listTitle = NewHeaderBar(Page, Prefix + QStringLiteral("ListTitle"), ListTitle);
    LayoutPage(Page, title, actions, {listTitle, List, FileName}, List);
}

TPanel *NewFileNamePanel(QWidget *Parent, const char *Name)
{
    auto *panel = new TPanel(Parent);
    panel->setObjectName(QLatin1String(Name));
    panel->SetBevel(TPanel::bvLowered);
    panel->SetAlignment(Qt::AlignLeft);
    panel->setFixedHeight(22);
    return panel;
}

bool InputStorableName(const QString &Caption, const QString &Prompt, QString &Value,
                       const QString &File)
{
    // Loops until the name passes or the user cancels; Value keeps what was typed, so the box
    // reopens with it. An empty message from UnstorableTextMessage means the name can be stored.
    for (;;) {
        if (!Dialogs().InputQuery(Caption, Prompt, Value))
            return false;
        const QString message =
            UnstorableTextMessage(QStringLiteral("Der Name „%1“").arg(Value), Value, File);
        if (message.isEmpty())
            return true;
        Dialogs().ShowMessage(message);
    }
}
