/*
 * Draws the on-screen keyboard from one table of physical keys and answers tooltips and assistive
 * technology from the same table. The constructor derives the widget's own size and the map from
 * face number to key; afterwards Poner and PonerUnion record a change and pass its rectangle to
 * Repintar, which updates at once or gathers changes for a timer. paintEvent then paints in
 * layers: background and frames, single faces, the Enter joint, combined faces, strokes, and last
 * the faces brought in front. Table positions become window pixels, then are scaled to the present
 * size, so painting and hit tests share one geometry.
 */
#include "course/TecladoPantalla.h"

#include "platform/Accesible.h"
#include "platform/Estilo.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPainterPath>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

using namespace estilo;

constexpr int kAncho = 495;  // a key face, twips
constexpr int kAlto = 585;
constexpr int kPaso = 660;

}  // namespace

// Only the start of the tooltip counts, so "ÍNDICE IZQUIERDO" is as blue as "ÍNDICE", and "MEÑIQUE
// O ANULAR" falls through to olive. Rewording a tooltip in the table can therefore change its
// key's colour.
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

// A null pointer marks an unused sign slot of a key and becomes a null string.
QString Texto(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

}  // namespace

// The span looks at a table that lives as long as the program, so callers may keep it.
std::span<const TeclaFisica> TeclasFisicas() { return kTeclas; }

// The shape lets mouse events through to whatever lies beneath it, so it can be laid over other
// controls.
Forma::Forma(QWidget* padre, const QColor& relleno, const QColor& borde, int grosor, int radio)
    : QWidget(padre), relleno_(relleno), borde_(borde), grosor_(grosor), radio_(radio) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    accesible::Decorativo(this);  // a drawn frame or bar: the figures beside it say what it shows
}

void Forma::Rellenar(const QColor& relleno) {
    if (relleno == relleno_) return;
    relleno_ = relleno;
    update();
}

void Forma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the shape is drawn in by half its thickness: a border of 3
    // is inset by 1.5 and stays wholly inside the widget.
    const qreal m = grosor_ / 2.0;
    QRectF r = QRectF(rect()).adjusted(m, m, -m, -m);
    p.setPen(grosor_ > 0 ? QPen(borde_, grosor_) : Qt::NoPen);
    p.setBrush(relleno_);
    if (radio_ > 0)
        p.drawRoundedRect(r, radio_, radio_);
    else
        p.drawRect(r);
}

namespace {

// Where things lie at the window's own size, window pixels.
QRect RectMarco(const Tecla& t) { return RectTw(t.x - 30, t.y - 30, t.ancho + 60, t.alto + 60); }
// The face alone; RectMarco above is 30 twips larger on every side, and that rim is what shows as
// the key's frame.
QRect RectCaraTw(const Tecla& t) { return RectTw(t.x, t.y, t.ancho, t.alto); }
// The upper Enter spans x 10860 to 11685 and ends at y 6210, where the lower one begins. This
// strip starts there, 30 twips in from both sides of the upper key, and hides the seam.
const QRect kUnion = RectTw(10890, 6210, 765, 75);  // closes the two parts of Enter into one L
const QColor kColorUnion = kOliva;

struct Trazo {
    int x1, y1, x2, y2;
    QColor color;
};
// Home-key marks on F and J, and the staircase between the hands.
const Trazo kTrazos[] = {
    {5430, 6690, 5580, 6690, Qt::white}, {7410, 6690, 7560, 6690, Qt::white},
    {5820, 4770, 5820, 5445, Qt::red},   {5820, 5445, 6150, 5445, Qt::red},
    {6150, 5445, 6150, 6165, Qt::red},   {6150, 6165, 6480, 6165, Qt::red},
    {6480, 6165, 6480, 6885, Qt::red},   {6480, 6885, 6810, 6885, Qt::red},
    {6810, 6885, 6810, 7560, Qt::red},
};
constexpr int kGrosorTrazo = 2;

// The first slot is filled for every key, so only the other two tell. Either may be the empty one:
// Ç has no second sign but does have a third.
bool Varias(const Tecla& t) { return t.caras[1] != 0 || t.caras[2] != 0; }
bool EsEnter(const Tecla& t) { return t.caras[0] == cara::kEnter || t.caras[0] == cara::kEnterBajo; }

// Faces numbered above the space bar are the command keys, which are olive whatever their tooltip
// says.
QColor FondoTecla(const Tecla& t) {
    const bool especial = t.caras[0] > cara::kEspacio;  // the space bar has its thumb's colour
    return especial ? kOliva : ColorDedo(Texto(t.consejo));
}
// White would be hard to read on yellow.
QColor LetraSobre(const QColor& fondo) { return fondo == kAmarillo ? QColor(Qt::black) : QColor(Qt::white); }

}  // namespace

namespace {

// A key of the on-screen keyboard as assistive technology sees it: its
// caption as the name, the finger's tooltip as the description.
class TeclaAccesible : public QAccessibleInterface {
public:
    // Holds only the key's index; name, description and place are asked of the keyboard at each
    // call, so they follow a resize or a freed Enter.
    TeclaAccesible(TecladoPantalla* teclado, int indice) : teclado_(teclado), indice_(indice) {}
    bool isValid() const override { return teclado_; }
    // A key is not a QObject of its own, so there is none to give; window() below names the window
    // instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return teclado_ ? teclado_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(teclado_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!teclado_) return {};
        if (t == QAccessible::Name) return teclado_->NombreTecla(indice_);
        if (t == QAccessible::Description) return teclado_->ConsejoTecla(indice_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Assistive technology works in screen coordinates, so the scaled rectangle is moved from the
    // widget's to the screen's.
    QRect rect() const override {
        if (!teclado_) return {};
        const QRect r = teclado_->RectTecla(indice_);
        return QRect(teclado_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !teclado_ || !teclado_->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    // Becomes null when the keyboard is destroyed. An interface still held by then reports itself
    // invalid and answers with empty values.
    QPointer<TecladoPantalla> teclado_;
    int indice_;
};

// The keyboard itself: a group whose children are its keys.
class TecladoAccesible : public QAccessibleWidget {
public:
    explicit TecladoAccesible(TecladoPantalla* teclado)
        : QAccessibleWidget(teclado, QAccessible::Grouping), ids_(teclado->Teclas(), 0) {}
    // Registered interfaces belong to Qt's accessibility cache, so they are removed through it by
    // id and not deleted directly. Keys that were never asked for have id 0 and are skipped.
    ~TecladoAccesible() override {
        for (QAccessible::Id id : ids_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return int(ids_.size()); }
    // Registering hands the new interface to Qt's cache, and the id kept here makes later calls
    // return the same object. An index out of range gives null.
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount()) return nullptr;
        if (!ids_[i])
            ids_[i] = QAccessible::registerAccessibleInterface(
                new TeclaAccesible(static_cast<TecladoPantalla*>(widget()), i));
        return QAccessible::accessibleInterface(ids_[i]);
    }
    // Compares only with children already registered; an interface that child() never handed out
    // cannot be one of ours, so none is created for the search.
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        for (int i = 0; i < childCount(); ++i)
            if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == hijo) return i;
        return -1;
    }
    // The point comes in screen coordinates. In the gaps between the faces there is no child.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint punto = widget()->mapFromGlobal(QPoint(x, y));
        auto* teclado = static_cast<TecladoPantalla*>(widget());
        for (int i = 0; i < childCount(); ++i)
            if (teclado->RectTecla(i).contains(punto)) return child(i);
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> ids_;  // registered on first use; 0 = not yet
};

// Qt offers the class name of each object it needs an interface for; null lets other factories or
// the defaults answer. The widget test comes before the cast.
QAccessibleInterface* FabricaAccesible(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("TecladoPantalla") && objeto && objeto->isWidgetType())
        return new TecladoAccesible(static_cast<TecladoPantalla*>(objeto));
    return nullptr;
}

void InstalarAccesibilidad() {
    // A static local is initialised once, so the factory is installed a single time however many
    // keyboards are created. The comma gives the void call a value to store.
    static const bool instalada = (QAccessible::installFactory(FabricaAccesible), true);
    Q_UNUSED(instalada);
}

}  // namespace

// The factors from the keyboard's own size to its present size.
struct TecladoPantalla::Escala {
    // x and y stretch positions along each axis; s scales fonts and line thickness, which need one
    // common factor.
    qreal x, y, s;
    // Both edges are scaled and the width is their difference, so rectangles that touch still
    // touch. With x = 1.5, a rectangle from 3 to 6 becomes 5 to 9; scaling its width alone would
    // give 5 to 10 and overlap the neighbour, which starts at 9.
    QRect operator()(const QRect& r) const {
        const int l = qRound(r.x() * x), t = qRound(r.y() * y);
        return QRect(l, t, qRound((r.x() + r.width()) * x) - l, qRound((r.y() + r.height()) * y) - t);
    }
    QPoint operator()(QPoint q) const { return QPoint(qRound(q.x() * x), qRound(q.y() * y)); }
    // A thickness never shrinks to nothing: it stays at least one pixel.
    int operator()(int n) const { return std::max(1, qRound(n * s)); }
};

TecladoPantalla::TecladoPantalla(QWidget* ventana) : QWidget(ventana) {
    InstalarAccesibilidad();  // before anything here asks for this widget's interface
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Teclado en pantalla"));
    // base_ grows to take in every frame and stroke, in window pixels. It is both the widget's
    // first geometry and the reference that the scale factors divide by.
    for (const Tecla& t : kTeclas) base_ |= RectMarco(t);
    for (const Trazo& l : kTrazos)
        base_ |= QRect(QPoint(Tw(l.x1), Tw(l.y1)), QPoint(Tw(l.x2), Tw(l.y2))).normalized().adjusted(-1, -1, 1, 1);
    setGeometry(base_);
    tmrPendiente_.setSingleShot(true);
    tmrPendiente_.setInterval(kEsperaDiferida);
    // The whole gathered region goes out as one update, and the region is emptied for the next
    // batch.
    connect(&tmrPendiente_, &QTimer::timeout, this, [this] {
        update(pendiente_);
        pendiente_ = QRegion();
    });
    // Gives each face number its key and notes whether that key has several signs. A number used
    // by two keys would lead to the later one only.
    for (int i = 0; i < int(std::size(kTeclas)); ++i)
        for (int n : kTeclas[i].caras)
            if (n != 0) {
                teclaDe_[n] = i;
                mascara_[n] = Varias(kTeclas[i]);
            }
}

// Numbers outside the face range are ignored, and a state equal to the present one costs no
// repaint.
void TecladoPantalla::Poner(int n, const CarasTeclado::Cara& c) {
    if (n < 1 || n > cara::kCaras) return;
    CarasTeclado::Cara& antes = caras_[n];
    if (antes.marco == c.marco && antes.roja == c.roja && antes.delante == c.delante) return;
    // Faces of keys with several signs are drawn only while they are in delante_; the others are
    // always drawn, so their order does not matter. Erasing first keeps a face from being listed
    // twice.
    if (mascara_[n]) {
        std::erase(delante_, n);
        if (c.delante) delante_.push_back(n);  // brought in front of everything, as the last one lit
    }
    antes = c;
    Repintar(RectCara(n));
}

void TecladoPantalla::Repintar(const QRect& r) {
    if (diferir_) {
        pendiente_ += r;
        // A running timer is not restarted, so a steady stream of changes cannot put the repaint
        // off for ever: the wait counts from the first one.
        if (!tmrPendiente_.isActive()) tmrPendiente_.start();
        return;
    }
    // Changes gathered while deferring was on are sent along with this one, so the screen does not
    // show the new face beside stale ones.
    if (!pendiente_.isEmpty()) {
        tmrPendiente_.stop();
        update(pendiente_);
        pendiente_ = QRegion();
    }
    update(r);
}

void TecladoPantalla::PonerUnion(bool roja) {
    if (roja == unionRoja_) return;
    unionRoja_ = roja;
    Repintar(RectUnion());
}

// kUnion is in window coordinates; taking off the corner of base_ gives the widget's own before
// scaling.
QRect TecladoPantalla::RectUnion() const { return Escalar(kUnion.translated(-base_.topLeft())); }

// Nothing is repainted, because only the tooltip of the two Enter keys depends on this.
void TecladoPantalla::PonerEnterLibre(bool libre) { enterLibre_ = libre; }

QColor TecladoPantalla::Fondo(int n) const {
    return caras_[n].roja ? QColor(Qt::red) : FondoTecla(kTeclas[teclaDe_[n]]);
}

QColor TecladoPantalla::RellenoUnion() const { return unionRoja_ ? QColor(Qt::red) : kColorUnion; }

QString TecladoPantalla::Consejo(int n) const {
    if (n < 1 || n > cara::kCaras || mascara_[n]) return {};  // a face of a multi-legend key has none
    return ConsejoTecla(teclaDe_[n]);
}

int TecladoPantalla::Teclas() const { return int(std::size(kTeclas)); }

// For both Enter keys the text follows the present lock state, so the tooltip in their table rows
// is not what gets shown.
QString TecladoPantalla::ConsejoTecla(int i) const {
    if (EsEnter(kTeclas[i]))
        return enterLibre_ ? QStringLiteral("MEÑIQUE. Tecla Enter desbloqueada.")
                           : QStringLiteral("MEÑIQUE. Tecla Enter bloqueada.");
    return Texto(kTeclas[i].consejo);
}

// The captions carry blanks for padding, such as "   Control", which are trimmed here. Empty slots
// are left out, so the key of 1 is named "1 ! |".
QString TecladoPantalla::NombreTecla(int i) const {
    QStringList signos;
    for (const char16_t* s : kTeclas[i].signos)
        if (s) signos << Texto(s).trimmed();
    return signos.join(QLatin1Char(' '));
}

// The common factor is given as 1 because scaling a rectangle uses x and y only.
QRect TecladoPantalla::Escalar(const QRect& r) const {
    return Escala{width() / qreal(base_.width()), height() / qreal(base_.height()), 1}(r);
}

QRect TecladoPantalla::RectTecla(int i) const { return Escalar(RectCaraTw(kTeclas[i]).translated(-base_.topLeft())); }

QRect TecladoPantalla::RectCara(int n) const { return RectTecla(teclaDe_[n]); }

// The tooltip of what lies on top at the point; a face in front of its
// multi-legend face has none, nor have the frames and marks.
QString TecladoPantalla::ConsejoEn(QPoint punto) const {
    // A face in front covers its key's combined face, so a hit on one ends the search with no
    // tooltip.
    for (auto n = delante_.rbegin(); n != delante_.rend(); ++n)
        if (RectCara(*n).contains(punto)) return {};
    for (int i = 0; i < Teclas(); ++i)
        if (RectTecla(i).contains(punto)) return ConsejoTecla(i);
    return {};
}

bool TecladoPantalla::event(QEvent* evento) {
    if (evento->type() != QEvent::ToolTip) return QWidget::event(evento);
    auto* ayuda = static_cast<QHelpEvent*>(evento);
    const QString consejo = ConsejoEn(ayuda->pos());
    // Returning true keeps the base class from handling the event again, while ignore() still
    // marks it as not used.
    if (consejo.isEmpty()) {
        QToolTip::hideText();
        evento->ignore();
        return true;
    }
    // The tooltip is tied to the rectangle of its key, so Qt hides it once the mouse leaves that
    // key.
    QRect zona;
    for (int i = 0; i < Teclas(); ++i)
        if (RectTecla(i).contains(ayuda->pos())) zona = RectTecla(i);
    QToolTip::showText(ayuda->globalPos(), consejo, this, zona);
    return true;
}

void TecladoPantalla::PintarCara(QPainter& p, const Escala& e, int n) const {
    const Tecla& t = kTeclas[teclaDe_[n]];
    // Finds the slot of the face within its key. The loop has no bound: it relies on teclaDe_
    // pointing to a key that really holds n.
    int ranura = 0;
    while (t.caras[ranura] != n) ++ranura;
    const QRect r = RectCara(n);
    p.fillRect(r, Fondo(n));
    const QString signo = Texto(t.signos[ranura]);
    // More than two characters means a word such as "Enter", which gets the small font. The Tab
    // caption has two arrows and keeps the large one.
    const bool palabra = signo.size() > 2;
    const bool flecha = n == cara::kTabulador || n == cara::kRetroceso || n == cara::kMayusIzq ||
                        n == cara::kMayusDer || n == cara::kEnterBajo;
    QFont f = FuenteSans((palabra ? 7.5 : 13.5) * e.s);
    // The arrow captions use a family of their own, chosen for those glyphs.
    if (flecha) f.setFamily(QStringLiteral("DejaVu Sans"));
    const QString texto = palabra || flecha ? signo : QLatin1Char(' ') + signo;
    p.setFont(f);
    // The letter colour comes from the key's normal colour, not from the red, so a caption does
    // not change colour when its face turns red.
    p.setPen(LetraSobre(FondoTecla(t)));
    // Long captions start at the left edge, where their own blanks place them; short ones are
    // centred.
    p.drawText(r.adjusted(e(2), 0, -e(1), 0), Qt::AlignVCenter | (texto.size() > 3 ? Qt::AlignLeft : Qt::AlignHCenter),
               texto);
    // The frame is four strips inside the face, so repainting the face is enough to remove it.
    // bottom() and right() name the last pixel, hence the + 1: with height 39 from 0 and g = 2,
    // the lower strip starts at 37 and covers 37 and 38.
    if (caras_[n].marco) {
        const int g = e(1);
        p.fillRect(QRect(r.left(), r.top(), r.width(), g), Qt::black);
        p.fillRect(QRect(r.left(), r.bottom() - g + 1, r.width(), g), Qt::black);
        p.fillRect(QRect(r.left(), r.top(), g, r.height()), Qt::black);
        p.fillRect(QRect(r.right() - g + 1, r.top(), g, r.height()), Qt::black);
    }
}

// The face of a key with several signs: the shifted sign above, the
// unshifted one below, the Alt Gr sign to the right.
void TecladoPantalla::PintarMascara(QPainter& p, const Escala& e, int tecla) const {
    const Tecla& t = kTeclas[tecla];
    const QRect r = RectTecla(tecla);
    // Taken straight from the finger: a combined face has no red state or frame, since those are
    // shown by the single face laid over it.
    const QColor fondo = ColorDedo(Texto(t.consejo));
    p.fillRect(r, fondo);
    p.setPen(LetraSobre(fondo));
    p.setFont(FuenteSans(12 * e.s));
    const int medio = r.height() / 2;
    // The left three fifths hold the two stacked signs and the rest the Alt Gr sign: a key 33 wide
    // gives 19 and 14. Widths and heights left over by the divisions go to the second part, so no
    // pixel is lost.
    const int izquierda = r.width() * 3 / 5;
    // The diaeresis is drawn as two full stops, as on the key cap.
    const QString arriba = t.caras[1] == cara::kDieresis ? QStringLiteral("..") : Texto(t.signos[1]);
    const QPoint o = r.topLeft();
    p.drawText(QRect(o + QPoint(e(2), 0), QSize(izquierda, medio)), Qt::AlignCenter, arriba);
    p.drawText(QRect(o + QPoint(e(2), medio), QSize(izquierda, r.height() - medio)), Qt::AlignCenter,
               Texto(t.signos[0]));
    // Starts at a quarter of the height and is half as tall, which centres the sign between the
    // other two.
    if (t.signos[2])
        p.drawText(QRect(o + QPoint(izquierda, medio / 2), QSize(r.width() - izquierda, medio)), Qt::AlignCenter,
                   Texto(t.signos[2]));
}

// A face is drawn by vector into a picture of exactly the pixels it covers
// on the screen, then copied: the same pixels as drawing it in place. Only
// where the screen's pixel ratio is whole; at a fractional one a face's
// edges fall between pixels and it is drawn in place.
namespace {
// Lies above the bits used for single faces (number in 0 to 7, red in 8, frame in 9), so the two
// kinds of key cannot collide: the combined face of key 3 is 65536 + 3.
constexpr quint32 kClaveMascara = 1u << 16;  // a multi-legend face, by key
}  // namespace

// The key must tell apart everything that changes the look of the picture except size and pixel
// ratio, which are checked here. A new attribute of a face that is not put into its key would show
// an old picture.
template <typename Pintar>
void TecladoPantalla::DesdeCache(QPainter& p, quint32 clave, const QRect& r, Pintar pintar) const {
    // The pixels of where the painting goes: the window's, or a picture's
    // when the keyboard is rendered into one.
    const qreal razon = p.paintEngine()->paintDevice()->devicePixelRatioF();
    if (razon != std::floor(razon)) {
        pintar(p);
        return;
    }
    // The stored pictures fit one size and one pixel ratio, so a change of either drops them all
    // and they are rebuilt as they are needed.
    if (cacheTamano_ != size() || cacheRazon_ != razon) {
        cache_.clear();
        cacheTamano_ = size();
        cacheRazon_ = razon;
    }
    auto hallada = cache_.constFind(clave);
    if (hallada == cache_.constEnd()) {
        // A new pixmap starts with undefined contents, so the painting function must cover all of
        // r; both of those used begin by filling it.
        QPixmap imagen(r.size() * razon);
        imagen.setDevicePixelRatio(razon);
        QPainter q(&imagen);
        // The painting function draws in widget coordinates; this shift brings the corner of r to
        // the picture's origin.
        q.translate(-r.topLeft());
        pintar(q);
        q.end();
        hallada = cache_.insert(clave, imagen);
    }
    // Copied pixel for pixel. Under the screen's scale a picture is drawn as
    // a stretched image, slower than painting the face: the scale is undone
    // here. And within the repainted region's several rectangles Qt copies
    // span by span on its pool of threads; clipped to the face alone it is
    // one plain copy.
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    // From here on, units are screen pixels, so the position is multiplied by the ratio: at ratio
    // 2 a face at (100, 50) is drawn at (200, 100), which the halved scale brings back to its
    // place.
    p.setWorldTransform(QTransform::fromScale(1 / razon, 1 / razon) * p.worldTransform());
    p.drawPixmap(QRectF(QPointF(r.topLeft()) * razon, QSizeF(hallada->size())), *hallada, QRectF(hallada->rect()));
    p.restore();
}

void TecladoPantalla::paintEvent(QPaintEvent* evento) {
    // Fonts and lines take the smaller of the two factors, so captions still fit when the keyboard
    // is stretched in one direction.
    const Escala e{width() / qreal(base_.width()), height() / qreal(base_.height()),
                   std::min(width() / qreal(base_.width()), height() / qreal(base_.height()))};
    // Keys are painted where the region asks, not over its bounding
    // rectangle: the keys changed by one keystroke lie far apart, and the
    // rectangle around them would take in half the keyboard.
    const QRegion& zona = evento->region();
    const QPoint origen = base_.topLeft();
    QPainter p(this);
    // A key that changed lies within its face, which covers the background
    // and its frame: those are painted only where a face does not cover.
    const bool soloCaras = std::ranges::all_of(evento->region(), [this](const QRect& r) {
        // Each rectangle of the region must lie within a single face. The joint of Enter passes
        // this test too, as it lies inside the lower Enter's face.
        for (int i = 0; i < Teclas(); ++i)
            if (RectTecla(i).contains(r)) return true;
        return false;
    });
    if (!soloCaras) {
        // The widget promises to paint itself opaquely, so Qt does not clear the background;
        // whatever is exposed between the keys must be filled here.
        for (const QRect& r : zona) p.fillRect(r, palette().color(backgroundRole()));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kAmarillo);
        const qreal radio = 4 * e.s;
        for (const Tecla& t : kTeclas) {
            const QRect marco = e(RectMarco(t).translated(-origen));
            if (zona.intersects(marco)) p.drawRoundedRect(QRectF(marco), radio, radio);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // A face's picture is told apart by its number, its red and its frame.
    const auto Cara = [&](int n) {
        // For example, face 33 red and framed gives 33 + 256 + 512 = 801, and each combination of
        // number, red and frame has its own picture.
        const quint32 clave = quint32(n) | quint32(caras_[n].roja) << 8 | quint32(caras_[n].marco) << 9;
        DesdeCache(p, clave, RectCara(n), [&](QPainter& q) { PintarCara(q, e, n); });
    };
    for (int i = 0; i < Teclas(); ++i)
        if (!Varias(kTeclas[i]) && zona.intersects(RectTecla(i))) Cara(kTeclas[i].caras[0]);

    // Painted after the single faces, since it overlaps the lower Enter and would otherwise be
    // covered by it.
    const QRect junta = e(kUnion.translated(-origen));
    if (zona.intersects(junta)) {
        p.setRenderHint(QPainter::Antialiasing);
        // Half the pen's thickness, to keep the outline inside the joint's rectangle.
        const qreal g = e(1), m = g / 2;
        p.setPen(QPen(kAzul, g));
        p.setBrush(RellenoUnion());
        p.drawRect(QRectF(junta).adjusted(m, m, -m, -m));
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    for (int i = 0; i < Teclas(); ++i)
        if (Varias(kTeclas[i]) && zona.intersects(RectTecla(i)))
            DesdeCache(p, kClaveMascara | quint32(i), RectTecla(i), [&](QPainter& q) { PintarMascara(q, e, i); });

    // The strokes lie over the faces, so they are drawn again at every paint; otherwise repainting
    // F or J would wipe out its guide mark. The region's clipping limits what reaches the screen.
    for (const Trazo& l : kTrazos) {
        p.setPen(QPen(l.color, e(kGrosorTrazo), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(e(QPoint(Tw(l.x1), Tw(l.y1)) - origen), e(QPoint(Tw(l.x2), Tw(l.y2)) - origen));
    }

    // Last of all and in the order they were lit, so that the newest face ends on top and each one
    // hides its key's combined face.
    for (int n : delante_)
        if (zona.intersects(RectCara(n))) Cara(n);
}

// Returns the caption as the table has it, padding included. A number no key holds gives an empty
// string, and so does 0, because the slots with 0 have no sign.
QString SignoCara(int n) {
    for (const Tecla& t : kTeclas)
        for (int i = 0; i < 3; ++i)
            if (t.caras[i] == n) return Texto(t.signos[i]);
    return {};
}
