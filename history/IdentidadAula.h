#pragma once

#include "registry/Resultado.h"

#include <QString>

// The classroom a working folder is on a school's server when the setting
// gives no `aula=`: an identity made once for the folder and kept in it
// (Aula.id, one line), so every copy that works in the folder, on this
// machine or over the network, finds the same classroom, and two rooms whose
// folders carry the same name never share students.
//
// A new identity is the folder's name and eight random hexadecimal digits
// ("pulsaria2-3f9a1c2e"). A folder that already holds students when its
// identity is first made keeps the folder's name alone, which is what earlier
// versions called its classroom, so its results on the server are still found.
namespace IdentidadAula {

inline const QString NombreArchivo = QStringLiteral("Aula.id");

// The folder's identity; made under the folder's lock when the file is
// missing, so two copies starting at once never make two. A damaged file is
// reported and never overwritten.
Resultado<QString> Obtener(const QString& carpeta);

}  // namespace IdentidadAula
