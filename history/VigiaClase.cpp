/*
 * Emits Cambio when a classroom's files or the server's newest result look different, or when the
 * server announces one. Notices from the file watcher and the server pass through Programar, which
 * gathers them with pausa_ before Mirar runs; periodo_ calls Mirar directly. Mirar compares
 * against firma_ and ultimo_, which the constructor and Conectar fill first so that what already
 * exists is not taken for a change. If the server connection cannot be opened, the file comparison
 * goes on without it.
 */
#include "history/VigiaClase.h"

#include "history/Historial.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sys/stat.h>

namespace {

// The files whose change the overview shows.
const char* const kArchivos[] = {"Lista.rnd", "Ultimo.dat", "Historial.db", "Historial.db-wal"};

// Gives each connection a name of its own, since addDatabase replaces an existing one of the same
// name.
int contadorConexiones = 0;

}  // namespace

VigiaClase::VigiaClase(const QString& carpeta, const AjustesHistorial& ajustes, QObject* padre)
    : QObject(padre), carpeta_(carpeta), ajustes_(ajustes) {
    pausa_.setSingleShot(true);
    connect(&pausa_, &QTimer::timeout, this, [this] { Mirar(avisado_); });
    connect(&periodo_, &QTimer::timeout, this, [this] { Mirar(false); });
    connect(&vigilante_, &QFileSystemWatcher::fileChanged, this, [this] { Programar(false); });
    connect(&vigilante_, &QFileSystemWatcher::directoryChanged, this, [this] { Programar(false); });
    // Programar reads its elapsed time, so it must be running before the first notice.
    desdeCambio_.start();
    Vigilar();
    firma_ = Firma();
    if (ajustes_.EnServidor()) Conectar();
    periodo_.start(std::chrono::milliseconds(1500));
}

void VigiaClase::SoloPeriodo() {
    // Mirar calls Vigilar each time, which would watch the paths again without this flag.
    sinAvisos_ = true;
    if (const QStringList vistos = vigilante_.files() + vigilante_.directories(); !vistos.isEmpty())
        vigilante_.removePaths(vistos);
    if (escuchando_) db_.driver()->unsubscribeFromNotification(Historial::CanalClase);
    escuchando_ = false;
}

VigiaClase::~VigiaClase() {
    if (!conexion_.isEmpty()) {
        // Qt wants no handle left on a connection when its name is removed, so db_ is closed and
        // emptied first. conexion_ is also set when opening failed, so that case is cleared up
        // here too.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexion_);
    }
}

void VigiaClase::Seguir(const QString& carpeta) {
    if (carpeta == carpeta_) return;
    if (const QStringList vistos = vigilante_.files() + vigilante_.directories(); !vistos.isEmpty())
        vigilante_.removePaths(vistos);
    carpeta_ = carpeta;
    Vigilar();
    // Taken anew so that the difference between the two folders does not count as a change.
    firma_ = Firma();
}

// The folder itself (a file made, or replaced by a rename) and each file
// that is there now; a file replaced since is watched again here.
void VigiaClase::Vigilar() {
    if (sinAvisos_) return;
    QStringList rutas;
    if (!vigilante_.directories().contains(carpeta_)) rutas << carpeta_;
    const QStringList vistos = vigilante_.files();
    for (const char* nombre : kArchivos) {
        const QString ruta = QDir(carpeta_).filePath(QLatin1String(nombre));
        if (!vistos.contains(ruta) && QFile::exists(ruta)) rutas << ruta;
    }
    if (!rutas.isEmpty()) vigilante_.addPaths(rutas);
}

// Size, modification time and identity of each file: enough to see a write
// or a replacement, without reading anything.
QByteArray VigiaClase::Firma() const {
    QByteArray firma;
    for (const char* nombre : kArchivos) {
        struct stat datos {};
        const QByteArray ruta = QFile::encodeName(QDir(carpeta_).filePath(QLatin1String(nombre)));
        // A missing file leaves a mark of its own, so its appearing or vanishing changes the
        // signature.
        if (::stat(ruta.constData(), &datos) != 0) {
            firma += "-;";
            continue;
        }
        firma += QByteArray::number(qint64(datos.st_ino)) + ',' + QByteArray::number(qint64(datos.st_size)) + ',' +
                 QByteArray::number(qint64(datos.st_mtim.tv_sec)) + '.' +
                 QByteArray::number(qint64(datos.st_mtim.tv_nsec)) + ';';
    }
    return firma;
}

// Notices come in bursts (a result is several writes): they are looked at
// together a moment later.
void VigiaClase::Programar(bool aviso) {
    avisado_ = avisado_ || aviso;
    // A running timer is not restarted, or a steady stream of notices would keep putting the look
    // off.
    if (pausa_.isActive()) return;
    // With Pausa at 800 ms and the last Cambio 200 ms ago, it waits 600; with the last one 5
    // seconds ago, the floor of 50 applies.
    const auto falta = Pausa - std::chrono::milliseconds(desdeCambio_.elapsed());
    pausa_.start(std::max(std::chrono::milliseconds(50), falta));
}

void VigiaClase::Mirar(bool aviso) {
    avisado_ = false;
    Vigilar();
    const QByteArray firma = Firma();
    bool cambio = aviso || firma != firma_;
    firma_ = firma;
    if (!conexion_.isEmpty() && !aviso) {
        const qint64 ultimo = UltimoResultado();
        // A result of -1 means the query failed: that is no change, and ultimo_ keeps its last
        // value.
        cambio = cambio || (ultimo >= 0 && ultimo != ultimo_);
        if (ultimo >= 0) ultimo_ = ultimo;
    }
    if (!cambio) return;
    desdeCambio_.restart();
    emit Cambio();
}

// A connection of its own, only to hear the server and ask for the newest result.
void VigiaClase::Conectar() {
    const Resultado<QString> contrasena = ajustes_.Contrasena();
    if (!contrasena) return;  // the overview already says why the history cannot be read
    conexion_ = QStringLiteral("vigia-clase-%1").arg(++contadorConexiones);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexion_);
    if (!db_.isValid()) return;
    db_.setHostName(ajustes_.servidor);
    db_.setPort(ajustes_.puerto);
    db_.setDatabaseName(ajustes_.base);
    db_.setUserName(ajustes_.usuario);
    db_.setPassword(*contrasena);
    QString opciones = ajustes_.OpcionesConexion();
    // With no other options this gives "connect_timeout=3" alone, without a leading ";".
    opciones += (opciones.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=3");
    db_.setConnectOptions(opciones);
    if (!db_.open()) return;
    // UltimoResultado runs on the thread that serves the timers, so the server is told to drop a
    // statement that takes over 2000 ms.
    QSqlQuery q(db_);
    (void)q.exec(QStringLiteral("SET statement_timeout = 2000"));
    escuchando_ = db_.driver()->subscribeToNotification(Historial::CanalClase);
    if (escuchando_)
        connect(db_.driver(), &QSqlDriver::notification, this, [this](const QString& canal) {
            if (canal == Historial::CanalClase) Programar(true);
        });
    ultimo_ = UltimoResultado();
}

qint64 VigiaClase::UltimoResultado() {
    if (!db_.isOpen()) return -1;
    QSqlQuery q(db_);
    // An empty table gives 0 through coalesce, which keeps it apart from the -1 of a failure.
    if (!q.exec(QStringLiteral("SELECT coalesce(max(id), 0) FROM resultados")) || !q.next()) return -1;
    return q.value(0).toLongLong();
}
