#pragma once

#include "course/BotonAviso.h"
#include "course/MarcaPosicion.h"
#include "course/TecladoPantalla.h"
#include "platform/Twips.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSize>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <optional>

struct Contexto;
class Sesion;
class QKeyEvent;

// The main window: the exercise being typed, the on-screen keyboard, the
// clock and bars, and the tab strip that serves as the command bar. The
// exercise it shows is the session's: keys go to the session's engine, and
// the session's signals say what to show.
class frmMecanografia : public QWidget {
    Q_OBJECT
public:
    explicit frmMecanografia(Contexto& contexto);
    ~frmMecanografia() override;

    // Runs the load sequence; the About box opens at its end, before the
    // window itself is shown.
    void Cargar();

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
    TecladoPantalla* teclado = nullptr;
    QLabel *txtCursoNor = nullptr, *txtRepeticion = nullptr, *txtPerson = nullptr, *txtComplemen = nullptr;

    QMenu* mnuEmergente = nullptr;
    QAction *mnuAceptar = nullptr, *mnuSeparacion1 = nullptr, *mnuEmpezardenuevo = nullptr,
            *mnuSeparacion2 = nullptr, *mnuSeparacion3 = nullptr, *mnuNuevo = nullptr, *mnuSeparacion4 = nullptr,
            *mnuLista = nullptr, *mnuSeparacion5 = nullptr, *mnuAyuda = nullptr, *mnuSeparacion6 = nullptr,
            *mnuAcerca = nullptr, *mnuSeparacion7 = nullptr, *mnuSalir = nullptr, *mnuSeparacion8 = nullptr;
    QMenu* mnuTamano = nullptr;  // the zoom steps, the current one checked
    QMenu* mnuSonidos = nullptr;
    QAction *mnuContodossonidos = nullptr, *mnuSinsonidoerror = nullptr, *mnuSinsonidotecla = nullptr,
            *mnuSinsonidosaltar = nullptr, *mnuSinsonidos = nullptr, *mnuSeparason = nullptr,
            *mnuSonidosdisponibles = nullptr;
    QAction *mnuSeparavoz = nullptr, *mnuConvoz = nullptr;  // the course's own voice, checked when on

    QTimer* tmrTiempo = nullptr;

    static constexpr int kFichaReposo = 5;
    // The window's size at 100 %.
    static constexpr QSize kTamano{Tw(11910), Tw(8520)};

    // Lays the window out at another zoom factor (a step, in percent) and
    // remembers it for the next start.
    void ElegirTamano(int porcentaje);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void crearControles();
    void crearMenus();
    void conectar();

    bool TeclaAbajo(const QKeyEvent& evento);
    void ProcesarCaracter(QChar k);
    void SoltarTecla();
    void Clic(Qt::MouseButton boton, QPoint global);
    void Mostrar();
    void MostrarLinea(bool conNivel);
    void FinDeEjercicio();
    void TeclaF2();

    void ComandoFicha(int ficha);
    bool PreguntarCancelar();
    void RestablecerSesion();
    void NuevoAlumnoFicha();
    void ListaAlumnosFicha();
    void Agregar(const QString& texto);

    void MostrarEnReposo();
    void VaciarErrorEnCurso();
    void OcultarAviso();
    void MostrarMenusTrabajo(bool visibles);
    void MarcarModoSonido(int modo);
    void Redisponer();
    bool TeclaTamano(const QKeyEvent& evento);
    int TopeTamano();

    Contexto& ctx_;
    Sesion& s_;
    bool sinComando_ = false;    // a tab selected by code that must not run its command
    int marcaMostrada_ = -1;
    std::optional<bool> mayusculasTecla_;  // Caps Lock as the key being handled reports it
    int pulsatotalMostrado_ = -1;
    int erroresMostrados_ = -1;
    bool dispuesta_ = false;     // laid out at the zoom factor once
    QSize pedido_;               // the size last asked of the desktop
    QSize dado_;                 // on Wayland, a size the compositor gave instead (a tile)
    QWidget* pregonero_ = nullptr;  // presents announcements to a screen reader
};
