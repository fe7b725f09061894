#pragma once

#include "registry/VentanaDatosAlumno.h"

// "Nuevo alumno": registers a student at the start of the course. The main
// window runs it modally; a registration has the instructor type out the
// introduction of level 1, and the student then logs in from the list.
class frmNuevo : public VentanaDatosAlumno {
    Q_OBJECT
public:
    frmNuevo(Contexto& contexto, QWidget* padre);

    QPushButton* cmdCancelar = nullptr;

    void done(int resultado) override;

private:
    void Guardar();

    int guardado = 0;  // 1 once the student is stored
};
