/*
 * Runs a speed test from keystrokes and times handed in by the caller. Preparar stores the text
 * and its lines, Teclear then advances position, line and page while adding weights to the shared
 * EstadoPrueba, and Tick turns those totals into time, error percentage and speed. Either Teclear,
 * at the last character, or Tick, when the typing is too slow, ends the test by setting
 * pruebaterminada.
 */
#include "speedtest/MotorPruebas.h"

#include "course/PesoTecla.h"
#include "platform/Fechas.h"
#include "platform/Numeros.h"

#include <algorithm>

void MotorPruebas::Preparar(const QString& texto, const LineasPrueba& lineas) {
    textoprueba_ = texto;
    lineas_ = lineas;
    ratonP_ = false;
    hojeandoP_ = false;
    e_.superadaP = false;
    Reiniciar();
}

// pruebaterminada is left as it is, and no method here clears it: until the owner of the state
// does, Teclear ignores every key.
void MotorPruebas::Reiniciar() {
    e_.pulsacionesP = e_.pulsatotalP = e_.erroresP = 0;
    e_.tiempototP = QStringLiteral("0");
    e_.TiempoSuspenP = ms(0);
    e_.NumPagina = 1;
    posicionP_ = 0;
    lineaP_ = 1;
    enMarcha_ = false;
    detalle_.Vaciar();
}

MotorPruebas::Tecla MotorPruebas::Teclear(QChar k, ms ahora) {
    Tecla r;
    if (e_.BloqueoTextoP || hojeandoP_ || e_.pruebaterminada) return r;
    if (!enMarcha_) {
        inicioP_ = ahora;
        enMarcha_ = true;
        r.iniciarReloj = true;
    }
    // The key after a mouse press is used up without being counted, though it may already have
    // started the clock.
    if (ratonP_) {
        ratonP_ = false;
        r.destino = Destino::Deshacer;
        return r;
    }
    const char16_t codigo = k.unicode();
    if (codigo < 32 || codigo == 127) {
        r.destino = Destino::Descartar;  // Enter, Tab, Backspace, Escape...: lines advance by themselves
        return r;
    }

    ++posicionP_;
    const QChar modelo = posicionP_ <= textoprueba_.size() ? textoprueba_.at(posicionP_ - 1) : QChar();
    const int peso = PesoCaracter(k);
    e_.pulsatotalP += peso;
    r.error = k != modelo;
    detalle_.Anotar(modelo, k);
    if (r.error) e_.erroresP += peso;
    r.destino = Destino::Pasar;

    // Three hidden characters close the text, so one of 1000 characters ends at position 997.
    if (posicionP_ == textoprueba_.size() - 3) {
        r.fin = true;
        enMarcha_ = false;
        e_.pruebaterminada = true;
    }
    const int limite = lineaP_ == kLineaFinMitad ? lineas_[lineaP_].longitud - 2 : lineas_[lineaP_].longitud;
    if (++e_.pulsacionesP != limite) return r;

    // The line is complete; the hidden end of the first half is skipped.
    if (lineaP_ == kLineaFinMitad) posicionP_ += 2;
    r.lineaTerminada = lineaP_;
    ++lineaP_;
    e_.pulsacionesP = 0;
    if (lineaP_ == kLineasPorPagina + 1 || lineaP_ == 2 * kLineasPorPagina + 1) {
        e_.NumPagina = PaginaDe(lineaP_);
        r.paginaNueva = e_.NumPagina;
    }
    return r;
}

MotorPruebas::Lectura MotorPruebas::Tick(ms ahora) {
    Lectura l;
    const ms transcurrido = e_.TiempoSuspenP + (ahora - inicioP_);
    l.tiempo = TextoDuracion(transcurrido);
    e_.tiempototP = l.tiempo;
    if (e_.pulsatotalP != 0) l.porcentaje = DividirRedondeando(100LL * e_.erroresP, e_.pulsatotalP);
    if (e_.pulsatotalP >= kMinimoMedia) {
        // Whole seconds, hours included; a burst within the first second
        // counts as one second rather than dividing by zero.
        const long long segundos = std::max<long long>(1, transcurrido.count() / 1000);
        // 120 weighted keystrokes in 90 seconds give 60 * 120 / 90 = 80 per minute.
        e_.mediaalumno = DividirRedondeando(60LL * e_.pulsatotalP, segundos);
        l.media = e_.mediaalumno;
        if (e_.mediaalumno < kMediaMinima) {
            l.lenta = true;
            enMarcha_ = false;
            e_.pruebaterminada = true;
        }
    }
    return l;
}

// A second call adds nothing, since the clock is already stopped.
void MotorPruebas::Pausar(ms ahora) {
    if (!enMarcha_) return;
    e_.TiempoSuspenP += ahora - inicioP_;
    enMarcha_ = false;
}

// Call it only with the clock stopped: a stretch still running would be lost from the total.
void MotorPruebas::Reanudar(ms ahora) {
    inicioP_ = ahora;
    enMarcha_ = true;
}

std::optional<RequisitosPrueba> RequisitosDePrueba(int n) {
    if (n < 1 || n > 28) return std::nullopt;
    const int grupo = (n - 1) / 4;  // seven groups of four tests
    static constexpr int kPorcentaje[7] = {4, 4, 4, 4, 3, 3, 2};
    // Test 6 falls in group 1: 149 + 25 = 174, so passing takes at least 175, with an error
    // percentage below 4.
    return RequisitosPrueba{149 + 25 * grupo, kPorcentaje[grupo]};
}
