/*
 * Builds small controls shared by windows: fixed-place labels, digit counters, a tab strip, a size
 * menu and keyboard helpers. Labels and counters get their look from one Preparar; a counter is an
 * EtiquetaCifra, which draws plain digits from glyphs cached for its font and leaves other text to
 * QLabel. Widgets belong to the parent or menu passed in, and the Enter filter to the application.
 */
#include "platform/Controles.h"

#include "platform/Escala.h"
#include "platform/Estilo.h"

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
QLabel* Preparar(QLabel* l, QRect r, const QColor& fondo, const QColor& letra, const QFont& fuente,
                 Qt::Alignment alineacion) {
    l->setGeometry(r);
    // With Qt::transparent nothing is filled and the parent shows through.
    l->setAutoFillBackground(fondo != Qt::transparent);
    estilo::Colores(l, QPalette::Window, fondo, QPalette::WindowText, letra);
    l->setFont(fuente);
    l->setAlignment(alineacion);
    l->setTextFormat(Qt::PlainText);
    return l;
}
}  // namespace

QLabel* Etiqueta(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente, Qt::Alignment alineacion) {
    return Preparar(new QLabel(texto, padre), r, fondo, letra, fuente, alineacion);
}

QLabel* Contador(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente) {
    return Preparar(new EtiquetaCifra(texto, padre), r, fondo, letra, fuente, Qt::AlignCenter);
}

// An invalid fuente_ means the glyph and width tables are out of date, and they are filled here on
// first use. After false it stays invalid, so the next paint tries again.
bool EtiquetaCifra::Preparada() {
    if (fuente_.isValid()) return true;
    fuente_ = QRawFont::fromFont(font());
    if (!fuente_.isValid()) return false;
    const QList<quint32> glifos = fuente_.glyphIndexesForString(QStringLiteral("0123456789"));
    // Index 0 is a font's "missing" glyph. QLabel can borrow digits from another font, which a
    // single raw font cannot.
    if (glifos.size() != 10 || glifos.contains(0u)) {  // a font without its own digits
        fuente_ = QRawFont();
        return false;
    }
    const QList<QPointF> avances = fuente_.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics);
    for (int d = 0; d < 10; ++d) {
        glifos_[d] = glifos[d];
        anchos_[d] = avances[d].x();
    }
    return true;
}

void EtiquetaCifra::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::FontChange) fuente_ = QRawFont();
    QLabel::changeEvent(evento);
}

void EtiquetaCifra::paintEvent(QPaintEvent* evento) {
    const QString t = text();
    // Only the simple case is drawn here: "007" qualifies, "-7" and "1.5" go to QLabel, as does a
    // label with a frame, a margin or another alignment.
    const bool cifras = !t.isEmpty() && t.size() <= 12 &&
                        std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!cifras || alignment() != Qt::AlignCenter || frameWidth() != 0 || margin() != 0 || !Preparada()) {
        QLabel::paintEvent(evento);
        return;
    }
    QList<quint32> glifos;
    QList<QPointF> lugares;
    qreal x = 0;
    for (QChar c : t) {
        const int d = c.unicode() - u'0';
        glifos << glifos_[d];
        lugares << QPointF(x, 0);
        // Ends as the width of the whole line: three digits of 8 pixels sit at 0, 8 and 16 and
        // leave 24.
        x += anchos_[d];
    }
    QGlyphRun linea;
    linea.setRawFont(fuente_);
    linea.setGlyphIndexes(glifos);
    linea.setPositions(lugares);
    // Centred as QLabel centres a line: its advance across, its ascent and
    // descent down; across, on Qt's text grid of 1/64 pixel, as its layout
    // rounds it (on a denser screen half a pixel shows).
    const QRectF caja = contentsRect();
    const qreal alto = fuente_.ascent() + fuente_.descent();
    // In a box 100 wide at 0, a line of 24.33 would start at 37.835; times 64 that is 2421.44,
    // floored to 2421, so it starts at 37.828125.
    const qreal izquierda = std::floor((caja.x() + (caja.width() - x) / 2) * 64) / 64;
    const QPointF origen(izquierda, caja.y() + (caja.height() - alto) / 2 + fuente_.ascent());
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.drawGlyphRun(origen, linea);
}

// The last entry of fichas must be a spare one: it is hidden and selected, so no visible tab looks
// chosen and a click on one changes the current index. For currentChanged to fire again on the
// same tab, the spare has to be selected again in between.
QTabBar* BarraDeFichas(QWidget* padre, QRect r, const QStringList& fichas) {
    auto* barra = new QTabBar(padre);
    barra->setGeometry(r);
    barra->setFocusPolicy(Qt::NoFocus);
    barra->setDrawBase(false);
    barra->setAccessibleName(QStringLiteral("Órdenes"));  // the strip is the window's command bar
    barra->setExpanding(false);
    for (const QString& f : fichas) barra->addTab(f);
    const int reposo = barra->count() - 1;
    barra->setTabVisible(reposo, false);
    // Qt still paints the label of a hidden selected tab, cut, at the strip's
    // top-left corner: an invisible colour keeps the corner clean.
    barra->setTabTextColor(reposo, Qt::transparent);
    barra->setCurrentIndex(reposo);
    return barra;
}

namespace {

// Lets Enter click the push button that has the focus. Installed on the application, it sees
// events before their targets do; false lets them go on, true ends them here.
class FiltroEnterBoton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
        // Enter on the numeric keypad carries KeypadModifier and still counts; with Shift, Ctrl or
        // Alt the key is left alone.
        if (tecla->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
        auto* boton = qobject_cast<QPushButton*>(objeto);
        if (!boton || !boton->hasFocus() || !boton->isVisible()) return false;
        if (boton->isEnabled()) boton->click();
        return true;  // a disabled button with the focus does not pass Enter on either
    }
};

}  // namespace

void EnterPulsaBoton() {
    static QPointer<FiltroEnterBoton> filtro;
    // Further calls do nothing while the filter lives. The QPointer turns null when the
    // application destroys it, so a later application object gets its own.
    if (filtro || !qApp) return;
    filtro = new FiltroEnterBoton(qApp);
    qApp->installEventFilter(filtro);
}

// Each action carries its percentage in data(), and the group allows one checked step at a time.
// None is checked or connected here; that is left to the caller.
QMenu* MenuTamano(QMenu* emergente) {
    QMenu* tamano = emergente->addMenu(QStringLiteral("Tamaño"));
    auto* pasos = new QActionGroup(tamano);
    for (int paso : escala::kPasos) {
        QAction* a = tamano->addAction(QStringLiteral("%1 %").arg(paso));
        a->setCheckable(true);
        a->setData(paso);
        pasos->addAction(a);
    }
    return tamano;
}

// Returns the new size in percent, or 0 when the key does not ask for one. Key_Equal counts as
// plus because the two share a key on some layouts, where plus would also need Shift.
int PasoDeTecla(const QKeyEvent& evento) {
    if (!(evento.modifiers() & Qt::ControlModifier) || evento.modifiers() & (Qt::AltModifier | Qt::GroupSwitchModifier))
        return 0;
    switch (evento.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return escala::Vecino(escala::Factor(), +1);
    case Qt::Key_Minus: return escala::Vecino(escala::Factor(), -1);
    case Qt::Key_0: return 100;
    default: return 0;
    }
}
