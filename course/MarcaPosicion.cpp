#include "course/MarcaPosicion.h"

#include <QFontMetrics>
#include <QPainter>

void MarcaPosicion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QString t = text();
    const int columna = t.indexOf(kMarca);
    if (columna < 0) return;
    const QFontMetrics m(font());
    const int x = m.horizontalAdvance(t.left(columna)) + 1;
    p.fillRect(QRect(x, 1, m.horizontalAdvance(kMarca) - 2, 2), Qt::black);
}
