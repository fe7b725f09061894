#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

struct Contexto;
class BarraLimite;
class QKeyEvent;

// "Ejercicio personalizado": a model line of the student's own, 55 characters,
// with limits of his choice; the lines can be kept in the shared archive,
// listed, inserted back and deleted. COPIAR hands the line to the main window
// and the list, which then starts it once as practice.
class frmPersonal : public QDialog {
    Q_OBJECT
public:
    frmPersonal(Contexto& contexto, QWidget* padre);

    void done(int resultado) override;

    QLineEdit* txtPersonal = nullptr;
    QLabel *Label2 = nullptr, *lblTiemPerso = nullptr;
    BarraLimite* vsbTiempoper = nullptr;
    QLabel *Label3 = nullptr, *lblPorcenPerso = nullptr;
    BarraLimite* vsbPorcenerrorper = nullptr;
    QPushButton *cmdCopiar = nullptr, *cmdArchivar = nullptr, *cmdLista = nullptr, *cmdCancelar = nullptr;
    QListWidget* lstArchivados = nullptr;
    QPushButton *cmdInsertar = nullptr, *cmdBorrar = nullptr, *cmdCerrar = nullptr;
    QLabel* lblAviBloq = nullptr;
    QPushButton* picAyuda = nullptr;

    int Cuenta() const { return cuenta_; }
    int EntradaSeleccionada() const { return entrada_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void conectar();
    void Cargar();

    bool LongitudCorrecta();
    void Archivar();
    void Lista();
    void ListaClic(int fila);
    void Insertar();
    void Cerrar();
    void Borrar();
    void Copiar();
    void CambioTiempo(int minutos);
    void CambioPorcentaje(int porcentaje);
    // Shows or lifts the Caps Lock guard. False when a key meant for the
    // entry box (`alCuadro`) must be refused; that refusal beeps.
    bool GuardaMayusculas(bool alCuadro);
    static bool CambiaCaja(const QKeyEvent& tecla);
    void Normalizar();
    void VistaLista(bool lista);
    void MostrarError(const QString& texto);

    Contexto& ctx_;
    int cuenta_ = 0;    // archived lines, as read at opening and kept by ARCHIVAR
    int entrada_ = 1;   // the archived line selected in the list
};
