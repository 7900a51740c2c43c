#include "bookings/ListPage.h"

#include "app/PageParts.h"
#include "app/TPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

void LayoutListPage(QWidget *Page, const QString &Prefix, const QString &Title,
                    const QList<QToolButton *> &Buttons, const QString &ListTitle, QWidget *List,
                    TPanel *FileName)
{
    TPanel *title = NewTitleBar(Page, Prefix + QStringLiteral("Title"), Title);
    TPanel *actions = NewActionColumn(Page, Prefix + QStringLiteral("ActionColumn"),
                                      Prefix + QStringLiteral("Actions"), {Buttons});

    // The right column: its header, the list, the file's name.
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(NewHeaderBar(Page, Prefix + QStringLiteral("ListTitle"), ListTitle));
    List->setParent(Page);
    right->addWidget(List, 1);
    FileName->setParent(Page);
    right->addWidget(FileName);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(actions);
    body->addLayout(right, 1);

    auto *page = new QVBoxLayout(Page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title);
    page->addLayout(body, 1);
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
