#pragma once

#include <QWidget>

// A 32 x 32 face drawn in code: neutral, smiling, or laughing with an open
// red mouth.
class CaraDibujada : public QWidget {
    Q_OBJECT
public:
    enum class Gesto { Neutro, Sonriente, Risueno };
    CaraDibujada(QWidget* padre, Gesto gesto);
    Gesto gesto() const { return gesto_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Gesto gesto_;
};
