#pragma once

#include <QScrollBar>

// A vertical scroll bar whose top end is its largest value, so that the upper
// arrow (and the Up key) raises it. Values run from `minimo` to `maximo`.
class BarraLimite : public QScrollBar {
    Q_OBJECT
public:
    BarraLimite(int minimo, int maximo, int valor, QWidget* padre) : QScrollBar(Qt::Vertical, padre) {
        // Qt's bar grows downwards: it holds the value negated.
        setRange(-maximo, -minimo);
        setSingleStep(1);
        setPageStep(1);
        setValue(-valor);
        connect(this, &QScrollBar::valueChanged, this, [this](int v) { emit Cambio(-v); });
    }
    int Valor() const { return -value(); }
    void PonerValor(int valor) { setValue(-valor); }
    int Minimo() const { return -maximum(); }
    int Maximo() const { return -minimum(); }

signals:
    void Cambio(int valor);
};
