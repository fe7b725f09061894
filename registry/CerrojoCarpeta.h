#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

// Held for the length of one change to the files of a working folder, so that
// several copies of the program (two accounts on one machine, or machines
// sharing the folder over the network) never interleave their writes. Taken on
// construction, released on destruction; nothing is held while a student types.
//
// The lock is a file made with O_EXCL that its holder also keeps flock()ed
// for as long as it holds it. A waiting copy polls at short, random
// intervals that do not grow with the wait, so a copy that has waited long
// has the same chance at each release as one that just arrived.
//
// The holder makes the file readable and writable by the folder's group
// (0660) whatever its umask, as the program's other files there are, since
// waiters of other accounts must read it; other users get nothing. It holds
// the lock only once its flock is taken: a flock refused (a waiter examining
// the new file holds it for an instant) is tried again.
//
// Whether a lock file is abandoned (a held flock always means a live holder):
// - anything but a regular file under the name (a link, a FIFO), or a file
//   the group cannot read, is never ours: removed at once;
// - a file dated in the future was not left by a holder: abandoned;
// - a file naming no holder is abandoned once its holder would have written
//   itself in (a second or two after it was made);
// - a holder on this machine is gone when its process is gone, or when
//   nobody holds the file's flock any more;
// - a holder on another machine is asked through the flock too (on a network
//   file system with working locks, the server keeps it for a live machine
//   and drops it when the machine dies), and it is taken over only when the
//   flock is free and the file is older than kVigencia. A live holder on
//   another machine is therefore never taken over: if that machine froze
//   holding it, the copies wait up to kEspera and then say which machine and
//   which file; the teacher closes the program there, or deletes the file
//   when that machine is off.
// Removing a name needs only write access to the folder, never to the file,
// so a read-only lock file or a planted link cannot lock the class out.
// An abandoned file is removed under a second lock file, "<name>.rompe",
// held for two system calls. One ten seconds old, dated in the future or
// not a plain file (left by a killed waiter, or planted) is removed in turn;
// a folder there that cannot be removed stops the change with a message.
// Every turn of the wait sleeps and watches the deadline.
class CerrojoCarpeta {
public:
    static constexpr auto kArchivo = "Pulsaria2.lck";
    // Far beyond any real change (they hold the lock for milliseconds): only
    // a frozen or dead machine makes a copy wait this long.
    static constexpr std::chrono::milliseconds kEspera{120'000};
    // A wait longer than this is shown to the user (see AlEsperar).
    static constexpr std::chrono::milliseconds kAviso{600};
    // A lock file of another machine this old, whose flock is free, is abandoned.
    static constexpr std::chrono::milliseconds kVigencia{30'000};

    // `tipo` names the kind of change, for the hold-time measurements.
    explicit CerrojoCarpeta(const QString& carpeta, const char* tipo = "cambio",
                            std::chrono::milliseconds espera = kEspera, const char* archivo = kArchivo);
    ~CerrojoCarpeta();
    CerrojoCarpeta(const CerrojoCarpeta&) = delete;
    CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    // Why the lock could not be taken; empty when it is held.
    const QString& Error() const { return error_; }
    // True when it was not taken only because another copy holds it.
    bool Ocupado() const { return ocupado_; }
    // True when it was not taken because this account may not write in the folder.
    bool SinPermiso() const { return sinPermiso_; }

    // Called, in the waiting thread, every few milliseconds while a wait has
    // lasted longer than kAviso, and once more with `terminada` when it ends,
    // so the program can show that it is waiting. Set once at start.
    using Observador = std::function<void(std::chrono::milliseconds esperado, bool terminada)>;
    static void AlEsperar(Observador observador);

    // How long each change of this process waited for the lock and held it.
    struct Medida {
        QString tipo;
        double esperaMs = 0;
        double retencionMs = 0;  // -1: not taken
    };
    static QList<Medida> Medidas();

    // For tests: the flock(2) a new holder takes on its file (a failure can
    // be injected); nullptr puts back the system's.
    using Bloqueo = int (*)(int fd, int operacion);
    static void UsarBloqueo(Bloqueo bloqueo);

private:
    QString ruta_;
    QString tipo_;
    int fd_ = -1;
    bool ocupado_ = false;
    bool sinPermiso_ = false;
    QString error_;
    std::chrono::steady_clock::time_point inicio_, tomado_;
};
