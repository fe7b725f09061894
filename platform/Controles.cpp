#include "platform/Controles.h"

#include "platform/Estilo.h"

QLabel* Etiqueta(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente, Qt::Alignment alineacion) {
    auto* l = new QLabel(texto, padre);
    l->setGeometry(r);
    l->setAutoFillBackground(fondo != Qt::transparent);
    estilo::Colores(l, QPalette::Window, fondo, QPalette::WindowText, letra);
    l->setFont(fuente);
    l->setAlignment(alineacion);
    l->setTextFormat(Qt::PlainText);
    return l;
}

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
