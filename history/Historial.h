#pragma once

#include "history/AjustesHistorial.h"
#include "history/ColaHistorial.h"
#include "history/ResultadoHistorial.h"
#include "registry/CerrojoCarpeta.h"
#include "registry/FichaAlumno.h"
#include "registry/Resultado.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QSqlQuery;

// Error rate of one expected character over some results.
struct AciertosTecla {
    int Intentos = 0;
    int Errores = 0;
    double Tasa() const { return Intentos > 0 ? double(Errores) / Intentos : 0.0; }
};

// What the class overview shows of a student's history.
struct ResumenHistorial {
    QDateTime UltimaActividad;   // invalid when there is no result
    int Resultados = 0;          // how many of the last ten there are
    double MedianaPpm = 0;
    double MedianaPrecision = 0;
    // Those results by their row number, newest first (without the per-character detail).
    QList<QPair<qint64, ResultadoHistorial>> Ultimos;
};

// A classroom whose results a school's server holds: its name and the
// working folder its student file lives in (as the last machine that stored
// a result of it saw the folder).
struct AulaHistorial {
    QString nombre;
    QString carpeta;
};

// How many rows a copy from the working folder's file into the server added,
// and how many were there already.
struct CopiaHistorial {
    int alumnos = 0;
    int resultados = 0;
    int yaEstaban = 0;
};

// The results history: Historial.db, an SQLite database in the working
// folder (WAL journal, one transaction per change, schema version in
// PRAGMA user_version), or, when the machines' setting says so, a database on
// the school's PostgreSQL server (the same tables, the schema version in a
// table of its own, each row of a classroom's students marked with the
// classroom). It never decides anything about the course: the student file
// stays the authority on progress.
//
// Students are keyed by a number given when they are first seen and kept
// here with their record number and their name, surnames and registration
// date. The registry tells the history when records are added, edited or
// deleted, so a key follows its student when records move; when such a
// notice was missed, the key is found again by those three fields.
//
// A file that is not a history of this program, or one written by a newer
// version, is reported and left untouched.
class Historial {
public:
    static constexpr int VersionEsquema = 2;   // of a folder's file
    static constexpr int VersionServidor = 1;  // of a server's tables (their results had a mark from the start)
    static inline const QString NombreArchivo = QStringLiteral("Historial.db");
    // The server's notification channel a stored result is announced on.
    static inline const QString CanalClase = QStringLiteral("pulsaria2_clase");

    explicit Historial(QString carpeta, AjustesHistorial ajustes = {});
    ~Historial();
    Historial(const Historial&) = delete;
    Historial& operator=(const Historial&) = delete;

    QString Ruta() const;
    bool EnServidor() const { return ajustes_.EnServidor(); }
    const AjustesHistorial& Ajustes() const { return ajustes_; }
    // The classroom this working folder is on a server: as `aula=` names it,
    // or else the folder's own identity (see IdentidadAula), made the first
    // time it is asked for; empty when it cannot be read or made.
    QString Aula() const;
    // The same for people, "Aula: «…»", or why it is not known: for the About
    // box and the class overview.
    QString TextoAula() const;
    // After the server could not be reached, how long changes are refused at
    // once instead of trying again (each attempt may wait a few seconds).
    std::chrono::milliseconds Reintento{10'000};
    // The date and time a result is stamped with (tests set their own).
    std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };
    // How long a change waits for another program writing the file: as long
    // as a change of the student file waits for the folder (tests shorten it;
    // set before the first call).
    std::chrono::milliseconds Espera = CerrojoCarpeta::kEspera;
    // How long storing a result waits for another program or the server
    // before the result goes to the queue: the window waits for it.
    std::chrono::milliseconds EsperaResultado{2'500};

    // Notices from the registry.
    Resultado<void> AltaAlumno(int orden, const FichaAlumno& ficha);
    Resultado<void> EditarAlumno(int orden, const FichaAlumno& ficha);
    // Deletes the history of the student whose record `orden` was deleted,
    // `ficha` being that record as read: the key is found by its identity, so
    // a notice that comes late or out of order never deletes another
    // student's results. The keys after it move down. On a server whose role
    // may not delete, the student is only unplaced: deleting is for whoever
    // administers the server.
    Resultado<void> BorrarAlumno(int orden, const FichaAlumno& ficha);

    // Appends one result for the student of record `orden` (the record as
    // read when the student was chosen). Its date is set from Reloj when empty.
    Resultado<void> Anotar(int orden, const FichaAlumno& ficha, ResultadoHistorial resultado);

    // Where results wait when the history cannot take them (see ColaHistorial);
    // loads what an earlier run left there. Memory only until this is called.
    Resultado<void> UsarCola(const QString& ruta);
    const ColaHistorial& Cola() const { return cola_; }
    // A result that is never dropped: the waiting ones are stored first, in
    // order, then this one; whatever cannot be stored now joins the queue.
    // Apartado: the history will never take it (see Vaciar); set aside, not queued.
    enum class Entrega { Guardado, Pendiente, SoloEnMemoria, Apartado };
    struct Recibo {
        Entrega estado = Entrega::Guardado;
        QString error;  // why it was not stored, when it was not
    };
    Recibo Entregar(int orden, const FichaAlumno& ficha, ResultadoHistorial resultado);
    // Stores the waiting results, oldest first, until one fails. One the
    // history can never take (the server refuses its data) is set aside in a
    // file of its own beside the queue, told by TomarApartados, and the rest
    // go on.
    Resultado<void> Vaciar();
    // What was set aside since the last call, as a message for the user; empty when nothing.
    QString TomarApartados();
    const ColaHistorial& Rechazados() const { return rechazados_; }

    // Puts each student's key back at its record after changes whose notice
    // never arrived (a copy stopped between the student file and the
    // history): a key stays where its record still is, follows its student to
    // a record it alone matches, and is unplaced otherwise. A list holding a
    // damaged record is refused: the history's placement stays.
    Resultado<void> Reconciliar(const QList<FichaAlumno>& fichas);

    // Every result of the student, oldest first, without the per-character detail.
    Resultado<QList<ResultadoHistorial>> Resultados(int orden, const FichaAlumno& ficha);
    // Per expected character, over the student's last `ultimos` exercises.
    Resultado<QHash<QChar, AciertosTecla>> Teclas(int orden, const FichaAlumno& ficha, int ultimos = 20);
    // Keyed by record number: the students of `fichas` (record i + 1) that have results.
    // `aula`: the classroom whose students `fichas` are, on a server; empty for this one.
    Resultado<QHash<int, ResumenHistorial>> Resumenes(const QList<FichaAlumno>& fichas, const QString& aula = {});
    // The classrooms the history holds (on a server, every one; else this one).
    Resultado<QList<AulaHistorial>> Aulas();
    // Copies every student and result of `local` (this folder's file) into
    // this history on the server, in one transaction; rows already there are
    // not copied again, so a copy run twice leaves the same rows.
    Resultado<CopiaHistorial> CopiarDesde(Historial& local);

    // Whether a failure, or results left waiting, were already told to the user in this run.
    bool avisado = false;
    bool avisadoPendiente = false;

private:
    Resultado<void> PrepararArchivo() const;
    struct Conexion;
    Resultado<void> Abrir();
    Resultado<void> AbrirConexion();
    Resultado<void> AbrirServidor();
    // A connection of its own name on Qt's `controlador`, not yet open.
    std::unique_ptr<Conexion> NuevaConexion(const QString& controlador);
    // Opens `c` and keeps it as this history's connection.
    Resultado<void> Conectar(std::unique_ptr<Conexion> c, const QString& abrir);
    Resultado<void> Migrar(int version);
    Resultado<qint64> ClaveAula(const QString& nombre, bool crear);
    // Anotar, with the name that keeps a result sent again from being stored twice on a server.
    Resultado<void> AnotarMarcado(int orden, const FichaAlumno& ficha, ResultadoHistorial resultado,
                                  const QString& marca);
    // Prepares `sql`, where "{aula}" stands for this classroom's condition on
    // the server (nothing in a folder's file), and binds the classroom first.
    bool Preparar(QSqlQuery& q, const QString& sql, qint64 aula = 0) const;
    void Soltar();
    // The key of record `orden`; created (or found again) when `crear`, else 0 when unknown.
    Resultado<qint64> Clave(int orden, const FichaAlumno& ficha, bool crear);
    // `compartido`: on a server, beside other copies' results of the classroom,
    // never beside a change of its students' keys.
    // `breve`: a result, which waits only EsperaResultado for a lock or the server.
    Resultado<void> EnTransaccion(const QString& que, const std::function<Resultado<void>(QSqlQuery&)>& trabajo,
                                  bool compartido = false, bool breve = false);
    Fallo Fallar(const QString& que, const class QSqlError& error);
    // After a failure to store `p`: sets it aside when the failure was of its data.
    bool Apartar(const PendienteHistorial& p, const QString& error);

    QString carpeta_;
    AjustesHistorial ajustes_;
    mutable QString identidad_;       // the folder's identity, once read
    mutable QString falloIdentidad_;  // why it could not be, the last time
    std::unique_ptr<Conexion> c_;
    std::chrono::steady_clock::time_point noAntes_{};
    QString falloServidor_;
    ColaHistorial cola_;
    ColaHistorial rechazados_;
    int nuevosRechazados_ = 0;
    // Whether the last failure was of the data itself (the server will never take it).
    bool permanente_ = false;
};
