#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

struct Contexto;

// "Contraseña del profesorado": asked before the class overview opens. Accepted
// only once the password typed is the teacher's; a wrong one is told as a
// student's is, and the box emptied for another try.
class frmClaveProfesor : public QDialog {
    Q_OBJECT
public:
    frmClaveProfesor(Contexto& contexto, QWidget* padre);

    QLabel* lblClave = nullptr;
    QLineEdit* txtClave = nullptr;
    QPushButton *cmdAceptar = nullptr, *cmdCancelar = nullptr;

private:
    void Aceptar();

    Contexto& ctx_;
};
