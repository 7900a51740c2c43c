#include "app/TApplication.h"

#include "app/PlatformDialogs.h"
#include "data/Errors.h"

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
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
