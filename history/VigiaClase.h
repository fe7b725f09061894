#pragma once

#include "history/AjustesHistorial.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <chrono>

// Follows a classroom for the class overview while it is open: tells
// (Cambio) when the student file or the results history may have changed.
//  - The working folder's files (student file, count, the history's file and
//    its journal) through change notices, and by comparing their size, time
//    and identity every `Periodo`: a network folder may send no notices.
//  - On a school's server, the channel every stored result is announced on
//    (LISTEN), and the newest result's number every `Periodo`, for copies of
//    an older version that announce nothing.
// Only the overview makes one: the students' copies watch nothing. Notices
// that come together give one Cambio, at most one every `Pausa`.
class VigiaClase : public QObject {
    Q_OBJECT
public:
    VigiaClase(const QString& carpeta, const AjustesHistorial& ajustes, QObject* padre = nullptr);
    ~VigiaClase() override;

    std::chrono::milliseconds Pausa{800};

    // How often the files (and the server's newest result) are compared
    // without a notice; 1.5 s unless changed.
    void PonerPeriodo(std::chrono::milliseconds periodo) { periodo_.start(periodo); }
    // Only the periodic comparison, as on a network folder whose notices never
    // arrive and a server that announces nothing (the tests' way to show it).
    void SoloPeriodo();
    // Another classroom's folder (the overview shows another classroom).
    void Seguir(const QString& carpeta);
    // Whether the server's notifications arrive on this connection.
    bool Escuchando() const { return escuchando_; }

signals:
    void Cambio();

private:
    void Vigilar();
    void Mirar(bool aviso);
    void Programar(bool aviso);
    QByteArray Firma() const;
    void Conectar();
    qint64 UltimoResultado();

    QString carpeta_;
    AjustesHistorial ajustes_;
    QFileSystemWatcher vigilante_;
    QTimer periodo_, pausa_;
    QElapsedTimer desdeCambio_;
    QByteArray firma_;
    bool avisado_ = false;
    // The server's connection (its own name), when the history is there.
    QString conexion_;
    QSqlDatabase db_;
    bool escuchando_ = false;
    bool sinAvisos_ = false;
    qint64 ultimo_ = -1;
};
