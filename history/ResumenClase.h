#pragma once

#include "history/Historial.h"
#include "registry/FichaAlumno.h"
#include "registry/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The class overview: one row of progress per student, nothing else of the
// card but the name.
struct FilaResumen {
    int Orden = 0;
    QString Alumno;             // name and surnames
    // The level, or the stage in words: a teacher reading the table or the
    // CSV has no list window at hand to explain the list's short marks.
    QString Nivel;
    QString Ejercicio;          // the exercise; empty outside the exercises
    int PruebasSuperadas = 0;
    QString UltimaActividad;    // "d-m-yyyy hh:mm", empty without results
    QString MedianaPpm;         // of the last ten results, empty without results
    QString MedianaPrecision;   // in %, likewise

    QStringList Celdas() const;
    // The stage in words instead of a level and an exercise: shown across
    // both columns.
    bool EtapaEnPalabras() const { return Ejercicio.isEmpty() && !Nivel.isEmpty() && !Nivel.front().isDigit(); }
};

namespace ResumenClase {

QStringList Encabezados();
// Rows for records 1..n of `fichas`, with what the history holds of each.
QList<FilaResumen> Filas(const QList<FichaAlumno>& fichas, const QHash<int, ResumenHistorial>& historial);
// UTF-8 with a byte-order mark (so spreadsheets read the accents), fields
// separated by ";", lines ended by CR LF, a field quoted when it holds ";",
// '"' or a line break. A cell that a spreadsheet would take for a formula
// starts with "'".
QByteArray Csv(const QList<FilaResumen>& filas);
// Writes that CSV to `ruta`, replacing the file whole; on failure the file is
// as it was and the reason is given in Spanish.
Resultado<void> GuardarCsv(const QString& ruta, const QList<FilaResumen>& filas);
// A number with a decimal comma when it has halves ("107,5").
QString Numero(double valor);

}  // namespace ResumenClase
