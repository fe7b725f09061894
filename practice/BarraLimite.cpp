#include "practice/BarraLimite.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace {

// Qt's bar holds the value negated; a screen reader is given the limit.
class BarraAccesible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BarraAccesible(BarraLimite* b) : QAccessibleWidget(b, QAccessible::Slider) {}
    BarraLimite* Barra() const { return static_cast<BarraLimite*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Barra()->TextoValor();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Barra()->Valor(); }
    void setCurrentValue(const QVariant& valor) override { Barra()->PonerValor(valor.toInt()); }
    QVariant maximumValue() const override { return Barra()->Maximo(); }
    QVariant minimumValue() const override { return Barra()->Minimo(); }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("BarraLimite") && objeto)
        return new BarraAccesible(static_cast<BarraLimite*>(objeto));
    return nullptr;
}

}  // namespace

BarraLimite::BarraLimite(int minimo, int maximo, int valor, QWidget* padre) : QScrollBar(Qt::Vertical, padre) {
    static const bool fabrica = (QAccessible::installFactory(&Fabrica), true);
    (void)fabrica;
    // Qt's bar grows downwards: it holds the value negated. A scroll bar
    // never takes the focus by itself; this one is a setting of its own,
    // reached by Tab (a click leaves the focus where the window puts it).
    setRange(-maximo, -minimo);
    setSingleStep(1);
    setPageStep(1);
    setValue(-valor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QScrollBar::valueChanged, this, [this](int v) {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent cambio(this, -v);
            QAccessible::updateAccessibility(&cambio);
        }
        emit Cambio(-v);
    });
}

void BarraLimite::Describir(const QString& nombre, std::function<QString(int)> texto) {
    setAccessibleName(nombre);
    texto_ = std::move(texto);
}
