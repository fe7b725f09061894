/*
 * Runs the terminal dialogue that sets the teachers' password of a working folder. The password is
 * typed twice without echo, checked by NoValida after the first typing, and handed to
 * ClaveProfesor::Poner once both typings match. Refusals and a failed Poner leave through Fallar
 * with exit status 1.
 */
#include "app/ContrasenaProfesor.h"

#include "app/Terminal.h"
#include "registry/ClaveProfesor.h"

#include <QDir>

namespace {

int Fallar(const QString& texto) {
    terminal::Escribir(texto + QStringLiteral("\nNo se ha cambiado nada.\n"));
    return 1;
}

}  // namespace

int ContrasenaProfesor(const QString& carpeta) {
    const ClaveProfesor profesor(carpeta);
    const Resultado<bool> puesta = profesor.Puesta();
    terminal::Escribir(QStringLiteral("Carpeta de trabajo: %1\n").arg(QDir::toNativeSeparators(carpeta)));
    // An error while reading counts as no password yet. This affects the wording alone: the
    // questions and Poner run either way.
    const bool habia = puesta && *puesta;
    if (habia) terminal::Escribir(QStringLiteral("Ya hay una contraseña del profesorado; se cambiará.\n"));
    terminal::Escribir(QStringLiteral("Contraseña del profesorado (de 1 a %1 caracteres; no se ve al escribirla): ")
                           .arg(ClaveProfesor::kMaximo));
    QString clave = terminal::LeerLinea(true);
    if (const QString motivo = ClaveProfesor::NoValida(clave); !motivo.isEmpty()) {
        clave.fill(QLatin1Char(' '));
        return Fallar(motivo);
    }
    terminal::Escribir(QStringLiteral("Escríbela otra vez: "));
    QString repetida = terminal::LeerLinea(true);
    // Compared before repetida is overwritten with blanks; the result has to be kept, since the
    // two strings differ afterwards.
    const bool iguales = clave == repetida;
    repetida.fill(QLatin1Char(' '));
    if (!iguales) {
        clave.fill(QLatin1Char(' '));
        return Fallar(QStringLiteral("Las dos contraseñas no coinciden."));
    }
    const Resultado<void> guardada = profesor.Poner(clave);
    clave.fill(QLatin1Char(' '));
    if (!guardada) return Fallar(guardada.Error());
    terminal::Escribir(habia ? QStringLiteral("Hecho: se ha cambiado la contraseña del profesorado; la anterior ya "
                                              "no abre el resumen de la clase, y esta sí.\n")
                             : QStringLiteral("Hecho: el resumen de la clase se abre ya con esta contraseña.\n"));
    return 0;
}
