#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <array>

class BarraLimite;

struct Contexto;

// "Ejercicios complementarios": extra model lines by groups of levels, with a
// time limit and an error limit of the student's choice. COPIAR hands the
// line to the main window and the list, which then starts it once as practice.
class frmModelos : public QDialog {
    Q_OBJECT
public:
    frmModelos(Contexto& contexto, QWidget* padre);

    void done(int resultado) override;

    std::array<QGroupBox*, 6> Frame{};        // 1..5
    std::array<QListWidget*, 6> lstModelo{};  // 1..5
    QLabel *Label2 = nullptr, *lblTiemComple = nullptr;
    BarraLimite* vsbTiempocomple = nullptr;
    QLabel *Label3 = nullptr, *lblPorcenComple = nullptr;
    BarraLimite* vsbPorcenerrorcomple = nullptr;
    QPushButton *cmdCopiar = nullptr, *cmdCancelar = nullptr, *picAyuda = nullptr;

    // The list box whose line is chosen, 1..5; 0 while none is.
    int ListaSeleccionada() const { return listaSeleccionada_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void conectar();
    void Cargar();

    void CambioTiempo(int minutos);
    void CambioPorcentaje(int porcentaje);
    void Copiar();
    void SeleccionCambiada(int lista);

    Contexto& ctx_;
    int listaSeleccionada_ = 0;
};
