#pragma once

#include <QString>

class Escritorio;
class frmMecanografia;
class frmLista;
class frmMensajes;
class Historial;

// What the program's windows share: the desktop, the working folder and the
// windows that live for the whole run. Built once by the program's main().
struct Contexto {
    Escritorio& escritorio;
    QString carpeta;                     // the working folder (student file, sounds)
    frmMecanografia* principal = nullptr;
    frmLista* lista = nullptr;           // owns the selected student (orden)
    frmMensajes* mensajes = nullptr;     // the instructor
    Historial* historial = nullptr;      // the results history; none in tests that do not need it
};
