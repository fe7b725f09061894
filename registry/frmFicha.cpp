/*
 * Opens the record selected in the session for viewing, saving, printing or deleting, on top of
 * the form that VentanaDatosAlumno supplies. The constructor reads the record into leida_, and
 * Guardar and Borrar pass that copy to ArchivoAlumnos along with the new data or the deletion.
 * Both write to the history after the file operation has succeeded, then close. Every way of
 * closing ends in done, which clears the session's selection.
 */
#include "registry/frmFicha.h"

#include "help/TemasAyuda.h"
#include "history/AvisoHistorial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "registry/ArchivoAlumnos.h"

namespace {
// The course's question, then what is lost with the record.
const QString kPreguntaBorrar = QStringLiteral(
    "¿Seguro que deseas borrar la ficha?\n\nSe borrarán los datos del alumno, su avance en el curso y su historial "
    "de resultados, y no se podrá deshacer.");
}  // namespace

frmFicha::frmFicha(Contexto& contexto, QWidget* padre, const QString& claveTecleada)
    : VentanaDatosAlumno(contexto, padre, QStringLiteral("Ficha del alumno"), tema::Ficha) {
    cmdCerrar = Boton(QStringLiteral("CERRAR"), 240);
    cmdGuardar = Boton(QStringLiteral("GUARDAR"), 2160);
    cmdImprimir = Boton(QStringLiteral("IMPRIMIR"), 4080);
    cmdBorrar = Boton(QStringLiteral("BORRAR"), 6000);
    cmdCerrar->setDefault(true);  // Enter closes, as Esc does
    focoAyuda_ = cmdCerrar;
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdGuardar, &QPushButton::clicked, this, &frmFicha::Guardar);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(cmdBorrar, &QPushButton::clicked, this, &frmFicha::Borrar);

    // Kept as a copy because done sets the session's number back to 0. The list leaves that number
    // in place when it closes to open this card.
    orden_ = ctx_.sesion.orden;
    const Resultado<FichaAlumno> ficha = ArchivoAlumnos(ctx_.carpeta).LeerFicha(orden_);
    if (ficha) {
        leida_ = *ficha;
        MostrarDatos(leida_);
    } else {
        // Nothing to save or delete from a record that could not be read.
        MostrarFallo(ficha.Error());
        cmdGuardar->setEnabled(false);
        cmdBorrar->setEnabled(false);
    }
    txtContrasena->setText(claveTecleada);
    txtRepiteContra->setText(claveTecleada);
    ctx_.sesion.OcultarAviso();
}

void frmFicha::Guardar() {
    if (!DatosCompletos()) return;
    FichaAlumno ficha = DatosTecleados();
    // The progress comes from the record read at opening; without these three lines the saved
    // record would not carry the student's level, exercise and speed test over.
    ficha.FNivel = leida_.FNivel;
    ficha.FEjercicio = leida_.FEjercicio;
    ficha.FPrueba = leida_.FPrueba;
    if (const auto r = ArchivoAlumnos(ctx_.carpeta).GrabarFicha(orden_, leida_, ficha, txtContrasena->text());
        !r) {
        MostrarFallo(r.Error());
        return;
    }
    // Reached only after the record was written; a failed save returns above with the window open
    // and the typed data intact.
    AvisoHistorial::Edicion(ctx_, this, orden_, ficha);
    accept();
}

void frmFicha::Borrar() {
    ctx_.escritorio.Pitido();
    if (!ctx_.escritorio.Pregunta(this, QStringLiteral("Borrar ficha"), kPreguntaBorrar))
        return;
    if (const auto r = ArchivoAlumnos(ctx_.carpeta).BorrarFicha(orden_, leida_); !r) {
        MostrarFallo(r.Error());
        return;
    }
    // leida_ still describes the student here, although the record is gone from the file.
    AvisoHistorial::Borrado(ctx_, this, orden_, leida_);
    ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Fin de la operación"),
                            QStringLiteral("La ficha ha sido borrada."));
    accept();
}

// accept and reject both come through here, so the session is put back to rest after a save, a
// deletion or a plain close alike.
void frmFicha::done(int resultado) {
    ctx_.sesion.orden = 0;
    Sesion& p = ctx_.sesion;
    p.RotularFichaActual(QStringLiteral("Lista de alumnos"));
    p.MostrarEnReposo();
    p.HabilitarCaja(false);
    QDialog::done(resultado);
}
