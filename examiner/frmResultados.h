#pragma once

#include "examiner/Calificacion.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

struct Contexto;
class CaraDibujada;
class Forma;

// The examiner of an exercise: shows keystrokes, time, speed and errors
// against the limits, says whether the exercise is passed, and on closing
// prepares the main window for what comes next (and moves a course student on).
class frmResultados : public QDialog {
    Q_OBJECT
public:
    frmResultados(Contexto& contexto, QWidget* padre);

    const Calificacion& Resultado() const { return c_; }
    // The blinking of the passed label, a step every 500 ms.
    void EncenderSuperado();   // tmrSuperado1
    void ApagarSuperado();     // tmrSuperado2
    int parpadeos = 0;

    QLabel *lblNombreE, *lblNivelE, *lblEjercicioE, *lblNosuperado, *lblSuperado, *lblCadena;
    QLabel *Label7, *Label16, *Label8, *Label21, *Label9, *Label2, *Label3, *Label10, *Label23;
    QLabel *Label19, *Label15, *Label13, *Label18;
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
    Calificacion c_;
    bool cerrado_ = false;
};
