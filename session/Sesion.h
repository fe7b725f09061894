#pragma once

#include "course/EstadoEjercicio.h"
#include "course/MotorTeclas.h"
#include "course/RelojEjercicio.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/FichaAlumno.h"
#include "session/Anuncios.h"
#include "session/ProgresoApartado.h"
#include "session/frmMensajes.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class Escritorio;
class QWidget;

// What the windows of one run share: the exercise in progress (its fields,
// the keystroke engine and the clock), the student chosen in the list with
// the copies of its progress, the practice state and the sound choices.
// Windows read and change this state here, never in another window; what a
// window shows of it follows the signals below. It owns the instructor,
// which types into the main window's box through MostrarEnCaja.
class Sesion : public QObject, public EstadoEjercicio {
    Q_OBJECT
public:
    enum class Modo { Curso, Practica, Personal, Complemento };

    // What the list shows of the chosen student's place in the course.
    struct Etapa {
        QString tituloNivel = QStringLiteral("Nivel");
        QString nivel;
        QString tituloEjercicio = QStringLiteral("Ejercicio");
        QString ejercicio;
    };

    Sesion(Escritorio& escritorio, const QString& carpeta);
    ~Sesion() override;

    // ---- The chosen student -------------------------------------------------
    // Record n chosen in the list, as read (nullptr: it could not be read).
    void Seleccionar(int n, const FichaAlumno* ficha);
    const FichaAlumno& FichaSeleccionada() const { return seleccionada_; }
    bool FichaLeida() const { return leida_; }
    // Stores a course step for record `orden`, based on the record as read at
    // selection. Nothing happens while nobody is chosen. False when it could
    // not be stored: a step that may be stored later (the folder busy far too
    // long, the disk refusing) is set aside and tried again every
    // kReintento, told once; any other failure is told (the signal fallo).
    bool GrabarProgreso(const CambioProgreso& cambios);
    // The file of this account where steps set aside wait; steps left there
    // by an earlier run are tried at once. A damaged file is reported.
    Resultado<void> UsarApartado(const QString& ruta);
    // Tries the steps set aside now; one that can never be stored is told.
    void GuardarApartados(std::chrono::milliseconds espera = kEsperaReintento);
    const ProgresoApartado& Apartados() const { return apartado_; }
    // At the end of the run: a last try; how many steps are lost (kept
    // neither in the student file nor in the file of this account).
    int Despedir();
    static constexpr std::chrono::milliseconds kReintento{30'000};
    // A retry in the background waits only briefly for the folder's lock.
    static constexpr std::chrono::milliseconds kEsperaReintento{2'000};
    // The practice state: the list shows `nivel` and `ejercicio` and offers
    // only the start of that practice, until it opens again.
    void PonerEstadoPractica(const QString& nivel, const QString& ejercicio);
    void SalirDelEstadoPractica();
    bool EstadoPractica() const { return estadoPractica_; }
    // The chosen student has just passed the last speed test: "M".
    void MostrarCursoCompletado();
    // The stage as the list shows it: the whole course done ("M"), or the
    // speed tests ("PV").
    bool CursoCompletado() const { return etapa_.nivel == QLatin1String("M"); }
    bool EnPruebasDeVelocidad() const { return etapa_.nivel == QLatin1String("PV"); }
    const Etapa& EtapaMostrada() const { return etapa_; }
    // After a window opened over the list, the keys go back to its password.
    void EnfocarContrasena() { emit contrasenaPedida(); }
    // The message when the list is asked for with no student registered.
    void AvisarSinAlumnos(QWidget* padre);

    QString LNivel, LEjercicio, LPrueba;  // the chosen student's progress, as text
    QString LNombre, LApellidos;
    int orden = 0;          // record number; 0 = nobody chosen
    // The student registered last in this run (record number and "name
    // surnames"), the one the list selects when it next opens; 0 = none.
    int ordenNuevo = 0;
    QString nombreNuevo;
    bool Practica = false;  // a speed test is being practised from the list

    // ---- The exercise --------------------------------------------------------
    // Lays out the current model line, advancing first after a pass; a
    // student in the speed tests is sent to them first.
    void Textos();
    // Plays the sound named by `sonido` by the sound mode; `sonido` back to 0.
    void SubrutinaSonidos();
    void ReiniciarContadores();  // counters, clock, time, marks back to the start
    void PonerBarras();          // time bar full at segundosbarra, error bar empty
    void VaciarErrorEnCurso();   // the running error caption emptied
    void PararReloj();
    void HabilitarCaja(bool habilitada);
    bool CajaHabilitada() const { return cajaHabilitada_; }
    void BloquearCaja(bool bloqueada) { cajaBloqueada_ = bloqueada; }
    bool CajaBloqueada() const { return cajaBloqueada_; }
    void PrevisualizarTeclas(bool si) { previsualizar_ = si; }
    bool Previsualizar() const { return previsualizar_; }
    void MostrarEnCaja(const QString& texto) { emit textoEnCaja(texto); }
    void MostrarAviso(const QString& texto) {
        aviso_ = texto;
        emit avisoCambiado(texto);
    }
    void OcultarAviso() {
        aviso_.clear();
        emit avisoCambiado(QString());
    }
    // Logging in from the list: the line laid out meanwhile is not said on its
    // own; AnunciarEntrada then says once who starts, where, the limits shown
    // in the notice and the line (nothing for a student sent to the speed
    // tests, whose window says its own).
    void EmpezarEntrada() {
        entrando_ = true;
        lineaEnEspera_ = false;
    }
    void AnunciarEntrada();
    void MostrarModo(Modo modo);
    Modo ModoActual() const { return modo_; }
    bool PracticaVisible() const { return modo_ == Modo::Practica; }
    void MostrarNivelEjercicio(const QString& nivel, const QString& ejercicio) {
        emit nivelEjercicioCambiado(nivel, ejercicio);
    }
    // What was typed for each expected character of the exercise so far.
    const DetalleTeclas& DetalleTecleo() const { return motor.Detalle(); }

    // ---- Sounds ------------------------------------------------------------------
    // The sound mode 0..4 chosen in a menu or in the list.
    void ElegirModoSonido(int modo);
    void MarcarModoSonido(int modo) { emit modoSonidoCambiado(modo); }
    // "Con voz": what is announced is also said aloud by the course's own
    // voice, and so are message boxes. The voice itself tells the change.
    void ElegirVoz(bool conVoz);
    bool Voz() const { return voz_; }

    // ---- The main window's commands ------------------------------------------
    void MostrarMenusTrabajo(bool visibles) { emit menusTrabajoCambiados(visibles); }
    // The tab strip back to its rest tab; the list's tab stays if current.
    void MostrarEnReposo() { emit reposoPedido(true); }
    void MostrarEnReposoSalvoLista() { emit reposoPedido(false); }
    void RotularFichaActual(const QString& rotulo) { emit rotuloPedido(rotulo); }
    // After a window opened from the list: the list tab, when it is the
    // current one, takes back the caption "Lista de alumnos".
    void DevolverRotuloLista() { emit rotuloListaDevuelto(); }

    MotorTeclas motor{*this};
    RelojEjercicio reloj;
    frmMensajes mensajes{*this};  // the instructor
    Anuncios anuncios;            // what is said to the student as it happens

signals:
    void fallo(const QString& titulo, const QString& texto);  // told over the main window
    void alumnoCambiado();           // chosen student, stage or practice state changed
    void contrasenaPedida();
    void lineaEmpezada();            // a line is being laid out: empty box, today's date
    void lineaCambiada(bool conNivel);  // the model line (and level, exercise) to show
    void pruebasPedidas();           // the student goes on to the speed tests
    void contadoresReiniciados();
    void barrasPuestas();
    void errorEnCursoVaciado();
    void relojParado();
    void cajaHabilitadaCambiada(bool habilitada);
    void textoEnCaja(const QString& texto);
    void avisoCambiado(const QString& texto);  // empty: no notice
    void modoCambiado(Sesion::Modo modo);
    void nivelEjercicioCambiado(const QString& nivel, const QString& ejercicio);
    void modoSonidoCambiado(int modo);
    void vozCambiada(bool conVoz);
    void menusTrabajoCambiados(bool visibles);
    void reposoPedido(bool tambienLista);
    void rotuloPedido(const QString& rotulo);
    void rotuloListaDevuelto();

private:
    Escritorio& escritorio_;
    QString carpeta_;
    ProgresoApartado apartado_;
    QTimer reintento_;
    bool avisadoApartado_ = false;
    FichaAlumno seleccionada_;  // as read at selection: the base of progress writes
    bool leida_ = false;
    bool estadoPractica_ = false;
    Etapa etapa_;
    Modo modo_ = Modo::Curso;
    bool cajaHabilitada_ = true;
    bool cajaBloqueada_ = false;
    bool previsualizar_ = true;
    bool voz_ = false;
    Anuncios::Clase dichaUltima_ = Anuncios::Clase::Aviso;  // the class said last
    QString aviso_;               // the notice shown (the limits)
    bool entrando_ = false;       // between EmpezarEntrada and AnunciarEntrada
    bool lineaEnEspera_ = false;  // the line laid out meanwhile, said with the entry
    void DecirLinea();
};
