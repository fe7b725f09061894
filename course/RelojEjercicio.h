#pragma once

#include <QString>
#include <chrono>
#include <optional>

// The exercise clock: running stretches measured on a steady clock and
// added into TiempoSuspen, so midnight or a change of the clock cannot
// disturb the timing.
class RelojEjercicio {
public:
    using ms = std::chrono::milliseconds;

    bool EnMarcha() const { return enMarcha_; }
    void Iniciar(ms ahora) { inicio_ = ahora; enMarcha_ = true; }
    void Parar() { enMarcha_ = false; }
    // Closes the running stretch into suspendido and stops.
    ms Pausar(ms ahora, ms suspendido) {
        enMarcha_ = false;
        return suspendido + (ahora - inicio_);
    }
    ms Transcurrido(ms ahora, ms suspendido) const { return suspendido + (ahora - inicio_); }

private:
    ms inicio_{0};
    bool enMarcha_ = false;
};

// What one tick of the clock shows.
struct LecturaReloj {
    QString tiempo;                  // "hh:mm:ss"
    std::optional<int> porcentaje;   // error percentage; none before the first keystroke
    int barra = 0;                   // seconds left on the time bar, never below 0
};

// The elapsed time counts whole seconds, hours included, so after an hour
// the time bar stays empty.
LecturaReloj LeerReloj(std::chrono::milliseconds transcurrido, int pulsatotal, int errores,
                       int segundosbarra);
