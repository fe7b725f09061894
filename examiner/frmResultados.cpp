/*
 * Grades a finished exercise, shows the result and readies the session for what follows. The
 * constructor creates the labels before Abrir fills them; Abrir stores the grade in c_ and notes
 * it in the history at once, while the session still holds the counters. Cerrar then resets those
 * counters and takes one of three ways: practice, custom and complementary work goes back to
 * course mode with the student's name cleared, a pass at the last exercise starts the speed tests
 * and ends the program, and anything else carries on with the course.
 */
#include "examiner/frmResultados.h"

#include "history/AvisoHistorial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "sound/EsquemaSonidos.h"


namespace {

using namespace estilo;

const QString kFelicitacion = QStringLiteral(
    "¡Muy bien! Ya has realizado la primera parte de este curso. Ahora viene la segunda parte: las pruebas de "
    "velocidad. Ya sabes que lo más importante es no cometer muchos errores. Aunque vayas mal en la prueba, debes "
    "componer todo el texto de la misma, y repetirla las veces que sea necesario. Acude a la 'Ayuda' y pulsa en la "
    "opción 'Pruebas de velocidad' de la ficha 'Índice' para más detalles; pero antes debes salir de Pulsaria y "
    "volver a ejecutar el programa. ¡Adelante!"
    // The course's own words stay as they are; the program leaves by itself
    // after this box, which the student would not otherwise know.
    "\n\nAl pulsar Aceptar, el programa se cerrará solo. Ábrelo de nuevo para empezar las pruebas de velocidad.");

}  // namespace

frmResultados::frmResultados(Contexto& contexto, QWidget* padre)
    : Examinador(contexto, padre, padre) {
    crearControles();
    Abrir();
}

void frmResultados::crearControles() {
    const QFont normal = FuenteSans(9);
    const QFont fija = [] {
        QFont f(QStringLiteral("Liberation Mono"));
        f.setPixelSize(12);
        f.setBold(true);
        return f;
    }();
    Label15 = Insignia(QStringLiteral(" EJERCICIO DE PRÁCTICA"));
    Label13 = Insignia(QStringLiteral(" EJERCICIO PERSONALIZADO"));
    Label18 = Insignia(QStringLiteral(" EJERCICIO COMPLEMENTARIO"));

    int y = 600;
    lblNombreE = Fila(y, QStringLiteral("Alumno:"), 900);
    // Captions before their values: that is the order they are read in.
    Rotulo(this, QStringLiteral("Nivel:"), RectTw(150, y, 900, 300), normal);
    lblNivelE = Rotulo(this, QString(), RectTw(1050, y, 600, 300), normal);
    Rotulo(this, QStringLiteral("Ejercicio:"), RectTw(1800, y, 1050, 300), normal);
    lblEjercicioE = Rotulo(this, QString(), RectTw(2850, y, 600, 300), normal);
    // Rotulo takes a finished rectangle and leaves y alone, so the step past this line is added by
    // hand; Fila moves y itself.
    y += 360;
    CrearVeredicto(y, QStringLiteral("Ejercicio no superado"), QStringLiteral("¡Ejercicio superado!"));
    lblCadena = Rotulo(this, QString(), RectTw(150, y, 7200, 330), fija, Qt::AlignCenter);
    lblCadena->setAutoFillBackground(true);
    Colores(lblCadena, QPalette::Window, kAmarilloClaro, QPalette::WindowText, Qt::black);
    y += 420;
    Label7 = Fila(y, QStringLiteral("Pulsaciones:"));
    Label16 = Fila(y, QStringLiteral("Fecha:"));
    Label8 = Fila(y, QStringLiteral("Tiempo empleado:"));
    Label21 = Fila(y, QStringLiteral("Tiempo requerido"));
    Label9 = Fila(y, QStringLiteral("Pulsaciones por minuto:"));
    CrearErrores(y);
}

void frmResultados::Abrir() {
    Sesion& p = ctx_.sesion;
    Preparar();
    p.VaciarErrorEnCurso();

    c_ = Calificar(p.pulsatotal, p.errores, p.tiempotot, p.tiempomax, p.porcenmax);
    lblNombreE->setText(p.nombreyape);
    lblNivelE->setText(QString::number(p.nivel));
    lblEjercicioE->setText(QString::number(p.ejercicio));
    lblCadena->setText(p.cadena);
    MostrarCifras(p.pulsatotal, p.errores, p.porcenmax - 1);
    Label21->setText(ConSigno(p.tiempomax) + (p.tiempomax == 1 ? QStringLiteral(" minuto") : QStringLiteral(" minutos")));
    Label9->setText(ConSigno(c_.ppm));

    // The tests run in a fixed order: personal wins over complemen, and both win over practice.
    // AnotarEnHistorial follows the same order, so the badge and the recorded mode agree. In a
    // course exercise the pointer stays null and Label19 is left as it was.
    QLabel* insignia = nullptr;
    if (p.personal) {
        lblNivelE->setText(QStringLiteral("P"));
        lblEjercicioE->setText(QStringLiteral("P"));
        insignia = Label13;
    } else if (p.complemen) {
        lblNivelE->setText(QStringLiteral("C"));
        lblEjercicioE->setText(QStringLiteral("C"));
        insignia = Label18;
    } else if (p.PracticaVisible()) {
        insignia = Label15;
    }
    if (insignia) {
        Label19->hide();
        insignia->show();
    }

    if (c_.superado) EmpezarSuperado();
    AnotarEnHistorial();
}

// Every graded exercise goes into the history, whatever its mode.
void frmResultados::AnotarEnHistorial() {
    const Sesion& p = ctx_.sesion;
    ResultadoHistorial r;
    if (p.personal)
        r.Modo = ModoResultado::Personalizado;
    else if (p.complemen)
        r.Modo = ModoResultado::Complementario;
    else if (p.PracticaVisible())
        r.Modo = ModoResultado::Practica;
    // Custom and complementary texts show a letter instead of a level, and here their level and
    // exercise keep the defaults; practice stores both.
    if (!p.personal && !p.complemen) {
        r.Nivel = p.nivel;
        r.Ejercicio = p.ejercicio;
    }
    r.Pulsaciones = p.pulsatotal;
    r.Errores = p.errores;
    r.Teclas = p.DetalleTecleo();
    AvisoHistorial::AnotarCalificado(ctx_, parentWidget(), r, c_);
}

// Closing, by any means: the main window is made ready for what comes next.
void frmResultados::Cerrar() {
    Sesion& p = ctx_.sesion;
    ctx_.escritorio.VaciarPortapapeles();
    p.ReiniciarContadores();
    // The limit is in minutes and the bar in seconds, so 5 gives 300. It is set after the counters
    // are reset and before the bars are redrawn.
    p.segundosbarra = p.tiempomax * 60;
    p.PonerBarras();
    p.sonido = 0;

    if (p.PracticaVisible() || p.personal || p.complemen) {
        // Practice: nothing is stored and the student's work ends.
        p.MostrarModo(Sesion::Modo::Curso);
        // These flags are cleared only once the branch is chosen; cleared earlier, a custom
        // exercise would take the course path below and could count as a course pass.
        p.personal = p.complemen = false;
        p.BloqueoTexto = true;
        p.HabilitarCaja(false);
        p.menterminado = false;
        p.nivel = p.ejercicio = 1;
        p.PararReloj();
        p.nombreyape.clear();
        p.PrevisualizarTeclas(true);
        p.Textos();
        return;
    }
    p.PrevisualizarTeclas(true);
    p.BloquearCaja(false);
    // A pass sets the flag but a fail does not clear it, so a pass already standing in the session
    // still counts in the next test.
    if (c_.superado) p.superada = true;
    if (p.superada && p.nivel == 30 && p.ejercicio == 3) {
        p.pruebavel = 1;
        // Progress is saved before the message and the end of the program, so the first speed test
        // is already stored when the program closes.
        ctx_.sesion.GrabarProgreso(CambioProgreso{{}, {}, 1});
        ctx_.escritorio.Pitido();
        ctx_.escritorio.Mensaje(this, Escritorio::Icono::Informacion, QStringLiteral("Enhorabuena, ") + p.Nombre,
                                kFelicitacion);
        ctx_.escritorio.TerminarPrograma();
        return;
    }
    p.Textos();
}

