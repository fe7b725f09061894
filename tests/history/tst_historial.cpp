#include "history/Historial.h"
#include "history/LineaTeclasDebiles.h"
#include "history/ResumenClase.h"
#include "tests/support/Archivos.h"
#include "tests/support/EnHijo.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QUuid>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using prueba::Leer;

FichaAlumno Ficha(const QString& nombre, const QString& apellidos, int prueba = 0, int nivel = 1, int ejercicio = 1) {
    FichaAlumno f = FichaAlumno::Nueva(nombre, apellidos, {}, {}, {}, {}, QStringLiteral("1-2-2026"));
    f.FNivel = FichaAlumno::TextoProgreso(nivel);
    f.FEjercicio = FichaAlumno::TextoProgreso(ejercicio);
    f.FPrueba = FichaAlumno::TextoProgreso(prueba);
    return f;
}

ResultadoHistorial Res(int ppm, int porcenError, ModoResultado modo = ModoResultado::EjercicioCurso,
                       QDateTime fecha = QDateTime(QDate(2026, 12, 1), QTime(10, 0))) {
    ResultadoHistorial r;
    r.Fecha = fecha;
    r.Modo = modo;
    r.Nivel = 1;
    r.Ejercicio = 1;
    r.Pulsaciones = 500;
    r.Ppm = ppm;
    r.PorcenError = porcenError;
    return r;
}

// A second program on the same file, for locks and for looking inside.
struct OtraConexion {
    QString nombre = QStringLiteral("otra");
    QSqlDatabase db;
    explicit OtraConexion(const QString& ruta) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(ruta);
        db.open();
    }
    QVariant Valor(const QString& sql) {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    bool Ejecutar(const QString& sql) { return QSqlQuery(db).exec(sql); }
    ~OtraConexion() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
};

// The back end these tests run on: the working folder's file, or the
// PostgreSQL server whose setting PULSARIA2_HISTORIAL names (the server
// started for the tests by postgres.sh). On a server each temporary folder is
// a classroom of its own, so the tests share one database.
AjustesHistorial Destino() {
    const QString ruta = qEnvironmentVariable("PULSARIA2_HISTORIAL");
    return ruta.isEmpty() ? AjustesHistorial{} : AjustesHistorial::Leer(ruta, true);
}
bool EnServidor() { return Destino().EnServidor(); }
#define SOLO_EN_CARPETA()                                                                  \
    do {                                                                                   \
        if (EnServidor()) QSKIP("about the working folder's SQLite file");                \
    } while (false)
#define SOLO_EN_SERVIDOR()                                                                 \
    do {                                                                                   \
        if (!EnServidor()) QSKIP("needs the server: run through postgres.sh");            \
    } while (false)

// Looking inside the server's database, beside the history.
struct ConexionServidor {
    QString nombre = QStringLiteral("mirar");
    QSqlDatabase db;
    explicit ConexionServidor(const AjustesHistorial& a) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(a.servidor);
        db.setPort(a.puerto);
        db.setDatabaseName(a.base);
        db.setUserName(a.usuario);
        db.setPassword(a.Contrasena().Valor());
        db.open();
    }
    // The first value of `sql`, whose one placeholder is the classroom's name.
    QVariant Valor(const QString& sql, const QString& aula) {
        QSqlQuery q(db);
        q.prepare(sql);
        q.addBindValue(aula);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }
    ~ConexionServidor() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
};

// How many rows of a table the history of the folder holds, on either back end.
int Filas(const QTemporaryDir& dir, const QString& tabla, const QString& condicion = QStringLiteral("1 = 1")) {
    if (!EnServidor()) {
        OtraConexion otra(dir.filePath(Historial::NombreArchivo));
        return otra.Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, condicion)).toInt();
    }
    static const QHash<QString, QString> kDeAula = {
        {QStringLiteral("alumnos"), QStringLiteral("alumnos WHERE aula = (SELECT clave FROM aulas WHERE nombre = ?)")},
        {QStringLiteral("resultados"), QStringLiteral("resultados WHERE alumno IN (SELECT clave FROM alumnos WHERE aula = "
                                                      "(SELECT clave FROM aulas WHERE nombre = ?))")},
        {QStringLiteral("teclas"), QStringLiteral("teclas WHERE resultado IN (SELECT id FROM resultados WHERE alumno IN "
                                                  "(SELECT clave FROM alumnos WHERE aula = (SELECT clave FROM aulas WHERE "
                                                  "nombre = ?)))")}};
    ConexionServidor mirar(Destino());
    return mirar.Valor(QStringLiteral("SELECT count(*) FROM %1 AND %2").arg(kDeAula.value(tabla), condicion),
                       Historial(dir.path(), Destino()).Aula())
        .toInt();
}

// A port of this machine where nothing listens (just freed).
int PuertoLibre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    ::close(s);
    return ntohs(dir.sin_port);
}

int Debiles(const QString& linea, const QList<QChar>& debiles) {
    int n = 0;
    for (QChar c : linea) n += debiles.contains(c);
    return n;
}

}  // namespace

class tst_historial : public QObject {
    Q_OBJECT
private slots:
    void cadaModoGuardaSusCampos_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<int>("prueba");
        QTest::addColumn<bool>("superado");
        QTest::newRow("ejercicio del curso") << int(ModoResultado::EjercicioCurso) << 7 << 2 << 0 << true;
        QTest::newRow("práctica") << int(ModoResultado::Practica) << 12 << 3 << 0 << false;
        QTest::newRow("complementario") << int(ModoResultado::Complementario) << 0 << 0 << 0 << true;
        QTest::newRow("personalizado") << int(ModoResultado::Personalizado) << 0 << 0 << 0 << false;
        QTest::newRow("prueba del curso") << int(ModoResultado::PruebaCurso) << 0 << 0 << 5 << true;
        QTest::newRow("prueba de práctica") << int(ModoResultado::PruebaPractica) << 0 << 0 << 28 << false;
    }
    void cadaModoGuardaSusCampos() {
        QFETCH(int, modo);
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        QFETCH(int, prueba);
        QFETCH(bool, superado);
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        ResultadoHistorial r;
        r.Fecha = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7));
        r.Modo = ModoResultado(modo);
        r.Nivel = nivel;
        r.Ejercicio = ejercicio;
        r.Prueba = prueba;
        r.Pulsaciones = 480;
        r.Errores = 6;
        r.Segundos = 270;
        r.Ppm = 107;
        r.PorcenError = 1;
        r.Superado = superado;
        r.Teclas.Anotar(u'a', u'a');
        r.Teclas.Anotar(u'a', u's');
        QVERIFY(h.Anotar(1, ana, r).Correcto());
        const auto leidos = h.Resultados(1, ana);
        QVERIFY2(leidos.Correcto(), qPrintable(leidos.Error()));
        QCOMPARE(leidos->size(), 1);
        const ResultadoHistorial& l = leidos->front();
        QCOMPARE(l.Fecha, r.Fecha);
        QCOMPARE(int(l.Modo), modo);
        QCOMPARE(l.Nivel, nivel);
        QCOMPARE(l.Ejercicio, ejercicio);
        QCOMPARE(l.Prueba, prueba);
        QCOMPARE(l.Pulsaciones, 480);
        QCOMPARE(l.Errores, 6);
        QCOMPARE(l.Segundos, 270);
        QCOMPARE(l.Ppm, 107);
        QCOMPARE(l.PorcenError, 1);
        QCOMPARE(l.Superado, superado);
    }

    void nuevoArchivoConVersionYWal() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        {
            Historial h(dir.path(), Destino());
            QVERIFY(h.Anotar(1, Ficha("Ana", "Ruiz"), Res(100, 2)).Correcto());
        }
        OtraConexion otra(dir.filePath(Historial::NombreArchivo));
        QCOMPARE(otra.Valor("PRAGMA user_version").toInt(), Historial::VersionEsquema);
        QCOMPARE(otra.Valor("PRAGMA journal_mode").toString(), "wal");
    }

    // Files the history must not touch: it says why and leaves every byte.
    void archivoAjenoIntacto_data() {
        QTest::addColumn<QString>("preparar");  // SQL for a foreign database; empty for garbage bytes
        QTest::addColumn<QString>("motivo");
        QTest::newRow("dañado") << QString() << "dañado";
        QTest::newRow("versión más reciente") << "PRAGMA user_version=7" << "más reciente";
        QTest::newRow("otra base de datos") << "CREATE TABLE notas(x)" << "no es un historial";
    }
    void archivoAjenoIntacto() {
        SOLO_EN_CARPETA();
        QFETCH(QString, preparar);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(Historial::NombreArchivo);
        if (preparar.isEmpty()) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else {
            OtraConexion otra(ruta);
            QVERIFY(otra.Ejecutar(preparar));
        }
        const QByteArray antes = Leer(ruta);
        Historial h(dir.path(), Destino());
        const auto r = h.Anotar(1, Ficha("Ana", "Ruiz"), Res(100, 2));
        QVERIFY(!r.Correcto());
        QVERIFY2(r.Error().contains(motivo), qPrintable(r.Error()));
        QVERIFY(!h.AltaAlumno(1, Ficha("Ana", "Ruiz")).Correcto());
        QVERIFY(!h.Resultados(1, Ficha("Ana", "Ruiz")).Correcto());
        QCOMPARE(Leer(ruta), antes);
        QVERIFY(!QFile::exists(ruta + "-wal") || Leer(ruta + "-wal").isEmpty());
    }

    // A symbolic link planted in the shared folder, to a missing file or to
    // another account's database: refused, nothing made or changed there.
    void enlaceSimbolico_data() {
        QTest::addColumn<bool>("destinoExiste");
        QTest::newRow("to a missing file") << false;
        QTest::newRow("to a history") << true;
    }
    void enlaceSimbolico() {
        SOLO_EN_CARPETA();
        QFETCH(bool, destinoExiste);
        QTemporaryDir dir, otra;
        const QString destino = otra.filePath(QStringLiteral("ajeno.db"));
        if (destinoExiste) {
            Historial ajeno(otra.path(), Destino());
            QVERIFY(ajeno.Anotar(1, Ficha("Eva", "Gil"), Res(100, 2)).Correcto());
            QVERIFY(QFile::rename(otra.filePath(Historial::NombreArchivo), destino));
        }
        const QByteArray antes = Leer(destino);
        QVERIFY(QFile::link(destino, dir.filePath(Historial::NombreArchivo)));
        Historial h(dir.path(), Destino());
        const auto r = h.Anotar(1, Ficha("Ana", "Ruiz"), Res(100, 2));
        QVERIFY(!r.Correcto());
        QVERIFY2(r.Error().contains(QStringLiteral("no es un archivo normal")), qPrintable(r.Error()));
        QCOMPARE(QFile::exists(destino), destinoExiste);
        QCOMPARE(Leer(destino), antes);
    }

    // Another program holding the file longer than this history waits: the
    // change is refused whole, and a result handed over then is kept in the
    // queue file and stored, in order, with the next one.
    void bloqueadoPorOtroPrograma() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        h.Espera = std::chrono::milliseconds(200);
        const QString cola = dir.filePath(QStringLiteral("cuenta/pendientes.json"));
        QVERIFY(h.UsarCola(cola));
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        QVERIFY(h.Anotar(1, ana, Res(100, 2)).Correcto());
        {
            OtraConexion otra(dir.filePath(Historial::NombreArchivo));
            QVERIFY(otra.Ejecutar("BEGIN EXCLUSIVE"));
            const auto r = h.Anotar(1, ana, Res(105, 2));
            QVERIFY(!r.Correcto());
            QVERIFY2(r.Error().contains("bloqueado"), qPrintable(r.Error()));
            const Historial::Recibo recibo = h.Entregar(1, ana, Res(110, 2));
            QCOMPARE(recibo.estado, Historial::Entrega::Pendiente);
            QVERIFY2(recibo.error.contains("bloqueado"), qPrintable(recibo.error));
            QVERIFY(Leer(cola).contains("\"ppm\":110"));
            QVERIFY(otra.Ejecutar("ROLLBACK"));
        }
        QCOMPARE(h.Entregar(1, ana, Res(120, 2)).estado, Historial::Entrega::Guardado);
        QList<int> ppm;
        const auto guardados = h.Resultados(1, ana);
        for (const ResultadoHistorial& r : *guardados) ppm << r.Ppm;
        QCOMPARE(ppm, (QList<int>{100, 110, 120}));
        QVERIFY(!QFile::exists(cola));
    }

    // Results left waiting when the program closed are stored by the next
    // run, with their own dates and keystrokes.
    void pendientesDeOtraVez() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        const QString cola = dir.filePath(QStringLiteral("pendientes.json"));
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        prueba::Escribir(dir.filePath(Historial::NombreArchivo), QByteArray("no es un historial"));
        {
            Historial h(dir.path(), Destino());
            QVERIFY(h.UsarCola(cola));
            ResultadoHistorial r = Res(130, 4);
            r.Teclas.Anotar(u'ñ', u'n');
            r.Teclas.Anotar(u'ñ', u'ñ');
            QCOMPARE(h.Entregar(1, ana, r).estado, Historial::Entrega::Pendiente);
        }
        QVERIFY(QFile::remove(dir.filePath(Historial::NombreArchivo)));  // the teacher mends the history
        Historial h(dir.path(), Destino());
        QVERIFY(h.UsarCola(cola));
        QCOMPARE(h.Cola().Pendientes().size(), 1);
        QVERIFY(h.Vaciar());
        const auto r = h.Resultados(1, ana);
        QCOMPARE(r->size(), 1);
        QCOMPARE(r->at(0).Ppm, 130);
        QCOMPARE(r->at(0).Fecha, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        QCOMPARE(h.Teclas(1, ana)->value(u'ñ').Errores, 1);
        QVERIFY(!QFile::exists(cola));
    }

    // Another program writing for longer than a moment (well past the quarter
    // second the history once waited): the result waits its turn and is stored.
    void esperaSuTurno() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        QVERIFY(h.Anotar(1, ana, Res(100, 2)).Correcto());
        QProcess otro;
        otro.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sqlite3, sys, time\n"
                                   "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "c.execute('BEGIN IMMEDIATE')\n"
                                   "print('dentro', flush=True)\n"
                                   "time.sleep(1.5)\n"
                                   "c.execute('COMMIT')\n"),
                    dir.filePath(Historial::NombreArchivo)});
        QVERIFY(otro.waitForReadyRead(30'000));
        QElapsedTimer reloj;
        reloj.start();
        const auto r = h.Anotar(1, ana, Res(110, 2));
        QVERIFY2(r.Correcto(), qPrintable(r.Error()));
        QVERIFY(reloj.elapsed() >= 1000);
        QVERIFY(otro.waitForFinished(30'000));
        QCOMPARE(h.Resultados(1, ana)->size(), 2);
    }

    // A crash between a change of the student file and its notice to the
    // history: at start the keys are put back where their students are.
    void reconciliarAlArrancar() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz"), luis = Ficha("Luis", "Gil");
        QVERIFY(h.Anotar(1, ana, Res(101, 1)).Correcto());
        QVERIFY(h.Anotar(2, eva, Res(102, 1)).Correcto());
        QVERIFY(h.Anotar(3, luis, Res(103, 1)).Correcto());
        // Ana was deleted and the notice never came: Eva and Luis moved up.
        const QList<FichaAlumno> fichas{eva, luis};
        QCOMPARE(h.Resumenes(fichas)->size(), 0);
        QVERIFY(h.Reconciliar(fichas));
        const auto resumenes = h.Resumenes(fichas);
        QCOMPARE(resumenes->size(), 2);
        QCOMPARE(resumenes->value(1).MedianaPpm, 102.0);
        QCOMPARE(resumenes->value(2).MedianaPpm, 103.0);
        // Ana's history stays, unplaced, and comes back if she does.
        QVERIFY(h.Reconciliar({eva, luis, ana}));
        QCOMPARE(h.Resumenes({eva, luis, ana})->value(3).MedianaPpm, 101.0);
    }

    // A disk that takes no more: the failed result is refused whole, the
    // file stays readable with every result before it.
    void discoLleno() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        {
            Historial h(dir.path(), Destino());
            QVERIFY(h.Anotar(1, ana, Res(100, 2)).Correcto());
        }
        const SalidaHijo salida = EnHijo(
            [&] {
                Historial h(dir.path(), Destino());
                int escritos = 1;
                QString error;
                for (int i = 0; i < 5000 && error.isEmpty(); ++i) {
                    ResultadoHistorial r = Res(100 + i % 50, 2);
                    for (int c = 0; c < 150; ++c)
                        r.Teclas.Anotar(QChar(char16_t(0x21 + c)), QChar(char16_t(0x21 + (c + i) % 150)));
                    const auto a = h.Anotar(1, ana, r);
                    if (a)
                        ++escritos;
                    else
                        error = a.Error();
                }
                return QString::number(escritos) + '\n' + error;
            },
            120, 256 * 1024);
        const QStringList partes = salida.texto.split('\n');
        QVERIFY2(salida.termino && partes.size() == 2, qPrintable(salida.texto));
        const QString error = partes[1];
        QVERIFY2(error.contains("disco"), qPrintable(error));
        Historial h(dir.path(), Destino());
        const auto leidos = h.Resultados(1, ana);
        QVERIFY2(leidos.Correcto(), qPrintable(leidos.Error()));
        QCOMPARE(leidos->size(), partes[0].toInt());
        OtraConexion otra(dir.filePath(Historial::NombreArchivo));
        QCOMPARE(otra.Valor("PRAGMA integrity_check").toString(), "ok");
    }

    // The overview's CSV on a disk that takes no more: the reason is told and
    // the file exported before is left whole.
    void csvEnDiscoLleno() {
        QTemporaryDir dir;
        QList<FilaResumen> filas;
        for (int i = 1; i <= 200; ++i) filas.append({i, QStringLiteral("Alumno %1").arg(i), "5", "2", 0, {}, {}, {}});
        const QString ruta = dir.filePath("clase.csv");
        QVERIFY(ResumenClase::GuardarCsv(ruta, filas.mid(0, 2)).Correcto());
        const QByteArray antes = Leer(ruta);
        const SalidaHijo salida = EnHijo(
            [&] {
                const auto r = ResumenClase::GuardarCsv(ruta, filas);
                return r ? QStringLiteral("grabado") : r.Error();
            },
            60, 1024);
        QVERIFY(salida.termino);
        QVERIFY2(salida.texto.contains("clase.csv") && salida.texto != "grabado", qPrintable(salida.texto));
        QCOMPARE(Leer(ruta), antes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"clase.csv"});  // no temporary left
    }

    // An older file is brought up to date in place, keeping what it holds.
    void migracionDesdeArchivoVacio() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        const QString ruta = dir.filePath(Historial::NombreArchivo);
        { OtraConexion otra(ruta); QVERIFY(otra.Ejecutar("PRAGMA user_version=0")); }
        Historial h(dir.path(), Destino());
        QVERIFY(h.Anotar(1, Ficha("Ana", "Ruiz"), Res(100, 2)).Correcto());
        OtraConexion otra(ruta);
        QCOMPARE(otra.Valor("PRAGMA user_version").toInt(), Historial::VersionEsquema);
    }

    // A file of the first version, with results, gets the results' unique
    // mark in place: the old rows stay and the new ones carry it.
    void migracionConservaLosResultados() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        const QString ruta = dir.filePath(Historial::NombreArchivo);
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        { Historial h(dir.path(), Destino()); QVERIFY(h.Anotar(1, ana, Res(100, 2)).Correcto()); }
        {
            OtraConexion otra(ruta);  // back to the first version's tables
            QVERIFY(otra.Ejecutar("DROP INDEX resultados_marca"));
            QVERIFY(otra.Ejecutar("ALTER TABLE resultados DROP COLUMN marca"));
            QVERIFY(otra.Ejecutar("PRAGMA user_version=1"));
        }
        {
            Historial h(dir.path(), Destino());
            QVERIFY(h.Anotar(1, ana, Res(110, 2)).Correcto());
            const auto r = h.Resultados(1, ana);
            QCOMPARE(r->size(), 2);
            QCOMPARE(r->at(0).Ppm, 100);
        }
        OtraConexion otra(ruta);
        QCOMPARE(otra.Valor("PRAGMA user_version").toInt(), Historial::VersionEsquema);
        QCOMPARE(otra.Valor("SELECT count(marca) FROM resultados").toInt(), 1);
        QVERIFY(!otra.Ejecutar("INSERT INTO resultados SELECT NULL, alumno, fecha, modo, nivel, ejercicio, prueba, "
                               "pulsaciones, errores, segundos, ppm, porcen_error, superado, marca FROM resultados "
                               "WHERE marca IS NOT NULL"));
    }

    // A copy killed again and again while it writes queued results into the
    // folder's file, and the next run storing the rest: every result once.
    void vaciadoInterrumpidoSinDuplicados() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        const QString cola = dir.filePath(QStringLiteral("pendientes.json"));
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        constexpr int kResultados = 150;
        {
            { Historial h(dir.path(), Destino()); QVERIFY(h.AltaAlumno(1, ana).Correcto()); }
            ColaHistorial c(cola);
            for (int i = 0; i < kResultados; ++i) {
                ResultadoHistorial r = Res(i, 1);
                r.Teclas.Anotar(u'a', u's');
                QVERIFY(c.Anadir({1, ana.Bytes(), r, QUuid::createUuid().toString(QUuid::WithoutBraces)}).Correcto());
            }
        }
        QRandomGenerator azar(20261218);
        int muertos = 0;
        for (int vez = 0; vez < 60 && QFile::exists(cola); ++vez) {
            const pid_t hijo = ::fork();
            if (hijo == 0) {
                Historial h(dir.path(), Destino());
                (void)h.UsarCola(cola);
                (void)h.Vaciar();
                ::_exit(0);
            }
            QThread::msleep(azar.bounded(40, 300));
            ::kill(hijo, SIGKILL);
            int estado = 0;
            ::waitpid(hijo, &estado, 0);
            muertos += WIFSIGNALED(estado);
        }
        QVERIFY(muertos > 0);
        Historial h(dir.path(), Destino());
        QVERIFY(h.UsarCola(cola).Correcto());
        QVERIFY(h.Vaciar().Correcto());
        QCOMPARE(Filas(dir, "resultados"), kResultados);
        QCOMPARE(Filas(dir, "teclas"), kResultados);
        OtraConexion otra(dir.filePath(Historial::NombreArchivo));
        QCOMPARE(otra.Valor("SELECT count(DISTINCT ppm) FROM resultados").toInt(), kResultados);
    }

    void borrarAlumnoDosDeTres() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), luis = Ficha("Luis", "Gil"), eva = Ficha("Eva", "Sanz");
        QVERIFY(h.AltaAlumno(1, ana).Correcto());
        QVERIFY(h.AltaAlumno(2, luis).Correcto());
        QVERIFY(h.AltaAlumno(3, eva).Correcto());
        QVERIFY(h.Anotar(1, ana, Res(101, 1)).Correcto());
        QVERIFY(h.Anotar(2, luis, Res(102, 1)).Correcto());
        QVERIFY(h.Anotar(3, eva, Res(103, 1)).Correcto());
        QVERIFY(h.Anotar(3, eva, Res(104, 1)).Correcto());
        QVERIFY(h.BorrarAlumno(2, luis).Correcto());
        QCOMPARE(h.Resultados(1, ana)->size(), 1);
        const auto deEva = h.Resultados(2, eva);
        QCOMPARE(deEva->size(), 2);
        QCOMPARE(deEva->at(0).Ppm, 103);
        // Luis's results are gone from the file, not only unplaced.
        QCOMPARE(Filas(dir, "resultados"), 3);
        QCOMPARE(Filas(dir, "teclas"), 0);
        QCOMPARE(Filas(dir, "alumnos", "nombre = 'Luis'"), 0);
        // A new student at 3 starts with no history.
        const FichaAlumno pio = Ficha("Pío", "Mas");
        QVERIFY(h.AltaAlumno(3, pio).Correcto());
        QCOMPARE(h.Resultados(3, pio)->size(), 0);
    }

    // A card given as typed (a character outside the code page) and the same
    // card as the student file holds it ("?") are one student.
    void fichaComoLaGuardaElArchivo() {
        QTemporaryDir dir;
        {
            Historial h(dir.path(), Destino());
            const FichaAlumno tecleada = Ficha(QStringLiteral("María"), QStringLiteral("Peńa"));
            const FichaAlumno guardada = FichaAlumno::DesdeBytes(tecleada.Bytes());
            QCOMPARE(FichaAlumno::SinBlancos(guardada.FApellidos), QStringLiteral("Pe?a"));
            QVERIFY(h.AltaAlumno(1, tecleada).Correcto());
            QVERIFY(h.Anotar(1, guardada, Res(101, 1)).Correcto());
            QCOMPARE(h.Resultados(1, guardada)->size(), 1);
            QCOMPARE(h.Resultados(1, tecleada)->size(), 1);
        }
        QCOMPARE(Filas(dir, "alumnos"), 1);
    }

    void edicionDeLaFichaConservaElHistorial() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        QVERIFY(h.Anotar(1, ana, Res(101, 1)).Correcto());
        const FichaAlumno anabel = Ficha("Anabel", "Ruiz Gil");
        QVERIFY(h.EditarAlumno(1, anabel).Correcto());
        QCOMPARE(h.Resultados(1, anabel)->size(), 1);
        QCOMPARE(h.Resultados(1, ana)->size(), 0);
    }

    // A deletion the history did not hear of (it was locked then): the
    // student is found again by name, surnames and registration date.
    void avisoPerdidoSeRecupera() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz");
        QVERIFY(h.Anotar(1, ana, Res(101, 1)).Correcto());
        QVERIFY(h.Anotar(2, eva, Res(102, 1)).Correcto());
        // Ana deleted from the student file: Eva is now record 1.
        QCOMPARE(h.Resultados(1, eva)->size(), 1);
        QVERIFY(h.Anotar(1, eva, Res(103, 1)).Correcto());
        const auto r = h.Resultados(1, eva);
        QCOMPARE(r->size(), 2);
        QCOMPARE(r->at(1).Ppm, 103);
    }

    // Two copies delete two students: A record 2, then B record 4 (the fifth
    // student by then). Their notices come in order, B's first, or A's never:
    // the remaining students keep every result, the deleted ones' go.
    void avisosDeBorradoFueraDeOrden_data() {
        QTest::addColumn<QList<int>>("avisos");  // 1: A's notice, 2: B's, in the order they come
        QTest::newRow("en orden") << QList<int>{1, 2};
        QTest::newRow("el de B primero") << QList<int>{2, 1};
        QTest::newRow("el de A nunca llega") << QList<int>{2};
    }
    void avisosDeBorradoFueraDeOrden() {
        QFETCH(QList<int>, avisos);
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        QList<FichaAlumno> clase;
        for (const char* nombre : {"Ana", "Bea", "Carlos", "Dario", "Elena"}) clase << Ficha(nombre, "Gil");
        for (int i = 0; i < clase.size(); ++i) {
            QVERIFY(h.AltaAlumno(i + 1, clase[i]).Correcto());
            for (int k = 0; k < 3; ++k) QVERIFY(h.Anotar(i + 1, clase[i], Res(100 + 10 * i + k, 1)).Correcto());
        }
        for (int aviso : avisos)
            QVERIFY((aviso == 1 ? h.BorrarAlumno(2, clase[1]) : h.BorrarAlumno(4, clase[4])).Correcto());
        const QList<FichaAlumno> quedan{clase[0], clase[2], clase[3]};
        for (int i = 0; i < quedan.size(); ++i) QCOMPARE(h.Resultados(i + 1, quedan[i])->size(), 3);
        QCOMPARE(Filas(dir, "alumnos", "nombre = 'Elena'"), 0);
        QCOMPARE(Filas(dir, "resultados"), avisos.contains(1) ? 9 : 12);
        // Every notice in: each student at their record; one lost: after the start's reconciling.
        if (avisos.contains(1)) QCOMPARE(h.Resumenes(quedan)->size(), 3);
        QVERIFY(h.Reconciliar(quedan).Correcto());
        const auto resumenes = h.Resumenes(quedan);
        QCOMPARE(resumenes->size(), 3);
        QCOMPARE(resumenes->value(3).MedianaPpm, 131.0);
    }

    // A student file refused as damaged is not used to place the history's
    // students: they stay at their records.
    void listaDanadaNoMueveElHistorial() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz");
        QVERIFY(h.Anotar(1, ana, Res(101, 1)).Correcto());
        QVERIFY(h.Anotar(2, eva, Res(102, 1)).Correcto());
        QRandomGenerator azar(16);
        QList<FichaAlumno> basura;
        for (int i = 0; i < 2; ++i) {
            QByteArray bytes(ana.Bytes().size(), '\0');
            for (char& c : bytes) c = char(azar.bounded(256));
            basura << FichaAlumno::DesdeBytes(bytes);
        }
        QVERIFY(!h.Reconciliar(basura).Correcto());
        QCOMPARE(h.Resumenes({ana, eva})->size(), 2);
    }

    // Another program holding the file's write lock for long: a result waits
    // a moment, not the student file's two minutes, and goes to the queue.
    void escrituraAjenaNoDetieneLaVentana() {
        SOLO_EN_CARPETA();
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        QVERIFY(h.UsarCola(dir.filePath(QStringLiteral("pendientes.json"))).Correcto());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        QVERIFY(h.Anotar(1, ana, Res(100, 2)).Correcto());
        {
            OtraConexion otra(dir.filePath(Historial::NombreArchivo));
            QVERIFY(otra.Ejecutar("BEGIN IMMEDIATE"));
            QElapsedTimer reloj;
            reloj.start();
            QCOMPARE(h.Entregar(1, ana, Res(110, 2)).estado, Historial::Entrega::Pendiente);
            QVERIFY2(reloj.elapsed() < 6000, qPrintable(QString::number(reloj.elapsed())));
            QVERIFY(otra.Ejecutar("ROLLBACK"));
        }
        QCOMPARE(h.Entregar(1, ana, Res(120, 2)).estado, Historial::Entrega::Guardado);
        QCOMPARE(h.Resultados(1, ana)->size(), 3);
    }

    // Dates come back as the classroom's clock showed them, in Madrid's time
    // (read by the day's offset), on the days the clock changes too.
    void fechasDeVuelta_data() {
        QTest::addColumn<QDateTime>("fecha");
        QTest::newRow("invierno") << QDateTime(QDate(2026, 1, 15), QTime(9, 10, 11));
        QTest::newRow("verano") << QDateTime(QDate(2026, 7, 15), QTime(23, 59, 59));
        QTest::newRow("cambio de marzo, antes") << QDateTime(QDate(2026, 3, 29), QTime(1, 30));
        QTest::newRow("cambio de marzo, después") << QDateTime(QDate(2026, 3, 29), QTime(3, 30));
        QTest::newRow("cambio de octubre") << QDateTime(QDate(2026, 10, 25), QTime(4, 0));
    }
    void fechasDeVuelta() {
        QFETCH(QDateTime, fecha);
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        const QByteArray zona = qgetenv("TZ");
        qputenv("TZ", "Europe/Madrid");
        const auto restaurar = qScopeGuard([&] { zona.isNull() ? qunsetenv("TZ") : qputenv("TZ", zona); });
        const QDateTime local(fecha.date(), fecha.time());  // made under Madrid's rules
        QVERIFY(h.Anotar(1, ana, Res(100, 1, ModoResultado::EjercicioCurso, QDateTime(QDate(2026, 1, 2), QTime(8, 0))))
                    .Correcto());
        QVERIFY(h.Anotar(1, ana, Res(100, 1, ModoResultado::EjercicioCurso, local)).Correcto());
        const auto r = h.Resultados(1, ana);
        QCOMPARE(r->size(), 2);
        QCOMPARE(r->at(1).Fecha, local);
        QCOMPARE(r->at(1).Fecha.toString("yyyy-MM-dd HH:mm:ss"), local.toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(h.Resumenes({ana})->value(1).UltimaActividad, local);
    }

    void teclasDeLosUltimosEjercicios() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        for (int i = 0; i < 3; ++i) {
            ResultadoHistorial r = Res(100, 1);
            for (int k = 0; k < 10; ++k) r.Teclas.Anotar(u'ñ', k < i ? u'l' : u'ñ');
            r.Teclas.Anotar(u'a', u'a');
            QVERIFY(h.Anotar(1, ana, r).Correcto());
        }
        ResultadoHistorial prueba = Res(100, 1, ModoResultado::PruebaCurso);
        prueba.Prueba = 1;
        prueba.Teclas.Anotar(u'ñ', u'n');  // tests do not count for the keyboard map
        QVERIFY(h.Anotar(1, ana, prueba).Correcto());
        auto t = h.Teclas(1, ana, 2);
        QVERIFY(t.Correcto());
        QCOMPARE(t->value(u'ñ').Intentos, 20);
        QCOMPARE(t->value(u'ñ').Errores, 3);  // 1 + 2 of the last two exercises
        QCOMPARE(t->value(u'a').Intentos, 2);
        QCOMPARE(t->value(u'a').Errores, 0);
    }

    // A result with more keystroke pairs than one statement takes on a server.
    void muchasTeclasDeUnResultado() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        ResultadoHistorial r = Res(100, 1);
        for (int c = 0; c < 250; ++c) {
            r.Teclas.Anotar(QChar(char16_t(0xC0 + c)), QChar(char16_t(0xC0 + c)));
            r.Teclas.Anotar(QChar(char16_t(0xC0 + c)), u'x');
        }
        QVERIFY(h.Anotar(1, ana, r).Correcto());
        const auto t = h.Teclas(1, ana);
        QCOMPARE(t->size(), 250);
        int errores = 0;
        for (const AciertosTecla& a : *t) errores += a.Errores;
        QCOMPARE(errores, 250);
        QCOMPARE(t->value(QChar(char16_t(0xC0 + 249))).Intentos, 2);
        QCOMPARE(Filas(dir, "teclas"), 500);
    }

    void resumenConMedianasDeLosDiezUltimos() {
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        const QList<FichaAlumno> fichas = {Ficha("Ana", "Ruiz"), Ficha("Luis", "Gil"), Ficha("Eva", "Sanz")};
        // Ana: 12 results, the first two far off; the last ten are 100..109.
        QVERIFY(h.Anotar(1, fichas[0], Res(10, 50)).Correcto());
        QVERIFY(h.Anotar(1, fichas[0], Res(10, 50)).Correcto());
        for (int i = 0; i < 10; ++i)
            QVERIFY(h.Anotar(1, fichas[0], Res(100 + i, i % 3, ModoResultado::EjercicioCurso,
                                                 QDateTime(QDate(2026, 12, 1 + i), QTime(10, 0))))
                        .Correcto());
        QVERIFY(h.Anotar(3, fichas[2], Res(80, 4)).Correcto());
        const auto r = h.Resumenes(fichas);
        QVERIFY(r.Correcto());
        QCOMPARE(r->size(), 2);
        QCOMPARE(r->value(1).MedianaPpm, 104.5);
        QCOMPARE(r->value(1).MedianaPrecision, 99.0);
        QCOMPARE(r->value(1).UltimaActividad, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        QCOMPARE(r->value(3).MedianaPpm, 80.0);
        QVERIFY(!r->contains(2));
        // A different student now at record 3 is not shown Eva's figures.
        const QList<FichaAlumno> otras = {fichas[0], fichas[1], Ficha("Pío", "Mas")};
        QVERIFY(!h.Resumenes(otras)->contains(3));
    }

    // The machines' setting: what each file means, and the files refused
    // with the reason (never falling back quietly to the folder's file).
    void ajustesDelArchivo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("error");  // part of the reason; empty: accepted
        QTest::newRow("carpeta") << "[historial]\ndestino=carpeta\n" << false << "";
        QTest::newRow("sin destino") << "[historial]\nservidor=x\n" << false << "";
        QTest::newRow("servidor completo")
            << "[historial]\ndestino=PostgreSQL\nservidor=bd.lan\npuerto=5433\nbase=p2\nusuario=u\nssl=require\n"
               "archivo_contrasena=/etc/pulsaria2/contrasena\naula=Aula 2\ncertificado_raiz=/etc/pulsaria2/raiz.crt\n"
            << true << "";
        QTest::newRow("destino desconocido") << "[historial]\ndestino=mysql\n" << false << "destino";
        QTest::newRow("sin base") << "[historial]\ndestino=postgresql\nservidor=bd\n" << true << "base";
        QTest::newRow("puerto malo") << "[historial]\ndestino=postgresql\nbase=p\npuerto=99999\n" << true << "puerto";
        QTest::newRow("ssl malo") << "[historial]\ndestino=postgresql\nbase=p\nssl=yes please\n" << true << "ssl";
        QTest::newRow("certificado con espacio")
            << "[historial]\ndestino=postgresql\nbase=p\ncertificado_raiz=/etc/a b.crt\n" << true << "certificado_raiz";
        QTest::newRow("certificado con otra opción")
            << "[historial]\ndestino=postgresql\nbase=p\ncertificado_raiz=\"/a;sslmode=disable\"\n" << true
            << "certificado_raiz";
        QTest::newRow("contraseña en el archivo")
            << "[historial]\ndestino=postgresql\nbase=p\ncontrasena=secreta\n" << true << "su propio archivo";
    }
    void ajustesDelArchivo() {
        QFETCH(QString, texto);
        QFETCH(bool, servidor);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("historial.conf");
        prueba::Escribir(ruta, texto.toUtf8());
        const AjustesHistorial a = AjustesHistorial::Leer(ruta, true);
        QCOMPARE(a.EnServidor(), servidor);
        if (error.isEmpty()) {
            QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        } else {
            QVERIFY2(a.error.contains(error), qPrintable(a.error));
            QVERIFY(!a.error.contains("secreta"));
        }
        if (QTest::currentDataTag() == QByteArray("servidor completo")) {
            QCOMPARE(a.servidor, "bd.lan");
            QCOMPARE(a.puerto, 5433);
            QCOMPARE(a.ssl, "require");
            QCOMPARE(a.aula, "Aula 2");
            QVERIFY(a.OpcionesConexion().endsWith(";sslrootcert=/etc/pulsaria2/raiz.crt"));
            QVERIFY(a.OpcionesConexion().contains("sslmode=require;"));
            QCOMPARE(Historial(dir.path(), a).Aula(), "Aula 2");
        }
        QVERIFY(Historial(dir.path()).Aula().startsWith(QDir(dir.path()).dirName() + "-"));
        // A file named on purpose must exist; the system's may be missing.
        QVERIFY(AjustesHistorial::Leer(dir.filePath("no"), true).error.contains("no existe"));
        QVERIFY(AjustesHistorial::Leer(dir.filePath("no"), false).error.isEmpty());
    }

    // The password file: refused while every account can read it, and the
    // history then refuses with that reason, never naming the password.
    void contrasenaSoloParaElGrupo() {
        QTemporaryDir dir;
        AjustesHistorial a;
        a.destino = AjustesHistorial::Destino::PostgreSQL;
        a.base = "p";
        a.archivoContrasena = dir.filePath("contrasena");
        prueba::Escribir(a.archivoContrasena, "s3creta\n");
        QVERIFY(QFile::setPermissions(a.archivoContrasena, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                               QFile::ReadOther));
        const auto abierta = a.Contrasena();
        QVERIFY(!abierta.Correcto());
        QVERIFY2(abierta.Error().contains("todas las cuentas"), qPrintable(abierta.Error()));
        Historial h(dir.path(), a);
        const Historial::Recibo recibo = h.Entregar(1, Ficha("Ana", "Ruiz"), Res(100, 2));
        QCOMPARE(recibo.estado, Historial::Entrega::Pendiente);
        QVERIFY2(recibo.error.contains("todas las cuentas") && !recibo.error.contains("s3creta"), qPrintable(recibo.error));
        QVERIFY(QFile::setPermissions(a.archivoContrasena, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(a.Contrasena().Valor(), "s3creta");
    }

    // The server away: a port where nothing listens, a wrong password. The
    // result waits in the queue without holding the window long, the reason
    // is told without the password, and it is stored once the server answers.
    void servidorAusente_data() {
        QTest::addColumn<QString>("fallo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("nadie escucha") << "puerto" << "no se puede conectar";
        QTest::newRow("contraseña equivocada") << "contrasena" << "no acepta el usuario o la contraseña";
    }
    void servidorAusente() {
        SOLO_EN_SERVIDOR();
        QFETCH(QString, fallo);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString cola = dir.filePath("pendientes.json");
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        AjustesHistorial mal = Destino();
        if (fallo == "puerto") {
            mal.puerto = PuertoLibre();
        } else {
            mal.archivoContrasena = dir.filePath("mala");
            prueba::Escribir(mal.archivoContrasena, "no-es-esta\n");
            QVERIFY(QFile::setPermissions(mal.archivoContrasena, QFile::ReadOwner | QFile::WriteOwner));
        }
        {
            Historial h(dir.path(), mal);
            QVERIFY(h.UsarCola(cola));
            QElapsedTimer reloj;
            reloj.start();
            const Historial::Recibo primero = h.Entregar(1, ana, Res(101, 1));
            QCOMPARE(primero.estado, Historial::Entrega::Pendiente);
            QVERIFY2(primero.error.contains(motivo), qPrintable(primero.error));
            QVERIFY(!primero.error.contains("no-es-esta"));
            // The next ones do not try again at once: no wait at all.
            QElapsedTimer segundo;
            segundo.start();
            QCOMPARE(h.Entregar(1, ana, Res(102, 1)).estado, Historial::Entrega::Pendiente);
            QVERIFY(segundo.elapsed() < 500);
            QVERIFY(reloj.elapsed() < 5000);
            QCOMPARE(h.Cola().Pendientes().size(), 2);
        }
        Historial h(dir.path(), Destino());
        QVERIFY(h.UsarCola(cola));
        QCOMPARE(h.Entregar(1, ana, Res(103, 1)).estado, Historial::Entrega::Guardado);
        QList<int> ppm;
        const auto guardados = h.Resultados(1, ana);
        for (const ResultadoHistorial& r : guardados.Valor()) ppm << r.Ppm;
        QCOMPARE(ppm, (QList<int>{101, 102, 103}));
        QVERIFY(!QFile::exists(cola));
    }

    // A database that is not a history of this program, or one of a newer
    // version: refused with the reason, nothing made or changed in it. A new
    // one gets the tables and its version in a table of its own.
    void baseAjenaIntacta_data() {
        QTest::addColumn<QString>("preparar");  // SQL in the new database; empty: none
        QTest::addColumn<QString>("motivo");    // empty: accepted
        QTest::newRow("nueva") << QString() << QString();
        QTest::newRow("otra base de datos") << "CREATE TABLE notas(x INTEGER)" << "no es un historial";
        QTest::newRow("versión más reciente") << "CREATE TABLE esquema(version INTEGER); INSERT INTO esquema VALUES(7)"
                                              << "más reciente";
    }
    void baseAjenaIntacta() {
        SOLO_EN_SERVIDOR();
        QFETCH(QString, preparar);
        QFETCH(QString, motivo);
        static int contador = 0;
        AjustesHistorial a = Destino();
        a.base = QStringLiteral("ajena_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
        ConexionServidor mirar(Destino());
        QVERIFY(QSqlQuery(mirar.db).exec("CREATE DATABASE " + a.base));  // a name made here, not input
        const auto borrar = qScopeGuard([&] { QSqlQuery(mirar.db).exec("DROP DATABASE " + a.base + " WITH (FORCE)"); });
        QString tablas;
        {
            ConexionServidor ajena(a);
            for (const QString& sql : preparar.split("; ", Qt::SkipEmptyParts)) QVERIFY(QSqlQuery(ajena.db).exec(sql));
            tablas = ajena.Valor("SELECT string_agg(table_name, ',' ORDER BY table_name) || ? FROM "
                                 "information_schema.tables WHERE table_schema = 'public'", "")
                         .toString();
        }
        QTemporaryDir dir;
        {
            Historial h(dir.path(), a);
            const auto r = h.Anotar(1, Ficha("Ana", "Ruiz"), Res(100, 2));
            if (motivo.isEmpty()) {
                QVERIFY2(r.Correcto(), qPrintable(r.Error()));
            } else {
                QVERIFY(!r.Correcto());
                QVERIFY2(r.Error().contains(motivo), qPrintable(r.Error()));
            }
        }
        ConexionServidor ajena(a);
        if (motivo.isEmpty()) {
            QCOMPARE(ajena.Valor("SELECT version || ? FROM esquema", "").toString(),
                     QString::number(Historial::VersionServidor));
        } else {
            QCOMPARE(ajena.Valor("SELECT string_agg(table_name, ',' ORDER BY table_name) || ? FROM "
                                 "information_schema.tables WHERE table_schema = 'public'", "")
                         .toString(),
                     tablas);
        }
    }

    // Another copy holding the classroom's lock longer than this one waits:
    // the result is refused whole, waits in the queue, and is stored, in
    // order, once the lock is free. Other classrooms do not wait.
    void servidorBloqueado() {
        SOLO_EN_SERVIDOR();
        QTemporaryDir dir, otraAula;
        Historial h(dir.path(), Destino());
        h.Espera = std::chrono::milliseconds(200);
        QVERIFY(h.UsarCola(dir.filePath("pendientes.json")));
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        QVERIFY(h.Anotar(1, ana, Res(100, 2)).Correcto());
        {
            ConexionServidor otra(Destino());
            QVERIFY(otra.Valor("SELECT pg_advisory_lock(20597, clave) IS NULL FROM aulas WHERE nombre = ?",
                               h.Aula())
                        .isValid());
            const auto r = h.Anotar(1, ana, Res(105, 2));
            QVERIFY(!r.Correcto());
            QVERIFY2(r.Error().contains("bloqueado"), qPrintable(r.Error()));
            QCOMPARE(h.Entregar(1, ana, Res(110, 2)).estado, Historial::Entrega::Pendiente);
            Historial vecina(otraAula.path(), Destino());
            vecina.Espera = std::chrono::milliseconds(200);
            QVERIFY(vecina.Anotar(1, ana, Res(90, 2)).Correcto());
        }  // the other copy ends: its lock goes with it
        h.Reintento = std::chrono::milliseconds(0);
        QCOMPARE(h.Entregar(1, ana, Res(120, 2)).estado, Historial::Entrega::Guardado);
        QList<int> ppm;
        const auto guardados = h.Resultados(1, ana);
        for (const ResultadoHistorial& r : guardados.Valor()) ppm << r.Ppm;
        QCOMPARE(ppm, (QList<int>{100, 110, 120}));
    }

    // A result whose commit reached the server but whose answer the network
    // lost is sent again from the queue: stored once.
    void reenviadoUnaVez() {
        SOLO_EN_SERVIDOR();
        QTemporaryDir dir;
        const QString cola = dir.filePath("pendientes.json");
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        {
            ColaHistorial anterior(cola);
            const PendienteHistorial p{1, ana.Bytes(), Res(130, 4), QStringLiteral("resultado-1")};
            QVERIFY(anterior.Anadir(p));
            QVERIFY(anterior.Anadir(p));
            QVERIFY(anterior.Anadir({1, ana.Bytes(), Res(131, 4), QStringLiteral("resultado-2")}));
        }
        Historial h(dir.path(), Destino());
        QVERIFY(h.UsarCola(cola));
        QCOMPARE(h.Cola().Pendientes().size(), 3);
        QVERIFY(h.Vaciar());
        QCOMPARE(h.Resultados(1, ana)->size(), 2);
        QCOMPARE(Filas(dir, "resultados"), 2);
    }

    // A name with a NUL character (Qt's driver writes values into the
    // statement) is stored without it; a result the server refuses for its
    // data is set aside with a message and the rest go through, from the
    // queue too.
    void datosQueElServidorNoAdmite() {
        SOLO_EN_SERVIDOR();
        QTemporaryDir dir;
        Historial h(dir.path(), Destino());
        QVERIFY(h.UsarCola(dir.filePath(QStringLiteral("pendientes.json"))).Correcto());
        const FichaAlumno nul = Ficha(QStringLiteral("Ana") + QChar(0) + QStringLiteral("Bel"), "Ruiz");
        const FichaAlumno eva = Ficha("Eva", "Sanz");
        const Historial::Recibo conNul = h.Entregar(1, nul, Res(100, 1));
        QVERIFY2(conNul.estado == Historial::Entrega::Guardado, qPrintable(conNul.error));
        QCOMPARE(h.Entregar(2, eva, Res(101, 1)).estado, Historial::Entrega::Guardado);
        QCOMPARE(Filas(dir, "alumnos", "nombre = 'AnaBel'"), 1);
        QCOMPARE(h.Resultados(1, nul)->size(), 1);

        ConexionServidor dueno(Destino());
        QVERIFY(QSqlQuery(dueno.db).exec("ALTER TABLE resultados ADD CONSTRAINT sin_999 CHECK (ppm <> 999)"));
        auto quitar = qScopeGuard([&] { QSqlQuery(dueno.db).exec("ALTER TABLE resultados DROP CONSTRAINT sin_999"); });
        const Historial::Recibo rechazado = h.Entregar(2, eva, Res(999, 1));
        QCOMPARE(rechazado.estado, Historial::Entrega::Apartado);
        // The server's own words, in English, go to the standard error only.
        QVERIFY2(rechazado.error.endsWith("el servidor ha respondido con un error.") &&
                     !rechazado.error.contains("sin_999"),
                 qPrintable(rechazado.error));
        QVERIFY2(h.TomarApartados().contains("aparte"), "no message");
        QVERIFY(h.TomarApartados().isEmpty());  // told once
        QCOMPARE(h.Entregar(2, eva, Res(102, 1)).estado, Historial::Entrega::Guardado);

        const QString cola = dir.filePath(QStringLiteral("otra-cola.json"));
        {
            ColaHistorial c(cola);
            for (int ppm : {103, 999, 104})
                QVERIFY(c.Anadir({2, eva.Bytes(), Res(ppm, 1), QUuid::createUuid().toString(QUuid::WithoutBraces)}));
        }
        Historial otra(dir.path(), Destino());
        QVERIFY(otra.UsarCola(cola).Correcto());
        QVERIFY(otra.Vaciar().Correcto());
        QVERIFY(otra.Cola().Vacia());
        QCOMPARE(otra.Rechazados().Pendientes().size(), 1);
        QVERIFY(!otra.TomarApartados().isEmpty());
        QCOMPARE(h.Resultados(2, eva)->size(), 4);
        QVERIFY(QFile::exists(otra.Rechazados().Ruta()));
    }

    // Every process of the server stopped (a hung server): storing a result,
    // on a connection already open or on a new one, returns within seconds
    // and the result waits in the queue; it is stored once the server answers.
    void servidorColgadoNoDetieneLaVentana() {
        SOLO_EN_SERVIDOR();
        QFile pid(qEnvironmentVariable("PG_DIR") + QStringLiteral("/datos/postmaster.pid"));
        QVERIFY(pid.open(QIODevice::ReadOnly));
        const pid_t postmaster = pid.readLine().trimmed().toInt();
        QVERIFY(postmaster > 0);
        QTemporaryDir dir;
        const FichaAlumno ana = Ficha("Ana", "Ruiz");
        Historial conectado(dir.path(), Destino());
        QVERIFY(conectado.UsarCola(dir.filePath(QStringLiteral("pendientes-1.json"))).Correcto());
        QVERIFY(conectado.Anotar(1, ana, Res(100, 1)).Correcto());
        // The postmaster and every process it started.
        QList<pid_t> servidor{postmaster};
        for (const QString& n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QByteArray stat = Leer(QStringLiteral("/proc/%1/stat").arg(n));
            const QList<QByteArray> campos = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (campos.size() > 1 && campos[1].toInt() == postmaster) servidor << n.toInt();
        }
        QVERIFY(servidor.size() > 2);
        // Started again whatever becomes of this test.
        QStringList numeros;
        for (pid_t p : servidor) numeros << QString::number(p);
        QVERIFY(QProcess::startDetached(QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"), QStringLiteral("sleep 40; kill -CONT %1 2>/dev/null").arg(numeros.join(' '))}));
        for (pid_t p : servidor) ::kill(p, SIGSTOP);
        auto seguir = qScopeGuard([&] {
            for (pid_t p : servidor) ::kill(p, SIGCONT);
        });
        Historial nuevo(dir.path(), Destino());
        nuevo.Reintento = std::chrono::milliseconds(0);
        QVERIFY(nuevo.UsarCola(dir.filePath(QStringLiteral("pendientes-2.json"))).Correcto());
        for (Historial* h : {&conectado, &nuevo}) {
            QElapsedTimer reloj;
            reloj.start();
            const Historial::Recibo r = h->Entregar(1, ana, Res(101, 1));
            QVERIFY2(reloj.elapsed() < 6000, qPrintable(QStringLiteral("%1 ms").arg(reloj.elapsed())));
            QCOMPARE(r.estado, Historial::Entrega::Pendiente);
        }
        for (pid_t p : servidor) ::kill(p, SIGCONT);
        seguir.dismiss();
        conectado.Reintento = std::chrono::milliseconds(0);
        QTRY_VERIFY_WITH_TIMEOUT(conectado.Vaciar().Correcto(), 20'000);
        QVERIFY(nuevo.Vaciar().Correcto());
        QCOMPARE(conectado.Resultados(1, ana)->size(), 3);
    }

    // One server, two classrooms: each working folder sees its own students
    // at its record numbers, and the overview can show the other's.
    void aulasEnUnServidor() {
        SOLO_EN_SERVIDOR();
        QTemporaryDir aula1, aula2;
        Historial h1(aula1.path(), Destino()), h2(aula2.path(), Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz");
        QVERIFY(h1.Anotar(1, ana, Res(101, 1)).Correcto());
        QVERIFY(h2.Anotar(1, eva, Res(202, 1)).Correcto());
        QVERIFY(h2.Anotar(1, eva, Res(204, 1)).Correcto());
        QCOMPARE(h1.Resultados(1, eva)->size(), 0);
        QVERIFY(h2.BorrarAlumno(1, eva).Correcto());  // only in its own classroom
        QCOMPARE(h1.Resultados(1, ana)->size(), 1);
        QVERIFY(h2.Anotar(1, eva, Res(203, 1)).Correcto());
        QCOMPARE(h1.Resumenes({eva}, h2.Aula())->value(1).MedianaPpm, 203.0);
        QCOMPARE(h1.Resumenes({ana})->value(1).MedianaPpm, 101.0);
        QVERIFY(h1.Resumenes({ana}, "ningún aula")->isEmpty());
        const auto aulas = h1.Aulas();
        QVERIFY(aulas.Correcto());
        QStringList nombres, carpetas;
        for (const AulaHistorial& a : *aulas) nombres << a.nombre, carpetas << a.carpeta;
        QVERIFY(nombres.contains(h1.Aula()) && nombres.contains(h2.Aula()));
        QVERIFY(carpetas.contains(QFileInfo(aula2.path()).absoluteFilePath()));
    }

    // A folder's file copied to the server twice: the same rows after both,
    // with the keystrokes, the unplaced students and the record numbers.
    void copiaAlServidorDosVeces() {
        SOLO_EN_SERVIDOR();
        QTemporaryDir dir;
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz"), pio = Ficha("Pío", "Mas");
        {
            Historial local(dir.path());
            ResultadoHistorial r = Res(101, 1);
            r.Teclas.Anotar(u'ñ', u'n');
            r.Teclas.Anotar(u'a', u'a');
            QVERIFY(local.Anotar(1, ana, r).Correcto());
            QVERIFY(local.Anotar(1, ana, Res(102, 1)).Correcto());
            QVERIFY(local.Anotar(1, ana, Res(102, 1)).Correcto());  // twice the same: both kept
            QVERIFY(local.Anotar(2, eva, Res(201, 1)).Correcto());
            QVERIFY(local.Anotar(3, pio, Res(301, 1)).Correcto());
            QVERIFY(local.Reconciliar({ana, eva}).Correcto());  // Pío left: unplaced
        }
        Historial servidor(dir.path(), Destino());
        // A result stored on the server before the copy is kept beside it.
        QVERIFY(servidor.Anotar(2, eva, Res(205, 1)).Correcto());
        for (int vez = 1; vez <= 2; ++vez) {
            Historial local(dir.path());
            const auto copia = servidor.CopiarDesde(local);
            QVERIFY2(copia.Correcto(), qPrintable(copia.Error()));
            QCOMPARE(copia->resultados, vez == 1 ? 5 : 0);
            QCOMPARE(copia->yaEstaban, vez == 1 ? 0 : 5);
            QCOMPARE(Filas(dir, "resultados"), 6);
            QCOMPARE(Filas(dir, "alumnos"), 3);
            QCOMPARE(Filas(dir, "teclas"), 2);
        }
        QList<int> ppm;
        const auto deAna = servidor.Resultados(1, ana);
        for (const ResultadoHistorial& r : deAna.Valor()) ppm << r.Ppm;
        QCOMPARE(ppm, (QList<int>{101, 102, 102}));
        QCOMPARE(servidor.Teclas(1, ana)->value(u'ñ').Errores, 1);
        QCOMPARE(servidor.Resultados(2, eva)->size(), 2);
        QVERIFY(servidor.Reconciliar({ana, eva, pio}).Correcto());
        QCOMPARE(servidor.Resultados(3, pio)->size(), 1);
    }

    // A second folder copied into a classroom whose record numbers its own
    // students already hold (the same aula= on both): the copied students
    // stay unplaced there, and a second copy finds them again, by their
    // results' marks or, for results of an older version without them, by
    // identity. No row is added the second time.
    void copiaConNumerosOcupados_data() {
        QTest::addColumn<bool>("conMarcas");
        QTest::newRow("resultados con marca") << true;
        QTest::newRow("resultados sin marca, de una versión anterior") << false;
    }
    void copiaConNumerosOcupados() {
        SOLO_EN_SERVIDOR();
        QFETCH(bool, conMarcas);
        QTemporaryDir otra, dir;
        AjustesHistorial compartida = Destino();
        compartida.aula = QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            Historial suyo(otra.path(), compartida);
            QVERIFY(suyo.Anotar(1, Ficha("Luz", "Vela"), Res(90, 1)).Correcto());
            QVERIFY(suyo.Anotar(2, Ficha("Teo", "Gil"), Res(91, 1)).Correcto());
        }
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz");
        {
            Historial local(dir.path());
            ResultadoHistorial r = Res(101, 1);
            r.Teclas.Anotar(u'ñ', u'n');
            QVERIFY(local.Anotar(1, ana, r).Correcto());
            QVERIFY(local.Anotar(1, ana, Res(102, 1)).Correcto());
            QVERIFY(local.Anotar(2, eva, Res(201, 1)).Correcto());
        }
        if (!conMarcas) {
            OtraConexion vieja(dir.filePath(Historial::NombreArchivo));
            QVERIFY(vieja.Ejecutar("UPDATE resultados SET marca = NULL"));
        }
        ConexionServidor mirar(Destino());
        const auto filas = [&](const QString& tabla) {
            const QString desde = tabla == "alumnos"      ? "alumnos a"
                                  : tabla == "resultados" ? "resultados r JOIN alumnos a ON a.clave = r.alumno"
                                                          : "teclas t JOIN resultados r ON r.id = t.resultado JOIN "
                                                            "alumnos a ON a.clave = r.alumno";
            return mirar
                .Valor("SELECT count(*) FROM " + desde + " JOIN aulas u ON u.clave = a.aula WHERE u.nombre = ?",
                       compartida.aula)
                .toInt();
        };
        Historial servidor(dir.path(), compartida);
        for (int vez = 1; vez <= 2; ++vez) {
            Historial local(dir.path());
            const auto copia = servidor.CopiarDesde(local);
            QVERIFY2(copia.Correcto(), qPrintable(copia.Error()));
            QCOMPARE(copia->alumnos, vez == 1 ? 2 : 0);
            QCOMPARE(copia->resultados, vez == 1 ? 3 : 0);
            QCOMPARE(copia->yaEstaban, vez == 1 ? 0 : 3);
            QCOMPARE(filas("alumnos"), 4);
            QCOMPARE(filas("resultados"), 5);
            QCOMPARE(filas("teclas"), 1);
        }
        // The classroom's own students keep their records and results.
        QCOMPARE(servidor.Resultados(1, Ficha("Luz", "Vela"))->size(), 1);
        QCOMPARE(servidor.Resultados(2, Ficha("Teo", "Gil"))->size(), 1);
    }

    // Two rooms whose working folders have the same name and no aula=: each
    // folder is a classroom of its own, made once and kept in the folder.
    // A folder that already had students keeps the name it had before.
    void cadaCarpetaEsUnAula() {
        QTemporaryDir sala1, sala2, antigua;
        for (const QTemporaryDir* d : {&sala1, &sala2, &antigua}) QVERIFY(QDir(d->path()).mkdir("pulsaria2"));
        const QString c1 = sala1.filePath("pulsaria2"), c2 = sala2.filePath("pulsaria2"), c3 = antigua.filePath("pulsaria2");
        prueba::Escribir(c3 + "/Ultimo.dat", "2\r\n");
        Historial h1(c1, Destino()), h2(c2, Destino()), h3(c3, Destino());
        const FichaAlumno ana = Ficha("Ana", "Ruiz"), eva = Ficha("Eva", "Sanz");
        QVERIFY(h1.Anotar(1, ana, Res(101, 1)).Correcto());
        QVERIFY(h2.Anotar(1, eva, Res(202, 1)).Correcto());
        QCOMPARE(h1.Resumenes({ana})->value(1).MedianaPpm, 101.0);
        QCOMPARE(h2.Resumenes({eva})->value(1).MedianaPpm, 202.0);
        QCOMPARE(h1.Resultados(1, eva)->size(), 0);
        if (EnServidor()) QVERIFY(h1.Aulas()->size() >= 2);

        QVERIFY(h1.Aula().startsWith("pulsaria2-"));
        QVERIFY(h1.Aula() != h2.Aula());
        QCOMPARE(Historial(c1).Aula(), h1.Aula());  // kept in the folder
        QCOMPARE(Leer(c1 + "/Aula.id"), h1.Aula().toUtf8() + "\n");
        QCOMPARE(h3.Aula(), "pulsaria2");
        QCOMPARE(h1.TextoAula(), "Aula: «" + h1.Aula() + "»");

        // A damaged identity is said and left alone; on a server nothing is stored then.
        QTemporaryDir rota;
        prueba::Escribir(rota.filePath("Aula.id"), QByteArray("\x01\xff", 2));
        Historial h4(rota.path(), Destino());
        QVERIFY(h4.Aula().isEmpty());
        QVERIFY2(h4.TextoAula().contains("dañado"), qPrintable(h4.TextoAula()));
        if (EnServidor()) QVERIFY(!h4.Anotar(1, ana, Res(101, 1)).Correcto());
        QCOMPARE(Leer(rota.filePath("Aula.id")), QByteArray("\x01\xff", 2));
    }

    // Copies starting at once in a new folder make one identity between them.
    void unaIdentidadConVariasCopias() {
        QTemporaryDir dir;
        QList<QString> vistas(8);
        QList<QThread*> hilos;
        for (int i = 0; i < vistas.size(); ++i)
            hilos << QThread::create([&, i] { vistas[i] = Historial(dir.path()).Aula(); });
        for (QThread* h : hilos) h->start();
        for (QThread* h : hilos) {
            h->wait();
            delete h;
        }
        for (const QString& v : vistas) QCOMPARE(v, vistas.front());
        QVERIFY(!vistas.front().isEmpty());
    }

    void csvDeUnaClase() {
        QList<FichaAlumno> fichas = {Ficha("Ana", "Ruiz"), Ficha("Luis", "Gil; Peña", 5), Ficha("=Eva", "Sanz", 29),
                                     Ficha("Íñigo", "Díaz \"Chico\"", 0, 12, 3)};
        QHash<int, ResumenHistorial> hist;
        hist[1] = {QDateTime(QDate(2026, 12, 9), QTime(8, 5)), 10, 104.5, 99};
        hist[4] = {QDateTime(QDate(2026, 1, 2), QTime(17, 30)), 3, 87, 96.5};
        const QByteArray csv = ResumenClase::Csv(ResumenClase::Filas(fichas, hist));
        const QByteArray esperado =
            "\xEF\xBB\xBF"
            "N.º;Alumno;Nivel;Ejercicio;Pruebas superadas;Última actividad;Pulsaciones por minuto (mediana);"
            "Precisión % (mediana)\r\n"
            "1;Ana Ruiz;1;1;0;9-12-2026 08:05;104,5;99\r\n"
            "2;\"Luis Gil; Peña\";Pruebas de velocidad;;4;;;\r\n"
            "3;'=Eva Sanz;Curso terminado;;28;;;\r\n"
            "4;\"Íñigo Díaz \"\"Chico\"\"\";12;3;0;2-1-2026 17:30;87;96,5\r\n";
        QCOMPARE(csv, esperado);
    }

    // The syllables of the drill lines are no words.
    void palabrasSinSilabasDeEjercitacion() {
        const QStringList& palabras = TeclasDebiles::PalabrasDelCurso();
        for (const char* silaba : {"aña", "ñañ", "asdfgf", "opq", "ghi", "juj", "qwertr", "iíi"})
            QVERIFY2(!palabras.contains(QString::fromUtf8(silaba)), silaba);
        for (const char* palabra : {"falda", "llagas", "queso", "pared"})
            QVERIFY2(palabras.contains(QString::fromUtf8(palabra)), palabra);
    }

    void lineaDeTeclasDebiles_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("debiles");
        QTest::newRow("fila central") << 1 << "ñg";
        QTest::newRow("tres filas") << 3 << "bvz";
        QTest::newRow("palabras") << 8 << "pqc";
        QTest::newRow("acentos") << 16 << "óíh";
        QTest::newRow("todo el curso") << 30 << "xyj";
    }
    void lineaDeTeclasDebiles() {
        QFETCH(int, nivel);
        QFETCH(QString, debiles);
        QHash<QChar, AciertosTecla> teclas;
        const QSet<QChar> ensenadas = TeclasDebiles::TeclasEnsenadas(nivel);
        for (QChar c : ensenadas) teclas[c] = {100, 1};
        for (QChar c : debiles) teclas[c] = {40, 12};
        const QString linea = TeclasDebiles::Linea(teclas, nivel);
        QCOMPARE(linea.size(), 55);
        QVERIFY(!linea.startsWith(' ') && !linea.endsWith(' ') && !linea.contains("  "));
        const QStringList palabras = linea.split(' ');
        for (const QString& p : palabras) QVERIFY2(TeclasDebiles::PalabrasDelCurso().contains(p), qPrintable(p));
        for (QChar c : linea) QVERIFY2(ensenadas.contains(c), qPrintable(QString(c)));
        const QList<QChar> peor = TeclasDebiles::MasDebiles(TeclasDebiles::Pesos(teclas, ensenadas), teclas);
        QCOMPARE(QSet<QChar>(peor.cbegin(), peor.cend()), QSet<QChar>(debiles.cbegin(), debiles.cend()));

        // Lines of the same possible words chosen at random carry fewer weak keys.
        const QStringList posibles = TeclasDebiles::PalabrasPosibles(TeclasDebiles::PalabrasDelCurso(), ensenadas);
        QRandomGenerator azar(13);
        double suma = 0;
        const int kLineas = 200;
        for (int i = 0; i < kLineas; ++i) {
            QString l;
            for (;;) {
                const QString& p = posibles[azar.bounded(int(posibles.size()))];
                if (l.size() + (l.isEmpty() ? 0 : 1) + p.size() > 55) break;
                l += (l.isEmpty() ? QString() : QStringLiteral(" ")) + p;
            }
            suma += Debiles(l, peor) * 55.0 / l.size();
        }
        const int enLinea = Debiles(linea, peor);
        QVERIFY2(enLinea > 1.5 * suma / kLineas, qPrintable(QStringLiteral("%1 débiles en «%2», %3 al azar")
                                                                .arg(enLinea).arg(linea).arg(suma / kLineas)));
    }
};

QTEST_GUILESS_MAIN(tst_historial)
#include "tst_historial.moc"
