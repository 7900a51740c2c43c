#pragma once

// Loads the toolkit's German texts (qtbase_de.qm from Qt's translations
// folder) into the application, so that standard buttons, the calendar and
// the toolkit's own dialogs read German. False when the file is missing;
// the program then runs with the toolkit's English texts.
bool LoadToolkitTranslation();
