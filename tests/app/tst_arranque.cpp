// How the program starts: its command line, where it finds its sounds, and the
// working folder named in the About box.
#include "app/LineaOrdenes.h"
#include "help/frmAcerca.h"
#include "history/Historial.h"
#include "platform/Contexto.h"
#include "platform/RutaSonido.h"
#include "tests/support/EscritorioFalso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Accion = LineaOrdenes::Accion;
// Lets QtTest keep the enum in a data column and fetch it back by type; the macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LineaOrdenes::Accion)

namespace {

// Makes an empty file, with its parent folders first. QVERIFY returns only from the function it is
// in, so a failure here is recorded but the calling test goes on to its own checks.
void Crear(const QString& ruta) {
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
}

}  // namespace

// QtTest runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name; that slot then runs once per row. QFETCH finds a column by its name,
// so the variable and the addColumn text must match.
class tst_arranque : public QObject {
    Q_OBJECT
private slots:
    void lineaDeOrdenes_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<Accion>("accion");
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("error");  // part of the message
        QTest::newRow("nothing") << QStringList{} << Accion::Empezar << "" << "";
        QTest::newRow("folder") << QStringList{"--carpeta", "/srv/aula"} << Accion::Empezar << "/srv/aula" << "";
        // The value may follow "=" or come as the next argument. Arguments arrive already split,
        // so the space in the name needs no quotes.
        QTest::newRow("folder with =") << QStringList{"--carpeta=mi aula"} << Accion::Empezar << "mi aula" << "";
        QTest::newRow("help") << QStringList{"--help"} << Accion::Ayuda << "" << "";
        // Help wins, yet the folder given before it is still read.
        QTest::newRow("short help with folder") << QStringList{"--carpeta", "x", "-h"} << Accion::Ayuda << "x" << "";
        QTest::newRow("version") << QStringList{"-v"} << Accion::Version << "" << "";
        // Precedence does not depend on order: --version comes first here and help still wins.
        QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << Accion::Ayuda << "" << "";
        // One letter too many makes an option unknown; it is not matched by its beginning.
        QTest::newRow("unknown option") << QStringList{"--carpetas", "x"} << Accion::Error << ""
                                        << "la opción «--carpetas» no existe";
        // The message names the option only up to "=", without the value.
        QTest::newRow("unknown option with =") << QStringList{"--modo=2"} << Accion::Error << ""
                                               << "la opción «--modo» no existe";
        QTest::newRow("folder missing") << QStringList{"--carpeta"} << Accion::Error << ""
                                        << "falta la carpeta después de «--carpeta»";
        // Nothing after "=" counts as a missing value and gives the same message as the bare
        // option.
        QTest::newRow("folder empty") << QStringList{"--carpeta="} << Accion::Error << ""
                                      << "falta la carpeta después de «--carpeta»";
        QTest::newRow("folder twice") << QStringList{"--carpeta", "a", "--carpeta", "b"} << Accion::Error << ""
                                      << "aparece más de una vez";
        // A folder without its option is refused, and the message spells out the form to type,
        // built from the argument itself.
        QTest::newRow("a bare folder") << QStringList{"/srv/aula"} << Accion::Error << ""
                                       << "no se esperaba «/srv/aula»; para trabajar en esa carpeta escribe "
                                          "«--carpeta /srv/aula»";
        QTest::newRow("new password") << QStringList{"--nueva-contrasena", "3", "--carpeta", "x"}
                                      << Accion::NuevaContrasena << "x" << "";
        QTest::newRow("new password with =") << QStringList{"--nueva-contrasena=12"} << Accion::NuevaContrasena << ""
                                             << "";
        // Help also wins over a task whose number was given correctly.
        QTest::newRow("help wins over new password") << QStringList{"--nueva-contrasena", "3", "-h"} << Accion::Ayuda
                                                     << "" << "";
        QTest::newRow("new password without number") << QStringList{"--nueva-contrasena"} << Accion::Error << ""
                                                     << "falta el número del alumno después de «--nueva-contrasena»";
        QTest::newRow("new password twice") << QStringList{"--nueva-contrasena=1", "--nueva-contrasena=2"}
                                            << Accion::Error << "" << "aparece más de una vez";
        QTest::newRow("value to help") << QStringList{"--help=si"} << Accion::Error << ""
                                       << "la opción «--help» no lleva ningún valor";
        QTest::newRow("value to short version") << QStringList{"-v=1"} << Accion::Error << ""
                                                << "la opción «-v» no lleva ningún valor";
        QTest::newRow("unknown short option") << QStringList{"-x"} << Accion::Error << ""
                                              << "la opción «-x» no existe";
        // Short options cannot be joined: -hv is read as one unknown option, not as -h and -v.
        QTest::newRow("a word after one dash") << QStringList{"-hv"} << Accion::Error << ""
                                               << "la opción «-hv» no existe";
        QTest::newRow("teacher's password") << QStringList{"--contrasena-profesor", "--carpeta", "x"}
                                            << Accion::ContrasenaProfesor << "x" << "";
        QTest::newRow("help wins over teacher's password") << QStringList{"--contrasena-profesor", "--help"}
                                                           << Accion::Ayuda << "" << "";
        // This option takes no value, so a password cannot be passed on the command line.
        QTest::newRow("teacher's password with a value") << QStringList{"--contrasena-profesor=abc"} << Accion::Error
                                                         << "" << "la opción «--contrasena-profesor» no lleva ningún valor";
        // A history setting alone does not change the action: the program still starts as usual.
        QTest::newRow("history setting to try") << QStringList{"--historial", "/tmp/h.conf", "--carpeta", "x"}
                                                << Accion::Empezar << "x" << "";
        // With the copy option the same setting accompanies another action, here in its "=" form
        // and after the option it goes with.
        QTest::newRow("copy of the history") << QStringList{"--copiar-historial", "--historial=/tmp/h.conf"}
                                             << Accion::CopiarHistorial << "" << "";
        QTest::newRow("history setting missing") << QStringList{"--historial"} << Accion::Error << ""
                                                 << "falta el archivo de ajustes del historial después de «--historial»";
        QTest::newRow("copy with a password task") << QStringList{"--copiar-historial", "--contrasena-profesor"}
                                                   << Accion::Error << "" << "va sola";
        QTest::newRow("teacher's password twice") << QStringList{"--contrasena-profesor", "--contrasena-profesor"}
                                                  << Accion::Error << "" << "aparece más de una vez";
        QTest::newRow("teacher's and a student's") << QStringList{"--contrasena-profesor", "--nueva-contrasena", "2"}
                                                   << Accion::Error << "" << "no van juntas";
        // A valid task does not hide a later mistake: the missing folder turns the whole line into
        // an error.
        QTest::newRow("folder then its value missing") << QStringList{"--contrasena-profesor", "--carpeta"}
                                                       << Accion::Error << "" << "falta la carpeta después de «--carpeta»";
    }
    void lineaDeOrdenes() {
        QFETCH(QStringList, argumentos);
        QFETCH(Accion, accion);
        QFETCH(QString, carpeta);
        QFETCH(QString, error);
        const LineaOrdenes orden = LeerLineaOrdenes(argumentos);
        QCOMPARE(orden.accion, accion);
        // After an error the folder is not compared, since it may or may not have been read by
        // then.
        if (accion != Accion::Error) QCOMPARE(orden.carpeta, carpeta);
        // The table has no column for the student's number, so this accepts the two its rows use,
        // 3 and 12; a new row with another number needs it added here.
        if (accion == Accion::NuevaContrasena) QVERIFY(orden.alumno == "3" || orden.alumno == "12");
        // The row holds only a fragment of the message; the second argument prints the whole one
        // when the check fails.
        QVERIFY2(orden.error.contains(error), qPrintable(orden.error));
        // The text shown to the user must also point to --help, whatever the error.
        if (accion == Accion::Error) QVERIFY(TextoError(orden.error).contains("Pulsaria2 --help"));
    }

    // --con-voz: the course's own voice from the first second (the second menu entry starts with it).
    void conVoz_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("voz");
        QTest::addColumn<QString>("error");
        QTest::newRow("with the voice") << QStringList{"--con-voz", "--carpeta", "x"} << true << "";
        QTest::newRow("without it") << QStringList{"--carpeta", "x"} << false << "";
        // A value makes the line an error and also leaves the voice off.
        QTest::newRow("with a value") << QStringList{"--con-voz=si"} << false << "la opción «--con-voz» no lleva ningún valor";
    }
    void conVoz() {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, voz);
        QFETCH(QString, error);
        const LineaOrdenes orden = LeerLineaOrdenes(argumentos);
        // The expected action follows from the error column: a row that expects a message must end
        // in Error, the others in Empezar.
        QCOMPARE(orden.accion, error.isEmpty() ? LineaOrdenes::Accion::Empezar : LineaOrdenes::Accion::Error);
        QCOMPARE(orden.conVoz, voz);
        QVERIFY2(orden.error.contains(error), qPrintable(orden.error));
        // The line break and two spaces require the option to have its own indented entry in the
        // help, not just a mention.
        QVERIFY(TextoAyuda(QString(), QString()).contains("\n  --con-voz "));
    }

    // --help names the folder in use and where the sounds come from.
    void ayudaNombraLasCarpetas() {
        const QString ayuda = TextoAyuda(QStringLiteral("/var/lib/pulsaria2"), QStringLiteral("/usr/share/s"));
        QVERIFY(ayuda.startsWith("Uso: Pulsaria2"));
        // The line breaks on both sides pin the whole line, so nothing may follow the folder.
        QVERIFY(ayuda.contains("\nCarpeta de trabajo: /var/lib/pulsaria2\n"));
        QVERIFY(ayuda.contains("\nSonidos: /usr/share/s\n"));
        QVERIFY(ayuda.contains("PULSARIA2_CARPETA"));
        QVERIFY(ayuda.contains("--nueva-contrasena N"));
        // The two spaces before the description are part of the check, so realigning the option
        // list can break it.
        QVERIFY(ayuda.contains("\n  --contrasena-profesor  Pone la contraseña del profesorado"));
        QVERIFY(TextoVersion().startsWith("Pulsaria2 2.0\n"));
    }

    // A school's own WAV in the working folder is played instead of the
    // installed one of the same name.
    void rutaDelSonido_data() {
        QTest::addColumn<bool>("enTrabajo");
        QTest::addColumn<bool>("instalado");
        // "desde" names the subfolder that the returned path must lie in.
        QTest::addColumn<QString>("desde");
        QTest::newRow("installed only") << false << true << "instalados";
        QTest::newRow("the school's own") << true << true << "trabajo";
        QTest::newRow("the school's, none installed") << true << false << "trabajo";
        // With no file in either place the path still points to the installed folder, so the
        // caller gets a full path to a file that is not there.
        QTest::newRow("nowhere") << false << false << "instalados";
    }
    void rutaDelSonido() {
        QFETCH(bool, enTrabajo);
        QFETCH(bool, instalado);
        QFETCH(QString, desde);
        QTemporaryDir raiz;
        const QString trabajo = raiz.filePath("trabajo"), instalados = raiz.filePath("instalados");
        // Both folders exist in every row, so only the presence of the WAV decides the result.
        QVERIFY(QDir().mkpath(trabajo));
        QVERIFY(QDir().mkpath(instalados));
        if (enTrabajo) Crear(trabajo + "/Pulsar3.wav");
        if (instalado) Crear(instalados + "/Pulsar3.wav");
        // Has to be set before the call that warns. It also makes the warning compulsory: QtTest
        // fails the row if the message does not come.
        if (!enTrabajo && !instalado)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no se encuentra el sonido \"Pulsar3.wav\""));
        // For example, with the WAV in both folders the expected path is the one under "trabajo".
        QCOMPARE(RutaSonido(trabajo, instalados, "Pulsar3.wav"), raiz.filePath(desde + "/Pulsar3.wav"));
    }

    // The About box's lower text names the working folder; a long one is cut
    // in the middle to fit, and shown whole in its tooltip.
    void acercaNombraLaCarpeta_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::newRow("short") << "/var/lib/pulsaria2";
        QTest::newRow("long") << "/srv/red/instituto-de-educacion-secundaria/departamento-de-informatica/aula-2/"
                                 "mecanografia/pulsaria2";
    }
    void acercaNombraLaCarpeta() {
        QFETCH(QString, carpeta);
        EscritorioFalso escritorio;
        Contexto ctx{escritorio, carpeta};
        frmAcerca acerca(ctx, nullptr);
        const QString texto = acerca.lblCarpeta->text();
        // The caption with the leading slash and the last folder name must both survive, which
        // holds for a long path only if the cut falls between them.
        QVERIFY(texto.startsWith("Carpeta de trabajo: /"));
        QVERIFY(texto.endsWith("pulsaria2"));
        // Measured with the label's own font, so the text must fit as drawn, whatever font the
        // machine has.
        QVERIFY(acerca.lblCarpeta->fontMetrics().horizontalAdvance(texto) <= acerca.lblCarpeta->width());
        // Both sides must agree: the short path has 18 characters, under 40, and must appear
        // whole; the long one is well over 40 and must not. A new row needs a length clearly on
        // one side.
        QCOMPARE(texto.contains(carpeta), carpeta.size() < 40);
        QCOMPARE(acerca.lblCarpeta->toolTip(), carpeta);
        // The folder line must sit below the button, and the next check keeps it inside the box.
        QVERIFY(acerca.lblCarpeta->geometry().top() >= acerca.cmdAceptar->geometry().bottom());
        QVERIFY(acerca.rect().contains(acerca.lblCarpeta->geometry()));
    }

    // Under the button, the classroom the folder is on a school's server, above the folder.
    void acercaNombraElAula() {
        QTemporaryDir dir;
        EscritorioFalso escritorio;
        Contexto ctx{escritorio, dir.path()};
        Historial historial(dir.path());
        // The history must be in the context before the box is built, as nothing fills the label
        // afterwards. Being declared before the box, it also outlives it.
        ctx.historial = &historial;
        frmAcerca acerca(ctx, nullptr);
        QCOMPARE(acerca.lblAula->text(), "Aula: «" + historial.Aula() + "»");
        // The classroom's name begins with the folder's own name and a dash; what follows is not
        // fixed here, as the temporary folder differs on each run.
        QVERIFY(historial.Aula().startsWith(QDir(dir.path()).dirName() + "-"));
        QVERIFY(acerca.lblAula->geometry().top() >= acerca.cmdAceptar->geometry().bottom());
        // Strictly above the folder line, so the two labels cannot overlap.
        QVERIFY(acerca.lblAula->geometry().bottom() < acerca.lblCarpeta->geometry().top());
    }

    // The web button with and without a browser: the box stays open; with
    // none, a beep and a Spanish message that gives the address.
    void webDesdeAcerca_data() {
        QTest::addColumn<bool>("navegador");
        QTest::newRow("a browser") << true;
        QTest::newRow("no browser") << false;
    }
    void webDesdeAcerca() {
        QFETCH(bool, navegador);
        EscritorioFalso escritorio;
        escritorio.navegador = navegador;
        Contexto ctx{escritorio, QStringLiteral("/var/lib/pulsaria2")};
        frmAcerca acerca(ctx, nullptr);
        acerca.show();
        QTest::mouseClick(acerca.cmdPulsariaweb, Qt::LeftButton);
        QVERIFY(acerca.isVisible());
        // The address is asked for in both rows, since the lack of a browser only shows on trying;
        // one click must ask just once.
        QCOMPARE(escritorio.direcciones, QList<QUrl>{QUrl(QStringLiteral("https://www.pulsaria.es/"))});
        QCOMPARE(escritorio.pitidos, navegador ? 0 : 1);
        QCOMPARE(escritorio.mensajes.size(), navegador ? 0 : 1);
        // With a browser the message list is empty, so there is no first message to look at.
        if (navegador) return;
        const auto& aviso = escritorio.mensajes.first();
        QCOMPARE(aviso.icono, Escritorio::Icono::Advertencia);
        QCOMPARE(aviso.titulo, QStringLiteral("Web de Pulsaria"));
        QCOMPARE(aviso.texto, QStringLiteral("No se ha podido abrir la web de Pulsaria: este equipo no tiene "
                                             "ningún navegador web preparado.\n\nLa dirección de la web es "
                                             "https://www.pulsaria.es/"));
    }
};

// Supplies main with the application object that the About box's widgets need. The class is
// declared in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_arranque)
#include "tst_arranque.moc"
