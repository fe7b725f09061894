/*
 * Turns a painting function into an icon Qt can request at any size. The engine keeps the function
 * and the side of the square it paints on; a pixmap request passes through scaledPixmap to paint,
 * which maps that square onto the target rectangle and then calls the function. The icons below
 * therefore supply only drawing steps in 32-unit coordinates.
 */
#include "platform/Iconos.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

class MotorDibujado : public QIconEngine {
public:
    MotorDibujado(int lado, std::function<void(QPainter&)> dibujo) : lado_(lado), dibujo_(std::move(dibujo)) {}

    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State) override {
        const int lado = std::min(r.width(), r.height());
        if (lado <= 0) return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        // Centres the largest square that fits: in a 48 by 32 rectangle the side is 32 and the
        // picture starts 8 to the right. It comes before the scaling so that the offset stays in
        // target units.
        p->translate(r.x() + (r.width() - lado) / 2.0, r.y() + (r.height() - lado) / 2.0);
        p->scale(lado / double(lado_), lado / double(lado_));
        if (modo == QIcon::Disabled) p->setOpacity(0.4);
        dibujo_(*p);
        p->restore();
    }

    QPixmap pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado) override {
        return scaledPixmap(tamano, modo, estado, 1.0);
    }

    QPixmap scaledPixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado, qreal escala) override {
        // Painting happens in real pixels, and the ratio is set only afterwards: a size of 16 at
        // scale 2 is painted as 32 by 32.
        const QSize real = tamano * escala;
        QPixmap imagen(real);
        imagen.fill(Qt::transparent);
        {
            QPainter p(&imagen);
            paint(&p, QRect(QPoint(), real), modo, estado);
        }
        imagen.setDevicePixelRatio(escala);
        return imagen;
    }

    QSize actualSize(const QSize& tamano, QIcon::Mode, QIcon::State) override { return tamano; }
    QIconEngine* clone() const override { return new MotorDibujado(lado_, dibujo_); }

private:
    int lado_;
    std::function<void(QPainter&)> dibujo_;
};

}  // namespace

QIcon IconoDibujado(int lado, std::function<void(QPainter&)> dibujo) {
    // The QIcon takes ownership of the engine.
    return QIcon(new MotorDibujado(lado, std::move(dibujo)));
}

QIcon IconoAyuda() {
    return IconoDibujado(32, [](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 96), 1.5));
        p.setBrush(QColor(0, 96, 224));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QIcon IconoAviso() {
    return IconoDibujado(32, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(255, 224, 0));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.drawLine(QPointF(16, 16), QPointF(16, 8));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    });
}
