#include "app/TComboBox.h"

#include <QAbstractItemView>

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void TComboBox::hidePopup()
{
    // The toolkit also hides a list that is not open (while the combo is
    // taken apart, for one); only a list that was open closes up.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        emit CloseUp();
}
