#pragma once

#include "course/EstadoEjercicio.h"
#include "course/MotorTeclas.h"
#include "course/RelojEjercicio.h"
#include "course/TecladoPantalla.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

struct Contexto;
class QKeyEvent;

// The line mark under the model line: blanks then "¯", drawn as a bar under
// the character to type next (the label is only a few pixels tall).
class MarcaPosicion : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The notice over the typing box: a picture and a few lines of text.
class BotonAviso : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The main window: the exercise being typed, the on-screen keyboard, the
// clock and bars, and the tab strip that serves as the command bar. Its
// public fields are the exercise state the other windows work with.
class frmMecanografia : public QWidget, public EstadoEjercicio, public TecladoPantalla {
    Q_OBJECT
public:
    explicit frmMecanografia(Contexto& contexto);
    ~frmMecanografia() override;

    // Runs the load sequence; the About box opens at its end, before the
    // window itself is shown.
    void Cargar();

    // Lays out the current model line, advancing first after a pass.
    void Textos();
    // Plays the sound named by `sonido` by the sound mode; `sonido` back to 0.
    void SubrutinaSonidos();

    // Operations the other windows use instead of touching the controls.
    void ReiniciarContadores();          // counters, clock, time label, marks back to the start
    void PonerBarras();                  // time bar full at segundosbarra, error bar empty
    void VaciarErrorEnCurso();           // the running error caption emptied
    void MostrarEnReposo();              // tab strip back to its rest tab
    void RotularFichaActual(const QString& rotulo);
    // After a window opened from the list: the list tab, when it is the
    // current one, takes back the caption "Lista de alumnos".
    void DevolverRotuloLista();
    // The message when the list is asked for with no student registered.
    void AvisarSinAlumnos();
    void HabilitarCaja(bool habilitada);
    void BloquearCaja(bool bloqueada);
    bool CajaHabilitada() const;
    bool CajaBloqueada() const { return cajaBloqueada_; }
    void MostrarEnCaja(const QString& texto);
    void MostrarAviso(const QString& texto);
    void OcultarAviso();
    void MostrarMenusTrabajo(bool visibles);
    enum class Modo { Curso, Practica, Personal, Complemento };
    void MostrarModo(Modo modo);
    bool PracticaVisible() const;
    void MostrarNivelEjercicio(const QString& nivel, const QString& ejercicio);
    void MarcarModoSonido(int modo);
    void PrevisualizarTeclas(bool si) { previsualizar_ = si; }
    void PararReloj();
    // What was typed for each expected character of the exercise so far.
    const DetalleTeclas& DetalleTecleo() const { return motor_.Detalle(); }
    // The help topic that F1 and the help tab open now.
    int TemaAyuda();
    void EmpezarDeNuevo();
    // One tick of the exercise clock (every 100 ms while it runs).
    void Tick();

    // Controls, named as the course names them.
    QLabel* Label7 = nullptr;
    QTabBar* sstFichas = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblNombre = nullptr;
    QLabel *Label6 = nullptr, *lblFecha = nullptr, *lblDiasem = nullptr;
    QLabel *Label5 = nullptr, *lblNivel = nullptr;
    QLabel *Label4 = nullptr, *lblEjercicio = nullptr;
    QLabel *Label3 = nullptr, *lblPulsaciones = nullptr;
    QLabel *Label2 = nullptr, *lblErrores = nullptr;
    QLabel *Label1 = nullptr, *lblTiempo = nullptr;
    Forma *shpNombre = nullptr, *shpNivel = nullptr, *shpEjercicio = nullptr, *shpPulsaciones = nullptr,
          *shpErrores = nullptr, *shpTiempo = nullptr;
    QLabel* lblModelo1 = nullptr;
    MarcaPosicion* lblSenal1 = nullptr;
    QPlainTextEdit* txtTexto = nullptr;
    QProgressBar* prgTiempo = nullptr;
    Forma *shpErrorprovi2 = nullptr, *shpErrorprovi1 = nullptr;
    QLabel* Label8 = nullptr;
    MarcaPosicion* lblSenal2 = nullptr;
    QLabel* lblModelo2 = nullptr;
    BotonAviso* cmdAviso = nullptr;
    QLabel* lblAvisoBloqueo = nullptr;
    QLabel *txtCursoNor = nullptr, *txtRepeticion = nullptr, *txtPerson = nullptr, *txtComplemen = nullptr;

    QMenu* mnuEmergente = nullptr;
    QAction *mnuAceptar = nullptr, *mnuSeparacion1 = nullptr, *mnuEmpezardenuevo = nullptr,
            *mnuSeparacion2 = nullptr, *mnuSeparacion3 = nullptr, *mnuNuevo = nullptr, *mnuSeparacion4 = nullptr,
            *mnuLista = nullptr, *mnuSeparacion5 = nullptr, *mnuAyuda = nullptr, *mnuSeparacion6 = nullptr,
            *mnuAcerca = nullptr, *mnuSeparacion7 = nullptr, *mnuSalir = nullptr;
    QMenu* mnuSonidos = nullptr;
    QAction *mnuContodossonidos = nullptr, *mnuSinsonidoerror = nullptr, *mnuSinsonidotecla = nullptr,
            *mnuSinsonidosaltar = nullptr, *mnuSinsonidos = nullptr, *mnuSeparason = nullptr,
            *mnuSonidosdisponibles = nullptr;

    QTimer* tmrTiempo = nullptr;

    static constexpr int kFichaReposo = 5;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void crearControles();
    void crearMenus();
    void conectar();

    bool TeclaAbajo(const QKeyEvent& evento);
    void ProcesarCaracter(QChar k);
    void SoltarTecla();
    void Clic(Qt::MouseButton boton, QPoint global);
    void Mostrar();
    void FinDeEjercicio();
    void AbrirPruebas();  // the speed-test window, modally
    void TeclaF2();

    void ComandoFicha(int ficha);
    bool PreguntarCancelar();
    int OrdenSeleccionado() const;
    void RestablecerSesion();
    void NuevoAlumnoFicha();
    void ListaAlumnosFicha();
    void Agregar(const QString& texto);

    Contexto& ctx_;
    MotorTeclas motor_;
    RelojEjercicio reloj_;
    bool previsualizar_ = true;
    bool cajaBloqueada_ = false;
    bool sinComando_ = false;    // a tab selected by code that must not run its command
    int marcaMostrada_ = -1;
    int pulsatotalMostrado_ = -1;
    int erroresMostrados_ = -1;
};
