/*
 * Shows the result of a speed test and decides what follows it. The constructor builds the labels,
 * then Abrir grades the figures held by the test window, keeps the grade in c_, fills the labels
 * and records the test in the history. A pass also sets superadaP on the test window, and Cerrar
 * reads that flag to decide whether the student moves on. The test number stays unchanged until
 * Cerrar, so the label and the history both carry the test just graded.
 */
#include "examiner/frmResulPruebas.h"

#include "content/Contenido.h"
#include "examiner/frmDiploma.h"
#include "history/AvisoHistorial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Estilo.h"
#include "platform/Numeros.h"
#include "platform/Twips.h"
#include "sound/EsquemaSonidos.h"
#include "speedtest/VentanaPruebas.h"

using namespace estilo;

frmResulPruebas::frmResulPruebas(Contexto& contexto, VentanaPruebas& pruebas)
    : Examinador(contexto, pruebas.Ventana(), pruebas.Ventana()), pruebas_(pruebas) {
    crearControles();
    Abrir();
}

void frmResulPruebas::crearControles() {
    Label15 = Insignia(QStringLiteral(" PRUEBA DE PRÁCTICA"));

    int y = 600;
    lblNombreE = Fila(y, QStringLiteral("Alumno:"), 900);
    lblPruebaE = Fila(y, QStringLiteral("Prueba:"), 900);
    y += 30;
    CrearVeredicto(y, QStringLiteral("Prueba no superada"), QStringLiteral("¡Prueba superada!"));
    lblTemaE = Rotulo(this, QString(), RectTw(150, y, 7200, 330), FuenteSans(10), Qt::AlignCenter);
    Letra(lblTemaE, Qt::blue);
    y += 420;
    Label7 = Fila(y, QStringLiteral("Pulsaciones:"));
    Label16 = Fila(y, QStringLiteral("Fecha:"));
    Label8 = Fila(y, QStringLiteral("Tiempo empleado:"));
    Label9 = Fila(y, QStringLiteral("Pulsaciones por minuto:"));
    Label13 = Fila(y, QStringLiteral("PPM requeridas"));
    CrearErrores(y);
}

void frmResulPruebas::Abrir() {
    Sesion& p = ctx_.sesion;
    Preparar();
    pruebas_.MostrarPrimeraPagina();

    const VentanaPruebas& t = pruebas_;
    c_ = CalificarPrueba(t.pulsatotalP, t.erroresP, t.tiempototP, t.mediaalumno, t.mediaexigida, t.porcenmaxP);
    lblNombreE->setText(p.nombreyape);
    lblPruebaE->setText(QString::number(p.pruebavel));
    // After the last test Cerrar leaves pruebavel at kPruebas + 1, which has no subject; the label
    // then stays empty.
    if (p.pruebavel >= 1 && p.pruebavel <= Contenido::kPruebas) lblTemaE->setText(Contenido::TemaPrueba(p.pruebavel));
    // The stored bounds are shown shifted by one: a porcenmaxP of 4 is passed on as 3, and a
    // mediaexigida of 149 reads as 150 below.
    MostrarCifras(t.pulsatotalP, t.erroresP, t.porcenmaxP - 1);
    Label9->setText(ConSigno(t.mediaalumno));
    Label13->setText(ConSigno(t.mediaexigida + 1));
    if (pruebas_.PracticaVisible()) {
        Label19->hide();
        Label15->show();
    }

    if (c_.superado) {
        pruebas_.superadaP = true;
        EmpezarSuperado();
    }
    AnotarEnHistorial();
}

// Every graded test goes into the history, course or practice.
void frmResulPruebas::AnotarEnHistorial() {
    ResultadoHistorial r;
    r.Modo = pruebas_.PracticaVisible() ? ModoResultado::PruebaPractica : ModoResultado::PruebaCurso;
    r.Prueba = ctx_.sesion.pruebavel;
    r.Pulsaciones = pruebas_.pulsatotalP;
    r.Errores = pruebas_.erroresP;
    r.Teclas = pruebas_.Motor().Detalle();
    AvisoHistorial::AnotarCalificado(ctx_, pruebas_.Ventana(), r, c_);
}

// Closing, by any means: a passed course test moves the student on.
void frmResulPruebas::Cerrar() {
    Sesion& p = ctx_.sesion;
    ctx_.escritorio.VaciarPortapapeles();
    pruebas_.VaciarErrorEnCurso();
    // superadaP lives in the test window and nothing here clears it, so a failed grade leaves an
    // earlier pass standing.
    if (pruebas_.PracticaVisible() || !pruebas_.superadaP) return;
    if (p.pruebavel == Contenido::kPruebas) {
        ctx_.sesion.MostrarCursoCompletado();
        frmDiploma diploma(ctx_, pruebas_.Ventana(), &pruebas_);
        ctx_.escritorio.EjecutarModal(diploma);
    }
    ++p.pruebavel;
    ctx_.sesion.GrabarProgreso(CambioProgreso{{}, {}, p.pruebavel});
}
