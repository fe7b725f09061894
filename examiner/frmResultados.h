#pragma once

#include "examiner/Examinador.h"

// The examiner of an exercise: shows keystrokes, time, speed and errors
// against the limits, says whether the exercise is passed, and on closing
// prepares the main window for what comes next (and moves a course student on).
class frmResultados : public Examinador {
    Q_OBJECT
public:
    frmResultados(Contexto& contexto, QWidget* padre);

    QLabel *lblNivelE = nullptr, *lblEjercicioE = nullptr, *lblCadena = nullptr, *Label21 = nullptr;
    QLabel *Label13 = nullptr, *Label18 = nullptr;  // the custom and complementary badges

protected:
    void Cerrar() override;

private:
    void crearControles();
    void Abrir();
    void AnotarEnHistorial();
};
