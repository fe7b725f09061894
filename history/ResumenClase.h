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
    // Shown in the window only: what the student finished in the last
    // minutes, and why the teacher should look (empty: no reason).
    QString Ahora;
    QString Atencion;
    QString AtencionBreve;  // the same in a few words, for the cell

    QStringList Celdas() const;
    // The stage in words instead of a level and an exercise: shown across
    // both columns.
    bool EtapaEnPalabras() const { return Ejercicio.isEmpty() && !Nivel.isEmpty() && !Nivel.front().isDigit(); }
};

namespace ResumenClase {

QStringList Encabezados();
// Rows for records 1..n of `fichas`, with what the history holds of each;
// with `ahora`, what each one is doing then (Ahora, Atencion).
QList<FilaResumen> Filas(const QList<FichaAlumno>& fichas, const QHash<int, ResumenHistorial>& historial,
                         const QDateTime& ahora = {});

// How recent "Ahora" looks back, and the two reasons for a mark.
constexpr int kMinutosAhora = 10;
constexpr int kFallosSeguidos = 3;
constexpr int kMinutosSinSuperar = 20;
// "Hace 2 min: ejercicio 5.2, superado"; empty when the newest result is older than kMinutosAhora.
QString Ahora(const ResumenHistorial& h, const QDateTime& ahora);
// Why a student looks stuck, in words; empty when not: the same exercise
// failed kFallosSeguidos times in a row, or kMinutosSinSuperar minutes of
// work (results less than kMinutosAhora apart, the last one recent) without a pass.
QString Atencion(const ResumenHistorial& h, const QDateTime& ahora, QString* breve = nullptr);
// The legend that explains the marks.
QString Leyenda();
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
