#pragma once

#include "registry/Resultado.h"

#include <QString>

// The working folder: where the student file and the archive of custom lines
// live, shared by every copy of the program that works on it.
namespace CarpetaTrabajo {

// The environment variable that names a working folder.
inline constexpr auto kVariable = "PULSARIA2_CARPETA";

// The machine's folder, used when neither the command line nor the
// environment names one.
QString Comun();

// The folder to work in: the one given on the command line, else the one in
// the environment, else the machine's; a relative name is taken from `actual`.
QString Elegir(const QString& opcion, const QString& entorno, const QString& actual);

// Makes the folder ready for a first start: creates it when missing and gives
// a new archive its count, Ultimop.dat holding 0. Fails, saying why, when the
// folder cannot be created or this user cannot write in it.
Resultado<void> Preparar(const QString& carpeta);

}  // namespace CarpetaTrabajo
