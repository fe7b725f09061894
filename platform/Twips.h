#pragma once

#include <QRect>

// The 100 % layout is in twips, 15 to a logical pixel at 96 dpi (Qt scales those
// on high-dpi screens); platform/Escala zooms a window once it is built.
constexpr int Tw(int twips) { return (twips + 7) / 15; }
inline QRect RectTw(int x, int y, int ancho, int alto) {
    return QRect(Tw(x), Tw(y), Tw(ancho), Tw(alto));
}
