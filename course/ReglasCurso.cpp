/*
 * Looks a level up in rows sorted by their last level, where the first row that reaches it wins:
 * level 8 passes 7, stops at 9 and gets {4, 5}.
 */
#include "course/ReglasCurso.h"

std::optional<LimitesNivel> ReglaNivel(int nivel) {
    struct Tramo { int hasta; LimitesNivel limites; };
    static constexpr Tramo kTramos[] = {
        {7, {5, 6}},  {9, {4, 5}},  {12, {3, 4}}, {15, {5, 6}}, {16, {4, 5}}, {19, {3, 4}},
        {22, {5, 6}}, {23, {4, 5}}, {25, {3, 4}}, {29, {5, 6}}, {30, {4, 5}},
    };
    if (!NivelValido(nivel)) return std::nullopt;
    for (const Tramo& t : kTramos)
        if (nivel <= t.hasta) return t.limites;
    return std::nullopt;
}
