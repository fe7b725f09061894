#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

struct Contexto;
class frmPruebas;

// "Requisitos": the speed and the error percentage needed to pass the test
// just laid out, shown before it starts.
class frmRequisitos : public QDialog {
    Q_OBJECT
public:
    frmRequisitos(Contexto& contexto, frmPruebas& pruebas);

    QLabel *Label5 = nullptr, *Label1 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label3 = nullptr,
           *Label4 = nullptr;
    QPushButton *cmdAceptar = nullptr, *picAyuda = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    Contexto& ctx_;
    bool anunciado_ = false;
};
