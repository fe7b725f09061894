#pragma once

#include <QPushButton>
#include <initializer_list>

struct Contexto;

// Context help as every window with a help icon gives it. Each window wires
// its icon and F1 with these, naming its topic (help/TemasAyuda.h) and its
// focus control:
//   frmResultados, frmResulPruebas  Examinador           cmdImprimir
//   frmNuevo                        Nuevo alumno         txtNombre
//   frmFicha                        Ficha del alumno     cmdCerrar
//   frmLista                        Lista de alumnos     txtContrasenaL
//   frmOtro                         Otro ejercicio       cmdAceptar
//   frmModelos                      Ejercicios compl.    cmdCopiar
//   frmPersonal                     Ejercicio personal.  txtPersonal
//   frmSonidos                      Sonidos disponibles  cmdAceptar
//   frmRequisitos                   Requisitos           cmdAceptar
//   frmOtraPrueba                   Otra prueba          cmdAceptar
//   frmProgresos                    Mis progresos        cmdCerrar
//   frmResumenClase                 Resumen de la clase  cmdCerrar
// On F1 the hourglass goes on the window and on the main window, but on the
// speed-test window for frmResulPruebas and frmOtraPrueba, and nowhere for
// frmSonidos and frmRequisitos.
namespace ayuda {

// Makes a window's help icon: the help picture, tooltip "AYUDA", flat until
// it is pressed.
void PrepararIcono(QPushButton* icono, int lado);

// A click on the help icon of window `ventana`: the help sound, the icon
// pressed and the hourglass on the window and on the main window while the
// help is open, then the focus on `foco`.
void DesdeIcono(Contexto& ctx, QWidget* ventana, QPushButton* icono, int tema, QWidget* foco);

// F1 in window `ventana`: the hourglass on the windows `conReloj` while the
// help is open; no sound, no focus change.
void DesdeF1(Contexto& ctx, QWidget* ventana, int tema, std::initializer_list<QWidget*> conReloj);

}  // namespace ayuda
