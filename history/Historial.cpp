#include "history/Historial.h"

#include "history/IdentidadAula.h"
#include "platform/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <optional>
#include <utility>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const QString kFormatoFecha = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

void AStderr(const QString& texto) {
    std::fputs(QStringLiteral("Pulsaria2: %1\n").arg(texto).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// The identity a key is found again by when a notice of the registry was
// missed: the fields as the student file holds them (its code page's "?" for
// other characters, its field widths), whoever gives the card.
struct Huella {
    QString Nombre, Apellidos, Alta;
    explicit Huella(const FichaAlumno& ficha) {
        const FichaAlumno f = FichaAlumno::DesdeBytes(ficha.Bytes());
        Nombre = Limpio(f.FNombre);
        Apellidos = Limpio(f.FApellidos);
        Alta = Limpio(f.FFechaAlta);
    }
    // Without NUL characters: Qt's PostgreSQL driver writes values into the
    // statement's text, where the server refuses them.
    static QString Limpio(QString campo) { return FichaAlumno::SinBlancos(campo.remove(QChar(0))); }
    // Binds the three fields, in this order, to the next placeholders.
    void Ligar(QSqlQuery& q) const {
        q.addBindValue(Nombre);
        q.addBindValue(Apellidos);
        q.addBindValue(Alta);
    }
    // Whether columns primera.. of the current row are this identity.
    bool Es(const QSqlQuery& q, int primera) const {
        return q.value(primera).toString() == Nombre && q.value(primera + 1).toString() == Apellidos &&
               q.value(primera + 2).toString() == Alta;
    }
};

// A new key for the student of record `orden` (none: unplaced); on a server,
// of classroom `aula`. The key is read back with RETURNING on both.
std::optional<qint64> InsertarAlumno(QSqlQuery& q, const QVariant& orden, const Huella& h, qint64 aula) {
    if (aula != 0) {
        q.prepare(QStringLiteral(
            "INSERT INTO alumnos(aula, orden, nombre, apellidos, alta) VALUES(?,?,?,?,?) RETURNING clave"));
        q.addBindValue(aula);
    } else {
        q.prepare(QStringLiteral("INSERT INTO alumnos(orden, nombre, apellidos, alta) VALUES(?,?,?,?) RETURNING clave"));
    }
    q.addBindValue(orden);
    h.Ligar(q);
    if (!q.exec() || !q.next()) return std::nullopt;
    const qint64 clave = q.value(0).toLongLong();
    q.finish();
    return clave;
}

// The lock every change of one classroom takes on a server, as SQLite's
// write lock on a folder's file: the changes of a classroom come one at a
// time, and those of other classrooms do not wait for them.
constexpr int kCerrojoAula = 0x5075;     // with the classroom's key
constexpr int kCerrojoEsquema = 0x5076;  // with 0: preparing the tables

// The stored dates are the classroom's wall-clock times. Made one by one as
// local times, each costs a look-up of the time zone (a system call), which
// thousands of results cannot afford: the offset from UTC is looked up once a
// day, and the days on which the clock changes take the slow way.
class LectorFechas {
public:
    QDateTime Leer(QStringView texto) {
        if (texto.size() != 19) return {};
        const QDate dia(texto.mid(0, 4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
        const QTime hora(texto.mid(11, 2).toInt(), texto.mid(14, 2).toInt(), texto.mid(17, 2).toInt());
        if (!dia.isValid() || !hora.isValid()) return {};
        auto it = desfases_.constFind(dia);
        if (it == desfases_.cend()) {
            const int inicio = QDateTime(dia, QTime(0, 0)).offsetFromUtc();
            const int fin = QDateTime(dia, QTime(23, 59, 59)).offsetFromUtc();
            it = desfases_.insert(dia, inicio == fin ? std::optional<int>(inicio) : std::nullopt);
        }
        return *it ? QDateTime(dia, hora, Qt::OffsetFromUTC, **it) : QDateTime(dia, hora);
    }

private:
    QHash<QDate, std::optional<int>> desfases_;  // none on the days the clock changes
};

// The socket of a connection of Qt's PostgreSQL driver, through libpq's
// PQsocket (loaded with the driver); -1 when it cannot be had.
int SocketDe(const QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0)) return -1;
    using PQsocket = int (*)(const void*);
    static const auto pqSocket = [] {
        // The driver may have loaded libpq privately: asked by name first.
        void* libpq = ::dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        return reinterpret_cast<PQsocket>(::dlsym(libpq ? libpq : RTLD_DEFAULT, "PQsocket"));
    }();
    if (!pqSocket) return -1;
    const void* conexion = *static_cast<void* const*>(v.constData());
    return conexion ? pqSocket(conexion) : -1;
}

// Cuts a connection whose store outlasts `plazo`: a server whose processes
// hang answers nothing, its own timeouts cannot fire, and libpq would wait
// for as long as it hangs. Shut down, the socket makes the statement fail at
// once; the result then waits in the queue. It watches a copy of the socket,
// so a number reused after the connection is closed is never touched.
class Vigia {
public:
    Vigia(int socket, std::chrono::milliseconds plazo) {
        if (socket < 0 || (socket_ = ::dup(socket)) < 0) return;
        hilo_ = std::thread([this, plazo] {
            std::unique_lock<std::mutex> cerrojo(m_);
            if (!cv_.wait_for(cerrojo, plazo, [this] { return hecho_; })) ::shutdown(socket_, SHUT_RDWR);
        });
    }
    ~Vigia() {
        {
            const std::lock_guard<std::mutex> cerrojo(m_);
            hecho_ = true;
        }
        cv_.notify_all();
        if (hilo_.joinable()) hilo_.join();
        if (socket_ >= 0) ::close(socket_);
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    int socket_ = -1;
    std::mutex m_;
    std::condition_variable cv_;
    bool hecho_ = false;
    std::thread hilo_;
};

double Mediana(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

// One open connection with the statements a result needs, prepared once.
struct Historial::Conexion {
    QString nombre;
    QSqlDatabase db;
    bool servidor = false;
    qint64 aula = 0;  // this classroom's key on a server
    bool puedeBorrar = true;  // on a server, whether this role may delete rows
    std::unique_ptr<QSqlQuery> insertarResultado, insertarTecla;

    ~Conexion() {
        insertarResultado.reset();
        insertarTecla.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
};

Historial::Historial(QString carpeta, AjustesHistorial ajustes)
    : carpeta_(std::move(carpeta)), ajustes_(std::move(ajustes)) {}
Historial::~Historial() = default;

QString Historial::Ruta() const { return QDir(carpeta_).filePath(NombreArchivo); }

QString Historial::Aula() const {
    if (!ajustes_.aula.isEmpty()) return ajustes_.aula;
    if (identidad_.isEmpty()) {
        const Resultado<QString> r = IdentidadAula::Obtener(carpeta_);
        if (r) identidad_ = *r;
        falloIdentidad_ = r.Error();
    }
    return identidad_;
}

QString Historial::TextoAula() const {
    const QString aula = Aula();
    if (aula.isEmpty()) return QStringLiteral("Aula: no se sabe cuál es (%1)").arg(falloIdentidad_);
    return QStringLiteral("Aula: «%1»").arg(aula);
}

bool Historial::Preparar(QSqlQuery& q, const QString& sql, qint64 aula) const {
    const bool servidor = c_ && c_->servidor;
    QString texto = sql;
    texto.replace(QLatin1String("{aula}"), servidor ? QLatin1String("aula = ? AND ") : QLatin1String(""));
    if (!q.prepare(texto)) return false;
    if (servidor && sql.contains(QLatin1String("{aula}"))) q.addBindValue(aula != 0 ? aula : c_->aula);
    return true;
}

// A connection to a server that failed may be broken: the next change opens
// a new one.
void Historial::Soltar() {
    if (c_ && c_->servidor) c_.reset();
}

Fallo Historial::Fallar(const QString& que, const QSqlError& error) {
    // The driver's own words, in English, are for whoever administers the
    // machines: to the standard error, never into the message on screen.
    if (const QString crudo = error.text().trimmed(); !crudo.isEmpty())
        AStderr(QStringLiteral("historial de resultados (%1): %2").arg(EnServidor() ? ajustes_.Descripcion() : Ruta(), crudo));
    if (EnServidor()) {
        // PostgreSQL's SQLSTATE codes; a connection that failed has none.
        const QString estado = error.nativeErrorCode();
        const QString texto = error.databaseText().trimmed().section(QLatin1Char('\n'), 0, 0);
        // Data the server will never take, however often it is sent: a value
        // it refuses (class 22), a statement it cannot read (42, but for a
        // missing permission), a row its checks refuse.
        permanente_ = estado.startsWith(QLatin1String("22")) ||
                      (estado.startsWith(QLatin1String("42")) && estado != QLatin1String("42501")) ||
                      estado == QLatin1String("23502") || estado == QLatin1String("23514");
        QString porque;
        if (estado == QLatin1String("55P03") || estado == QLatin1String("40P01"))
            porque = QStringLiteral("otro programa lo tiene bloqueado");
        else if (estado == QLatin1String("28P01") || estado == QLatin1String("28000") ||
                 texto.contains(QLatin1String("authentication")))
            porque = QStringLiteral("el servidor no acepta el usuario o la contraseña");
        else if (estado.startsWith(QLatin1String("53")))
            porque = QStringLiteral("el servidor no tiene espacio o recursos");
        else if (error.type() == QSqlError::ConnectionError || estado.startsWith(QLatin1String("08")) ||
                 estado.startsWith(QLatin1String("57")) || texto.isEmpty() ||
                 texto.contains(QLatin1String("connection")))
            porque = QStringLiteral("no se puede conectar con el servidor");
        else
            porque = QStringLiteral("el servidor ha respondido con un error");
        return Fallo{QStringLiteral("%1 el historial de resultados (%2): %3.").arg(que, ajustes_.Descripcion(), porque)};
    }
    // SQLite's primary result code is the low byte of the driver's code.
    int codigo = error.nativeErrorCode().toInt() & 0xFF;
    permanente_ = codigo == 18 || codigo == 20 || codigo == 25;  // SQLITE_TOOBIG, _MISMATCH, _RANGE
    if (codigo == 0) {
        // A failed commit comes without its code; its text names the cause.
        const QString texto = error.databaseText();
        if (texto.contains(QLatin1String("locked")) || texto.contains(QLatin1String("busy"))) codigo = 5;
        else if (texto.contains(QLatin1String("malformed")) || texto.contains(QLatin1String("not a database"))) codigo = 11;
        else if (texto.contains(QLatin1String("full"))) codigo = 13;
        else if (texto.contains(QLatin1String("I/O"))) codigo = 10;
    }
    QString porque;
    switch (codigo) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        porque = QStringLiteral("otro programa lo tiene bloqueado");
        break;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        porque = QStringLiteral("el archivo está dañado o no es un historial; no se ha modificado");
        break;
    case 13:  // SQLITE_FULL
        porque = QStringLiteral("no queda espacio en el disco");
        break;
    case 10:  // SQLITE_IOERR
        porque = QStringLiteral("ha fallado la escritura en el disco (puede que esté lleno)");
        break;
    case 8:  // SQLITE_READONLY
        porque = QStringLiteral("esta cuenta solo tiene permiso para leerlo");
        break;
    case 14:  // SQLITE_CANTOPEN
        porque = QStringLiteral("no se puede abrir el archivo");
        break;
    default:
        porque = QStringLiteral("el archivo ha dado un error");
        break;
    }
    return Fallo{QStringLiteral("%1 el historial de resultados (%2): %3.").arg(que, NombreArchivo, porque)};
}

Resultado<void> Historial::Abrir() {
    if (c_ && c_->insertarTecla) return {};
    if (EnServidor() && std::chrono::steady_clock::now() < noAntes_) return Fallo{falloServidor_};
    Resultado<void> r = EnServidor() ? AbrirServidor() : AbrirConexion();
    if (!r) {
        c_.reset();  // opened afresh next time; the file stays as it is
        if (EnServidor()) {
            // Each attempt may wait for the network: the next ones answer at once for a while.
            falloServidor_ = r.Error();
            noAntes_ = std::chrono::steady_clock::now() + Reintento;
        }
    }
    return r;
}

namespace {

// Whether the folder lies on a network file system (NFS, SMB/CIFS, FUSE
// mounts such as sshfs, and the like).
bool CarpetaEnRed(const QString& carpeta) {
    struct statfs datos {};
    if (::statfs(QFile::encodeName(carpeta).constData(), &datos) != 0) return false;
    switch (static_cast<unsigned long>(datos.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE
    case 0x01021997UL:  // 9P
    case 0x564CUL:      // NCP
    case 0x5346414FUL:  // AFS
    case 0x73757245UL:  // Coda
    case 0x6B414653UL:  // kAFS
    case 0x00C36400UL:  // Ceph
        return true;
    default:
        return false;
    }
}

}  // namespace

// The file is made here rather than by SQLite: with the permissions of the
// folder's other files (SQLite's own leave it read-only for the classroom's
// group, and its -wal and -shm files copy the file's), and never through a
// symbolic link another account may have planted.
Resultado<void> Historial::PrepararArchivo() const {
    using EscrituraSegura::Lectura;
    const QString ruta = Ruta();
    Lectura lectura = Lectura::Leido;
    const int fd = EscrituraSegura::AbrirParaLeer(ruta, &lectura);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (lectura != Lectura::Falta)
        return Fallo{EscrituraSegura::ExplicarLectura(lectura, ruta)};
    QString error;
    if (!EscrituraSegura::EscribirEn(ruta, 0, QByteArray(), &error))
        return Fallo{error};
    return {};
}

namespace {
std::atomic<int> contadorConexiones{0};

// The statement a result needs, the same on both: a result sent again under
// the same mark (its run stopped before the queue knew it was stored) is
// stored once.
const QString kInsertarResultado = QStringLiteral(
    "INSERT INTO resultados(alumno, fecha, modo, nivel, ejercicio, prueba, pulsaciones, errores, segundos, ppm, "
    "porcen_error, superado, marca) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT (marca) DO NOTHING RETURNING id");
const QString kInsertarTecla = QStringLiteral("INSERT INTO teclas(resultado, esperado, tecleado, veces) VALUES(?,?,?,?)");
const QString kAvisoClase = QStringLiteral("NOTIFY pulsaria2_clase");  // Historial::CanalClase

// The server's tables, version by version, as the file's in Migrar: the same
// columns, with the classroom each student belongs to.
const QList<QStringList> kPasosServidor = {
    // 0 -> 1
    {QStringLiteral("CREATE TABLE esquema(version INTEGER NOT NULL)"),
     QStringLiteral("INSERT INTO esquema(version) VALUES(0)"),
     QStringLiteral("CREATE TABLE aulas(clave SERIAL PRIMARY KEY, nombre TEXT NOT NULL UNIQUE, "
                    "carpeta TEXT NOT NULL DEFAULT '')"),
     QStringLiteral("CREATE TABLE alumnos(clave BIGSERIAL PRIMARY KEY, aula INTEGER NOT NULL REFERENCES aulas(clave), "
                    "orden INTEGER, nombre TEXT NOT NULL, apellidos TEXT NOT NULL, alta TEXT NOT NULL, "
                    "UNIQUE(aula, orden))"),
     QStringLiteral("CREATE TABLE resultados(id BIGSERIAL PRIMARY KEY, alumno BIGINT NOT NULL REFERENCES "
                    "alumnos(clave), fecha TEXT NOT NULL, modo INTEGER NOT NULL, nivel INTEGER NOT NULL, "
                    "ejercicio INTEGER NOT NULL, prueba INTEGER NOT NULL, pulsaciones INTEGER NOT NULL, "
                    "errores INTEGER NOT NULL, segundos INTEGER NOT NULL, ppm INTEGER NOT NULL, "
                    "porcen_error INTEGER NOT NULL, superado INTEGER NOT NULL, marca TEXT UNIQUE)"),
     QStringLiteral("CREATE INDEX resultados_alumno ON resultados(alumno, id)"),
     QStringLiteral("CREATE TABLE teclas(resultado BIGINT NOT NULL REFERENCES resultados(id), "
                    "esperado INTEGER NOT NULL, tecleado INTEGER NOT NULL, veces INTEGER NOT NULL)"),
     QStringLiteral("CREATE INDEX teclas_resultado ON teclas(resultado)")},
};
}  // namespace

std::unique_ptr<Historial::Conexion> Historial::NuevaConexion(const QString& controlador) {
    auto c = std::make_unique<Conexion>();
    c->nombre = QStringLiteral("historial-%1").arg(++contadorConexiones);
    c->db = QSqlDatabase::addDatabase(controlador, c->nombre);
    return c;
}

Resultado<void> Historial::Conectar(std::unique_ptr<Conexion> c, const QString& abrir) {
    if (!c->db.open()) return Fallar(abrir, c->db.lastError());
    c_ = std::move(c);
    return {};
}

Resultado<void> Historial::AbrirServidor() {
    if (!ajustes_.error.isEmpty()) return Fallo{ajustes_.error};
    const Resultado<QString> contrasena = ajustes_.Contrasena();
    if (!contrasena) return Fallo{contrasena.Error()};
    auto c = NuevaConexion(QStringLiteral("QPSQL"));
    c->servidor = true;
    if (!c->db.isValid())
        return Fallo{QStringLiteral("No se ha podido abrir el historial de resultados (%1): falta el controlador de "
                                    "PostgreSQL de Qt (paquete libqt6sql6-psql).")
                         .arg(ajustes_.Descripcion())};
    c->db.setHostName(ajustes_.servidor);
    c->db.setPort(ajustes_.puerto);
    c->db.setDatabaseName(ajustes_.base);
    c->db.setUserName(ajustes_.usuario);
    c->db.setPassword(*contrasena);
    c->db.setConnectOptions(ajustes_.OpcionesConexion());
    const QString abrir = QStringLiteral("No se ha podido abrir");
    if (auto r = Conectar(std::move(c), abrir); !r) return r;
    // A server that hangs once the connection is made holds nothing for
    // long: the tables' check and the classroom's key take a moment.
    const Vigia vigia(SocketDe(c_->db), std::max<std::chrono::milliseconds>(EsperaResultado * 3, std::chrono::seconds(8)));
    QSqlQuery q(c_->db);
    // As patient with another copy's change as with the student file.
    if (!q.exec(QStringLiteral("SET lock_timeout = %1").arg(qint64(Espera.count()))))
        return Fallar(abrir, q.lastError());

    // The tables are made or brought up to date by one copy at a time.
    const QString crear = QStringLiteral("No se ha podido preparar");
    for (;;) {
        if (!c_->db.transaction()) return Fallar(crear, c_->db.lastError());
        const auto fallar = [&](const QSqlError& e) {
            c_->db.rollback();
            return Fallar(crear, e);
        };
        q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?, 0)"));
        q.addBindValue(kCerrojoEsquema);
        if (!q.exec()) return fallar(q.lastError());
        if (!q.exec(QStringLiteral("SELECT to_regclass('esquema') IS NULL, (SELECT count(*) FROM "
                                   "information_schema.tables WHERE table_schema = current_schema())")) ||
            !q.next())
            return fallar(q.lastError());
        int version = 0;
        if (!q.value(0).toBool()) {
            if (!q.exec(QStringLiteral("SELECT version FROM esquema")) || !q.next()) return fallar(q.lastError());
            version = q.value(0).toInt();
        } else if (q.value(1).toInt() != 0) {
            c_->db.rollback();
            return Fallo{QStringLiteral("La base de datos %1 no es un historial de resultados de este programa; no se "
                                        "ha modificado.")
                             .arg(ajustes_.base)};
        }
        if (version > VersionServidor) {
            c_->db.rollback();
            return Fallo{QStringLiteral("El historial de resultados (%1) es de una versión más reciente del "
                                        "programa; no se ha modificado.")
                             .arg(ajustes_.Descripcion())};
        }
        if (version == VersionServidor) {
            c_->db.rollback();
            break;
        }
        for (const QString& sql : kPasosServidor[version])
            if (!q.exec(sql)) return fallar(q.lastError());
        q.prepare(QStringLiteral("UPDATE esquema SET version = ?"));
        q.addBindValue(version + 1);
        if (!q.exec()) return fallar(q.lastError());
        if (!c_->db.commit()) return fallar(c_->db.lastError());
    }

    // The role the students' accounts use may only add and read (the
    // server's setup file): a deletion then only unplaces the student.
    if (!q.exec(QStringLiteral("SELECT has_table_privilege('resultados', 'DELETE') AND "
                               "has_table_privilege('teclas', 'DELETE') AND has_table_privilege('alumnos', 'DELETE')")) ||
        !q.next())
        return Fallar(abrir, q.lastError());
    c_->puedeBorrar = q.value(0).toBool();
    // Without a classroom of its own the folder's students could mix with another room's.
    const QString nombreAula = Aula();
    if (nombreAula.isEmpty())
        return Fallo{QStringLiteral("No se ha podido abrir el historial de resultados (%1): no se sabe qué aula es "
                                    "esta carpeta de trabajo. %2")
                         .arg(ajustes_.Descripcion(), falloIdentidad_),
                     true};
    const Resultado<qint64> aula = ClaveAula(nombreAula, true);
    if (!aula) return Fallo{aula.Error()};
    c_->aula = *aula;
    c_->insertarResultado = std::make_unique<QSqlQuery>(c_->db);
    c_->insertarTecla = std::make_unique<QSqlQuery>(c_->db);
    if (!c_->insertarResultado->prepare(kInsertarResultado))
        return Fallar(abrir, c_->insertarResultado->lastError());
    if (!c_->insertarTecla->prepare(kInsertarTecla)) return Fallar(abrir, c_->insertarTecla->lastError());
    return {};
}

// The key of a classroom on the server; made, with this working folder,
// when `crear`; 0 when unknown.
Resultado<qint64> Historial::ClaveAula(const QString& nombre, bool crear) {
    const QString leer = QStringLiteral("No se ha podido leer");
    QSqlQuery q(c_->db);
    q.prepare(QStringLiteral("SELECT clave, carpeta FROM aulas WHERE nombre = ?"));
    q.addBindValue(nombre);
    if (!q.exec()) return Fallar(leer, q.lastError());
    const QString carpeta = QFileInfo(carpeta_).absoluteFilePath();
    if (q.next()) {
        const qint64 clave = q.value(0).toLongLong();
        if (crear && q.value(1).toString() != carpeta) {
            // Where the overview finds this classroom's student file.
            q.prepare(QStringLiteral("UPDATE aulas SET carpeta = ? WHERE clave = ?"));
            q.addBindValue(carpeta);
            q.addBindValue(clave);
            if (!q.exec()) return Fallar(QStringLiteral("No se ha podido escribir en"), q.lastError());
        }
        return clave;
    }
    if (!crear) return qint64(0);
    q.prepare(QStringLiteral("INSERT INTO aulas(nombre, carpeta) VALUES(?, ?) ON CONFLICT (nombre) DO NOTHING"));
    q.addBindValue(nombre);
    q.addBindValue(carpeta);
    if (!q.exec()) return Fallar(QStringLiteral("No se ha podido escribir en"), q.lastError());
    q.prepare(QStringLiteral("SELECT clave FROM aulas WHERE nombre = ?"));
    q.addBindValue(nombre);
    if (!q.exec() || !q.next()) return Fallar(leer, q.lastError());
    return q.value(0).toLongLong();
}

Resultado<void> Historial::AbrirConexion() {
    if (auto r = PrepararArchivo(); !r) return r;
    auto c = NuevaConexion(QStringLiteral("QSQLITE"));
    c->db.setDatabaseName(Ruta());
    // As patient as a change of the student file: a classroom storing at
    // once queues up here, and only a history gone for good refuses.
    c->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(Espera.count())));
    const QString abrir = QStringLiteral("No se ha podido abrir");
    if (auto r = Conectar(std::move(c), abrir); !r) return r;
    QSqlQuery q(c_->db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return Fallar(abrir, q.lastError());
    const int version = q.value(0).toInt();
    if (version > VersionEsquema) {
        return Fallo{QStringLiteral("El historial de resultados (%1) es de una versión más reciente del programa; "
                                    "no se ha modificado.")
                         .arg(NombreArchivo)};
    }
    if (version == 0) {
        // A new file has no tables; anything else is not ours to change. Both
        // read in one statement: another copy may be preparing the file now.
        if (!q.exec(QStringLiteral("SELECT count(*), (SELECT user_version FROM pragma_user_version) FROM sqlite_master")) ||
            !q.next())
            return Fallar(abrir, q.lastError());
        if (q.value(0).toInt() != 0 && q.value(1).toInt() == 0) {
            return Fallo{QStringLiteral("El archivo %1 no es un historial de resultados de este programa; no se ha "
                                        "modificado.")
                             .arg(NombreArchivo)};
        }
    }
    // WAL needs memory shared by every program using the file, which a
    // folder shared over the network cannot give the classroom's machines:
    // there the history keeps SQLite's rollback journal.
    if (!q.exec(CarpetaEnRed(carpeta_) ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                       : QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return Fallar(abrir, q.lastError());
    if (auto m = Migrar(version); !m) return m;

    c_->insertarResultado = std::make_unique<QSqlQuery>(c_->db);
    c_->insertarTecla = std::make_unique<QSqlQuery>(c_->db);
    if (!c_->insertarResultado->prepare(kInsertarResultado)) return Fallar(abrir, c_->insertarResultado->lastError());
    if (!c_->insertarTecla->prepare(kInsertarTecla)) return Fallar(abrir, c_->insertarTecla->lastError());
    return {};
}

// Brings an older schema up to date, one version per step, each step in its
// own transaction together with its version number.
Resultado<void> Historial::Migrar(int version) {
    static const QList<QStringList> kPasos = {
        // 0 -> 1
        {QStringLiteral("CREATE TABLE alumnos(clave INTEGER PRIMARY KEY AUTOINCREMENT, orden INTEGER UNIQUE, "
                        "nombre TEXT NOT NULL, apellidos TEXT NOT NULL, alta TEXT NOT NULL)"),
         QStringLiteral("CREATE TABLE resultados(id INTEGER PRIMARY KEY, alumno INTEGER NOT NULL, fecha TEXT NOT NULL, "
                        "modo INTEGER NOT NULL, nivel INTEGER NOT NULL, ejercicio INTEGER NOT NULL, "
                        "prueba INTEGER NOT NULL, pulsaciones INTEGER NOT NULL, errores INTEGER NOT NULL, "
                        "segundos INTEGER NOT NULL, ppm INTEGER NOT NULL, porcen_error INTEGER NOT NULL, "
                        "superado INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX resultados_alumno ON resultados(alumno, id)"),
         QStringLiteral("CREATE TABLE teclas(resultado INTEGER NOT NULL, esperado INTEGER NOT NULL, "
                        "tecleado INTEGER NOT NULL, veces INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX teclas_resultado ON teclas(resultado)")},
        // 1 -> 2: each result carries a unique mark, as on a server; older rows have none
        {QStringLiteral("ALTER TABLE resultados ADD COLUMN marca TEXT"),
         QStringLiteral("CREATE UNIQUE INDEX resultados_marca ON resultados(marca)")},
    };
    Q_ASSERT(kPasos.size() == VersionEsquema);
    for (int v = version; v < VersionEsquema; ++v) {
        const QString crear = QStringLiteral("No se ha podido preparar");
        QSqlQuery q(c_->db);
        // Read again under the write lock: another copy may have prepared the
        // file since it was opened (a class starting at once on a new folder).
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Fallar(crear, q.lastError());
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            const QSqlError e = q.lastError();
            c_->db.rollback();
            return Fallar(crear, e);
        }
        if (const int ahora = q.value(0).toInt(); ahora != v) {
            c_->db.rollback();
            if (ahora > VersionEsquema)
                return Fallo{QStringLiteral("El historial de resultados (%1) es de una versión más reciente del "
                                            "programa; no se ha modificado.")
                                 .arg(NombreArchivo)};
            v = ahora - 1;
            continue;
        }
        if (v == 0) {
            // A new file has no tables; anything else is not ours to change.
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next() || q.value(0).toInt() != 0) {
                c_->db.rollback();
                return Fallo{QStringLiteral("El archivo %1 no es un historial de resultados de este programa; no se "
                                            "ha modificado.")
                                 .arg(NombreArchivo)};
            }
        }
        for (const QString& sql : kPasos[v]) {
            if (!q.exec(sql)) {
                const QSqlError e = q.lastError();
                c_->db.rollback();
                return Fallar(crear, e);
            }
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version=%1").arg(v + 1)) || !c_->db.commit()) {
            const QSqlError e = q.lastError().isValid() ? q.lastError() : c_->db.lastError();
            c_->db.rollback();
            return Fallar(crear, e);
        }
    }
    return {};
}

Resultado<qint64> Historial::Clave(int orden, const FichaAlumno& ficha, bool crear) {
    const Huella h(ficha);
    const QString leer = QStringLiteral("No se ha podido leer");
    QSqlQuery q(c_->db);
    Preparar(q, QStringLiteral("SELECT clave, nombre, apellidos, alta FROM alumnos WHERE {aula}orden = ?"));
    q.addBindValue(orden);
    if (!q.exec()) return Fallar(leer, q.lastError());
    qint64 ocupante = 0;
    if (q.next()) {
        if (h.Es(q, 1)) return q.value(0).toLongLong();
        ocupante = q.value(0).toLongLong();
    }
    // A missed notice: the student may sit elsewhere under the same identity.
    Preparar(q, QStringLiteral("SELECT clave FROM alumnos WHERE {aula}nombre = ? AND apellidos = ? AND alta = ? "
                               "AND (orden IS NULL OR orden <> ?)"));
    h.Ligar(q);
    q.addBindValue(orden);
    if (!q.exec()) return Fallar(leer, q.lastError());
    QList<qint64> halladas;
    while (q.next()) halladas << q.value(0).toLongLong();
    if (!crear) return halladas.size() == 1 ? halladas.front() : 0;

    const QString escribir = QStringLiteral("No se ha podido escribir en");
    if (ocupante != 0) {
        // Whoever held this record number is no longer there: kept, unplaced.
        q.prepare(QStringLiteral("UPDATE alumnos SET orden = NULL WHERE clave = ?"));
        q.addBindValue(ocupante);
        if (!q.exec()) return Fallar(escribir, q.lastError());
    }
    if (halladas.size() == 1) {
        q.prepare(QStringLiteral("UPDATE alumnos SET orden = ? WHERE clave = ?"));
        q.addBindValue(orden);
        q.addBindValue(halladas.front());
        if (!q.exec()) return Fallar(escribir, q.lastError());
        return halladas.front();
    }
    const std::optional<qint64> nueva = InsertarAlumno(q, orden, h, c_->aula);
    if (!nueva) return Fallar(escribir, q.lastError());
    return *nueva;
}

// Opens the file and runs `trabajo` in one transaction, rolled back when it
// fails; `que` says what could not be done.
// A failure of `trabajo` without a text is no failure of the connection: it
// asks for the transaction to be given up, and the connection stays.
Resultado<void> Historial::EnTransaccion(const QString& que, const std::function<Resultado<void>(QSqlQuery&)>& trabajo,
                                         bool compartido, bool breve) {
    if (auto a = Abrir(); !a) return a;
    QSqlDatabase& db = c_->db;
    const qint64 espera = qint64(std::min(EsperaResultado, Espera).count());
    // A result waits only a moment for another program's write lock, then
    // goes to the queue; the other changes wait as long as the student file's.
    const bool sqliteBreve = breve && !c_->servidor;
    auto volver = qScopeGuard([&] {
        if (sqliteBreve && c_) QSqlQuery(c_->db).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(qint64(Espera.count())));
    });
    if (sqliteBreve) QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(espera));
    Resultado<void> r = [&]() -> Resultado<void> {
        QSqlQuery q(db);
        if (c_->servidor) {
            // The classroom's changes one at a time, as in a folder's file.
            if (!db.transaction()) return Fallar(que, db.lastError());
            const QString cerrojo = compartido ? QStringLiteral("pg_advisory_xact_lock_shared(?, ?)")
                                               : QStringLiteral("pg_advisory_xact_lock(?, ?)");
            if (breve) {
                // A result waits a moment for the lock and for each statement,
                // set in the same round trip as the lock.
                q.prepare(QStringLiteral("SELECT %1 FROM (SELECT set_config('lock_timeout', ?, true), "
                                         "set_config('statement_timeout', ?, true)) AS plazos")
                              .arg(cerrojo));
            } else {
                q.prepare(QStringLiteral("SELECT ") + cerrojo);
            }
            q.addBindValue(kCerrojoAula);
            q.addBindValue(int(c_->aula));
            if (breve) {
                q.addBindValue(QString::number(espera));
                q.addBindValue(QString::number(espera));
            }
            if (!q.exec()) return Fallar(que, q.lastError());
        } else {
            // Writing from the start: a transaction that reads first and then
            // writes is refused at once, without waiting, when another copy
            // wrote meanwhile.
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Fallar(que, q.lastError());
        }
        if (auto hecho = trabajo(q); !hecho) return hecho;
        if (!db.commit()) return Fallar(que, db.lastError());
        return {};
    }();
    if (!r) {
        db.rollback();
        if (!r.Error().isEmpty()) Soltar();
    }
    return r;
}

Resultado<void> Historial::AltaAlumno(int orden, const FichaAlumno& ficha) {
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        // A new registration always gets a new key.
        Preparar(q, QStringLiteral("UPDATE alumnos SET orden = NULL WHERE {aula}orden = ?"));
        q.addBindValue(orden);
        if (!q.exec() || !InsertarAlumno(q, orden, Huella(ficha), c_->aula)) return Fallar(escribir, q.lastError());
        return {};
    });
}

Resultado<void> Historial::EditarAlumno(int orden, const FichaAlumno& ficha) {
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        Preparar(q, QStringLiteral("SELECT clave FROM alumnos WHERE {aula}orden = ?"));
        q.addBindValue(orden);
        if (!q.exec()) return Fallar(QStringLiteral("No se ha podido leer"), q.lastError());
        if (!q.next()) return {};  // no history yet: the key is made with the first result
        const qint64 clave = q.value(0).toLongLong();
        q.prepare(QStringLiteral("UPDATE alumnos SET nombre = ?, apellidos = ?, alta = ? WHERE clave = ?"));
        Huella(ficha).Ligar(q);
        q.addBindValue(clave);
        if (!q.exec()) return Fallar(escribir, q.lastError());
        return {};
    });
}

Resultado<void> Historial::BorrarAlumno(int orden, const FichaAlumno& ficha) {
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    const Huella h(ficha);
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        // The deleted student's key: the one at its record when it is that
        // student, else the only one of that identity. Notices of two
        // deletions may come in either order, or one never: numbers alone
        // would name another student by then.
        Preparar(q, QStringLiteral("SELECT clave, orden FROM alumnos WHERE {aula}nombre = ? AND apellidos = ? AND alta = ?"));
        h.Ligar(q);
        if (!q.exec()) return Fallar(QStringLiteral("No se ha podido leer"), q.lastError());
        QList<QPair<qint64, QVariant>> suyas;
        while (q.next()) suyas.append({q.value(0).toLongLong(), q.value(1)});
        qint64 clave = 0;
        QVariant donde;
        for (const auto& [k, o] : suyas)
            if (!o.isNull() && o.toInt() == orden) clave = k, donde = o;
        if (clave == 0 && suyas.size() == 1) {
            clave = suyas.front().first;
            donde = suyas.front().second;
        }
        // The keys after the deleted one move down, in the history's own
        // order: the same student leaves both lists, whenever its notice comes.
        const int desde = donde.isNull() ? orden : donde.toInt();
        if (clave == 0 || donde.isNull()) {
            // Whoever the history has at that number is someone else: unplaced
            // (found again by identity) rather than moved onto a wrong record.
            Preparar(q, QStringLiteral("UPDATE alumnos SET orden = NULL WHERE {aula}orden = ?"));
            q.addBindValue(desde);
            if (!q.exec()) return Fallar(escribir, q.lastError());
        }
        if (clave != 0) {
            const QStringList borrar =
                !c_->servidor || c_->puedeBorrar
                    ? QStringList{QStringLiteral("DELETE FROM teclas WHERE resultado IN (SELECT id FROM resultados "
                                                 "WHERE alumno = ?)"),
                                  QStringLiteral("DELETE FROM resultados WHERE alumno = ?"),
                                  QStringLiteral("DELETE FROM alumnos WHERE clave = ?")}
                    // A role that may only add: the results stay on the server, unplaced.
                    : QStringList{QStringLiteral("UPDATE alumnos SET orden = NULL WHERE clave = ?")};
            for (const QString& sql : borrar) {
                q.prepare(sql);
                q.addBindValue(clave);
                if (!q.exec()) return Fallar(escribir, q.lastError());
            }
        }
        // Two steps, so no two keys share a number on the way.
        Preparar(q, QStringLiteral("UPDATE alumnos SET orden = -(orden - 1) WHERE {aula}orden > ?"));
        q.addBindValue(desde);
        if (!q.exec()) return Fallar(escribir, q.lastError());
        Preparar(q, QStringLiteral("UPDATE alumnos SET orden = -orden WHERE {aula}orden < 0"));
        if (!q.exec()) return Fallar(escribir, q.lastError());
        return {};
    });
}

namespace {
QString NuevaMarca() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
}  // namespace

Resultado<void> Historial::Anotar(int orden, const FichaAlumno& ficha, ResultadoHistorial r) {
    return AnotarMarcado(orden, ficha, std::move(r), NuevaMarca());
}

Resultado<void> Historial::AnotarMarcado(int orden, const FichaAlumno& ficha, ResultadoHistorial r,
                                         const QString& marca) {
    if (!r.Fecha.isValid()) r.Fecha = Reloj();
    permanente_ = false;
    if (auto a = Abrir(); !a) return a;
    // On a server, a moment past the statements' own time limit.
    std::optional<Vigia> vigia;
    if (c_->servidor) vigia.emplace(SocketDe(c_->db), std::min(EsperaResultado, Espera) + std::chrono::seconds(1));
    const QString guardar = QStringLiteral("No se ha podido guardar el resultado en");
    const auto noGuardado = [&] {
        return Fallo{QStringLiteral("%1 el historial de resultados (%2): no ha quedado guardado.")
                         .arg(guardar, EnServidor() ? ajustes_.Descripcion() : NombreArchivo)};
    };
    // On a server, a student already at their record takes the classroom's
    // lock shared with other copies storing results, which then commit side
    // by side; a key to make or move takes it alone, as in a folder's file.
    bool solo = !EnServidor();
    bool otraVez = false;
    const auto anotar = [&](QSqlQuery& consulta) -> Resultado<void> {
        qint64 clave = 0;
        if (solo) {
            const Resultado<qint64> hallada = Clave(orden, ficha, true);
            if (!hallada) return Fallo{hallada.Error()};
            clave = *hallada;
        } else {
            Preparar(consulta, QStringLiteral("SELECT clave, nombre, apellidos, alta FROM alumnos WHERE {aula}orden = ?"));
            consulta.addBindValue(orden);
            if (!consulta.exec()) return Fallar(QStringLiteral("No se ha podido leer"), consulta.lastError());
            if (!consulta.next() || !Huella(ficha).Es(consulta, 1)) {
                otraVez = true;
                return Fallo{QString()};
            }
            clave = consulta.value(0).toLongLong();
        }
        QSqlQuery& q = *c_->insertarResultado;
        for (const QVariant& v :
             {QVariant(clave), QVariant(r.Fecha.toString(kFormatoFecha)), QVariant(int(r.Modo)), QVariant(r.Nivel),
              QVariant(r.Ejercicio), QVariant(r.Prueba), QVariant(r.Pulsaciones), QVariant(r.Errores),
              QVariant(r.Segundos), QVariant(r.Ppm), QVariant(r.PorcenError), QVariant(r.Superado ? 1 : 0)})
            q.addBindValue(v);
        q.addBindValue(marca.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(marca));
        if (!q.exec()) return Fallar(guardar, q.lastError());
        if (!q.next()) {
            if (marca.isEmpty() || q.lastError().type() != QSqlError::NoError) return Fallar(guardar, q.lastError());
            // Stored before (the run stopped, or the answer was lost, before
            // the queue knew), unless something on the server threw it away.
            q.finish();
            consulta.prepare(QStringLiteral("SELECT count(*) FROM resultados WHERE marca = ?"));
            consulta.addBindValue(marca);
            if (!consulta.exec() || !consulta.next()) return Fallar(guardar, consulta.lastError());
            if (consulta.value(0).toInt() != 1) return noGuardado();
            return {};
        }
        const qint64 id = q.value(0).toLongLong();
        q.finish();
        const QList<DetalleTeclas::Par> pares = r.Teclas.Pares();
        if (c_->servidor) {
            // Over the network each statement is a round trip: the keystrokes
            // go a hundred rows to a statement.
            for (qsizetype desde = 0; desde < pares.size(); desde += 100) {
                const qsizetype hasta = std::min<qsizetype>(pares.size(), desde + 100);
                QStringList filas;
                for (qsizetype i = desde; i < hasta; ++i) filas << QStringLiteral("(?,?,?,?)");
                consulta.prepare(QStringLiteral("INSERT INTO teclas(resultado, esperado, tecleado, veces) VALUES ") +
                                 filas.join(QLatin1Char(',')));
                for (qsizetype i = desde; i < hasta; ++i) {
                    consulta.addBindValue(id);
                    consulta.addBindValue(int(pares[i].esperado.unicode()));
                    consulta.addBindValue(int(pares[i].tecleado.unicode()));
                    consulta.addBindValue(pares[i].veces);
                }
                if (!consulta.exec()) return Fallar(guardar, consulta.lastError());
            }
            // Heard at the commit by any class overview open (VigiaClase).
            if (!consulta.exec(kAvisoClase)) return Fallar(guardar, consulta.lastError());
            return {};
        }
        QSqlQuery& t = *c_->insertarTecla;
        for (const DetalleTeclas::Par& p : pares) {
            t.addBindValue(id);
            t.addBindValue(int(p.esperado.unicode()));
            t.addBindValue(int(p.tecleado.unicode()));
            t.addBindValue(p.veces);
            if (!t.exec()) return Fallar(guardar, t.lastError());
        }
        return {};
    };
    Resultado<void> hecho = EnTransaccion(guardar, anotar, !solo, true);
    if (otraVez) {
        solo = true;
        hecho = EnTransaccion(guardar, anotar, false, true);
    }
    if (!hecho || marca.isEmpty()) return hecho;
    // Stored only when its row is there after the commit: a trigger on the
    // server may have thrown it away, or moved it elsewhere.
    QSqlQuery q(c_->db);
    q.prepare(QStringLiteral("SELECT count(*) FROM resultados WHERE marca = ?"));
    q.addBindValue(marca);
    if (!q.exec() || !q.next()) {
        const Fallo f = Fallar(guardar, q.lastError());
        Soltar();
        return f;
    }
    if (q.value(0).toInt() != 1) return noGuardado();
    return {};
}

Resultado<QList<ResultadoHistorial>> Historial::Resultados(int orden, const FichaAlumno& ficha) {
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    auto soltar = qScopeGuard([this] { Soltar(); });
    const Resultado<qint64> clave = Clave(orden, ficha, false);
    if (!clave) return Fallo{clave.Error()};
    QList<ResultadoHistorial> lista;
    if (*clave == 0) {
        soltar.dismiss();
        return lista;
    }
    QSqlQuery q(c_->db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT fecha, modo, nivel, ejercicio, prueba, pulsaciones, errores, segundos, ppm, "
                             "porcen_error, superado FROM resultados WHERE alumno = ? ORDER BY id"));
    q.addBindValue(*clave);
    if (!q.exec()) return Fallar(QStringLiteral("No se ha podido leer"), q.lastError());
    LectorFechas fechas;
    while (q.next()) {
        ResultadoHistorial r;
        r.Fecha = fechas.Leer(q.value(0).toString());
        r.Modo = ModoResultado(q.value(1).toInt());
        r.Nivel = q.value(2).toInt();
        r.Ejercicio = q.value(3).toInt();
        r.Prueba = q.value(4).toInt();
        r.Pulsaciones = q.value(5).toInt();
        r.Errores = q.value(6).toInt();
        r.Segundos = q.value(7).toInt();
        r.Ppm = q.value(8).toInt();
        r.PorcenError = q.value(9).toInt();
        r.Superado = q.value(10).toInt() != 0;
        lista.append(std::move(r));
    }
    soltar.dismiss();
    return lista;
}

Resultado<QHash<QChar, AciertosTecla>> Historial::Teclas(int orden, const FichaAlumno& ficha, int ultimos) {
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    auto soltar = qScopeGuard([this] { Soltar(); });
    const Resultado<qint64> clave = Clave(orden, ficha, false);
    if (!clave) return Fallo{clave.Error()};
    QHash<QChar, AciertosTecla> teclas;
    if (*clave == 0) {
        soltar.dismiss();
        return teclas;
    }
    QSqlQuery q(c_->db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT esperado, SUM(veces), SUM(CASE WHEN tecleado <> esperado THEN veces ELSE 0 END) FROM teclas "
        "WHERE resultado IN (SELECT id FROM resultados WHERE alumno = ? AND prueba = 0 ORDER BY id DESC LIMIT ?) "
        "GROUP BY esperado"));
    q.addBindValue(*clave);
    q.addBindValue(ultimos);
    if (!q.exec()) return Fallar(QStringLiteral("No se ha podido leer"), q.lastError());
    while (q.next()) teclas.insert(QChar(char16_t(q.value(0).toInt())), {q.value(1).toInt(), q.value(2).toInt()});
    soltar.dismiss();
    return teclas;
}

Resultado<QHash<int, ResumenHistorial>> Historial::Resumenes(const QList<FichaAlumno>& fichas, const QString& aula) {
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    auto soltar = qScopeGuard([this] { Soltar(); });
    const QString leer = QStringLiteral("No se ha podido leer");
    qint64 deAula = 0;
    if (c_->servidor && !aula.isEmpty() && aula != Aula()) {
        const Resultado<qint64> clave = ClaveAula(aula, false);
        if (!clave) return Fallo{clave.Error()};
        if (*clave == 0) {
            soltar.dismiss();
            return QHash<int, ResumenHistorial>();
        }
        deAula = *clave;
    }
    // Which key sits at which record number, and whether it is that student.
    QHash<qint64, int> ordenDeClave;
    QSqlQuery q(c_->db);
    q.setForwardOnly(true);
    Preparar(q, QStringLiteral("SELECT clave, orden, nombre, apellidos, alta FROM alumnos WHERE {aula}orden IS NOT NULL"),
             deAula);
    if (!q.exec()) return Fallar(leer, q.lastError());
    while (q.next()) {
        const int orden = q.value(1).toInt();
        if (orden < 1 || orden > fichas.size()) continue;
        if (Huella(fichas[orden - 1]).Es(q, 2)) ordenDeClave.insert(q.value(0).toLongLong(), orden);
    }
    QHash<int, QList<double>> ppm, precision;
    QHash<int, ResumenHistorial> resumenes;
    LectorFechas fechas;
    // The last ten of each placed student, each found through the index: a
    // window over every result of the class would read them all. SQLite has
    // no LATERAL; PostgreSQL would run the subquery of SQLite's form for
    // every pair of student and result.
    Preparar(q, c_->servidor
                    ? QStringLiteral("SELECT r.alumno, r.fecha, r.ppm, r.porcen_error, r.modo, r.nivel, r.ejercicio, "
                                     "r.prueba, r.segundos, r.superado, r.id FROM alumnos a CROSS JOIN LATERAL (SELECT "
                                     "alumno, fecha, ppm, porcen_error, modo, nivel, ejercicio, prueba, segundos, "
                                     "superado, id FROM resultados WHERE alumno = "
                                     "a.clave ORDER BY id DESC LIMIT 10) r WHERE {aula}a.orden IS NOT NULL")
                    : QStringLiteral("SELECT r.alumno, r.fecha, r.ppm, r.porcen_error, r.modo, r.nivel, r.ejercicio, "
                                     "r.prueba, r.segundos, r.superado, r.id FROM alumnos a JOIN resultados r "
                                     "ON r.id IN (SELECT id FROM resultados WHERE alumno = a.clave ORDER BY id DESC "
                                     "LIMIT 10) WHERE {aula}a.orden IS NOT NULL"),
             deAula);
    if (!q.exec()) return Fallar(leer, q.lastError());
    while (q.next()) {
        const auto it = ordenDeClave.constFind(q.value(0).toLongLong());
        if (it == ordenDeClave.cend()) continue;
        ResumenHistorial& r = resumenes[*it];
        const QDateTime fecha = fechas.Leer(q.value(1).toString());
        if (!r.UltimaActividad.isValid() || fecha > r.UltimaActividad) r.UltimaActividad = fecha;
        ++r.Resultados;
        ppm[*it] << q.value(2).toDouble();
        precision[*it] << 100.0 - q.value(3).toDouble();
        ResultadoHistorial u;
        u.Fecha = fecha;
        u.Modo = ModoResultado(q.value(4).toInt());
        u.Nivel = q.value(5).toInt();
        u.Ejercicio = q.value(6).toInt();
        u.Prueba = q.value(7).toInt();
        u.Segundos = q.value(8).toInt();
        u.Ppm = q.value(2).toInt();
        u.PorcenError = q.value(3).toInt();
        u.Superado = q.value(9).toInt() != 0;
        r.Ultimos.append({q.value(10).toLongLong(), u});
    }
    for (auto it = resumenes.begin(); it != resumenes.end(); ++it) {
        it->MedianaPpm = Mediana(ppm.value(it.key()));
        it->MedianaPrecision = Mediana(precision.value(it.key()));
        std::sort(it->Ultimos.begin(), it->Ultimos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    soltar.dismiss();
    return resumenes;
}

Resultado<QList<AulaHistorial>> Historial::Aulas() {
    if (!EnServidor()) {
        const QString aula = Aula();
        return QList<AulaHistorial>{{aula.isEmpty() ? QDir(QFileInfo(carpeta_).absoluteFilePath()).dirName() : aula,
                                     QFileInfo(carpeta_).absoluteFilePath()}};
    }
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    QSqlQuery q(c_->db);
    if (!q.exec(QStringLiteral("SELECT nombre, carpeta FROM aulas ORDER BY nombre"))) {
        const Fallo f = Fallar(QStringLiteral("No se ha podido leer"), q.lastError());
        Soltar();
        return f;
    }
    QList<AulaHistorial> aulas;
    while (q.next()) aulas.append({q.value(0).toString(), q.value(1).toString()});
    return aulas;
}

namespace {
// Where results the history will never take are kept, beside the queue file.
QString RutaRechazados(const QString& cola) {
    if (cola.isEmpty()) return {};
    const QFileInfo info(cola);
    QString nombre = info.fileName();
    if (nombre.contains(QLatin1String("pendientes"))) nombre.replace(QLatin1String("pendientes"), QLatin1String("rechazados"));
    else nombre.prepend(QLatin1String("rechazados-"));
    return info.dir().filePath(nombre);
}

}  // namespace

Resultado<void> Historial::UsarCola(const QString& ruta) {
    ColaHistorial nueva(ruta);
    const Resultado<void> cargada = nueva.Cargar();
    for (const PendienteHistorial& p : cola_.Pendientes()) (void)nueva.Anadir(p);
    cola_ = std::move(nueva);
    ColaHistorial rechazados(RutaRechazados(ruta));
    // A file that cannot be read is never written over: memory only then.
    if (!rechazados.Cargar()) rechazados = ColaHistorial();
    for (const PendienteHistorial& p : rechazados_.Pendientes()) (void)rechazados.Anadir(p);
    rechazados_ = std::move(rechazados);
    return cargada;
}

bool Historial::Apartar(const PendienteHistorial& p, const QString& error) {
    if (!permanente_) return false;
    // The database's own words are for whoever administers it, not for the student.
    AStderr(error);
    (void)rechazados_.Anadir(p);
    ++nuevosRechazados_;
    return true;
}

QString Historial::TomarApartados() {
    if (nuevosRechazados_ == 0) return {};
    const int n = std::exchange(nuevosRechazados_, 0);
    const QString donde = rechazados_.Ruta().isEmpty()
                              ? QStringLiteral("solo queda en la memoria del programa")
                              : QStringLiteral("se ha guardado aparte, en el archivo «%1»")
                                    .arg(QDir::toNativeSeparators(rechazados_.Ruta()));
    return (n == 1 ? QStringLiteral("El historial de resultados no admite uno de los resultados: %1, para que lo "
                                    "revise quien administra los equipos.")
                         .arg(donde)
                   : QStringLiteral("El historial de resultados no admite %1 de los resultados: %2, para que los "
                                    "revise quien administra los equipos.")
                         .arg(n)
                         .arg(donde)) +
           QStringLiteral(" Los demás resultados se siguen guardando. Avisa a tu profesor o profesora.");
}

Resultado<void> Historial::Vaciar() {
    while (!cola_.Vacia()) {
        const PendienteHistorial p = cola_.Pendientes().front();
        if (auto r = AnotarMarcado(p.orden, FichaAlumno::DesdeBytes(p.ficha), p.resultado, p.marca); !r) {
            // One the history will never take does not hold back the rest.
            if (!Apartar(p, r.Error())) return r;
        }
        // One at a time: a run stopped here stores none of them twice.
        (void)cola_.Quitar(1);
    }
    return {};
}

Historial::Recibo Historial::Entregar(int orden, const FichaAlumno& ficha, ResultadoHistorial r) {
    if (!r.Fecha.isValid()) r.Fecha = Reloj();
    Recibo recibo;
    const Resultado<void> antes = Vaciar();
    // The same mark in the queue as in the attempt: stored once whichever gets there.
    const QString marca = NuevaMarca();
    if (antes && cola_.Vacia()) {
        const Resultado<void> ahora = AnotarMarcado(orden, ficha, r, marca);
        if (ahora) return recibo;
        recibo.error = ahora.Error();
        if (Apartar({orden, ficha.Bytes(), r, marca}, ahora.Error())) {
            recibo.estado = Entrega::Apartado;
            return recibo;
        }
    } else {
        recibo.error = antes ? QString() : antes.Error();
    }
    const Resultado<void> guardado = cola_.Anadir({orden, ficha.Bytes(), r, marca});
    recibo.estado = guardado ? Entrega::Pendiente : Entrega::SoloEnMemoria;
    return recibo;
}

Resultado<void> Historial::Reconciliar(const QList<FichaAlumno>& fichas) {
    // A student file the registry refuses as damaged says nothing of where
    // the students are: placing keys by it would unplace the whole class.
    for (const FichaAlumno& f : fichas)
        if (f.Danada())
            return Fallo{QStringLiteral("La lista de alumnos está dañada: el historial de resultados no se ha puesto "
                                        "al día con ella.")};
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        // Which records each identity has in the student file.
        QHash<QString, QList<int>> registros;
        const auto identidad = [](const Huella& h) { return h.Nombre + QChar(0) + h.Apellidos + QChar(0) + h.Alta; };
        for (int i = 0; i < fichas.size(); ++i) registros[identidad(Huella(fichas[i]))].append(i + 1);

        struct Llave {
            qint64 clave;
            int orden;  // 0: unplaced
            QString identidad;
        };
        QList<Llave> claves;
        q.setForwardOnly(true);
        Preparar(q, QStringLiteral("SELECT clave, orden, nombre, apellidos, alta FROM alumnos WHERE {aula}1 = 1"));
        if (!q.exec())
            return Fallar(QStringLiteral("No se ha podido leer"), q.lastError());
        while (q.next())
            claves.append({q.value(0).toLongLong(), q.value(1).isNull() ? 0 : q.value(1).toInt(),
                           q.value(2).toString() + QChar(0) + q.value(3).toString() + QChar(0) + q.value(4).toString()});

        QHash<int, qint64> ocupados;  // record -> key that stays there
        for (const Llave& c : claves)
            if (c.orden >= 1 && c.orden <= fichas.size() && registros.value(c.identidad).contains(c.orden))
                ocupados.insert(c.orden, c.clave);
        QList<QPair<qint64, int>> cambios;  // key -> new record (0: unplaced)
        for (const Llave& c : claves) {
            if (ocupados.value(c.orden) == c.clave && c.orden != 0) continue;
            int nuevo = 0;
            const QList<int> suyos = registros.value(c.identidad);
            if (suyos.size() == 1 && !ocupados.contains(suyos.front())) {
                nuevo = suyos.front();
                ocupados.insert(nuevo, c.clave);
            }
            if (nuevo != c.orden) cambios.append({c.clave, nuevo});
        }
        // Unplaced first, then placed: no two keys share a record on the way.
        for (int paso = 0; paso < 2; ++paso)
            for (const auto& [clave, orden] : cambios) {
                q.prepare(QStringLiteral("UPDATE alumnos SET orden = ? WHERE clave = ?"));
                q.addBindValue(paso == 0 || orden == 0 ? QVariant() : QVariant(orden));
                q.addBindValue(clave);
                if (!q.exec()) return Fallar(escribir, q.lastError());
            }
        return {};
    });
}

namespace {
// A result as a row's columns say it, to tell one already copied.
QString Fila(const QSqlQuery& q, int primera) {
    QStringList campos;
    for (int i = primera; i < primera + 11; ++i) campos << q.value(i).toString();
    return campos.join(QLatin1Char('|'));
}
}  // namespace

Resultado<CopiaHistorial> Historial::CopiarDesde(Historial& local) {
    if (!EnServidor())
        return Fallo{QStringLiteral("El historial de resultados no está en un servidor: no hay adónde copiarlo.")};
    if (!QFile::exists(local.Ruta()))
        return Fallo{QStringLiteral("No hay ningún historial que copiar en %1.").arg(local.Ruta())};
    if (auto a = local.Abrir(); !a) return Fallo{a.Error()};
    const QString leer = QStringLiteral("No se ha podido leer");
    struct Alumno {
        qint64 clave;
        QVariant orden;
        FichaAlumno ficha;
    };
    QList<Alumno> alumnos;
    {
        QSqlQuery l(local.c_->db);
        l.setForwardOnly(true);
        if (!l.exec(QStringLiteral("SELECT clave, orden, nombre, apellidos, alta FROM alumnos ORDER BY clave")))
            return local.Fallar(leer, l.lastError());
        while (l.next()) {
            // The identity as the file holds it; a card made of it gives the same one back.
            FichaAlumno f = FichaAlumno::Nueva(l.value(2).toString(), l.value(3).toString(), {}, {}, {}, {},
                                               l.value(4).toString());
            alumnos.append({l.value(0).toLongLong(), l.value(1).isNull() ? QVariant() : QVariant(l.value(1).toInt()),
                            f});
        }
    }
    CopiaHistorial copia;
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    const Resultado<void> hecho = EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        QSqlQuery l(local.c_->db), t(local.c_->db);
        QSet<qint64> usadas;  // server keys already given to a student of this file
        for (const Alumno& a : alumnos) {
            const Huella h(a.ficha);
            qint64 clave = 0;
            // The student whose results already went to this classroom under
            // their marks (a copy made before): found whatever its record
            // number there, which may be none when the number was taken.
            QStringList marcas;
            l.setForwardOnly(true);
            l.prepare(QStringLiteral("SELECT marca FROM resultados WHERE alumno = ? AND marca IS NOT NULL ORDER BY id"));
            l.addBindValue(a.clave);
            if (!l.exec()) return local.Fallar(leer, l.lastError());
            while (l.next()) marcas << l.value(0).toString();
            for (qsizetype desde = 0; desde < marcas.size() && clave == 0; desde += 100) {
                const qsizetype hasta = std::min<qsizetype>(marcas.size(), desde + 100);
                QStringList signos;
                for (qsizetype i = desde; i < hasta; ++i) signos << QStringLiteral("?");
                Preparar(q, QStringLiteral("SELECT r.alumno FROM resultados r JOIN alumnos a ON a.clave = r.alumno "
                                           "WHERE {aula}r.marca IN (%1)")
                                .arg(signos.join(QLatin1Char(','))));
                for (qsizetype i = desde; i < hasta; ++i) q.addBindValue(marcas[i]);
                if (!q.exec()) return Fallar(leer, q.lastError());
                while (q.next() && clave == 0)
                    if (!usadas.contains(q.value(0).toLongLong())) clave = q.value(0).toLongLong();
            }
            if (clave == 0) {
                // Else the same identity in this classroom: at the same record
                // number, or else unplaced (where an earlier copy left it when
                // its number was taken).
                Preparar(q, QStringLiteral("SELECT clave, orden FROM alumnos WHERE {aula}nombre = ? AND apellidos = ? "
                                           "AND alta = ? ORDER BY clave"));
                h.Ligar(q);
                if (!q.exec()) return Fallar(leer, q.lastError());
                qint64 sinNumero = 0;
                while (q.next() && clave == 0) {
                    const qint64 k = q.value(0).toLongLong();
                    if (usadas.contains(k)) continue;
                    if (!a.orden.isNull() && !q.value(1).isNull() && q.value(1).toInt() == a.orden.toInt()) clave = k;
                    else if (q.value(1).isNull() && sinNumero == 0) sinNumero = k;
                }
                if (clave == 0) clave = sinNumero;
            }
            if (clave == 0) {
                QVariant orden = a.orden;
                if (!orden.isNull()) {
                    // A record number taken here by another student: copied unplaced.
                    Preparar(q, QStringLiteral("SELECT count(*) FROM alumnos WHERE {aula}orden = ?"));
                    q.addBindValue(orden);
                    if (!q.exec() || !q.next()) return Fallar(leer, q.lastError());
                    if (q.value(0).toInt() != 0) orden = QVariant();
                }
                const std::optional<qint64> nueva = InsertarAlumno(q, orden, h, c_->aula);
                if (!nueva) return Fallar(escribir, q.lastError());
                clave = *nueva;
                ++copia.alumnos;
            }
            usadas.insert(clave);
            static const QString kColumnas = QStringLiteral(
                "fecha, modo, nivel, ejercicio, prueba, pulsaciones, errores, segundos, ppm, porcen_error, superado");
            QHash<QString, int> yaEstan;
            q.prepare(QStringLiteral("SELECT %1 FROM resultados WHERE alumno = ?").arg(kColumnas));
            q.addBindValue(clave);
            if (!q.exec()) return Fallar(leer, q.lastError());
            while (q.next()) ++yaEstan[Fila(q, 0)];
            l.setForwardOnly(true);
            l.prepare(QStringLiteral("SELECT id, %1, marca FROM resultados WHERE alumno = ? ORDER BY id").arg(kColumnas));
            l.addBindValue(a.clave);
            if (!l.exec()) return local.Fallar(leer, l.lastError());
            while (l.next()) {
                if (int& n = yaEstan[Fila(l, 1)]; n > 0) {
                    --n;
                    ++copia.yaEstaban;
                    continue;
                }
                QSqlQuery& r = *c_->insertarResultado;
                r.addBindValue(clave);
                for (int i = 1; i <= 11; ++i) r.addBindValue(l.value(i));
                // With its mark: a result the server holds already under it is not stored again.
                r.addBindValue(l.value(12).isNull() ? QVariant(QMetaType::fromType<QString>()) : l.value(12));
                if (!r.exec()) return Fallar(escribir, r.lastError());
                if (!r.next()) {
                    if (r.lastError().type() != QSqlError::NoError) return Fallar(escribir, r.lastError());
                    r.finish();
                    ++copia.yaEstaban;
                    continue;
                }
                const qint64 id = r.value(0).toLongLong();
                r.finish();
                t.prepare(QStringLiteral("SELECT esperado, tecleado, veces FROM teclas WHERE resultado = ?"));
                t.addBindValue(l.value(0));
                if (!t.exec()) return local.Fallar(leer, t.lastError());
                QSqlQuery& k = *c_->insertarTecla;
                while (t.next()) {
                    k.addBindValue(id);
                    for (int i = 0; i < 3; ++i) k.addBindValue(t.value(i).toInt());
                    if (!k.exec()) return Fallar(escribir, k.lastError());
                }
                ++copia.resultados;
            }
        }
        return {};
    });
    if (!hecho) return Fallo{hecho.Error()};
    return copia;
}
