#pragma once

#include <QString>

class QMenu;
class QWidget;

// Gives a window's own components the common font: the face FontName
// ("Arial" when empty; only the text before a '[' counts, untrimmed), the
// size FontSize plus the component's size offset, bold when Bold is set.
//
// The size offset of a component is its dynamic property "HelpContext"
// (an integer; 0 when not set).
//
// The window's own components are the widgets its code placed in it, not
// the inner parts of composite widgets: the line edit of a combo or spin
// box, the viewport, scroll bars and headers of an item view, the tab bar of
// a tab widget, the buttons a tool bar makes for its actions.
//
// Kinds of component, in the order they are tested, and the Qt classes that
// play them:
//   single-line edit   QLineEdit                 name, style, size
//   combo box          QComboBox                 name, style, size
//   multi-line edit    QPlainTextEdit, QTextEdit name, style, size
//   notebook           QTabWidget, QStackedWidget name, style, size
//   date edit          QDateTimeEdit (QDateEdit) name, style, size
//   tree view          QTreeView                 name, style, size
//   string grid        QTableView                the view's font gets name,
//                      style and size; its headers (the title rows) style
//                      and size and keep their face
//   tool bar           QToolBar                  "Arial", size
//   label              QLabel                    "Arial", size
//   speed button       QToolButton               "Arial", size
//   push button        QPushButton (with or without a picture) "Arial", size
//   panel              QFrame that is none of the kinds here (QLabel, item
//                      views, QStackedWidget, QSplitter and other scroll
//                      areas are not panels)       name, size
//   radio button       QRadioButton              "Arial", size
//   check box          QCheckBox                 "Arial", size
//   check list box     QListView (QListWidget)   name, size
//   list box           QListView (QListWidget)   name, size
//                      Qt has no class of its own for a check list: it is a
//                      list view whose items carry check marks. Both kinds
//                      get the same font, so they need not be told apart.
//   spin edit          QSpinBox, QDoubleSpinBox  "Arial", size
//   header control     QHeaderView of its own    "Arial", size
// "Arial" and "not changed" style are fixed by the kind, whatever FontName
// and Bold say. Every other kind (the window itself, group boxes, plain
// container widgets, scroll areas, menus, a tool bar's own buttons) keeps
// its font; children that keep theirs follow their parent's as Qt
// propagates fonts.
void ApplyFormFont(QWidget *Window, bool Bold, const QString &FontName);

// Shows Menu at Control's left edge, at its bottom edge, or one pixel above
// its top edge when Above is set.
void PopupAtControl(QWidget *Control, QMenu *Menu, bool Above);
