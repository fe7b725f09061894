#pragma once

#include "registry/FichaAlumno.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

struct Contexto;

// A multi-line box that refuses text beyond the width of its record field.
// Line breaks are stored as CR LF, so each counts two.
class CajaVariasLineas : public QPlainTextEdit {
    Q_OBJECT
public:
    CajaVariasLineas(int limite, QWidget* padre);

    // The text as the record stores it (line breaks as CR LF).
    QString TextoFicha() const;
    void PonerTextoFicha(const QString& texto);

private:
    void Limitar();

    int limite_;
    QString valido_;
};

// What the new-student window and the student card share: the nine entry
// boxes with their labels, the check of GUARDAR, printing and the help icon.
class VentanaDatosAlumno : public QDialog {
    Q_OBJECT
public:
    QLabel *lblNombre = nullptr, *lblApellidos = nullptr, *lblDireccion = nullptr, *lblTelefono = nullptr,
           *lblCentro = nullptr, *lblCurso = nullptr, *lblFecha = nullptr, *lblContrasena = nullptr,
           *lblRepiteContra = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtApellidos = nullptr;
    CajaVariasLineas* txtDireccion = nullptr;
    QLineEdit* txtTelefono = nullptr;
    CajaVariasLineas* txtCentro = nullptr;
    QLineEdit* txtCurso = nullptr;
    QLineEdit* txtFecha = nullptr;
    QLineEdit* txtContrasena = nullptr;
    QLineEdit* txtRepiteContra = nullptr;
    QPushButton* cmdGuardar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* picAyuda = nullptr;

protected:
    VentanaDatosAlumno(Contexto& contexto, QWidget* padre, const QString& titulo, int temaAyuda);

    // The data boxes as a record; progress and password fields are left empty.
    FichaAlumno DatosTecleados() const;
    void MostrarDatos(const FichaAlumno& ficha);
    // The checks of GUARDAR; the first failure is reported and wins.
    bool DatosCompletos();
    // A file failure: beep and the file's own Spanish text.
    void MostrarFallo(const QString& texto);
    // Places a button in the bottom row (left in twips).
    QPushButton* Boton(const QString& texto, int izquierda);
    // The printer dialog, then the window as shown (passwords as asterisks).
    void Imprimir();

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    Contexto& ctx_;
    QWidget* focoAyuda_ = nullptr;  // where the focus goes after the help icon's help

private:
    bool Falta(const QString& texto, const QString& titulo, QWidget* caja);

    int temaAyuda_;
};
