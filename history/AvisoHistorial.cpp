#include "history/AvisoHistorial.h"

#include "examiner/Calificacion.h"
#include "history/Historial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "registry/frmLista.h"

namespace AvisoHistorial {

void Avisar(Contexto& ctx, QWidget* padre, const QString& texto) {
    if (!ctx.historial || ctx.historial->avisado) return;
    ctx.historial->avisado = true;
    ctx.escritorio.Pitido();
    ctx.escritorio.Mensaje(padre, Escritorio::Icono::Advertencia, QStringLiteral("Historial de resultados"),
                           texto + QStringLiteral(" El curso sigue con normalidad y tus progresos se guardan en la "
                                                  "lista de alumnos, pero este resultado no quedará en el "
                                                  "historial. No se volverá a avisar hasta que se reinicie el "
                                                  "programa."));
}

namespace {
void Comprobar(Contexto& ctx, QWidget* padre, const Resultado<void>& r) {
    if (!r) Avisar(ctx, padre, r.Error());
}
}  // namespace

void Anotar(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha, const ResultadoHistorial& r) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->Anotar(orden, ficha, r));
}

void AnotarCalificado(Contexto& ctx, QWidget* padre, ResultadoHistorial r, const Calificacion& c) {
    if (!ctx.lista) return;
    r.Segundos = c.segundosTotales;
    r.Ppm = c.ppm;
    r.PorcenError = c.porcenError;
    r.Superado = c.superado;
    Anotar(ctx, padre, ctx.lista->orden, ctx.lista->FichaSeleccionada(), r);
}

void Alta(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->AltaAlumno(orden, ficha));
}

void Edicion(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->EditarAlumno(orden, ficha));
}

void Borrado(Contexto& ctx, QWidget* padre, int orden) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->BorrarAlumno(orden));
}

}  // namespace AvisoHistorial
