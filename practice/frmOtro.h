#pragma once

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

struct Contexto;
class Forma;

// "Selección de ejercicio": any exercise of the course, chosen by level and
// exercise, handed to the student list, which then starts it once as practice.
class frmOtro : public QDialog {
    Q_OBJECT
public:
    frmOtro(Contexto& contexto, QWidget* padre);

    void done(int resultado) override;

    QLabel *Label2 = nullptr, *lblNombre = nullptr;
    QLabel *label3 = nullptr, *lblNivel = nullptr;
    std::array<QLabel*, 4> Label1{};        // 1..3: headings "Ejercicio K"
    std::array<QLabel*, 4> lblEjercicio{};  // 1..3: the level's model lines
    Forma *Shape1 = nullptr, *Shape2 = nullptr, *Shape3 = nullptr, *Shape4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 31> optNivel{};  // 1..30
    QGroupBox* Frame2 = nullptr;
    QRadioButton *optEjercicio1 = nullptr, *optEjercicio2 = nullptr, *optEjercicio3 = nullptr;
    QLabel *Label4 = nullptr, *lblNivelS = nullptr;
    QLabel *lblEjerS = nullptr, *lblEjercicioS = nullptr;
    QPushButton *cmdAceptar = nullptr, *cmdCancelar = nullptr, *picAyuda = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void conectar();
    void Cargar();

    void NivelClic(int nivel);
    void EjercicioClic(int k);
    void Aceptar();

    Contexto& ctx_;
    QButtonGroup* grupoNiveles_ = nullptr;
    QButtonGroup* grupoEjercicios_ = nullptr;
};
