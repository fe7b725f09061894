#pragma once

#include "history/ResultadoHistorial.h"

class QWidget;
class FichaAlumno;
struct Calificacion;
struct Contexto;

// What the windows hand to the history. A result the history cannot take is
// kept aside and stored later; that is told once per run with a warning, and
// the work goes on: the student file is written as always.
namespace AvisoHistorial {

void Anotar(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha, const ResultadoHistorial& r);
// A result of the student chosen in the list, with the figures of its grading.
void AnotarCalificado(Contexto& ctx, QWidget* padre, ResultadoHistorial r, const Calificacion& c);
void Alta(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha);
void Edicion(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha);
// `ficha`: the deleted record as read, by which the history finds the student.
void Borrado(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha);
// Tells of results the history will never take, set aside since the last time.
void Apartados(Contexto& ctx, QWidget* padre);
// At the end of the run: stores what waits, and tells of results that could
// be neither stored nor kept in the queue file, which are lost.
void Despedir(Contexto& ctx);
// Tells a failure of the history, unless one was told already.
void Avisar(Contexto& ctx, QWidget* padre, const QString& texto);

}  // namespace AvisoHistorial
