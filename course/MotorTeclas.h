#pragma once

#include "course/CarasTeclado.h"
#include "course/EstadoEjercicio.h"
#include "course/PesoTecla.h"
#include "history/DetalleTeclas.h"

#include <QChar>

// The keystroke engine of the exercise window. It decides whether each
// character is accepted, compares it with the model line, counts keystrokes
// and errors with their weights, closes lines only with Enter after 55
// characters and lights the key faces. It reads no widget: the window turns
// its events into these calls and mirrors the state on its controls.
class MotorTeclas {
public:
    // What happens to a typed character.
    enum class Destino {
        SinExaminar,  // the engine is locked: the box takes it only if unlocked
        Descartar,    // refused: nothing reaches the box
        Deshacer,     // consumed by a previous mouse click (code 26)
        Pasar,        // accepted: appended to the box
        SaltoLinea,   // the Enter that closes a complete line
    };
    struct Caracter {
        Destino destino = Destino::Descartar;
        bool iniciarReloj = false;  // the first examined key starts the clock
        bool sonar = false;         // call SubrutinaSonidos (sonido says which)
    };
    // Keys the key-down step tells apart.
    enum class Tecla { Mayusculas, Control, Enter, Otra };
    // Shift state bits of a key down.
    static constexpr int kShift = 1, kControl = 2, kAlt = 4;
    struct Bajada {
        bool sonar = false;           // line-return sound
        bool finDeEjercicio = false;  // the ninth line is closed
    };

    explicit MotorTeclas(EstadoEjercicio& estado) : e_(estado) {}

    // A character event (code 1..255, 8 Backspace, 9 Tab, 13 Enter, 27 Esc).
    Caracter Teclear(QChar k, bool relojEnMarcha);
    // A key going down, before its character.
    Bajada Pulsar(Tecla tecla, int estadoMayus);
    // Any key coming up.
    void Soltar();
    // A mouse button pressed on the window or the box: the next key is consumed.
    void Clic() { saltartecla_ = true; }
    // The clock tick releases the Tab face.
    void LiberarTabulador();
    // Back to the state of a freshly loaded window.
    void Reiniciar();

    // Where the position marks stand: blanks before "¯".
    int Marca() const { return marca_; }
    void ReiniciarMarca() { marca_ = 0; }
    CarasTeclado& Caras() { return caras_; }
    int TeclaIluminada() const { return teclailuminada_; }
    int Acento() const { return acento_; }
    // What was typed for each expected character since the counters were reset.
    const DetalleTeclas& Detalle() const { return detalle_; }
    void ReiniciarDetalle() { detalle_.Vaciar(); }

private:
    void ElegirCara(QChar k);
    void SituarTecla(QChar k);
    void AcentuarVocal(int caraVocal, int acento);
    void FinDeLinea();

    EstadoEjercicio& e_;
    CarasTeclado caras_;
    bool teclasoltada_ = true;
    bool saltartecla_ = false;
    QChar tecleado_;
    QChar esperado_;
    int teclailuminada_ = 0;
    int acento_ = 0;
    int marca_ = 0;
    DetalleTeclas detalle_;
};
