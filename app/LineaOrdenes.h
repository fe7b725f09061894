#pragma once

#include <QString>
#include <QStringList>

// What Pulsaria2's command line asks for. Read before any window exists, so
// that --help and --version work without a display.
struct LineaOrdenes {
    enum class Accion { Empezar, Ayuda, Version, NuevaContrasena, ContrasenaProfesor, CopiarHistorial, Error };
    Accion accion = Accion::Empezar;
    QString carpeta;  // --carpeta as given; empty when absent
    QString alumno;   // for Accion::NuevaContrasena: the student's number as given
    QString historial;  // --historial: a setting file of the history to try; empty when absent
    bool conVoz = false;  // --con-voz: the course's own voice on from the start (and kept on)
    QString error;    // for Accion::Error: what is wrong, in Spanish
};

// `argumentos` without the program's name.
LineaOrdenes LeerLineaOrdenes(const QStringList& argumentos);

// The texts printed on the terminal. `carpeta` is the working folder the
// program would use, `sonidos` the folder of the installed sounds.
QString TextoAyuda(const QString& carpeta, const QString& sonidos);
QString TextoVersion();
QString TextoError(const QString& error);
