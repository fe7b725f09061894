#pragma once

#include <QPushButton>

// The notice over the typing box: a picture and a few lines of text.
class BotonAviso : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};
