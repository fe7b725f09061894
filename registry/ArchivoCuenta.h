#pragma once

#include "registry/Resultado.h"

#include <QJsonArray>
#include <QString>

// Small files of this account (not of the shared working folder, which may be
// what failed) that keep what waits to be written there: a JSON list, one
// file per working folder, readable by the account alone.
namespace ArchivoCuenta {

// "<prefijo>-<16 hex of the folder's path hash>.json" under the account's
// own data folder.
QString RutaPara(const QString& prefijo, const QString& carpeta);
// The list in the file; none when there is no file. A file that is not such
// a list is reported as damaged, naming `contenido` ("los resultados que
// faltaban por guardar en el historial"), and left as it is.
Resultado<QJsonArray> Leer(const QString& ruta, qint64 maximo, const QString& contenido);
// Replaces the file with the list, or removes it when the list is empty.
Resultado<void> Grabar(const QString& ruta, const QJsonArray& lista);

}  // namespace ArchivoCuenta
