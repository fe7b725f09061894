#pragma once

#include <QString>

// `Pulsaria2 --nueva-contrasena N`, run in the working folder: shows student
// N, asks for confirmation and for the new password twice on the terminal
// (without echo), and gives the student a new verifier. For a student whose
// stored password cannot be checked. Returns the process's exit code.
int NuevaContrasena(const QString& carpeta, const QString& numero);
