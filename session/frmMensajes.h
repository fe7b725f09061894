#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class Sesion;

// The instructor: types a level's message, or the next model line, into the
// main window's typing box one character every 50 ms, and sets the limits of
// the exercise with the notice that states them. It is never shown; the
// session keeps one for the whole run and "loads" it when needed.
class frmMensajes : public QObject {
    Q_OBJECT
public:
    explicit frmMensajes(Sesion& sesion);

    // The load step: with the session's `superada` the typing-out starts
    // (a level's message for exercise 1, the model line otherwise); the
    // limits are applied in every case.
    void Cargar();
    // Stops a typing-out in progress and forgets it.
    void Descargar();
    bool Escribiendo() const { return Timer1.isActive(); }

    void AplicarLimites();
    void TerminarMensaje();
    // One tick of the typing-out.
    void Tick();

    QTimer Timer1;

private:
    Sesion& s_;
    QString Mensaje;
    QString Mostrado;
    int posicion = 0;
};
