#pragma once

#include "examiner/Calificacion.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

struct Contexto;
class CaraDibujada;
class Forma;
class frmPruebas;

// The examiner of a speed test: keystrokes, time, speed against the required
// speed and errors against the allowed maximum; whether the test is passed;
// on closing after a passed course test, the student moves to the next test
// (after the 28th, through the diploma).
class frmResulPruebas : public QDialog {
    Q_OBJECT
public:
    frmResulPruebas(Contexto& contexto, frmPruebas& pruebas);

    const Calificacion& Resultado() const { return c_; }
    void EncenderSuperado();   // tmrSuperado1
    void ApagarSuperado();     // tmrSuperado2
    int parpadeos = 0;

    QLabel *lblNombreE, *lblPruebaE, *lblNosuperado, *lblSuperado, *lblTemaE;
    QLabel *Label7, *Label16, *Label8, *Label9, *Label13, *Label2, *Label3, *Label10, *Label23;
    QLabel *Label19, *Label15;
    Forma *shpPulsa, *shpError;
    CaraDibujada *Picture1, *Picture2, *Picture3;  // neutral, smiling, laughing
    QPushButton *cmdAceptar, *cmdImprimir, *picAyuda;
    QTimer tmrSuperado1, tmrSuperado2;

    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void crearControles();
    void Abrir();
    void Cerrar();
    void AnotarEnHistorial();

    Contexto& ctx_;
    frmPruebas& pruebas_;
    Calificacion c_;
    bool cerrado_ = false;
};
