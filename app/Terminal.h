#pragma once

#include <QString>

// The terminal of the administrator's command-line tasks.
namespace terminal {

// Writes the text on the standard output at once.
void Escribir(const QString& texto);

// One line of the standard input without its line end; with echo off when
// asked and the input is a terminal. Empty at the end of the input.
QString LeerLinea(bool sinEco);

}  // namespace terminal
