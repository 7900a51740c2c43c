#include "bookings/ListPage.h"

#include "app/TPanel.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The look of the booking page: the tool bar's grey for the title bar, a
// light side column under a dark header, the status bar's light grey above
// the list.
const QColor titleColor(190, 190, 190);
const QColor columnColor(236, 236, 236);
const QColor actionsHeaderColor(128, 128, 128);
const QColor actionsHeaderText(255, 255, 255);
const QColor listHeaderColor(224, 224, 224);
constexpr int actionColumnWidth = 150;

// A bar whose caption starts TextLeft pixels in (TPanel adds two of its own).
TPanel *newBar(QWidget *parent, const QString &name, const QString &caption, const QColor &color,
               int height, int textLeft)
{
    auto *bar = new TPanel(parent);
    bar->setObjectName(name);
    bar->SetCaption(caption);
    bar->SetAlignment(Qt::AlignLeft);
    bar->SetColor(color);
    bar->setFixedHeight(height);
    bar->setContentsMargins(textLeft - 2, 0, 2, 0);
    return bar;
}

// ApplyFormFont sets a panel's face and size and keeps the style set here.
void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

void LayoutListPage(QWidget *Page, const QString &Prefix, const QString &Title,
                    const QList<QToolButton *> &Buttons, const QString &ListTitle, QWidget *List,
                    TPanel *FileName)
{
    TPanel *title = newBar(Page, Prefix + QStringLiteral("Title"), Title, titleColor, 30, 8);
    setBold(title);

    // The left column: its header, then the buttons from the top.
    auto *actions = new TPanel(Page);
    actions->setObjectName(Prefix + QStringLiteral("ActionColumn"));
    actions->SetColor(columnColor);
    actions->setFixedWidth(actionColumnWidth);
    TPanel *actionsHeader = newBar(actions, Prefix + QStringLiteral("Actions"), QStringLiteral("   Aktionen"),
                                   actionsHeaderColor, 22, 2);
    QPalette palette = actionsHeader->palette();
    palette.setColor(QPalette::WindowText, actionsHeaderText);
    actionsHeader->setPalette(palette);
    auto *column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(2);
    column->addWidget(actionsHeader);
    column->addSpacing(6);
    for (QToolButton *button : Buttons) {
        button->setParent(actions);
        column->addWidget(button);
    }
    column->addStretch(1);

    // The right column: its header, the list, the file's name.
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(newBar(Page, Prefix + QStringLiteral("ListTitle"), ListTitle, listHeaderColor, 24, 6));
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

QToolButton *NewActionButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // The list keeps the focus, and with it its selection's highlight.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(26);
    return button;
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
