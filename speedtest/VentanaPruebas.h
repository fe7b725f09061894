#pragma once

#include "speedtest/EstadoPrueba.h"
#include "speedtest/MotorPruebas.h"

class QWidget;

// What the speed-test examiner and the diploma see of the speed-test window:
// the state of the test just ended and the few changes they make to it.
class VentanaPruebas : public EstadoPrueba {
public:
    virtual QWidget* Ventana() = 0;
    virtual void MostrarPrimeraPagina() = 0;   // page 1 shown, every line disabled (a finished test)
    virtual void VaciarErrorEnCurso() = 0;     // the running error bar and caption emptied
    virtual void MostrarEnReposo() = 0;        // the tab strip back to its rest tab
    virtual bool PracticaVisible() const = 0;
    virtual const MotorPruebas& Motor() const = 0;

protected:
    ~VentanaPruebas() = default;
};
