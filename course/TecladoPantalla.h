#pragma once

#include "course/CarasTeclado.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

// A rounded shape: filled, with an optional border.
class Forma : public QWidget {
    Q_OBJECT
public:
    Forma(QWidget* padre, const QColor& relleno, const QColor& borde = QColor(), int grosor = 0, int radio = 6);
    void Rellenar(const QColor& relleno);
    QColor Relleno() const { return relleno_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor relleno_, borde_;
    int grosor_, radio_;
};

// One physical key of the on-screen keyboard: its place in twips of the main
// window, its faces (unshifted, shifted, Alt Gr; 0 = none), their signs and
// the tooltip that names the finger that strikes it.
struct TeclaFisica {
    int x, y, ancho, alto;
    int caras[3];
    const char16_t* signos[3];
    const char16_t* consejo;
};

// The keys of the on-screen keyboard, row by row, left to right; the help
// window draws its keyboard pictures from the same table.
std::span<const TeclaFisica> TeclasFisicas();

// The colour of the finger a tooltip names first (olive when none).
QColor ColorDedo(const QString& consejo);

// The sign face n (1..90) shows, as the keyboard draws it: letters as
// capitals, names and arrows on the function keys; empty for a number that
// is no face.
QString SignoCara(int n);

// The on-screen keyboard of the main window, painted as one widget: key
// frames, faces (numbered 1..90 as the engine counts them), the multi-legend
// faces that cover the single faces of their key, the joint of the two parts
// of Enter, the home-key marks and the red staircase between the hands. Every
// size is taken from the widget's own size, so it stays sharp at any size.
// Only the keys that change are repainted.
class TecladoPantalla : public QWidget {
    Q_OBJECT
public:
    // Lays itself on the window at its place.
    explicit TecladoPantalla(QWidget* ventana);

    // How the engine leaves face n: framed, red, in front of its key's
    // multi-legend face.
    void Poner(int n, const CarasTeclado::Cara& cara);
    // The joint of Enter red while Enter is refused; the Enter tooltip.
    void PonerUnion(bool roja);
    void PonerEnterLibre(bool libre);
    // While on, what changes is drawn with the next change made with it off
    // or after kEsperaDiferida, whichever comes first. A key release is
    // drawn so: a key typed at speed then costs one frame instead of two
    // (its press and the next key's), and a key still goes dark within a
    // glance of being let go.
    void Diferir(bool si) { diferir_ = si; }
    static constexpr int kEsperaDiferida = 40;  // ms

    bool Marco(int n) const { return caras_[n].marco; }
    bool Roja(int n) const { return caras_[n].roja; }
    // A face is seen unless it lies behind its key's multi-legend face.
    bool Visible(int n) const { return !mascara_[n] || caras_[n].delante; }
    bool TieneMascara(int n) const { return mascara_[n]; }
    QColor Fondo(int n) const;
    QColor RellenoUnion() const;
    // The tooltip the mouse finds on face n's key, as it shows now.
    QString Consejo(int n) const;
    // Face n's key, in this widget's coordinates at its present size.
    QRect RectCara(int n) const;
    QRect RectUnion() const;
    // The keys, as TeclasFisicas() lists them, for accessibility.
    int Teclas() const;
    QRect RectTecla(int i) const;
    QString NombreTecla(int i) const;
    QString ConsejoTecla(int i) const;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    struct Escala;
    QString ConsejoEn(QPoint punto) const;
    QRect Escalar(const QRect& r) const;
    void PintarCara(QPainter& p, const Escala& e, int n) const;
    void PintarMascara(QPainter& p, const Escala& e, int tecla) const;
    // Draws a face or a multi-legend face from its picture in `cache_`,
    // making the picture first when it is not there.
    template <typename Pintar>
    void DesdeCache(QPainter& p, quint32 clave, const QRect& r, Pintar pintar) const;
    void Repintar(const QRect& r);

    QRect base_;  // this widget's rectangle at its own size, window pixels
    std::array<CarasTeclado::Cara, 91> caras_{};
    std::array<bool, 91> mascara_{};  // the face lies behind a multi-legend face
    std::array<int, 91> teclaDe_{};   // face -> index in TeclasFisicas()
    std::vector<int> delante_;        // masked faces in front, the last on top
    bool unionRoja_ = false;
    bool enterLibre_ = false;
    bool diferir_ = false;
    QRegion pendiente_;  // changed while deferring, not yet drawn
    QTimer tmrPendiente_;
    // Faces as drawn, at the screen's own pixels, by face and state: a
    // keystroke then copies two small pictures instead of laying out text.
    // Emptied when the size or the screen's pixel ratio changes.
    mutable QHash<quint32, QPixmap> cache_;
    mutable QSize cacheTamano_;
    mutable qreal cacheRazon_ = 0;
};
