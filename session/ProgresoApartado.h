#pragma once

#include "platform/ArchivoCola.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A course step the student file could not take yet: the record and the
// student as read when they were chosen (its 261 bytes), and the change.
struct CambioApartado {
    int orden = 0;
    QByteArray ficha;
    CambioProgreso cambios;
};

// The course steps waiting for the student file, kept in memory and in a
// small file of this account (not in the shared working folder, which may be
// what failed), so that they are written as soon as the file takes them, in
// this run or the next one. One step per record: a later step of the same
// student adds to the one waiting.
//
// The file is an ArchivoCola: each step is appended on its own (a joined
// step replaces the one it joins) and marked when written, so two copies of
// the program under one account keep each other's steps. A step written
// twice does no harm: one behind the record is never written (Sesion).
class ProgresoApartado {
public:
    // `ruta` empty: memory only.
    explicit ProgresoApartado(QString ruta = {});

    // The file of this account for a working folder, under its own data folder.
    static QString RutaPara(const QString& carpeta);

    const QString& Ruta() const { return ruta_; }
    const QList<CambioApartado>& Pendientes() const { return pendientes_; }
    bool Vacio() const { return pendientes_.isEmpty(); }
    // The steps are in memory only: the file could not be written.
    bool SoloEnMemoria() const { return soloEnMemoria_; }

    // Reads the file left by an earlier run. A damaged file is kept beside and
    // reported; the steps that could be read wait on.
    Resultado<void> Cargar();
    // Keeps a step (joined to a waiting step of the same student); always kept
    // in memory, a failure says the file could not take it.
    Resultado<void> Apartar(const CambioApartado& cambio);
    // The step of record `orden` was written or is lost: it leaves the store.
    Resultado<void> Quitar(int orden);

private:
    // Writes the steps not yet in the file and marks `quitar` done.
    Resultado<void> Grabar(const QStringList& quitar = {});

    QString ruta_;
    ArchivoCola archivo_;
    QList<CambioApartado> pendientes_;
    // For each step: its records in the file, and whether the last of them
    // holds the step as it is now.
    struct EnArchivo {
        QStringList registros;
        bool alDia = false;
    };
    QList<EnArchivo> archivados_;
    bool soloEnMemoria_ = false;
};
