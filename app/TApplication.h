#pragma once

#include <QApplication>
#include <QObject>

#include <exception>
#include <utility>

// The application object. A failure that escapes an event handler (an
// AppError, or any other exception) ends only that action: it is shown in
// the default error box and the event loop goes on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows a caught failure in the default error box; for code that runs
    // outside an event handler (the main window's creation).
    static void ShowException(const std::exception &error);
    static void ShowCurrentException();

    // Everything the program needs before its main window: the toolkit's
    // German texts, the folders, the shared state, the icon and the title.
    // The platform dialogs must be set (SetDialogs) before.
    void PrepareProgram();
};

// Runs a handler. A failure it raises is shown in the error box and ends
// only this action. Catching here, at the handler, keeps the failure from
// unwinding through the toolkit's own frames.
template <typename Handler>
void Guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        TApplication::ShowCurrentException();
    }
}

// connect() for the program's handlers: the handler runs Guarded. Handlers
// take no arguments (the signal's arguments are dropped); a handler that
// needs them is a lambda that calls Guarded itself.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection Bind(Sender *sender, Signal signal, Receiver *receiver,
                             void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { Guarded([&] { (receiver->*handler)(); }); });
}

template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection Bind(Sender *sender, Signal signal, QObject *context, Functor functor)
{
    return QObject::connect(sender, signal, context,
                            [functor]() mutable { Guarded(functor); });
}
