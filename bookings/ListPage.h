#pragma once

#include <QList>
#include <QString>

class QToolButton;
class QWidget;
class TPanel;

// The layout the category and the payee page share:
//
//   +--------------------------------------------------+
//   | Title (title bar)                                |
//   +--------------+-----------------------------------+
//   |    Aktionen  |  ListTitle                        |
//   | button       | List                              |
//   | button       |                                   |
//   | ...          +-----------------------------------+
//   |              | FileName                          |
//   +--------------+-----------------------------------+
//
// The bars and headers are TPanels named Prefix + "Title", Prefix +
// "Actions" and Prefix + "ListTitle".
void LayoutListPage(QWidget *Page, const QString &Prefix, const QString &Title,
                    const QList<QToolButton *> &Buttons, const QString &ListTitle, QWidget *List,
                    TPanel *FileName);

// The panel under a page's list that names the list's file.
TPanel *NewFileNamePanel(QWidget *Parent, const char *Name);
