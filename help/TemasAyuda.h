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
// Added after the alphabetical list, so the numbers above stay as they are.
constexpr int Progresos = 18;
constexpr int ResumenClase = 19;
constexpr int Ultimo = 19;
}  // namespace tema
