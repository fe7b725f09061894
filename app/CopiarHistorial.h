#pragma once

#include <QString>

struct AjustesHistorial;

// "--copiar-historial": copies the working folder's Historial.db into the
// history on the school's server, as the setting names it; what was copied
// before is not copied again. Says what it did on the terminal; returns the
// program's exit status.
int CopiarHistorial(const QString& carpeta, const AjustesHistorial& ajustes);
