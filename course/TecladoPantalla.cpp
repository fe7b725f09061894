#include "course/TecladoPantalla.h"

#include "platform/Estilo.h"
#include "platform/Twips.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using namespace estilo;

constexpr int kAncho = 495;  // a key face, twips
constexpr int kAlto = 585;
constexpr int kPaso = 660;

}  // namespace

QColor ColorDedo(const QString& consejo) {
    if (consejo.startsWith(QStringLiteral("ANULAR"))) return kVerde;
    if (consejo.startsWith(QStringLiteral("CORAZÓN"))) return kAmarillo;
    if (consejo.startsWith(QStringLiteral("ÍNDICE"))) return kAzul;
    if (consejo.startsWith(QStringLiteral("PULGAR"))) return kNaranja;
    return kOliva;
}

namespace {

using Tecla = TeclaFisica;

// Signs are typed with their own faces; faces of letters show the capital.
const Tecla kTeclas[] = {
    // Row 1
    {1950, 4770, kAncho, kAlto, {72, 69, 60}, {u"º", u"ª", u"\\"}, u"MEÑIQUE"},
    {2610, 4770, kAncho, kAlto, {17, 1, 66}, {u"1", u"!", u"|"}, u"MEÑIQUE"},
    {3270, 4770, kAncho, kAlto, {18, 2, 32}, {u"2", u"\"", u"@"}, u"ANULAR"},
    {3930, 4770, kAncho, kAlto, {19, 71, 3}, {u"3", u"·", u"#"}, u"CORAZÓN"},
    {4590, 4770, kAncho, kAlto, {20, 4, 68}, {u"4", u"$", u"~"}, u"ÍNDICE"},
    {5250, 4770, kAncho, kAlto, {21, 5, 0}, {u"5", u"%", nullptr}, u"ÍNDICE IZQUIERDO"},
    {5910, 4770, kAncho, kAlto, {22, 6, 78}, {u"6", u"&", u"¬"}, u"ÍNDICE DERECHO"},
    {6570, 4770, kAncho, kAlto, {23, 15, 0}, {u"7", u"/", nullptr}, u"ÍNDICE"},
    {7230, 4770, kAncho, kAlto, {24, 8, 0}, {u"8", u"(", nullptr}, u"CORAZÓN"},
    {7890, 4770, kAncho, kAlto, {25, 9, 0}, {u"9", u")", nullptr}, u"ANULAR"},
    {8550, 4770, kAncho, kAlto, {16, 29, 0}, {u"0", u"=", nullptr}, u"MEÑIQUE"},
    {9210, 4770, kAncho, kAlto, {7, 31, 0}, {u"'", u"?", nullptr}, u"MEÑIQUE"},
    {9870, 4770, kAncho, kAlto, {74, 73, 0}, {u"¡", u"¿", nullptr}, u"MEÑIQUE"},
    {10530, 4770, kAncho, kAlto, {77, 0, 67}, {u"Ç", nullptr, u"}"}, u"MEÑIQUE"},
    {11190, 4770, kAncho, kAlto, {81, 0, 0}, {u"←", nullptr, nullptr}, u"MEÑIQUE. Tecla de borrar bloqueada."},
    // Row 2
    {1950, 5490, 825, kAlto, {80, 0, 0}, {u"⇤⇥", nullptr, nullptr}, u"MEÑIQUE. Tabulador bloqueado."},
    {2940, 5490, kAncho, kAlto, {49, 0, 0}, {u"Q", nullptr, nullptr}, u"MEÑIQUE"},
    {3600, 5490, kAncho, kAlto, {55, 0, 0}, {u"W", nullptr, nullptr}, u"ANULAR"},
    {4260, 5490, kAncho, kAlto, {37, 0, 0}, {u"E", nullptr, nullptr}, u"CORAZÓN"},
    {4920, 5490, kAncho, kAlto, {50, 0, 0}, {u"R", nullptr, nullptr}, u"ÍNDICE"},
    {5580, 5490, kAncho, kAlto, {52, 0, 0}, {u"T", nullptr, nullptr}, u"ÍNDICE IZQUIERDO"},
    {6240, 5490, kAncho, kAlto, {57, 0, 0}, {u"Y", nullptr, nullptr}, u"ÍNDICE DERECHO"},
    {6900, 5490, kAncho, kAlto, {53, 0, 0}, {u"U", nullptr, nullptr}, u"ÍNDICE"},
    {7560, 5490, kAncho, kAlto, {41, 0, 0}, {u"I", nullptr, nullptr}, u"CORAZÓN"},
    {8220, 5490, kAncho, kAlto, {47, 0, 0}, {u"O", nullptr, nullptr}, u"ANULAR"},
    {8880, 5490, kAncho, kAlto, {48, 0, 0}, {u"P", nullptr, nullptr}, u"MEÑIQUE"},
    {9540, 5490, kAncho, kAlto, {64, 62, 59}, {u"`", u"^", u"["}, u"MEÑIQUE"},
    {10200, 5490, kAncho, kAlto, {11, 10, 61}, {u"+", u"*", u"]"}, u"MEÑIQUE"},
    {10860, 5490, 825, 720, {89, 0, 0}, {u"Enter", nullptr, nullptr}, u"MEÑIQUE. Tecla Enter bloqueada."},
    // Row 3
    {1950, 6210, 1155, kAlto, {84, 0, 0}, {u" Bloq. May.", nullptr, nullptr}, u"MEÑIQUE. Tecla bloqueada."},
    {3270, 6210, kAncho, kAlto, {33, 0, 0}, {u"A", nullptr, nullptr}, u"MEÑIQUE"},
    {3930, 6210, kAncho, kAlto, {51, 0, 0}, {u"S", nullptr, nullptr}, u"ANULAR"},
    {4590, 6210, kAncho, kAlto, {36, 0, 0}, {u"D", nullptr, nullptr}, u"CORAZÓN"},
    {5250, 6210, kAncho, kAlto, {38, 0, 0}, {u"F", nullptr, nullptr}, u"ÍNDICE. Tecla guía."},
    {5910, 6210, kAncho, kAlto, {39, 0, 0}, {u"G", nullptr, nullptr}, u"ÍNDICE IZQUIERDO"},
    {6570, 6210, kAncho, kAlto, {40, 0, 0}, {u"H", nullptr, nullptr}, u"ÍNDICE DERECHO"},
    {7230, 6210, kAncho, kAlto, {42, 0, 0}, {u"J", nullptr, nullptr}, u"ÍNDICE. Tecla guía."},
    {7890, 6210, kAncho, kAlto, {43, 0, 0}, {u"K", nullptr, nullptr}, u"CORAZÓN"},
    {8550, 6210, kAncho, kAlto, {44, 0, 0}, {u"L", nullptr, nullptr}, u"ANULAR"},
    {9210, 6210, kAncho, kAlto, {76, 0, 0}, {u"Ñ", nullptr, nullptr}, u"MEÑIQUE"},
    {9870, 6210, kAncho, kAlto, {70, 75, 65}, {u"´", u"¨", u"{"}, u"MEÑIQUE"},
    {10530, 6210, 1155, kAlto, {90, 0, 0}, {u"↵", nullptr, nullptr}, u"MEÑIQUE. Tecla Enter bloqueada."},
    // Row 4
    {1950, 6930, 825, kAlto, {82, 0, 0}, {u"⇧", nullptr, nullptr}, u"MEÑIQUE"},
    {2940, 6930, kAncho, kAlto, {28, 30, 0}, {u"<", u">", nullptr}, u"MEÑIQUE"},
    {3600, 6930, kAncho, kAlto, {58, 0, 0}, {u"Z", nullptr, nullptr}, u"MEÑIQUE"},
    {4260, 6930, kAncho, kAlto, {56, 0, 0}, {u"X", nullptr, nullptr}, u"ANULAR"},
    {4920, 6930, kAncho, kAlto, {35, 0, 0}, {u"C", nullptr, nullptr}, u"CORAZÓN"},
    {5580, 6930, kAncho, kAlto, {54, 0, 0}, {u"V", nullptr, nullptr}, u"ÍNDICE"},
    {6240, 6930, kAncho, kAlto, {34, 0, 0}, {u"B", nullptr, nullptr}, u"ÍNDICE IZQUIERDO"},
    {6900, 6930, kAncho, kAlto, {46, 0, 0}, {u"N", nullptr, nullptr}, u"ÍNDICE DERECHO"},
    {7560, 6930, kAncho, kAlto, {45, 0, 0}, {u"M", nullptr, nullptr}, u"ÍNDICE"},
    {8220, 6930, kAncho, kAlto, {12, 27, 0}, {u",", u";", nullptr}, u"CORAZÓN"},
    {8880, 6930, kAncho, kAlto, {14, 26, 0}, {u".", u":", nullptr}, u"ANULAR"},
    {9540, 6930, kAncho, kAlto, {13, 63, 0}, {u"-", u"_", nullptr}, u"MEÑIQUE"},
    {10200, 6930, 1485, kAlto, {83, 0, 0}, {u"⇧", nullptr, nullptr}, u"MEÑIQUE"},
    // Row 5
    {1950, 7650, 1335, kAlto, {85, 0, 0}, {u"   Control", nullptr, nullptr}, u"MEÑIQUE"},
    {3450, 7650, 1335, kAlto, {87, 0, 0}, {u" Alternativa", nullptr, nullptr}, u"MEÑIQUE O ANULAR"},
    {4950, 7650, 3735, kAlto, {79, 0, 0}, {u"          Barra espaciadora", nullptr, nullptr},
     u"PULGAR IZQUIERDO O DERECHO, DEPENDIENDO DE LA ÚLTIMA MANO UTILIZADA"},
    {8850, 7650, 1335, kAlto, {88, 0, 0}, {u"    Alt. Gr.", nullptr, nullptr}, u"MEÑIQUE, ANULAR O CORAZÓN"},
    {10350, 7650, 1335, kAlto, {86, 0, 0}, {u"   Control", nullptr, nullptr}, u"MEÑIQUE"},
};

QString Texto(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

}  // namespace

std::span<const TeclaFisica> TeclasFisicas() { return kTeclas; }

CaraTecla::CaraTecla(QWidget* padre, const QColor& fondo, const QColor& letra)
    : QLabel(padre), fondo_(fondo), letra_(letra) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaraTecla::Poner(bool marco, bool roja) {
    if (marco == marco_ && roja == roja_) return;
    marco_ = marco;
    roja_ = roja;
    update();
}

void CaraTecla::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Fondo());
    p.setPen(letra_);
    p.setFont(font());
    p.drawText(rect().adjusted(2, 0, -1, 0), Qt::AlignVCenter | (text().size() > 3 ? Qt::AlignLeft : Qt::AlignHCenter),
               text());
    if (marco_) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

CaraMultiple::CaraMultiple(QWidget* padre, const QColor& fondo, const QColor& letra, QString arriba,
                           QString abajo, QString derecha)
    : QLabel(padre), fondo_(fondo), letra_(letra), arriba_(std::move(arriba)), abajo_(std::move(abajo)),
      derecha_(std::move(derecha)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaraMultiple::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fondo_);
    p.setPen(letra_);
    p.setFont(font());
    const int medio = height() / 2;
    const int izquierda = width() * 3 / 5;
    // The diaeresis is drawn as two full stops, as on the key cap.
    const QString arriba = arriba_ == QStringLiteral("¨") ? QStringLiteral("..") : arriba_;
    p.drawText(QRect(2, 0, izquierda, medio), Qt::AlignCenter, arriba);
    p.drawText(QRect(2, medio, izquierda, height() - medio), Qt::AlignCenter, abajo_);
    if (!derecha_.isEmpty())
        p.drawText(QRect(izquierda, medio / 2, width() - izquierda, medio), Qt::AlignCenter, derecha_);
}

Forma::Forma(QWidget* padre, const QColor& relleno, const QColor& borde, int grosor, int radio)
    : QWidget(padre), relleno_(relleno), borde_(borde), grosor_(grosor), radio_(radio) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Forma::Rellenar(const QColor& relleno) {
    if (relleno == relleno_) return;
    relleno_ = relleno;
    update();
}

void Forma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = grosor_ / 2.0;
    QRectF r = QRectF(rect()).adjusted(m, m, -m, -m);
    p.setPen(grosor_ > 0 ? QPen(borde_, grosor_) : Qt::NoPen);
    p.setBrush(relleno_);
    if (radio_ > 0)
        p.drawRoundedRect(r, radio_, radio_);
    else
        p.drawRect(r);
}

Linea::Linea(QWidget* padre, int x1, int y1, int x2, int y2, int grosor, const QColor& color)
    : QWidget(padre), grosor_(grosor), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPoint a(Tw(x1), Tw(y1)), b(Tw(x2), Tw(y2));
    const QRect caja = QRect(a, b).normalized().adjusted(-grosor, -grosor, grosor, grosor);
    setGeometry(caja);
    a_ = a - caja.topLeft();
    b_ = b - caja.topLeft();
}

void Linea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(color_, grosor_, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a_, b_);
}

void TecladoPantalla::ConstruirTeclado(QWidget* v) {
    // Frames first, so faces lie on them.
    int marco = 1;
    for (const Tecla& t : kTeclas) {
        auto* s = new Forma(v, kAmarillo, QColor(), 0, 4);
        s->setGeometry(RectTw(t.x - 30, t.y - 30, t.ancho + 60, t.alto + 60));
        shpTecla[marco++] = s;
    }
    for (const Tecla& t : kTeclas) {
        const bool especial = t.caras[0] >= 79;
        const QColor fondo = especial && t.caras[0] != 79 ? kOliva : ColorDedo(Texto(t.consejo));
        const QColor letra = fondo == kAmarillo ? QColor(Qt::black) : QColor(Qt::white);
        const QString consejo = Texto(t.consejo);
        const bool varias = t.caras[1] != 0 || t.caras[2] != 0;
        for (int i = 0; i < 3; ++i) {
            const int n = t.caras[i];
            if (n == 0) continue;
            auto* c = new CaraTecla(v, fondo, letra);
            c->setGeometry(RectTw(t.x, t.y, t.ancho, t.alto));
            const QString signo = Texto(t.signos[i]);
            const bool palabra = signo.size() > 2;
            const bool flecha = n == 80 || n == 81 || n == 82 || n == 83 || n == 90;
            QFont f = FuenteSans(palabra ? 7.5 : 13.5);
            if (flecha) f.setFamily(QStringLiteral("DejaVu Sans"));
            c->setFont(f);
            c->setText(palabra || flecha ? signo : QLatin1Char(' ') + signo);
            if (!varias) c->setToolTip(consejo);
            c->setVisible(!varias);  // single-sign faces of a multi-legend key lie behind it
            lblTecla[n] = c;
            tieneMascara[n] = varias;
        }
    }
    // The joint that closes the two parts of Enter into one L-shaped key.
    auto* junta = new Forma(v, kOliva, kAzul, 1, 0);
    junta->setGeometry(RectTw(10890, 6210, 765, 75));
    shpTecla[62] = junta;

    int m = 1;
    for (const Tecla& t : kTeclas) {
        if (t.caras[1] == 0 && t.caras[2] == 0) continue;
        const QColor fondo = ColorDedo(Texto(t.consejo));
        const QColor letra = fondo == kAmarillo ? QColor(Qt::black) : QColor(Qt::white);
        auto* c = new CaraMultiple(v, fondo, letra, Texto(t.signos[1]), Texto(t.signos[0]), Texto(t.signos[2]));
        c->setGeometry(RectTw(t.x, t.y, t.ancho, t.alto));
        c->setFont(FuenteSans(12));
        c->setToolTip(Texto(t.consejo));
        lblMascara[m++] = c;
    }

    // Home-key marks on F and J, and the staircase between the hands.
    Line[1] = new Linea(v, 5430, 6690, 5580, 6690, 2, Qt::white);
    Line[2] = new Linea(v, 7410, 6690, 7560, 6690, 2, Qt::white);
    const int escalera[][2] = {{5820, 4770}, {5820, 5445}, {6150, 5445}, {6150, 6165},
                               {6480, 6165}, {6480, 6885}, {6810, 6885}, {6810, 7560}};
    for (int i = 0; i < 7; ++i)
        Line[3 + i] = new Linea(v, escalera[i][0], escalera[i][1], escalera[i + 1][0], escalera[i + 1][1], 2,
                                Qt::red);
}

QString SignoCara(int n) {
    for (const Tecla& t : kTeclas)
        for (int i = 0; i < 3; ++i)
            if (t.caras[i] == n) return Texto(t.signos[i]);
    return {};
}
