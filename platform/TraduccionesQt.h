#pragma once

#include <QString>

class QCoreApplication;

// Qt draws some dialogs itself (printer, page setup, file chooser, the
// standard buttons of a message box, a text box's context menu). The program
// speaks Spanish whatever the user's locale, so Qt's own Spanish catalogue is
// installed at start. Without it the dialogs stay in English and nothing is
// said: it is cosmetic.
//
// Returns whether the catalogue was found and installed. `carpeta` is where
// Qt's translations live; empty means Qt's own translations folder.
bool CargarTraduccionesQt(QCoreApplication& aplicacion, const QString& carpeta = QString());
