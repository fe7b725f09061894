/*
 * Tests the examiner's window, from its captions, face, sound and spoken verdict to what closing
 * it does to the session and the student's record. The short tests fill the session by hand
 * through Terminado and then build the window, which takes its figures from there, so that order
 * matters. The long ones type whole exercises in the main window on the fake desktop, where
 * handlers set in advance work each dialog as it opens. Progress is then read back from the bytes
 * of the stored file.
 */
#include "examiner/CaraDibujada.h"
#include "content/Contenido.h"
#include "examiner/frmResultados.h"
#include "registry/frmNuevo.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"

#include <QtTest>

using namespace std::chrono;

namespace {

// The state the main window leaves for the examiner after nine lines.
void Terminado(Sesion& p, int pulsatotal, int errores, const QString& tiempo, int tiempomax = 5,
               int porcenmax = 6) {
    // The limits default to 5 minutes and 6 %, both strict, so with them an exercise passes under
    // five minutes and with an error below 6 %.
    p.pulsatotal = pulsatotal;
    p.errores = errores;
    p.tiempotot = tiempo;
    p.tiempomax = tiempomax;
    p.porcenmax = porcenmax;
    p.pulsaenter = 9;
    p.pulsaciones = 55;
}

// Asks isHidden and not isVisible, since some tests look at the face before the window is shown,
// when isVisible is false for all its children. The result is null if the three are hidden.
CaraDibujada* CaraVisible(frmResultados& r) {
    for (CaraDibujada* c : {r.Picture1, r.Picture2, r.Picture3})
        if (!c->isHidden()) return c;
    return nullptr;
}

// Logs a registered student in through the list (right password, EMPEZAR).
void Entrar(BancoRegistro& b, const QString& clave) {
    // The handler has to be set before the tab changes, because changing it is what opens the
    // list.
    b.escritorio.AlAbrir<frmLista>([clave](frmLista& l) {
        QTest::keyClicks(l.txtContrasenaL, clave);
        l.cmdEmpezar->click();
    });
    b.principal.sstFichas->setCurrentIndex(1);
}

// Types the model line nine times, the clock moving `segundos` in all, and
// lets the examiner close with ACEPTAR.
void TeclearEjercicio(BancoRegistro& b, int segundos, bool conError = false) {
    frmMecanografia& p = b.principal;
    // A copy, because the ninth Enter can move the session on to another model line.
    const QString linea = b.sesion.cadena;
    for (int i = 0; i < 9; ++i) {
        QString texto = linea;
        // Replaces the first letter of the first line with one sure to differ: x, or y where the
        // model itself has x. That gives one error in the whole exercise.
        if (conError && i == 0) texto[0] = texto[0] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
        teclado::Escribir(p.txtTexto, texto);
        if (i == 8) {
            // The clock moves and ticks before the ninth Enter, which ends the exercise; moved
            // later, the time would not reach the examiner.
            b.escritorio.Avanzar(seconds(segundos));
            p.Tick();
        }
        teclado::Escribir(p.txtTexto, QStringLiteral("\r"));
    }
}

}  // namespace

class tst_frmResultados : public QObject {
    Q_OBJECT
private slots:
    // The window is built but not shown: captions, face and sound are already there after the
    // constructor. The blanks at the start of the captions are part of the comparison.
    void captions() {
        BancoRegistro b;
        b.Empezar();
        Terminado(b.sesion, 480, 6, QStringLiteral("00:04:30"));
        frmResultados r(b.ctx, &b.principal);
        QCOMPARE(r.lblNombreE->text(), "Ana Ruiz");
        QCOMPARE(r.lblNivelE->text(), "1");
        QCOMPARE(r.Label7->text(), " 480 pulsaciones");
        QCOMPARE(r.Label16->text(), "16-12-2026");
        QCOMPARE(r.Label8->text(), " 4 min. 30 seg.");
        QCOMPARE(r.Label21->text(), " 5 minutos");
        // 480 keystrokes in 4 min 30 s are 106.67 a minute, shown as 107; 6 errors in 480 are 1.25
        // %, shown as 1% and leaving 99%.
        QCOMPARE(r.Label9->text(), " 107");
        QCOMPARE(r.Label2->text(), " 6 errores");
        QCOMPARE(r.Label3->text(), " 1%");
        QCOMPARE(r.Label10->text(), " 99%");
        // The limit is 6 and strict, so the window names 5%, the largest whole percentage that
        // passes.
        QCOMPARE(r.Label23->text(), " 5%");
        // At 15 twips to a pixel, 50 twips are 3.33, kept as 3.
        QCOMPARE(r.shpError->width(), 3);  // 50 twips
        QCOMPARE(r.lblCadena->text(), b.sesion.cadena);
        QVERIFY(!r.Label19->isHidden());
        QVERIFY(r.lblNosuperado->isHidden());
        QCOMPARE(CaraVisible(r), r.Picture3);  // laughing
        QCOMPARE(b.escritorio.sonidos, QStringList{"Limpio.wav"});
        QCOMPARE(b.sesion.sonido, 0);
        QCOMPARE(b.principal.Label8->text(), "");
    }

    // The singular forms, in an exercise failed on time alone: one error in 480 is well under the
    // limit, but 60 seconds is not less than one minute. A failure plays no sound.
    void unError() {
        BancoRegistro b;
        b.Empezar();
        Terminado(b.sesion, 480, 1, QStringLiteral("00:01:00"), 1, 3);
        frmResultados r(b.ctx, &b.principal);
        QCOMPARE(r.Label2->text(), "1 error");
        QCOMPARE(r.Label21->text(), " 1 minuto");
        QVERIFY(!r.lblNosuperado->isHidden());  // 1 min is not fewer than 1
        QCOMPARE(CaraVisible(r), r.Picture1);
        QVERIFY(b.escritorio.sonidos.isEmpty());
    }

    // Shown, the examiner says its verdict once, then its figures as they are
    // read on the window: each caption before its value.
    void veredictoDicho_data() {
        QTest::addColumn<int>("errores");
        QTest::addColumn<QString>("veredicto");
        // Out of 500 keystrokes, 6 errors are 1.2 % and pass, while 60 are 12 % and fail. Four
        // minutes is within the limit in both, so only the errors decide.
        QTest::newRow("superado") << 6 << QStringLiteral("¡Ejercicio superado!");
        QTest::newRow("no superado") << 60 << QStringLiteral("Ejercicio no superado.");
    }
    void veredictoDicho() {
        QFETCH(int, errores);
        QFETCH(QString, veredicto);
        BancoRegistro b;
        b.Empezar();
        Terminado(b.sesion, 500, errores, QStringLiteral("00:04:00"));
        QList<QString> veredictos;
        // Connected before the window exists, so a verdict given as early as its construction
        // would be counted too. The test listens to the signal itself and does not turn the voice
        // on.
        QObject::connect(&b.sesion.anuncios, &Anuncios::dicho, &b.sesion.anuncios,
                         [&](Anuncios::Clase clase, const QString& texto) {
                             if (clase == Anuncios::Clase::Veredicto) veredictos << texto;
                         });
        {
            frmResultados r(b.ctx, &b.principal);
            r.show();
            // The verdict may come some time after show(), so the count is retried; the wait that
            // follows would catch a second one.
            QTRY_COMPARE(veredictos.size(), 1);
            QTest::qWait(800);  // a blink and an activation later, nothing more is said
        }
        // Counted again after the window is destroyed: closing it must not repeat the verdict.
        QCOMPARE(veredictos.size(), 1);
        const QString& texto = veredictos.first();
        QVERIFY2(texto.startsWith(veredicto + QLatin1Char(' ')), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Nivel: 1. Ejercicio: 1.")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Pulsaciones: 500 pulsaciones.")), qPrintable(texto));
        // The window's own caption shortens this to "min." and "seg."; the spoken text has the
        // words whole.
        QVERIFY2(texto.contains(QStringLiteral("Tiempo empleado: 4 minutos 0 segundos.")), qPrintable(texto));  // words
        QVERIFY2(texto.endsWith(QStringLiteral("Porcentaje máximo de error requerido: 5%.")), qPrintable(texto));
    }

    // Lit at each tmrSuperado1 step, unlit at each tmrSuperado2 step (still in
    // place, for a screen reader), and lit from the fifth on; below 3 % the
    // face alternates and ends laughing.
    void parpadeo_data() {
        QTest::addColumn<int>("errores");
        QTest::addColumn<bool>("alterna");
        // 6 errors go with 480 keystrokes, 1.25 %, and have the alternating face; 25 go with 500,
        // exactly 5 %, which passes but keeps one face.
        QTest::newRow("1%") << 6 << true;
        QTest::newRow("5%") << 25 << false;
    }
    void parpadeo() {
        QFETCH(int, errores);
        QFETCH(bool, alterna);
        BancoRegistro b;
        b.Empezar();
        Terminado(b.sesion, errores == 6 ? 480 : 500, errores, QStringLiteral("00:04:00"));
        frmResultados r(b.ctx, &b.principal);
        r.show();
        QVERIFY(r.tmrSuperado1.isActive());
        CaraDibujada* inicial = CaraVisible(r);
        // The steps are called by hand instead of waiting for the timers. No events are processed
        // inside the loop, so neither timer can add a step of its own.
        for (int i = 1; i <= 5; ++i) {
            r.EncenderSuperado();
            QVERIFY(r.SuperadoEncendido());
            QCOMPARE(r.parpadeos, i);
            if (alterna) QCOMPARE(CaraVisible(r), r.Picture3);
            // The fifth lighting is the last: no unlit step follows it, and both timers must be
            // stopped afterwards.
            if (i == 5) break;
            QVERIFY(r.tmrSuperado2.isActive());
            r.ApagarSuperado();
            QVERIFY(!r.SuperadoEncendido());
            QVERIFY(r.lblSuperado->isVisible());  // still there for a screen reader
            // At 1 % the unlit step shows the second face and the lit one the third; at 5 % the
            // face stays as it was at the start.
            QCOMPARE(CaraVisible(r), alterna ? r.Picture2 : inicial);
        }
        QVERIFY(!r.tmrSuperado1.isActive() && !r.tmrSuperado2.isActive());
        QVERIFY(r.SuperadoEncendido());
        QCOMPARE(CaraVisible(r), alterna ? r.Picture3 : r.Picture2);
    }

    void imprimir() {
        BancoRegistro b;
        b.Empezar();
        Terminado(b.sesion, 480, 6, QStringLiteral("00:04:30"));
        frmResultados r(b.ctx, &b.principal);
        r.cmdImprimir->click();
        QCOMPARE(b.escritorio.impresiones, 1);
        // With the print refused, the second click must leave the count at 1.
        b.escritorio.imprimirAcepta = false;
        r.cmdImprimir->click();
        QCOMPARE(b.escritorio.impresiones, 1);
    }

    // In the practice modes a passed exercise blinks and sounds, but closing
    // ends the student's work: level 1, no name, nothing written.
    void cierrePractica_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("insignia");
        QTest::addColumn<QString>("nivel");
        // The last column is what the level caption shows: the session's level, 7, in practice,
        // and a letter in the other two modes.
        QTest::newRow("practice") << int(Sesion::Modo::Practica) << " EJERCICIO DE PRÁCTICA" << "7";
        QTest::newRow("custom") << int(Sesion::Modo::Personal) << " EJERCICIO PERSONALIZADO" << "P";
        QTest::newRow("complementary") << int(Sesion::Modo::Complemento) << " EJERCICIO COMPLEMENTARIO"
                                       << "C";
    }
    void cierrePractica() {
        QFETCH(int, modo);
        QFETCH(QString, insignia);
        QFETCH(QString, nivel);
        BancoRegistro b;
        const int n = b.Alta("Ana", "Ruiz", "clave", 7, 2);
        // Taken after the registration, so there is a record on disk that a wrong write would
        // change.
        const QList<QByteArray> antes = b.Archivos();
        b.sesion.orden = n;
        b.sesion.nivel = 7;
        b.Empezar();
        auto& p = b.principal;
        b.sesion.MostrarModo(Sesion::Modo(modo));
        // The two flags are set here by hand, next to the mode shown, so that the session agrees
        // with it when the window opens.
        b.sesion.personal = modo == int(Sesion::Modo::Personal);
        b.sesion.complemen = modo == int(Sesion::Modo::Complemento);
        Terminado(b.sesion, 480, 6, QStringLiteral("00:04:30"));
        QString visto, nivelVisto;
        // The badge and level are read inside the handler, while the window is open; once it is
        // closed, isVisible is false for every label.
        b.escritorio.AlAbrir<frmResultados>([&](frmResultados& r) {
            for (QLabel* l : {r.Label19, r.Label15, r.Label13, r.Label18})
                if (l->isVisible()) visto = l->text();
            nivelVisto = r.lblNivelE->text();
            r.cmdAceptar->click();
        });
        // Has to come before the window is built, since the constructor already plays the sound.
        b.escritorio.sonidos.clear();
        frmResultados r(b.ctx, &p);
        b.escritorio.EjecutarModal(r);
        QCOMPARE(visto, insignia);
        QCOMPARE(nivelVisto, nivel);
        QCOMPARE(b.escritorio.sonidos, QStringList{"Limpio.wav"});
        // The student had level 7, yet the session goes back to level 1, exercise 1, with the name
        // empty and the box disabled.
        QCOMPARE(b.sesion.nivel, 1);
        QCOMPARE(b.sesion.ejercicio, 1);
        QCOMPARE(b.sesion.nombreyape, "");
        QCOMPARE(p.lblNombre->text(), "");
        QVERIFY(!b.sesion.CajaHabilitada());
        QVERIFY(!b.sesion.PracticaVisible());
        QVERIFY(!b.sesion.personal && !b.sesion.complemen);
        QVERIFY(b.sesion.BloqueoTexto);
        QCOMPARE(b.sesion.pulsatotal, 0);
        // Byte for byte the same files: the pass was graded but not stored.
        QCOMPARE(b.Archivos(), antes);
    }

    // A student walks from registration through level 1: every pass is
    // stored at once, a failed attempt writes nothing, exercise 3 leads to
    // the next level's message.
    void caminoDeUnNivel() {
        // The steps depend on each other: every exercise starts from the session and file left by
        // the one before, so their order cannot change.
        BancoRegistro b;
        auto& p = b.principal;
        b.escritorio.AlAbrir<frmNuevo>([](frmNuevo& v) {
            QTest::keyClicks(v.txtNombre, QStringLiteral("Ana"));
            teclado::Escribir(v.txtApellidos, QStringLiteral("Ruiz Peña"));
            QTest::keyClicks(v.txtContrasena, QStringLiteral("clave"));
            QTest::keyClicks(v.txtRepiteContra, QStringLiteral("clave"));
            v.cmdGuardar->click();
        });
        p.sstFichas->setCurrentIndex(0);
        b.TerminarMensaje();  // the level-1 introduction
        QCOMPARE(p.txtTexto->toPlainText(), QString(Contenido::MensajeNivel(1)).remove('\r').chopped(1));
        // Eight bytes of the first record: three for the level, two for the exercise, three for
        // the speed test. After a pass the numbers have a blank before them, so " 1  20  " is
        // level 1, exercise 2, test 0.
        const auto progreso = [&] { return b.Leer("Lista.rnd").mid(243, 8); };
        QCOMPARE(progreso(), QByteArray("1  1 0  "));

        Entrar(b, QStringLiteral("clave"));
        QCOMPARE(b.sesion.nombreyape, QStringLiteral("Ana Ruiz Peña"));
        QCOMPARE(b.sesion.cadena, Contenido::LineaModelo(1, 1));
        // Set once, this handler closes all four examiner windows that follow.
        b.escritorio.AlAbrir<frmResultados>([](frmResultados& r) { r.cmdAceptar->click(); });

        // Too slow: the same exercise again, nothing written.
        const QList<QByteArray> antes = b.Archivos();
        // 300 seconds are exactly the five minutes of the limit, which is not less than it, so the
        // attempt fails.
        TeclearEjercicio(b, 5 * 60);
        QCOMPARE(b.Archivos(), antes);
        QCOMPARE(b.sesion.ejercicio, 1);
        QVERIFY(!b.mensajes.Escribiendo());

        TeclearEjercicio(b, 120);
        QCOMPARE(progreso(), QByteArray(" 1  20  "));
        QCOMPARE(b.sesion.ejercicio, 2);
        QVERIFY(b.mensajes.Escribiendo());  // the new model line is typed out
        // The new line must be written out to its end before the next exercise is typed; only then
        // is the box empty and unlocked.
        b.TerminarMensaje();
        QCOMPARE(p.txtTexto->toPlainText(), "");
        QVERIFY(!b.sesion.BloqueoTexto);

        // With one wrong letter the exercise still passes: an error under the limit does not hold
        // the student back.
        TeclearEjercicio(b, 120, true);
        QCOMPARE(progreso(), QByteArray(" 1  30  "));
        b.TerminarMensaje();
        TeclearEjercicio(b, 120);
        // Passing exercise 3 stores level 2, exercise 1, at once and before the new level's
        // message has been read.
        QCOMPARE(progreso(), QByteArray(" 2  10  "));
        QCOMPARE(b.sesion.nivel, 2);
        QCOMPARE(b.sesion.ejercicio, 1);
        b.TerminarMensaje();
        QVERIFY(b.sesion.menterminado);
        QCOMPARE(p.txtTexto->toPlainText(), QString(Contenido::MensajeNivel(2)).remove('\r').chopped(1));
        QCOMPARE(p.cmdAviso->text(), QStringLiteral("Tiempo máximo: 5 minutos. Porcentaje máximo de error: 5%."));
        // F2 takes the message away and empties the box. The letter typed next counts as 1, so
        // nothing is left over from the earlier exercises.
        teclado::Pulsar(p.txtTexto, Qt::Key_F2);
        QCOMPARE(p.txtTexto->toPlainText(), "");
        teclado::Escribir(p.txtTexto, b.sesion.cadena.left(1));
        QCOMPARE(b.sesion.pulsatotal, 1);
    }

    // The last exercise of the course stores speed test 1, congratulates the
    // student by name and ends the program.
    void finDelCurso() {
        BancoRegistro b;
        // Registered directly at level 30, exercise 3, so that a single pass reaches the end of
        // the course.
        const int n = b.Alta("Ana", "Ruiz", "clave", 30, 3);
        Entrar(b, QStringLiteral("clave"));
        b.escritorio.AlAbrir<frmResultados>([](frmResultados& r) { r.cmdAceptar->click(); });
        TeclearEjercicio(b, 120);
        // Records are 261 bytes long and numbered from 1, so student n starts at (n - 1) * 261 and
        // the progress lies 243 bytes further on. Here it reads level 30, exercise 3, speed test
        // 1.
        QCOMPARE(b.Leer("Lista.rnd").mid((n - 1) * 261 + 243, 8), QByteArray(" 30 3 1 "));
        QCOMPARE(b.sesion.pruebavel, 1);
        QCOMPARE(b.escritorio.terminado, 1);
        QCOMPARE(b.escritorio.mensajes.last().titulo, "Enhorabuena, Ana");
        QVERIFY(b.escritorio.mensajes.last().texto.startsWith(QStringLiteral("¡Muy bien! Ya has realizado")));
        // The program leaves by itself after the box, and says so.
        QVERIFY(b.escritorio.mensajes.last().texto.endsWith(
            QStringLiteral("Al pulsar Aceptar, el programa se cerrará solo. Ábrelo de nuevo para empezar las pruebas "
                           "de velocidad.")));
    }
};

QTEST_MAIN(tst_frmResultados)
#include "tst_frmResultados.moc"
