#pragma once

#include <QLabel>

// The line mark under the model line: blanks then "¯", drawn as a bar under
// the character to type next (the label is only a few pixels tall).
class MarcaPosicion : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    static inline const QChar kMarca{0x00AF};  // "¯"

protected:
    void paintEvent(QPaintEvent*) override;
};
