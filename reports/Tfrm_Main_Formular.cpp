// The main window's menu "Formulare": the viewer of the tax form's pages.

#include "app/Tfrm_Main.h"

#include "app/PlatformDialogs.h"
#include "app/TApplication.h"
#include "app/Utils.h"
#include "reports/TFileListBox.h"
#include "reports/Tf_formular.h"

#include <QAction>

#include <memory>

void Tfrm_Main::BindFormularCommands()
{
    Bind(MenuItem5, &QAction::triggered, this, &Tfrm_Main::MenuItem5Click);
}

void Tfrm_Main::MenuItem5Click()
{
    // The pages lie in the resources folder; without them the list and the
    // picture stay empty, and nothing is said.
    const auto f_formular = std::make_unique<Tf_formular>(this);
    f_formular->flb->SetDirectory(ResourcesDir);
    f_formular->flb->SetMask(QStringLiteral("EUR2010*.jpg"));
    f_formular->flb->UpdateFileList();
    Dialogs().ShowModal(f_formular.get());
}
