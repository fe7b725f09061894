#pragma once

#include "registry/FichaAlumno.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

struct Contexto;

// A password changed from the class overview, in masked boxes:
// - "Nueva contraseña" of a student chosen in the overview (the new one twice),
//   stored only while that student's record is still the one chosen;
// - "Cambiar la contraseña del profesorado" (the current one, then the new one
//   twice); the first one is never set here.
// A refusal is told and the boxes are emptied for another try; what was done
// is told and the window closes.
class frmCambioContrasena : public QDialog {
    Q_OBJECT
public:
    // The student of record `orden` as the overview read it.
    frmCambioContrasena(Contexto& contexto, QWidget* padre, int orden, const FichaAlumno& ficha);
    // The teacher's password.
    frmCambioContrasena(Contexto& contexto, QWidget* padre);

    QLabel *lblAlumno = nullptr, *lblActual = nullptr, *lblNueva = nullptr, *lblRepetida = nullptr;
    QLineEdit *txtActual = nullptr, *txtNueva = nullptr, *txtRepetida = nullptr;  // txtActual: the teacher's only
    QPushButton *cmdAceptar = nullptr, *cmdCancelar = nullptr;

private:
    void crearControles(bool profesorado, int maximo);
    QLineEdit* Caja(QLabel*& rotulo, const QString& texto, int y, int maximo);
    void Aceptar();
    void Vaciar();

    Contexto& ctx_;
    int orden_ = 0;
    FichaAlumno ficha_;
};
