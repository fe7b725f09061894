/*
 * Paints two icons as callbacks handed to IconoDibujado, with fixed coordinates that stay inside a
 * 40 by 40 square.
 */
#include "history/IconosHistorial.h"

#include "platform/Iconos.h"

#include <QPainter>

QIcon IconoProgresos() {
    return IconoDibujado(40, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 34, 34));
        p.setBrush(QColor(0, 160, 0));
        // Top plus height is 34 for each bar (24+10, 18+16, 10+24), so they share a baseline.
        p.drawRect(QRectF(8, 24, 6, 10));
        p.drawRect(QRectF(17, 18, 6, 16));
        p.drawRect(QRectF(26, 10, 6, 24));
        p.setPen(QPen(QColor(220, 0, 0), 3));
        p.drawPolyline(QPolygonF({{7, 21}, {16, 15}, {23, 17}, {33, 6}}));
    });
}

QIcon IconoResumenClase() {
    return IconoDibujado(40, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(QRectF(3, 12, 34, 25));
        // Rules at y = 19, 25 and 31 make four rows.
        for (int y = 19; y <= 31; y += 6) p.drawLine(QPointF(3, y), QPointF(37, y));
        p.drawLine(QPointF(16, 12), QPointF(16, 37));
        p.setBrush(QColor(255, 128, 0));
        // Centres at x = 8, 20 and 32.
        for (int x = 8; x <= 32; x += 12) p.drawEllipse(QPointF(x, 6), 4, 4);
    });
}
