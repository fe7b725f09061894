#pragma once

#include "history/ResultadoHistorial.h"
#include "platform/ArchivoCola.h"
#include "registry/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A result waiting to reach the history: the student as the record read when
// they were chosen (record number and its 261 bytes) and what they did.
// Nothing in it depends on where the history is kept.
struct PendienteHistorial {
    int orden = 0;
    QByteArray ficha;
    ResultadoHistorial resultado;
    // Names the result on a school's server: one whose commit was made but
    // whose answer the network lost is not stored twice when it is sent again.
    QString marca;
};

// The results the history could not store yet, oldest first: kept in memory
// and in a small file of this account (not in the shared working folder, which
// may be what failed), so that they are stored when the history can take
// them, in this run or the next one.
//
// The file is an ArchivoCola: a result is appended on its own and marked when
// stored, so two copies of the program under one account keep each other's
// results. Each result names the queue that stores it; a queue that loads the
// file takes the results of queues no longer running (each running one holds
// a mark file beside, under flock) and leaves the others to their own.
class ColaHistorial {
public:
    // `ruta` empty: memory only.
    explicit ColaHistorial(QString ruta = {});

    // The queue file of this account for a working folder: one per folder,
    // under the account's own data folder.
    static QString RutaPara(const QString& carpeta);

    const QString& Ruta() const { return ruta_; }
    const QList<PendienteHistorial>& Pendientes() const { return pendientes_; }
    bool Vacia() const { return pendientes_.isEmpty(); }
    // How many are kept in memory only, because the file could not be written.
    int SoloEnMemoria() const { return soloEnMemoria_; }

    // Reads the file left by an earlier run (kept pending ones come first).
    // A file that cannot be read is left as it is and reported; a damaged one
    // is kept beside, reported, and the results that could be read wait on.
    Resultado<void> Cargar();
    // Always kept in memory; a failure says the file could not take it.
    Resultado<void> Anadir(const PendienteHistorial& pendiente);
    // The first `n` were stored: they leave the queue and the file.
    Resultado<void> Quitar(int n);

    class Duena;

private:
    // Appends what is only in memory and marks `quitar` stored.
    Resultado<void> Grabar(const QStringList& quitar = {});

    QString ruta_;
    ArchivoCola archivo_;
    QList<PendienteHistorial> pendientes_;
    QStringList ids_;  // each one's record in the file; empty: in memory only
    int soloEnMemoria_ = 0;
    std::shared_ptr<Duena> duena_;  // while it lives, this queue's results are its own
};
