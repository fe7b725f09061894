#include "app/NuevaContrasena.h"

#include "app/Terminal.h"
#include "platform/cp1252.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"

#include <QDir>

namespace {

using terminal::Escribir;
using terminal::LeerLinea;

// The same rule as the password boxes: 1 to 8 characters of the program's
// character set.
QString ClaveNoValida(const QString& clave) {
    if (clave.isEmpty()) return QStringLiteral("La contraseña no puede estar vacía.");
    if (clave.size() > 8) return QStringLiteral("La contraseña no puede tener más de 8 caracteres.");
    for (QChar c : clave)
        if (!cp1252::Representable(c) || c.unicode() < 0x20)
            return QStringLiteral("La contraseña tiene un carácter que el programa no admite: %1.").arg(c);
    return {};
}

int Fallar(const QString& texto) {
    Escribir(texto + QStringLiteral("\nNo se ha cambiado nada.\n"));
    return 1;
}

}  // namespace

int NuevaContrasena(const QString& carpeta, const QString& numero) {
    if (!Verificadores::Preparar()) return Fallar(QStringLiteral("No se puede usar la biblioteca de cifrado."));
    ArchivoAlumnos archivo(carpeta);
    if (auto r = archivo.TerminarBorrado(); !r) return Fallar(r.Error());
    const auto cuenta = archivo.LeerUltimo();
    if (!cuenta) return Fallar(cuenta.Error());
    bool esNumero = false;
    const int n = numero.toInt(&esNumero);
    if (!esNumero || n < 1 || n > *cuenta)
        return Fallar(QStringLiteral("No hay ningún alumno con el número %1 en la carpeta \"%2\": sus alumnos van "
                                     "del 1 al %3.")
                          .arg(numero, QDir::toNativeSeparators(carpeta))
                          .arg(*cuenta));
    const auto ficha = archivo.LeerFicha(n);
    if (!ficha) return Fallar(ficha.Error());

    Escribir(QStringLiteral("Alumno número %1: %2 %3\n")
                 .arg(n)
                 .arg(FichaAlumno::SinBlancos(ficha->FNombre), FichaAlumno::SinBlancos(ficha->FApellidos)));
    Escribir(QStringLiteral("¿Quieres ponerle una contraseña nueva? (s/n): "));
    const QString respuesta = LeerLinea(false).trimmed().toLower();
    if (respuesta != QStringLiteral("s") && respuesta != QStringLiteral("si") && respuesta != QStringLiteral("sí"))
        return Fallar(QStringLiteral("De acuerdo."));

    Escribir(QStringLiteral("Contraseña nueva (de 1 a 8 caracteres; no se ve al escribirla): "));
    QString clave = LeerLinea(true);
    if (const QString motivo = ClaveNoValida(clave); !motivo.isEmpty()) return Fallar(motivo);
    Escribir(QStringLiteral("Escríbela otra vez: "));
    QString repetida = LeerLinea(true);
    const bool iguales = clave == repetida;
    repetida.fill(QLatin1Char(' '));
    if (!iguales) {
        clave.fill(QLatin1Char(' '));
        return Fallar(QStringLiteral("Las dos contraseñas no coinciden."));
    }
    const auto puesta = archivo.PonerContrasena(n, clave);
    clave.fill(QLatin1Char(' '));
    if (!puesta) return Fallar(puesta.Error());
    Escribir(QStringLiteral("Hecho: el alumno número %1 ya puede entrar con su contraseña nueva.\n").arg(n));
    return 0;
}
