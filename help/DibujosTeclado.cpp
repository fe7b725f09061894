/*
 * Draws the help pictures of the keyboard from the table returned by TeclasFisicas, and works out
 * from a key's tooltip which fingers and hand strike it. DibujarTeclado fits the keys' twip
 * coordinates to the image, picks a background for each key according to the view, writes its
 * legends and lays the dividing line on top. The tooltip links the parts: DedosDeTecla looks in it
 * for the words NombreDedo gives, and the finger view lights a key by that answer.
 */
#include "help/DibujosTeclado.h"

#include "platform/Estilo.h"

#include <QPainter>
#include <QPainterPath>

namespace dibujos {

namespace {

QString Texto(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

// Where the red staircase between the hands stands on each row (twips).
int Escalon(int y) {
    // Each bound is the top of the next row, so a key at y 5490 is past the first one and gets
    // 6150. The staircase in DibujarTeclado repeats these x values; change both together.
    if (y < 5490) return 5820;
    if (y < 6210) return 6150;
    if (y < 6930) return 6480;
    return 6810;
}

const QColor kApagada(224, 224, 216);
const QColor kRotulo(96, 96, 96);

bool EsGuia(const TeclaFisica& t) {
    static const QString guia = QStringLiteral("ASDFJKLÑ");
    const QString s = Texto(t.signos[0]);
    // The size check matters: contains is also true for an empty text and for runs such as "AS".
    return (s.size() == 1 && guia.contains(s)) || t.caras[0] == 79;
}

QColor ColorFila(int y) {
    static const QColor colores[] = {QColor(255, 160, 160), QColor(255, 220, 120), QColor(140, 220, 140),
                                     QColor(140, 190, 255), QColor(210, 160, 255)};
    // A y of 6210 gives 1440 / 720 = 2, the green row; the clamp keeps a y outside the five rows
    // within the array.
    const int fila = qBound(0, (y - 4770) / 720, 4);
    return colores[fila];
}

}  // namespace

QList<Dedo> DedosDeTecla(const TeclaFisica& tecla) {
    const QString c = Texto(tecla.consejo);
    QList<Dedo> dedos;
    // The match is case-sensitive and the result follows this list's order, not the tooltip's; a
    // tooltip that names no finger gives an empty list.
    for (Dedo d : {Dedo::Menique, Dedo::Anular, Dedo::Corazon, Dedo::Indice, Dedo::Pulgar})
        if (c.contains(NombreDedo(d))) dedos << d;
    return dedos;
}

int ManoDeTecla(const TeclaFisica& tecla) {
    const QString c = Texto(tecla.consejo);
    const bool izquierda = c.contains(QStringLiteral("IZQUIERDO")), derecha = c.contains(QStringLiteral("DERECHO"));
    if (izquierda != derecha) return izquierda ? -1 : 1;
    if (izquierda && derecha) return 0;
    // With no hand named, the key's middle decides. At y 5490, x 5800 and width 600 put it at
    // 6100, left of 6150, so -1; a middle exactly on the line counts as right.
    return tecla.x + tecla.ancho / 2 < Escalon(tecla.y) ? -1 : 1;
}

QString NombreDedo(Dedo dedo) {
    switch (dedo) {
    case Dedo::Menique: return QStringLiteral("MEÑIQUE");
    case Dedo::Anular: return QStringLiteral("ANULAR");
    case Dedo::Corazon: return QStringLiteral("CORAZÓN");
    case Dedo::Indice: return QStringLiteral("ÍNDICE");
    case Dedo::Pulgar: return QStringLiteral("PULGAR");
    }
    return QString();
}

QImage DibujarTeclado(QSize tamano, Vista vista, Dedo dedo) {
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    const auto teclas = TeclasFisicas();
    QRect caja;
    for (const TeclaFisica& t : teclas) caja |= QRect(t.x, t.y, t.ancho, t.alto);
    caja.adjust(-60, -60, 60, 60);
    const double escala = std::min(double(tamano.width()) / caja.width(), double(tamano.height()) / caja.height());
    // The pixel where twip (0, 0) falls, which may lie outside the image. For a box starting at
    // 100 and 1000 wide, in 500 pixels at scale 0.5, it is -50, so x 100 lands on pixel 0.
    const QPointF origen((tamano.width() - caja.width() * escala) / 2 - caja.left() * escala,
                         (tamano.height() - caja.height() * escala) / 2 - caja.top() * escala);
    auto aPixeles = [&](const QRectF& r) {
        return QRectF(origen.x() + r.x() * escala, origen.y() + r.y() * escala, r.width() * escala, r.height() * escala);
    };

    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont letra = estilo::FuenteSans(1);
    letra.setPixelSize(std::max(6, int(200 * escala)));
    QFont palabra = letra;
    palabra.setPixelSize(std::max(5, int(120 * escala)));

    for (const TeclaFisica& t : teclas) {
        QColor fondo = kApagada;
        const QString consejo = Texto(t.consejo);
        switch (vista) {
        case Vista::Filas: fondo = ColorFila(t.y); break;
        case Vista::FilaGuia:
            if (EsGuia(t)) fondo = ColorDedo(consejo);
            break;
        case Vista::Bloqueadas:
            if (consejo.contains(QStringLiteral("bloquead"))) fondo = Qt::red;
            break;
        case Vista::Dedo:
            if (DedosDeTecla(t).contains(dedo)) fondo = ColorDedo(NombreDedo(dedo));
            break;
        }
        const bool encendida = fondo != kApagada;
        const QRectF r = aPixeles(QRectF(t.x, t.y, t.ancho, t.alto));
        p.setPen(QPen(encendida ? fondo.darker(160) : QColor(176, 176, 168), std::max(1.0, 12 * escala)));
        p.setBrush(fondo);
        p.drawRoundedRect(r, 40 * escala, 40 * escala);

        // Weighted brightness picks the legend's colour: pure red gives 0.299 * 255, about 76,
        // which is under 140, so its text is white.
        const bool oscuro = encendida && 0.299 * fondo.red() + 0.587 * fondo.green() + 0.114 * fondo.blue() < 140;
        p.setPen(oscuro ? QColor(Qt::white) : encendida ? QColor(Qt::black) : kRotulo);
        const QString abajo = Texto(t.signos[0]).trimmed();
        const QString arriba = Texto(t.signos[1]);
        const QString derecha = Texto(t.signos[2]);
        // Legends longer than two characters are drawn as words, smaller and wrapped; the continue
        // then skips the other two legends.
        if (abajo.size() > 2) {
            p.setFont(palabra);
            p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap, abajo);
            continue;
        }
        p.setFont(letra);
        if (arriba.isEmpty() && derecha.isEmpty()) {
            p.drawText(r, Qt::AlignCenter, abajo);
        } else {
            const QRectF izq(r.left(), r.top(), r.width() * 0.6, r.height());
            p.drawText(QRectF(izq.left(), izq.top(), izq.width(), izq.height() / 2), Qt::AlignCenter, arriba);
            p.drawText(QRectF(izq.left(), izq.center().y(), izq.width(), izq.height() / 2), Qt::AlignCenter, abajo);
            p.drawText(QRectF(izq.right(), r.top(), r.width() * 0.4, r.height()), Qt::AlignCenter, derecha);
        }
        // The home-key marks of F and J.
        if (abajo == QStringLiteral("F") || abajo == QStringLiteral("J"))
            p.drawLine(QPointF(r.center().x() - r.width() / 6, r.bottom() - r.height() / 6),
                       QPointF(r.center().x() + r.width() / 6, r.bottom() - r.height() / 6));
    }

    // The red staircase between the hands.
    QPainterPath escalera;
    // Drawn after the keys so that none covers it. Each step turns 45 twips above the next row's
    // top, such as 5445 for the row at 5490.
    escalera.moveTo(origen + QPointF(5820, 4770) * escala);
    const QPointF pasos[] = {{5820, 5445}, {6150, 5445}, {6150, 6165}, {6480, 6165},
                             {6480, 6885}, {6810, 6885}, {6810, 7560}};
    for (const QPointF& q : pasos) escalera.lineTo(origen + q * escala);
    p.setPen(QPen(Qt::red, std::max(1.5, 25 * escala)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(escalera);
    return imagen;
}

}  // namespace dibujos
