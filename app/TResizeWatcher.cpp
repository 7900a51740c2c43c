/*
 * Filters the watched widget's events and calls the handler on each resize, passing every event
 * on.
 */
#include "app/TResizeWatcher.h"

#include "app/TApplication.h"

#include <QEvent>
#include <QWidget>

#include <utility>

TResizeWatcher::TResizeWatcher(QWidget *Watched, std::function<void()> OnResize)
    : QObject(Watched)
    , m_onResize(std::move(OnResize))
{
    Watched->installEventFilter(this);
}

bool TResizeWatcher::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Resize)
        Guarded(m_onResize);
    // Returns the base result, false, so the resize still reaches the widget itself.
    return QObject::eventFilter(Watched, Event);
}
