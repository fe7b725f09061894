// Cost of one keystroke: through the real main window (key event handled and
// the window repainted, offscreen) and through the engine alone.
#include "course/MotorTeclas.h"
#include "tests/support/BancoPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sorts the caller's vector in place and needs at least one sample. For an even count it takes the
// upper of the two middle values: index 5,000 of 10,000.
double Mediana(std::vector<qint64>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] / 1000.0;  // ns -> µs
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    constexpr int kTeclas = 10'000;

    BancoPrincipal banco;
    banco.Empezar();
    auto& p = banco.principal;
    // Work left over from opening the window is done here, before the first sample.
    QApplication::processEvents();
    std::vector<qint64> ventana;
    ventana.reserve(kTeclas);
    QElapsedTimer reloj;
    for (int i = 0; i < kTeclas; ++i) {
        // The restart is outside the clock, and fin is worked out after it so that it sees the new
        // state.
        if (banco.sesion.pulsaenter == 8 && banco.sesion.pulsaciones == 55) banco.Empezar();  // keep to eight lines
        const bool fin = banco.sesion.pulsaciones == 55;
        // At 55 keys the line is complete, so Enter is sent and cadena is not indexed.
        const QChar c = fin ? QChar(u'\r') : banco.sesion.cadena.at(banco.sesion.pulsaciones);
        const Qt::Key clave = fin ? Qt::Key_Return : Qt::Key_A;
        QKeyEvent abajo(QEvent::KeyPress, clave, Qt::NoModifier, QString(c));
        QKeyEvent arriba(QEvent::KeyRelease, clave, Qt::NoModifier, QString(c));
        reloj.start();
        QApplication::sendEvent(p.txtTexto, &abajo);
        QApplication::sendEvent(p.txtTexto, &arriba);
        QApplication::processEvents();  // the repaint
        ventana.push_back(reloj.nsecsElapsed());
        if (banco.escritorio.sonidos.size() > 1000) banco.escritorio.sonidos.clear();
    }

    // The engine gets a state of its own with the same line text, so the window's counters play no
    // part in the second measurement. The loop reads its progress back from estado.
    EstadoEjercicio estado;
    estado.BloqueoTexto = false;
    estado.cadena = banco.sesion.cadena;
    MotorTeclas motor(estado);
    std::vector<qint64> motorSolo;
    motorSolo.reserve(kTeclas);
    for (int i = 0; i < kTeclas; ++i) {
        const bool fin = estado.pulsaciones == 55;
        reloj.start();
        // Enter goes through Pulsar and then Teclear, the other characters through Teclear alone;
        // Soltar closes both cases and is timed with them.
        if (fin) {
            motor.Pulsar(MotorTeclas::Tecla::Enter, 0);
            motor.Teclear(QChar(u'\r'), true);
        } else {
            motor.Teclear(estado.cadena.at(estado.pulsaciones), true);
        }
        motor.Soltar();
        motorSolo.push_back(reloj.nsecsElapsed());
        // Set back by hand after the sample is stored, so the loop can go on typing the same line.
        if (estado.pulsaenter == 9) estado.pulsaenter = 0;
    }

    std::printf("keystroke through the main window (median of %d): %.1f µs\n", kTeclas, Mediana(ventana));
    std::printf("keystroke through the engine alone (median of %d): %.3f µs\n", kTeclas, Mediana(motorSolo));
    return 0;
}
