#pragma once

#include "speedtest/VentanaPruebas.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

#include <array>
#include <optional>

struct Contexto;
class Forma;
class Sesion;
class FiltroTecleo;

// A model line: its caption holds the whole window of the text read for the
// line, but only the characters to type are drawn, whatever the font's pitch.
class LineaModelo : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void PonerVisibles(int visibles);
    int Visibles() const { return visibles_; }
    // The width that shows exactly the characters to type.
    int AnchoVisible() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int visibles_ = 0;
};

// Opens the help on a topic (the speed-test windows' F1 and help icons).

// The speed-test window: 24 model lines on three pages of eight, each with
// the box where it is copied, the counters, clock and error bar, and the tab
// strip and pop-up menu as its command bar. It opens in three modes: course
// (the student's next test), practice (a test chosen here) and course
// completed. Its public fields are the state of the test in progress.
class frmPruebas : public QDialog, public VentanaPruebas {
    Q_OBJECT
public:
    frmPruebas(Contexto& contexto, QWidget* padre);
    ~frmPruebas() override;

    // The load steps by mode, then the window runs modally until it closes.
    int Abrir();
    // Lays out test `pruebavel` of the main window and shows its requirements.
    void ColocarPrueba();
    // The layout steps alone, for an assembled text and its title: counters,
    // lines, widths and limits, without the requirements.
    void ColocarTexto(const QString& texto, const QString& tema);

    // Operations the examiner, the requirements and the test choice use.
    QWidget* Ventana() override { return this; }
    void MostrarPrimeraPagina() override;
    void VaciarErrorEnCurso() override;
    void MostrarEnReposo() override;
    void PasarAPractica();         // a test accepted in the choice: practice marker, "Prueba"
    bool PracticaVisible() const override;

    // Commands.
    void Hojear(int pagina);       // show a page (the arrows)
    void PasarPagina(bool adelante);  // ">>" or "<<", by click, PgDn/PgUp or the menu
    void ElegirTamano(int paso);      // Ctrl++, Ctrl+-, Ctrl+0
    void EmpezarDeNuevo();         // F4
    void SiguientePrueba();        // F3
    void Tick();                   // tmrTiempoP, every 100 ms

    const MotorPruebas& Motor() const override { return motor_; }
    // The help topic F1 opens now.
    int TemaAyuda();

    // Controls, named as the course names them; lines 1..24 (0 unused).
    QLabel* Label8 = nullptr;
    QLabel* lblNombreP = nullptr;
    QLabel *lblFecha = nullptr, *lblFechaP = nullptr, *lblDiasemP = nullptr;
    QLabel *Label5 = nullptr, *lblPruebaP = nullptr;
    QLabel *lblPagina = nullptr, *lblPaginaP = nullptr;
    QLabel *lblPulsaciones = nullptr, *lblPulsacionesP = nullptr;
    QLabel *lblErrores = nullptr, *lblErroresP = nullptr;
    QLabel *lblTiempo = nullptr, *lblTiempoP = nullptr;
    Forma *shpNombre = nullptr, *shpPrueba = nullptr, *shpPagina = nullptr, *shpPulsaciones = nullptr,
          *shpErrores = nullptr, *shpTiempo = nullptr;
    Forma *shpErrorproviP2 = nullptr, *shpErrorproviP1 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel *txtCursoNor = nullptr, *txtRepeticion = nullptr;
    QLabel* lblAvisoBloqueoP = nullptr;
    QTabBar* sstFichasPrue = nullptr;
    QLabel *lblPag1 = nullptr, *lblTema = nullptr, *Picture1 = nullptr;
    std::array<QLabel*, kLineasPrueba + 1> lblNumLinea{};
    std::array<LineaModelo*, kLineasPrueba + 1> lblLinea{};
    std::array<QLineEdit*, kLineasPrueba + 1> txtComposicion{};
    QLabel *lblMediaRotulo = nullptr, *lblMedia = nullptr;
    Forma *shpFlechaIz = nullptr, *shpFlechaDe = nullptr;
    QLabel *lblFlechaIz = nullptr, *lblFlechaDe = nullptr;
    QLabel* lblPag2 = nullptr;

    QMenu* mnuEmergenteP = nullptr;
    QAction *mnuAceptar = nullptr, *mnuSeparacion1 = nullptr, *mnuComenzarlaprueba = nullptr,
            *mnuSeparacion1a = nullptr, *mnuEmpezardenuevo = nullptr, *mnuSeparacion2 = nullptr,
            *mnuSeparacion3 = nullptr, *mnuVolver = nullptr, *mnuSeparacion4 = nullptr, *mnuOtraprueba = nullptr,
            *mnuSeparacion5 = nullptr, *mnuAyuda = nullptr, *mnuSeparacion6 = nullptr, *mnuAcercade = nullptr;
    QAction *mnuSeparacionTamano = nullptr;  // after the main window's "Tamaño", shown here too
    QAction *mnuPaginaSiguiente = nullptr, *mnuPaginaAnterior = nullptr, *mnuSeparacionPagina = nullptr;
    QMenu* mnuSonidos = nullptr;
    QAction *mnuContodossonidos = nullptr, *mnuSinsonidoerror = nullptr, *mnuSinsonidotecla = nullptr,
            *mnuSinsonidos = nullptr, *mnuSeparason = nullptr, *mnuSonidosdisponibles = nullptr;
    QAction *mnuSeparavoz = nullptr, *mnuConvoz = nullptr;  // the course's own voice, checked when on

    QTimer* tmrTiempoP = nullptr;

    static constexpr int kFichaReposo = 4;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void crearControles();
    void crearLineas();
    void crearMenus();
    void conectar();
    void AnchoLinea(int L);

    bool TeclaAbajo(const QKeyEvent& tecla);
    void ProcesarCaracter(QChar k);
    void Clic(Qt::MouseButton boton, QPoint global);
    void MostrarContadores();
    void TerminarLinea(int terminada, int pagina);
    void FinDePrueba();
    void PruebaLenta();
    void MostrarMenuTerminada(bool terminada);

    void ReiniciarLineas();               // the laid-out look, lines 1..8 shown, box 1 ready
    void MostrarPagina(int pagina);       // only that page's controls visible
    void MarcarActual(int linea);
    void MarcarTerminada(int linea);
    void RotularPagina(int pagina);
    void QuitarBordesFlechas();
    void SeleccionarFicha(int ficha);     // shows it selected without running its command
    void ComandoFicha(int ficha);
    void OtraPrueba();
    void Ayuda();
    void Acerca();
    void ElegirSonido(int modo);
    void MarcarSonido();

    Sesion& Principal() const;
    bool Practica() const;
    bool Mecanografo() const;

    Contexto& ctx_;
    MotorPruebas motor_;
    FiltroTecleo* filtro_ = nullptr;  // keys and input-method commits, one call per character
    std::optional<bool> mayusculasTecla_;  // Caps Lock as the key being handled reports it
    bool sinComando_ = false;
    bool cerrando_ = false;
    bool lineaAlActivar_ = false;  // the first line is said once the window is in use
};
