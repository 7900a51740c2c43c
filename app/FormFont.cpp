#include "app/FormFont.h"

#include "app/Utils.h"
#include "app/UtilsDisplay.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QWidgetAction>

namespace {

template <typename T>
bool is(const QWidget *w)
{
    return qobject_cast<const T *>(w) != nullptr;
}

// Widgets whose children are all inner parts.
bool isComposite(const QWidget *w)
{
    return is<QComboBox>(w) || is<QAbstractSpinBox>(w) || is<QAbstractScrollArea>(w)
           || is<QLineEdit>(w) || is<QAbstractButton>(w) || is<QMenu>(w) || is<QMenuBar>(w)
           || is<QCalendarWidget>(w) || is<QTabBar>(w) || is<QAbstractSlider>(w)
           || is<QProgressBar>(w) || is<QLabel>(w);
}

// The components placed in W by the program, in creation order, each
// followed by its own.
void collectComponents(QWidget *w, QList<QWidget *> &components)
{
    QList<QWidget *> children;
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            children << tabs->widget(i);
    } else if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
        // The scroll box's content widget only carries what was placed in it.
        if (QWidget *content = scroll->widget())
            collectComponents(content, components);
        return;
    } else if (isComposite(w)) {
        return;
    } else if (auto *bar = qobject_cast<QToolBar *>(w)) {
        // Widgets added to a tool bar; the buttons it made for its actions
        // and its extension button are its own.
        for (QAction *action : bar->actions())
            if (auto *widgetAction = qobject_cast<QWidgetAction *>(action))
                if (QWidget *widget = widgetAction->defaultWidget())
                    children << widget;
    } else {
        for (QObject *child : w->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // Windows of their own (dialogs with this window as parent) are
            // no components; "qt_" names mark the toolkit's inner widgets.
            if (!widget || widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            if (is<QStatusBar>(w) && is<QSizeGrip>(widget))
                continue;
            children << widget;
        }
    }
    for (QWidget *child : children) {
        components << child;
        collectComponents(child, components);
    }
}

bool isPanel(const QWidget *w)
{
    return is<QFrame>(w) && !is<QLabel>(w) && !is<QAbstractScrollArea>(w) && !is<QStackedWidget>(w)
           && !is<QSplitter>(w) && !is<QToolBox>(w) && !is<QLCDNumber>(w);
}

struct FontRule
{
    QString name;
    bool bold;
};

void setStyle(QFont &font, bool bold)
{
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

// Face, style and size.
void setFull(QWidget *w, const FontRule &rule, int size)
{
    QFont font = w->font();
    font.setFamily(rule.name);
    setStyle(font, rule.bold);
    font.setPointSize(size);
    w->setFont(font);
}

// Face and size; the style stays.
void setFaceAndSize(QWidget *w, const QString &face, int size)
{
    QFont font = w->font();
    font.setFamily(face);
    font.setPointSize(size);
    w->setFont(font);
}

void applyTo(QWidget *w, const FontRule &rule)
{
    const QString arial = QStringLiteral("Arial");
    const int size = FontSize + w->property("HelpContext").toInt();

    // TDateTextEdit, the program's date edit, is known by its class name;
    // its inner line edit takes the font from it.
    if (is<QLineEdit>(w) || is<QComboBox>(w) || is<QPlainTextEdit>(w) || is<QTextEdit>(w)
        || is<QTabWidget>(w) || is<QStackedWidget>(w) || is<QDateTimeEdit>(w)
        || w->inherits("TDateTextEdit") || is<QTreeView>(w)) {
        setFull(w, rule, size);
    } else if (auto *grid = qobject_cast<QTableView *>(w)) {
        // The title rows keep their face: their fonts are taken before the
        // view's font would reach them, and set explicitly.
        QHeaderView *const headers[] = {grid->horizontalHeader(), grid->verticalHeader()};
        QFont titleFonts[2];
        for (int i = 0; i < 2; ++i)
            titleFonts[i] = headers[i]->font();
        setFull(grid, rule, size);
        for (int i = 0; i < 2; ++i) {
            setStyle(titleFonts[i], rule.bold);
            titleFonts[i].setPointSize(size);
            headers[i]->setFont(titleFonts[i]);
        }
    } else if (is<QToolBar>(w) || is<QLabel>(w) || is<QToolButton>(w) || is<QPushButton>(w)
               || is<QRadioButton>(w) || is<QCheckBox>(w) || is<QSpinBox>(w)
               || is<QDoubleSpinBox>(w) || is<QHeaderView>(w)) {
        setFaceAndSize(w, arial, size);
    } else if (isPanel(w) || is<QListView>(w)) {
        // Panels, check list boxes and list boxes alike: the face and the
        // size, the style stays.
        setFaceAndSize(w, rule.name, size);
    }
}

} // namespace

void ApplyFormFont(QWidget *Window, bool Bold, const QString &FontName)
{
    QString name = FontName.isEmpty() ? QStringLiteral("Arial") : FontName;
    if (name.contains(QLatin1Char('[')))
        name = GetToken(QLatin1Char('['), name, 1);
    const FontRule rule{name, Bold};

    QList<QWidget *> components;
    collectComponents(Window, components);
    for (QWidget *component : components)
        applyTo(component, rule);
}

void PopupAtControl(QWidget *Control, QMenu *Menu, bool Above)
{
    Menu->popup(Control->mapToGlobal(QPoint(0, Above ? -1 : Control->height())));
}
