/*
 * Turns a fuzz input into a temporary student folder, runs the chosen registry operations on it
 * and aborts on the first answer or write that breaks a rule. Lector hands out the input front to
 * back and Poner lays down the three files from it. Each writing step then compares a Foto taken
 * before the call with one taken after. The steps share one folder and run in a fixed order, so
 * each starts from what the former left. Estabilizar settles pending repairs before the byte-exact
 * checks, which would otherwise blame the operation for them.
 */
#include "tests/fuzz/ObjetivoAlumnos.h"

#include "platform/EscrituraSegura.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Both sizes are 64-bit, so offsets such as (k - 1) * kFicha are computed in 64 bits even though k
// is an int.
constexpr qint64 kFicha = FichaAlumno::Longitud;
constexpr qint64 kRanura = Verificadores::TamanoRanura;

void Exigir(bool condicion, const char* que) {
    if (condicion) return;
    std::fprintf(stderr, "Broken promise of the student file: %s\n", que);
    // abort() gives libFuzzer a crash to record with its input, and unlike assert it still works
    // when NDEBUG is defined.
    std::abort();
}

// A regular file's bytes; empty for anything else (a FIFO must not block).
QByteArray Leer(const QString& ruta) {
    QByteArray bytes;
    // The limit of 16 MiB is far above the 65535 bytes that Poner can write. A failed read and an
    // empty file both come back as empty bytes.
    if (EscrituraSegura::LeerEntero(ruta, qint64(1) << 24, &bytes) != EscrituraSegura::Lectura::Leido) return {};
    return bytes;
}

class Lector {
public:
    Lector(const std::uint8_t* datos, std::size_t tamano) : datos_(datos), tamano_(tamano) {}
    // Past the end it yields 0, so a short input is still complete: the files it does not reach
    // get kind 0 and are missing.
    std::uint8_t Byte() { return pos_ < tamano_ ? datos_[pos_++] : 0; }
    QByteArray Bytes(std::size_t n) {
        // pos_ never passes tamano_, so the subtraction cannot wrap; a request beyond the end is
        // cut to what is left.
        n = std::min(n, tamano_ - pos_);
        QByteArray b(reinterpret_cast<const char*>(datos_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
        return b;
    }

private:
    const std::uint8_t* datos_;
    std::size_t tamano_;
    std::size_t pos_ = 0;
};

// Lays one file of the input into the folder; false when it is not a
// regular file (the operations must then refuse, not hang).
bool Poner(Lector& lector, const QString& ruta) {
    // The remainder gives every byte value a meaning: 6, for example, is a FIFO, as 6 % 4 = 2.
    const std::uint8_t clase = lector.Byte() % 4;
    if (clase == CarpetaFuzz::Regular) {
        const std::size_t n = lector.Byte() | (std::size_t(lector.Byte()) << 8);
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        // The stated length may exceed the rest of the input; the file then just gets the bytes
        // that remain.
        archivo.write(lector.Bytes(n));
        return true;
    }
    if (clase == CarpetaFuzz::Fifo) ::mkfifo(QFile::encodeName(ruta).constData(), 0600);
    if (clase == CarpetaFuzz::Carpeta) QDir().mkdir(ruta);
    // A missing file counts as acceptable here, so false means a FIFO or a folder.
    return clase == CarpetaFuzz::Falta;
}

// Compares contents only: missing, unreadable and empty files all look the same in it.
struct Foto {
    QByteArray ultimo, lista, claves;
    bool operator==(const Foto&) const = default;
};

Foto Tomar(const ArchivoAlumnos& a) { return {Leer(a.RutaUltimo()), Leer(a.RutaLista()), Leer(a.RutaClaves())}; }

// The count as the files stand, or -1 when they are refused.
int Cuenta(const ArchivoAlumnos& a) {
    const auto c = a.LeerUltimo();
    return c ? *c : -1;
}

// The flag covers Ultimo.dat and Lista.rnd only. With a refused count (c = -1) most checks pass by
// their first half, and what remains is that the list and the single records are refused too.
void ComprobarLectura(const ArchivoAlumnos& a, bool regulares) {
    const int c = Cuenta(a);
    const QByteArray lista = Leer(a.RutaLista());
    Exigir(c < 0 || regulares, "a count read beside a file that is not a regular file");
    Exigir(c < 0 || Leer(a.RutaUltimo()).size() <= 64, "a count taken from an over-long Ultimo.dat");
    Exigir(c <= ArchivoAlumnos::MaximoAlumnos, "a count beyond 32767");
    // A longer list is fine, since records may be left over behind the count; a shorter one is
    // not.
    Exigir(c < 0 || lista.size() >= c * kFicha, "a count beyond the records accepted");
    const auto fichas = a.LeerFichas();
    // A count of 0 must give an empty list, not an error.
    Exigir(fichas.Correcto() == (c >= 0), "the list read when the count is refused, or refused when it is read");
    if (fichas) {
        Exigir(fichas->size() == c, "the list does not hold count records");
        for (int i = 0; i < c; ++i)
            Exigir(fichas->at(i).Bytes() == FichaAlumno::DesdeBytes(lista.mid(i * kFicha, kFicha)).Bytes(),
                   "a listed record differs from the file");
    }
    // With c = 3 this asks for records 0 and 4; with c = -1 both calls ask for record 0.
    Exigir(!a.LeerFicha(0) && !a.LeerFicha(c + 1), "a record outside the count returned");
    if (c > 0) Exigir(a.LeerFicha(c).Correcto(), "the last record of the count refused");
}

// Lets every repair a state calls for run first, so that the operations
// after it can be checked byte by byte.
void Estabilizar(ArchivoAlumnos& a) {
    // Stops as soon as a pass leaves the count alone; the cap of 64 keeps the loop finite.
    for (int i = 0; i < 64; ++i) {
        const int antes = Cuenta(a);
        (void)a.TerminarBorrado();
        if (Cuenta(a) == antes) return;
    }
}

// Bytes of b that differ from a, outside [desde, hasta), when lengths match.
bool IgualesFuera(const QByteArray& a, const QByteArray& b, qint64 desde, qint64 hasta) {
    // Different lengths fail at once, which also keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (qint64 i = 0; i < a.size(); ++i)
        if ((i < desde || i >= hasta) && a[i] != b[i]) return false;
    return true;
}

}  // namespace

QByteArray CarpetaFuzz::Bytes() const {
    QByteArray b;
    b.append(char(operaciones)).append(char(registro));
    const auto archivo = [&b](Clase clase, const QByteArray& bytes) {
        b.append(char(clase));
        // Poner reads no length after the other kinds, so nothing may follow them, or the next
        // kind byte would be misread.
        if (clase != Regular) return;
        // A file of 300 bytes is stored with the length bytes 44 and 1, as 44 + 1 * 256 = 300.
        b.append(char(bytes.size() & 0xFF)).append(char((bytes.size() >> 8) & 0xFF));
        b.append(bytes.left(0xFFFF));
    };
    archivo(claseUltimo, ultimo);
    archivo(claseLista, lista);
    archivo(claseClaves, claves);
    return b;
}

int ProbarCarpetaAlumnos(const std::uint8_t* datos, std::size_t tamano) {
    // Runs on the first input only; the cost and the preparation then hold for the whole process.
    static const bool preparado = [] {
        Verificadores::UsarCoste({1, 8192});  // the cheapest Argon2id: many inputs a second
        return Verificadores::Preparar();
    }();
    if (!preparado) std::abort();

    // A new folder for each input, removed on return. An abort skips the destructor, so the folder
    // of a failing input stays on disk.
    QTemporaryDir dir;
    if (!dir.isValid()) std::abort();
    ArchivoAlumnos a(dir.path());
    Lector lector(datos, tamano);
    const std::uint8_t operaciones = lector.Byte();
    const std::uint8_t registro = lector.Byte();
    bool regulares = Poner(lector, a.RutaUltimo());
    // &= does not short-circuit, so Lista.rnd is laid down even after a bad Ultimo.dat. Skipping
    // it would make its bytes be read as Claves.rnd.
    regulares &= Poner(lector, a.RutaLista());
    const bool clavesRegular = Poner(lector, a.RutaClaves());

    if (operaciones & Listar) ComprobarLectura(a, regulares);

    if (operaciones & Revisar) {
        const Foto antes = Tomar(a);
        const int c = Cuenta(a);
        const auto revisado = a.Revisar();
        const Foto despues = Tomar(a);
        Exigir(despues.lista.size() == antes.lista.size(), "Lista.rnd changed its length");
        // The revision may complete an interrupted deletion, so a count of 3 may stay 3 or become
        // 2.
        Exigir(c < 0 || Cuenta(a) == c || Cuenta(a) == c - 1, "a repair moved the count by more than one");
        if (c < 0) Exigir(despues == antes, "files written while the count is refused");
        // Only the password fields of records 1..count may change.
        for (qint64 i = 0; i < antes.lista.size(); ++i) {
            const qint64 campo = i % kFicha;
            // The span runs from the start of the password field to the end of the record. A
            // refused count becomes 0 here, so no byte is exempt.
            const bool clave = i < std::max(c, 0) * kFicha && campo >= FichaAlumno::CContrasena.Inicio;
            Exigir(clave || despues.lista[i] == antes.lista[i], "a repair touched a record's data");
            Exigir(!clave || despues.lista[i] == antes.lista[i] || despues.lista[i] == ' ',
                   "a password field changed to something but blanks");
        }
        if (revisado && c >= 0) Exigir(!a.HayContrasenasEnClaro(), "a clear password left after the revision");
        ComprobarLectura(a, regulares);
    }

    Estabilizar(a);
    const int c = Cuenta(a);
    // registro 7 with three students gives 7 % 3 + 1 = 2. Without students k is 1, a record that
    // the operations must refuse.
    const int k = c > 0 ? registro % c + 1 : 1;

    // The chosen record, then another one (possibly outside the count).
    for (const int n : {(operaciones & Comprobar) ? k : -1, (operaciones & ComprobarOtro) ? registro % (c + 2) : -1}) {
        if (n < 0) continue;
        const Foto antes = Tomar(a);
        // Has to be asked before the check, which may write only while clear passwords exist.
        const bool enClaro = a.HayContrasenasEnClaro();
        const auto abierta = a.ComprobarContrasena(n, "clave");
        if (!enClaro) Exigir(Tomar(a) == antes, "a password check wrote with nothing to protect");
        // The result has two levels: whether the check could be made, and inside it whether the
        // password opened the record.
        Exigir(abierta || !abierta.Error().isEmpty(), "a failed check without a message");
        Exigir(!abierta || (n >= 1 && n <= c), "a password checked outside the count");
        if (abierta && *abierta) Exigir(clavesRegular, "a password opened without a verifier");
        Estabilizar(a);
    }

    if (operaciones & Progreso) {
        const Foto antes = Tomar(a);
        const int cuenta = Cuenta(a);
        const auto ficha = a.LeerFicha(k);
        // registro 200 gives 21, 3 and 20; the first two stay within 1..30 and 1..3, the last
        // within 0..29.
        const CambioProgreso cambio{registro % 30 + 1, registro % 3 + 1, registro % 30};
        const auto grabado = a.GrabarProgreso(k, ficha ? *ficha : FichaAlumno(), cambio);
        const Foto despues = Tomar(a);
        Exigir(despues.ultimo == antes.ultimo && despues.claves == antes.claves, "a progress write touched another file");
        if (!grabado) Exigir(despues == antes, "a refused progress write changed Lista.rnd");
        else {
            Exigir(cuenta >= k, "progress stored outside the count");
            // Eight bytes from the start of CNivel in record k may change; the end of the range is
            // exclusive.
            const qint64 inicio = (k - 1) * kFicha + FichaAlumno::CNivel.Inicio;
            Exigir(IgualesFuera(antes.lista, despues.lista, inicio, inicio + 8),
                   "a progress write touched bytes beyond the progress fields");
            Exigir(a.LeerFicha(k)->Nivel() == *cambio.Nivel && a.LeerFicha(k)->Prueba() == *cambio.Prueba,
                   "the progress read back differs");
        }
    }

    if (operaciones & Borrar) {
        Estabilizar(a);
        const Foto antes = Tomar(a);
        // k was chosen before the earlier steps, so the count is read again and a success requires
        // that it still reaches k.
        const int cuenta = Cuenta(a);
        const auto borrado = a.BorrarFicha(k);
        const Foto despues = Tomar(a);
        if (!borrado) Exigir(despues == antes, "a refused deletion changed the files");
        else {
            Exigir(cuenta >= k && Cuenta(a) == cuenta - 1, "a deletion did not lower the count by one");
            Exigir(despues.lista.size() == antes.lista.size(), "a deletion changed the length of Lista.rnd");
            // Deleting record 1 of A B C, with a leftover D behind the count, must give B C C D:
            // later records move up one place and the old last one stays where it was.
            const QByteArray previsto = antes.lista.left((k - 1) * kFicha) +
                                        antes.lista.mid(k * kFicha, (cuenta - k) * kFicha) +
                                        antes.lista.mid((cuenta - 1) * kFicha);
            Exigir(despues.lista == previsto, "a deletion did not move exactly the later records");
            Exigir(despues.claves.size() == antes.claves.size(), "a deletion changed the length of Claves.rnd");
            Exigir(despues.claves.left((k - 1) * kRanura) == antes.claves.left((k - 1) * kRanura),
                   "a deletion touched the slots before the deleted one");
        }
    }

    if ((operaciones & Alta) && Cuenta(a) >= 0 && Cuenta(a) < 40) {
        Estabilizar(a);
        const Foto antes = Tomar(a);
        const int cuenta = Cuenta(a);
        const FichaAlumno nueva = FichaAlumno::Nueva("Nuevo", "Alumno", {}, {}, {}, {}, "1-1-2026");
        const auto n = a.AltaFicha(nueva, "clave");
        const Foto despues = Tomar(a);
        if (!n) Exigir(despues == antes, "a refused registration changed the files");
        else {
            // The new record goes right behind the count, not at the end of the file: with a count
            // of 2 and three stored records it replaces the third.
            Exigir(*n == cuenta + 1 && Cuenta(a) == *n, "a registration did not add one student at the end");
            Exigir(despues.lista.mid((*n - 1) * kFicha, kFicha) == nueva.Bytes(), "the new record differs");
            Exigir(despues.lista.left((*n - 1) * kFicha) == antes.lista.left((*n - 1) * kFicha),
                   "a registration touched earlier records");
            // Claves.rnd may have been missing or shorter than the earlier students need, so only
            // slots that existed are compared.
            const qint64 ranuras = std::min<qint64>(antes.claves.size(), (*n - 1) * kRanura);
            Exigir(despues.claves.left(ranuras) == antes.claves.left(ranuras), "a registration touched earlier slots");
            // A copy of the previous last student may be taken for an
            // interrupted deletion; anyone else opens with the new password.
            if (antes.lista.mid((*n - 2) * kFicha, kFicha) != nueva.Bytes()) {
                // The first student gets here too: the offset is then negative and mid() returns
                // nothing, which differs from the new record.
                const auto abierta = a.ComprobarContrasena(*n, "clave");
                Exigir(abierta && *abierta, "the new student's password does not open");
            }
        }
    }
    // libFuzzer expects 0 from a normally processed input.
    return 0;
}
