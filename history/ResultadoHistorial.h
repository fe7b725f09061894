#pragma once

#include "history/DetalleTeclas.h"

#include <QDateTime>
#include <QString>

// How a graded piece of work was done. The numbers are stored in the history.
enum class ModoResultado {
    EjercicioCurso = 1,
    Practica = 2,          // an exercise of free choice
    Complementario = 3,
    Personalizado = 4,
    PruebaCurso = 5,
    PruebaPractica = 6,
};

// The course's own modes (the ones that move a student on).
inline bool EsDelCurso(ModoResultado m) { return m == ModoResultado::EjercicioCurso || m == ModoResultado::PruebaCurso; }
inline bool EsPrueba(ModoResultado m) { return m == ModoResultado::PruebaCurso || m == ModoResultado::PruebaPractica; }

// One graded exercise or speed test as the history keeps it.
struct ResultadoHistorial {
    QDateTime Fecha;
    ModoResultado Modo = ModoResultado::EjercicioCurso;
    int Nivel = 0;        // exercises of the course or of free choice; 0 otherwise
    int Ejercicio = 0;
    int Prueba = 0;       // speed tests: 1..28; 0 for exercises
    int Pulsaciones = 0;  // weighted keystrokes
    int Errores = 0;      // weighted errors
    int Segundos = 0;
    int Ppm = 0;
    int PorcenError = 0;
    bool Superado = false;
    DetalleTeclas Teclas;

    int Precision() const { return 100 - PorcenError; }
};
