/*
 * Writes, replaces, trims and reads plain files through direct system calls, so that the errno of
 * the step that failed can be turned into a message. Data files opened by name go through Abrir,
 * are held by a Descriptor and are checked with fstat before any byte moves. Writers then run
 * EscribirTodo, Sincronizar and an explicit close, and give a failure's code to Fallar, or call
 * NoRegular. Readers return a Lectura value, which ExplicarLectura puts into words. Reemplazar and
 * BorrarTemporales share one pattern of temporary names and must change together.
 */
#include "platform/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <dirent.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EscrituraSegura {

namespace {

QString Nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// Why a write failed, in words a teacher understands.
QString Motivo(int codigo) {
    // Each phrase follows the colon in Fallar's sentence, which adds the full stop, so it starts
    // in lower case and has no stop of its own.
    switch (codigo) {
    case ENOSPC:
        return QStringLiteral("el disco está lleno");
    case EDQUOT:
        return QStringLiteral("se ha agotado el espacio de disco permitido a este usuario");
    case EFBIG:
        return QStringLiteral("el archivo ha llegado al tamaño máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("la cuenta \"%1\" no tiene permiso para escribir en él").arg(CuentaActual());
    case EROFS:
        return QStringLiteral("el disco está protegido contra escritura");
    case EIO:
        return QStringLiteral("el disco ha dado un error de escritura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("no existe la carpeta donde debe estar");
    default:
        return QStringLiteral("el sistema ha dado el error número %1").arg(codigo);
    }
}

// Takes the code as an argument because errno may change during the clean-up that callers do
// first. Both texts go into one arg call, so a "%2" inside the path is not taken for a
// placeholder. A null error means the caller wants no message.
void Fallar(QString* error, const QString& ruta, int codigo) {
    if (error)
        *error = QStringLiteral("No se ha podido grabar el archivo \"%1\": %2.")
                     .arg(Nombre(ruta), Motivo(codigo));
}

void NoRegular(QString* error, const QString& ruta) {
    if (error)
        *error = QStringLiteral("No se ha podido grabar el archivo \"%1\": no es un archivo normal. Quítalo de la "
                                "carpeta de trabajo o recupéralo de una copia de seguridad.")
                     .arg(Nombre(ruta));
}

// Closes the descriptor, keeping the first error seen.
class Descriptor {
public:
    // Owns one descriptor, with -1 for none. Copying is deleted because two owners would close the
    // same number twice, and by then it could belong to another open file.
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    void soltar() { fd_ = -1; }
    bool valido() const { return fd_ >= 0; }
    // False when close reports a delayed write error.
    bool cerrar() {
        // The field is cleared before closing, so the destructor does not close the number again,
        // even after a failure. Calling this with nothing open counts as success.
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// A file is never opened through a symbolic link (ELOOP): in a folder the
// whole group can write, one could send a write to a file of whoever runs the
// program. The working folder itself may be a link.
int Abrir(const QByteArray& ruta, int banderas, mode_t modo = 0) {
    // O_NOFOLLOW judges just the last part of the path. SincronizarCarpeta passes O_DIRECTORY,
    // which is why a linked folder still opens.
    if (!(banderas & O_DIRECTORY)) banderas |= O_NOFOLLOW;
    int fd;
    // O_NONBLOCK makes a FIFO with no reader fail with ENXIO when opened for writing instead of
    // waiting for one. O_CLOEXEC keeps the descriptor out of programs started later.
    do fd = ::open(ruta.constData(), banderas | O_CLOEXEC | O_NONBLOCK, modo);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Every byte, retrying short writes; false with errno set otherwise.
bool EscribirTodo(int fd, qint64 posicion, const QByteArray& datos) {
    const char* p = datos.constData();
    qint64 quedan = datos.size();
    while (quedan > 0) {
        // The position is passed on each call, so the descriptor's own offset is not used. If 60
        // of 100 bytes are written at 40, the next turn writes the other 40 at 100.
        const ssize_t escritos = ::pwrite(fd, p, static_cast<size_t>(quedan), static_cast<off_t>(posicion));
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A call that writes nothing sets no errno, so one is set here: callers report whatever
        // errno holds, and retrying could loop for ever.
        if (escritos == 0) {
            errno = EIO;
            return false;
        }
        p += escritos;
        posicion += escritos;
        quedan -= escritos;
    }
    return true;
}

bool Sincronizar(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r < 0 && errno == EINTR);
    return r == 0;
}

// The folder's entry for a new or renamed file reaches the disk too. The data
// is already in place when this runs, so a folder that cannot be synced (some
// file systems refuse) is not reported as a failed write.
void SincronizarCarpeta(const QString& ruta) {
    const QByteArray carpeta = QFile::encodeName(QFileInfo(ruta).absolutePath());
    Descriptor fd(Abrir(carpeta, O_RDONLY | O_DIRECTORY));
    if (fd.valido()) (void)Sincronizar(fd.get());
}

// Translates Qt's owner, group and other flags to mode bits; the ReadUser family is not looked at.
// With no flags it gives the usual mode for new files: a mask of 022 turns 0666 into 0644.
mode_t ModoNuevo(QFileDevice::Permissions permisos) {
    if (permisos != QFileDevice::Permissions()) {
        mode_t modo = 0;
        if (permisos & QFileDevice::ReadOwner) modo |= S_IRUSR;
        if (permisos & QFileDevice::WriteOwner) modo |= S_IWUSR;
        if (permisos & QFileDevice::ExeOwner) modo |= S_IXUSR;
        if (permisos & QFileDevice::ReadGroup) modo |= S_IRGRP;
        if (permisos & QFileDevice::WriteGroup) modo |= S_IWGRP;
        if (permisos & QFileDevice::ExeGroup) modo |= S_IXGRP;
        if (permisos & QFileDevice::ReadOther) modo |= S_IROTH;
        if (permisos & QFileDevice::WriteOther) modo |= S_IWOTH;
        if (permisos & QFileDevice::ExeOther) modo |= S_IXOTH;
        return modo;
    }
    // The mask can be read only by setting it, so the next call puts the old value back at once.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

}  // namespace

QString CuentaActual() {
    // No account has the number uid_t(-1), so the first call looks the name up. A later call does
    // so again only if the effective user has changed. When the name is not found, the number is
    // kept as text in its place.
    static uid_t uid = uid_t(-1);
    static QString cuenta;
    if (const uid_t ahora = ::geteuid(); ahora != uid) {
        const passwd* pw = ::getpwuid(ahora);
        cuenta = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(ahora);
        uid = ahora;
    }
    return cuenta;
}

bool EscribirEn(const QString& ruta, qint64 posicion, const QByteArray& datos, QString* error,
                QFileDevice::Permissions permisos) {
    const QByteArray nombre = QFile::encodeName(ruta);
    bool nuevo = false;
    // Opened first without O_CREAT, so that nuevo tells whether this call made the file. Only then
    // may a failure delete it.
    Descriptor fd(Abrir(nombre, O_WRONLY));
    if (!fd.valido() && errno == ENOENT) {
        const mode_t modo = ModoNuevo(permisos);
        // O_EXCL makes this fail if the name has appeared since the first attempt, so nuevo is
        // never true for somebody else's file.
        fd.reset(Abrir(nombre, O_WRONLY | O_CREAT | O_EXCL, modo));
        nuevo = fd.valido();
        // Exactly the permissions asked for, whatever the umask.
        if (nuevo && permisos != QFileDevice::Permissions() && ::fchmod(fd.get(), modo) != 0) {
            // Saved before unlink, which may overwrite errno.
            const int codigo = errno;
            ::unlink(nombre.constData());
            Fallar(error, ruta, codigo);
            return false;
        }
    }
    if (!fd.valido()) {
        // For a write these mean a FIFO without a reader, a folder and a symbolic link.
        if (errno == ENXIO || errno == EISDIR || errno == ELOOP) {
            NoRegular(error, ruta);
            return false;
        }
        Fallar(error, ruta, errno);
        return false;
    }
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0) {
        Fallar(error, ruta, errno);
        return false;
    }
    // A FIFO that has a reader, or a device, can open without error, so the type is checked on the
    // open descriptor before writing.
    if (!S_ISREG(estado.st_mode)) {
        NoRegular(error, ruta);
        return false;
    }
    if (!EscribirTodo(fd.get(), posicion, datos) || !Sincronizar(fd.get())) {
        const int codigo = errno;
        fd.cerrar();
        // A file that was already there stays, with whatever part of the data reached it; nothing
        // here restores its old bytes.
        if (nuevo) ::unlink(nombre.constData());
        Fallar(error, ruta, codigo);
        return false;
    }
    if (!fd.cerrar()) {
        const int codigo = errno;
        if (nuevo) ::unlink(nombre.constData());
        Fallar(error, ruta, codigo);
        return false;
    }
    // Writing to an existing file leaves its folder entry as it was, so only a new file needs
    // this.
    if (nuevo) SincronizarCarpeta(ruta);
    return true;
}

bool Reemplazar(const QString& ruta, const QByteArray& datos, QString* error, QFileDevice::Permissions permisos) {
    const QByteArray nombre = QFile::encodeName(ruta);
    mode_t modo;
    struct stat actual {};
    if (::stat(nombre.constData(), &actual) == 0) {
        // A FIFO or a folder under the name is not ours to replace.
        if (!S_ISREG(actual.st_mode)) {
            NoRegular(error, ruta);
            return false;
        }
        // Keeps the set-user, set-group and sticky bits along with the nine permission bits.
        modo = actual.st_mode & 07777;
    } else {
        modo = ModoNuevo(permisos);
    }

    const QFileInfo info(ruta);
    // The temporary lies in the same folder because rename cannot move a file across file systems.
    // mkostemp overwrites the six X in this buffer, which from then on holds the real name for
    // unlink and rename.
    QByteArray plantilla =
        QFile::encodeName(QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    Descriptor fd(::mkostemp(plantilla.data(), O_CLOEXEC));
    if (!fd.valido()) {
        Fallar(error, ruta, errno);
        return false;
    }
    // Receives errno by value, before the close and the unlink can change it. Closing again after
    // a failed cerrar does nothing, as the descriptor is already cleared.
    const auto abandonar = [&](int codigo) {
        fd.cerrar();
        ::unlink(plantilla.constData());
        Fallar(error, ruta, codigo);
        return false;
    };
    // mkostemp creates the file for its owner alone, so the mode is set before the file takes its
    // final name.
    if (::fchmod(fd.get(), modo) != 0) return abandonar(errno);
    if (!EscribirTodo(fd.get(), 0, datos) || !Sincronizar(fd.get())) return abandonar(errno);
    if (!fd.cerrar()) return abandonar(errno);
    // Comes after the sync and the close, so the name passes from the old content to the complete
    // new one.
    if (::rename(plantilla.constData(), nombre.constData()) != 0) return abandonar(errno);
    SincronizarCarpeta(ruta);
    return true;
}

int BorrarTemporales(const QString& ruta) {
    const QFileInfo info(ruta);
    const QByteArray carpeta = QFile::encodeName(info.absolutePath());
    // Reemplazar's template: "." + name + "." + six characters of mkostemp.
    const QByteArray prefijo = '.' + QFile::encodeName(info.fileName()) + '.';
    DIR* dir = ::opendir(carpeta.constData());
    if (!dir) return 0;
    // Names are gathered first and deleted once the folder has been read, so the listing does not
    // change under readdir.
    QList<QByteArray> sobrantes;
    while (const dirent* entrada = ::readdir(dir)) {
        const QByteArray nombre(entrada->d_name);
        // For Ultimo.dat the prefix ".Ultimo.dat." has 12 characters, so only names of exactly 18
        // match.
        if (nombre.size() == prefijo.size() + 6 && nombre.startsWith(prefijo)) sobrantes << nombre;
    }
    ::closedir(dir);
    int borrados = 0;
    for (const QByteArray& nombre : sobrantes) {
        const QByteArray completo = carpeta + '/' + nombre;
        struct stat estado {};
        // lstat looks at a link itself, so a link to a folder is removed and its target left
        // alone.
        if (::lstat(completo.constData(), &estado) != 0 || S_ISDIR(estado.st_mode)) continue;
        if (::unlink(completo.constData()) == 0) ++borrados;
    }
    if (borrados > 0) SincronizarCarpeta(ruta);
    return borrados;
}

bool Recortar(const QString& ruta, qint64 tamano, QString* error) {
    // There is no O_CREAT: a missing file is a failure, not a new empty file.
    Descriptor fd(Abrir(QFile::encodeName(ruta), O_WRONLY));
    if (!fd.valido()) {
        if (errno == ELOOP) NoRegular(error, ruta);
        else Fallar(error, ruta, errno);
        return false;
    }
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0 || !S_ISREG(estado.st_mode)) {
        NoRegular(error, ruta);
        return false;
    }
    int r;
    do r = ::ftruncate(fd.get(), static_cast<off_t>(tamano));
    while (r < 0 && errno == EINTR);
    // The chain stops at the first step that fails, so errno belongs to that step.
    if (r != 0 || !Sincronizar(fd.get()) || !fd.cerrar()) {
        Fallar(error, ruta, errno);
        return false;
    }
    return true;
}

Lectura LeerTramo(const QString& ruta, qint64 posicion, qint64 longitud, QByteArray* datos, qint64* tamano) {
    if (datos) datos->clear();
    Descriptor fd(Abrir(QFile::encodeName(ruta), O_RDONLY));
    if (!fd.valido()) return errno == ENOENT ? Lectura::Falta : errno == ELOOP ? Lectura::NoRegular : Lectura::Error;
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0) return Lectura::Error;
    if (!S_ISREG(estado.st_mode)) return Lectura::NoRegular;
    // Set before the early return below, so a caller can pass null datos to learn just the size.
    if (tamano) *tamano = estado.st_size;
    if (!datos || longitud <= 0 || posicion >= estado.st_size) return Lectura::Leido;
    // In a file of 100 bytes, asking for 20 from 90 gives 10.
    const qint64 previstos = std::min<qint64>(longitud, estado.st_size - posicion);
    QByteArray bytes(previstos, Qt::Uninitialized);
    qint64 leidos = 0;
    while (leidos < previstos) {
        const ssize_t r = ::pread(fd.get(), bytes.data() + leidos, static_cast<size_t>(previstos - leidos),
                                  static_cast<off_t>(posicion + leidos));
        if (r < 0) {
            if (errno == EINTR) continue;
            return Lectura::Error;
        }
        if (r == 0) break;  // the file shrank meanwhile
        leidos += r;
    }
    // Drops the end of the buffer that was never filled, which holds no defined values.
    bytes.truncate(leidos);
    *datos = std::move(bytes);
    return Lectura::Leido;
}

int AbrirParaLeer(const QString& ruta, Lectura* lectura) {
    Descriptor fd(Abrir(QFile::encodeName(ruta), O_RDONLY));
    struct stat estado {};
    Lectura resultado = Lectura::Leido;
    if (!fd.valido()) resultado = errno == ENOENT ? Lectura::Falta : errno == ELOOP ? Lectura::NoRegular : Lectura::Error;
    else if (::fstat(fd.get(), &estado) != 0) resultado = Lectura::Error;
    else if (!S_ISREG(estado.st_mode)) resultado = Lectura::NoRegular;
    if (lectura) *lectura = resultado;
    if (resultado != Lectura::Leido) return -1;
    const int abierto = fd.get();
    // Ownership passes to the caller; without this the destructor would close the number being
    // returned.
    fd.soltar();
    return abierto;
}

// The bytes go to a local buffer first, so datos is changed only when the result is Leido.
Lectura LeerEntero(const QString& ruta, qint64 maximo, QByteArray* datos) {
    qint64 tamano = 0;
    QByteArray bytes;
    // One byte more than allowed tells a file that grew past the limit.
    const Lectura lectura = LeerTramo(ruta, 0, maximo + 1, &bytes, &tamano);
    if (lectura != Lectura::Leido) return lectura;
    if (tamano > maximo || bytes.size() > maximo) return Lectura::Demasiado;
    if (datos) *datos = std::move(bytes);
    return Lectura::Leido;
}

QString ExplicarLectura(Lectura lectura, const QString& ruta) {
    switch (lectura) {
    case Lectura::Leido:
        return {};
    case Lectura::Falta:
        return QStringLiteral("No se encuentra el archivo «%1».").arg(Nombre(ruta));
    case Lectura::NoRegular:
        return QStringLiteral("El archivo «%1» no es un archivo normal y no se puede leer: hay que quitarlo de la "
                              "carpeta de trabajo o recuperarlo de una copia de seguridad.")
            .arg(Nombre(ruta));
    case Lectura::Demasiado:
        return QStringLiteral("El archivo «%1» es más largo de lo que puede ser: está dañado. Hay que recuperarlo "
                              "de una copia de seguridad.")
            .arg(Nombre(ruta));
    case Lectura::Error:
        // Shares the general sentence after the switch, since Lectura does not carry the errno.
        break;
    }
    return QStringLiteral("No se puede leer el archivo «%1».").arg(Nombre(ruta));
}

Cuenta LeerCuenta(const QByteArray& texto, int maximo, int& cuenta) {
    const auto separador = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    qsizetype i = 0;
    while (i < texto.size() && separador(texto[i])) ++i;
    if (i == texto.size()) return Cuenta::Vacia;
    long long valor = 0;
    const qsizetype inicio = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') {
        valor = valor * 10 + (texto[i] - '0');
        // Checked after each digit, so valor never exceeds an int before it is multiplied and a
        // long run of digits cannot overflow.
        if (valor > maximo) return Cuenta::Danada;
        ++i;
    }
    // Catches a missing number, as in "-5", and a digit run followed by something else, as in
    // "12a". Text after a blank is not examined: "12 x" gives 12.
    if (i == inicio || (i < texto.size() && !separador(texto[i]))) return Cuenta::Danada;
    cuenta = static_cast<int>(valor);
    return Cuenta::Numero;
}

}  // namespace EscrituraSegura
