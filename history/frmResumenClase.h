#pragma once

#include "history/ResumenClase.h"

#include "registry/FichaAlumno.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

struct Contexto;
class VigiaClase;

// "Resumen de la clase": every student's progress in one table, for the
// teacher; exported as CSV or printed (a PDF file through the printer
// dialog). Nothing of the card but the name. With the history on the
// school's server, a list chooses the classroom (its working folder's
// student file and its results); this one at first.
// It follows the classroom while open (VigiaClase): what any copy stores or
// registers shows within moments, the selection and the scroll kept. From it
// the teacher gives the selected student a new password and changes the
// teacher's own.
class frmResumenClase : public QDialog {
    Q_OBJECT
public:
    frmResumenClase(Contexto& contexto, QWidget* padre);

    // False when the student file could not be read (already said).
    bool Cargado() const { return cargado_; }
    const QList<FilaResumen>& Filas() const { return filas_; }

    void Exportar();
    void Imprimir();
    void NuevaContrasena();
    void CambiarClaveProfesorado();
    // Reads the student file and the history again (what the watcher calls).
    void Recargar();
    VigiaClase* Vigia() const { return vigia_; }
    // The table as the printed document shows it.
    QString Html() const;

    QLabel* lblTitulo = nullptr;
    QTableWidget* grdResumen = nullptr;
    QLabel *lblHistorial = nullptr, *lblLeyenda = nullptr;
    QPushButton *cmdExportar = nullptr, *cmdImprimir = nullptr, *cmdCerrar = nullptr;
    QPushButton *cmdNuevaContrasena = nullptr, *cmdClaveProfesorado = nullptr;
    QPushButton* picAyuda = nullptr;
    QComboBox* cboAula = nullptr;  // only with the history on a server holding more than one classroom

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearControles();
    void Cargar(const QString& carpeta, const QString& aula);
    void ElegirAula(int indice);
    void Medidas();
    void Pintar();

    Contexto& ctx_;
    QString carpeta_, aula_;  // the classroom shown
    QList<FichaAlumno> fichas_;
    QList<FilaResumen> filas_;
    VigiaClase* vigia_ = nullptr;
    QList<AulaHistorial> aulas_;
    bool cargado_ = false;
};
