#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <array>
#include <span>

// A face of a key on the on-screen keyboard: its sign on the finger's
// colour, framed or red as the keystroke engine leaves it.
class CaraTecla : public QLabel {
    Q_OBJECT
public:
    CaraTecla(QWidget* padre, const QColor& fondo, const QColor& letra);
    void Poner(bool marco, bool roja);
    bool Marco() const { return marco_; }
    bool Roja() const { return roja_; }
    QColor Fondo() const { return roja_ ? QColor(Qt::red) : fondo_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fondo_;
    QColor letra_;
    bool marco_ = false;
    bool roja_ = false;
};

// The face of a key with several signs: the shifted sign above, the
// unshifted one below, the Alt Gr sign to the right.
class CaraMultiple : public QLabel {
    Q_OBJECT
public:
    CaraMultiple(QWidget* padre, const QColor& fondo, const QColor& letra, QString arriba, QString abajo,
                 QString derecha);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fondo_, letra_;
    QString arriba_, abajo_, derecha_;
};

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

// A straight line between two points given in twips of the parent.
class Linea : public QWidget {
    Q_OBJECT
public:
    Linea(QWidget* padre, int x1, int y1, int x2, int y2, int grosor, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint a_, b_;
    int grosor_;
    QColor color_;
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

// The controls of the on-screen keyboard, numbered as the course counts them:
// faces 1..90, multi-legend faces 1..21, key frames 1..62 (62 is the joint of
// the two parts of Enter), home-key marks Line1, Line2 and the red staircase
// Line3..Line9 between the hands.
struct TecladoPantalla {
    std::array<CaraTecla*, 91> lblTecla{};
    std::array<CaraMultiple*, 22> lblMascara{};
    std::array<Forma*, 63> shpTecla{};
    std::array<bool, 91> tieneMascara{};  // the face lies behind a multi-legend face
    std::array<Linea*, 10> Line{};        // Line[1]..Line[9]

    // Builds every key on the window at its place.
    void ConstruirTeclado(QWidget* ventana);
};
