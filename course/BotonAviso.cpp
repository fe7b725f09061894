/*
 * Paints the whole button itself, without the native look: icon centred on top, wrapped text
 * below.
 */
#include "course/BotonAviso.h"

#include "platform/Estilo.h"

#include <QPainter>

using namespace estilo;

void BotonAviso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kAmarilloClaro);
    p.setPen(QColor(96, 96, 0));
    // An outline drawn one pixel wide extends past its rectangle, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QRect r = rect().adjusted(6, 6, -6, -6);
    icon().paint(&p, QRect(r.center().x() - 12, r.top(), 24, 24));
    r.setTop(r.top() + 28);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text());
}
