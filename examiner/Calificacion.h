#pragma once

#include <QString>

// The grading of one finished exercise.
struct Calificacion {
    enum class Cara { Neutra, Sonriente, Risuena, Ninguna };

    int minutos = 0;          // whole minutes of the elapsed time, hours included
    int segundos = 0;
    int segundosTotales = 0;
    int ppm = 0;              // keystrokes per minute; 0 for no time
    int porcenError = 0;      // 0 for no keystrokes
    int precision = 100;
    bool superado = false;
    Cara cara = Cara::Neutra; // the face shown once graded
};

// tiempotot is the elapsed time "hh:mm:ss" ("0" when reset). An exercise
// passes when its whole minutes are fewer than tiempomax and its rounded error
// percentage is below porcenmax.
Calificacion Calificar(int pulsatotal, int errores, const QString& tiempotot, int tiempomax, int porcenmax);

// The grading of one finished speed test. The speed is the one the test's
// clock computed (mediaalumno); time is shown but not judged. A test passes
// when its rounded error percentage is below porcenmaxP and its speed is
// above mediaexigida.
Calificacion CalificarPrueba(int pulsatotal, int errores, const QString& tiempotot, int mediaalumno,
                             int mediaexigida, int porcenmaxP);
