/*
 * Gives one student a new password from the terminal. The student's number is checked against the
 * folder's file, the name is shown for confirmation, and the password is read twice without echo
 * and passed to ContrasenaAlumno::Cambiar with the record that was shown. Nothing is asked until
 * the encryption library, the file and the record have proved usable.
 */
#include "app/NuevaContrasena.h"

#include "app/Terminal.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/ContrasenaAlumno.h"
#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"

#include <QDir>

namespace {

using terminal::Escribir;
using terminal::LeerLinea;

int Fallar(const QString& texto) {
    Escribir(texto + QStringLiteral("\nNo se ha cambiado nada.\n"));
    return 1;
}

}  // namespace

int NuevaContrasena(const QString& carpeta, const QString& numero) {
    if (!Verificadores::Preparar()) return Fallar(QStringLiteral("No se puede usar la biblioteca de cifrado."));
    ArchivoAlumnos archivo(carpeta);
    // Comes before the count is read, so the range check and the record below see the file as this
    // call leaves it.
    if (auto r = archivo.TerminarBorrado(); !r) return Fallar(r.Error());
    const auto cuenta = archivo.LeerUltimo();
    if (!cuenta) return Fallar(cuenta.Error());
    if (*cuenta == 0)
        return Fallar(QStringLiteral("La carpeta \"%1\" no tiene ningún alumno registrado.")
                          .arg(QDir::toNativeSeparators(carpeta)));
    bool esNumero = false;
    // toInt clears esNumero for texts such as "abc" or "3x". With 20 students, "0" and "21" are
    // numbers but fall outside 1 to 20, and get the same message.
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
    // Blanks and capitals do not matter: " SÍ " becomes "sí". Other answers, an empty line or the
    // end of the input among them, count as no.
    const QString respuesta = LeerLinea(false).trimmed().toLower();
    if (respuesta != QStringLiteral("s") && respuesta != QStringLiteral("si") && respuesta != QStringLiteral("sí"))
        return Fallar(QStringLiteral("De acuerdo."));

    Escribir(QStringLiteral("Contraseña nueva (de 1 a 8 caracteres; no se ve al escribirla): "));
    QString clave = LeerLinea(true);
    // Told at once, before the second typing.
    if (const QString motivo = ContrasenaAlumno::NoValida(clave); !motivo.isEmpty()) {
        clave.fill(QLatin1Char(' '));
        return Fallar(motivo);
    }
    Escribir(QStringLiteral("Escríbela otra vez: "));
    QString repetida = LeerLinea(true);
    // Stored only if record n is still the student shown above.
    const auto hecho = ContrasenaAlumno::Cambiar(carpeta, n, *ficha, clave, repetida);
    // Done before the result is looked at, so success and failure both pass through here.
    clave.fill(QLatin1Char(' '));
    repetida.fill(QLatin1Char(' '));
    if (!hecho) {
        // Cambiar's message stands alone here, without the closing sentence that Fallar adds.
        Escribir(hecho.Error() + QLatin1Char('\n'));
        return 1;
    }
    Escribir(QStringLiteral("Hecho. ") + *hecho + QLatin1Char('\n'));
    return 0;
}
