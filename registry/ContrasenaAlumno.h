#pragma once

#include "registry/FichaAlumno.h"
#include "registry/Resultado.h"

#include <QString>

// A student's new password set by someone else (the teacher in the class
// overview, the administrator with `--nueva-contrasena`): one path for both.
namespace ContrasenaAlumno {

constexpr int kMaximo = 8;  // as the student list's password box

// Why a password cannot be a student's (1 to 8 characters the program can
// keep), in Spanish; empty when it can.
QString NoValida(const QString& clave);

// Checks both typings and gives record n a verifier of `clave`. `leida` is the
// record as read when the student was chosen: refused when record n no longer
// holds that student. Success: the sentence of what changed (and that nothing
// else did); failure: why, ending with "No se ha cambiado nada.".
Resultado<QString> Cambiar(const QString& carpeta, int n, const FichaAlumno& leida, const QString& clave,
                           const QString& repetida);

}  // namespace ContrasenaAlumno
