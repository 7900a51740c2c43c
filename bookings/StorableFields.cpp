/*
 * Walks the fields in the order given and skips each disabled one; at the first text
 * UnstorableFieldMessage rejects, it shows that message, focuses the field and returns false.
 */
#include "bookings/StorableFields.h"

#include "app/PlatformDialogs.h"
#include "data/Win1252.h"

#include <QWidget>

bool CheckStorableFields(std::initializer_list<TStorableField> Fields)
{
    for (const TStorableField &field : Fields) {
        if (!field.Field->isEnabled())
            continue;
        const QString message = UnstorableFieldMessage(field.Name, field.Text);
        if (!message.isEmpty()) {
            Dialogs().ShowMessage(message);
            field.Field->setFocus();
            return false;
        }
    }
    return true;
}
