#pragma once

#include <QList>
#include <QObject>
#include <QKeyEvent>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

// The one road from the keyboard to a typing engine. It turns the real key
// presses of a window and of its typing boxes (QPlainTextEdit or QLineEdit),
// and the characters the desktop's input method commits to them (a dead key
// then a vowel gives "á" as a commit, never as a key press), into one call
// per character. The boxes themselves never insert anything: the owner of
// the filter decides what to show.
//
// The desktop's compose input context sends its commits to the object it
// last knew to have the focus, and composes only when that object accepts an
// input method. So the filter keeps a box holding the keyboard focus in an
// active window: when the window is shown, activated or unblocked after a
// modal window, when the box is enabled, and whenever a key reaches the
// window while the box does not hold the focus.
//
// It also keeps the input method enabled on the boxes (read-only included),
// and refuses drops, pastes (the keys are its own; the middle button is
// eaten) and the boxes' context menus. Keys typed with Alt alone held are
// not characters (Alt Gr, which is Control + Alt on some desktops, is).
//
// Use:
//     FiltroTecleo* filtro = new FiltroTecleo(ventana);   // owned by the window
//     filtro->alCaracter = [this](QChar c) { motor.Teclear(c); };
//     filtro->alBajar = [this](const QKeyEvent& e) { ...; return true; };  // optional
//     filtro->alSoltar = [this] { ... };                                   // optional
//     filtro->alTerminar = [this] { Mostrar(); };                          // optional
//     filtro->AgregarCaja(txtTexto);              // one or more boxes
//     filtro->Enfocar(txtTexto);                  // the box that takes the focus
// A box with several lines of boxes (one box per line) adds each one and
// calls Enfocar() on the line being typed.
class FiltroTecleo : public QObject {
    Q_OBJECT
public:
    // Installs itself on `ventana`, whose keys count too (key preview).
    explicit FiltroTecleo(QWidget* ventana);

    // Key down of every real key press, before its characters. Returns false
    // when the key's characters must not be delivered.
    std::function<bool(const QKeyEvent&)> alBajar;
    // One call per character: the key's text, or "\r", "\b", "\t", "\x1b"
    // for Enter, Backspace, Tab and Esc, or each character of a commit.
    std::function<void(QChar)> alCaracter;
    // A real key release (auto-repeat releases are not reported).
    std::function<void()> alSoltar;
    // After a key press or a commit has been handled.
    std::function<void()> alTerminar;

    void AgregarCaja(QWidget* caja);
    // Another widget of the window whose keys count (a button that may take
    // the focus).
    void AgregarOrigen(QWidget* origen);
    // The box that holds the focus from now on; takes it at once if it can.
    void Enfocar(QWidget* caja);

    // The characters a key press stands for (empty for keys without one).
    static QString TextoDe(const QKeyEvent& tecla);
    // The Menu key or Shift+F10: the keyboard's road to a pop-up menu. Such a
    // key is a command, never a keystroke of the exercise.
    static bool EsTeclaMenu(const QKeyEvent& tecla) {
        return tecla.key() == Qt::Key_Menu || (tecla.key() == Qt::Key_F10 && (tecla.modifiers() & Qt::ShiftModifier));
    }
    // Opens a pop-up menu near the top left of `sobre` (the typing box), where
    // the student's eyes are; the arrows and Enter work in it.
    static void AbrirMenu(QMenu* menu, const QWidget* sobre);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool EsCaja(const QObject* objeto) const;
    void TomarFoco();
    void Tecla(QKeyEvent& tecla);

    QWidget* ventana_;
    QList<QWidget*> cajas_;  // with their viewports where they have one
    QPointer<QWidget> enfocada_;
};
