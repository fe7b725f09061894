#pragma once

#include "history/DetalleTeclas.h"
#include "speedtest/CortadorLineas.h"
#include "speedtest/EstadoPrueba.h"

#include <QChar>
#include <QString>
#include <chrono>
#include <optional>

// The keystroke engine and clock of a speed test. It counts and weights every
// character against the assembled text, moves from line to line and from page
// to page, and measures time and speed on a steady clock. It reads no widget:
// the speed-test window turns its events into these calls and mirrors the
// state on its controls.
class MotorPruebas {
public:
    using ms = std::chrono::milliseconds;

    // What happens to a typed character.
    enum class Destino {
        Ignorar,    // typing is blocked, suspended or over: nothing reaches a box
        Descartar,  // a control character: dropped
        Deshacer,   // consumed by a previous mouse press
        Pasar,      // counted and appended to the current box
    };
    struct Tecla {
        Destino destino = Destino::Ignorar;
        bool iniciarReloj = false;  // the first key that passes the guards starts the clock
        bool error = false;         // the character differs from the text
        int lineaTerminada = 0;     // the line this character completed, 0 for none
        int paginaNueva = 0;        // 2 or 3 when completing the line turned the page
        bool fin = false;           // the last shown character: the test has ended
    };
    // What one clock tick shows.
    struct Lectura {
        QString tiempo;                 // "hh:mm:ss"
        std::optional<int> porcentaje;  // error percentage; none before the first keystroke
        std::optional<int> media;       // keystrokes per minute; none below 30 keystrokes
        bool lenta = false;             // below 5 per minute: the test has been stopped
    };

    static constexpr int kLineasPorPagina = 8;
    static constexpr int kMinimoMedia = 30;   // weighted keystrokes before a speed is computed
    static constexpr int kMediaMinima = 5;    // slower than this stops the test

    explicit MotorPruebas(EstadoPrueba& estado) : e_(estado) {}

    // A new test laid out: its assembled text and lines; counters, line 1,
    // page 1, the clock stopped and the pending mouse press forgotten.
    void Preparar(const QString& texto, const LineasPrueba& lineas);
    // The same test from the start (the restart command): the pending mouse
    // press is kept.
    void Reiniciar();

    Tecla Teclear(QChar k, ms ahora);
    // A mouse button pressed on the window, a box or a model line.
    void Clic() { ratonP_ = true; }
    Lectura Tick(ms ahora);

    bool EnMarcha() const { return enMarcha_; }
    void Pausar(ms ahora);   // the running stretch folds into TiempoSuspenP
    void Reanudar(ms ahora);
    void Parar() { enMarcha_ = false; }

    // Paging away from the current line suspends typing.
    void Hojear(bool hojeando) { hojeandoP_ = hojeando; }
    bool Hojeando() const { return hojeandoP_; }
    bool RatonPendiente() const { return ratonP_; }

    const QString& Texto() const { return textoprueba_; }
    const LineasPrueba& Lineas() const { return lineas_; }
    int Linea() const { return lineaP_; }
    int Posicion() const { return posicionP_; }
    static int PaginaDe(int linea) { return (linea - 1) / kLineasPorPagina + 1; }
    // What was typed for each expected character since the test (re)started.
    const DetalleTeclas& Detalle() const { return detalle_; }

private:
    EstadoPrueba& e_;
    QString textoprueba_;
    LineasPrueba lineas_{};
    int posicionP_ = 0;   // position in the text of the last character typed
    int lineaP_ = 1;      // the line being typed
    ms inicioP_{0};       // start of the running stretch on the steady clock
    bool enMarcha_ = false;
    bool ratonP_ = false;
    bool hojeandoP_ = false;
    DetalleTeclas detalle_;
};

// The thresholds of test n, stored one step beyond what the student is shown:
// a pass needs a speed above mediaexigida and an error percentage below
// porcenmaxP. None for a number outside 1..28.
struct RequisitosPrueba {
    int mediaexigida;
    int porcenmaxP;
};
std::optional<RequisitosPrueba> RequisitosDePrueba(int n);
