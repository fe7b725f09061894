#include "platform/Iconos.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Lienzo(int lado) {
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    return imagen;
}

}  // namespace

QIcon IconoAyuda() {
    QPixmap imagen = Lienzo(32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 96), 1.5));
    p.setBrush(QColor(0, 96, 224));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(imagen);
}

QIcon IconoAviso() {
    QPixmap imagen = Lienzo(32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 224, 0));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
    return QIcon(imagen);
}
