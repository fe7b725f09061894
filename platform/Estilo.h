#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The program's colours, fonts and style, shared by its windows.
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

// The program's style, a proxy of Qt's own, made the application's style once
// (again after another style was set):
//  - what Qt draws of its own sizes follows the zoom of the window it is in
//    (the run's for menus and Qt's own dialogs): check and radio marks,
//    scroll bars and their arrows, message-box icons, menu margins;
//  - the control with the keyboard focus is ringed by a frame of its own, on
//    top of its neighbours and outside the control, `GrosorFoco()` pixels
//    thick and in the highlight colour, unlike the dark line of the default
//    button. Boxes the student types into show their caret instead.
void InstalarEstilo();
// The focus frame's thickness at the run's zoom: 2 pixels at 100 %, at
// least 2 pixels times the zoom.
int GrosorFoco();
// The frame around the control that has the focus now (null while none).
QWidget* MarcoFoco();

}  // namespace estilo
