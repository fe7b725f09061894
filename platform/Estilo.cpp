#include "platform/Estilo.h"

#include "platform/Accesible.h"
#include "platform/Escala.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextBrowser>

#include <cmath>

namespace estilo {

namespace {

// Set while a control is drawn at its 100 % size under a scaled painter: the
// style's own sizes are then those of 100 %.
int sinZoom = 0;

double Zoom(const QWidget* w) { return sinZoom > 0 ? 1.0 : escala::FactorEn(w); }

int Escalado(int v, double f) { return int(std::lround(v * f)); }

class EstiloCurso : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        const int base = QProxyStyle::pixelMetric(m, o, w);
        switch (m) {
        case PM_FocusFrameHMargin:
        case PM_FocusFrameVMargin: return GrosorFoco();
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_MessageBoxIconSize:
        case PM_SmallIconSize:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuScrollerHeight:
        case PM_HeaderMargin:
        case PM_HeaderMarkSize:
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing: return Escalado(base, Zoom(w));
        default: return base;
        }
    }

    QSize sizeFromContents(ContentsType t, const QStyleOption* o, const QSize& contenido,
                           const QWidget* w) const override {
        QSize r = QProxyStyle::sizeFromContents(t, o, contenido, w);
        // The base style draws a menu entry's text after a check column
        // that grows with the entry's height, but measures the entry with a
        // fixed one: tall entries would have their text elided. They get
        // the height they have beyond 100 % in width too.
        const double f = Zoom(w);
        if (t == CT_MenuItem && f > 1.0) r.rwidth() += int(std::lround(r.height() * (1.0 - 1.0 / f)));
        return r;
    }

    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
        if (h == SH_FocusFrame_AboveWidget) return 1;
        return QProxyStyle::styleHint(h, o, w, r);
    }

    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        if (e != CE_FocusFrame) return QProxyStyle::drawControl(e, o, p, w);
        // The ring around the control (the frame's mask leaves its inside
        // out), in the highlight colour.
        p->fillRect(o->rect, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    }

    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override {
        // A scroll bar is drawn at its 100 % size under the zoom's scale, so
        // its arrows and grip grow with it (the base style keeps them small).
        const double f = Zoom(w);
        const auto* barra = qstyleoption_cast<const QStyleOptionSlider*>(o);
        if (c != CC_ScrollBar || !barra || f == 1.0) return QProxyStyle::drawComplexControl(c, o, p, w);
        QStyleOptionSlider copia = *barra;
        copia.rect = QRect(0, 0, std::max(1, int(std::lround(o->rect.width() / f))),
                           std::max(1, int(std::lround(o->rect.height() / f))));
        p->save();
        p->translate(o->rect.topLeft());
        p->scale(o->rect.width() / double(copia.rect.width()), o->rect.height() / double(copia.rect.height()));
        ++sinZoom;
        QProxyStyle::drawComplexControl(c, &copia, p, w);
        --sinZoom;
        p->restore();
    }
};

// Boxes the student types into show the focus by their caret.
bool ConCursor(const QWidget* w) {
    if (qobject_cast<const QTextBrowser*>(w)) return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

QPointer<QFocusFrame> marco;

void SeguirFoco(QWidget* ahora) {
    const bool conMarco = ahora && !ahora->isWindow() && ahora->focusPolicy() != Qt::NoFocus && !ConCursor(ahora);
    if (!conMarco) {
        if (marco) marco->setWidget(nullptr);
        return;
    }
    if (!marco) {
        marco = new QFocusFrame(ahora->window());
        // Qt's name prefix: not a control of the window's layout.
        marco->setObjectName(QStringLiteral("qt_marco_foco"));
        accesible::Decorativo(marco);
    }
    marco->setWidget(ahora);
}

}  // namespace

int GrosorFoco() { return std::max(2, int(std::ceil(2.0 * escala::Factor() / 100.0))); }

QWidget* MarcoFoco() { return marco && marco->widget() ? marco.data() : nullptr; }

void InstalarEstilo() {
    if (!dynamic_cast<EstiloCurso*>(QApplication::style())) QApplication::setStyle(new EstiloCurso);
    static bool siguiendo = false;
    if (siguiendo) return;
    siguiendo = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* ahora) { SeguirFoco(ahora); });
    SeguirFoco(QApplication::focusWidget());
}

}  // namespace estilo
