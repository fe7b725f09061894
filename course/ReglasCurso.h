#pragma once

#include <optional>

// The course: 30 levels of 3 exercises.
constexpr int kNiveles = 30;
constexpr int kEjerciciosPorNivel = 3;

struct LimitesNivel {
    int tiempomax;  // minutes
    int porcenmax;  // one more than the maximum error percentage shown
};

// Time and error limits of a level; none outside 1..30.
std::optional<LimitesNivel> ReglaNivel(int nivel);

inline bool NivelValido(int nivel) { return nivel >= 1 && nivel <= kNiveles; }
inline bool EjercicioValido(int ejercicio) { return ejercicio >= 1 && ejercicio <= kEjerciciosPorNivel; }
