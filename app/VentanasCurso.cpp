/*
 * Opens the windows of the course for one another, through the Ventanas interface. Most are built
 * on the spot by Modal, given the shared Contexto, and destroyed when they close. The student list
 * is the exception: Lista makes it once and keeps it.
 */
#include "app/VentanasCurso.h"

#include "course/frmMecanografia.h"
#include "examiner/frmResulPruebas.h"
#include "examiner/frmResultados.h"
#include "help/frmAcerca.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "platform/Accesible.h"
#include "platform/Contexto.h"
#include "platform/Escala.h"
#include "platform/Escritorio.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "registry/frmLista.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "speedtest/frmPruebas.h"

// A window of the course, run modally until it closes.
template <typename Ventana, typename... Argumentos>
void VentanasCurso::Modal(Argumentos&&... argumentos) {
    // The window lives on the stack, so its state is gone once EjecutarModal returns. Its buttons
    // are named before it is shown.
    Ventana ventana(ctx_, std::forward<Argumentos>(argumentos)...);
    accesible::NombrarBotones(&ventana);
    ctx_.escritorio.EjecutarModal(ventana);
}

// Keeps references alone: the Contexto and the main window must outlive this object.
VentanasCurso::VentanasCurso(Contexto& contexto, frmMecanografia& principal)
    : ctx_(contexto), principal_(principal) {}

// Defined here, where frmLista is a complete type, because the unique_ptr that owns the list needs
// it for deletion.
VentanasCurso::~VentanasCurso() = default;

frmLista& VentanasCurso::Lista() {
    // A list given through PonerLista is used as it is and stays its owner's; propia_ is filled
    // only when there was none.
    if (!lista_) {
        propia_ = std::make_unique<frmLista>(ctx_, &principal_);
        accesible::NombrarBotones(propia_.get());
        lista_ = propia_.get();
    }
    return *lista_;
}

QWidget* VentanasCurso::Principal() { return &principal_; }
QMenu* VentanasCurso::MenuTamano() { return principal_.mnuTamano; }

void VentanasCurso::AbrirLista() {
    escala::Dialogo(&Lista());  // kept between openings: at the factor of now
    Lista().Abrir();
}

void VentanasCurso::AbrirNuevo() { Modal<frmNuevo>(&principal_); }

void VentanasCurso::AbrirResultados() { Modal<frmResultados>(&principal_); }

void VentanasCurso::AbrirPruebas() {
    // Does not go through Modal: this window is run by its own Abrir.
    frmPruebas pruebas(ctx_, &principal_);
    pruebas.Abrir();
}

void VentanasCurso::AbrirResultadosPruebas(VentanaPruebas& pruebas) { Modal<frmResulPruebas>(pruebas); }

void VentanasCurso::AbrirAcerca(QWidget* padre) { Modal<frmAcerca>(padre); }

void VentanasCurso::AbrirSonidos(QWidget* padre) { Modal<frmSonidos>(padre); }

void VentanasCurso::AbrirOtro(QWidget* padre) { Modal<frmOtro>(padre); }

void VentanasCurso::AbrirComplementario(QWidget* padre) { Modal<frmModelos>(padre); }

void VentanasCurso::AbrirPersonal(QWidget* padre) { Modal<frmPersonal>(padre); }

void VentanasCurso::AbrirProgresos(QWidget* padre) {
    Modal<frmProgresos>(padre, ctx_.sesion.orden, ctx_.sesion.FichaSeleccionada());
}

void VentanasCurso::AbrirResumenClase(QWidget* padre) {
    frmResumenClase resumen(ctx_, padre);
    // When the window reports that it did not load, it is discarded without being shown.
    if (resumen.Cargado()) ctx_.escritorio.EjecutarModal(resumen);
}
