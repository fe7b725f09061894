#pragma once

#include <QComboBox>
#include <QKeyEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

struct Contexto;

// "Lista de alumnos": the login. Lists the students, shows the selected one's
// place in the course, checks the password and starts the student's work,
// opens the card or the sound chooser. Created once per run; the student it
// selects is the session's, and keeps its values after the list closes.
class frmLista : public QDialog {
    Q_OBJECT
public:
    frmLista(Contexto& contexto, QWidget* padre);

    // The opening steps, then the window runs modally; the closing steps run
    // in done(). Not opened when the student file cannot be read.
    int Abrir();
    // The keys go back to the password box (after a practice window).
    void EnfocarContrasena();

    void done(int resultado) override;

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
    bool event(QEvent* evento) override;

private:
    void crearControles();
    void crearBotonesHistorial();
    void conectar();

    void Seleccionar(int n);
    bool MoverSeleccion(const QKeyEvent& tecla);
    // The chosen student's line is said (the list never has the focus).
    void DecirElegido();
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
    bool practicaVelocidad_ = false;  // the list closes to open a practice speed test
    bool decirAlActivar_ = false;     // the chosen student is said once the list is in use
};
