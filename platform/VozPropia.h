#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class Escritorio;
class QAction;
class QMenu;
class Sesion;
class QWidget;

// The course speaking for itself where a screen reader would, for a
// classroom without one: with "Con voz" on and no assistive technology
// active, the course's voice says each window's title as it opens, the
// focused control's name, kind and value as the focus moves (Tab, arrows in
// lists), and the menus and their entries as they are highlighted. The words
// are those the accessibility layer gives a screen reader (names, roles,
// values), so the voice and Orca say the same things. A password box is said
// by its name and how many characters it takes, never what it holds.
//
// Control+Alt+V turns the voice on or off in every window, from the first
// second (the course's keys never use it; on the Spanish layout Alt Gr is
// another key).
class VozPropia : public QObject {
public:
    VozPropia(Escritorio& escritorio, Sesion& sesion);

    // The words for a control that has the keyboard focus: "Nombre, cuadro de
    // texto, Sol"; "Contraseña, contraseña, 8 caracteres como máximo".
    static QString Control(QWidget* w);
    // A window as it opens: its title, and what it draws rather than shows
    // in controls (its description).
    static QString Ventana(QWidget* ventana);
    // A menu entry as it is highlighted: "Tamaño, submenú", "Con voz, marcada".
    static QString Entrada(const QAction* accion);

    // The key that turns the voice on or off, as the voice names it.
    static QString Atajo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Hablando() const;
    void Decir(const QString& texto);
    void FocoCambiado(QWidget* ahora);
    void DecirPendiente();
    void Vigilar(QWidget* w);
    void VigilarMenu(QMenu* menu);

    Escritorio& escritorio_;
    Sesion& sesion_;
    QTimer pendiente_;               // gathers a window's opening and its focus into one utterance
    QPointer<QWidget> ventana_;      // activated since the last utterance, to be named
    QPointer<QWidget> foco_;         // focused since the last utterance, to be said
    QPointer<QWidget> vigilado_;     // the focused control whose changes of value are said
    QList<QMetaObject::Connection> conexiones_;
    QElapsedTimer desdeAnuncio_;     // since the session last announced something itself
    bool anuncioContinua_ = false;   // that announcement is followed, not cut
};
