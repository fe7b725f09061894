#pragma once

#include "history/ResumenClase.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

struct Contexto;

// "Resumen de la clase": every student's progress in one table, for the
// teacher; exported as CSV or printed (a PDF file through the printer
// dialog). Nothing of the card but the name.
class frmResumenClase : public QDialog {
    Q_OBJECT
public:
    frmResumenClase(Contexto& contexto, QWidget* padre);

    // False when the student file could not be read (already said).
    bool Cargado() const { return cargado_; }
    const QList<FilaResumen>& Filas() const { return filas_; }

    void Exportar();
    void Imprimir();
    // The table as the printed document shows it.
    QString Html() const;

    QLabel* lblTitulo = nullptr;
    QTableWidget* grdResumen = nullptr;
    QPushButton *cmdExportar = nullptr, *cmdImprimir = nullptr, *cmdCerrar = nullptr;
    QPushButton* picAyuda = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void Cargar();

    Contexto& ctx_;
    QList<FilaResumen> filas_;
    bool cargado_ = false;
};
