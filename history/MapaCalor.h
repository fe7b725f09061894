#pragma once

#include "history/Historial.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QWidget>

// The keyboard as a heat map of a student's error rate per key: green for
// keys seldom missed, through yellow to red for the ones missed most, grey
// for keys not yet typed. Hovering a key shows its figures; with the
// keyboard focus (Tab), the arrows go from key to key and each is read
// with its figures.
class MapaCalor : public QWidget {
    Q_OBJECT
public:
    explicit MapaCalor(QWidget* padre);

    // Figures per expected character; a character is counted on its key (and
    // a composed letter also on its dead key).
    void PonerTeclas(const QHash<QChar, AciertosTecla>& teclas);

    // The key under a point, as the tooltip names it; empty outside the keys.
    QString TextoEn(QPointF punto) const;
    // The figures of a key by its label ("A", "Ñ", "1", "Espacio").
    AciertosTecla Tecla(const QString& rotulo) const;
    // The key a character is typed with (its label), and the dead key it needs.
    static QString RotuloDe(QChar c);
    static QString TeclaMuertaDe(QChar c);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    struct Tecla_ {
        QString rotulo;
        QRectF caja;  // in key units
        AciertosTecla cifras;
    };
    QRectF Caja(const Tecla_& t) const;
    double unidad() const;
    QString Texto(const Tecla_& t) const;
    void DecirActual();

    QList<Tecla_> teclas_;
    int actual_ = 0;  // the key the arrows are on
};
