#pragma once

#include <QString>
#include <QWidget>

// The line mark under the model line: a short bar under the character to
// type next, in the model line's font (the widget is only a few pixels
// tall). Moving it repaints the old and the new place only, so a keystroke
// costs two small rectangles rather than the whole width of the line.
class MarcaPosicion : public QWidget {
    Q_OBJECT
public:
    explicit MarcaPosicion(QWidget* padre);

    static inline const QChar kMarca{0x00AF};  // "¯"

    // The mark under column `columna` (0 = the first character).
    void PonerColumna(int columna);
    int Columna() const { return columna_; }
    // The mark as a line of text: blanks up to the column, then "¯".
    QString text() const { return QString(columna_, QLatin1Char(' ')) + kMarca; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QRect Barra(int columna) const;
    int columna_ = 0;
};
