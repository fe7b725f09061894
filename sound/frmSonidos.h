#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <array>

struct Contexto;

// "Sonidos disponibles": twelve key clicks and twelve error sounds; a click
// plays the sound at once and makes it the choice for all typing.
class frmSonidos : public QDialog {
    Q_OBJECT
public:
    frmSonidos(Contexto& contexto, QWidget* padre);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QPushButton*, 13> cmdSonTecla{};  // 1..12
    std::array<QPushButton*, 13> cmdSonError{};  // 1..12
    QPushButton* cmdAceptar = nullptr;
    QPushButton* picAyuda = nullptr;
    QCheckBox* chkVoz = nullptr;  // "Con voz": the course's own voice

    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    Contexto& ctx_;
};
