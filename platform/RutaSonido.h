#pragma once

#include <QString>

// Where a sound file is read from: the working folder first, so that a school
// can put its own sounds there, then the folder the sounds were installed in.
QString RutaSonido(const QString& carpeta, const QString& archivo);
QString RutaSonido(const QString& carpeta, const QString& instalados, const QString& archivo);

// The installed sounds: beside the program's folder as it was installed
// (share/pulsaria2/sonidos next to bin/), else at the configured prefix.
QString CarpetaSonidosInstalados();
