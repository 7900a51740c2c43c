#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a handler, Guarded, whenever a widget changes its size. Owned by the
// widget it watches.
class TResizeWatcher : public QObject
{
public:
    TResizeWatcher(QWidget *Watched, std::function<void()> OnResize);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::function<void()> m_onResize;
};
