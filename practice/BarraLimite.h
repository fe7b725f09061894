#pragma once

#include <QScrollBar>
#include <functional>

// A vertical scroll bar whose top end is its largest value, so that the upper
// arrow (and the Up key) raises it. Values run from `minimo` to `maximo`.
// It takes the focus by Tab, Up/Down and the page keys move it,
// and a screen reader reads it as a slider named `nombre` whose value is the
// limit itself, said as `texto` gives it ("5 minutos").
class BarraLimite : public QScrollBar {
    Q_OBJECT
public:
    BarraLimite(int minimo, int maximo, int valor, QWidget* padre);
    int Valor() const { return -value(); }
    void PonerValor(int valor) { setValue(-valor); }
    int Minimo() const { return -maximum(); }
    int Maximo() const { return -minimum(); }

    void Describir(const QString& nombre, std::function<QString(int)> texto);
    QString TextoValor() const { return texto_ ? texto_(Valor()) : QString::number(Valor()); }

signals:
    void Cambio(int valor);

private:
    std::function<QString(int)> texto_;
};
