#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRawFont>
#include <QRect>
#include <QStringList>
#include <QTabBar>

class QKeyEvent;
class QMenu;

// Controls built the same way by several windows.

// A plain-text label with its own background (none when `fondo` is
// transparent), text colour, font and alignment.
QLabel* Etiqueta(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente, Qt::Alignment alineacion = Qt::AlignCenter);

// A label whose figure changes at every keystroke (the keystroke and error
// counters). QLabel lays its text out anew at each paint; here the digits'
// glyphs and widths are looked up once per font and a figure is placed from
// them. Digits are all of one width and not kerned, so the picture is the
// one QLabel draws. Any other text, or alignment, is left to QLabel.
class EtiquetaCifra : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    bool Preparada();

    QRawFont fuente_;
    quint32 glifos_[10] = {};
    qreal anchos_[10] = {};
};

// An `Etiqueta` for a counter: the same look, an EtiquetaCifra.
QLabel* Contador(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente);

// A tab strip used as a command bar. Its last tab is the rest tab: selected
// while nothing happens, never drawn, so it cannot be chosen by hand.
QTabBar* BarraDeFichas(QWidget* padre, QRect r, const QStringList& fichas);

// Enter on a focused push button presses that button, in every window of
// the program: an application-wide key filter, installed once at start.
// Qt's own rule presses it only when the button is auto-default and inside
// a dialog, so Enter on a focused CANCELAR ran the dialog's default button.
// Enter with the focus anywhere else is left alone: a dialog still runs its
// default button. The buttons' look, and the mouse, are untouched.
void EnterPulsaBoton();

// The "Tamaño" submenu of a pop-up menu: one checkable entry per zoom step
// ("75 %" ... "300 %"), the step in the entry's data. The main window makes
// it; other windows show that same menu in theirs.
QMenu* MenuTamano(QMenu* emergente);

// The zoom step Ctrl++ (or Ctrl+=), Ctrl+- or Ctrl+0 asks for, from the step
// in use; 0 for any other key. Alt Gr (Control + Alt on some desktops) types
// characters, so it is left alone. These keys are never typed.
int PasoDeTecla(const QKeyEvent& evento);
