/*
 * Converts a student between separate text fields and the fixed-width record. Bytes writes each
 * field at its offset over a record of blanks; DesdeBytes brings its input to full length, decodes
 * it and lets DesdeTexto cut it up by the same offsets. Field texts stay raw until SinBlancos or
 * Numero reads them, and Danada judges the progress numbers that result.
 */
#include "registry/FichaAlumno.h"

#include "platform/Numeros.h"
#include "platform/cp1252.h"

namespace {

// Cuts after encoding, so the width counts bytes. Only the bytes of the value are overwritten,
// which keeps the record's length: "Ana" in CNombre fills bytes 0 to 2 and leaves 3 to 15 blank.
void Poner(QByteArray& registro, FichaAlumno::Campo campo, const QString& valor) {
    const QByteArray bytes = cp1252::Codificar(valor).left(campo.Ancho);
    registro.replace(campo.Inicio, bytes.size(), bytes);
}

QString Tomar(QStringView registro, FichaAlumno::Campo campo) {
    return registro.mid(campo.Inicio, campo.Ancho).toString();
}

// At most five digits reach toInt, so it cannot overflow. " 12" gives 12; a blank field, "1 2" and
// "-5" give -1.
int Numero(const QString& campo) {
    const QString texto = FichaAlumno::SinBlancos(campo);
    if (texto.isEmpty() || texto.size() > 5) return -1;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return texto.toInt();
}

}  // namespace

// Values are kept as given; cutting to width waits until Bytes. Level 1, exercise 1 and test 0 are
// the lowest progress Danada accepts.
FichaAlumno FichaAlumno::Nueva(const QString& nombre, const QString& apellidos, const QString& direccion,
                               const QString& telefono, const QString& centro, const QString& curso,
                               const QString& fechaAlta) {
    FichaAlumno ficha;
    ficha.FNombre = nombre;
    ficha.FApellidos = apellidos;
    ficha.FDireccion = direccion;
    ficha.FTelefono = telefono;
    ficha.FCentro = centro;
    ficha.FCurso = curso;
    ficha.FFechaAlta = fechaAlta;
    ficha.FNivel = QStringLiteral("1");
    ficha.FEjercicio = QStringLiteral("1");
    ficha.FPrueba = QStringLiteral("0");
    return ficha;
}

QByteArray FichaAlumno::Bytes() const {
    QByteArray registro(Longitud, ' ');
    Poner(registro, CNombre, FNombre);
    Poner(registro, CApellidos, FApellidos);
    Poner(registro, CDireccion, FDireccion);
    Poner(registro, CTelefono, FTelefono);
    Poner(registro, CCentro, FCentro);
    Poner(registro, CCurso, FCurso);
    Poner(registro, CFechaAlta, FFechaAlta);
    Poner(registro, CNivel, FNivel);
    Poner(registro, CEjercicio, FEjercicio);
    Poner(registro, CPrueba, FPrueba);
    Poner(registro, CContrasena, FContrasena);
    return registro;
}

// Ensures the length DesdeTexto requires. With 250 bytes, 11 blanks are added: the last place of
// CPrueba and all of CContrasena. Input past 261 bytes is dropped.
FichaAlumno FichaAlumno::DesdeBytes(const QByteArray& registro) {
    QByteArray completo = registro.left(Longitud);
    if (completo.size() < Longitud) completo.append(Longitud - completo.size(), ' ');
    return DesdeTexto(cp1252::Decodificar(completo));
}

// Offsets defined in bytes serve for characters too, because Windows-1252 uses one byte for each.
FichaAlumno FichaAlumno::DesdeTexto(QStringView completo) {
    Q_ASSERT(completo.size() == Longitud);
    FichaAlumno ficha;
    ficha.FNombre = Tomar(completo, CNombre);
    ficha.FApellidos = Tomar(completo, CApellidos);
    ficha.FDireccion = Tomar(completo, CDireccion);
    ficha.FTelefono = Tomar(completo, CTelefono);
    ficha.FCentro = Tomar(completo, CCentro);
    ficha.FCurso = Tomar(completo, CCurso);
    ficha.FFechaAlta = Tomar(completo, CFechaAlta);
    ficha.FNivel = Tomar(completo, CNivel);
    ficha.FEjercicio = Tomar(completo, CEjercicio);
    ficha.FPrueba = Tomar(completo, CPrueba);
    ficha.FContrasena = Tomar(completo, CContrasena);
    return ficha;
}

int FichaAlumno::Nivel() const { return Numero(FNivel); }
int FichaAlumno::Ejercicio() const { return Numero(FEjercicio); }
int FichaAlumno::Prueba() const { return Numero(FPrueba); }

// The -1 of an unreadable number lies below every minimum, so a blank or garbled field also counts
// as damaged.
bool FichaAlumno::Danada() const {
    const int nivel = Nivel();
    const int ejercicio = Ejercicio();
    const int prueba = Prueba();
    return nivel < 1 || nivel > NivelMaximo || ejercicio < 1 || ejercicio > EjercicioMaximo || prueba < 0 ||
           prueba > PruebaMaxima;
}

// A blank plus one digit exactly fills the two places of CEjercicio; " 30" fills the three of
// CNivel.
QString FichaAlumno::TextoProgreso(int numero) { return ConSigno(numero); }

// Narrows a range from both ends: " Ana " gives inicio 1 and fin 4, so three characters from
// position 1. In an all-blank text inicio reaches fin and the result is empty.
QString FichaAlumno::SinBlancos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto[inicio] == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}
