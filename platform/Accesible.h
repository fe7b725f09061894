#pragma once

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QWidget;

// What assistive technology (a screen reader over AT-SPI) finds in the
// course's windows, kept in one place. Everything here costs nothing while no
// assistive technology is active: names are computed when asked for, and
// events are only filtered when Qt sends them at all.
namespace accesible {

// Installs the course's accessible interfaces and the filter of accessibility
// events; once, after the QApplication exists.
//  - The course's own top-level windows are frames (dialogs for QDialog),
//    and their drawn decoration is not exposed among their children.
//  - A tab strip exposes only its tabs that are shown (never the rest tab).
//  - A list view without the keyboard focus tells neither its current item
//    nor its selection (its keys are in another control).
//  - A progress bar (the time bar) does not announce each change of value.
//  - A password box tells only that a character was added or removed: the
//    text of its change events is the mask character, never what was typed.
void Instalar();

// A widget that only decorates (a drawn frame, a marker): not exposed.
void Decorativo(QWidget* w);

// A figure read with its caption: "Pulsaciones: 120". The caption is not
// exposed on its own; the name is built from both labels when asked.
void Cifra(QLabel* valor, QLabel* rotulo);

// How a label's figure is read when it differs from what it shows ("1 minuto
// 42 segundos" for "1 min. 42 seg."): by its Cifra name and by announcements
// built from the label (TextoLeido). Empty: as shown.
void Leido(QLabel* valor, const QString& palabras);
QString TextoLeido(const QLabel* valor);

// Every button of `ventana` without text is named after its tool tip, which
// says what it does.
void NombrarBotones(QWidget* ventana);

// While a box is held, its text changes (and caret moves) are not told to
// assistive technology: what is written into it (the instructor's message, the next
// line) is announced whole when written (Pregonar), and a screen reader told
// of the change as well would read it twice, or read it half-written. The
// box's text can be read at any moment.
void Retener(QWidget* caja);
void Soltar(QWidget* caja);
bool Retenida(const QWidget* caja);

// A notice in `ventana` that presents each announcement to a screen reader:
// a notification that holds the text as its name and is shown anew each
// time (Orca speaks a notification when it is shown), with an alert and a
// name change. It is one transparent pixel: nothing changes on the screen.
QWidget* CrearPregonero(QWidget* ventana);
void Pregonar(QWidget* pregonero, const QString& texto);

// Presents an announcement in the window in use (a modal window just shown,
// else the active one, else the window of `respaldo`; a window not yet active
// gets it once active): a screen reader drops notices of a window that is
// not active. Each window gets its notice the first time.
void Anunciar(QWidget* respaldo, const QString& texto);

// The title entry of a pop-up menu (it does nothing): exposed as a
// separator, passed over by the keys, still shown and highlighted under the
// mouse. A menu given an accessible name is named as it opens.
void TituloDeMenu(QMenu* menu, QAction* titulo);

// A dialog exposed as a frame: a screen reader reads every label of a dialog
// as it opens, which for a window full of figures and lines (the speed-test
// window, the examiner) is one long jumble; a frame is named, then its focus.
void ComoMarco(QWidget* ventana);

// A tool tip for the mouse only, never the control's description (a screen
// reader would say it each time the control is reached).
void AyudaDelRaton(QWidget* w, const QString& texto);

// A name as a screen reader should say it: without the "..." that ends a
// title or a menu entry (read "punto punto punto").
QString SinPuntos(const QString& nombre);

}  // namespace accesible
