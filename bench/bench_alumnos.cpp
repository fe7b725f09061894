// The student file at its limit of 32,767 students: reading every record for
// the student list, opening the list window itself (offscreen), and deleting
// the first student (every later record and verifier moves). Prints the
// median of several runs of each.

#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"
#include "tests/support/BancoRegistro.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kAlumnos = ArchivoAlumnos::MaximoAlumnos;
// An odd number of runs gives Mediana a true middle value: of 7 sorted times it takes index 3, the
// fourth.
constexpr int kVueltas = 7;
// Montar writes these three files and Copiar copies them, so a file added to one must be added to
// the other.
const QStringList kArchivos{"Lista.rnd", "Claves.rnd", "Ultimo.dat"};

// A short write counts as failure too, since the number of bytes written is compared with the size
// asked for.
bool Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && archivo.write(bytes) == bytes.size();
}

// A full folder written directly; one verifier is hashed and tied to every
// record (hashing 32,767 passwords would take an hour of Argon2id).
bool Montar(const QString& carpeta) {
    const QByteArray verificador = Verificadores::Crear(QStringLiteral("clave"));
    if (verificador.isEmpty()) return false;
    QByteArray lista, claves;
    // The count is widened to qsizetype before multiplying, so the product is not computed in int.
    lista.reserve(qsizetype(kAlumnos) * FichaAlumno::Longitud);
    claves.reserve(qsizetype(kAlumnos) * Verificadores::TamanoRanura);
    for (int i = 1; i <= kAlumnos; ++i) {
        const QByteArray registro =
            FichaAlumno::Nueva(QStringLiteral("Alumno%1").arg(i), QStringLiteral("Apellido Apellido %1").arg(i),
                               QStringLiteral("Calle Mayor %1\r\nMadrid").arg(i), QStringLiteral("910000000"),
                               QStringLiteral("Colegio Público"), QStringLiteral("3º B"), QStringLiteral("7-3-2006"))
                .Bytes();
        lista += registro;
        // The slot is built from this record's own bytes and appended in the same pass, so slot i
        // always stands at the same position as record i.
        claves += Verificadores::Ranura(registro, verificador);
    }
    const QDir dir(carpeta);
    // Ultimo.dat holds the student count as text between spaces and ends in CR LF, here " 32767
    // \r\n"; it has to agree with the number of records in Lista.rnd.
    return Escribir(dir.filePath("Lista.rnd"), lista) && Escribir(dir.filePath("Claves.rnd"), claves) &&
           Escribir(dir.filePath("Ultimo.dat"), QByteArray(" ") + QByteArray::number(kAlumnos) + " \r\n");
}

// QFile::copy refuses to overwrite, so the old file is removed first; on the first pass there is
// nothing to remove, and that result is ignored.
bool Copiar(const QString& origen, const QString& destino) {
    for (const QString& nombre : kArchivos) {
        QFile::remove(QDir(destino).filePath(nombre));
        if (!QFile::copy(QDir(origen).filePath(nombre), QDir(destino).filePath(nombre))) return false;
    }
    return true;
}

// Takes the vector by value, so sorting leaves the caller's order alone. It needs at least one
// value, because an empty vector has no element 0.
double Mediana(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir modelo, trabajo;
    if (!modelo.isValid() || !trabajo.isValid() || !Montar(modelo.path())) {
        std::fprintf(stderr, "No se ha podido preparar la carpeta de prueba.\n");
        return 1;
    }

    std::vector<double> lecturas;
    const ArchivoAlumnos lista(modelo.path());
    for (int i = 0; i < kVueltas; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        const auto fichas = lista.LeerFichas();
        // The time is stored before the result is checked, so the check is not part of the
        // measurement; nanoseconds divided by 1e6 give milliseconds.
        lecturas.push_back(reloj.nsecsElapsed() / 1e6);
        if (!fichas || fichas->size() != kAlumnos) {
            std::fprintf(stderr, "Lectura fallida: %s\n", qPrintable(fichas.Error()));
            return 1;
        }
    }

    // The list window: from the tab command to the window running with every
    // student listed and the first one selected.
    std::vector<double> aperturas;
    {
        BancoRegistro banco;
        if (!Copiar(modelo.path(), banco.carpeta.path())) return 1;
        QElapsedTimer reloj;
        int lineas = 0;
        // The handler reads the clock first, then counts the lines and presses Cancel, so neither
        // of those is in the time noted.
        banco.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            aperturas.push_back(reloj.nsecsElapsed() / 1e6);
            lineas = l.lstLista->count();
            l.cmdCancelar->click();
        });
        for (int i = 0; i < kVueltas; ++i) {
            reloj.start();
            banco.lista.Abrir();
        }
        // The list is expected to have one line more than there are students, 32,768 in all. Had
        // the handler not run, lineas would still be 0 and this would fail.
        if (lineas != kAlumnos + 1) {
            std::fprintf(stderr, "La lista muestra %d líneas.\n", lineas);
            return 1;
        }
    }

    std::vector<double> borrados;
    for (int i = 0; i < kVueltas; ++i) {
        // Each run needs a fresh full copy, because the previous one deleted a student from it;
        // copying happens before the clock starts.
        if (!Copiar(modelo.path(), trabajo.path())) {
            std::fprintf(stderr, "No se ha podido copiar la carpeta de prueba.\n");
            return 1;
        }
        ArchivoAlumnos archivo(trabajo.path());
        QElapsedTimer reloj;
        reloj.start();
        const auto borrado = archivo.BorrarFicha(1);
        borrados.push_back(reloj.nsecsElapsed() / 1e6);
        // After one deletion the stored count must be 32,766; it is read only when the deletion
        // itself succeeded.
        if (!borrado || *archivo.LeerUltimo() != kAlumnos - 1) {
            std::fprintf(stderr, "Borrado fallido: %s\n", qPrintable(borrado.Error()));
            return 1;
        }
    }

    std::printf("students: %d, runs: %d\n", kAlumnos, kVueltas);
    std::printf("read all records for the list: median %.1f ms (target < 150 ms)\n", Mediana(lecturas));
    std::printf("open the list window:          median %.1f ms (target < 150 ms)\n", Mediana(aperturas));
    std::printf("delete student 1:              median %.1f ms (target < 500 ms)\n", Mediana(borrados));
    return 0;
}
