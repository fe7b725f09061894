#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <sys/types.h>

// A file of this account where records wait to be stored elsewhere, shared
// by every copy of the program the account runs (a student may open it
// twice). No copy ever rewrites it from its own memory:
//
// - a record is one line, appended and flushed on its own: "+" (waiting) or
//   "-" (done), a check of the rest, the record's id, its JSON;
// - a record is taken out by turning its "+" into "-" in place;
// - every change is made under an flock of the file, after reading what
//   other copies appended since;
// - the file is removed when nothing waits in it, and rewritten whole
//   (temporary file and rename, still under the flock) only when it is
//   loaded and holds records taken out, damage, or the older format.
//
// A damaged file (a line cut short, a changed byte) is never written over:
// it is kept beside under "<name>.danado-<date>", and the records that could
// be read go on waiting in a new file.
class ArchivoCola {
public:
    struct Registro {
        QString id;  // unique in the file; NuevoId() gives one
        QJsonObject datos;
    };
    struct Carga {
        QList<Registro> registros;  // the waiting records taken, oldest first
        QString apartado;           // where a damaged file was kept; empty if it was not
        int perdidos = 0;           // lines that could not be read
    };

    // `maximo`: the largest file that can be this program's.
    explicit ArchivoCola(QString ruta = {}, qint64 maximo = 64 << 20);

    const QString& Ruta() const { return ruta_; }
    static QString NuevoId();

    // Reads the waiting records. `tomar` decides for each whether this queue
    // takes it (it may change its data, kept in the file too); those it does
    // not take stay in the file. Also removes what an interrupted rewrite
    // left beside the file. False with *error when the file cannot be read
    // or the damaged one could not be kept aside; what was read is in *carga
    // all the same.
    bool Cargar(const std::function<bool(Registro&)>& tomar, Carga* carga, QString* error);
    // Appends `anadir`, then takes out the records `quitar` of this queue, in
    // one hold of the file. `nadaMas`: this queue keeps nothing else, so the
    // file goes when no other copy's record waits in it. On failure nothing
    // was appended (the file is cut back) and *error says why.
    bool Cambiar(const QList<Registro>& anadir, const QStringList& quitar, bool nadaMas, QString* error);

    // How long a change waits for another copy holding the file.
    int esperaMs = 10'000;

private:
    int Bloquear(bool crear, QString* error);
    // Brings what is known of the file up to date with what other copies did.
    bool Releer(int fd, QString* error);
    void Analizar(const QByteArray& datos, qint64 inicio, bool todo);

    QString ruta_;
    qint64 maximo_;
    // What is known of the file: which one (device and inode), how far it was
    // read, how many records wait in it (never fewer than really wait), and
    // where the records of this queue are.
    dev_t dispositivo_ = 0;
    ino_t inodo_ = 0;
    qint64 leido_ = -1;
    int esperando_ = 0;
    bool danado_ = false;
    QHash<QString, qint64> posiciones_;
    QStringList porQuitar_;  // taken out of the queue, not yet marked in the file
    bool sinSincronizar_ = false;  // marks written but not yet flushed
    std::chrono::steady_clock::time_point sincronizado_{};
};
