// Writes of the student file that really fail: every write-like call of an
// operation is made to fail in turn (ENOSPC from the C library, as on a full
// disk), and a child process runs with a file-size limit so the kernel refuses
// the write. Afterwards the files are either exactly as before or wholly in
// the new state, and the failure names the file.

#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "registry/FichaAlumno.h"
#include "registry/Verificadores.h"
#include "tests/support/Archivos.h"
#include "tests/support/EnHijo.h"
#include "tests/support/FalloEscritura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using prueba::Leer;

constexpr int kFicha = FichaAlumno::Longitud;

FichaAlumno Alumno(int k) {
    return FichaAlumno::Nueva(QStringLiteral("Alumno%1").arg(k), QStringLiteral("Apellidos %1").arg(k),
                              QStringLiteral("Calle %1").arg(k), QString(), QStringLiteral("Colegio"),
                              QStringLiteral("3º B"), QStringLiteral("7-3-2006"));
}

QString Clave(int k) { return QStringLiteral("clave%1").arg(k); }

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(ruta));
}

// Every entry of the folder with its bytes (temporary files included).
QMap<QString, QByteArray> Foto(const QString& carpeta) {
    QMap<QString, QByteArray> foto;
    for (const QFileInfo& info : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        foto.insert(info.fileName(), Leer(info.filePath()));
    return foto;
}

// A new verifier has a new random salt: Claves.rnd is compared by its size,
// and the password check of each case shows that its content is right.
QMap<QString, QByteArray> SinSal(QMap<QString, QByteArray> foto) {
    if (foto.contains("Claves.rnd")) foto["Claves.rnd"] = QByteArray::number(foto["Claves.rnd"].size());
    return foto;
}

enum class Carpeta { Tres, Antigua, BorradoCortado };

struct Caso {
    Carpeta carpeta;
    std::function<QString(ArchivoAlumnos&)> operacion;  // empty when it succeeded
    std::function<bool(ArchivoAlumnos&)> comprobar;     // the new state works
    bool conSal;                                         // makes new verifiers
    bool porPartes = false;                              // keeps the records it finished
};

QString Error(const Resultado<void>& r) { return r ? QString() : r.Error(); }

const QMap<QString, Caso>& Casos() {
    static const QMap<QString, Caso> casos{
        {"registration",
         {Carpeta::Tres, [](ArchivoAlumnos& a) { const auto n = a.AltaFicha(Alumno(4), Clave(4)); return n ? QString() : n.Error(); },
          [](ArchivoAlumnos& a) { return *a.LeerUltimo() == 4 && *a.ComprobarContrasena(4, Clave(4)); }, true}},
        {"progress",
         {Carpeta::Tres,
          [](ArchivoAlumnos& a) { return Error(a.GrabarProgreso(2, *a.LeerFicha(2), {.Nivel = 5, .Ejercicio = 2, .Prueba = {}})); },
          [](ArchivoAlumnos& a) { return a.LeerFicha(2)->Nivel() == 5; }, false}},
        {"deletion of the first",
         {Carpeta::Tres, [](ArchivoAlumnos& a) { return Error(a.BorrarFicha(1)); },
          [](ArchivoAlumnos& a) { return *a.LeerUltimo() == 2 && *a.ComprobarContrasena(1, Clave(2)); }, false}},
        {"deletion of the last",
         {Carpeta::Tres, [](ArchivoAlumnos& a) { return Error(a.BorrarFicha(3)); },
          [](ArchivoAlumnos& a) { return *a.LeerUltimo() == 2; }, false}},
        {"card saved with a new password",
         {Carpeta::Tres,
          [](ArchivoAlumnos& a) {
              const FichaAlumno leida = *a.LeerFicha(2);
              FichaAlumno ficha = leida;
              ficha.FTelefono = QStringLiteral("600");
              return Error(a.GrabarFicha(2, leida, ficha, QStringLiteral("otra")));
          },
          [](ArchivoAlumnos& a) { return *a.ComprobarContrasena(2, QStringLiteral("otra")); }, true}},
        {"legacy passwords protected",
         {Carpeta::Antigua, [](ArchivoAlumnos& a) { return Error(a.ProtegerContrasenas()); },
          [](ArchivoAlumnos& a) {
              return !a.HayContrasenasEnClaro() && *a.ComprobarContrasena(1, Clave(1)) &&
                     *a.ComprobarContrasena(3, Clave(3));
          },
          true, true}},
        {"interrupted deletion finished",
         {Carpeta::BorradoCortado, [](ArchivoAlumnos& a) { return Error(a.TerminarBorrado()); },
          [](ArchivoAlumnos& a) { return *a.LeerUltimo() == 2 && *a.ComprobarContrasena(1, Clave(2)); }, false}},
    };
    return casos;
}

}  // namespace

class tst_archivo_fallos : public QObject {
    Q_OBJECT

    QByteArray lista_, claves_;  // three students with verifiers, built once

    // A fresh folder of the given kind.
    std::unique_ptr<QTemporaryDir> Preparar(Carpeta clase) {
        auto dir = std::make_unique<QTemporaryDir>();
        const QString carpeta = dir->path();
        QByteArray lista = lista_, claves = claves_;
        if (clase == Carpeta::Antigua) {
            lista.clear();
            for (int k = 1; k <= 3; ++k) {
                FichaAlumno ficha = Alumno(k);
                ficha.FContrasena = Clave(k);
                lista += ficha.Bytes();
            }
            claves.clear();
        }
        if (clase == Carpeta::BorradoCortado) lista = lista.mid(kFicha) + lista.right(kFicha);  // records moved
        Escribir(carpeta + "/Lista.rnd", lista);
        if (!claves.isEmpty()) Escribir(carpeta + "/Claves.rnd", claves);
        Escribir(carpeta + "/Ultimo.dat", " 3 \r\n");
        return dir;
    }

private slots:
    void initTestCase() {
        // The cheapest Argon2id cost: the cases below hash in loops.
        Verificadores::UsarCoste({1, 8192});
        QTemporaryDir dir;
        ArchivoAlumnos archivo(dir.path());
        for (int k = 1; k <= 3; ++k) QVERIFY(archivo.AltaFicha(Alumno(k), Clave(k)));
        lista_ = Leer(archivo.RutaLista());
        claves_ = Leer(archivo.RutaClaves());
    }

    void cada_escritura_data() {
        QTest::addColumn<QString>("caso");
        for (const QString& caso : Casos().keys()) QTest::newRow(qPrintable(caso)) << caso;
    }
    void cada_escritura() {
        QFETCH(QString, caso);
        const Caso& c = Casos()[caso];

        // Once without failures: how many calls, and the new state.
        auto dir = Preparar(c.carpeta);
        ArchivoAlumnos bien(dir->path());
        FalloEscritura::Armar(0);
        const QString sinFallo = c.operacion(bien);
        const int llamadas = FalloEscritura::Desarmar();
        QVERIFY2(sinFallo.isEmpty(), qPrintable(sinFallo));
        QVERIFY(llamadas > 0);
        const auto nuevo = Foto(dir->path());
        QVERIFY(c.comprobar(bien));

        int fallidas = 0;
        for (int n = 1; n <= llamadas; ++n) {
            const QString paso = QStringLiteral("%1, call %2 of %3").arg(caso).arg(n).arg(llamadas);
            auto otro = Preparar(c.carpeta);
            const auto antes = Foto(otro->path());
            ArchivoAlumnos archivo(otro->path());
            FalloEscritura::Armar(n);
            const QString error = c.operacion(archivo);
            FalloEscritura::Desarmar();
            const auto despues = Foto(otro->path());
            if (error.isEmpty()) {
                // Only syncing the folder after the data is in place may fail
                // unnoticed; the new state is then whole.
                QVERIFY2(c.conSal ? SinSal(despues) == SinSal(nuevo) : despues == nuevo, qPrintable(paso));
                QVERIFY2(c.comprobar(archivo), qPrintable(paso));
                continue;
            }
            ++fallidas;
            if (c.porPartes) {
                // What was finished stays; the next pass does the rest.
                QVERIFY2(c.operacion(archivo).isEmpty(), qPrintable(paso));
                QVERIFY2(c.comprobar(archivo), qPrintable(paso));
            } else {
                QVERIFY2(despues == antes, qPrintable(paso + ": files changed: " + error));
            }
            QVERIFY2(error.contains(QStringLiteral("el disco está lleno")), qPrintable(paso + ": " + error));
            QVERIFY2(error.contains(QDir::toNativeSeparators(otro->path())), qPrintable(paso + ": " + error));
        }
        qInfo("%s: %d calls, %d failed", qPrintable(caso), llamadas, fallidas);
        QVERIFY(fallidas > 0);
    }

    // A copy killed at each write of each operation in turn: the next start
    // leaves no temporary file of a replacement behind, and the files open.
    void caida_en_cada_escritura_data() { cada_escritura_data(); }
    void caida_en_cada_escritura() {
        QFETCH(QString, caso);
        const Caso& c = Casos()[caso];
        auto dir = Preparar(c.carpeta);
        ArchivoAlumnos bien(dir->path());
        FalloEscritura::Armar(0);
        (void)c.operacion(bien);
        const int llamadas = FalloEscritura::Desarmar();
        for (int n = 1; n <= llamadas; ++n) {
            const QString paso = QStringLiteral("%1, killed at call %2 of %3").arg(caso).arg(n).arg(llamadas);
            auto otro = Preparar(c.carpeta);
            const QString carpeta = otro->path();
            const SalidaHijo hijo = EnHijo(
                [&] {
                    ArchivoAlumnos archivo(carpeta);
                    FalloEscritura::ArmarCaida(n);
                    return c.operacion(archivo);
                },
                60);
            QVERIFY2(!hijo.termino, qPrintable(paso + ": the child was not stopped"));
            QVERIFY2(CarpetaTrabajo::Preparar(carpeta), qPrintable(paso));
            const QStringList restos = QDir(carpeta).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QVERIFY2(restos.isEmpty(), qPrintable(paso + ": " + restos.join(u' ')));
            ArchivoAlumnos archivo(carpeta);
            const auto revisado = archivo.Revisar();
            QVERIFY2(revisado, qPrintable(paso + ": " + revisado.Error()));
            QVERIFY2(archivo.LeerFichas(), qPrintable(paso));
        }
    }

    // The kernel refuses to let a file grow past a limit: the operation fails
    // with the file's name and the folder stays as it was.
    void limite_de_tamano_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("limite");
        QTest::newRow("registration, the new slot beyond the limit") << "registration" << qint64(3 * kFicha);
        QTest::newRow("deletion, the new copy beyond the limit") << "deletion of the first" << qint64(kFicha);
        // Room for the folder's lock file only, far less than one record.
        QTest::newRow("legacy passwords, nothing may grow") << "legacy passwords protected" << qint64(200);
    }
    void limite_de_tamano() {
        QFETCH(QString, caso);
        QFETCH(qint64, limite);
        const Caso& c = Casos()[caso];
        auto dir = Preparar(c.carpeta);
        const auto antes = Foto(dir->path());
        const QString carpeta = dir->path();
        const SalidaHijo salida = EnHijo(
            [&] {
                ArchivoAlumnos archivo(carpeta);
                return c.operacion(archivo);
            },
            60, limite);
        QVERIFY(salida.termino);
        QVERIFY2(salida.texto.contains(QStringLiteral("tamaño máximo")), qPrintable(salida.texto));
        QVERIFY2(salida.texto.contains(QDir::toNativeSeparators(carpeta)), qPrintable(salida.texto));
        QCOMPARE(Foto(dir->path()), antes);
    }
};

QTEST_GUILESS_MAIN(tst_archivo_fallos)
#include "tst_archivo_fallos.moc"
