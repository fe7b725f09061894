#pragma once

#include "registry/Resultado.h"

#include <QString>

// The teacher's password, which opens the class overview. Only its Argon2id
// verifier is kept, in ClaveProfesor.dat of the working folder (one line of
// text), set from the command line by whoever administers the machine.
class ClaveProfesor {
public:
    // Longer than a student's (8): it guards the results of the whole class,
    // and no fixed-width record limits it.
    static constexpr int kMaximo = 20;

    explicit ClaveProfesor(QString carpeta);

    QString Ruta() const;

    // Why a password cannot be the teacher's, in Spanish; empty when it can.
    static QString NoValida(const QString& clave);

    // Whether a password has been set. An unreadable or damaged file is an
    // error, never "none": the overview stays closed.
    Resultado<bool> Puesta() const;
    // Whether the password is the teacher's. Fails when none is set or the
    // file is damaged.
    Resultado<bool> Comprobar(const QString& clave) const;
    // Replaces the verifier atomically (the old one stays on any failure).
    Resultado<void> Poner(const QString& clave) const;
    // The overview's change: only with the current password right, the new
    // one typed twice. Never sets the first one (see Orden). A failure ends
    // with "No se ha cambiado nada.".
    Resultado<void> Cambiar(const QString& actual, const QString& nueva, const QString& repetida) const;

    // The whole command that sets the password for `carpeta`, for whoever
    // administers the machine: a student able to write in a shared folder
    // must not be the one to set it.
    static QString Orden(const QString& carpeta);
    // What the overview says while no password is set.
    static QString TextoSinClave(const QString& carpeta);

private:
    Resultado<QByteArray> Leer() const;

    QString carpeta_;
};
