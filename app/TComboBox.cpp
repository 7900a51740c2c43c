#include "app/TComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Qt's list takes a chosen item only after it has closed: Enter and the
    // mouse release on an item close the list and then select. Filters run
    // last installed first, so these see the choice before the list acts
    // on it, and hidePopup makes it the combo's item before it closes up.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

bool TComboBox::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *list = view();
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel: {
        // Only the input being handled chooses: a release the list ignores
        // (the one of the click that opened it) leaves no choice behind.
        m_chosen = -1;
        QModelIndex chosen;
        if (watched == list && event->type() != QEvent::MouseButtonRelease) {
            const auto *key = dynamic_cast<QKeyEvent *>(event);
            if (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
                chosen = list->currentIndex();
        } else if (watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                chosen = list->indexAt(mouse->position().toPoint());
        }
        if (chosen.isValid() && chosen.flags().testFlag(Qt::ItemIsEnabled))
            m_chosen = chosen.row();
        break;
    }
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

void TComboBox::hidePopup()
{
    // The toolkit also hides a list that is not open (while the combo is
    // taken apart, for one); only a list that was open closes up.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (!wasOpen)
        return;
    if (m_chosen >= 0)
        setCurrentIndex(m_chosen);
    m_chosen = -1;
    emit CloseUp();
    // The list selects its current item after this; a handler that chose
    // another item (Cancel in a dialog it opened) keeps its choice.
    view()->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
}
