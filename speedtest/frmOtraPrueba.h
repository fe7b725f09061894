#pragma once

#include <QDialog>
#include <QLabel>
#include <QColor>
#include <QPushButton>

#include <array>

struct Contexto;
class frmPruebas;

// "Selección de prueba": any of the 28 speed tests, chosen to practise it.
class frmOtraPrueba : public QDialog {
    Q_OBJECT
public:
    frmOtraPrueba(Contexto& contexto, frmPruebas& pruebas);

    int seleccionP = 1;  // the test selected, 1..28

    QLabel *lblInstrucciones = nullptr, *Label1 = nullptr, *lblNombre = nullptr;
    std::array<QPushButton*, 29> cmdNumPrueba{};  // 1..28
    QLabel *Label2 = nullptr, *lblTema = nullptr, *Label3 = nullptr, *lblPrueba = nullptr;
    QPushButton *cmdAceptar = nullptr, *cmdCancelar = nullptr, *picAyuda = nullptr;

    // The colour a test's button has at rest.
    static QColor ColorGrupo(int prueba);
    QColor ColorBoton(int prueba) const { return colores_[prueba]; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Seleccionar(int prueba);
    void Pintar(int prueba, const QColor& color);
    void ColoresDeGrupo();  // every button in its group's colour, none highlighted
    void Aceptar();
    void Ayuda();

    Contexto& ctx_;
    frmPruebas& pruebas_;
    std::array<QColor, 29> colores_{};  // the colour each button shows
};
