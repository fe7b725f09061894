#pragma once

#include <QObject>
#include <QString>

// What the student must know at the moment it happens, said once in words:
// the instructor's message when it is fully written, a model line when it
// can be typed, what was expected after an error, the rest of the line on
// request, an examiner's verdict with its figures, a message box's text;
// after logging in who starts, where, the limits and the line (Entrada); a
// change the student asked for (Cambio: the size, a student saved, the speed
// tests left); what a window that opens shows (Ventana: a test's requirements).
// The windows and the session say it here; whoever presents it listens:
// the accessibility layer turns it into events a screen reader speaks, the
// course's own voice speaks it when the student chose "Con voz".
class Anuncios : public QObject {
    Q_OBJECT
public:
    enum class Clase { Mensaje, Linea, Error, Resto, Veredicto, Aviso, Eleccion, Entrada, Cambio, Ventana };
    Q_ENUM(Clase)

    void Decir(Clase clase, const QString& texto) {
        if (!texto.isEmpty()) emit dicho(clase, texto);
    }

signals:
    void dicho(Anuncios::Clase clase, const QString& texto);
};
