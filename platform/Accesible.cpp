#include "platform/Accesible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QFocusFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QCursor>
#include <memory>
#include <QHelpEvent>

namespace accesible {
namespace {

const char* const kDecorativo = "pulsaria_decorativo";
const char* const kRotulo = "pulsaria_rotulo";
const char* const kPregonero = "pulsaria_pregonero";
const char* const kVigilada = "pulsaria_vigilada";
const char* const kMarco = "pulsaria_marco";
const char* const kAyudaRaton = "pulsaria_ayuda_raton";
const char* const kTituloMenu = "pulsaria_titulo_menu";
const char* const kLeido = "pulsaria_leido";
const char* const kTitulo = "pulsaria_titulo_sin_puntos";

bool EsDecorativo(const QWidget* w) { return w->property(kDecorativo).toBool(); }

// A top-level window of the course: a frame (or a dialog) whose children are
// its controls, without the shapes and markers that are only drawn.
class Ventana : public QAccessibleWidget {
public:
    Ventana(QWidget* w, QAccessible::Role papel) : QAccessibleWidget(w, papel) {}

    int childCount() const override { return int(Hijos().size()); }
    QAccessibleInterface* child(int i) const override {
        const QList<QWidget*> hijos = Hijos();
        return i >= 0 && i < hijos.size() ? QAccessible::queryAccessibleInterface(hijos.at(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        if (!hijo || !hijo->object() || !hijo->object()->isWidgetType()) return -1;
        return int(Hijos().indexOf(static_cast<QWidget*>(hijo->object())));
    }

private:
    QList<QWidget*> Hijos() const {
        QList<QWidget*> hijos;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || qobject_cast<QMenu*>(w) || qobject_cast<QFocusFrame*>(w) || EsDecorativo(w))
                continue;
            hijos << w;
        }
        return hijos;
    }
};

// A figure with its caption, built when a client reads it.
class CifraConRotulo : public QAccessibleWidget {
public:
    explicit CifraConRotulo(QLabel* valor) : QAccessibleWidget(valor, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty()) return QAccessibleWidget::text(t);
        const auto* rotulo = qobject_cast<const QLabel*>(widget()->property(kRotulo).value<QObject*>());
        const QString valor = TextoLeido(static_cast<const QLabel*>(widget())).trimmed();
        if (!rotulo) return valor;
        QString nombre = rotulo->text().trimmed();
        if (!nombre.endsWith(QLatin1Char(':'))) nombre += QLatin1Char(':');
        return nombre + QLatin1Char(' ') + valor;
    }
};

// One tab of a tab strip, without an object of its own.
class Ficha : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Ficha(QTabBar* barra, int indice) : barra_(barra), indice_(indice) {}

    bool isValid() const override { return barra_ && indice_ < barra_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = barra_->currentIndex() == indice_;
        s.invisible = !barra_->isVisible();
        s.disabled = !barra_->isTabEnabled(indice_);
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = barra_->tabRect(indice_);
        return QRect(barra_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(barra_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return barra_->tabText(indice_).remove(QLatin1Char('&')).trimmed();
        if (t == QAccessible::Description) return barra_->tabToolTip(indice_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& accion) override {
        if (accion == pressAction() && isValid() && barra_->isTabVisible(indice_)) barra_->setCurrentIndex(indice_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Indice() const { return indice_; }

private:
    QPointer<QTabBar> barra_;
    int indice_;
};

// A tab strip that exposes its shown tabs only.
class Barra : public QAccessibleWidget {
public:
    explicit Barra(QTabBar* barra) : QAccessibleWidget(barra, QAccessible::PageTabList) {}
    ~Barra() override {
        for (QAccessible::Id id : std::as_const(fichas_)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(Visibles().size()); }
    QAccessibleInterface* child(int i) const override {
        const QList<int> visibles = Visibles();
        if (i < 0 || i >= visibles.size()) return nullptr;
        const int indice = visibles.at(i);
        auto encontrada = fichas_.constFind(indice);
        if (encontrada != fichas_.constEnd()) return QAccessible::accessibleInterface(*encontrada);
        auto* ficha = new Ficha(Tabs(), indice);
        fichas_.insert(indice, QAccessible::registerAccessibleInterface(ficha));
        return ficha;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        if (!hijo || hijo->role() != QAccessible::PageTab || hijo->object()) return -1;
        const int indice = static_cast<const Ficha*>(hijo)->Indice();
        return int(Visibles().indexOf(indice));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    // With the strip focused, the chosen tab is what has the focus: a
    // screen reader says its name as the strip is reached.
    QAccessibleInterface* focusChild() const override {
        if (!Tabs()->hasFocus()) return nullptr;
        const int i = int(Visibles().indexOf(Tabs()->currentIndex()));
        return i < 0 ? nullptr : child(i);
    }

private:
    QTabBar* Tabs() const { return static_cast<QTabBar*>(widget()); }
    QList<int> Visibles() const {
        QList<int> visibles;
        for (int i = 0; i < Tabs()->count(); ++i)
            if (Tabs()->isTabVisible(i)) visibles << i;
        return visibles;
    }
    mutable QHash<int, QAccessible::Id> fichas_;
};

// One entry of a pop-up menu: its text without "&" nor the "..." a screen
// reader reads dot by dot; an entry that opens a submenu says so.
class EntradaMenu : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    EntradaMenu(QMenu* menu, QAction* accion) : menu_(menu), accion_(accion) {}

    QAction* Accion() const { return accion_; }
    bool isValid() const override { return menu_ && accion_; }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override {
        return accion_ && (accion_->isSeparator() || accion_->property(kTituloMenu).toBool()) ? QAccessible::Separator
                                                                                             : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !accion_->isVisible() || !menu_->isVisible();
        s.disabled = !accion_->isEnabled();
        s.focusable = !accion_->isSeparator();
        s.focused = menu_->activeAction() == accion_;
        s.selectable = s.focusable;
        s.selected = s.focused;
        s.checkable = accion_->isCheckable();
        s.checked = accion_->isChecked();
        s.hasPopup = accion_->menu() != nullptr;
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = menu_->actionGeometry(accion_);
        return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int i) const override {
        return i == 0 && accion_ && accion_->menu() ? QAccessible::queryAccessibleInterface(accion_->menu()) : nullptr;
    }
    int childCount() const override { return accion_ && accion_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        return hijo && accion_ && accion_->menu() && hijo->object() == accion_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) {
            QString nombre = SinPuntos(QString(accion_->text()).remove(QLatin1Char('&')));
            if (accion_->menu()) nombre += QStringLiteral(", submenú");
            return nombre;
        }
        if (t == QAccessible::Accelerator) return accion_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType tipo) override {
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        if (!isValid() || accion_->isSeparator() || !accion_->isEnabled()) return {};
        return {accion_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& nombre) override {
        if (!isValid() || !accion_->isEnabled()) return;
        if (nombre == pressAction()) {
            menu_->hide();
            accion_->trigger();
        } else if (nombre == showMenuAction()) {
            menu_->setActiveAction(accion_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> accion_;
};

// A pop-up menu whose entries are EntradaMenu, one per action in the menu's
// order (the menu's own events count its actions so).
class Menu : public QAccessibleWidget {
public:
    explicit Menu(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}
    ~Menu() override {
        for (QAccessible::Id id : std::as_const(entradas_)) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return int(Lista()->actions().size()); }
    QAccessibleInterface* child(int i) const override {
        const QList<QAction*> acciones = Lista()->actions();
        if (i < 0 || i >= acciones.size()) return nullptr;
        QAction* accion = acciones.at(i);
        if (auto e = entradas_.constFind(accion); e != entradas_.constEnd())
            if (QAccessibleInterface* hecha = QAccessible::accessibleInterface(*e)) return hecha;
        auto* entrada = new EntradaMenu(Lista(), accion);
        entradas_.insert(accion, QAccessible::registerAccessibleInterface(entrada));
        return entrada;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        const auto* entrada = dynamic_cast<const EntradaMenu*>(hijo);
        return entrada ? int(Lista()->actions().indexOf(entrada->Accion())) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* accion = Lista()->actionAt(Lista()->mapFromGlobal(QPoint(x, y)));
        return accion ? child(int(Lista()->actions().indexOf(accion))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* activa = Lista()->activeAction();
        return activa ? child(int(Lista()->actions().indexOf(activa))) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        return SinPuntos(Lista()->title().remove(QLatin1Char('&')));
    }

private:
    QMenu* Lista() const { return static_cast<QMenu*>(widget()); }
    mutable QHash<const QAction*, QAccessible::Id> entradas_;
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
    if (!objeto || !objeto->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(objeto);
    if (clase == QLatin1String("QLabel") && objeto->property(kRotulo).isValid())
        return new CifraConRotulo(static_cast<QLabel*>(w));
    if (clase == QLatin1String("QTabBar")) return new Barra(static_cast<QTabBar*>(w));
    if (clase == QLatin1String("QMenu")) return new Menu(static_cast<QMenu*>(w));
    if (clase == QLatin1String("QWidget") && objeto->property(kPregonero).toBool())
        return new QAccessibleWidget(w, QAccessible::Notification);
    // The course's own windows (Qt's own, such as message boxes, keep Qt's).
    if (w->isWindow() && clase == QLatin1String(objeto->metaObject()->className()) &&
        !clase.startsWith(QLatin1Char('Q')))
        return new Ventana(w, qobject_cast<QDialog*>(w) && !w->property(kMarco).toBool() ? QAccessible::Dialog
                                                                                          : QAccessible::Window);
    return nullptr;
}

// Boxes held back: their text changes are not told.
QSet<const QObject*>& Retenidas() {
    static QSet<const QObject*> retenidas;
    return retenidas;
}

void Filtro(QAccessibleEvent* evento);

// Hands an event on to the platform's bridge.
void Pasar(QAccessibleEvent* evento) {
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(evento);
    QAccessible::installUpdateHandler(&Filtro);
}

bool EsTexto(QAccessible::Event tipo) {
    return tipo == QAccessible::TextInserted || tipo == QAccessible::TextRemoved || tipo == QAccessible::TextUpdated;
}

bool EsFocoOSeleccion(QAccessible::Event tipo) {
    return tipo == QAccessible::Focus || tipo == QAccessible::Selection || tipo == QAccessible::SelectionAdd ||
           tipo == QAccessible::SelectionRemove || tipo == QAccessible::SelectionWithin;
}

void Filtro(QAccessibleEvent* evento) {
    QObject* objeto = evento->object();
    const QAccessible::Event tipo = evento->type();
    // A list moved by keys that stay in another control (the student list,
    // moved from the password box) tells neither its current item nor its
    // selection: a screen reader takes either for the focus, then reads
    // every key typed into the password box as if typed into the list.
    if (auto* vista = qobject_cast<QAbstractItemView*>(objeto); vista && EsFocoOSeleccion(tipo) && !vista->hasFocus())
        return;
    // The time bar moves every second while the student types: its value is
    // there to be read, not announced at each step.
    if (tipo == QAccessible::ValueChanged && qobject_cast<QProgressBar*>(objeto)) return;
    // A held box tells nothing of the writing, its caret included: twenty
    // moves a second while the instructor writes flood a screen reader's
    // queue, and Orca then drops the notices that come meanwhile.
    if (objeto && Retenidas().contains(objeto) &&
        (EsTexto(tipo) || tipo == QAccessible::TextCaretMoved || tipo == QAccessible::TextSelectionChanged))
        return;
    if (objeto && EsTexto(tipo)) {
        auto* linea = qobject_cast<QLineEdit*>(objeto);
        if (linea && linea->echoMode() != QLineEdit::Normal) {
            // Only how many characters came or went: each is the mask.
            const QChar mascara(linea->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, linea));
            auto enmascarar = [&](const QString& texto) { return QString(texto.size(), mascara); };
            if (tipo == QAccessible::TextInserted) {
                const auto* e = static_cast<QAccessibleTextInsertEvent*>(evento);
                QAccessibleTextInsertEvent copia(objeto, e->changePosition(), enmascarar(e->textInserted()));
                Pasar(&copia);
            } else if (tipo == QAccessible::TextRemoved) {
                const auto* e = static_cast<QAccessibleTextRemoveEvent*>(evento);
                QAccessibleTextRemoveEvent copia(objeto, e->changePosition(), enmascarar(e->textRemoved()));
                Pasar(&copia);
            } else {
                const auto* e = static_cast<QAccessibleTextUpdateEvent*>(evento);
                QAccessibleTextUpdateEvent copia(objeto, e->changePosition(), enmascarar(e->textRemoved()),
                                                 enmascarar(e->textInserted()));
                Pasar(&copia);
            }
            return;
        }
    }
    // A tab strip names its tabs by their place among the shown ones; the
    // hidden rest tab is never announced.
    if (auto* barra = qobject_cast<QTabBar*>(objeto); barra && evento->child() >= 0) {
        const int indice = evento->child();
        if (indice >= barra->count() || !barra->isTabVisible(indice)) return;
        int visible = 0;
        for (int i = 0; i < indice; ++i) visible += barra->isTabVisible(i) ? 1 : 0;
        evento->setChild(visible);
    }
    Pasar(evento);
}

// A tool tip shown to the mouse only: a screen reader would read it as the
// control's description every time the control is reached.
class AyudaRaton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::ToolTip || !objeto->isWidgetType()) return false;
        const auto* e = static_cast<QHelpEvent*>(evento);
        QToolTip::showText(e->globalPos(), objeto->property(kAyudaRaton).toString(), static_cast<QWidget*>(objeto));
        return true;
    }
};

// Windows whose title ends in "..." (the question "Sol...") are named
// without the dots, which a screen reader reads one by one.
class Titulos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if ((evento->type() == QEvent::Show || evento->type() == QEvent::WindowTitleChange) &&
            QAccessible::isActive() && objeto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objeto);
            // A pop-up menu opened by keys is named as it opens ("Opciones
            // menú"); its entries follow as the arrows reach them.
            if (auto* menu = qobject_cast<QMenu*>(w); menu && evento->type() == QEvent::Show &&
                                                       !menu->accessibleName().isEmpty() &&
                                                       !qobject_cast<QMenu*>(menu->parentWidget()))
                Anunciar(menu->parentWidget(), menu->accessibleName() + QStringLiteral(" menú"));
            else if (w->isWindow()) {
                const QString titulo = w->windowTitle();
                const QString nombre = SinPuntos(titulo);
                if (nombre != titulo.trimmed() && (w->accessibleName().isEmpty() || w->property(kTitulo).toBool())) {
                    w->setAccessibleName(nombre);
                    w->setProperty(kTitulo, true);
                }
            }
        }
        return false;
    }
};

}  // namespace

void Instalar() {
    QAccessible::installFactory(&Fabrica);
    QAccessible::installUpdateHandler(&Filtro);
    qApp->installEventFilter(new Titulos(qApp));
}

void Decorativo(QWidget* w) { w->setProperty(kDecorativo, true); }

void Cifra(QLabel* valor, QLabel* rotulo) {
    valor->setProperty(kRotulo, QVariant::fromValue<QObject*>(rotulo));
    Decorativo(rotulo);
    // A label given its text before this was set may already have Qt's plain
    // interface; the next query builds the one that reads the caption.
    if (QAccessible::isActive())
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(valor); i && !dynamic_cast<CifraConRotulo*>(i))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

void Leido(QLabel* valor, const QString& palabras) { valor->setProperty(kLeido, palabras); }

QString TextoLeido(const QLabel* valor) {
    const QString palabras = valor->property(kLeido).toString();
    return palabras.isEmpty() ? valor->text() : palabras;
}

void NombrarBotones(QWidget* ventana) {
    for (QAbstractButton* b : ventana->findChildren<QAbstractButton*>())
        if (b->text().isEmpty() && b->accessibleName().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
}

void Retener(QWidget* caja) {
    if (Retenidas().contains(caja)) return;
    Retenidas().insert(caja);
    if (!caja->property(kVigilada).toBool()) {  // once per box: a box that goes is let go
        caja->setProperty(kVigilada, true);
        QObject::connect(caja, &QObject::destroyed, [caja] { Retenidas().remove(caja); });
    }
}

void Soltar(QWidget* caja) { Retenidas().remove(caja); }

bool Retenida(const QWidget* caja) { return Retenidas().contains(caja); }

QWidget* CrearPregonero(QWidget* ventana) {
    auto* w = new QWidget(ventana);
    w->setProperty(kPregonero, true);
    w->setGeometry(0, 0, 1, 1);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    w->lower();
    return w;
}

QString SinPuntos(const QString& nombre) {
    static const QRegularExpression puntos(QStringLiteral("(\\.{3,}|\u2026)\\s*$"));
    return QString(nombre).remove(puntos).trimmed();
}

namespace {

void PregonarEn(QWidget* ventana, const QString& texto) {
    QWidget* pregonero = nullptr;
    for (QObject* o : ventana->children())
        if (o->isWidgetType() && o->property(kPregonero).toBool()) pregonero = static_cast<QWidget*>(o);
    if (!pregonero) pregonero = CrearPregonero(ventana);
    Pregonar(pregonero, texto);
}

// An announcement made while no window is active (a dialog just closed, the
// window under it not yet active) waits for that window: a screen reader
// names the window as it becomes active and would cut the announcement off.
class Espera : public QObject {
public:
    static Espera& Una() {
        static auto* espera = new Espera(qApp);
        return *espera;
    }
    void Guardar(QWidget* ventana, const QString& texto) {
        if (ventana_ && ventana_ != ventana) Presentar();
        if (ventana_ != ventana) {
            ventana_ = ventana;
            ventana->installEventFilter(this);
        }
        texto_ = texto;  // the last one holds: what the student must know now
        tope_.start();
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == ventana_ && evento->type() == QEvent::WindowActivate)
            QTimer::singleShot(kTrasActivar, this, [this] { Presentar(); });
        return false;
    }

private:
    explicit Espera(QObject* padre) : QObject(padre) {
        tope_.setSingleShot(true);
        tope_.setInterval(2000);  // no window manager to activate it: said anyway
        connect(&tope_, &QTimer::timeout, this, [this] { Presentar(); });
    }
    void Presentar() {
        tope_.stop();
        QPointer<QWidget> ventana = ventana_;
        const QString texto = texto_;
        if (ventana_) ventana_->removeEventFilter(this);
        ventana_ = nullptr;
        texto_.clear();
        if (ventana && !texto.isEmpty()) PregonarEn(ventana, texto);
    }
    static constexpr int kTrasActivar = 200;  // after the screen reader's own words on the window
    QPointer<QWidget> ventana_;
    QString texto_;
    QTimer tope_;
};

}  // namespace

void Anunciar(QWidget* respaldo, const QString& texto) {
    if (!QAccessible::isActive() || texto.isEmpty()) return;
    // The window in use: a modal window just shown (not yet active), else
    // the active window, else the window of `respaldo`.
    QWidget* ventana = QApplication::activeModalWidget();
    if (!ventana || !ventana->isVisible()) ventana = QApplication::activeWindow();
    if (!ventana || !ventana->isVisible()) ventana = respaldo ? respaldo->window() : nullptr;
    if (!ventana) return;
    if (ventana->isActiveWindow())
        PregonarEn(ventana, texto);
    else
        Espera::Una().Guardar(ventana, texto);
}

void TituloDeMenu(QMenu* menu, QAction* titulo) {
    titulo->setProperty(kTituloMenu, true);
    // The keys pass over it: from the entry below it Up goes round to the
    // last entry, any other way onto it goes on to the entry below. The
    // mouse still highlights it.
    auto previa = std::make_shared<QPointer<QAction>>();
    QObject::connect(menu, &QMenu::hovered, menu, [menu, titulo, previa](QAction* accion) {
        const QPointer<QAction> antes = *previa;
        *previa = accion;
        if (accion != titulo || menu->actionGeometry(titulo).contains(menu->mapFromGlobal(QCursor::pos()))) return;
        QList<QAction*> elegibles;
        for (QAction* a : menu->actions())
            if (a != titulo && a->isVisible() && a->isEnabled() && !a->isSeparator()) elegibles << a;
        if (elegibles.isEmpty()) return;
        const bool subiendo = antes && antes == elegibles.first() &&
                              menu->actions().indexOf(antes) > menu->actions().indexOf(titulo);
        QAction* destino = subiendo ? elegibles.last() : elegibles.first();
        QTimer::singleShot(0, menu, [menu, destino] { menu->setActiveAction(destino); });
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [previa] { *previa = nullptr; });
}

void ComoMarco(QWidget* ventana) { ventana->setProperty(kMarco, true); }

void AyudaDelRaton(QWidget* w, const QString& texto) {
    static auto* filtro = new AyudaRaton(qApp);
    w->setProperty(kAyudaRaton, texto);
    w->installEventFilter(filtro);
}

void Pregonar(QWidget* pregonero, const QString& texto) {
    if (!QAccessible::isActive() || texto.isEmpty()) return;
    pregonero->hide();
    pregonero->setAccessibleName(texto);
    pregonero->show();
    QAccessibleEvent alerta(pregonero, QAccessible::Alert);
    QAccessible::updateAccessibility(&alerta);
}

}  // namespace accesible
