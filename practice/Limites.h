#pragma once

#include "course/frmMecanografia.h"
#include "platform/Numeros.h"

// The time and error limits the complementary and custom windows let the
// student choose, written into the main window as the examiner reads them.
namespace Limites {

constexpr int MinimoMinutos = 1, MaximoMinutos = 9, MinutosIniciales = 5;
constexpr int MinimoPorcentaje = 0, MaximoPorcentaje = 9, PorcentajeInicial = 5;

// A time limit in minutes, with the time display of the main window reset for it.
inline void PonerTiempo(frmMecanografia& p, int minutos) {
    p.tiempomax = minutos;
    p.segundosbarra = minutos * 60;
    p.PonerBarras();
}

// The limits a practice window starts with: 5 minutes, 5 %.
inline void PonerIniciales(frmMecanografia& p) {
    PonerTiempo(p, MinutosIniciales);
    p.porcenmax = PorcentajeInicial + 1;
}

// " 1 minuto", " 9 minutos".
inline QString TextoMinutos(int minutos) {
    return ConSigno(minutos) + (minutos == 1 ? QStringLiteral(" minuto") : QStringLiteral(" minutos"));
}

}  // namespace Limites
