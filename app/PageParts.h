#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QLabel;
class QStackedWidget;
class QToolButton;
class QWidget;
class TPanel;

// The parts the pages of the main window share, so that every page has the
// same look: a title bar across the page, a column of commands headed
// "   Aktionen" on the left, light headers above lists and grids.
namespace PageParts {

inline const QColor TitleColor(128, 128, 128);      // the page's title bar
inline const QColor TitleTextColor(255, 255, 255);
inline const QColor HeaderColor(224, 224, 224);     // headers above columns and lists
inline const QColor ColumnColor(236, 236, 236);     // the command column, the balance box
inline const QColor LinkColor(0, 0, 255);
constexpr int TitleHeight = 30;
constexpr int HeaderHeight = 24;
constexpr int ActionColumnWidth = 150;

} // namespace PageParts

// A bar filled with Color; Caption, when given, starts TextLeft pixels in.
TPanel *NewBar(QWidget *Parent, const QString &Name, const QColor &Color, int Height,
               const QString &Caption = QString(), int TextLeft = 6);

// A header above a column, a list or a grid: Caption in bold on light grey.
TPanel *NewHeaderBar(QWidget *Parent, const QString &Name, const QString &Caption, int TextLeft = 6);

// The page's title bar, bold and white on grey: its own Caption, or the
// text of Label (for pages whose title is a label of its own).
TPanel *NewTitleBar(QWidget *Parent, const QString &Name, const QString &Caption);
TPanel *NewTitleBar(QWidget *Parent, const QString &Name, QLabel *Label);

// The command column, under its header HeaderName "   Aktionen": the groups
// of buttons from the top, a small gap between groups.
TPanel *NewActionColumn(QWidget *Parent, const QString &Name, const QString &HeaderName,
                        const QList<QList<QToolButton *>> &Groups);

// Lays out a page: Title across the top, below it Actions on the left and
// Column on the right, its widgets from the top, Stretch taking the height
// the others leave.
void LayoutPage(QWidget *Page, QWidget *Title, QWidget *Actions, const QList<QWidget *> &Column,
                QWidget *Stretch);

// A flat command button of the command column.
QToolButton *NewActionButton(QWidget *Parent, const char *Name, const QString &Caption);

// A button that looks like a link ("Anderen Zeitraum wählen...").
QToolButton *NewLinkButton(QWidget *Parent, const char *Name, const QString &Caption);

// A label in bold (ApplyFormFont keeps a label's style).
QLabel *NewBoldLabel(QWidget *Parent, const char *Name, const QString &Caption);

// A page of a notebook without tabs, known by its Caption as the toolkit's
// notebook pages are; the pages are switched by their captions.
QWidget *NewNotebookPage(QStackedWidget *Notebook, const char *Name, const QString &Caption);
// The page with that Caption, or nullptr.
QWidget *FindNotebookPage(const QStackedWidget *Notebook, const QString &Caption);
// The Caption of the page shown; empty when there is none.
QString ActiveNotebookPageCaption(const QStackedWidget *Notebook);
