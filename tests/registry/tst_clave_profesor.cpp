// The teacher's password: set with `Pulsaria2 --contrasena-profesor` (the
// real program, answers on its standard input, a disk that really fills),
// then asked by the student list's class-overview button in its own dialog.

#include "history/frmResumenClase.h"
#include "registry/ClaveProfesor.h"
#include "registry/frmClaveProfesor.h"
#include "tests/support/Archivos.h"
#include "tests/support/BancoRegistro.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using Icono = Escritorio::Icono;
// Makes the icon enum usable as a test-table value: the Icono column and QFETCH(Icono) in
// resumenDesdeLaLista need its metatype.
Q_DECLARE_METATYPE(Escritorio::Icono)

namespace {

using prueba::Leer;

const QString kArchivo = QStringLiteral("ClaveProfesor.dat");

// Runs the real program on `carpeta` with the answers typed; `limite` caps the
// size of any file it writes (-1: none), as a full disk would.
struct Salida {
    // Stays at -1 when the program does not start or does not finish in time, so a comparison with
    // 0 or 1 fails instead of passing by accident.
    int codigo = -1;
    QString texto;
};
// Writes all the answers at once, closes the input and waits for the end. Just standard output is
// returned, so a text looked for in `texto` must have been printed there and not on standard
// error.
Salida Ejecutar(const QString& carpeta, const QByteArray& entrada, qint64 limite = -1) {
    QProcess proceso;
    // The modifier runs in the child before the program is loaded, so the limit never reaches the
    // test's own process. SIGXFSZ would kill the child at the first oversized write; ignored,
    // which lasts across exec, it lets the write fail with an error the program can report.
    if (limite >= 0)
        proceso.setChildProcessModifier([limite] {
            ::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit are the same.
            const rlimit tope{static_cast<rlim_t>(limite), static_cast<rlim_t>(limite)};
            ::setrlimit(RLIMIT_FSIZE, &tope);
        });
    // An empty PULSARIA2 would leave nothing to start, which is why the tests that call this skip
    // first when the variable is not set.
    proceso.start(qEnvironmentVariable("PULSARIA2"), {"--carpeta", carpeta, "--contrasena-profesor"});
    if (!proceso.waitForStarted()) return {};
    proceso.write(entrada);
    // End of input after the typed lines: a program that asked for one more answer would read the
    // end instead of waiting until the time limit.
    proceso.closeWriteChannel();
    // Two minutes at most. On a timeout the default Salida goes back, and the destructor of
    // QProcess kills the child that is still running.
    if (!proceso.waitForFinished(120000)) return {};
    return {proceso.exitCode(), QString::fromUtf8(proceso.readAllStandardOutput())};
}

}  // namespace

class tst_clave_profesor : public QObject {
    Q_OBJECT

private slots:
    // What the administrator types; an earlier password ("vieja") may be set.
    void ponerla_data() {
        QTest::addColumn<bool>("habia");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("dice");
        QTest::addColumn<QString>("abre");  // the password that opens afterwards
        // In every row `entrada` holds two lines, the password and its repetition.
        QTest::newRow("typed twice") << false << QByteArray("Jefa de aula\nJefa de aula\n") << 0 << "Hecho"
                                     << "Jefa de aula";
        QTest::newRow("replaces the earlier one") << true << QByteArray("nueva\nnueva\n") << 0
                                                  << "Hecho: se ha cambiado la contraseña del profesorado" << "nueva";
        // The two lines differ in one capital, so the comparison has to respect case; "vieja" must
        // go on opening.
        QTest::newRow("the two differ") << true << QByteArray("nueva\nNueva\n") << 1 << "no coinciden" << "vieja";
        // An empty `abre` means that no password file may exist after the run.
        QTest::newRow("empty") << false << QByteArray("\n\n") << 1 << "vacía" << "";
        // This row and the next sit on both sides of the limit: 21 characters are refused, 20 are
        // stored.
        QTest::newRow("21 characters") << false << QByteArray("123456789012345678901\n123456789012345678901\n")
                                       << 1 << "más de 20 caracteres" << "";
        QTest::newRow("20 characters") << false << QByteArray("12345678901234567890\n12345678901234567890\n")
                                       << 0 << "Hecho" << "12345678901234567890";
    }
    void ponerla() {
        QFETCH(bool, habia);
        QFETCH(QByteArray, entrada);
        QFETCH(int, codigo);
        QFETCH(QString, dice);
        QFETCH(QString, abre);
        if (qEnvironmentVariable("PULSARIA2").isEmpty()) QSKIP("PULSARIA2 does not name the program");
        QTemporaryDir dir;
        // Works on the same folder as the program started below, so what one process stores is
        // checked by the other.
        const ClaveProfesor profesor(dir.path());
        if (habia) QVERIFY(profesor.Poner("vieja").Correcto());

        const Salida salida = Ejecutar(dir.path(), entrada);
        QCOMPARE(salida.codigo, codigo);
        QVERIFY2(salida.texto.contains(dice), qPrintable(salida.texto));
        // The first typed line is cut at its line break. In the "empty" row that gives "", which
        // every text contains, so the check would fail for no reason and is left out.
        if (const QString tecleada = QString::fromUtf8(entrada.left(entrada.indexOf('\n'))); !tecleada.isEmpty())
            QVERIFY(!salida.texto.contains(tecleada));  // never echoed
        if (codigo != 0) QVERIFY(salida.texto.contains("No se ha cambiado nada."));

        // The exact list of files is compared, so a leftover with another name fails too. In the
        // "two differ" row the file of "vieja" is the one expected.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), abre.isEmpty() ? QStringList() : QStringList{kArchivo});
        if (abre.isEmpty()) return;
        QCOMPARE(*profesor.Comprobar(abre), true);
        // Tries a password that is almost right: "nueva" becomes "NUEVA". Digits have no capitals,
        // so "12345678901234567890" would stay the same and still open; it gets an "x" at the end
        // instead.
        QCOMPARE(*profesor.Comprobar(abre.toUpper() == abre ? abre + "x" : abre.toUpper()), false);
        if (abre != "vieja") QCOMPARE(*profesor.Comprobar("vieja"), false);
        // Only the verifier is kept, readable and writable by the classroom's
        // group alone (a replaced file keeps its permissions).
        QVERIFY(!Leer(dir.filePath(kArchivo)).contains(abre.toUtf8()));
        // This prefix names the Argon2id hash at the start of its usual text form.
        QVERIFY(Leer(dir.filePath(kArchivo)).startsWith("$argon2id$"));
        // With an earlier password the file was first created by this test process, so its
        // permissions tell nothing about a file the program creates.
        if (habia) return;
        const QFile::Permissions permisos = QFile::permissions(dir.filePath(kArchivo));
        QVERIFY(permisos & QFile::WriteGroup);
        // The two flags are joined before the test, so either one alone makes it fail.
        QVERIFY(!(permisos & (QFile::ReadOther | QFile::WriteOther)));
    }

    // The disk fills while the verifier is written: the program says so and
    // changes nothing, the earlier password still opens, no stray file stays.
    void discoLleno_data() {
        QTest::addColumn<bool>("habia");
        QTest::newRow("none before") << false;
        QTest::newRow("one before") << true;
    }
    void discoLleno() {
        QFETCH(bool, habia);
        if (qEnvironmentVariable("PULSARIA2").isEmpty()) QSKIP("PULSARIA2 does not name the program");
        QTemporaryDir dir;
        const ClaveProfesor profesor(dir.path());
        if (habia) QVERIFY(profesor.Poner("vieja").Correcto());
        const QByteArray antes = Leer(dir.filePath(kArchivo));

        // The prefix "$argon2id$" alone takes 10 of the 16 bytes allowed, so the verifier cannot
        // fit and its writing fails.
        const Salida salida = Ejecutar(dir.path(), "nueva\nnueva\n", 16);
        QCOMPARE(salida.codigo, 1);
        QVERIFY2(salida.texto.contains(QStringLiteral("No se ha cambiado nada.")), qPrintable(salida.texto));
        // The message has to name the folder, written with the separators of the platform.
        QVERIFY2(salida.texto.contains(QDir::toNativeSeparators(dir.path())), qPrintable(salida.texto));
        QVERIFY(!salida.texto.contains("Hecho"));
        QCOMPARE(Leer(dir.filePath(kArchivo)), antes);
        // Hidden files are listed as well, so a temporary file with a leading dot would also be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), habia ? QStringList{kArchivo} : QStringList());
        if (habia) QCOMPARE(*profesor.Comprobar("vieja"), true);
    }

    // The overview's button on the real list, with the real dialog typed into.
    // `puesta`: the teacher's password ("" none, "#" a damaged file); keys
    // typed into the dialog, then Enter, a click on ACEPTAR or Escape.
    void resumenDesdeLaLista_data() {
        QTest::addColumn<QString>("puesta");
        QTest::addColumn<QString>("tecleada");
        QTest::addColumn<QString>("cierre");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<Icono>("icono");
        QTest::addColumn<QString>("mensaje");  // "titulo|start of the text"; empty: none
        // Where `mensaje` is empty the icon is not compared; the value just fills the column.
        QTest::newRow("right, Enter") << "Jefa 1" << "Jefa 1" << "enter" << true << Icono::Informacion << "";
        QTest::newRow("right, ACEPTAR") << "Jefa 1" << "Jefa 1" << "aceptar" << true << Icono::Informacion << "";
        QTest::newRow("wrong case") << "Jefa 1" << "jefa 1" << "enter" << false << Icono::Error
                                    << "Acceso denegado|La contraseña no es correcta.";
        // "clave1" is the password of Ana, the one student registered by the test: it must not
        // open the overview.
        QTest::newRow("a student's") << "Jefa 1" << "clave1" << "aceptar" << false << Icono::Error
                                     << "Acceso denegado|La contraseña no es correcta.";
        QTest::newRow("empty") << "Jefa 1" << "" << "enter" << false << Icono::Advertencia
                               << "Contraseña|Escribe la contraseña.";
        QTest::newRow("cancelled") << "Jefa 1" << "Jefa 1" << "escape" << false << Icono::Informacion << "";
        // With no password set, or a damaged file, the dialog is not expected at all, so the keys
        // and the way of closing stay empty.
        QTest::newRow("none set") << "" << "" << "" << false << Icono::Informacion
                                  << "Resumen de la clase|El resumen de la clase se abre con la contraseña del "
                                     "profesorado, y todavía no se ha puesto ninguna.";
        QTest::newRow("damaged") << "#" << "" << "" << false << Icono::Error
                                 << "Lista de alumnos|El archivo de la contraseña del profesorado";
    }
    // The command as an administrator copies it into a shell: a folder with
    // spaces or quotes stays one word.
    void orden_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("orden");
        QTest::newRow("plain") << "/srv/aula2" << "sudo Pulsaria2 --carpeta /srv/aula2 --contrasena-profesor";
        QTest::newRow("spaces") << "/srv/Aula 2" << "sudo Pulsaria2 --carpeta '/srv/Aula 2' --contrasena-profesor";
        // Inside single quotes the shell has no escape, so the word is closed, an escaped quote
        // added and the word opened again. The doubled backslash is C++ spelling for a single one.
        QTest::newRow("a quote") << "/srv/l'aula" << "sudo Pulsaria2 --carpeta '/srv/l'\\''aula' --contrasena-profesor";
    }
    void orden() {
        QFETCH(QString, carpeta);
        QFETCH(QString, orden);
        QCOMPARE(ClaveProfesor::Orden(carpeta), orden);
    }

    // The handlers given to AlAbrir act as the user in each window. They are all set before the
    // tab change that opens the list, and the results are checked once everything has closed.
    void resumenDesdeLaLista() {
        QFETCH(QString, puesta);
        QFETCH(QString, tecleada);
        QFETCH(QString, cierre);
        QFETCH(bool, abre);
        QFETCH(Icono, icono);
        QFETCH(QString, mensaje);
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        // The damaged file keeps the right prefix with nonsense behind it, so looking at the
        // prefix alone would not be enough to notice it.
        if (puesta == "#")
            b.Escribir(kArchivo, "$argon2id$no es un verificador\n");
        else if (!puesta.isEmpty())
            QVERIFY(ClaveProfesor(b.ctx.carpeta).Poner(puesta).Correcto());

        bool dialogoAbierto = false, cerrado = false;
        // A starting text no box would hold: if the handler stops early, the later comparison with
        // an empty text fails.
        QString cajaTrasElIntento = QStringLiteral("(sin intento)");
        b.escritorio.AlAbrir<frmClaveProfesor>([&](frmClaveProfesor& d) {
            dialogoAbierto = true;
            QCOMPARE(d.txtClave->echoMode(), QLineEdit::Password);
            QCOMPARE(d.txtClave->maxLength(), 20);
            QCOMPARE(d.focusWidget(), d.txtClave);
            Teclear(d.txtClave, tecleada);
            if (cierre == "enter") QTest::keyClick(d.txtClave, Qt::Key_Return);
            if (cierre == "aceptar") QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
            if (cierre == "escape") QTest::keyClick(d.txtClave, Qt::Key_Escape);
            cajaTrasElIntento = d.txtClave->text();
            // Still open means the attempt was refused, which no row with the right password may
            // reach. Escape then ends the dialog, so the test can go on.
            if (d.isVisible()) {
                QVERIFY(!abre);
                QTest::keyClick(d.txtClave, Qt::Key_Escape);  // a second chance, not taken
            }
            cerrado = !d.isVisible();
        });
        // One student is registered, hence one row. Closing the window here hands control back to
        // the list.
        b.escritorio.AlAbrir<frmResumenClase>([](frmResumenClase& v) {
            QCOMPARE(v.grdResumen->rowCount(), 1);
            v.close();
        });
        // The list must still be visible after the overview or the refusal; then it is cancelled
        // so that the tab change can return.
        b.escritorio.AlAbrir<frmLista>([](frmLista& l) {
            QTest::mouseClick(l.cmdResumen, Qt::LeftButton);
            QVERIFY(l.isVisible());
            l.cmdCancelar->click();
        });
        b.principal.sstFichas->setCurrentIndex(1);

        QCOMPARE(b.escritorio.modales.contains("frmResumenClase"), abre);
        // The password is asked for just when a usable one is stored.
        const bool conDialogo = !puesta.isEmpty() && puesta != "#";
        QCOMPARE(dialogoAbierto, conDialogo);
        if (conDialogo) {
            QVERIFY(cerrado);
            // Holds for accepted, refused and cancelled attempts alike.
            QCOMPARE(cajaTrasElIntento, QString());  // the password is never left in the box
        }
        if (mensaje.isEmpty()) {
            QCOMPARE(b.escritorio.pitidos, 0);
            QVERIFY(b.escritorio.mensajes.isEmpty());
            return;
        }
        QCOMPARE(b.escritorio.pitidos, 1);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        const auto& visto = b.escritorio.mensajes.first();
        QCOMPARE(visto.icono, icono);
        // The first bar separates the title from the text; everything after it belongs to the
        // text.
        const QString titulo = mensaje.section('|', 0, 0), texto = mensaje.section('|', 1);
        QCOMPARE(visto.titulo, titulo);
        QVERIFY2(visto.texto.startsWith(texto), qPrintable(visto.texto));
        // How to set one: the whole command, for this very folder.
        if (puesta.isEmpty() || puesta == "#")
            QVERIFY2(visto.texto.endsWith(QStringLiteral("\n\nsudo Pulsaria2 --carpeta %1 --contrasena-profesor")
                                              .arg(QDir::toNativeSeparators(b.ctx.carpeta))),
                     qPrintable(visto.texto));
    }
};

// Provides main() with a QApplication, which the windows need.
QTEST_MAIN(tst_clave_profesor)
#include "tst_clave_profesor.moc"
