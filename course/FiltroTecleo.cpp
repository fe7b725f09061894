#include "course/FiltroTecleo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

FiltroTecleo::FiltroTecleo(QWidget* ventana) : QObject(ventana), ventana_(ventana) {
    ventana_->installEventFilter(this);
}

void FiltroTecleo::AgregarCaja(QWidget* caja) {
    caja->setAttribute(Qt::WA_InputMethodEnabled, true);
    caja->setAcceptDrops(false);
    caja->setContextMenuPolicy(Qt::NoContextMenu);
    caja->installEventFilter(this);
    cajas_.append(caja);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(caja)) {
        area->viewport()->setAcceptDrops(false);
        area->viewport()->installEventFilter(this);
        cajas_.append(area->viewport());
    }
    if (!enfocada_) enfocada_ = caja;
}

void FiltroTecleo::AgregarOrigen(QWidget* origen) { origen->installEventFilter(this); }

void FiltroTecleo::Enfocar(QWidget* caja) {
    enfocada_ = caja;
    TomarFoco();
}

bool FiltroTecleo::EsCaja(const QObject* objeto) const {
    for (const QWidget* c : cajas_)
        if (c == objeto) return true;
    return false;
}

// Gives the focus to the chosen box and, unless a modal window is open over
// ours, makes our window the active one, so that the input method's commits
// reach the box. A box in an inactive window keeps the focus for later.
void FiltroTecleo::TomarFoco() {
    QWidget* caja = enfocada_;
    if (!caja || !caja->isEnabled() || !caja->isVisible()) return;
    if (!caja->hasFocus()) caja->setFocus(Qt::OtherFocusReason);
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != ventana_->window()) return;
    if (!ventana_->isActiveWindow()) ventana_->activateWindow();
}

QString FiltroTecleo::TextoDe(const QKeyEvent& tecla) {
    switch (tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return {};
    default: break;
    }
    const Qt::KeyboardModifiers m = tecla.modifiers();
    if ((m & Qt::AltModifier) && !(m & Qt::ControlModifier)) return {};  // an Alt chord, not a character
    return tecla.text();
}

void FiltroTecleo::AbrirMenu(QMenu* menu, const QWidget* sobre) {
    menu->popup(sobre->mapToGlobal(QPoint(sobre->width() / 10, sobre->height() / 10)));
}

void FiltroTecleo::Tecla(QKeyEvent& tecla) {
    if (QApplication::focusObject() != enfocada_) TomarFoco();
    const bool caracteres = !alBajar || alBajar(tecla);
    if (caracteres && alCaracter)
        for (QChar c : TextoDe(tecla)) alCaracter(c);
    if (alTerminar) alTerminar();
}

bool FiltroTecleo::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        Tecla(*static_cast<QKeyEvent*>(evento));
        return true;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(evento)->isAutoRepeat() && alSoltar) alSoltar();
        return true;
    case QEvent::ShortcutOverride:
        evento->accept();  // every key is the typing's: no shortcut may take it
        return true;
    case QEvent::InputMethod: {
        // The desktop's compose sends its commit at once, while the plain
        // keys read in the same batch from the X server wait in Qt's queue:
        // after a busy moment "el á" would arrive as "áel ". Those earlier
        // keys are delivered first.
        QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
        // Only the committed text counts; a pre-edit is never shown.
        const QString texto = static_cast<QInputMethodEvent*>(evento)->commitString();
        if (alCaracter)
            for (QChar c : texto) alCaracter(c);
        if (alTerminar) alTerminar();
        return true;
    }
    case QEvent::InputMethodQuery: {
        if (!EsCaja(objeto)) return false;
        // The box answers, but the input method stays on (also read-only).
        auto* consulta = static_cast<QInputMethodQueryEvent*>(evento);
        auto* caja = static_cast<QWidget*>(objeto);
        const auto consultas = consulta->queries();
        for (quint32 bit = 1; bit != 0 && bit <= quint32(consultas); bit <<= 1) {
            if (!(consultas & bit)) continue;
            const auto q = Qt::InputMethodQuery(bit);
            consulta->setValue(q, q == Qt::ImEnabled ? QVariant(caja->isEnabled()) : caja->inputMethodQuery(q));
        }
        consulta->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (!EsCaja(objeto)) return false;
        evento->ignore();
        return true;
    case QEvent::ContextMenu:
        return EsCaja(objeto);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the selection on X11.
        return EsCaja(objeto) && static_cast<QMouseEvent*>(evento)->button() == Qt::MiddleButton;
    case QEvent::EnabledChange:
        if (objeto == enfocada_) TomarFoco();
        return false;
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::WindowUnblocked:
        if (objeto == ventana_) TomarFoco();
        return false;
    default:
        return false;
    }
}
