/*
 * Collects a new student's data, stores it and leaves the session ready for level 1. Guardar()
 * passes the typed record to ArchivoAlumnos and, on success, puts the order number and name in the
 * session. Each way of closing goes through done(), which reads guardado to tell a stored student
 * from a cancelled window.
 */
#include "registry/frmNuevo.h"

#include "help/TemasAyuda.h"
#include "history/AvisoHistorial.h"
#include "platform/Contexto.h"
#include "platform/Escritorio.h"
#include "platform/Fechas.h"
#include "registry/ArchivoAlumnos.h"

frmNuevo::frmNuevo(Contexto& contexto, QWidget* padre)
    : VentanaDatosAlumno(contexto, padre, QStringLiteral("Nuevo alumno"), tema::Nuevo) {
    cmdCancelar = Boton(QStringLiteral("CANCELAR"), 1080);
    cmdGuardar = Boton(QStringLiteral("GUARDAR"), 3090);
    cmdImprimir = Boton(QStringLiteral("IMPRIMIR"), 5100);
    cmdGuardar->setDefault(true);
    focoAyuda_ = txtNombre;
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        guardado = 0;
        reject();
    });
    connect(cmdGuardar, &QPushButton::clicked, this, &frmNuevo::Guardar);
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });

    Sesion& p = ctx_.sesion;
    p.HabilitarCaja(false);
    p.MostrarModo(Sesion::Modo::Curso);
    p.personal = p.complemen = p.superada = p.noescribir = false;
    txtFecha->setText(TextoFecha(ctx_.escritorio.Hoy()));
    ctx_.sesion.mensajes.Descargar();
    txtNombre->setFocus();
}

void frmNuevo::Guardar() {
    if (!DatosCompletos()) return;
    const FichaAlumno d = DatosTecleados();
    const FichaAlumno ficha =
        FichaAlumno::Nueva(d.FNombre, d.FApellidos, d.FDireccion, d.FTelefono, d.FCentro, d.FCurso, d.FFechaAlta);
    const Resultado<int> alta = ArchivoAlumnos(ctx_.carpeta).AltaFicha(ficha, txtContrasena->text());
    // A failed registration returns before the session is touched and with guardado still 0, so
    // the window stays open with the typed data.
    if (!alta) {
        MostrarFallo(alta.Error());
        return;
    }
    AvisoHistorial::Alta(ctx_, this, *alta, ficha);
    ctx_.sesion.ordenNuevo = *alta;
    ctx_.sesion.nombreNuevo =
        FichaAlumno::SinBlancos(ficha.FNombre) + QLatin1Char(' ') + FichaAlumno::SinBlancos(ficha.FApellidos);
    // The new student starts at the beginning: the instructor presents level 1.
    Sesion& p = ctx_.sesion;
    p.nivel = p.ejercicio = 1;
    // superada is true only while Cargar() runs, after level and exercise are set, and must not
    // stay so afterwards.
    p.superada = true;
    ctx_.sesion.mensajes.Cargar();
    p.superada = false;
    // Must precede accept(), which calls done() at once: with 0 there, the box would be disabled
    // and the notice hidden as on a cancel.
    guardado = 1;
    accept();
    p.anuncios.Decir(Anuncios::Clase::Cambio, QStringLiteral("Alumno guardado: ") + ctx_.sesion.nombreNuevo + QLatin1Char('.'));
}

void frmNuevo::done(int resultado) {
    Sesion& p = ctx_.sesion;
    p.MostrarEnReposo();
    if (guardado == 0) {
        p.HabilitarCaja(false);
        p.OcultarAviso();
    }
    QDialog::done(resultado);
}
