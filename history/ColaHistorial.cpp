/*
 * Keeps the results that the history has not taken yet, in memory and in a file of the account, so
 * that they outlast the program. Several running copies may share that file, so each record
 * carries under "copia" the id of the queue that owns it, and a locked mark file shows whether
 * that owner still lives. Cargar takes over the records whose owner is gone; Anadir and Quitar
 * change the lists in memory and then call Grabar to bring the file into line. pendientes_ and
 * ids_ run in parallel, and an empty id means that the result is not in the file.
 */
#include "history/ColaHistorial.h"

#include "platform/EscrituraSegura.h"
#include "registry/ArchivoCuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Used both to write and to read, so a change here would leave dates in existing files unreadable.
// It holds whole seconds and no time zone.
const QString kFormatoFecha = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// Far more than a class produces while its history is away.
constexpr qint64 kMaximoArchivo = 64 << 20;

// The names written here must match those in DeJson. The student record is raw bytes, which JSON
// text cannot hold, hence base64. Each pair of keys becomes a triple: 'a' expected, 's' typed,
// twice, is [97,115,2].
QJsonObject AJson(const PendienteHistorial& p) {
    const ResultadoHistorial& r = p.resultado;
    QJsonArray teclas;
    for (const DetalleTeclas::Par& par : r.Teclas.Pares())
        teclas.append(QJsonArray{int(par.esperado.unicode()), int(par.tecleado.unicode()), par.veces});
    QJsonObject o{{QStringLiteral("orden"), p.orden},
                       {QStringLiteral("ficha"), QString::fromLatin1(p.ficha.toBase64())},
                       {QStringLiteral("fecha"), r.Fecha.toString(kFormatoFecha)},
                       {QStringLiteral("modo"), int(r.Modo)},
                       {QStringLiteral("nivel"), r.Nivel},
                       {QStringLiteral("ejercicio"), r.Ejercicio},
                       {QStringLiteral("prueba"), r.Prueba},
                       {QStringLiteral("pulsaciones"), r.Pulsaciones},
                       {QStringLiteral("errores"), r.Errores},
                       {QStringLiteral("segundos"), r.Segundos},
                       {QStringLiteral("ppm"), r.Ppm},
                       {QStringLiteral("porcen_error"), r.PorcenError},
                       {QStringLiteral("superado"), r.Superado},
                       {QStringLiteral("teclas"), teclas}};
    // Left out when empty; DeJson reads a missing key back as an empty string, so the round trip
    // gives the same value.
    if (!p.marca.isEmpty()) o.insert(QStringLiteral("marca"), p.marca);
    return o;
}

// Never fails: a key that is missing or of another type gives zero, false or an empty value. The
// "copia" key is not read here, as it concerns the queue and not the result.
PendienteHistorial DeJson(const QJsonObject& o) {
    PendienteHistorial p;
    p.orden = o.value(QStringLiteral("orden")).toInt();
    p.ficha = QByteArray::fromBase64(o.value(QStringLiteral("ficha")).toString().toLatin1());
    p.marca = o.value(QStringLiteral("marca")).toString();
    ResultadoHistorial& r = p.resultado;
    r.Fecha = QDateTime::fromString(o.value(QStringLiteral("fecha")).toString(), kFormatoFecha);
    r.Modo = ModoResultado(o.value(QStringLiteral("modo")).toInt());
    r.Nivel = o.value(QStringLiteral("nivel")).toInt();
    r.Ejercicio = o.value(QStringLiteral("ejercicio")).toInt();
    r.Prueba = o.value(QStringLiteral("prueba")).toInt();
    r.Pulsaciones = o.value(QStringLiteral("pulsaciones")).toInt();
    r.Errores = o.value(QStringLiteral("errores")).toInt();
    r.Segundos = o.value(QStringLiteral("segundos")).toInt();
    r.Ppm = o.value(QStringLiteral("ppm")).toInt();
    r.PorcenError = o.value(QStringLiteral("porcen_error")).toInt();
    r.Superado = o.value(QStringLiteral("superado")).toBool();
    for (const QJsonValue& v : o.value(QStringLiteral("teclas")).toArray()) {
        const QJsonArray t = v.toArray();
        r.Teclas.Sumar(QChar(char16_t(t.at(0).toInt())), QChar(char16_t(t.at(1).toInt())), t.at(2).toInt());
    }
    return p;
}

}  // namespace

// A mark file beside the queue file, held under flock for as long as the
// queue that owns some of its results lives: "." + the queue's name +
// ".copia-" + the queue's id. It appears already held (made under another
// name and renamed), so another copy never takes it for a dead one's.
class ColaHistorial::Duena {
public:
    // Returns null when the mark cannot be made. The callers accept that and go on without an
    // owner id of their own.
    static std::shared_ptr<Duena> Crear(const QString& ruta) {
        const QString id = ArchivoCola::NuevoId();
        const QByteArray nombre = QFile::encodeName(Ruta(ruta, id));
        const QByteArray nueva = nombre + ".nueva";
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // O_EXCL refuses a file that already exists. O_CLOEXEC matters for the lock: a child
        // program that inherited the descriptor would keep the mark held after this one had ended.
        const int fd = ::open(nueva.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return nullptr;
        // The lock is taken before the rename. It belongs to the open file and not to its name, so
        // it stays in force under the final one.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(nueva.constData(), nombre.constData()) != 0) {
            ::unlink(nueva.constData());
            ::close(fd);
            return nullptr;
        }
        // The constructor is private, so std::make_shared could not call it.
        return std::shared_ptr<Duena>(new Duena(id, nombre, fd));
    }
    // The name goes first and the lock second, so the mark is never seen under its name without
    // its lock.
    ~Duena() {
        ::unlink(nombre_.constData());
        ::close(fd_);
    }
    const QString& Id() const { return id_; }

    // Whether the queue `id` still runs; the mark of one that does not is removed.
    static bool Viva(const QString& ruta, const QString& id) {
        return Comprobar(QFile::encodeName(Ruta(ruta, id)));
    }
    // Removes the marks of queues that are gone.
    static void Limpiar(const QString& ruta) {
        const QFileInfo info(ruta);
        const QString prefijo = QLatin1Char('.') + info.fileName() + QStringLiteral(".copia-");
        // The names start with a dot, and without QDir::Hidden the listing would leave them out.
        const QStringList nombres =
            info.absoluteDir().entryList({prefijo + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& n : nombres) (void)Comprobar(QFile::encodeName(info.absoluteDir().filePath(n)));
    }

private:
    Duena(QString id, QByteArray nombre, int fd) : id_(std::move(id)), nombre_(std::move(nombre)), fd_(fd) {}
    static QString Ruta(const QString& ruta, const QString& id) {
        const QFileInfo info(ruta);
        return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".copia-") + id);
    }
    // Tries to take the lock itself: if that is refused with EWOULDBLOCK, the owner is alive. If
    // the file is missing, or the lock is granted because its owner ended or crashed, the answer
    // is false. A queue's own mark also counts as held, since flock treats a second open of the
    // same file as another holder.
    static bool Comprobar(const QByteArray& nombre) {
        // O_NONBLOCK keeps the open from hanging if the name turns out to be a pipe.
        const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) return false;
        const bool viva = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!viva) ::unlink(nombre.constData());
        ::close(fd);
        return viva;
    }

    QString id_;
    QByteArray nombre_;
    // Holds the lock for as long as it is open. The system closes it when the process dies,
    // however that happens, so a crash leaves a mark that reads as dead.
    int fd_;
};

// An empty path makes a queue that lives only in memory: Cargar and Grabar then leave the file
// alone. archivo_ is built from ruta_, so ruta_ has to be declared before it in the class.
ColaHistorial::ColaHistorial(QString ruta) : ruta_(std::move(ruta)), archivo_(ruta_, kMaximoArchivo) {}

QString ColaHistorial::RutaPara(const QString& carpeta) {
    return ArchivoCuenta::RutaPara(QStringLiteral("resultados-pendientes"), carpeta);
}

namespace {
// Why this account's file could not be read, for the student: the file lies
// in the account's own folder, not in the working folder.
QString NoLeido(const QString& ruta, const QString& error) {
    // The reason is known only by its text, so it is compared with the text that EscrituraSegura
    // gives for a file that is not regular.
    if (error == EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::NoRegular, ruta))
        return QStringLiteral("No se pueden leer los resultados que faltaban por guardar en el historial: «%1» "
                              "no es un archivo normal. Avisa a tu profesor o profesora.")
            .arg(QDir::toNativeSeparators(ruta));
    return error + QStringLiteral(" Avisa a tu profesor o profesora.");
}
}  // namespace

// Adds to the queue what earlier runs left in the file. A Fallo does not mean that nothing was
// loaded: with a damaged file, the results that could be read are already in the queue when the
// message is returned.
Resultado<void> ColaHistorial::Cargar() {
    if (ruta_.isEmpty()) return {};
    const QString duenaClave = QStringLiteral("copia");
    // Remembers the answer for each owner, so a file with many records of one queue tests its mark
    // once.
    QHash<QString, bool> vivas;
    // Decides whether this queue takes a record. Those of a living queue are left to it, which
    // would otherwise store the same result twice; those without an owner, or whose owner is gone,
    // are taken and marked with this queue's id.
    const auto tomar = [&](ArchivoCola::Registro& r) {
        const QString duena = r.datos.value(duenaClave).toString();
        // This queue's own id counts as alive, so a second load does not take again the records it
        // already holds in memory.
        if (!duena.isEmpty() && !vivas.contains(duena))
            vivas.insert(duena, (duena_ && duena == duena_->Id()) || Duena::Viva(ruta_, duena));
        if (!duena.isEmpty() && vivas.value(duena)) return false;
        // Made only when there is a first record to own, so a run with nothing waiting leaves no
        // mark file behind.
        if (!duena_) duena_ = Duena::Crear(ruta_);
        if (duena_) r.datos.insert(duenaClave, duena_->Id());
        return true;
    };
    ArchivoCola::Carga carga;
    QString error;
    const bool leida = archivo_.Cargar(tomar, &carga, &error);
    // Runs after the records have been judged, and also clears marks that no record names any
    // more.
    Duena::Limpiar(ruta_);
    QList<PendienteHistorial> leidos;
    QStringList ids;
    for (const ArchivoCola::Registro& r : carga.registros) {
        leidos.append(DeJson(r.datos));
        ids.append(r.id);
    }
    // Results from earlier runs go before those already in memory, because Quitar removes from the
    // front. Both lists must be joined in the same order or the ids would point to other results.
    pendientes_ = leidos + pendientes_;
    ids_ = ids + ids_;
    if (carga.apartado.isEmpty()) return leida ? Resultado<void>() : Fallo{NoLeido(ruta_, error)};

    const int n = int(carga.registros.size());
    QString texto =
        QStringLiteral("El archivo «%1», con los resultados que faltaban por guardar en el historial, estaba "
                       "dañado. Se ha guardado aparte sin cambiarlo, como «%2», ")
            .arg(QDir::toNativeSeparators(ruta_), QDir::toNativeSeparators(carga.apartado));
    texto += n == 0   ? QStringLiteral("y no se ha podido leer ningún resultado de él.")
             : n == 1 ? QStringLiteral("y el resultado que se ha podido leer se guardará en el historial.")
                      : QStringLiteral("y los %1 resultados que se han podido leer se guardarán en el historial.").arg(n);
    if (!leida) texto += QLatin1Char(' ') + error;
    return Fallo{texto + QStringLiteral(" Avisa a tu profesor o profesora.")};
}

// Writes the results that have no id yet and removes the ids in quitar, in a single change to the
// file. With ids_ as "a", "", "", cuales is 1 and 2, and both get their ids once the change
// succeeds. After a failure they stay empty, so the next call tries those results again.
Resultado<void> ColaHistorial::Grabar(const QStringList& quitar) {
    QList<ArchivoCola::Registro> nuevos;
    QList<int> cuales;
    for (int i = 0; i < ids_.size(); ++i) {
        if (!ids_[i].isEmpty()) continue;
        cuales.append(i);
        nuevos.append({ArchivoCola::NuevoId(), AJson(pendientes_[i])});
    }
    // Set before the attempt, so every early return leaves the right count. Without a path the
    // call succeeds, yet the results still count as held only in memory.
    soloEnMemoria_ = int(cuales.size());
    if (ruta_.isEmpty() || (nuevos.isEmpty() && quitar.isEmpty())) return {};
    if (!nuevos.isEmpty() && !duena_) duena_ = Duena::Crear(ruta_);
    if (duena_)
        for (ArchivoCola::Registro& r : nuevos) r.datos.insert(QStringLiteral("copia"), duena_->Id());
    QString error;
    if (!archivo_.Cambiar(nuevos, quitar, pendientes_.isEmpty(), &error)) {
        // A failure without a text is not passed on as one, but the ids stay empty and
        // soloEnMemoria_ keeps its count.
        if (error.isEmpty()) return {};
        return Fallo{error};
    }
    for (int i = 0; i < cuales.size(); ++i) ids_[cuales[i]] = nuevos[i].id;
    soloEnMemoria_ = 0;
    return {};
}

// The result joins the queue before the file is touched, so a Fallo means only that it is not on
// disk yet, not that it was refused.
Resultado<void> ColaHistorial::Anadir(const PendienteHistorial& pendiente) {
    pendientes_.append(pendiente);
    ids_.append(QString());
    return Grabar();
}

// Drops the first n results, or all of them when n is larger than the queue. With ids "a", "", "b"
// and n = 2, only "a" has to leave the file, since the second was never written.
Resultado<void> ColaHistorial::Quitar(int n) {
    n = int(std::min<qsizetype>(n, pendientes_.size()));
    QStringList guardados;
    for (int i = 0; i < n; ++i)
        if (!ids_[i].isEmpty()) guardados.append(ids_[i]);
    // Both lists are cut before Grabar runs; otherwise it would write the dropped results that had
    // no id as if they were new.
    pendientes_.remove(0, n);
    ids_.remove(0, n);
    return Grabar(guardados);
}
