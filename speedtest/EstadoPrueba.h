#pragma once

#include <QString>
#include <chrono>

// The state of the speed test in progress. The speed-test window exposes these
// as its public fields (it derives from this struct); the examiner and the
// test choice read and write them there, and the engine works on them.
struct EstadoPrueba {
    bool BloqueoTextoP = false;   // Caps Lock is on: typing is blocked
    int pulsacionesP = 0;         // characters accepted on the current line
    int pulsatotalP = 0;          // weighted keystrokes of the test
    int erroresP = 0;             // weighted errors of the test
    QString tiempototP = QStringLiteral("0");      // elapsed time "hh:mm:ss"; "0" before the first tick
    std::chrono::milliseconds TiempoSuspenP{0};    // time of the stretches before the running one
    bool superadaP = false;       // set by the examiner on a pass
    int NumPagina = 1;            // page shown, 1..3
    int mediaexigida = 0;         // required speed minus one: a pass needs more
    int porcenmaxP = 0;           // maximum error percentage plus one: a pass needs less
    int mediaalumno = 0;          // keystrokes per minute, as last computed by the tick
    bool pruebaterminada = false; // no test is accepting input (ended, or none chosen)
};
