#pragma once

#include "session/Ventanas.h"

#include <memory>

struct Contexto;
class frmMecanografia;
class frmLista;

// The windows of the course, opened for one another. This is the one place
// that knows every window; the list is made once per run (the session keeps
// what it chose).
class VentanasCurso : public Ventanas {
public:
    VentanasCurso(Contexto& contexto, frmMecanografia& principal);
    ~VentanasCurso() override;

    // The list of the run, made on first use unless one is given.
    frmLista& Lista();
    void PonerLista(frmLista& lista) { lista_ = &lista; }

    QWidget* Principal() override;
    QMenu* MenuTamano() override;
    void AbrirLista() override;
    void AbrirNuevo() override;
    void AbrirResultados() override;
    void AbrirPruebas() override;
    void AbrirResultadosPruebas(VentanaPruebas& pruebas) override;
    void AbrirAcerca(QWidget* padre) override;
    void AbrirSonidos(QWidget* padre) override;
    void AbrirOtro(QWidget* padre) override;
    void AbrirComplementario(QWidget* padre) override;
    void AbrirPersonal(QWidget* padre) override;
    void AbrirProgresos(QWidget* padre) override;
    void AbrirResumenClase(QWidget* padre) override;

private:
    template <typename Ventana, typename... Argumentos>
    void Modal(Argumentos&&... argumentos);

    Contexto& ctx_;
    frmMecanografia& principal_;
    frmLista* lista_ = nullptr;
    std::unique_ptr<frmLista> propia_;
};
