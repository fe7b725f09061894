#include "app/VentanasCurso.h"

#include "course/frmMecanografia.h"
#include "examiner/frmResulPruebas.h"
#include "examiner/frmResultados.h"
#include "help/frmAcerca.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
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

VentanasCurso::VentanasCurso(Contexto& contexto, frmMecanografia& principal)
    : ctx_(contexto), principal_(principal) {}

VentanasCurso::~VentanasCurso() = default;

frmLista& VentanasCurso::Lista() {
    if (!lista_) {
        propia_ = std::make_unique<frmLista>(ctx_, &principal_);
        lista_ = propia_.get();
    }
    return *lista_;
}

QWidget* VentanasCurso::Principal() { return &principal_; }

void VentanasCurso::AbrirLista() {
    escala::Dialogo(&Lista());  // kept between openings: at the factor of now
    Lista().Abrir();
}

void VentanasCurso::AbrirNuevo() {
    frmNuevo nuevo(ctx_, &principal_);
    ctx_.escritorio.EjecutarModal(nuevo);
}

void VentanasCurso::AbrirResultados() {
    frmResultados examinador(ctx_, &principal_);
    ctx_.escritorio.EjecutarModal(examinador);
}

void VentanasCurso::AbrirPruebas() {
    frmPruebas pruebas(ctx_, &principal_);
    pruebas.Abrir();
}

void VentanasCurso::AbrirResultadosPruebas(VentanaPruebas& pruebas) {
    frmResulPruebas examinador(ctx_, pruebas);
    ctx_.escritorio.EjecutarModal(examinador);
}

void VentanasCurso::AbrirAcerca(QWidget* padre) {
    frmAcerca acerca(ctx_, padre);
    ctx_.escritorio.EjecutarModal(acerca);
}

void VentanasCurso::AbrirSonidos(QWidget* padre) {
    frmSonidos sonidos(ctx_, padre);
    ctx_.escritorio.EjecutarModal(sonidos);
}

void VentanasCurso::AbrirOtro(QWidget* padre) {
    frmOtro otro(ctx_, padre);
    ctx_.escritorio.EjecutarModal(otro);
}

void VentanasCurso::AbrirComplementario(QWidget* padre) {
    frmModelos modelos(ctx_, padre);
    ctx_.escritorio.EjecutarModal(modelos);
}

void VentanasCurso::AbrirPersonal(QWidget* padre) {
    frmPersonal personal(ctx_, padre);
    ctx_.escritorio.EjecutarModal(personal);
}

void VentanasCurso::AbrirProgresos(QWidget* padre) {
    frmProgresos progresos(ctx_, padre, ctx_.sesion.orden, ctx_.sesion.FichaSeleccionada());
    ctx_.escritorio.EjecutarModal(progresos);
}

void VentanasCurso::AbrirResumenClase(QWidget* padre) {
    frmResumenClase resumen(ctx_, padre);
    if (resumen.Cargado()) ctx_.escritorio.EjecutarModal(resumen);
}
