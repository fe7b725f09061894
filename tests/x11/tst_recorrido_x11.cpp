// The whole course by keyboard alone, on a real X server (Xvfb with the
// Spanish layout; x11.sh starts it): the real program, driven by xdotool keys
// only, never a mouse event. A new student is registered from the pop-up
// menu, logs in, passes the first exercise and closes the examiner; then a
// second student is chosen with the arrows in the list and logs in.
//
// The server has no window manager. A desktop's would give the keyboard to
// each window that opens; xdotool's windowfocus stands in for it.
// With PULSARIA_CAPTURAS set to a folder, a picture of the screen is kept
// there at each step.
#include "content/Contenido.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs xdotool; its output, or a failed test.
QString Xdotool(const QStringList& argumentos, int espera = 60000) {
    QProcess xdotool;
    // xdotool reads its text as UTF-8 whatever locale the program runs in.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xdotool.setProcessEnvironment(entorno);
    xdotool.start(QStringLiteral("xdotool"), argumentos);
    if (!xdotool.waitForStarted() || !xdotool.waitForFinished(espera)) {
        xdotool.kill();
        xdotool.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("xdotool %1: sin respuesta").arg(argumentos.join(' '))), __FILE__,
                     __LINE__);
        return {};
    }
    if (xdotool.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("xdotool %1: %2")
                                    .arg(argumentos.join(' '), QString::fromLocal8Bit(xdotool.readAllStandardError()))),
                     __FILE__, __LINE__);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Keys go into the X server's queue and reach the program in order; every
// step that depends on them waits for what they bring about.
void Teclas(const QStringList& teclas) {
    Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + teclas);
}

void Escribir(const QString& texto) {
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"), QStringLiteral("--"), texto});
}

QStringList Repetir(const QString& tecla, int veces) {
    QStringList teclas;
    for (int i = 0; i < veces; ++i) teclas << tecla;
    return teclas;
}

// The visible windows whose title matches `titulo` (a regular expression).
QStringList Ventanas(const QString& titulo) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titulo});
    xdotool.waitForFinished(30000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The window that has the keyboard.
QString Foco() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    xdotool.waitForFinished(30000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// How long a window may take to open or close on a busy machine (sanitizers,
// a voice, other processes spinning beside the test).
constexpr int kEspera = 120000;

// Waits until a window with that title is shown and gives it the keyboard as
// a window manager would, until it has it: Qt may replace the window it
// mapped first, so a window that is gone by then is looked up again.
void Esperar(const QString& titulo) {
    QDeadlineTimer plazo(kEspera);
    while (!plazo.hasExpired()) {
        const QStringList ventanas = Ventanas(titulo);
        if (!ventanas.isEmpty()) {
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"),
                          {QStringLiteral("windowfocus"), QStringLiteral("--sync"), ventanas.last()});
            xdotool.waitForFinished(30000);
            if (Foco() == ventanas.last() && Ventanas(titulo).contains(ventanas.last())) return;
        }
        QTest::qWait(100);
    }
    QTest::qFail(qPrintable(QStringLiteral("no se abre: ") + titulo), __FILE__, __LINE__);
}

QString LeerDicho(const QString& ruta) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString();
}

void EsperarCierre(const QString& titulo) {
    QDeadlineTimer plazo(kEspera);
    while (!plazo.hasExpired() && !Ventanas(titulo).isEmpty()) QTest::qWait(100);
    if (!Ventanas(titulo).isEmpty()) QTest::qFail(qPrintable(QStringLiteral("no se cierra: ") + titulo), __FILE__, __LINE__);
}

void Captura(const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("PULSARIA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QLatin1Char('/') + nombre + ".png"});
}

QByteArray Progreso(const QString& carpeta, int n) {
    QFile f(carpeta + QStringLiteral("/Lista.rnd"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().mid((n - 1) * FichaAlumno::Longitud + FichaAlumno::CNivel.Inicio, 8);
}

const QString kPrincipal = QStringLiteral("^Curso de Mecanograf.* \\(ejercicios\\)$");
const QString kLista = QStringLiteral("^Lista de alumnos$");

}  // namespace

class tst_recorrido_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs a real X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "needs xdotool");
        QVERIFY2(!qEnvironmentVariableIsEmpty("PULSARIA2"), "needs the program's path in PULSARIA2");
    }

    void recorrido() {
        QTemporaryDir carpeta;
        {
            ArchivoAlumnos archivo(carpeta.path());
            QVERIFY(archivo.AltaFicha(FichaAlumno::Nueva("Ana", "Ruiz", {}, {}, {}, {}, "1-2-2026"), "clave1"));
            QVERIFY(archivo.AltaFicha(FichaAlumno::Nueva("Luis", "Gil", {}, {}, {}, {}, "1-2-2026"), "clave2"));
        }
        // The sounds beside the student file, as scripts/run prepares the folder.
        const QDir sonidos(qEnvironmentVariable("PULSARIA2_SONIDOS"));
        for (const QString& wav : sonidos.entryList({QStringLiteral("*.wav")}))
            QVERIFY(QFile::copy(sonidos.filePath(wav), carpeta.filePath(wav)));
        QProcess programa;
        programa.setProcessChannelMode(QProcess::ForwardedChannels);
        programa.start(qEnvironmentVariable("PULSARIA2"), {QStringLiteral("--carpeta"), carpeta.path()});
        QVERIFY(programa.waitForStarted());
        auto fin = qScopeGuard([&] {
            if (programa.state() == QProcess::NotRunning) return;
            Captura(QStringLiteral("fallo"));
            programa.kill();
            programa.waitForFinished();
        });

        Esperar(QStringLiteral("^Acerca del Curso"));
        Captura(QStringLiteral("01-acerca"));
        Teclas({QStringLiteral("Return")});
        EsperarCierre(QStringLiteral("^Acerca del Curso"));
        Esperar(kPrincipal);
        QVERIFY(!QTest::currentTestFailed());

        // The Menu key; from the end up: Salir, Acerca, Ayuda, Lista, Nuevo.
        Teclas({QStringLiteral("Menu")});
        Captura(QStringLiteral("02-menu"));
        Teclas(Repetir(QStringLiteral("Up"), 5) << QStringLiteral("Return"));
        Esperar(QStringLiteral("^Nuevo alumno$"));
        QVERIFY(!QTest::currentTestFailed());
        Escribir(QStringLiteral("Sol"));
        Teclas({QStringLiteral("Tab")});
        Escribir(QStringLiteral("Mar"));
        Teclas(Repetir(QStringLiteral("Tab"), 6));  // address, telephone, school, course, date: to the password
        Escribir(QStringLiteral("clave3"));
        Teclas({QStringLiteral("Tab")});
        Escribir(QStringLiteral("clave3"));
        Captura(QStringLiteral("03-nuevo"));
        Teclas({QStringLiteral("Return")});  // GUARDAR
        EsperarCierre(QStringLiteral("^Nuevo alumno$"));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(Progreso(carpeta.path(), 3), QByteArray("1  1 0  "));

        // Shift+F10 this time, to the list; the new student is the one chosen.
        Esperar(kPrincipal);
        Teclas({QStringLiteral("shift+F10")});
        Teclas(Repetir(QStringLiteral("Up"), 4) << QStringLiteral("Return"));
        Esperar(kLista);
        QVERIFY(!QTest::currentTestFailed());
        Escribir(QStringLiteral("clave3"));
        Captura(QStringLiteral("04-lista-nuevo"));
        Teclas({QStringLiteral("Return")});  // EMPEZAR
        EsperarCierre(kLista);
        Esperar(kPrincipal);
        QVERIFY(!QTest::currentTestFailed());

        // Level 1, exercise 1: nine lines without a mistake.
        const QString linea = Contenido::LineaModelo(1, 1);
        for (int i = 1; i <= 9; ++i) {
            Escribir(linea);
            Teclas({QStringLiteral("Return")});
            if (i == 1) Captura(QStringLiteral("05-tecleando"));
            QVERIFY(!QTest::currentTestFailed());
        }
        Esperar(QStringLiteral("^Examinador$"));
        QVERIFY(!QTest::currentTestFailed());
        Captura(QStringLiteral("06-examinador"));
        // With the course's voice on, the student hears the verdict before
        // closing the examiner (the walk's voice takes seconds per sentence).
        if (const QString dicho = qEnvironmentVariable("PULSARIA_VOZ_ARCHIVO"); !dicho.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(LeerDicho(dicho).contains(QStringLiteral("¡Ejercicio superado!")), kEspera);
        Teclas({QStringLiteral("Escape")});  // ACEPTAR
        EsperarCierre(QStringLiteral("^Examinador$"));
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE_WITH_TIMEOUT(Progreso(carpeta.path(), 3), QByteArray(" 1  20  "), kEspera);  // as progress is stored
        Captura(QStringLiteral("07-siguiente"));

        // The list again, leaving the exercise just laid out: student 1 is
        // chosen, as on every opening; Down reaches student 2.
        Esperar(kPrincipal);
        Teclas({QStringLiteral("Menu")});
        Teclas(Repetir(QStringLiteral("Up"), 4) << QStringLiteral("Return"));
        Esperar(QStringLiteral("^Sol\\.\\.\\.$"));  // "¿Quieres cancelar el ejercicio?"
        QVERIFY(!QTest::currentTestFailed());
        Teclas({QStringLiteral("Return")});  // Sí
        Esperar(kLista);
        QVERIFY(!QTest::currentTestFailed());
        Teclas({QStringLiteral("Tab")});  // the focus shows on the first picture button
        Captura(QStringLiteral("08-foco-boton"));
        Teclas({QStringLiteral("shift+Tab")});
        Teclas({QStringLiteral("Down")});
        Escribir(QStringLiteral("clave2"));
        Captura(QStringLiteral("08-lista-flecha"));
        Teclas({QStringLiteral("Return")});
        EsperarCierre(kLista);

        // Luis is at work: the same question now bears his name. No keeps him.
        Esperar(kPrincipal);
        Teclas({QStringLiteral("Menu")});
        Teclas(Repetir(QStringLiteral("Up"), 4) << QStringLiteral("Return"));
        Esperar(QStringLiteral("^Luis\\.\\.\\.$"));
        QVERIFY(!QTest::currentTestFailed());
        Captura(QStringLiteral("09-pregunta-luis"));
        Teclas({QStringLiteral("Escape")});
        EsperarCierre(QStringLiteral("^Luis\\.\\.\\.$"));

        // Salir, from the menu: nothing typed, so the program ends at once.
        Esperar(kPrincipal);
        Teclas({QStringLiteral("Menu"), QStringLiteral("Up"), QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(programa.state(), QProcess::NotRunning, kEspera);
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
        QCOMPARE(Progreso(carpeta.path(), 2), QByteArray("1  1 0  "));
    }
};

QTEST_MAIN(tst_recorrido_x11)
#include "tst_recorrido_x11.moc"
