#pragma once

#include "course/TecladoPantalla.h"

#include <QImage>
#include <QSize>

// The keyboard pictures of the help window, drawn from the on-screen
// keyboard's own table so they cannot disagree with it.
namespace dibujos {

enum class Dedo { Menique, Anular, Corazon, Indice, Pulgar };

// The fingers a key's tooltip names (several for Alt and Alt Gr).
QList<Dedo> DedosDeTecla(const TeclaFisica& tecla);
// The hand that strikes a key: -1 left, +1 right, 0 either (space bar). The
// tooltip says so for the keys of the middle; the others lie on either side
// of the red staircase that divides the keyboard.
int ManoDeTecla(const TeclaFisica& tecla);
// The name of a finger as the tooltips write it ("MEÑIQUE").
QString NombreDedo(Dedo dedo);

enum class Vista {
    Filas,       // each row in its own colour
    FilaGuia,    // the home keys lit in their fingers' colours
    Bloqueadas,  // the keys blocked during the exercises in red
    Dedo,        // one finger's keys lit in its colour
};

// A picture of `tamano` device pixels, the keyboard centred in it.
QImage DibujarTeclado(QSize tamano, Vista vista, Dedo dedo = Dedo::Menique);

}  // namespace dibujos
