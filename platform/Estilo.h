#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The program's colours and fonts, shared by its windows.
namespace estilo {

inline const QColor kOliva(128, 128, 0);
inline const QColor kVerde(0, 192, 0);
inline const QColor kAmarillo(255, 255, 0);
inline const QColor kAmarilloClaro(255, 255, 128);
inline const QColor kAzul(0, 0, 255);
inline const QColor kAzulOscuro(0, 0, 128);
inline const QColor kAzulClaro(0, 128, 255);
inline const QColor kNaranja(255, 128, 0);
inline const QColor kNaranjaClaro(255, 192, 128);
inline const QColor kCianClaro(192, 255, 255);
inline const QColor kMagenta(255, 0, 255);

// MS Sans Serif and Courier New are stood in for by Liberation Sans and by
// Liberation Mono, Courier New's metric twin.
inline QFont FuenteSans(double puntos, bool negrita = true) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}
inline QFont FuenteFija(double puntos, bool negrita = true) {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// Background and text colours of a widget.
inline void Colores(QWidget* w, QPalette::ColorRole fondo, const QColor& colorFondo, QPalette::ColorRole letra,
                    const QColor& colorLetra) {
    QPalette p = w->palette();
    p.setColor(fondo, colorFondo);
    p.setColor(letra, colorLetra);
    w->setPalette(p);
}

}  // namespace estilo
