#pragma once

#include <QRect>

// Positions and sizes are laid out in twips: 15 twips are one logical pixel at
// 96 dpi; Qt scales logical pixels on high-dpi screens.
constexpr int Tw(int twips) { return (twips + 7) / 15; }
inline QRect RectTw(int x, int y, int ancho, int alto) {
    return QRect(Tw(x), Tw(y), Tw(ancho), Tw(alto));
}
