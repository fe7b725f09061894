#pragma once

#include <QString>
#include <chrono>

// The state of the exercise in progress. The main window exposes these as its
// public fields (it derives from this struct); the other windows read and
// write them there, and the keystroke engine works on them directly.
struct EstadoEjercicio {
    bool BloqueoTexto = true;    // typing locked: the engine ignores character keys
    int pulsaciones = 0;         // characters accepted on the current line, 0..55
    int pulsatotal = 0;          // weighted keystrokes of the exercise
    int pulsaenter = 0;          // lines closed with Enter, 0..9
    QString cadena;              // the model line the typed characters are compared with
    QString nombreyape;          // "Nombre Apellidos" of the student at work; "" when nobody works
    QString Nombre;              // first name of the student at work
    int errores = 0;             // weighted errors of the exercise
    int tiempomax = 0;           // time limit, whole minutes
    int porcenmax = 0;           // error limit: one more than the maximum percentage
    int segundosbarra = 0;       // time limit in seconds, full scale of the time bar
    int sonido = 0;              // sound wanted by the next SubrutinaSonidos: 0 key, 1 error, 2 passed, 3 return
    int ruido = 1;               // chosen key click, 1..12
    int ruidoer = 1;             // chosen error sound, 1..12
    int SelecSonido = 0;         // sound mode 0..4
    QString textopersonal;       // custom model line, every "&" written twice
    QString textocomplementario; // complementary model line, every "&" written twice
    bool personal = false;       // custom-exercise mode
    bool complemen = false;      // complementary-exercise mode
    int pruebavel = 0;           // 0 course exercises, 1..28 speed test reached, 29 course completed
    std::chrono::milliseconds TiempoSuspen{0};  // time of the stretches before the running one
    QString tiempotot = QStringLiteral("0");    // elapsed time "hh:mm:ss"; "0" while reset
    int nivel = 1;               // current level, 1..30
    int ejercicio = 1;           // current exercise within the level, 1..3
    bool superada = false;       // the course exercise just graded was passed
    bool menterminado = false;   // an instructor message waits for F2
    bool noescribir = false;     // a text is being typed out; keys are ignored
    QString DiploApellidos;      // surnames of the student at work

    static constexpr int kLongitudLinea = 55;
    static constexpr int kLineasEjercicio = 9;
};
