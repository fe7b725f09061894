#pragma once

#include "history/ResumenClase.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

struct Contexto;

// "Resumen de la clase": every student's progress in one table, for the
// teacher; exported as CSV or printed (a PDF file through the printer
// dialog). Nothing of the card but the name. With the history on the
// school's server, a list chooses the classroom (its working folder's
// student file and its results); this one at first.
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
    QComboBox* cboAula = nullptr;  // only with the history on a server holding more than one classroom

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void Cargar(const QString& carpeta, const QString& aula);
    void ElegirAula(int indice);
    void Medidas();

    Contexto& ctx_;
    QList<FilaResumen> filas_;
    QList<AulaHistorial> aulas_;
    bool cargado_ = false;
};
