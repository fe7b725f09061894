#pragma once

// Topics of the help window's index, by their place in the list.
namespace tema {
constexpr int AcercaDe = 0;
constexpr int Bloqueo = 1;
constexpr int Ejercicios = 2;
constexpr int Complementarios = 3;
constexpr int Personalizado = 4;
constexpr int Empezar = 5;
constexpr int ErroresYTiempo = 6;
constexpr int Examinador = 7;
constexpr int Ficha = 8;
constexpr int Instructor = 9;
constexpr int Lista = 10;
constexpr int Nuevo = 11;
constexpr int Opciones = 12;
constexpr int OtraPrueba = 13;
constexpr int OtroEjercicio = 14;
constexpr int Pruebas = 15;
constexpr int Requisitos = 16;
constexpr int Sonidos = 17;
// Added after the others, so the numbers above stay as they are.
constexpr int Progresos = 18;
constexpr int ResumenClase = 19;
constexpr int Profesorado = 20;
constexpr int Ultimo = 20;

// The index lists the topics in alphabetical order, the ones added last in
// their places among the others: the topic on each line of the list.
constexpr int kEnIndice[Ultimo + 1] = {AcercaDe,   Bloqueo,     Ejercicios,     Complementarios, Personalizado,
                                       Empezar,    ErroresYTiempo, Examinador,  Ficha,           Instructor,
                                       Lista,      Progresos,   Nuevo,          Opciones,        OtraPrueba,
                                       OtroEjercicio, Profesorado, Pruebas,     Requisitos,      ResumenClase,
                                       Sonidos};
// The topic on a line of the index, and the line of a topic (-1 for none).
constexpr int DeFila(int fila) { return fila >= 0 && fila <= Ultimo ? kEnIndice[fila] : -1; }
constexpr int Fila(int t) {
    for (int fila = 0; fila <= Ultimo; ++fila)
        if (kEnIndice[fila] == t) return fila;
    return -1;
}
}  // namespace tema
