#include "platform/VozPropia.h"

#include "platform/Escritorio.h"
#include "session/Sesion.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>

namespace {

const char* const kMenuVigilado = "pulsaria_menu_vigilado";

// An announcement the session has just made belongs with the window that
// opens with it (a message box's text, the line at login, the verdict): the
// window's title and focus said at that moment would cut it short.
constexpr int kJuntoAlAnuncioMs = 1'000;

// A name as it is said: without the marks of keyboard accelerators or the
// three dots of an entry that opens a window ("Acerca de...").
QString Limpio(QString texto) {
    texto = texto.section(QLatin1Char('\t'), 0, 0);  // a menu entry's shortcut
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    texto = texto.simplified();
    while (texto.endsWith(QStringLiteral("..."))) texto.chop(3);
    if (texto.endsWith(u'…')) texto.chop(1);
    if (texto.endsWith(u':')) texto.chop(1);  // a field's caption: "Nombre:"
    return texto.trimmed();
}

// The kind of control in a word or two, as a screen reader names it.
QString Papel(QAccessible::Role papel) {
    switch (papel) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown: return QStringLiteral("botón");
    case QAccessible::CheckBox: return QStringLiteral("casilla");
    case QAccessible::RadioButton: return QStringLiteral("botón de opción");
    case QAccessible::ComboBox: return QStringLiteral("lista desplegable");
    case QAccessible::EditableText: return QStringLiteral("cuadro de texto");
    case QAccessible::SpinBox: return QStringLiteral("campo numérico");
    case QAccessible::List: return QStringLiteral("lista");
    case QAccessible::Table: return QStringLiteral("tabla");
    case QAccessible::Tree: return QStringLiteral("árbol");
    case QAccessible::PageTabList: return QStringLiteral("pestañas");
    case QAccessible::PageTab: return QStringLiteral("pestaña");
    case QAccessible::Slider: return QStringLiteral("control deslizante");
    case QAccessible::ScrollBar: return QStringLiteral("barra de desplazamiento");
    case QAccessible::ProgressBar: return QStringLiteral("barra de progreso");
    case QAccessible::Link: return QStringLiteral("enlace");
    case QAccessible::Chart:
    case QAccessible::Graphic: return QStringLiteral("gráfico");
    default: return {};
    }
}

// The parts in order, without empty ones; a part that ends a sentence is
// not given another stop.
QString Unir(const QStringList& partes, const QString& separador) {
    QString texto;
    for (const QString& p : partes) {
        const QString parte = p.trimmed();
        if (parte.isEmpty()) continue;
        if (!texto.isEmpty()) texto += QStringLiteral(".!?:").contains(texto.back()) ? QStringLiteral(" ") : separador;
        texto += parte;
    }
    return texto;
}

// The current item of a list or table, or the chosen tab of a tab strip.
QString Actual(QAccessibleInterface* i) {
    if (QAccessibleInterface* hijo = i->focusChild(); hijo && hijo != i) return Limpio(hijo->text(QAccessible::Name));
    return {};
}

}  // namespace

VozPropia::VozPropia(Escritorio& escritorio, Sesion& sesion) : escritorio_(escritorio), sesion_(sesion) {
    pendiente_.setSingleShot(true);
    pendiente_.setInterval(60);
    connect(&pendiente_, &QTimer::timeout, this, &VozPropia::DecirPendiente);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { FocoCambiado(ahora); });
    connect(&sesion_.anuncios, &Anuncios::dicho, this, [this](Anuncios::Clase clase, const QString&) {
        desdeAnuncio_.start();
        anuncioContinua_ = clase == Anuncios::Clase::Eleccion;  // the list's chosen student: its title follows
    });
    // Turned on: "Voz activada", then where the student is.
    connect(&sesion_, &Sesion::vozCambiada, this, [this](bool conVoz) {
        if (!conVoz) return;
        desdeAnuncio_.start();
        anuncioContinua_ = true;
        ventana_ = QApplication::activeWindow();
        foco_ = QApplication::focusWidget();
        pendiente_.start();
    });
    qApp->installEventFilter(this);
}

QString VozPropia::Atajo() { return QStringLiteral("Control + Alt + V"); }

QString VozPropia::Control(QWidget* w) {
    QAccessibleInterface* i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    if (!i) return {};
    const QString nombre = Limpio(i->text(QAccessible::Name));
    // A password box: its name and its size, never its text.
    if (auto* linea = qobject_cast<QLineEdit*>(w); linea && linea->echoMode() != QLineEdit::Normal) {
        QStringList partes{nombre, QStringLiteral("contraseña")};
        if (linea->maxLength() < 32767) partes << QStringLiteral("%1 caracteres como máximo").arg(linea->maxLength());
        return Unir(partes, QStringLiteral(", "));
    }
    const QAccessible::State estado = i->state();
    const QAccessible::Role papel = i->role();
    QStringList partes{nombre, Papel(papel)};
    switch (papel) {
    case QAccessible::CheckBox: partes << (estado.checked ? QStringLiteral("marcada") : QStringLiteral("sin marcar")); break;
    case QAccessible::RadioButton:
        partes << (estado.checked ? QStringLiteral("elegido") : QStringLiteral("sin elegir"));
        break;
    case QAccessible::EditableText:
        // A box of many lines (the typing box) is not read out on arrival.
        if (!estado.multiLine) partes << i->text(QAccessible::Value);
        break;
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTabList: partes << Actual(i); break;
    default:
        if (QString valor = i->text(QAccessible::Value); !valor.isEmpty()) partes << valor;
        else if (QAccessibleValueInterface* v = i->valueInterface()) partes << v->currentValue().toString();
        break;
    }
    if (estado.disabled) partes << QStringLiteral("no disponible");
    // What the control is for, when it says more than its name.
    const QString dicho = Unir(partes, QStringLiteral(", "));
    if (const QString descripcion = i->text(QAccessible::Description).trimmed();
        !descripcion.isEmpty() && Limpio(descripcion) != nombre)
        return Unir({dicho, descripcion}, QStringLiteral(". "));
    return dicho;
}

QString VozPropia::Ventana(QWidget* ventana) {
    QAccessibleInterface* i = ventana ? QAccessible::queryAccessibleInterface(ventana) : nullptr;
    if (!i) return {};
    QString titulo = i->text(QAccessible::Name);
    if (titulo.isEmpty()) titulo = ventana->windowTitle();
    return Unir({Limpio(titulo), i->text(QAccessible::Description)}, QStringLiteral(". "));
}

QString VozPropia::Entrada(const QAction* accion) {
    if (!accion || accion->isSeparator()) return {};
    QStringList partes{Limpio(accion->text())};
    if (accion->menu()) partes << QStringLiteral("submenú");
    if (accion->isCheckable()) partes << (accion->isChecked() ? QStringLiteral("marcada") : QStringLiteral("sin marcar"));
    if (!accion->isEnabled()) partes << QStringLiteral("no disponible");
    return Unir(partes, QStringLiteral(", "));
}

// Only the course's voice, only when chosen, and never over a screen reader,
// which already says all this.
bool VozPropia::Hablando() const { return sesion_.Voz() && !QAccessible::isActive(); }

void VozPropia::Decir(const QString& texto) {
    if (texto.isEmpty() || !Hablando()) return;
    const bool junto = desdeAnuncio_.isValid() && desdeAnuncio_.elapsed() < kJuntoAlAnuncioMs;
    if (junto && !anuncioContinua_) return;
    escritorio_.Hablar(texto, junto);
}

void VozPropia::FocoCambiado(QWidget* ahora) {
    if (!ahora || !Hablando()) return;
    foco_ = ahora;
    pendiente_.start();
}

void VozPropia::DecirPendiente() {
    QStringList partes;
    if (ventana_) partes << Ventana(ventana_);
    QWidget* foco = QApplication::focusWidget();
    if (foco && (foco_ == foco || ventana_ == foco->window())) {
        partes << Control(foco);
        Vigilar(foco);
    }
    ventana_ = nullptr;
    foco_ = nullptr;
    Decir(Unir(partes, QStringLiteral(". ")));
}

// While a control has the focus, the changes of its value the student makes
// with keys are said (the arrows in a list, a box ticked with the space bar).
void VozPropia::Vigilar(QWidget* w) {
    if (w == vigilado_) return;
    for (const QMetaObject::Connection& c : std::as_const(conexiones_)) disconnect(c);
    conexiones_.clear();
    vigilado_ = w;
    auto decir = [this](const QString& texto) { Decir(Limpio(texto)); };
    if (auto* vista = qobject_cast<QAbstractItemView*>(w); vista && vista->selectionModel()) {
        conexiones_ << connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, this,
                               [decir](const QModelIndex& indice) { decir(indice.data().toString()); });
    } else if (auto* boton = qobject_cast<QAbstractButton*>(w); boton && boton->isCheckable()) {
        conexiones_ << connect(boton, &QAbstractButton::toggled, this, [this, boton](bool) { Decir(Control(boton)); });
    } else if (auto* lista = qobject_cast<QComboBox*>(w)) {
        conexiones_ << connect(lista, &QComboBox::currentTextChanged, this, decir);
    } else if (auto* barra = qobject_cast<QAbstractSlider*>(w)) {
        conexiones_ << connect(barra, &QAbstractSlider::valueChanged, this,
                               [decir](int valor) { decir(QString::number(valor)); });
    } else if (auto* fichas = qobject_cast<QTabBar*>(w)) {
        conexiones_ << connect(fichas, &QTabBar::currentChanged, this,
                               [decir, fichas](int i) { decir(fichas->tabText(i)); });
    } else if (auto* fecha = qobject_cast<QDateTimeEdit*>(w)) {
        conexiones_ << connect(fecha, &QDateTimeEdit::dateTimeChanged, this,
                               [decir, fecha] { decir(fecha->text()); });
    } else if (auto* numero = qobject_cast<QSpinBox*>(w)) {
        conexiones_ << connect(numero, &QSpinBox::textChanged, this, decir);
    }
}

void VozPropia::VigilarMenu(QMenu* menu) {
    if (menu->property(kMenuVigilado).toBool()) return;
    menu->setProperty(kMenuVigilado, true);
    connect(menu, &QMenu::hovered, this, [this](QAction* accion) { Decir(Entrada(accion)); });
}

bool VozPropia::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers m = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                              Qt::ShiftModifier | Qt::MetaModifier);
        if (tecla->key() != Qt::Key_V || m != (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Taken here, before any window: never a keystroke, never typed.
        if (evento->type() == QEvent::KeyPress && !tecla->isAutoRepeat()) sesion_.ElegirVoz(!sesion_.Voz());
        return true;
    }
    case QEvent::Show:
        if (auto* menu = qobject_cast<QMenu*>(objeto)) {
            VigilarMenu(menu);
            const QString titulo = Limpio(menu->title());
            Decir(titulo.isEmpty() ? QStringLiteral("menú") : titulo + QStringLiteral(", menú"));
        }
        return false;
    case QEvent::WindowActivate:
        if (auto* w = qobject_cast<QWidget*>(objeto);
            w && w->isWindow() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip &&
            Hablando()) {
            ventana_ = w;
            pendiente_.start();
        }
        return false;
    default: return false;
    }
}
