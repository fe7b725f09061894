#pragma once

#include <QIcon>

#include <functional>

class QPainter;

// The program's small pictures, drawn in code so that they look the same on
// every desktop theme. They are drawn again at every size they are shown at,
// so they stay sharp at any zoom factor.
QIcon IconoAyuda();     // the help icon: a blue disc with a white question mark
QIcon IconoAviso();     // the notice: a small yellow clock

// An icon whose picture `dibujo` paints on a square of `lado` by `lado`
// units; each size asked for is painted anew, scaled from that square.
QIcon IconoDibujado(int lado, std::function<void(QPainter&)> dibujo);
