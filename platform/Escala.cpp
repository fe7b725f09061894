/*
 * Scales whole windows from a record of how they look at 100 %. The record, a Plano, is a child
 * object of its window, made by PlanoDe the first time a call needs it, so the window has to be
 * built and at its 100 % size by then. Escalar and Encajar both work through Disponer, which first
 * brings the record up to date with what the window shows and then applies the new factor from it,
 * so repeated zooming does not add up rounding errors. An event filter on the application sends
 * dialogs through Dialogo or DialogoQt as they are shown, using the run's factor in factorActual.
 */
#include "platform/Escala.h"

#include "platform/Estilo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace escala {

namespace {

// In percent, while the record of a window holds a ratio: 150 here is 1.5 there.
int factorActual = 100;

// What a control looks like at 100 %.
struct Base {
    QRect geometria;
    bool colocado = true;   // false where a layout or its parent places it
    QSize minimo, maximo;
    bool fuentePropia = false;
    QFont fuente;
    // Stays invalid for a control that has no icon, and Disponer then leaves its icon size alone.
    QSize icono;
};

// The 100 % layout of one window, kept as a child of it.
class Plano : public QObject {
public:
    explicit Plano(QWidget* ventana) : QObject(ventana) { setObjectName(QStringLiteral("escala_plano")); }
    QSize tamano, minimo, maximo;
    QFont fuente;
    // The factor and origin of the last layout. They are what turns a control's present geometry
    // back into 100 % units.
    double factor = 1.0;
    QPoint origen;
    QHash<QWidget*, Base> controles;
};

int Escalado(int v, double f) { return int(std::lround(v * f)); }
QSize Escalado(QSize s, double f) {
    // QWIDGETSIZE_MAX is Qt's mark for no limit. Scaled down it would become a real limit, so it
    // passes through unchanged.
    auto una = [f](int v) { return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Escalado(v, f); };
    return QSize(una(s.width()), una(s.height()));
}
QRect Escalado(const QRect& r, double f) {
    // Edges are scaled, not sizes, so that controls that touch at 100 % still touch.
    const int x1 = Escalado(r.left(), f), y1 = Escalado(r.top(), f);
    // Uses left + width because QRect::right() is one less. At 1.5, controls at 3 and 6, both 3
    // wide, get edges 5, 9 and 14, so widths 4 and 5; scaling the width alone would give 5 and
    // overlap the neighbour by a pixel.
    const int x2 = Escalado(r.left() + r.width(), f), y2 = Escalado(r.top() + r.height(), f);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}
QFont Escalada(QFont fuente, double f) {
    // A QFont is sized in points or in pixels and reports -1 for the other, so only the unit in
    // use is scaled.
    if (fuente.pointSizeF() > 0) fuente.setPointSizeF(fuente.pointSizeF() * f);
    else if (fuente.pixelSize() > 0) fuente.setPixelSize(std::max(1, Escalado(fuente.pixelSize(), f)));
    return fuente;
}

// Containers whose children the window's code places by hand. Qt's own
// compound widgets (scroll areas, tab bars, spin boxes...) place theirs.
bool ColocaHijos(const QWidget* w) {
    // Our own widgets are judged by the Qt class they are made from.
    const QMetaObject* clase = w->metaObject();
    while (clase->className()[0] != 'Q' && clase->superClass()) clase = clase->superClass();
    const char* nombre = clase->className();
    // Exact names, not inheritance: a QScrollArea is a QFrame too, but its children must stay out.
    return qstrcmp(nombre, "QWidget") == 0 || qstrcmp(nombre, "QFrame") == 0 || qstrcmp(nombre, "QGroupBox") == 0 ||
           qstrcmp(nombre, "QDialog") == 0 || qstrcmp(nombre, "QLabel") == 0;
}

// The controls laid out by the window's code, each with whether its
// geometry is the code's (pages of a tab widget and laid-out controls are not).
void Recorrer(QWidget* padre, QList<std::pair<QWidget*, bool>>& lista) {
    // Stays empty for other classes: such a control is listed by its parent, but nothing inside it
    // is.
    QList<QWidget*> hijos;
    bool paginas = false;
    if (auto* fichas = qobject_cast<QTabWidget*>(padre)) {
        for (int i = 0; i < fichas->count(); ++i) hijos << fichas->widget(i);
        paginas = true;
    } else if (auto* pila = qobject_cast<QStackedWidget*>(padre)) {
        for (int i = 0; i < pila->count(); ++i) hijos << pila->widget(i);
        paginas = true;
    } else if (ColocaHijos(padre)) {
        for (QObject* o : padre->children())
            // The focus frame places itself around the control it rings.
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !qobject_cast<QFocusFrame*>(w))
                hijos << w;
    }
    const QLayout* disposicion = padre->layout();
    for (QWidget* w : hijos) {
        const bool colocado = !paginas && !(disposicion && disposicion->indexOf(w) >= 0);
        lista.append({w, colocado});
        Recorrer(w, lista);
    }
}

Plano* PlanoDe(QWidget* ventana) {
    if (auto* p = ventana->findChild<Plano*>(QStringLiteral("escala_plano"), Qt::FindDirectChildrenOnly)) return p;
    auto* p = new Plano(ventana);
    p->tamano = ventana->size();
    p->minimo = ventana->minimumSize();
    p->maximo = ventana->maximumSize();
    p->fuente = ventana->font();
    return p;
}

// Runs once per control. Later layouts refresh only the geometry; font, size limits and icon size
// stay as recorded here.
Base Tomar(QWidget* w, bool colocado, const Plano& plano) {
    // A control met for the first time was placed by code at the window's
    // current factor (controls made later, like a list's rows).
    const double f = plano.factor;
    Base b;
    b.colocado = colocado;
    // The origin was added after scaling, so it comes off before dividing: at 1.5 with origin 10,
    // a control at 40 is recorded at 20.
    const QRect g = w->geometry().translated(-plano.origen);
    b.geometria = f == 1.0 ? g : Escalado(g, 1.0 / f);
    b.minimo = f == 1.0 ? w->minimumSize() : Escalado(w->minimumSize(), 1.0 / f);
    b.maximo = f == 1.0 ? w->maximumSize() : Escalado(w->maximumSize(), 1.0 / f);
    b.fuentePropia = w->testAttribute(Qt::WA_SetFont);
    b.fuente = f == 1.0 ? w->font() : Escalada(w->font(), 1.0 / f);
    if (auto* boton = qobject_cast<QAbstractButton*>(w); boton && !boton->icon().isNull())
        b.icono = f == 1.0 ? boton->iconSize() : Escalado(boton->iconSize(), 1.0 / f);
    return b;
}

// Two passes. The first reads the controls with the old factor and origin, so both must stay in
// `plano` until it ends; the second applies the new ones.
void Disponer(QWidget* ventana, Plano& plano, double factor, QPoint origen) {
    QList<std::pair<QWidget*, bool>> lista;
    Recorrer(ventana, lista);
    for (auto [w, colocado] : lista) {
        auto it = plano.controles.find(w);
        if (it == plano.controles.end()) {
            it = plano.controles.insert(w, Tomar(w, colocado, plano));
            // Without this a new control allocated at the same address would inherit the dead
            // one's record. With `plano` as context, the connection ends when the record is
            // destroyed.
            QObject::connect(w, &QObject::destroyed, &plano, [&plano, w] { plano.controles.remove(w); });
        } else if (it->colocado) {
            // The code moved or resized it since: that is its new place.
            const QRect esperado = Escalado(it->geometria, plano.factor).translated(plano.origen);
            // Compared at the scaled position because rounding cannot be undone: at 0.75 a control
            // at 2 is shown at 2 (1.5 rounded), which would read back as 3.
            if (w->geometry() != esperado)
                it->geometria = Escalado(w->geometry().translated(-plano.origen), 1.0 / plano.factor);
        }
    }
    plano.factor = factor;
    plano.origen = origen;
    // Controls without a font of their own inherit this one, so only the others are set below.
    ventana->setFont(Escalada(plano.fuente, factor));
    for (auto [w, colocado] : lista) {
        const Base& b = plano.controles[w];
        if (b.fuentePropia) w->setFont(Escalada(b.fuente, factor));
        // Limits go before the geometry, since setGeometry is held within them: a control fixed at
        // 100 could not grow to 150 under its old maximum.
        if (b.minimo != QSize(0, 0) || b.maximo != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
            w->setMinimumSize(Escalado(b.minimo, factor));
            w->setMaximumSize(Escalado(b.maximo, factor));
        }
        if (b.icono.isValid())
            if (auto* boton = qobject_cast<QAbstractButton*>(w)) boton->setIconSize(Escalado(b.icono, factor));
        if (b.colocado) w->setGeometry(Escalado(b.geometria, factor).translated(origen));
    }
}

}  // namespace

// An exact fit counts. 800 wide at 125 % against 90 % of 1024 compares 100000 with 92160 and
// fails; at 100 % it passes.
bool Cabe(QSize base, QSize disponible, int porcentaje, double proporcion) {
    return base.width() * porcentaje <= disponible.width() * proporcion * 100 &&
           base.height() * porcentaje <= disponible.height() * proporcion * 100;
}

int Factor() { return factorActual; }
void PonerFactor(int porcentaje) { factorActual = porcentaje; }

int MayorQueCabe(QSize base, QSize disponible, double proporcion) {
    // The steps are in ascending order, so the last that fits is the largest. 800 x 600 on 1920 x
    // 1080 at 0.9 gives 150: at 175 the height would be 1050, over 972.
    int elegido = kPasos[0];
    for (int paso : kPasos)
        if (Cabe(base, disponible, paso, proporcion)) elegido = paso;
    return elegido;
}

int Inicial(QSize base, QSize disponible, int recordado) {
    // Nothing remembered (0) or a stored value that is not a step, such as 110, is discarded here.
    const bool paso = std::find(std::begin(kPasos), std::end(kPasos), recordado) != std::end(kPasos);
    return paso && Cabe(base, disponible, recordado, 1.0) ? recordado : MayorQueCabe(base, disponible);
}

int Vecino(int porcentaje, int sentido) {
    const int* it = std::find(std::begin(kPasos), std::end(kPasos), porcentaje);
    // A value outside the list has no neighbours, so either direction leads back to 100.
    if (it == std::end(kPasos)) return 100;
    if (sentido > 0 && it + 1 != std::end(kPasos)) return *(it + 1);
    if (sentido < 0 && it != std::begin(kPasos)) return *(it - 1);
    return porcentaje;
}

int Px(int px100) { return Escalado(px100, factorActual / 100.0); }

void Escalar(QWidget* ventana, double factor, QPoint origen) {
    Plano& plano = *PlanoDe(ventana);
    Disponer(ventana, plano, factor, origen);
    // Equal limits mean a window of fixed size. Any other gets only its limits scaled, and its
    // size changes just as far as they force it.
    if (plano.minimo == plano.maximo) {
        ventana->setFixedSize(Escalado(plano.tamano, factor));
    } else {
        ventana->setMinimumSize(Escalado(plano.minimo, factor));
        ventana->setMaximumSize(Escalado(plano.maximo, factor));
    }
}

void Encajar(QWidget* ventana, QSize espacio, double factor) {
    Plano& plano = *PlanoDe(ventana);
    if (espacio != Escalado(plano.tamano, factor))
        factor = std::min(espacio.width() / double(plano.tamano.width()),
                          espacio.height() / double(plano.tamano.height()));
    // For an 800 x 600 window in a space of 1920 x 1080 the factor becomes 1.8, the smaller of 2.4
    // and 1.8; it uses 1440 x 1080 and the origin is (240, 0).
    const QSize usado = Escalado(plano.tamano, factor);
    Disponer(ventana, plano, factor,
             QPoint((espacio.width() - usado.width()) / 2, (espacio.height() - usado.height()) / 2));
}

double FactorDe(QWidget* ventana) {
    // Looks without creating: PlanoDe here would record the window as it is now, perhaps before it
    // is fully built.
    const auto* plano = ventana->findChild<Plano*>(QStringLiteral("escala_plano"), Qt::FindDirectChildrenOnly);
    return plano ? plano->factor : 1.0;
}
double FactorEn(const QWidget* w) {
    if (!w) return factorActual / 100.0;
    const QWidget* ventana = w->window();
    const auto* plano = ventana->findChild<Plano*>(QStringLiteral("escala_plano"), Qt::FindDirectChildrenOnly);
    return plano ? plano->factor : factorActual / 100.0;
}
int En(QWidget* ventana, int px100) { return Escalado(px100, FactorDe(ventana)); }

QSize TamanoBase(QWidget* ventana) { return PlanoDe(ventana)->tamano; }
QSize Tamano(QSize base, double factor) { return Escalado(base, factor); }

// Per account and machine: the screen is the machine's, the eyes the student's.
QSettings Ajustes() { return QSettings(QStringLiteral("Pulsaria"), QStringLiteral("Pulsaria2")); }

int Recordado() { return Ajustes().value(QStringLiteral("ventanas/tamano"), 0).toInt(); }
void Recordar(int porcentaje) { Ajustes().setValue(QStringLiteral("ventanas/tamano"), porcentaje); }

void Dialogo(QDialog* dialogo) {
    QWidget* duena = dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    const QScreen* pantalla = duena && duena->screen() ? duena->screen() : QGuiApplication::primaryScreen();
    const QRect zona = pantalla ? pantalla->availableGeometry() : QRect();
    // The recorded size, not the present one, so a dialog shown again is not scaled twice.
    const QSize base = PlanoDe(dialogo)->tamano;
    int factor = factorActual;
    // A dialog larger than the main window takes a smaller step where the
    // screen is too small for it, but is never cut.
    if (zona.isValid() && (base.width() * factor > zona.width() * 100 || base.height() * factor > zona.height() * 100))
        factor = std::min(factor, MayorQueCabe(base, zona.size(), 1.0));
    double f = factor / 100.0;
    // Even the smallest step may be too large: 1200 x 900 in 800 x 600 ends at about 0.67, below
    // 75 %.
    if (zona.isValid())
        f = std::min({f, zona.width() / double(base.width()), zona.height() / double(base.height())});
    Escalar(dialogo, f);
    if (!zona.isValid()) return;
    // An owner not yet on screen has no useful position, so the dialog is centred on the screen
    // instead.
    const QPoint centro = duena && duena->isVisible() ? duena->frameGeometry().center() : zona.center();
    QRect sitio(QPoint(), dialogo->size());
    sitio.moveCenter(centro);
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow. A dialog 600 wide on a 1920 screen starting at 0 has its left edge held between 0 and
    // 1320.
    sitio.moveLeft(std::clamp(sitio.left(), zona.left(), std::max(zona.left(), zona.right() + 1 - sitio.width())));
    sitio.moveTop(std::clamp(sitio.top(), zona.top(), std::max(zona.top(), zona.bottom() + 1 - sitio.height())));
    dialogo->move(sitio.topLeft());
}

namespace {

class Vigia : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Spontaneous show events come from the window system, as when a minimized window is
        // restored; skipping them leaves the dialog where the user put it.
        if (evento->type() == QEvent::Show && !evento->spontaneous())
            if (auto* dialogo = qobject_cast<QDialog*>(objeto)) {
                // A dialog class of the program needs Q_OBJECT and a name not starting with Q, or
                // it is handled as one of Qt's.
                if (dialogo->metaObject()->className()[0] != 'Q')
                    Dialogo(dialogo);
                else
                    DialogoQt(dialogo);
            }
        // The event goes on to the dialog, which is already laid out when it handles it.
        return false;
    }
};

}  // namespace

void DialogoQt(QDialog* dialogo) {
    // The application's font at the run's factor, unless the dialog was given one.
    static const char* const kFuenteZoom = "escala_fuente";
    // setFont below sets WA_SetFont too, so the property tells this function's font from one the
    // dialog was given.
    if (dialogo->testAttribute(Qt::WA_SetFont) && !dialogo->property(kFuenteZoom).toBool()) return;
    // Starting from the application's font keeps the factor from compounding: 10 pt at 150 % is 15
    // at each showing, never 22.5.
    QFont letra = QApplication::font(dialogo);
    if (letra.pointSizeF() > 0) letra.setPointSizeF(letra.pointSizeF() * factorActual / 100.0);
    else if (letra.pixelSize() > 0) letra.setPixelSize(std::max(1, Escalado(letra.pixelSize(), factorActual / 100.0)));
    dialogo->setFont(letra);
    dialogo->setProperty(kFuenteZoom, true);  // taken again at the next showing
    // A message box's icon is a picture of the style's at its own size: the
    // one it had at first, at the run's factor.
    if (auto* caja = qobject_cast<QMessageBox*>(dialogo))
        if (auto* icono = caja->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")); icono && !icono->pixmap().isNull()) {
            static const char* const kIcono = "escala_icono";
            // Kept once, so later showings scale the first picture and not an already scaled one.
            if (!icono->property(kIcono).isValid()) icono->setProperty(kIcono, icono->pixmap());
            const QPixmap original = icono->property(kIcono).value<QPixmap>();
            const qreal dpr = caja->devicePixelRatioF();
            // Computed in device pixels: an icon of 48 at 150 % on a screen of ratio 2 is drawn
            // 144 wide and shown as 72.
            QPixmap dibujo = original.scaled(original.deviceIndependentSize().toSize() * (factorActual / 100.0) * dpr,
                                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
            dibujo.setDevicePixelRatio(dpr);
            icono->setPixmap(dibujo);
        }
}

void VigilarDialogos() {
    estilo::InstalarEstilo();
    // Further calls find the filter in place and do not add another; the pointer clears itself if
    // the application deletes it.
    static QPointer<Vigia> vigia;
    if (!vigia) {
        vigia = new Vigia(qApp);
        qApp->installEventFilter(vigia);
    }
}

}  // namespace escala
