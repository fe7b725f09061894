// `Pulsaria2 --nueva-contrasena N`, run as the administrator would: the real
// program in a working folder whose password store was lost, answers typed on
// its standard input.

#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"
#include "tests/support/Archivos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using prueba::Leer;
using prueba::Escribir;

}  // namespace

// The program comes from the PULSARIA2 environment variable, and each row works in its own
// temporary folder, so no row sees what another left.
class tst_nueva_contrasena : public QObject {
    Q_OBJECT

private slots:
    // A nonzero salida also tells opcion() to stop after checking that no password store appeared.
    void opcion_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<int>("salida");   // exit code
        QTest::addColumn<QString>("dice");  // part of what it writes
        QTest::newRow("confirmed, typed twice") << "2" << QByteArray("s\nnueva1\nnueva1\n") << 0
                                                << "Hecho. Se ha cambiado la contraseña de Alumno2 Pérez 2";
        QTest::newRow("answered no") << "2" << QByteArray("n\n") << 1 << "No se ha cambiado nada.";
        QTest::newRow("the two differ") << "2" << QByteArray("s\nnueva1\nnueva2\n") << 1 << "no coinciden";
        // Nine characters, one over the limit, typed alike both times so that a mismatch cannot be
        // the reason for the refusal.
        QTest::newRow("more than 8 characters") << "2" << QByteArray("s\n123456789\n123456789\n") << 1
                                                << "más de 8 caracteres";
        QTest::newRow("empty") << "2" << QByteArray("s\n\n\n") << 1 << "vacía";
        QTest::newRow("no such student") << "3" << QByteArray("s\n") << 1 << "del 1 al 2";
        QTest::newRow("not a number") << "dos" << QByteArray("s\n") << 1 << "del 1 al 2";
        // opcion() compares this tag to decide whether to create students; renaming it here alone
        // would give the row two of them.
        QTest::newRow("no students at all") << "1" << QByteArray("s\n") << 1 << "no tiene ningún alumno registrado";
    }
    void opcion() {
        QFETCH(QString, numero);
        QFETCH(QByteArray, entrada);
        QFETCH(int, salida);
        QFETCH(QString, dice);
        const QString programa = qEnvironmentVariable("PULSARIA2");
        if (programa.isEmpty()) QSKIP("PULSARIA2 does not name the program");

        // Two students of this version whose Claves.rnd is gone.
        QTemporaryDir dir;
        QByteArray lista;
        const bool vacia = QString(QTest::currentDataTag()) == "no students at all";
        for (int k = 1; k <= (vacia ? 0 : 2); ++k)
            lista += FichaAlumno::Nueva(QStringLiteral("Alumno%1").arg(k), QStringLiteral("Pérez %1").arg(k), {}, {},
                                        {}, {}, "1-2-2026")
                         .Bytes();
        // Both files are written by hand, so the folder starts without Claves.rnd.
        Escribir(dir.filePath("Lista.rnd"), lista);
        // The number must agree with the records in lista: 2 for two students, 0 for an empty
        // list.
        Escribir(dir.filePath("Ultimo.dat"), vacia ? " 0 \r\n" : " 2 \r\n");
        ArchivoAlumnos archivo(dir.path());
        // Shows that the password cannot be checked beforehand, so the success below must come
        // from the program.
        if (!vacia) QCOMPARE(archivo.ComprobarContrasena(2, "nueva1").Error(), ArchivoAlumnos::TextoNoComprobable());

        QProcess proceso;
        proceso.start(programa, {"--nueva-contrasena", numero, "--carpeta", dir.path()});
        QVERIFY(proceso.waitForStarted());
        proceso.write(entrada);
        // Ends the input: a program that asks for more answers than the row holds meets end of
        // file instead of waiting.
        proceso.closeWriteChannel();
        QVERIFY(proceso.waitForFinished(120000));
        // Only standard output is read, so refusals are expected there too.
        const QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
        QCOMPARE(proceso.exitCode(), salida);
        QVERIFY2(texto.contains(dice), qPrintable(texto));
        // The student is named first even when the change is then refused.
        if (numero == "2") QVERIFY2(texto.startsWith(QStringLiteral("Alumno número 2: Alumno2 Pérez 2\n")), qPrintable(texto));
        QVERIFY(!texto.contains("nueva1"));  // never echoed

        // The list and its count must stay the same byte for byte, whatever the outcome.
        QCOMPARE(Leer(dir.filePath("Lista.rnd")), lista);
        QCOMPARE(Leer(dir.filePath("Ultimo.dat")), vacia ? QByteArray(" 0 \r\n") : QByteArray(" 2 \r\n"));
        if (salida != 0) {
            QVERIFY(!QFile::exists(dir.filePath("Claves.rnd")));
            return;
        }
        // archivo was built before the program ran, so this also shows that it sees a store
        // written by another process.
        QCOMPARE(*archivo.ComprobarContrasena(2, "nueva1"), true);
        QCOMPARE(*archivo.ComprobarContrasena(2, "nueva2"), false);
        // Student 1 stays uncheckable: a new password for student 2 must not make up one for the
        // others.
        QCOMPARE(archivo.ComprobarContrasena(1, "nueva1").Error(), ArchivoAlumnos::TextoNoComprobable());
    }
};

QTEST_GUILESS_MAIN(tst_nueva_contrasena)
#include "tst_nueva_contrasena.moc"
