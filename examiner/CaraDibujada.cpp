/*
 * Paints a small yellow face whose mouth follows the gesture given at construction. The outline
 * and the eyes are common to all gestures, and the switch then adds a line, an arc or a filled
 * shape.
 */
#include "examiner/CaraDibujada.h"

#include <QPainter>
#include <QPainterPath>

CaraDibujada::CaraDibujada(QWidget* padre, Gesto gesto) : QWidget(padre), gesto_(gesto) { setFixedSize(32, 32); }

void CaraDibujada::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width() / 32.0, height() / 32.0);  // drawn on 32 x 32 units, shown at any zoom
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(9, 9, 4, 5));
    p.drawEllipse(QRectF(19, 9, 4, 5));
    p.setBrush(Qt::NoBrush);
    switch (gesto_) {
    case Gesto::Neutro:
        p.drawLine(QPointF(10, 22), QPointF(22, 22));
        break;
    case Gesto::Sonriente:
        // drawArc counts sixteenths of a degree, counterclockwise from three o'clock: starting at
        // 200 degrees it sweeps 140, through the bottom at 270, and ends at 340.
        p.drawArc(QRectF(8, 12, 16, 12), 200 * 16, 140 * 16);
        break;
    case Gesto::Risueno: {
        QPainterPath boca;
        boca.moveTo(8, 18);
        boca.cubicTo(10, 29, 22, 29, 24, 18);
        boca.closeSubpath();
        p.setBrush(QColor(200, 0, 0));
        p.drawPath(boca);
        break;
    }
    }
}
