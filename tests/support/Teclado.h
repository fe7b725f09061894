#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

// Real key events as a Spanish keyboard delivers them: one key press and
// release per character, or a composed character committed by the input method.
namespace teclado {

inline Qt::Key ClaveDe(QChar c) {
    switch (c.unicode()) {
    case '\r': return Qt::Key_Return;
    case '\b': return Qt::Key_Backspace;
    case '\t': return Qt::Key_Tab;
    case 0x1b: return Qt::Key_Escape;
    default: return c.isLetter() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    }
}

inline void Pulsar(QWidget* w, Qt::Key clave, const QString& texto = QString(),
                   Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent abajo(QEvent::KeyPress, clave, mods, texto);
    QApplication::sendEvent(w, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, clave, mods, texto);
    QApplication::sendEvent(w, &arriba);
}

inline void Escribir(QWidget* w, const QString& texto) {
    for (QChar c : texto) {
        const bool mayuscula = c.isUpper() || QStringLiteral("!\"$%&()*/:;=>?_ª¿").contains(c);
        Pulsar(w, ClaveDe(c), QString(c), mayuscula ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

inline void Componer(QWidget* w, const QString& texto) {
    QInputMethodEvent ev;
    ev.setCommitString(texto);
    QApplication::sendEvent(w, &ev);
}

}  // namespace teclado
