#include "app/TApplication.h"

#include "app/PlatformDialogs.h"
#include "app/Translation.h"
#include "app/Utils.h"
#include "data/Errors.h"
#include "data/Globals.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QIcon>

namespace {

// Every drop-down list that holds more items than it shows has a vertical
// scroll bar. Qt turns it off for good in a read-only combo whose style
// opens such a combo as a menu of every item, also when the combo is then
// shown as a list of a few rows; the policy is set again whenever a list
// opens.
class ComboListScrollBars : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *list = qobject_cast<QAbstractItemView *>(watched);
            if (list && list->window() != list && qobject_cast<QComboBox *>(list->window()->parentWidget()))
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        return false;
    }
};

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    installEventFilter(new ComboListScrollBars(this));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

void TApplication::ShowException(const std::exception &error)
{
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        Dialogs().ErrorBox(appError->message());
    else
        Dialogs().ErrorBox(QString::fromLocal8Bit(error.what()));
}

void TApplication::ShowCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        Dialogs().ErrorBox(QStringLiteral("Unbekannter Fehler."));
    }
}

void TApplication::PrepareProgram()
{
    LoadToolkitTranslation();
    // InitGlobals uses the folders InitUtils computes.
    InitUtils();
    InitGlobals();

    setWindowIcon(QIcon(QStringLiteral(":/icons/quittoria.png")));
    // The application title, as the message boxes show it. Set as the
    // application's name: a display name would be appended to every window
    // caption ("... - Quittoria.qto — Quittoria 2011").
    setApplicationName(QStringLiteral("Quittoria 2011"));
}
