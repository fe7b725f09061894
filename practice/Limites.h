#pragma once

#include "session/Sesion.h"
#include "platform/Numeros.h"

// The time and error limits the complementary and custom windows let the
// student choose, written into the session as the examiner reads them.
namespace Limites {

constexpr int MinimoMinutos = 1, MaximoMinutos = 9, MinutosIniciales = 5;
constexpr int MinimoPorcentaje = 0, MaximoPorcentaje = 9, PorcentajeInicial = 5;

// A time limit in minutes, with the time display reset for it.
inline void PonerTiempo(Sesion& p, int minutos) {
    p.tiempomax = minutos;
    p.segundosbarra = minutos * 60;
    p.PonerBarras();
}

// The limits a practice window starts with: 5 minutes, 5 %.
inline void PonerIniciales(Sesion& p) {
    PonerTiempo(p, MinutosIniciales);
    p.porcenmax = PorcentajeInicial + 1;
}

// " 1 minuto", " 9 minutos".
inline QString TextoMinutos(int minutos) {
    return ConSigno(minutos) + (minutos == 1 ? QStringLiteral(" minuto") : QStringLiteral(" minutos"));
}

}  // namespace Limites
