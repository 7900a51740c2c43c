#include "app/Tfrm_Main.h"

#include "reports/Tf_Export.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"

#include <QAction>

#include <memory>

void Tfrm_Main::BindExportCommands()
{
    Bind(Exportieren1, &QAction::triggered, this, &Tfrm_Main::Exportieren1Click);
}

void Tfrm_Main::Exportieren1Click()
{
    // The dialog does the export itself; its result is of no further use.
    const auto f_Export = std::make_unique<Tf_Export>(this);
    Dialogs().ShowModal(f_Export.get());
}
