#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRawFont>
#include <QRect>
#include <QStringList>
#include <QTabBar>

// Controls built the same way by several windows.

// A plain-text label with its own background (none when `fondo` is
// transparent), text colour, font and alignment.
QLabel* Etiqueta(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente, Qt::Alignment alineacion = Qt::AlignCenter);

// A label whose figure changes at every keystroke (the keystroke and error
// counters). QLabel lays its text out anew at each paint; here the digits'
// glyphs and widths are looked up once per font and a figure is placed from
// them. Digits are all of one width and not kerned, so the picture is the
// one QLabel draws. Any other text, or alignment, is left to QLabel.
class EtiquetaCifra : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    bool Preparada();

    QRawFont fuente_;
    quint32 glifos_[10] = {};
    qreal anchos_[10] = {};
};

// An `Etiqueta` for a counter: the same look, an EtiquetaCifra.
QLabel* Contador(QWidget* padre, QRect r, const QString& texto, const QColor& fondo, const QColor& letra,
                 const QFont& fuente);

// A tab strip used as a command bar. Its last tab is the rest tab: selected
// while nothing happens, never drawn, so it cannot be chosen by hand.
QTabBar* BarraDeFichas(QWidget* padre, QRect r, const QStringList& fichas);
