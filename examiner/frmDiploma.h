#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

struct Contexto;
class VentanaPruebas;

// The certificate itself: its background drawn in code, so that it prints as
// sharp as the printer allows, with the three boxes on it. Printed alone,
// without the window's buttons.
class LaminaDiploma : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAncho = 636, kAlto = 410;
    explicit LaminaDiploma(QWidget* padre);

    QLineEdit *txtCajaNombre = nullptr, *txtCajaApellidos = nullptr, *txtCajaFecha = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
};

// "Diploma": the certificate a student receives on passing the last speed
// test, with the student's name and today's date, to print. Until it has been
// printed, closing it asks first.
class frmDiploma : public QDialog {
    Q_OBJECT
public:
    // pruebas: the speed-test window, whose tab strip rests when a close is refused.
    frmDiploma(Contexto& contexto, QWidget* padre, VentanaPruebas* pruebas);

    LaminaDiploma* picDiploma = nullptr;
    QLineEdit *txtCajaNombre = nullptr, *txtCajaApellidos = nullptr, *txtCajaFecha = nullptr;
    QPushButton *cmdAceptar = nullptr, *cmdImprimir = nullptr;

    int Impresiones() const { return impresiones; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Imprimir();

    Contexto& ctx_;
    VentanaPruebas* pruebas_;
    int impresiones = 0;
    bool cerrarSinPreguntar = false;
};
