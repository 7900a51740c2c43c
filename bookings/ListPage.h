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

// The input box for a name that goes into the list's file (File: "die
// Kategoriedatei"): a name holding characters that the file cannot hold is
// refused with a message naming them, and the box opens again with the
// name as typed, until it can be stored or the user cancels. The answer of
// the input box: true on OK, with Value holding the name.
bool InputStorableName(const QString &Caption, const QString &Prompt, QString &Value,
                       const QString &File);
