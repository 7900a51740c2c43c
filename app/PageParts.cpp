/*
 * Builds the common parts of a program page and lays them out. TPanel bars form the page title and
 * the section headers. An action column holds groups of tool buttons, and LayoutPage sets the
 * title above, the column on the left, and a stack of widgets on the right. Notebook pages carry a
 * "Caption" dynamic property, and lookups use it to find a page or to name the current one.
 */
#include "app/PageParts.h"

#include "app/TPanel.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace PageParts;

namespace {

// ApplyFormFont sets face and size and keeps the style set here.
void setBold(QWidget *Widget)
{
    QFont font = Widget->font();
    font.setBold(true);
    Widget->setFont(font);
}

void setTextColor(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::WindowText, Color);
    Widget->setPalette(palette);
}

} // namespace

TPanel *NewBar(QWidget *Parent, const QString &Name, const QColor &Color, int Height,
               const QString &Caption, int TextLeft)
{
    auto *bar = new TPanel(Parent);
    bar->setObjectName(Name);
    bar->SetColor(Color);
    bar->setFixedHeight(Height);
    // With an empty caption the bar has no text and its margins are left alone. With TextLeft 8,
    // the margins are 6 on the left and 2 on the right, which puts the text 8 pixels in.
    if (!Caption.isEmpty()) {
        bar->SetCaption(Caption);
        bar->SetAlignment(Qt::AlignLeft);
        // TPanel keeps two pixels of its own before the caption.
        bar->setContentsMargins(TextLeft - 2, 0, 2, 0);
    }
    return bar;
}

TPanel *NewHeaderBar(QWidget *Parent, const QString &Name, const QString &Caption, int TextLeft)
{
    TPanel *bar = NewBar(Parent, Name, HeaderColor, HeaderHeight, Caption, TextLeft);
    setBold(bar);
    return bar;
}

TPanel *NewTitleBar(QWidget *Parent, const QString &Name, const QString &Caption)
{
    TPanel *bar = NewBar(Parent, Name, TitleColor, TitleHeight, Caption, 8);
    setBold(bar);
    setTextColor(bar, TitleTextColor);
    return bar;
}

TPanel *NewTitleBar(QWidget *Parent, const QString &Name, QLabel *Label)
{
    // No caption is given, so NewBar leaves the margins alone; instead the layout's margin of 8
    // puts the label at the same 8 pixels the caption variant uses. Bold and colour go on the
    // label, since the label draws the text.
    TPanel *bar = NewBar(Parent, Name, TitleColor, TitleHeight);
    Label->setParent(bar);
    setBold(Label);
    setTextColor(Label, TitleTextColor);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(Label);
    return bar;
}

TPanel *NewActionColumn(QWidget *Parent, const QString &Name, const QString &HeaderName,
                        const QList<QList<QToolButton *>> &Groups)
{
    auto *column = new TPanel(Parent);
    column->setObjectName(Name);
    column->SetColor(ColumnColor);
    column->setFixedWidth(ActionColumnWidth);
    // TextLeft 2 gives a left margin of 0, and the leading blanks indent the caption.
    TPanel *header = NewHeaderBar(column, HeaderName, QStringLiteral("   Aktionen"), 2);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(2);
    layout->addWidget(header);
    for (qsizetype g = 0; g < Groups.size(); ++g) {
        // 6 pixels go above the first group and 10 between groups; within a group the buttons are
        // 2 apart, from the layout's spacing.
        layout->addSpacing(g == 0 ? 6 : 10);
        for (QToolButton *button : Groups.at(g)) {
            button->setParent(column);
            layout->addWidget(button);
        }
    }
    // The stretch below the last group keeps the buttons at the top of the column.
    layout->addStretch(1);
    return column;
}

void LayoutPage(QWidget *Page, QWidget *Title, QWidget *Actions, const QList<QWidget *> &Column,
                QWidget *Stretch)
{
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    for (QWidget *widget : Column) {
        widget->setParent(Page);
        // Only the widget equal to Stretch takes the spare height; when Stretch is null or not in
        // Column, no widget in the column grows.
        right->addWidget(widget, widget == Stretch ? 1 : 0);
    }

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Actions);
    // The action column keeps its fixed width and the right column takes the rest of the width.
    body->addLayout(right, 1);

    auto *page = new QVBoxLayout(Page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(Title);
    page->addLayout(body, 1);
}

QToolButton *NewActionButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // The page's list keeps the focus, and with it its selection's highlight.
    button->setFocusPolicy(Qt::NoFocus);
    // The button fills the column's width at a fixed height of 26.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(26);
    return button;
}

QToolButton *NewLinkButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    // ApplyFormFont gives tool buttons only a face and a size, so this underline survives it.
    font.setUnderline(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, LinkColor);
    button->setPalette(palette);
    return button;
}

QLabel *NewBoldLabel(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *label = new QLabel(Caption, Parent);
    label->setObjectName(QLatin1String(Name));
    setBold(label);
    return label;
}

QWidget *NewNotebookPage(QStackedWidget *Notebook, const char *Name, const QString &Caption)
{
    auto *page = new QWidget(Notebook);
    page->setObjectName(QLatin1String(Name));
    // FindNotebookPage and ActiveNotebookPageCaption find and name pages by this property.
    page->setProperty("Caption", Caption);
    Notebook->addWidget(page);
    return page;
}

QWidget *FindNotebookPage(const QStackedWidget *Notebook, const QString &Caption)
{
    // The first page whose caption matches exactly, with case counting; null when none matches.
    for (int i = 0; i < Notebook->count(); ++i)
        if (Notebook->widget(i)->property("Caption").toString() == Caption)
            return Notebook->widget(i);
    return nullptr;
}

QString ActiveNotebookPageCaption(const QStackedWidget *Notebook)
{
    const QWidget *page = Notebook->currentWidget();
    // An empty notebook has no current page and gives an empty caption.
    return page ? page->property("Caption").toString() : QString();
}
