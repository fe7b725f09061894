#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;
class QDialog;

// The zoom factor the windows are laid out at. Windows are built at 100 %
// (twips and points of the course's layout); once built, one call scales
// every control of the window together: positions, sizes, fixed sizes,
// fonts and icon sizes. The 100 % layout is recorded on the first call, so
// a window can be laid out again at any factor.
namespace escala {

// The factors the student can choose, in percent.
inline constexpr int kPasos[] = {75, 85, 100, 125, 150, 175, 200, 250, 300};

// The factor of the run, in percent (100 until set).
int Factor();
void PonerFactor(int porcentaje);

// Whether `base` (a size at 100 %) at `porcentaje` fits within `proporcion`
// of `disponible`.
bool Cabe(QSize base, QSize disponible, int porcentaje, double proporcion = 1.0);
// The largest step at which `base` (a size at 100 %) fits within
// `proporcion` of `disponible`; the smallest step when none does.
int MayorQueCabe(QSize base, QSize disponible, double proporcion = 0.9);
// The factor to start with: the remembered one (0 for none) when it is a
// step and the window still fits the screen whole at it, else the largest
// that fits within 90 %.
int Inicial(QSize base, QSize disponible, int recordado);
// The step after (`sentido` > 0) or before `porcentaje`, or itself at the ends.
int Vecino(int porcentaje, int sentido);

// A length of the 100 % layout at the run's factor.
int Px(int px100);

// Lays the window out at `factor` (1.0 = 100 %): its own fixed size and
// every control inside it, shifted by `origen`.
void Escalar(QWidget* ventana, double factor, QPoint origen = {});
// Only the controls, for a window whose size is given from outside
// (maximized): at `factor` when `espacio` is the window's size at that
// factor, else scaled to fit it whole and centred in it.
void Encajar(QWidget* ventana, QSize espacio, double factor);
// The factor the window is laid out at now (1.0 before any).
double FactorDe(QWidget* ventana);
// The factor `w`'s window is laid out at, or the run's for a window this
// namespace does not lay out (menus, Qt's own dialogs); 1.0 for none.
double FactorEn(const QWidget* w);
// A length of the 100 % layout as the window is laid out now.
int En(QWidget* ventana, int px100);
// The window's size at 100 % (recorded, with the rest of its layout, at the
// first call of any of these).
QSize TamanoBase(QWidget* ventana);
// `base` at `factor`.
QSize Tamano(QSize base, double factor);

// The factor the student chose on this machine's account (0 for none).
int Recordado();
void Recordar(int porcentaje);

// A dialog at the run's factor (less when it would not fit the screen),
// centred on the window it belongs to and kept within the screen.
void Dialogo(QDialog* dialogo);
// From now on everything the program shows follows the zoom: every dialog of
// the program's own gets Dialogo() each time it is shown (before it reaches
// the screen, when all its controls are built); Qt's own dialogs (message
// boxes, the printer's) take the run's factor in their text, which their
// layouts grow with; and the program's style (estilo::InstalarEstilo) sizes
// what Qt draws by itself.
void VigilarDialogos();
// A dialog of Qt's own at the run's factor: its text, and so its layout.
void DialogoQt(QDialog* dialogo);

}  // namespace escala
