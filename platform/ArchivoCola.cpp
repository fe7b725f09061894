/*
 * Keeps pending records in a text file that several processes edit under an exclusive flock. Every
 * operation opens and locks the file through Bloquear, works on that one descriptor and closes it
 * at the end, which drops the lock. Cargar parses everything and then rewrites, removes or keeps
 * the file; Cambiar appends lines and overwrites single sign bytes at the offsets remembered in
 * posiciones_. Between operations the device, inode and length already read are remembered, and
 * Releer compares them with the file to learn what other processes added. The offsets hold as long
 * as the inode does, because lines are not moved inside one file.
 */
#include "platform/ArchivoCola.h"

#include "platform/EscrituraSegura.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QScopeGuard>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Skipped by RecorrerLineas at offset 0 only. It has to be the first thing written to an empty
// file, because Cargar takes its absence as a sign of damage.
const QByteArray kCabecera = QByteArrayLiteral("#pulsaria2-cola 1\n");

QString Nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Why a write failed, in words a teacher understands.
QString Motivo(int codigo) {
    switch (codigo) {
    case ENOSPC: return QStringLiteral("el disco está lleno");
    case EDQUOT: return QStringLiteral("se ha agotado el espacio de disco permitido a este usuario");
    case EFBIG: return QStringLiteral("el archivo ha llegado al tamaño máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("la cuenta \"%1\" no tiene permiso para escribir en él")
            .arg(EscrituraSegura::CuentaActual());
    case EROFS: return QStringLiteral("el disco está protegido contra escritura");
    case EIO: return QStringLiteral("el disco ha dado un error de escritura");
    default: return QStringLiteral("el sistema ha dado el error número %1").arg(codigo);
    }
}

QString NoGrabado(const QString& ruta, int codigo) {
    return QStringLiteral("No se ha podido grabar el archivo \"%1\": %2.").arg(Nombre(ruta), Motivo(codigo));
}

// The first 8 hex digits of the SHA-1 of id and JSON, there to notice a torn or altered line. The
// sign stays outside the sum, so turning "+" into "-" leaves the line valid.
QByteArray Comprobacion(QByteArrayView cuerpo) {
    return QCryptographicHash::hash(cuerpo, QCryptographicHash::Sha1).toHex().left(8);
}

// The sign is byte 0, the check bytes 1 to 8, a space byte 9, and the body starts at 10: id "ab"
// with one field gives the body ab {"n":1}. The first space ends the id, so an id must hold no
// space or line break and only Latin-1 characters. JSON escapes line breaks inside strings, which
// keeps a record on one line.
QByteArray LineaDe(const ArchivoCola::Registro& r) {
    const QByteArray cuerpo = r.id.toLatin1() + ' ' + QJsonDocument(r.datos).toJson(QJsonDocument::Compact);
    return '+' + Comprobacion(cuerpo) + ' ' + cuerpo + '\n';
}

// pwrite may store less than asked, so pointer and offset advance by what was really written.
// After false, errno holds the reason for the caller's message; a write of zero bytes sets none,
// hence EIO.
bool EscribirTodo(int fd, qint64 posicion, QByteArrayView datos) {
    const char* p = datos.data();
    qint64 quedan = datos.size();
    while (quedan > 0) {
        const ssize_t n = ::pwrite(fd, p, static_cast<size_t>(quedan), static_cast<off_t>(posicion));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        posicion += n;
        quedan -= n;
    }
    return true;
}

// fdatasync also flushes a changed file size, which an append needs to be readable after a power
// loss, but leaves out the file times.
bool Sincronizar(int fd) {
    int r;
    do r = ::fdatasync(fd);
    while (r < 0 && errno == EINTR);
    return r == 0;
}

// Meeting the end of the file early is not a failure: the buffer is cut to what was read and the
// result is still true. A caller that needs the exact length has to compare sizes, as Cambiar does
// with the head of a line.
bool LeerTodo(int fd, qint64 posicion, qint64 longitud, QByteArray* datos) {
    datos->resize(longitud);
    qint64 leidos = 0;
    while (leidos < longitud) {
        const ssize_t n = ::pread(fd, datos->data() + leidos, static_cast<size_t>(longitud - leidos),
                                  static_cast<off_t>(posicion + leidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        leidos += n;
    }
    datos->truncate(leidos);
    return true;
}

// A created or removed name is stored in the folder, not in the file, so it is sure to outlast a
// power loss only once the folder is flushed. Failures are ignored because the change itself is
// already made.
void SincronizarCarpeta(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// One line of the file as read.
struct Linea {
    qint64 posicion = 0;
    bool valida = false;
    bool esperando = false;
    bool cortada = false;  // the file ends inside it
    QString id;
    QJsonObject datos;
};

// Every line of `datos` (which starts at `inicio` of the file).
template <typename F>
void RecorrerLineas(const QByteArray& datos, qint64 inicio, F&& cada) {
    qsizetype i = 0;
    if (inicio == 0 && datos.startsWith(kCabecera)) i = kCabecera.size();
    while (i < datos.size()) {
        const qsizetype fin = datos.indexOf('\n', i);
        const QByteArrayView linea(datos.constData() + i, (fin < 0 ? datos.size() : fin) - i);
        Linea l;
        l.posicion = inicio + i;
        // Moved on before the empty-line test, since its continue would otherwise read the same
        // position forever.
        i = fin < 0 ? datos.size() : fin + 1;
        if (linea.isEmpty()) continue;  // the end put before a line appended after a cut one
        // A last line cut at its end only is still read (its check says
        // whether it is whole), but the file is not as it was written.
        l.cortada = fin < 0;
        // The length test comes first because it guards the fixed indexes: 10 bytes of sign, check
        // and spaces, then at least 2 of body. Below, espacio > 0 refuses an empty id.
        if (linea.size() > 11 && (linea[0] == '+' || linea[0] == '-') && linea[9] == ' ') {
            const QByteArrayView cuerpo = linea.sliced(10);
            const qsizetype espacio = cuerpo.indexOf(' ');
            if (espacio > 0 && Comprobacion(cuerpo) == linea.sliced(1, 8)) {
                QJsonParseError error;
                const QJsonDocument doc =
                    QJsonDocument::fromJson(cuerpo.sliced(espacio + 1).toByteArray(), &error);
                if (error.error == QJsonParseError::NoError && doc.isObject()) {
                    l.valida = true;
                    l.esperando = linea[0] == '+';
                    l.id = QString::fromLatin1(cuerpo.first(espacio));
                    l.datos = doc.object();
                }
            }
        }
        // Lines that fail are passed on too, so that callers can count damage. Their id and datos
        // are empty; only posicion and cortada tell anything.
        cada(l);
    }
}

}  // namespace

ArchivoCola::ArchivoCola(QString ruta, qint64 maximo) : ruta_(std::move(ruta)), maximo_(maximo) {}

// Id128 gives 32 hex digits without braces or hyphens, so the id has no space and passes through
// Latin-1 unchanged.
QString ArchivoCola::NuevoId() { return QUuid::createUuid().toString(QUuid::Id128); }

// Returns a locked descriptor that the caller must close, -2 without an error text when the file
// is missing and crear is false, or -1 with *error set. The time limit is fixed once, before the
// loop, so starting over on a replaced file does not extend the wait.
int ArchivoCola::Bloquear(bool crear, QString* error) {
    const QByteArray nombre = QFile::encodeName(ruta_);
    if (crear) QDir().mkpath(QFileInfo(ruta_).absolutePath());
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    for (;;) {
        // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps the open from
        // waiting on a special file. Mode 0600 leaves a new file to its owner alone.
        const int fd = ::open(nombre.constData(),
                              O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (crear ? O_CREAT : 0), 0600);
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOENT && !crear) return -2;
            if (errno == ELOOP || errno == ENXIO || errno == EISDIR)
                *error = EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::NoRegular, ruta_);
            else
                *error = NoGrabado(ruta_, errno);
            return -1;
        }
        struct stat abierto {};
        if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode)) {
            ::close(fd);
            *error = EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::NoRegular, ruta_);
            return -1;
        }
        // The lock belongs to this open descriptor, not to the process, so two queues inside one
        // program exclude each other as well. It is polled every 5 ms because a blocking flock has
        // no time limit.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                *error = NoGrabado(ruta_, errno);
                ::close(fd);
                return -1;
            }
            if (std::chrono::steady_clock::now() > limite) {
                ::close(fd);
                *error = QStringLiteral("El archivo \"%1\" lo tiene ocupado otra copia del programa abierta en esta "
                                        "cuenta desde hace demasiado tiempo.")
                             .arg(Nombre(ruta_));
                return -1;
            }
            QThread::msleep(5);
        }
        // Another copy may have removed or replaced the file before we held it.
        struct stat ahora {};
        // The path must still lead to the inode that was locked. If one copy unlinks the file
        // while another waits for it, the second gets the lock on a file without a name, and
        // whatever it appended would vanish on close; so it closes and opens again.
        if (::lstat(nombre.constData(), &ahora) == 0 && ahora.st_dev == abierto.st_dev &&
            ahora.st_ino == abierto.st_ino)
            return fd;
        ::close(fd);
    }
}

void ArchivoCola::Analizar(const QByteArray& datos, qint64 inicio, bool todo) {
    if (todo) {
        esperando_ = 0;
        danado_ = false;
    }
    QHash<QString, qint64> halladas;
    RecorrerLineas(datos, inicio, [&](const Linea& l) {
        if (l.cortada) danado_ = true;
        if (!l.valida) {
            danado_ = true;
            return;
        }
        if (!l.esperando) return;
        ++esperando_;
        if (posiciones_.contains(l.id)) halladas.insert(l.id, l.posicion);
    });
    if (todo) posiciones_ = halladas;  // records of this queue taken out by another copy are gone
    else posiciones_.insert(halladas);
}

// Needs the lock held. If the same inode grew from 900 to 1200 bytes, only the 300 new ones are
// parsed; another inode, a shorter file or a leido_ of -1 means reading from 0 and counting
// afresh.
bool ArchivoCola::Releer(int fd, QString* error) {
    struct stat estado {};
    if (::fstat(fd, &estado) != 0) {
        *error = EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::Error, ruta_);
        return false;
    }
    const bool otro = estado.st_dev != dispositivo_ || estado.st_ino != inodo_ || estado.st_size < leido_ || leido_ < 0;
    const qint64 desde = otro ? 0 : leido_;
    // An unchanged size means nothing was appended. Signs that other copies turned to "-" further
    // up go unnoticed here, so esperando_ may be too high; setting leido_ to -1 first forces a
    // true count.
    if (estado.st_size == desde && !otro) return true;
    if (estado.st_size > maximo_) {
        // Not this program's: never counted as empty, never removed.
        danado_ = true;
        esperando_ = 1;
    } else {
        QByteArray datos;
        if (!LeerTodo(fd, desde, estado.st_size - desde, &datos)) {
            *error = EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::Error, ruta_);
            return false;
        }
        Analizar(datos, desde, otro);
    }
    // Noted only after a successful read, so that a failed one starts from the same point next
    // time.
    dispositivo_ = estado.st_dev;
    inodo_ = estado.st_ino;
    leido_ = estado.st_size;
    return true;
}

// One hold of the lock covers all the steps: parse every line, offer each waiting record to tomar,
// give a damaged file a second name, then rewrite, remove or keep the file. A missing file or an
// empty path is a success with nothing in *carga.
bool ArchivoCola::Cargar(const std::function<bool(Registro&)>& tomar, Carga* carga, QString* error) {
    *carga = {};
    posiciones_.clear();
    // Stays at -1 on the early returns below, which makes the next Releer read the whole file.
    leido_ = -1;
    if (ruta_.isEmpty()) return true;
    const int fd = Bloquear(false, error);
    // Whatever an interrupted rewrite left beside the file: no copy rewrites
    // it without holding it, and none can while it is missing.
    if (fd != -1) (void)EscrituraSegura::BorrarTemporales(ruta_);
    if (fd == -2) return true;
    if (fd < 0) return false;
    const auto cerrar = qScopeGuard([fd] { ::close(fd); });

    struct stat estado {};
    QByteArray datos;
    bool danado = false;
    if (::fstat(fd, &estado) != 0 || (estado.st_size <= maximo_ && !LeerTodo(fd, 0, estado.st_size, &datos))) {
        *error = EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::Error, ruta_);
        return false;
    }
    if (estado.st_size > maximo_) {
        // An oversized file is not read: datos stays empty, and the single lost line stands for
        // the whole content.
        danado = true;
        carga->perdidos = 1;
    }

    // Every waiting record, oldest first; the first of an id counts.
    struct Leido {
        Registro registro;
        bool tomado = false;
    };
    QList<Leido> leidos;
    QSet<QString> vistos;
    bool sobran = false;  // records taken out, repeated, or the older format
    if (datos.trimmed().startsWith('[')) {
        // The older format: the whole list rewritten at each change.
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(datos, &e);
        if (e.error == QJsonParseError::NoError && doc.isArray()) {
            // Each item gets a new id, and one that is not an object becomes an empty object.
            // datos is then emptied, or the line parser below would take the JSON text for damaged
            // lines; if the array does not parse, that is just what happens.
            for (const QJsonValue& v : doc.array()) leidos.append(Leido{{NuevoId(), v.toObject()}, false});
            sobran = true;
            datos.clear();
        }
    }
    RecorrerLineas(datos, 0, [&](const Linea& l) {
        if (l.cortada) danado = true;
        if (!l.valida) {
            danado = true;
            ++carga->perdidos;
        } else if (!l.esperando || vistos.contains(l.id)) {
            // Finished and repeated lines only call for a rewrite; unlike damage they need no copy
            // kept aside.
            sobran = true;
        } else {
            vistos.insert(l.id);
            leidos.append(Leido{{l.id, l.datos}, false});
        }
    });
    // Lines that are all valid but lack the header count as damage too.
    if (!datos.isEmpty() && !datos.startsWith(kCabecera) && !danado && !sobran) danado = true;

    bool cambiado = false;
    for (Leido& l : leidos) {
        // tomar gets a reference and may edit the data, so a copy is kept to compare. A changed
        // record is written back even when it is not taken.
        const QJsonObject antes = l.registro.datos;
        l.tomado = tomar(l.registro);
        cambiado = cambiado || l.registro.datos != antes;
        if (l.tomado) carga->registros.append(l.registro);
    }

    bool correcto = true;
    if (danado) {
        // Kept beside under a name of its own, exactly as it was.
        const QString base = ruta_ + QStringLiteral(".danado-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString apartado = base;
        // A second damaged file within the same second gets "-2", the next "-3". isSymLink is
        // asked as well because exists follows links and reports a dangling one as absent.
        for (int n = 2; QFileInfo::exists(apartado) || QFileInfo(apartado).isSymLink(); ++n)
            apartado = base + QStringLiteral("-%1").arg(n);
        // A hard link copies nothing: it gives the same inode a second name, and replacing or
        // unlinking ruta_ afterwards leaves the content reachable under that name.
        if (::link(QFile::encodeName(ruta_).constData(), QFile::encodeName(apartado).constData()) != 0) {
            *error = QStringLiteral("El archivo \"%1\" está dañado y no se ha podido guardar aparte como \"%2\" (%3); "
                                    "no se ha modificado.")
                         .arg(Nombre(ruta_), Nombre(apartado), Motivo(errno));
            correcto = false;
        } else {
            carga->apartado = apartado;
        }
    }

    // An undamaged file in which nothing waits comes here too, and ends in the unlink below
    // instead of a rewrite.
    if ((danado && correcto) || sobran || cambiado || (leidos.isEmpty() && !danado)) {
        // Rewritten whole, still held: what waits (the records of other
        // copies too), nothing else.
        QByteArray nuevo = kCabecera;
        QList<qint64> posiciones;
        for (const Leido& l : leidos) {
            // Noted before the line is added, so it is where the line's sign will be: 18 for the
            // first record, the length of the header.
            posiciones.append(nuevo.size());
            nuevo += LineaDe(l.registro);
        }
        QString fallo;
        if (leidos.isEmpty()) {
            if (::unlink(QFile::encodeName(ruta_).constData()) != 0 && errno != ENOENT) {
                *error = QStringLiteral("No se puede borrar el archivo \"%1\".").arg(Nombre(ruta_));
                return false;
            }
            SincronizarCarpeta(ruta_);
            return correcto;
        }
        if (!EscrituraSegura::Reemplazar(ruta_, nuevo, &fallo, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            *error = fallo;
            return false;
        }
        struct stat escrito {};
        if (::lstat(QFile::encodeName(ruta_).constData(), &escrito) == 0) {
            dispositivo_ = escrito.st_dev;
            inodo_ = escrito.st_ino;
            // The length written, not the one on disk now: once the new file is in place another
            // copy can lock it and append, and Releer must still see those lines as new.
            leido_ = nuevo.size();
            esperando_ = int(leidos.size());
            danado_ = false;
            for (int i = 0; i < leidos.size(); ++i)
                if (leidos[i].tomado) posiciones_.insert(leidos[i].registro.id, posiciones[i]);
        }
        return correcto;
    }

    // Kept as it is: where this queue's records are.
    dispositivo_ = estado.st_dev;
    inodo_ = estado.st_ino;
    // When less was read than the file holds, as with an oversized one, -1 makes the next Releer
    // start over.
    leido_ = datos.size() == estado.st_size ? estado.st_size : -1;
    esperando_ = int(leidos.size()) + (danado ? 1 : 0);
    danado_ = danado;
    const QSet<QString> tomados = [&] {
        QSet<QString> t;
        for (const Registro& r : carga->registros) t.insert(r.id);
        return t;
    }();
    // A second pass over the same bytes, now that the taken ids are known, to find their offsets.
    // The first waiting line of an id wins, as in the first pass.
    RecorrerLineas(datos, 0, [&](const Linea& l) {
        if (l.valida && l.esperando && tomados.contains(l.id) && !posiciones_.contains(l.id))
            posiciones_.insert(l.id, l.posicion);
    });
    return correcto;
}

// New records are written and flushed before old ones are marked, so an interruption between the
// two leaves both in the file rather than neither. An empty path gives false and leaves *error
// untouched.
bool ArchivoCola::Cambiar(const QList<Registro>& anadir, const QStringList& quitar, bool nadaMas, QString* error) {
    if (ruta_.isEmpty()) return false;
    // Kept until marked in the file, whatever fails before.
    porQuitar_ += quitar;
    const int fd = Bloquear(!anadir.isEmpty(), error);
    if (fd == -2) {
        // With no file and nothing to add, whatever had to be taken out is already gone, so the
        // pending removals are fulfilled.
        for (const QString& id : std::as_const(porQuitar_)) posiciones_.remove(id);
        porQuitar_.clear();
        return true;
    }
    if (fd < 0) return false;
    const auto cerrar = qScopeGuard([fd] { ::close(fd); });
    // Has to come before any write: it moves leido_ to the real end of the file, where the new
    // lines go.
    if (!Releer(fd, error)) return false;

    if (!anadir.isEmpty()) {
        const qint64 tamano = leido_;
        QByteArray bytes;
        if (tamano == 0) {
            bytes = kCabecera;
        } else {
            // A line cut short by a crash keeps to itself.
            char ultimo = '\n';
            if (::pread(fd, &ultimo, 1, static_cast<off_t>(tamano - 1)) == 1 && ultimo != '\n') bytes = "\n";
        }
        QList<qint64> posiciones;
        for (const Registro& r : anadir) {
            // The old end plus what bytes already holds, header or separating newline included. In
            // a file of 900 bytes with a cut last line, the first new record starts at 901.
            posiciones.append(tamano + bytes.size());
            bytes += LineaDe(r);
        }
        if (!EscribirTodo(fd, tamano, bytes) || !Sincronizar(fd)) {
            // Saved first, because the truncation and flush below may overwrite errno.
            const int codigo = errno;
            // Nothing half-written stays: the file is cut back.
            int r;
            do r = ::ftruncate(fd, static_cast<off_t>(tamano));
            while (r < 0 && errno == EINTR);
            (void)Sincronizar(fd);
            if (tamano == 0) ::unlink(QFile::encodeName(ruta_).constData());
            *error = NoGrabado(ruta_, codigo);
            // Makes the next Releer look at the whole file instead of relying on the cut having
            // worked. The removals stay in porQuitar_ for the next change.
            leido_ = -1;
            return false;
        }
        sinSincronizar_ = false;  // the marks before went with it
        if (tamano == 0) SincronizarCarpeta(ruta_);
        for (int i = 0; i < anadir.size(); ++i) posiciones_.insert(anadir[i].id, posiciones[i]);
        esperando_ += int(anadir.size());
        leido_ = tamano + bytes.size();
    }

    bool marcado = false;
    // The list is emptied up front and gets back only the ids whose mark could not be written.
    const QStringList todos = porQuitar_;
    porQuitar_.clear();
    for (const QString& id : todos) {
        const auto donde = posiciones_.constFind(id);
        // Without a known offset there is nothing to mark, so the id is dropped rather than kept
        // for another try.
        if (donde == posiciones_.cend()) continue;
        const qint64 posicion = *donde;
        posiciones_.erase(donde);
        const QByteArray esperado = id.toLatin1();
        QByteArray cabeza;
        // For an id from NuevoId this reads 10 + 32 + 1 = 43 bytes. Comparing sign and id first
        // keeps an outdated offset from overwriting a byte of some other line.
        if (!LeerTodo(fd, posicion, 10 + esperado.size() + 1, &cabeza) || cabeza.size() != 10 + esperado.size() + 1 ||
            cabeza[0] != '+' || cabeza.sliced(10, esperado.size()) != esperado)
            continue;  // already taken out, or not there any more
        // One byte over the "+": no line moves, every other offset holds, and the check still
        // fits.
        if (!EscribirTodo(fd, posicion, "-")) {
            // Tried again with the next change.
            *error = NoGrabado(ruta_, errno);
            posiciones_.insert(id, posicion);
            porQuitar_.append(id);
            continue;
        }
        --esperando_;
        marcado = true;
    }
    // A mark not yet on the disk when the power goes only sends a result
    // again, which its unique mark keeps from being stored twice: marks are
    // flushed by a change half a second after the last flush, or when this
    // queue is left empty, not one flush each (2,000 of them held a start).
    const auto ahora = std::chrono::steady_clock::now();
    if (marcado) sinSincronizar_ = true;
    // Changes 200 and 400 ms after the last flush only leave the flag set; one at 600 ms flushes
    // the marks of all three, as fdatasync covers the whole file.
    if (sinSincronizar_ && (nadaMas || ahora - sincronizado_ >= std::chrono::milliseconds(500))) {
        if (!Sincronizar(fd)) {
            *error = NoGrabado(ruta_, errno);
            return false;
        }
        sinSincronizar_ = false;
        sincronizado_ = ahora;
    }
    if (!porQuitar_.isEmpty()) return false;
    if (nadaMas && esperando_ > 0 && !danado_) {
        // Another copy may have taken out its records: count them all again.
        leido_ = -1;
        if (!Releer(fd, error)) return false;
    }
    if (esperando_ <= 0 && !danado_) {
        // Nothing waits any more: the file goes, still held.
        if (::unlink(QFile::encodeName(ruta_).constData()) == 0) SincronizarCarpeta(ruta_);
        leido_ = -1;
        posiciones_.clear();
    }
    return true;
}
