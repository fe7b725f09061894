#include "registry/CerrojoCarpeta.h"

#include "platform/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Reloj = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A holder makes its file and flocks it within microseconds; a file of this
// machine younger than this whose flock is free may be one on its way.
constexpr std::time_t kGraciaSegundos = 2;
// The breaker file is held for two system calls: older than this, it was left.
constexpr std::time_t kRompeSegundos = 10;
// How often, a millisecond apart, a new holder asks again for its file's
// flock while a waiter examining the file holds it for an instant.
constexpr int kIntentosBloqueo = 50;
// The mode of the lock file: the folder's group reads it (a waiter of
// another account must judge it) and nobody else, whatever the umask.
constexpr mode_t kModo = 0660;

std::atomic<CerrojoCarpeta::Bloqueo> bloqueo{nullptr};

QMutex& Guardia() {
    static QMutex guardia;
    return guardia;
}
CerrojoCarpeta::Observador& ObservadorActual() {
    static CerrojoCarpeta::Observador observador;
    return observador;
}
QList<CerrojoCarpeta::Medida>& MedidasActuales() {
    static QList<CerrojoCarpeta::Medida> medidas;
    return medidas;
}

QString Nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QString Cuenta() { return EscrituraSegura::CuentaActual(); }

const QString& Maquina() {
    static const QString maquina = QSysInfo::machineHostName();
    return maquina;
}

// What a holder writes into the lock file: the first lines as QLockFile
// writes them (an older copy of the program reads them), then the account.
QByteArray Contenido() {
    static const QByteArray maquina = "\nPulsaria2\n" + Maquina().toUtf8() + "\n" + QSysInfo::machineUniqueId() +
                                      "\n" + QSysInfo::bootUniqueId() + "\n";
    return QByteArray::number(qint64(::getpid())) + maquina + Cuenta().toUtf8() + "\n";
}

int Abrir(const QByteArray& ruta, int banderas, mode_t modo = 0) {
    int fd;
    do fd = ::open(ruta.constData(), banderas | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, modo);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// What the lock file says of its holder (see Contenido).
struct Ocupante {
    qint64 pid = 0;
    QString maquina;
    QString cuenta;
    std::time_t modificado = 0;
};

Ocupante LeerOcupante(int fd, const struct stat& estado) {
    Ocupante o;
    o.modificado = estado.st_mtime;
    char texto[512];
    const ssize_t n = ::pread(fd, texto, sizeof texto, 0);
    if (n <= 0) return o;
    const QList<QByteArray> lineas = QByteArray(texto, n).split('\n');
    o.pid = lineas.value(0).toLongLong();
    o.maquina = QString::fromUtf8(lineas.value(2));
    o.cuenta = QString::fromUtf8(lineas.value(5));
    return o;
}

bool ProcesoVivo(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

enum class Estado { Libre, Vivo, Abandonado, Extrano };

struct Examen {
    Estado estado = Estado::Libre;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    Ocupante ocupante;
};

// Whether the lock file found under `ruta` belongs to a live holder.
Examen Examinar(const QByteArray& ruta) {
    Examen e;
    struct stat nombre {};
    if (::lstat(ruta.constData(), &nombre) != 0) return e;  // released meanwhile
    e.dispositivo = nombre.st_dev;
    e.nodo = nombre.st_ino;
    e.ocupante.modificado = nombre.st_mtime;
    if (S_ISDIR(nombre.st_mode)) {
        e.estado = Estado::Extrano;
        return e;
    }
    e.estado = Estado::Abandonado;
    if (!S_ISREG(nombre.st_mode)) return e;  // a link or a FIFO: never ours
    const int fd = Abrir(ruta, O_RDONLY);
    if (fd < 0) {
        // Ours are readable by the whole group; gone meanwhile is free.
        if (errno == ENOENT) e.estado = Estado::Libre;
        return e;
    }
    struct stat abierto {};
    if (::fstat(fd, &abierto) != 0 || abierto.st_dev != nombre.st_dev || abierto.st_ino != nombre.st_ino) {
        ::close(fd);
        e.estado = Estado::Libre;  // replaced meanwhile: look again
        return e;
    }
    e.ocupante = LeerOcupante(fd, abierto);
    // A shared flock is refused while the holder keeps its exclusive one.
    const bool retenido = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (retenido) {
        e.estado = Estado::Vivo;
        return e;
    }
    const std::time_t edad = std::time(nullptr) - abierto.st_mtime;
    // No holder makes a file dated in the future (a live one that meets a
    // clock set back keeps its flock, seen above): planted, never waited for.
    if (edad < 0) return e;
    if (e.ocupante.pid <= 0 || e.ocupante.maquina.isEmpty()) {
        // A holder writes itself in right after making the file: one that
        // names nobody after that is not a holder's.
        if (edad < kGraciaSegundos) e.estado = Estado::Vivo;
        return e;
    }
    if (e.ocupante.maquina == Maquina()) {
        // This machine's flocks are reliable: a free one is a holder gone,
        // unless the file is so new that its holder may not have taken it yet.
        if (ProcesoVivo(e.ocupante.pid) && edad < kGraciaSegundos) e.estado = Estado::Vivo;
        return e;
    }
    // Another machine: a file system without working locks answers every
    // flock, so the file's age decides as well.
    if (edad < std::time_t(CerrojoCarpeta::kVigencia.count() / 1000)) e.estado = Estado::Vivo;
    return e;
}

enum class Rotura {
    Hecha,    // removed, or replaced meanwhile: look again at once
    Esperar,  // another waiter is removing it: look again after a pause
    Carpeta,  // a folder that cannot be removed holds the breaker's name
    Fallo,    // the folder refuses the removal (errno set)
};

// Removes the abandoned lock file examined as `e`, unless it was replaced
// meanwhile. Two waiters removing at once could otherwise delete the new
// lock of the first: the removal itself runs under a tiny lock of its own.
Rotura Romper(const QByteArray& ruta, const Examen& e) {
    const QByteArray rompe = ruta + ".rompe";
    const int fd = Abrir(rompe, O_WRONLY | O_CREAT | O_EXCL, kModo);
    if (fd < 0) {
        if (errno != EEXIST) return Rotura::Fallo;
        // Another waiter holds it for two system calls. One older than that,
        // dated in the future or not a plain file was left by a waiter
        // killed in between, or planted: removed, then looked at again.
        struct stat estado {};
        if (::lstat(rompe.constData(), &estado) != 0) return Rotura::Esperar;
        if (S_ISDIR(estado.st_mode))
            return ::rmdir(rompe.constData()) == 0 || errno == ENOENT ? Rotura::Esperar : Rotura::Carpeta;
        const std::time_t edad = std::time(nullptr) - estado.st_mtime;
        if (!S_ISREG(estado.st_mode) || edad < 0 || edad > kRompeSegundos) ::unlink(rompe.constData());
        return Rotura::Esperar;
    }
    ::close(fd);
    Rotura hecha = Rotura::Hecha;
    struct stat ahora {};
    if (::lstat(ruta.constData(), &ahora) == 0 && ahora.st_dev == e.dispositivo && ahora.st_ino == e.nodo &&
        ::unlink(ruta.constData()) != 0 && errno != ENOENT)
        hecha = Rotura::Fallo;
    const int codigo = errno;
    ::unlink(rompe.constData());
    errno = codigo;
    return hecha;
}

// Takes the flock of the file this holder has just made. A waiter examining
// the file holds a shared flock on it for an instant, so a refusal is asked
// again, a millisecond apart. False when it stays refused. A file system
// that keeps no flocks at all refuses the waiters' too, and they judge the
// file by its age: the file alone holds the lock there, as it always did.
bool Bloquear(int fd) {
    const CerrojoCarpeta::Bloqueo propio = bloqueo.load();
    for (int intento = 0; intento < kIntentosBloqueo; ++intento) {
        if ((propio ? propio : ::flock)(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return false;
}

// Removes the file this holder made, unless the name holds another by now.
void QuitarPropio(const QByteArray& ruta, int fd) {
    struct stat propio {}, nombre {};
    if (::fstat(fd, &propio) == 0 && ::lstat(ruta.constData(), &nombre) == 0 && propio.st_dev == nombre.st_dev &&
        propio.st_ino == nombre.st_ino)
        ::unlink(ruta.constData());
    ::close(fd);
}

QString TextoSinPermiso(const QString& carpeta) {
    return QStringLiteral("No se puede grabar en la carpeta de trabajo «%1»: la cuenta «%2» no tiene permiso "
                          "para escribir en ella. No se ha grabado nada.")
        .arg(Nombre(carpeta), Cuenta());
}

QString TextoRetenido(const QString& ruta, const Ocupante& o) {
    const qint64 segundos = std::time(nullptr) - o.modificado;
    QString quien;
    if (o.maquina.isEmpty()) quien = QStringLiteral("otra copia del programa");
    else if (o.maquina == Maquina())
        quien = QStringLiteral("otra copia del programa en este equipo (proceso %1%2)")
                    .arg(o.pid)
                    .arg(o.cuenta.isEmpty() ? QString() : QStringLiteral(", cuenta «%1»").arg(o.cuenta));
    else
        quien = QStringLiteral("la copia del programa del equipo «%1»%2")
                    .arg(o.maquina, o.cuenta.isEmpty() ? QString() : QStringLiteral(" (cuenta «%1»)").arg(o.cuenta));
    const QString desde = o.modificado > 0 && segundos >= 0 ? QStringLiteral(" desde hace %1 segundos, mucho más de lo que tarda "
                                                            "cualquier cambio").arg(segundos)
                                           : QString();
    // What has to be done, said to whoever reads it on behalf of the class:
    // the student's window adds the one thing the student does.
    QString remedio;
    if (o.maquina.isEmpty())
        remedio = QStringLiteral("Si ninguna copia del programa está grabando, hay que borrar el archivo «%1».")
                      .arg(Nombre(ruta));
    else if (o.maquina == Maquina())
        remedio = QStringLiteral("Hay que cerrar esa otra copia del programa; si ya no está abierta, hay que borrar el "
                                 "archivo «%1».")
                      .arg(Nombre(ruta));
    else
        remedio = QStringLiteral("Hay que cerrar el programa en el equipo «%1»; si ese equipo está apagado o ya no "
                                 "tiene el programa abierto, hay que borrar el archivo «%2».")
                      .arg(o.maquina, Nombre(ruta));
    return QStringLiteral("No se ha grabado nada: %1 tiene ocupada la carpeta de trabajo%2. ").arg(quien, desde) +
           remedio;
}

void Anotar(const QString& tipo, double espera, double retencion) {
    const QMutexLocker cerrado(&Guardia());
    QList<CerrojoCarpeta::Medida>& medidas = MedidasActuales();
    if (medidas.size() >= 100'000) medidas.remove(0, 50'000);  // a long day's run keeps the recent ones
    medidas.append({tipo, espera, retencion});
}

double Ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

void CerrojoCarpeta::UsarBloqueo(Bloqueo nuevo) { bloqueo.store(nuevo); }

void CerrojoCarpeta::AlEsperar(Observador observador) {
    const QMutexLocker cerrado(&Guardia());
    ObservadorActual() = std::move(observador);
}

QList<CerrojoCarpeta::Medida> CerrojoCarpeta::Medidas() {
    const QMutexLocker cerrado(&Guardia());
    return MedidasActuales();
}

CerrojoCarpeta::CerrojoCarpeta(const QString& carpeta, const char* tipo, milliseconds espera, const char* archivo)
    : ruta_(QDir(carpeta).filePath(QString::fromLatin1(archivo))), tipo_(QString::fromLatin1(tipo)) {
    inicio_ = Reloj::now();
    const QByteArray ruta = QFile::encodeName(ruta_);
    const Reloj::time_point limite = inicio_ + espera;
    std::minstd_rand azar(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(inicio_.time_since_epoch().count()));
    Observador observador;
    {
        const QMutexLocker cerrado(&Guardia());
        observador = ObservadorActual();
    }
    bool avisado = false;
    bool rotoAhora = false;  // the last look removed an abandoned file
    Examen ultimo;
    // False when the deadline has passed; otherwise a short random pause.
    const auto esperar = [&] {
        const Reloj::time_point ahora = Reloj::now();
        if (ahora >= limite) {
            ocupado_ = true;
            error_ = TextoRetenido(ruta_, ultimo.ocupante);
            return false;
        }
        if (observador && ahora - inicio_ >= kAviso) {
            avisado = true;
            observador(std::chrono::duration_cast<milliseconds>(ahora - inicio_), false);
        }
        const auto pausa = std::min<Reloj::duration>(milliseconds(2 + azar() % 9), limite - ahora);
        std::this_thread::sleep_for(pausa);
        return true;
    };
    // Every turn that neither takes the lock nor fails checks the deadline and
    // pauses, but for one look at once after removing an abandoned file.
    for (;;) {
        const int fd = Abrir(ruta, O_RDWR | O_CREAT | O_EXCL, kModo);
        if (fd >= 0) {
            (void)::fchmod(fd, kModo);  // exactly the group's mode, whatever the umask
            if (!Bloquear(fd)) {
                // Never held without the flock: the file goes, and the next
                // turn makes another.
                QuitarPropio(ruta, fd);
                rotoAhora = false;
                if (!esperar()) break;
                continue;
            }
            const QByteArray quien = Contenido();
            if (::pwrite(fd, quien.constData(), static_cast<size_t>(quien.size()), 0) != quien.size()) {
                ::unlink(ruta.constData());
                ::close(fd);
                error_ = QStringLiteral("No se ha grabado nada: no se puede crear el archivo «%1», que evita que dos "
                                        "copias del programa graben a la vez. Puede que el disco esté lleno o "
                                        "protegido contra escritura.")
                             .arg(Nombre(ruta_));
                break;
            }
            fd_ = fd;
            tomado_ = Reloj::now();
            break;
        }
        const int codigo = errno;
        if (codigo == EACCES || codigo == EPERM) {
            sinPermiso_ = true;
            error_ = TextoSinPermiso(carpeta);
            break;
        }
        if (codigo != EEXIST) {
            error_ = QStringLiteral("No se ha grabado nada: no se puede crear el archivo «%1», que evita que dos "
                                    "copias del programa graben a la vez. Puede que el disco esté lleno o protegido "
                                    "contra escritura.")
                         .arg(Nombre(ruta_));
            break;
        }
        const Examen e = Examinar(ruta);
        if (e.estado == Estado::Extrano) {
            error_ = QStringLiteral("No se ha grabado nada: en la carpeta de trabajo hay una carpeta llamada «%1», "
                                    "que ocupa el nombre del archivo que evita que dos copias del programa graben a "
                                    "la vez. Hay que quitar esa carpeta.")
                         .arg(Nombre(ruta_));
            break;
        }
        if (e.estado == Estado::Abandonado) {
            const Rotura rotura = Romper(ruta, e);
            if (rotura == Rotura::Carpeta) {
                error_ = QStringLiteral("No se ha grabado nada: en la carpeta de trabajo hay una carpeta llamada "
                                        "«%1.rompe», que ocupa el nombre de un archivo que usa el programa. Hay que "
                                        "quitar esa carpeta.")
                             .arg(Nombre(ruta_));
                break;
            }
            if (rotura == Rotura::Fallo) {
                sinPermiso_ = errno == EACCES || errno == EPERM;
                error_ = (errno == EACCES || errno == EPERM) ? TextoSinPermiso(carpeta)
                                                             : QStringLiteral("No se ha grabado nada: no se puede "
                                                                              "quitar el archivo «%1», que dejó una "
                                                                              "copia del programa que ya no está "
                                                                              "abierta. Hay que borrarlo.")
                                                                   .arg(Nombre(ruta_));
                break;
            }
            if (rotura == Rotura::Hecha && !rotoAhora) {
                rotoAhora = true;
                continue;
            }
        }
        rotoAhora = false;
        if (e.estado == Estado::Vivo) ultimo = e;
        if (!esperar()) break;
    }
    if (avisado) observador(std::chrono::duration_cast<milliseconds>(Reloj::now() - inicio_), true);
    if (fd_ < 0) Anotar(tipo_, Ms(Reloj::now() - inicio_), -1);
}

CerrojoCarpeta::~CerrojoCarpeta() {
    if (fd_ < 0) return;
    // The name goes first: a waiter that opened the file meanwhile sees its
    // flock free only once the name is gone, and then looks again.
    ::unlink(QFile::encodeName(ruta_).constData());
    ::close(fd_);
    const Reloj::time_point fin = Reloj::now();
    Anotar(tipo_, Ms(tomado_ - inicio_), Ms(fin - tomado_));
}
