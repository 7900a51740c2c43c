#include "app/FormFont.h"

#include "app/TPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with one component of each kind, all starting from a bold serif
// font so that every change shows.
struct Window
{
    Window()
    {
        QFont start(QStringLiteral("DejaVu Serif"), 14);
        start.setBold(true);
        start.setItalic(true);
        root.setFont(start);
        auto *layout = new QVBoxLayout(&root);
        auto add = [layout](auto *widget, int offset = 0) {
            if (offset)
                widget->setProperty("HelpContext", offset);
            layout->addWidget(widget);
            return widget;
        };
        lbType = add(new QLabel("Neue Ausgabe"), 4);
        label = add(new QLabel("Datum"));
        edit = add(new QLineEdit);
        combo = add(new QComboBox);
        combo->setEditable(true);
        memo = add(new QPlainTextEdit);
        notebook = add(new QStackedWidget);
        date = add(new QDateEdit);
        tree = add(new QTreeWidget);
        grid = add(new QTableWidget(2, 2));
        toolBar = add(new QToolBar, 2);
        toolBar->addAction("Übernehmen");
        speed = add(new QToolButton);
        button = add(new QPushButton("OK"));
        panel = add(new TPanel, 1);
        check = add(new QCheckBox("Aktiv"));
        list = add(new QListWidget);
        spin = add(new QSpinBox);
        group = add(new QGroupBox("Gruppe"));
        inGroup = new QLineEdit(group);
        onPage = new QLabel("auf der Seite", new QWidget(notebook));
        notebook->addWidget(onPage->parentWidget());
        dialog = new QDialog(&root);
        inDialog = new QLineEdit(dialog);
        // The grid's titles start in a face of their own.
        grid->horizontalHeader()->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
    }

    QWidget root;
    QLabel *lbType, *label, *onPage;
    QLineEdit *edit, *inGroup, *inDialog;
    QComboBox *combo;
    QPlainTextEdit *memo;
    QStackedWidget *notebook;
    QDateEdit *date;
    QTreeWidget *tree;
    QTableWidget *grid;
    QToolBar *toolBar;
    QToolButton *speed;
    QPushButton *button;
    TPanel *panel;
    QCheckBox *check;
    QListWidget *list;
    QSpinBox *spin;
    QGroupBox *group;
    QDialog *dialog;
};

void expectFont(const QWidget *w, const QString &family, int size, bool bold, const char *what)
{
    EXPECT_EQ(w->font().family(), family) << what;
    EXPECT_EQ(w->font().pointSize(), size) << what;
    EXPECT_EQ(w->font().bold(), bold) << what;
}

} // namespace

// The default face: Arial at 8 points plus the offset, plain where the kind
// takes the style, the style kept where it does not.
TEST(ApplyFormFont, DefaultFaceAndSizes)
{
    Window w;
    const QFont dialogFont = w.inDialog->font();
    ApplyFormFont(&w.root, false, QString());
    const QString arial = QStringLiteral("Arial");

    expectFont(w.lbType, arial, 12, true, "label with offset 4 (style kept)");
    expectFont(w.label, arial, 8, true, "label");
    expectFont(w.edit, arial, 8, false, "edit");
    EXPECT_FALSE(w.edit->font().italic());
    expectFont(w.combo, arial, 8, false, "combo");
    expectFont(w.memo, arial, 8, false, "multi-line edit");
    expectFont(w.notebook, arial, 8, false, "notebook");
    expectFont(w.date, arial, 8, false, "date edit");
    expectFont(w.tree, arial, 8, false, "tree");
    expectFont(w.grid, arial, 8, false, "grid cells");
    // The title row: the grid's size and plain style, its own face.
    expectFont(w.grid->horizontalHeader(), "DejaVu Sans Mono", 8, false, "grid titles");
    expectFont(w.toolBar, arial, 10, true, "tool bar with offset 2");
    expectFont(w.speed, arial, 8, true, "speed button");
    expectFont(w.button, arial, 8, true, "push button");
    expectFont(w.panel, arial, 9, true, "panel with offset 1");
    expectFont(w.check, arial, 8, true, "check box");
    expectFont(w.list, arial, 8, true, "list box");
    expectFont(w.spin, arial, 8, true, "spin edit");
    expectFont(w.inGroup, arial, 8, false, "edit in a group box");
    // The page took the notebook's plain style, and the label on it the page's.
    expectFont(w.onPage, arial, 8, false, "label on a page");

    // Kinds that keep their fonts, and the tool bar's own button, which
    // follows the tool bar.
    expectFont(w.group, "DejaVu Serif", 14, true, "group box");
    expectFont(&w.root, "DejaVu Serif", 14, true, "the window itself");
    expectFont(w.toolBar->widgetForAction(w.toolBar->actions().first()), arial, 10, true, "tool bar button");
    // Another window is no component.
    EXPECT_EQ(w.inDialog->font(), dialogFont);
}

// The name counts up to the first '[', its blank kept; only the kinds that
// take the name get it, and Bold reaches only the kinds that take the style.
TEST(ApplyFormFont, NamedFaceAndBold)
{
    Window w;
    ApplyFormFont(&w.root, true, QStringLiteral("DejaVu Sans [Book]"));
    const QString face = QStringLiteral("DejaVu Sans ");

    expectFont(w.edit, face, 8, true, "edit");
    expectFont(w.combo, face, 8, true, "combo");
    expectFont(w.grid, face, 8, true, "grid cells");
    expectFont(w.grid->horizontalHeader(), "DejaVu Sans Mono", 8, true, "grid titles");
    expectFont(w.panel, face, 9, true, "panel");
    expectFont(w.list, face, 8, true, "list box");
    expectFont(w.label, "Arial", 8, true, "label");
    expectFont(w.spin, "Arial", 8, true, "spin edit");

    // The inner line edits of composite controls follow their control.
    EXPECT_EQ(w.spin->findChild<QLineEdit *>()->font().family(), "Arial");
    EXPECT_EQ(w.combo->lineEdit()->font().family(), face);
    EXPECT_EQ(w.date->findChild<QLineEdit *>()->font().family(), face);
}
