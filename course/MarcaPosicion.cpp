#include "course/MarcaPosicion.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

MarcaPosicion::MarcaPosicion(QWidget* padre) : QWidget(padre) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // paints its whole rectangle itself
}

void MarcaPosicion::PonerColumna(int columna) {
    if (columna == columna_) return;
    update(Barra(columna_));
    columna_ = columna;
    update(Barra(columna_));
}

// The bar under a column: the width of "¯" less a pixel each side, at the
// blanks' advance (the model line's font is fixed-pitch).
QRect MarcaPosicion::Barra(int columna) const {
    const QFontMetricsF m(font());
    const int x = qRound(m.horizontalAdvance(QLatin1Char(' ')) * columna) + 1;
    return QRect(x, 1, qRound(m.horizontalAdvance(kMarca)) - 2, 2);
}

void MarcaPosicion::paintEvent(QPaintEvent* evento) {
    QPainter p(this);
    p.fillRect(evento->rect(), palette().color(QPalette::Window));
    const QRect barra = Barra(columna_);
    if (barra.intersects(evento->rect())) p.fillRect(barra, Qt::black);
}
