/*
 * Sets a new student password chosen by someone else. NoValida screens the text, then Cambiar
 * compares both typings, starts the crypto library and leaves the write to ArchivoAlumnos. A
 * refusal at any step returns at once through Fallar, so later steps don't run.
 */
#include "registry/ContrasenaAlumno.h"

#include "platform/cp1252.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/Verificadores.h"

namespace ContrasenaAlumno {

namespace {
const QString kNada = QStringLiteral("No se ha cambiado nada.");
Fallo Fallar(const QString& motivo) { return Fallo{motivo + QLatin1Char(' ') + kNada}; }
}  // namespace

QString NoValida(const QString& clave) {
    if (clave.isEmpty()) return QStringLiteral("La contraseña no puede estar vacía.");
    if (clave.size() > kMaximo)
        return QStringLiteral("La contraseña no puede tener más de %1 caracteres.").arg(kMaximo);
    // Control characters need their own test: a tab (0x09) is refused whether or not the code page
    // can represent it.
    for (QChar c : clave)
        if (!cp1252::Representable(c) || c.unicode() < 0x20)
            // Never the character itself: a message is read aloud by a screen reader.
            return QStringLiteral("La contraseña tiene un carácter que el programa no admite: usa letras, cifras "
                                  "y signos del teclado.");
    return {};
}

Resultado<QString> Cambiar(const QString& carpeta, int n, const FichaAlumno& leida, const QString& clave,
                           const QString& repetida) {
    if (const QString motivo = NoValida(clave); !motivo.isEmpty()) return Fallar(motivo);
    if (clave != repetida) return Fallar(QStringLiteral("Las dos contraseñas no coinciden."));
    // Comes before the write because PonerContrasena needs a verifier of the password.
    if (!Verificadores::Preparar()) return Fallar(QStringLiteral("No se puede usar la biblioteca de cifrado."));
    // `leida` goes along so that a record number now holding someone else is refused.
    if (const auto r = ArchivoAlumnos(carpeta).PonerContrasena(n, leida, clave); !r) return Fallar(r.Error());
    // Stored names carry the blanks that fill their fields, so they are trimmed before entering
    // the sentence.
    return QStringLiteral("Se ha cambiado la contraseña de %1 %2 (alumno número %3): ya puede entrar con la nueva. "
                          "Nada más ha cambiado: sus datos, su progreso y sus resultados siguen como estaban.")
        .arg(FichaAlumno::SinBlancos(leida.FNombre), FichaAlumno::SinBlancos(leida.FApellidos))
        .arg(n);
}

}  // namespace ContrasenaAlumno
