#include "history/Historial.h"

#include "platform/EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <optional>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const QString kFormatoFecha = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The identity a key is found again by when a notice of the registry was
// missed: the fields as the student file holds them (its code page's "?" for
// other characters, its field widths), whoever gives the card.
struct Huella {
    QString Nombre, Apellidos, Alta;
    explicit Huella(const FichaAlumno& ficha) {
        const FichaAlumno f = FichaAlumno::DesdeBytes(ficha.Bytes());
        Nombre = FichaAlumno::SinBlancos(f.FNombre);
        Apellidos = FichaAlumno::SinBlancos(f.FApellidos);
        Alta = FichaAlumno::SinBlancos(f.FFechaAlta);
    }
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

// A new key for the student of record `orden`.
bool InsertarAlumno(QSqlQuery& q, int orden, const Huella& h) {
    q.prepare(QStringLiteral("INSERT INTO alumnos(orden, nombre, apellidos, alta) VALUES(?,?,?,?)"));
    q.addBindValue(orden);
    h.Ligar(q);
    return q.exec();
}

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
    std::unique_ptr<QSqlQuery> insertarResultado, insertarTecla;

    ~Conexion() {
        insertarResultado.reset();
        insertarTecla.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
};

Historial::Historial(QString carpeta) : carpeta_(std::move(carpeta)) {}
Historial::~Historial() = default;

QString Historial::Ruta() const { return QDir(carpeta_).filePath(NombreArchivo); }

Fallo Historial::Fallar(const QString& que, const QSqlError& error) {
    // SQLite's primary result code is the low byte of the driver's code.
    int codigo = error.nativeErrorCode().toInt() & 0xFF;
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
    case 8:   // SQLITE_READONLY
    case 14:  // SQLITE_CANTOPEN
        porque = QStringLiteral("no se puede escribir en él");
        break;
    default:
        porque = error.text().trimmed();
        break;
    }
    return Fallo{QStringLiteral("%1 el historial de resultados (%2): %3.").arg(que, NombreArchivo, porque)};
}

Resultado<void> Historial::Abrir() {
    if (c_ && c_->insertarTecla) return {};
    Resultado<void> r = AbrirConexion();
    if (!r) c_.reset();  // opened afresh next time; the file stays as it is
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

Resultado<void> Historial::AbrirConexion() {
    if (auto r = PrepararArchivo(); !r) return r;
    static std::atomic<int> contador{0};
    auto c = std::make_unique<Conexion>();
    c->nombre = QStringLiteral("historial-%1").arg(++contador);
    c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->nombre);
    c->db.setDatabaseName(Ruta());
    // As patient as a change of the student file: a classroom storing at
    // once queues up here, and only a history gone for good refuses.
    c->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(Espera.count())));
    const QString abrir = QStringLiteral("No se ha podido abrir");
    if (!c->db.open()) {
        const QSqlError e = c->db.lastError();
        return Fallar(abrir, e);
    }
    c_ = std::move(c);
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
    if (!c_->insertarResultado->prepare(QStringLiteral(
            "INSERT INTO resultados(alumno, fecha, modo, nivel, ejercicio, prueba, pulsaciones, errores, segundos, "
            "ppm, porcen_error, superado) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)")))
        return Fallar(abrir, c_->insertarResultado->lastError());
    if (!c_->insertarTecla->prepare(
            QStringLiteral("INSERT INTO teclas(resultado, esperado, tecleado, veces) VALUES(?,?,?,?)")))
        return Fallar(abrir, c_->insertarTecla->lastError());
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
    q.prepare(QStringLiteral("SELECT clave, nombre, apellidos, alta FROM alumnos WHERE orden = ?"));
    q.addBindValue(orden);
    if (!q.exec()) return Fallar(leer, q.lastError());
    qint64 ocupante = 0;
    if (q.next()) {
        if (h.Es(q, 1)) return q.value(0).toLongLong();
        ocupante = q.value(0).toLongLong();
    }
    // A missed notice: the student may sit elsewhere under the same identity.
    q.prepare(QStringLiteral("SELECT clave FROM alumnos WHERE nombre = ? AND apellidos = ? AND alta = ? "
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
    if (!InsertarAlumno(q, orden, h)) return Fallar(escribir, q.lastError());
    return q.lastInsertId().toLongLong();
}

// Opens the file and runs `trabajo` in one transaction, rolled back when it
// fails; `que` says what could not be done.
Resultado<void> Historial::EnTransaccion(const QString& que, const std::function<Resultado<void>(QSqlQuery&)>& trabajo) {
    if (auto a = Abrir(); !a) return a;
    QSqlDatabase& db = c_->db;
    // Writing from the start: a transaction that reads first and then writes
    // is refused at once, without waiting, when another copy wrote meanwhile.
    if (QSqlQuery empezar(db); !empezar.exec(QStringLiteral("BEGIN IMMEDIATE"))) return Fallar(que, empezar.lastError());
    Resultado<void> r = [&] {
        QSqlQuery q(db);
        return trabajo(q);
    }();
    if (!r) {
        db.rollback();
        return r;
    }
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        return Fallar(que, e);
    }
    return {};
}

Resultado<void> Historial::AltaAlumno(int orden, const FichaAlumno& ficha) {
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        // A new registration always gets a new key.
        q.prepare(QStringLiteral("UPDATE alumnos SET orden = NULL WHERE orden = ?"));
        q.addBindValue(orden);
        if (!q.exec() || !InsertarAlumno(q, orden, Huella(ficha))) return Fallar(escribir, q.lastError());
        return {};
    });
}

Resultado<void> Historial::EditarAlumno(int orden, const FichaAlumno& ficha) {
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        q.prepare(QStringLiteral("SELECT clave FROM alumnos WHERE orden = ?"));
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

Resultado<void> Historial::BorrarAlumno(int orden) {
    const QString escribir = QStringLiteral("No se ha podido escribir en");
    return EnTransaccion(escribir, [&](QSqlQuery& q) -> Resultado<void> {
        for (const QString& sql :
             {QStringLiteral("DELETE FROM teclas WHERE resultado IN (SELECT r.id FROM resultados r JOIN alumnos a "
                             "ON r.alumno = a.clave WHERE a.orden = ?)"),
              QStringLiteral("DELETE FROM resultados WHERE alumno IN (SELECT clave FROM alumnos WHERE orden = ?)"),
              QStringLiteral("DELETE FROM alumnos WHERE orden = ?"),
              // Two steps, so no two keys share a number on the way.
              QStringLiteral("UPDATE alumnos SET orden = -(orden - 1) WHERE orden > ?")}) {
            q.prepare(sql);
            q.addBindValue(orden);
            if (!q.exec()) return Fallar(escribir, q.lastError());
        }
        if (!q.exec(QStringLiteral("UPDATE alumnos SET orden = -orden WHERE orden < 0")))
            return Fallar(escribir, q.lastError());
        return {};
    });
}

Resultado<void> Historial::Anotar(int orden, const FichaAlumno& ficha, ResultadoHistorial r) {
    if (!r.Fecha.isValid()) r.Fecha = Reloj();
    const QString guardar = QStringLiteral("No se ha podido guardar el resultado en");
    return EnTransaccion(guardar, [&](QSqlQuery&) -> Resultado<void> {
        const Resultado<qint64> clave = Clave(orden, ficha, true);
        if (!clave) return Fallo{clave.Error()};
        QSqlQuery& q = *c_->insertarResultado;
        for (const QVariant& v :
             {QVariant(*clave), QVariant(r.Fecha.toString(kFormatoFecha)), QVariant(int(r.Modo)), QVariant(r.Nivel),
              QVariant(r.Ejercicio), QVariant(r.Prueba), QVariant(r.Pulsaciones), QVariant(r.Errores),
              QVariant(r.Segundos), QVariant(r.Ppm), QVariant(r.PorcenError), QVariant(r.Superado ? 1 : 0)})
            q.addBindValue(v);
        if (!q.exec()) return Fallar(guardar, q.lastError());
        const qint64 id = q.lastInsertId().toLongLong();
        QSqlQuery& t = *c_->insertarTecla;
        for (const DetalleTeclas::Par& p : r.Teclas.Pares()) {
            t.addBindValue(id);
            t.addBindValue(int(p.esperado.unicode()));
            t.addBindValue(int(p.tecleado.unicode()));
            t.addBindValue(p.veces);
            if (!t.exec()) return Fallar(guardar, t.lastError());
        }
        return {};
    });
}

Resultado<QList<ResultadoHistorial>> Historial::Resultados(int orden, const FichaAlumno& ficha) {
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    const Resultado<qint64> clave = Clave(orden, ficha, false);
    if (!clave) return Fallo{clave.Error()};
    QList<ResultadoHistorial> lista;
    if (*clave == 0) return lista;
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
    return lista;
}

Resultado<QHash<QChar, AciertosTecla>> Historial::Teclas(int orden, const FichaAlumno& ficha, int ultimos) {
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    const Resultado<qint64> clave = Clave(orden, ficha, false);
    if (!clave) return Fallo{clave.Error()};
    QHash<QChar, AciertosTecla> teclas;
    if (*clave == 0) return teclas;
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
    return teclas;
}

Resultado<QHash<int, ResumenHistorial>> Historial::Resumenes(const QList<FichaAlumno>& fichas) {
    if (auto a = Abrir(); !a) return Fallo{a.Error()};
    const QString leer = QStringLiteral("No se ha podido leer");
    // Which key sits at which record number, and whether it is that student.
    QHash<qint64, int> ordenDeClave;
    QSqlQuery q(c_->db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT clave, orden, nombre, apellidos, alta FROM alumnos WHERE orden IS NOT NULL")))
        return Fallar(leer, q.lastError());
    while (q.next()) {
        const int orden = q.value(1).toInt();
        if (orden < 1 || orden > fichas.size()) continue;
        if (Huella(fichas[orden - 1]).Es(q, 2)) ordenDeClave.insert(q.value(0).toLongLong(), orden);
    }
    QHash<int, QList<double>> ppm, precision;
    QHash<int, ResumenHistorial> resumenes;
    LectorFechas fechas;
    // The last ten of each placed student, each found through the index: a
    // window over every result of the class would read them all.
    if (!q.exec(QStringLiteral(
            "SELECT r.alumno, r.fecha, r.ppm, r.porcen_error FROM alumnos a JOIN resultados r ON r.id IN "
            "(SELECT id FROM resultados WHERE alumno = a.clave ORDER BY id DESC LIMIT 10) "
            "WHERE a.orden IS NOT NULL")))
        return Fallar(leer, q.lastError());
    while (q.next()) {
        const auto it = ordenDeClave.constFind(q.value(0).toLongLong());
        if (it == ordenDeClave.cend()) continue;
        ResumenHistorial& r = resumenes[*it];
        const QDateTime fecha = fechas.Leer(q.value(1).toString());
        if (!r.UltimaActividad.isValid() || fecha > r.UltimaActividad) r.UltimaActividad = fecha;
        ++r.Resultados;
        ppm[*it] << q.value(2).toDouble();
        precision[*it] << 100.0 - q.value(3).toDouble();
    }
    for (auto it = resumenes.begin(); it != resumenes.end(); ++it) {
        it->MedianaPpm = Mediana(ppm.value(it.key()));
        it->MedianaPrecision = Mediana(precision.value(it.key()));
    }
    return resumenes;
}

Resultado<void> Historial::UsarCola(const QString& ruta) {
    ColaHistorial nueva(ruta);
    const Resultado<void> cargada = nueva.Cargar();
    for (const PendienteHistorial& p : cola_.Pendientes()) (void)nueva.Anadir(p);
    cola_ = std::move(nueva);
    return cargada;
}

Resultado<void> Historial::Vaciar() {
    while (!cola_.Vacia()) {
        const PendienteHistorial p = cola_.Pendientes().front();
        if (auto r = Anotar(p.orden, FichaAlumno::DesdeBytes(p.ficha), p.resultado); !r) return r;
        // One at a time: a run stopped here stores none of them twice.
        (void)cola_.Quitar(1);
    }
    return {};
}

Historial::Recibo Historial::Entregar(int orden, const FichaAlumno& ficha, ResultadoHistorial r) {
    if (!r.Fecha.isValid()) r.Fecha = Reloj();
    Recibo recibo;
    const Resultado<void> antes = Vaciar();
    if (antes && cola_.Vacia()) {
        const Resultado<void> ahora = Anotar(orden, ficha, r);
        if (ahora) return recibo;
        recibo.error = ahora.Error();
    } else {
        recibo.error = antes ? QString() : antes.Error();
    }
    const Resultado<void> guardado = cola_.Anadir({orden, ficha.Bytes(), r});
    recibo.estado = guardado ? Entrega::Pendiente : Entrega::SoloEnMemoria;
    return recibo;
}

Resultado<void> Historial::Reconciliar(const QList<FichaAlumno>& fichas) {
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
        if (!q.exec(QStringLiteral("SELECT clave, orden, nombre, apellidos, alta FROM alumnos")))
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
