#pragma once

#include "examiner/Examinador.h"

class VentanaPruebas;

// The examiner of a speed test: keystrokes, time, speed against the required
// speed and errors against the allowed maximum; whether the test is passed;
// on closing after a passed course test, the student moves to the next test
// (after the 28th, through the diploma).
class frmResulPruebas : public Examinador {
    Q_OBJECT
public:
    frmResulPruebas(Contexto& contexto, VentanaPruebas& pruebas);

    QLabel *lblPruebaE = nullptr, *lblTemaE = nullptr, *Label13 = nullptr;

protected:
    void Cerrar() override;

private:
    void crearControles();
    void Abrir();
    void AnotarEnHistorial();

    VentanaPruebas& pruebas_;
};
