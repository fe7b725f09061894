#pragma once

#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

struct Contexto;

// "Lista de alumnos": the login. Lists the students, shows the selected one's
// place in the course, checks the password and starts the student's work,
// opens the card or the sound chooser. Created once per run; it owns the
// selected student, whose fields keep their values after the list closes.
class frmLista : public QDialog {
    Q_OBJECT
public:
    frmLista(Contexto& contexto, QWidget* padre);

    // The opening steps, then the window runs modally; the closing steps run
    // in done(). Not opened when the student file cannot be read.
    int Abrir();
    // Stores a course step for the selected student (record `orden`), based
    // on the record as read at selection; a failure is shown with the file's
    // Spanish text. Nothing happens while no student is selected.
    void GrabarProgreso(const CambioProgreso& cambios);
    // The practice state, set by the practice windows before they close.
    void PonerEstadoPractica(const QString& nivel, const QString& ejercicio);
    // The selected student has just passed the last speed test: "M".
    void MostrarCursoCompletado();
    // The selected student's stage as the level box shows it: the whole
    // course done ("M"), or the speed tests ("PV").
    bool CursoCompletado() const;
    bool EnPruebasDeVelocidad() const;
    // The selected student's record as read at selection.
    const FichaAlumno& FichaSeleccionada() const { return seleccionada_; }
    // The keys go back to the password box (after a practice window).
    void EnfocarContrasena();

    void done(int resultado) override;

    // The selected student.
    QString LNivel, LEjercicio, LPrueba;
    int orden = 0;          // record number; 0 = nobody selected
    bool Practica = false;  // a speed test is being practised from the list

    QListWidget* lstLista = nullptr;
    QLabel *Label5 = nullptr, *lblNivelL = nullptr;
    QLabel *Label4 = nullptr, *lblEjercicioL = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtContrasenaL = nullptr;
    QPushButton *cmdVelocidad = nullptr, *cmdOtro = nullptr, *cmdSonidosVarios = nullptr;
    QComboBox* comListaSon = nullptr;
    QPushButton *cmdComplementario = nullptr, *cmdPersonal = nullptr;
    QLabel* lblMensaje = nullptr;
    QPushButton *cmdCancelar = nullptr, *cmdFicha = nullptr, *cmdEmpezar = nullptr;
    QPushButton* picAyuda = nullptr;
    QPushButton *cmdProgresos = nullptr, *cmdResumen = nullptr;  // "Mis progresos", class overview

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void crearBotonesHistorial();
    void conectar();

    void Seleccionar(int n);
    void MostrarProgreso();
    // The password check of every button that starts something; false when
    // it refused (and said why).
    bool ContrasenaCorrecta();
    // A record whose progress lies outside the course cannot start work.
    bool SeleccionUtilizable();
    void Empezar();
    void Velocidad();
    void Otro();
    void Complementario();
    void Personal();
    void Ficha();
    void SonidosVarios();
    void ElegirSonido(int modo);
    void SalirDelEstadoPractica();
    QList<QWidget*> ControlesDeEleccion() const;

    // The speed-test window for a practice test, once the list has closed.
    void AbrirPracticaVelocidad();

    // The practice windows, opened over the list.
    void PrepararPractica(const QString& rotulo);
    void AbrirOtro();
    void AbrirComplementario();
    void AbrirPersonal();
    void AbrirProgresos();
    void AbrirResumenClase();

    void MostrarError(const QString& texto);

    Contexto& ctx_;
    int tipoCierre = 0;  // 0 cancel, 1 work started, 2 open the card
    bool abierta_ = false;
    bool estadoPractica_ = false;
    bool leida_ = false;  // the selected record could be read
    bool practicaVelocidad_ = false;  // the list closes to open a practice speed test
    QString LNombre, LApellidos;
    FichaAlumno seleccionada_;  // as read at selection: the base of progress writes
};
