#include "app/PlatformDialogs.h"

#include <QtGlobal>

PlatformDialogs::~PlatformDialogs() = default;

static PlatformDialogs *g_dialogs = nullptr;

PlatformDialogs &Dialogs()
{
    Q_ASSERT_X(g_dialogs, "Dialogs", "no platform dialogs installed");
    return *g_dialogs;
}

PlatformDialogs *SetDialogs(PlatformDialogs *dialogs)
{
    PlatformDialogs *before = g_dialogs;
    g_dialogs = dialogs;
    return before;
}
