// Sound latency, program side: the real main window on the real desktop
// (EscritorioQt, its audio thread and mixer) in a working folder holding the
// WAV files, a student at work, then one correct character every few hundred
// ms sent as a real key event to the typing box. Prints the steady-clock time
// (CLOCK_MONOTONIC, ns) just before each send; bench/latencia_sonido.py records
// the audio sink and matches each send with the onset of its key click.
//
// With a block time, the window thread is kept busy that long right after each
// key event, while its click plays, as a window that builds and paints itself
// or hashes a password keeps it busy: the sound must not stop meanwhile.
//
// Usage: bench_sonido <working folder with the WAVs> [trials, default 30] [interval ms, default 300]
//                     [block ms, default 0]
// Output lines: "listo", then "envio <ns> <handling ns> <file>" per trial,
// "fin pulsaciones=<n> errores=<n> subejecuciones=<underruns the output counted>".
#include "app/VentanasCurso.h"
#include "course/frmMecanografia.h"
#include "help/frmAcerca.h"
#include "platform/Contexto.h"
#include "platform/EscritorioQt.h"
#include "sound/EsquemaSonidos.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

qint64 Ahora() {
    // steady_clock is CLOCK_MONOTONIC on Linux: the recorder uses the same clock.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Esperar(int ms) {
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

Qt::Key ClaveDe(QChar c) {
    if (c == u' ') return Qt::Key_Space;
    return static_cast<Qt::Key>(c.toUpper().unicode());  // Latin-1 keys are their upper-case code
}

// Keeps the calling thread busy, as a long computation would.
void Ocupar(int ms) {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < hasta) {
    }
}

void EnviarTecla(QWidget* caja, Qt::Key clave, const QString& texto) {
    QKeyEvent abajo(QEvent::KeyPress, clave, Qt::NoModifier, texto);
    QKeyEvent arriba(QEvent::KeyRelease, clave, Qt::NoModifier, texto);
    QApplication::sendEvent(caja, &abajo);
    QApplication::sendEvent(caja, &arriba);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sonido <working folder with the WAVs> [trials] [interval ms] [block ms]\n");
        return 2;
    }
    const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int ensayos = argc > 2 ? std::atoi(argv[2]) : 30;
    const int intervalo = argc > 3 ? std::atoi(argv[3]) : 300;
    const int bloqueo = argc > 4 ? std::atoi(argv[4]) : 0;
    if (ensayos < 1 || ensayos > 400 || intervalo < 50 || bloqueo < 0 || bloqueo > intervalo / 2) {
        std::fprintf(stderr, "trials must be 1..400, the interval at least 50 ms, the block 0..interval/2 ms\n");
        return 2;
    }

    // The program's own start-up (app/main.cpp): players preloaded while the
    // About box is open. The box is closed with its ACEPTAR once it shows.
    EscritorioQt escritorio(carpeta);
    Contexto ctx{escritorio, carpeta};
    Sesion& sesion = ctx.sesion;
    frmMecanografia principal(ctx);
    VentanasCurso ventanas(ctx, principal);
    ctx.ventanas = &ventanas;
    QTimer::singleShot(0, [&] { escritorio.PrepararSonidos(EsquemaSonidos::TodosLosArchivos()); });
    QTimer cerrarAcerca;
    QObject::connect(&cerrarAcerca, &QTimer::timeout, [&] {
        if (auto* acerca = qobject_cast<frmAcerca*>(QApplication::activeModalWidget())) {
            acerca->cmdAceptar->click();
            cerrarAcerca.stop();
        }
    });
    cerrarAcerca.start(20);
    principal.Cargar();
    principal.show();

    // A student at work, as the student list leaves the window.
    sesion.nombreyape = QStringLiteral("Ana Ruiz");
    sesion.Nombre = QStringLiteral("Ana");
    sesion.BloqueoTexto = false;
    sesion.HabilitarCaja(true);
    sesion.BloquearCaja(false);
    sesion.MostrarMenusTrabajo(true);
    sesion.Textos();
    sesion.segundosbarra = 300;
    sesion.PonerBarras();
    principal.txtTexto->setFocus();

    Esperar(1500);  // the players finish loading (asynchronously)
    std::printf("listo\n");
    std::fflush(stdout);
    Esperar(intervalo);

    const QString archivo = EsquemaSonidos::ArchivoParaSonido(EsquemaSonidos::SonidoTecla, sesion.SelecSonido,
                                                              sesion.ruido, sesion.ruidoer);
    for (int i = 0; i < ensayos; ++i) {
        if (sesion.pulsaciones >= sesion.cadena.size()) {
            // Line end: Enter (its own sound, not timed), then a pause before the next trial.
            EnviarTecla(principal.txtTexto, Qt::Key_Return, QStringLiteral("\r"));
            std::printf("retorno\n");
            Esperar(intervalo);
        }
        const QChar c = sesion.cadena.at(sesion.pulsaciones);
        const Qt::Key clave = ClaveDe(c);
        QKeyEvent abajo(QEvent::KeyPress, clave, Qt::NoModifier, QString(c));
        QKeyEvent arriba(QEvent::KeyRelease, clave, Qt::NoModifier, QString(c));
        const qint64 envio = Ahora();
        QApplication::sendEvent(principal.txtTexto, &abajo);
        const qint64 atendida = Ahora();
        Ocupar(bloqueo);
        QApplication::sendEvent(principal.txtTexto, &arriba);
        std::printf("envio %lld %lld %s\n", static_cast<long long>(envio), static_cast<long long>(atendida - envio),
                    qPrintable(archivo));
        std::fflush(stdout);
        Esperar(intervalo);
    }
    std::printf("fin pulsaciones=%d errores=%d subejecuciones=%d\n", static_cast<int>(sesion.pulsatotal),
                static_cast<int>(sesion.errores), escritorio.Subejecuciones());
    std::fflush(stdout);
    return 0;
}
