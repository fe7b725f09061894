/*
 * Passes the windows' events on to the history and tells the student when something could not be
 * stored. Each function does nothing when the context has no history, so callers need not ask
 * first. Results go through Anotar, whose warning has its own once-per-run flag; changes to
 * students go through Comprobar to Avisar, which uses another. Results set aside for good are told
 * through Apartados whatever those flags say. Despedir belongs at the end of the run, when
 * whatever is held only in memory is about to be lost.
 */
#include "history/AvisoHistorial.h"

#include "examiner/Calificacion.h"
#include "history/Historial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"

#include <QDir>

namespace AvisoHistorial {

void Avisar(Contexto& ctx, QWidget* padre, const QString& texto) {
    if (!ctx.historial || ctx.historial->avisado) return;
    // Raised before the message is shown, so a second failure that arrives while it is open stays
    // silent.
    ctx.historial->avisado = true;
    ctx.escritorio.Pitido();
    ctx.escritorio.Mensaje(padre, Escritorio::Icono::Advertencia, QStringLiteral("Historial de resultados"),
                           texto + QStringLiteral(" El curso sigue con normalidad: tu progreso queda guardado en la "
                                                  "lista de alumnos, y el historial se pondrá al día la próxima vez "
                                                  "que se abra el programa. Este aviso no se repetirá hasta entonces. "
                                                  "Avisa a tu profesor o profesora."));
}

namespace {
// Shared end of Alta, Edicion and Borrado: success says nothing, and a failure goes to Avisar,
// which shows only the first of the run.
void Comprobar(Contexto& ctx, QWidget* padre, const Resultado<void>& r) {
    if (!r) Avisar(ctx, padre, r.Error());
}
}  // namespace

void Apartados(Contexto& ctx, QWidget* padre) {
    if (!ctx.historial) return;
    const QString texto = ctx.historial->TomarApartados();
    if (texto.isEmpty()) return;
    ctx.escritorio.Pitido();
    ctx.escritorio.Mensaje(padre, Escritorio::Icono::Advertencia, QStringLiteral("Historial de resultados"), texto);
}

// Hands one result over and reports what became of it. An orden of zero or less stands for no
// student record, so nothing is handed over.
void Anotar(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha, const ResultadoHistorial& r) {
    if (!ctx.historial || orden <= 0) return;
    const Historial::Recibo recibo = ctx.historial->Entregar(orden, ficha, r);
    // Runs before the early return below, because there may be results set aside to tell of even
    // when this one was stored or the waiting warning was already given.
    Apartados(ctx, padre);
    // A result that was set aside has had its own message from Apartados. What remains is a result
    // that waits, and avisadoPendiente limits that warning to one per run. It is separate from
    // avisado, so an earlier failure with a student record does not hide it.
    if (recibo.estado == Historial::Entrega::Guardado || recibo.estado == Historial::Entrega::Apartado ||
        ctx.historial->avisadoPendiente)
        return;
    // Told once; the results wait and are stored as soon as the history takes them.
    ctx.historial->avisadoPendiente = true;
    ctx.escritorio.Pitido();
    ctx.escritorio.Mensaje(padre, Escritorio::Icono::Advertencia, QStringLiteral("Historial de resultados"),
                           (recibo.error.isEmpty() ? QString() : recibo.error + QLatin1Char(' ')) +
                               QStringLiteral("Tu resultado no se ha perdido: se guarda de momento en este equipo "
                                              "y pasará al historial en cuanto se pueda, junto con los siguientes. "
                                              "El curso sigue con normalidad. Avisa a tu profesor o profesora."));
}

void Despedir(Contexto& ctx) {
    // An empty queue has nothing to store or lose, so the program closes without touching the
    // history.
    if (!ctx.historial || ctx.historial->Cola().Vacia()) return;
    (void)ctx.historial->Vaciar();
    // Comes after the last attempt to store, which may itself have set results aside. There is no
    // later call in the run to tell of them.
    Apartados(ctx, nullptr);
    // Results already in the queue file can wait for another run, so only those that never reached
    // it count as lost. With five waiting and two of them unwritten, the message speaks of two.
    const int perdidos = ctx.historial->Cola().SoloEnMemoria();
    if (perdidos == 0) return;
    const QString ruta = QDir::toNativeSeparators(ctx.historial->Cola().Ruta());
    ctx.escritorio.Pitido();
    ctx.escritorio.Mensaje(nullptr, Escritorio::Icono::Error, QStringLiteral("Historial de resultados"),
                           // QString::arg fills the lowest-numbered marker first.
                           (perdidos == 1 ? QStringLiteral("Un resultado no se ha podido guardar en el historial ni "
                                                           "de momento en el archivo «%1», y se pierde")
                                                .arg(ruta)
                                          : QStringLiteral("%1 resultados no se han podido guardar en el historial ni "
                                                           "de momento en el archivo «%2», y se pierden")
                                                .arg(perdidos)
                                                .arg(ruta)) +
                               QStringLiteral(" al cerrar el programa. El progreso del curso sí está guardado en "
                                              "la lista de alumnos. Avisa a tu profesor o profesora."));
}

// r arrives as a copy with the exercise's own data already filled in by the caller. The grading
// figures are added to that copy, and the student is the one selected in the session, so the
// selection must not change between the exercise and this call.
void AnotarCalificado(Contexto& ctx, QWidget* padre, ResultadoHistorial r, const Calificacion& c) {
    r.Segundos = c.segundosTotales;
    r.Ppm = c.ppm;
    r.PorcenError = c.porcenError;
    r.Superado = c.superado;
    Anotar(ctx, padre, ctx.sesion.orden, ctx.sesion.FichaSeleccionada(), r);
}

// Like Edicion and Borrado, reports a failure but returns nothing: the caller carries on with the
// student file either way.
void Alta(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->AltaAlumno(orden, ficha));
}

void Edicion(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->EditarAlumno(orden, ficha));
}

void Borrado(Contexto& ctx, QWidget* padre, int orden, const FichaAlumno& ficha) {
    if (!ctx.historial || orden <= 0) return;
    Comprobar(ctx, padre, ctx.historial->BorrarAlumno(orden, ficha));
}

}  // namespace AvisoHistorial
