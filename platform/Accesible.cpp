#include "platform/Accesible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QFocusFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QProgressBar>
#include <QStyle>
#include <QTabBar>

namespace accesible {
namespace {

const char* const kDecorativo = "pulsaria_decorativo";
const char* const kRotulo = "pulsaria_rotulo";
const char* const kPregonero = "pulsaria_pregonero";
const char* const kVigilada = "pulsaria_vigilada";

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
        const QString valor = static_cast<const QLabel*>(widget())->text();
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

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
    if (!objeto || !objeto->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(objeto);
    if (clase == QLatin1String("QLabel") && objeto->property(kRotulo).isValid())
        return new CifraConRotulo(static_cast<QLabel*>(w));
    if (clase == QLatin1String("QTabBar")) return new Barra(static_cast<QTabBar*>(w));
    if (clase == QLatin1String("QWidget") && objeto->property(kPregonero).toBool())
        return new QAccessibleWidget(w, QAccessible::Notification);
    // The course's own windows (Qt's own, such as message boxes, keep Qt's).
    if (w->isWindow() && clase == QLatin1String(objeto->metaObject()->className()) &&
        !clase.startsWith(QLatin1Char('Q')))
        return new Ventana(w, qobject_cast<QDialog*>(w) ? QAccessible::Dialog : QAccessible::Window);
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
    if (objeto && EsTexto(tipo)) {
        if (Retenidas().contains(objeto)) return;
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

}  // namespace

void Instalar() {
    QAccessible::installFactory(&Fabrica);
    QAccessible::installUpdateHandler(&Filtro);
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

void Pregonar(QWidget* pregonero, const QString& texto) {
    if (!QAccessible::isActive() || texto.isEmpty()) return;
    pregonero->hide();
    pregonero->setAccessibleName(texto);
    pregonero->show();
    QAccessibleEvent alerta(pregonero, QAccessible::Alert);
    QAccessible::updateAccessibility(&alerta);
}

}  // namespace accesible
