/*
 * Keeps the archived exercises of one folder in two files: fixed-length records in Listap.rnd, and
 * in Ultimop.dat the number of them that count. Reads check the two against each other, ignore
 * records past the count and report damage when the count exceeds the records. Archiving and
 * deleting hold the folder's lock throughout, read both files afresh, change the records first and
 * write the count last. Failures travel back as a Fallo with the message to show.
 */
#include "practice/ArchivoPersonal.h"

#include "platform/EscrituraSegura.h"
#include "platform/Numeros.h"
#include "platform/cp1252.h"
#include "registry/CerrojoCarpeta.h"

#include <QDir>

namespace {

using EscrituraSegura::Cuenta;
using EscrituraSegura::LeerCuenta;
using EscrituraSegura::Lectura;

// The length in characters doubles as the record's size in bytes, because cp1252 writes one byte
// per UTF-16 unit. The 64-bit type keeps offsets such as n * kRegistro out of int arithmetic.
constexpr qint64 kRegistro = ArchivoPersonal::Longitud;
// Listap.rnd never grows beyond the last possible record; Ultimop.dat is a few bytes.
constexpr qint64 kMaximoListap = qint64(ArchivoPersonal::MaximoArchivados) * kRegistro;
constexpr qint64 kMaximoUltimop = 4096;

QString Nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

Fallo NoSeLee(const QString& ruta) {
    return {EscrituraSegura::ExplicarLectura(Lectura::Error, ruta)};
}

Fallo Danado(const QString& ruta, const QString& motivo) {
    return {QStringLiteral("El archivo \"%1\" de los ejercicios personalizados está dañado: %2. Los ejercicios "
                           "archivados no se mostrarán ni se grabará nada en ellos hasta que se repare; "
                           "recupéralo de una copia de seguridad.")
                .arg(Nombre(ruta), motivo)};
}

}  // namespace

ArchivoPersonal::ArchivoPersonal(QString carpeta) : carpeta_(std::move(carpeta)) {}

QString ArchivoPersonal::Ruta(const QString& nombre) const { return QDir(carpeta_).filePath(nombre); }
QString ArchivoPersonal::RutaListap() const { return Ruta(QStringLiteral("Listap.rnd")); }
QString ArchivoPersonal::RutaUltimop() const { return Ruta(QStringLiteral("Ultimop.dat")); }

// A missing file reads as empty rather than failing, so the first exercise can be archived;
// LeerUltimop decides whether that emptiness contradicts the count.
Resultado<QByteArray> ArchivoPersonal::LeerListap() const {
    QByteArray bytes;
    switch (EscrituraSegura::LeerEntero(RutaListap(), kMaximoListap, &bytes)) {
    case Lectura::Leido:
        return bytes;
    case Lectura::Falta:
        return QByteArray();
    case Lectura::NoRegular:
        return Danado(RutaListap(), QStringLiteral("no es un archivo normal"));
    case Lectura::Demasiado:
        return Danado(RutaListap(), QStringLiteral("es más largo que %1 ejercicios").arg(MaximoArchivados));
    case Lectura::Error:
        break;
    }
    return NoSeLee(RutaListap());
}

Resultado<int> ArchivoPersonal::LeerUltimop() const {
    const QString ultimop = RutaUltimop();
    QByteArray texto;
    const Lectura lectura = EscrituraSegura::LeerEntero(ultimop, kMaximoUltimop, &texto);
    if (lectura == Lectura::Error) return NoSeLee(ultimop);
    if (lectura == Lectura::NoRegular) return Danado(ultimop, QStringLiteral("no es un archivo normal"));
    if (lectura == Lectura::Demasiado) return Danado(ultimop, QStringLiteral("no contiene solo un número"));

    const auto lista = LeerListap();
    if (!lista) return Fallo{lista.Error()};
    // Integer division counts whole records only: a file two and a half records long holds 2.
    const qint64 registros = lista->size() / kRegistro;

    int cuenta = 0;
    const Cuenta leida = lectura == Lectura::Falta ? Cuenta::Vacia : LeerCuenta(texto, ArchivoPersonal::MaximoArchivados, cuenta);
    if (leida == Cuenta::Danada)
        return Danado(ultimop, QStringLiteral("no contiene un número de ejercicios válido"));
    // A missing count file is handled like an empty one. Either is accepted only while Listap.rnd
    // has no bytes at all; even part of a record makes it damage, since nothing tells how many
    // lines were valid.
    if (leida == Cuenta::Vacia) {
        if (lista->isEmpty()) return 0;  // nothing archived yet
        return Danado(ultimop, lectura == Lectura::Falta
                                   ? QStringLiteral("no existe, pero el archivo \"%1\" contiene ejercicios")
                                         .arg(Nombre(RutaListap()))
                                   : QStringLiteral("está vacío, pero el archivo \"%1\" contiene ejercicios")
                                         .arg(Nombre(RutaListap())));
    }
    // Surplus records are normal, because a deletion leaves the old last record in place. With 5
    // whole records a count of 4 passes, and a count of 6 is refused.
    if (registros < cuenta)
        return Danado(ultimop, QStringLiteral("indica %1 ejercicios, pero el archivo \"%2\" solo contiene %3")
                                   .arg(cuenta)
                                   .arg(Nombre(RutaListap()))
                                   .arg(registros));
    return cuenta;
}

// The lock spans the check and the write, so no other holder of it can shorten Listap.rnd in
// between. The old count is not read here, so a damaged one does not block setting a new one.
Resultado<void> ArchivoPersonal::GrabarUltimop(int cuenta) {
    if (cuenta < 0 || cuenta > MaximoArchivados)
        return Fallo{QStringLiteral("%1 no es un número de ejercicios archivados válido.").arg(cuenta)};
    const CerrojoCarpeta cerrojo(carpeta_, "cuenta archivo");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto lista = LeerListap();
    if (!lista) return Fallo{lista.Error()};
    if (lista->size() / kRegistro < cuenta)
        return Fallo{QStringLiteral("El archivo \"%1\" no contiene %2 ejercicios; el número de ejercicios "
                                    "archivados no se cambia.")
                         .arg(Nombre(RutaListap()))
                         .arg(cuenta)};
    return EscribirUltimop(cuenta);
}

// Takes no lock and checks no range: each caller already holds the lock and has settled the count
// against the records.
Resultado<void> ArchivoPersonal::EscribirUltimop(int cuenta) {
    QString error;
    if (!EscrituraSegura::Reemplazar(RutaUltimop(), cp1252::Codificar(ConSigno(cuenta) + QStringLiteral(" \r\n")),
                                     &error))
        return Fallo{error};
    return {};
}

// n starts at 1: with 3 exercises, 3 reads at(2), while 0 and 4 fail. The whole list is read
// first, so damage to either file is reported even for a valid n.
Resultado<QString> ArchivoPersonal::LeerArchivado(int n) const {
    const auto todos = LeerArchivados();
    if (!todos) return Fallo{todos.Error()};
    if (n < 1 || n > todos->size())
        return Fallo{QStringLiteral("No existe el ejercicio archivado número %1: hay %2.").arg(n).arg(todos->size())};
    return todos->at(n - 1);
}

// Takes no lock, and Listap.rnd is read twice: inside LeerUltimop to check the count, then here
// for the lines. The size must therefore be compared again before cutting records.
Resultado<QStringList> ArchivoPersonal::LeerArchivados() const {
    const auto cuenta = LeerUltimop();
    if (!cuenta) return Fallo{cuenta.Error()};
    const auto lista = LeerListap();
    if (!lista) return Fallo{lista.Error()};
    if (lista->size() < *cuenta * kRegistro) return NoSeLee(RutaListap());  // shortened since the count was read
    QStringList lineas;
    lineas.reserve(*cuenta);
    for (int i = 0; i < *cuenta; ++i) lineas << cp1252::Decodificar(lista->mid(i * kRegistro, kRegistro));
    return lineas;
}

// Locks and delegates, leaving the count alone: a line written just past the count stays out of
// the list until the count is raised.
Resultado<void> ArchivoPersonal::GrabarArchivado(int n, const QString& texto) {
    const CerrojoCarpeta cerrojo(carpeta_, "linea archivo");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    return EscribirArchivado(n, texto);
}

// The caller must hold the lock; ArchivarPersonal calls this under its own, which also covers the
// count.
Resultado<void> ArchivoPersonal::EscribirArchivado(int n, const QString& texto) {
    // This also fixes the bytes written at exactly one record; a longer text would run into the
    // next record and a shorter one would leave old characters behind.
    if (texto.size() != Longitud)
        return Fallo{QStringLiteral("Un ejercicio personalizado debe tener %1 caracteres.").arg(Longitud)};
    const auto lista = LeerListap();
    if (!lista) return Fallo{lista.Error()};
    // At most one place past the whole records, so no gap can form: with 4 records, 5 appends and
    // 6 is refused.
    if (n < 1 || n > MaximoArchivados || n > lista->size() / kRegistro + 1)
        return Fallo{QStringLiteral("No se puede grabar el ejercicio archivado número %1.").arg(n)};
    QString error;
    if (!EscrituraSegura::EscribirEn(RutaListap(), (n - 1) * kRegistro, cp1252::Codificar(texto), &error))
        return Fallo{error};
    return {};
}

// The new number comes from the count, not from the file's size. After a deletion that leaves 5
// records and a count of 4, the text overwrites record 5. Returns the new exercise's number.
Resultado<int> ArchivoPersonal::ArchivarPersonal(const QString& texto) {
    const CerrojoCarpeta cerrojo(carpeta_, "archivar");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto cuenta = LeerUltimop();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (*cuenta >= MaximoArchivados)
        return Fallo{QStringLiteral("No caben más ejercicios personalizados: el archivo \"%1\" ya tiene %2, el "
                                    "máximo posible. Para archivar otro, borra antes alguno de la lista.")
                         .arg(Nombre(RutaListap()))
                         .arg(MaximoArchivados)};
    const int n = *cuenta + 1;
    // The record first; the count that covers it last.
    if (auto r = EscribirArchivado(n, texto); !r) return Fallo{r.Error()};
    if (auto r = EscribirUltimop(n); !r) return Fallo{r.Error()};
    return n;
}

Resultado<int> ArchivoPersonal::BorrarArchivado(int n) {
    const CerrojoCarpeta cerrojo(carpeta_, "borrar archivado");
    if (!cerrojo) return Fallo{cerrojo.Error()};
    const auto cuenta = LeerUltimop();
    if (!cuenta) return Fallo{cuenta.Error()};
    if (n < 1 || n > *cuenta)
        return Fallo{QStringLiteral("No existe el ejercicio archivado número %1: hay %2.").arg(n).arg(*cuenta)};
    if (n < *cuenta) {
        // Lines n + 1..count move one place down; the last one stays behind
        // the new count. The moved lines replace the file in one atomic step,
        // so the lines on disk are always the old ones or the moved ones: the
        // last line may show twice until the count is written, none is lost.
        const auto lista = LeerListap();
        if (!lista) return Fallo{lista.Error()};
        QByteArray nueva = *lista;
        // With a count of 5 and n = 2, the 3 records from offset 2 * kRegistro replace the 3 from
        // offset 1 * kRegistro: 1 2 3 4 5 becomes 1 3 4 5 5, and the count of 4 then hides the
        // repeat. Both spans have equal length, so anything past the count keeps its place.
        nueva.replace((n - 1) * kRegistro, (*cuenta - n) * kRegistro, lista->mid(n * kRegistro, (*cuenta - n) * kRegistro));
        QString error;
        if (!EscrituraSegura::Reemplazar(RutaListap(), nueva, &error)) return Fallo{error};
    }
    if (auto r = EscribirUltimop(*cuenta - 1); !r) return Fallo{r.Error()};
    return *cuenta - 1;
}
