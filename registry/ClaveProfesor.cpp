/*
 * Keeps a verifier made from the teacher's password in a file of the working folder, and sets,
 * checks and changes it. Puesta and Comprobar both go through Leer, which tells a missing file (an
 * empty verifier) from an unusable one (a Fallo). Cambiar runs Comprobar, then NoValida, then
 * Poner, so nothing is written before the current password has matched. These methods read the
 * file anew at each call, so a password set by another copy of the program counts at once.
 */
#include "registry/ClaveProfesor.h"

#include "platform/EscrituraSegura.h"
#include "platform/cp1252.h"
#include "registry/Verificadores.h"

#include <QDir>
#include <QRegularExpression>

namespace {

using EscrituraSegura::Lectura;

// A verifier is well under this; anything longer is not ours.
constexpr qint64 kTamanoMaximo = 512;

// A word of a shell command, quoted when it needs it.
QString ParaTerminal(const QString& palabra) {
    // Anything outside this plain set, such as a space or an accented letter, sends the word on to
    // be quoted.
    static const QRegularExpression llana(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (llana.match(palabra).hasMatch()) return palabra;
    QString citada = palabra;
    // The shell knows no escapes inside single quotes, so each quote in the word closes the
    // string, adds an escaped quote and opens it again: d'Alba becomes 'd'\''Alba'.
    citada.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + citada + QLatin1Char('\'');
}

}  // namespace

// The path is made absolute because the command may be typed in a terminal standing in another
// folder.
QString ClaveProfesor::Orden(const QString& carpeta) {
    return QStringLiteral("sudo Pulsaria2 --carpeta %1 --contrasena-profesor")
        .arg(ParaTerminal(QDir::toNativeSeparators(QDir(carpeta).absolutePath())));
}

namespace {

QString TextoDanado(const QString& ruta, const QString& carpeta) {
    return QStringLiteral("El archivo de la contraseña del profesorado \"%1\" está dañado. Quien administra el "
                          "equipo puede ponerla de nuevo escribiendo en un terminal:\n\n%2")
        .arg(QDir::toNativeSeparators(ruta), ClaveProfesor::Orden(carpeta));
}

}  // namespace

ClaveProfesor::ClaveProfesor(QString carpeta) : carpeta_(std::move(carpeta)) {}

QString ClaveProfesor::Ruta() const { return QDir(carpeta_).filePath(QStringLiteral("ClaveProfesor.dat")); }

// Gives the reason a password is refused, or an empty text when it is acceptable; Poner and
// Cambiar both test for that empty text.
QString ClaveProfesor::NoValida(const QString& clave) {
    if (clave.isEmpty()) return QStringLiteral("La contraseña no puede estar vacía.");
    if (clave.size() > kMaximo)
        return QStringLiteral("La contraseña del profesorado no puede tener más de %1 caracteres.").arg(kMaximo);
    for (QChar c : clave)
        if (!cp1252::Representable(c) || c.unicode() < 0x20)
            // Never the character itself: a message is read aloud by a screen reader.
            return QStringLiteral("La contraseña tiene un carácter que el programa no admite: usa letras, cifras "
                                  "y signos del teclado.");
    return {};
}

// The file's verifier: empty when there is no file; an error when it cannot
// be read or holds anything but one well-formed verifier of our cost.
Resultado<QByteArray> ClaveProfesor::Leer() const {
    QByteArray datos;
    const Lectura lectura = EscrituraSegura::LeerEntero(Ruta(), kTamanoMaximo, &datos);
    switch (lectura) {
    case Lectura::Falta: return QByteArray();
    case Lectura::Leido: break;
    // Too long counts as damaged, so the message carries the command that sets a new password; the
    // cases below explain the read failure instead.
    case Lectura::Demasiado: return Fallo{TextoDanado(Ruta(), carpeta_)};
    case Lectura::NoRegular:
    case Lectura::Error: return Fallo{EscrituraSegura::ExplicarLectura(lectura, Ruta())};
    }
    // Poner ends the file with this newline, which is not part of the verifier. Just one is
    // dropped, and a file without it is read as well.
    if (datos.endsWith('\n')) datos.chop(1);
    if (!Verificadores::Admisible(datos)) return Fallo{TextoDanado(Ruta(), carpeta_)};
    return datos;
}

Resultado<bool> ClaveProfesor::Puesta() const {
    const auto verificador = Leer();
    if (!verificador) return Fallo{verificador.Error()};
    return !verificador->isEmpty();
}

// A Fallo means the password could not be judged, false that it is wrong. Callers must test the
// result itself before the value in it.
Resultado<bool> ClaveProfesor::Comprobar(const QString& clave) const {
    const auto verificador = Leer();
    if (!verificador) return Fallo{verificador.Error()};
    if (verificador->isEmpty()) return Fallo{QStringLiteral("Todavía no hay contraseña del profesorado.")};
    return Verificadores::Comprobar(*verificador, clave);
}

// Neither asks for the current password nor reads the old file, so it also works over a missing or
// damaged one; asking first is left to Cambiar. The file is replaced only once the new verifier is
// complete.
Resultado<void> ClaveProfesor::Poner(const QString& clave) const {
    if (const QString motivo = NoValida(clave); !motivo.isEmpty()) return Fallo{motivo};
    if (!Verificadores::Preparar()) return Fallo{QStringLiteral("No se puede usar la biblioteca de cifrado.")};
    const QByteArray verificador = Verificadores::Crear(clave);
    if (verificador.isEmpty())
        return Fallo{QStringLiteral("No hay memoria suficiente para proteger la contraseña.")};
    QString error;
    if (!EscrituraSegura::Reemplazar(Ruta(), verificador + '\n', &error)) return Fallo{error};
    return {};
}

QString ClaveProfesor::TextoSinClave(const QString& carpeta) {
    return QStringLiteral("El resumen de la clase se abre con la contraseña del profesorado, y todavía no se ha "
                          "puesto ninguna.\n\nQuien administra los equipos puede ponerla escribiendo en un "
                          "terminal:\n\n%1")
        .arg(Orden(carpeta));
}

// Each failure can add that nothing was changed because the only write is the last step, inside
// Poner. With no password set yet, Comprobar fails, so the first one cannot be set from here.
Resultado<void> ClaveProfesor::Cambiar(const QString& actual, const QString& nueva, const QString& repetida) const {
    const QString nada = QStringLiteral(" No se ha cambiado nada.");
    const Resultado<bool> abre = Comprobar(actual);
    if (!abre) return Fallo{abre.Error() + nada};
    if (!*abre) return Fallo{QStringLiteral("La contraseña actual no es correcta.") + nada};
    if (const QString motivo = NoValida(nueva); !motivo.isEmpty()) return Fallo{motivo + nada};
    if (nueva != repetida) return Fallo{QStringLiteral("Las dos contraseñas nuevas no coinciden.") + nada};
    if (const Resultado<void> r = Poner(nueva); !r) return Fallo{r.Error() + nada};
    return {};
}
