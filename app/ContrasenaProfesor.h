#pragma once

#include <QString>

// `Pulsaria2 --contrasena-profesor`, run by whoever administers the machine:
// asks on the terminal, twice and without echo, for the password that opens
// the class overview, and keeps its verifier in the working folder. Returns
// the process's exit code.
int ContrasenaProfesor(const QString& carpeta);
