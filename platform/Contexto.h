#pragma once

#include "session/Sesion.h"

#include <QString>

class Escritorio;
class Historial;
class Ventanas;

// What the program's windows share: the desktop, the working folder, the
// session (the state of the run) and the way to open one another. Built once
// by the program's main(); windows hold no pointers to each other.
struct Contexto {
    Escritorio& escritorio;
    QString carpeta;                     // the working folder (student file, sounds)
    Sesion sesion{escritorio, carpeta};
    Ventanas* ventanas = nullptr;        // set where the windows are assembled
    Historial* historial = nullptr;      // the results history; none in tests that do not need it
};
