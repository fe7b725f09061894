#pragma once

#include "registry/VentanaDatosAlumno.h"

// "Ficha del alumno": the card of the student selected in the list. Shows and
// saves the personal data, prints the card and deletes the student; the
// course progress read at opening is written back unchanged.
class frmFicha : public VentanaDatosAlumno {
    Q_OBJECT
public:
    // `claveTecleada` is the password the student has just typed in the list;
    // it fills both password boxes.
    frmFicha(Contexto& contexto, QWidget* padre, const QString& claveTecleada);

    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdBorrar = nullptr;

    void done(int resultado) override;

private:
    void Guardar();
    void Borrar();

    int orden_ = 0;
    // The record as read at opening: saving and deleting refuse when record
    // orden_ no longer holds this student.
    FichaAlumno leida_;
};
