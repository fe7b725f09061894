// The working folder shared by several copies of the program: its first
// start, and the lock that keeps their changes apart, tested across real
// processes.
#include "AlumnoConcurrente.h"
#include "history/Historial.h"
#include "practice/ArchivoPersonal.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "registry/CerrojoCarpeta.h"
#include "registry/Verificadores.h"
#include "tests/support/Archivos.h"
#include "tests/support/EnHijo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <pwd.h>
#include <sys/file.h>
#include <sys/time.h>
#include <QSysInfo>
#include <vector>
#include <sys/stat.h>
#include <sys/resource.h>

namespace {

using prueba::Leer;
using prueba::Escribir;

// An account of the class that is not root, for the child processes that
// must meet the permissions as a student's account does (as root, only the
// folder's permissions are met).
constexpr uid_t kOtraCuenta = 65534;
bool ComoOtraCuenta() { return ::geteuid() != 0 || (::setgid(kOtraCuenta) == 0 && ::setuid(kOtraCuenta) == 0); }

QStringList Entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A copy of the program in another process.
std::unique_ptr<QProcess> Ayudante(const QStringList& argumentos) {
    auto proceso = std::make_unique<QProcess>();
    proceso->setProgram(QStringLiteral(AYUDANTE));
    proceso->setArguments(argumentos);
    proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso->start();
    return proceso;
}

// A lock file of this machine left by a copy long gone.
void DejarAbandonado(const QString& ruta) {
    Escribir(ruta, "2147483000\nPulsaria2\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QFile archivo(ruta);
    archivo.open(QIODevice::ReadWrite);
    archivo.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

void Fechar(const QString& ruta, qint64 segundos) {
    QFile archivo(ruta);
    archivo.open(QIODevice::ReadWrite);
    archivo.setFileTime(QDateTime::currentDateTime().addSecs(segundos), QFileDevice::FileModificationTime);
}

// Milliseconds of processor this process has used, and how often it has
// given the processor up of its own accord (a sleep, a wait).
qint64 Procesador() {
    rusage uso {};
    ::getrusage(RUSAGE_SELF, &uso);
    return (qint64(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
}
qint64 Pausas() {
    rusage uso {};
    ::getrusage(RUSAGE_SELF, &uso);
    return uso.ru_nvcsw;
}

// The holder's flock, refused with EAGAIN the first `fallos` times (-1: always).
std::atomic<int> fallos{0};
std::atomic<int> llamadas{0};
int BloqueoQueFalla(int fd, int operacion) {
    ++llamadas;
    if (fallos != 0) {
        if (fallos > 0) --fallos;
        errno = EAGAIN;
        return -1;
    }
    return ::flock(fd, operacion);
}

}  // namespace

class tst_carpeta : public QObject {
    Q_OBJECT

private slots:
    // A first start: the folder, however deep, is made, with an empty archive.
    void primerArranqueCreaLaCarpeta() {
        QTemporaryDir raiz;
        const QString carpeta = raiz.filePath(QStringLiteral("aula/pulsaria2"));
        QVERIFY(CarpetaTrabajo::Preparar(carpeta));
        QCOMPARE(Leer(carpeta + QStringLiteral("/Ultimop.dat")), QByteArray(" 0 \r\n"));
        QCOMPARE(Entradas(carpeta), QStringList{"Ultimop.dat"});  // no lock left behind
    }

    // Every file the program makes in the classroom's folder can be read and
    // written by the next account of the group (the program runs with umask
    // 007), and by nobody else: the passwords' file and the history too.
    void archivosDelGrupo() {
        QTemporaryDir raiz;
        const mode_t antes = ::umask(S_IRWXO);
        const QString carpeta = raiz.filePath(QStringLiteral("pulsaria2"));
        QVERIFY(CarpetaTrabajo::Preparar(carpeta));
        ArchivoAlumnos archivo(carpeta);
        const FichaAlumno ficha = AlumnoConcurrente(QStringLiteral("A"), 1);
        const auto n = archivo.AltaFicha(ficha, QStringLiteral("clave"));
        QVERIFY(n);
        const auto archivada = ArchivoPersonal(carpeta).ArchivarPersonal(QStringLiteral("Una línea para practicar.").leftJustified(55, u'.'));
        QVERIFY2(archivada, qPrintable(archivada.Error()));
        {
            Historial historial(carpeta);
            QVERIFY(historial.AltaAlumno(*n, ficha));
            QVERIFY(historial.Anotar(*n, ficha, ResultadoHistorial{}));
            QVERIFY(!historial.Aula().isEmpty());  // the folder's classroom identity, Aula.id
            for (const QString& nombre : Entradas(carpeta)) {
                struct stat estado {};
                QVERIFY(::stat(QFile::encodeName(QDir(carpeta).filePath(nombre)).constData(), &estado) == 0);
                QVERIFY2((estado.st_mode & 0777) == 0660,
                         qPrintable(QStringLiteral("%1: %2").arg(nombre).arg(estado.st_mode & 0777, 3, 8)));
            }
            QVERIFY(Entradas(carpeta).contains(QStringLiteral("Claves.rnd")));
            QVERIFY(Entradas(carpeta).contains(QStringLiteral("Historial.db-wal")));
            QVERIFY(Entradas(carpeta).contains(QStringLiteral("Aula.id")));
        }
        ::umask(antes);
    }

    // An existing folder opens as it is: a count is never replaced, and an
    // archive whose count is missing is left for the archive to report.
    void carpetaExistente_data() {
        QTest::addColumn<QByteArray>("ultimop");   // "-": absent
        QTest::addColumn<QByteArray>("listap");    // "-": absent
        QTest::addColumn<QByteArray>("esperado");  // Ultimop.dat afterwards, "-": absent
        QTest::newRow("count kept") << QByteArray(" 2 \r\n") << QByteArray(110, 'a') << QByteArray(" 2 \r\n");
        QTest::newRow("count kept, no archive") << QByteArray(" 0 \r\n") << QByteArray("-") << QByteArray(" 0 \r\n");
        QTest::newRow("archive without count") << QByteArray("-") << QByteArray(55, 'a') << QByteArray("-");
        QTest::newRow("empty archive") << QByteArray("-") << QByteArray() << QByteArray(" 0 \r\n");
        QTest::newRow("students only") << QByteArray("-") << QByteArray("-") << QByteArray(" 0 \r\n");
    }
    void carpetaExistente() {
        QFETCH(QByteArray, ultimop);
        QFETCH(QByteArray, listap);
        QFETCH(QByteArray, esperado);
        QTemporaryDir carpeta;
        Escribir(carpeta.filePath("Lista.rnd"), QByteArray(261, ' '));
        Escribir(carpeta.filePath("Ultimo.dat"), " 1 \r\n");
        if (ultimop != "-") Escribir(carpeta.filePath("Ultimop.dat"), ultimop);
        if (listap != "-") Escribir(carpeta.filePath("Listap.rnd"), listap);
        QVERIFY(CarpetaTrabajo::Preparar(carpeta.path()));
        QCOMPARE(QFile::exists(carpeta.filePath("Ultimop.dat")), esperado != "-");
        if (esperado != "-") QCOMPARE(Leer(carpeta.filePath("Ultimop.dat")), esperado);
        QCOMPARE(Leer(carpeta.filePath("Ultimo.dat")), QByteArray(" 1 \r\n"));
    }

    void carpetaImposible_data() {
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("a file") << "archivo" << "no es una carpeta";
        QTest::newRow("inside a file") << "archivo/pulsaria2" << "No se puede crear la carpeta de trabajo";
    }
    void carpetaImposible() {
        QFETCH(QString, relativa);
        QFETCH(QString, mensaje);
        QTemporaryDir raiz;
        Escribir(raiz.filePath("archivo"), "x");
        const auto preparada = CarpetaTrabajo::Preparar(raiz.filePath(relativa));
        QVERIFY(!preparada);
        QVERIFY2(preparada.Error().contains(mensaje), qPrintable(preparada.Error()));
    }

    // A disk that takes no byte: the start fails saying so, and leaves
    // neither a lock nor a count that could pass for an empty archive.
    void discoLleno() {
        QTemporaryDir carpeta;
        QProcess proceso;
        proceso.setProgram(QStringLiteral(AYUDANTE));
        proceso.setArguments({QStringLiteral("preparar"), carpeta.path()});
        proceso.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        });
        proceso.start();
        QVERIFY(proceso.waitForFinished(60'000));
        QCOMPARE(proceso.exitCode(), 1);
        QVERIFY(proceso.readAllStandardError().contains("disco esté lleno"));
        QCOMPARE(Entradas(carpeta.path()), QStringList());
    }

    void eleccionDeCarpeta_data() {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("entorno");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("option first") << "/srv/aula" << "/otra" << "/srv/aula";
        QTest::newRow("then the environment") << "" << "/otra" << "/otra";
        QTest::newRow("then the machine's") << "" << "" << CarpetaTrabajo::Comun();
        QTest::newRow("relative to the current folder") << "datos/../aula" << "" << "/home/profe/aula";
        QTest::newRow("relative environment") << "" << "aula" << "/home/profe/aula";
    }
    void eleccionDeCarpeta() {
        QFETCH(QString, opcion);
        QFETCH(QString, entorno);
        QFETCH(QString, esperada);
        QCOMPARE(CarpetaTrabajo::Elegir(opcion, entorno, QStringLiteral("/home/profe")), esperada);
    }

    // Two copies registering at the same time: every record whole, in each
    // copy's order, the count right, and each verifier opening its own student.
    void dosCopiasDanDeAltaALaVez() {
        QTemporaryDir carpeta;
        constexpr int kCada = 50;
        auto a = Ayudante({QStringLiteral("alta"), carpeta.path(), QStringLiteral("A"), QString::number(kCada)});
        auto b = Ayudante({QStringLiteral("alta"), carpeta.path(), QStringLiteral("B"), QString::number(kCada)});
        for (QProcess* p : {a.get(), b.get()}) {
            QVERIFY(p->waitForFinished(300'000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        ArchivoAlumnos archivo(carpeta.path());
        QCOMPARE(*archivo.LeerUltimo(), 2 * kCada);
        QCOMPARE(QFileInfo(archivo.RutaLista()).size(), qint64(2 * kCada * FichaAlumno::Longitud));
        const QByteArray lista = Leer(archivo.RutaLista());
        QSet<QString> vistos;
        QMap<QString, int> ultimo{{"A", 0}, {"B", 0}};
        for (int n = 1; n <= 2 * kCada; ++n) {
            const QByteArray registro = lista.mid((n - 1) * FichaAlumno::Longitud, FichaAlumno::Longitud);
            const QString nombre = FichaAlumno::SinBlancos(FichaAlumno::DesdeBytes(registro).FNombre);
            const QString prefijo = nombre.left(1);
            const int i = nombre.mid(1).toInt();
            QVERIFY2(ultimo.contains(prefijo) && i == ultimo[prefijo] + 1, qPrintable(nombre));
            ultimo[prefijo] = i;
            QCOMPARE(registro, AlumnoConcurrente(prefijo, i).Bytes());
            vistos.insert(nombre);
            const auto abre = archivo.ComprobarContrasena(n, ClaveConcurrente(prefijo, i));
            QVERIFY2(abre && *abre, qPrintable(nombre));
        }
        QCOMPARE(vistos.size(), 2 * kCada);
        QVERIFY(!QFile::exists(carpeta.filePath(CerrojoCarpeta::kArchivo)));
    }

    // The archive of custom lines, shared the same way: two copies archiving
    // at once lose no line and leave the count right.
    void dosCopiasArchivanALaVez() {
        QTemporaryDir carpeta;
        constexpr int kCada = 50;
        auto a = Ayudante({QStringLiteral("archivar"), carpeta.path(), QStringLiteral("A"), QString::number(kCada)});
        auto b = Ayudante({QStringLiteral("archivar"), carpeta.path(), QStringLiteral("B"), QString::number(kCada)});
        for (QProcess* p : {a.get(), b.get()}) {
            QVERIFY(p->waitForFinished(300'000));
            QCOMPARE(p->exitCode(), 0);
        }
        const auto lineas = ArchivoPersonal(carpeta.path()).LeerArchivados();
        QVERIFY2(lineas, qPrintable(lineas.Error()));
        QCOMPARE(lineas->size(), 2 * kCada);
        QStringList esperadas;
        for (int i = 1; i <= kCada; ++i)
            esperadas << LineaConcurrente(QStringLiteral("A"), i) << LineaConcurrente(QStringLiteral("B"), i);
        QStringList vistas = *lineas;
        QCOMPARE(QSet<QString>(vistas.begin(), vistas.end()), QSet<QString>(esperadas.begin(), esperadas.end()));
        for (const QString& prefijo : {QStringLiteral("A"), QStringLiteral("B")}) {
            const QStringList propias = vistas.filter(QRegularExpression(QStringLiteral("^%1\\d+ ").arg(prefijo)));
            QCOMPARE(propias.size(), kCada);
            for (int i = 1; i <= kCada; ++i) QCOMPARE(propias[i - 1], LineaConcurrente(prefijo, i));
        }
    }

    // A copy killed while it holds the lock: the lock stops others while the
    // copy lives, and the next change takes it over once the copy is gone.
    void copiaMuertaConElCerrojo() {
        QTemporaryDir carpeta;
        auto retiene = Ayudante({QStringLiteral("retener"), carpeta.path()});
        QVERIFY(retiene->waitForReadyRead(60'000));
        QCOMPARE(retiene->readLine().trimmed(), QByteArray("tomado"));

        const CerrojoCarpeta ocupado(carpeta.path(), "prueba", std::chrono::milliseconds(300));
        QVERIFY(!ocupado);
        QVERIFY(ocupado.Ocupado());
        // The message says who holds it, and which file to delete if that copy is gone for good.
        for (const QString& parte : {QStringLiteral("proceso %1").arg(retiene->processId()),
                                     QDir::toNativeSeparators(carpeta.filePath(CerrojoCarpeta::kArchivo))})
            QVERIFY2(ocupado.Error().contains(parte), qPrintable(ocupado.Error()));

        retiene->kill();  // SIGKILL: the lock file stays behind
        QVERIFY(retiene->waitForFinished(10'000));
        QVERIFY(QFile::exists(carpeta.filePath(CerrojoCarpeta::kArchivo)));

        QElapsedTimer reloj;
        reloj.start();
        ArchivoAlumnos archivo(carpeta.path());
        const auto n = archivo.AltaFicha(AlumnoConcurrente(QStringLiteral("C"), 1), ClaveConcurrente("C", 1));
        QVERIFY2(n, qPrintable(n.Error()));
        QCOMPARE(*n, 1);
        QVERIFY(reloj.elapsed() < CerrojoCarpeta::kEspera.count());
        QVERIFY(!QFile::exists(carpeta.filePath(CerrojoCarpeta::kArchivo)));
    }

    // A lock from another machine sharing the folder: its process cannot be
    // asked after, so only its age tells a crashed copy from a working one.
    void cerrojoDeOtraMaquina_data() {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("tomado");
        QTest::newRow("just taken") << 0 << false;
        QTest::newRow("abandoned") << 2 * int(CerrojoCarpeta::kVigencia.count() / 1000) << true;
    }
    void cerrojoDeOtraMaquina() {
        QFETCH(int, segundos);
        QFETCH(bool, tomado);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(CerrojoCarpeta::kArchivo);
        Escribir(ruta, "4242\nPulsaria2\notra-maquina-del-aula\n0123456789abcdef\n");
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadWrite));
        QVERIFY(archivo.setFileTime(QDateTime::currentDateTime().addSecs(-segundos),
                                    QFileDevice::FileModificationTime));
        archivo.close();
        const CerrojoCarpeta cerrojo(carpeta.path(), "prueba", std::chrono::milliseconds(300));
        QCOMPARE(bool(cerrojo), tomado);
    }

    // Lock files that no copy of the program makes, or one a copy left long
    // ago, are removed at once by an account of the class, whatever they are
    // and whoever owns them: removing a name needs only the folder. What a
    // link points to is never touched.
    void cerrojoAbandonado_data() {
        QTest::addColumn<QString>("clase");
        QTest::newRow("link to a file the account cannot write") << "enlace";
        QTest::newRow("dangling link") << "roto";
        QTest::newRow("read-only, an hour old") << "antiguo";
        QTest::newRow("unreadable") << "ilegible";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("read-only, dated in the future, naming a live process here") << "futuro";
        QTest::newRow("read-only, dated in the future, another machine") << "futuro otra";
        QTest::newRow("naming no holder, a few seconds old") << "vacio";
        QTest::newRow("garbage, a few seconds old") << "basura";
    }
    void cerrojoAbandonado() {
        QFETCH(QString, clase);
        QTemporaryDir carpeta, fuera;
        ::chmod(QFile::encodeName(carpeta.path()).constData(), 0777);
        const QString ruta = carpeta.filePath(CerrojoCarpeta::kArchivo);
        const QByteArray nombre = QFile::encodeName(ruta);
        const QString ajeno = fuera.filePath(QStringLiteral("ajeno"));
        Escribir(ajeno, "de otra cuenta");
        ::chmod(QFile::encodeName(ajeno).constData(), 0444);
        if (clase == "enlace") QVERIFY(QFile::link(ajeno, ruta));
        if (clase == "roto") QVERIFY(::symlink("/no/existe/Pulsaria2.lck", nombre.constData()) == 0);
        if (clase == "antiguo" || clase == "ilegible") {
            Escribir(ruta, "4242\nPulsaria2\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            QFile archivo(ruta);
            QVERIFY(archivo.open(QIODevice::ReadWrite));
            QVERIFY(archivo.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            archivo.close();
            ::chmod(nombre.constData(), clase == "antiguo" ? 0444 : 0);
        }
        if (clase == "fifo") QVERIFY(::mkfifo(nombre.constData(), 0660) == 0);
        if (clase.startsWith("futuro") || clase == "vacio" || clase == "basura") {
            if (clase == "futuro") Escribir(ruta, "1\nPulsaria2\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            if (clase == "futuro otra") Escribir(ruta, "4242\nPulsaria2\notra-maquina-del-aula\n");
            if (clase == "vacio") Escribir(ruta, "");
            if (clase == "basura") Escribir(ruta, QByteArray("\x01\xfe\nbasura", 9));
            Fechar(ruta, clase.startsWith("futuro") ? 3600 : -5);
            ::chmod(nombre.constData(), 0444);
        }

        const SalidaHijo hijo = EnHijo(
            [&] {
                if (!ComoOtraCuenta()) return QStringLiteral("no se pudo cambiar de cuenta");
                const CerrojoCarpeta cerrojo(carpeta.path(), "prueba", std::chrono::seconds(5));
                return cerrojo ? QStringLiteral("tomado") : cerrojo.Error();
            },
            60);
        QVERIFY(hijo.termino);
        QCOMPARE(hijo.texto, QStringLiteral("tomado"));
        QCOMPARE(Leer(ajeno), QByteArray("de otra cuenta"));
        struct stat estado {};
        QVERIFY(::lstat(nombre.constData(), &estado) != 0);
    }

    // A breaker file beside an abandoned lock that no waiter is using: planted,
    // or left by a waiter killed between its two system calls. A waiter never
    // spins on it: it sleeps between looks, and either removes it and takes
    // the lock or, for a folder it cannot remove, says so at once.
    void rompeAbandonado_data() {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<bool>("tomado");
        QTest::newRow("empty folder") << "carpeta" << true;
        QTest::newRow("folder with something inside") << "llena" << false;
        QTest::newRow("file dated in the future") << "futuro" << true;
        QTest::newRow("file of a waiter killed 8 s ago") << "muerto" << true;
    }
    void rompeAbandonado() {
        QFETCH(QString, clase);
        QFETCH(bool, tomado);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(CerrojoCarpeta::kArchivo);
        const QString rompe = ruta + QStringLiteral(".rompe");
        DejarAbandonado(ruta);
        if (clase == "carpeta" || clase == "llena") QVERIFY(QDir().mkdir(rompe));
        if (clase == "llena") Escribir(rompe + QStringLiteral("/algo"), "x");
        if (clase == "futuro" || clase == "muerto") {
            Escribir(rompe, "");
            Fechar(rompe, clase == "futuro" ? 3600 : -8);
        }
        // In a child: a spinning wait is cut by the alarm instead of the run.
        const SalidaHijo hijo = EnHijo(
            [&] {
                QElapsedTimer reloj;
                reloj.start();
                const qint64 antes = Procesador(), pausasAntes = Pausas();
                const CerrojoCarpeta cerrojo(carpeta.path(), "prueba", std::chrono::seconds(6));
                return QStringLiteral("%1|%2|%3|%4")
                    .arg(reloj.elapsed())
                    .arg(Procesador() - antes)
                    .arg(Pausas() - pausasAntes)
                    .arg(cerrojo ? QStringLiteral("tomado") : cerrojo.Error());
            },
            30);
        QVERIFY2(hijo.termino, "the wait did not end");
        const QStringList partes = hijo.texto.split(u'|');
        QCOMPARE(partes.size(), 4);
        const qint64 transcurrido = partes[0].toLongLong(), procesador = partes[1].toLongLong(),
                     pausas = partes[2].toLongLong();
        // Little processor, and that little spread over sleeps (on a busy
        // machine a spinning loop gets only its share, but sleeps not at all).
        QVERIFY2(procesador <= 50 + transcurrido / 5 && procesador <= 50 + 2 * pausas,
                 qPrintable(QStringLiteral("%1 ms of processor in %2 ms, %3 pauses")
                                .arg(procesador)
                                .arg(transcurrido)
                                .arg(pausas)));
        if (tomado) {
            QCOMPARE(partes[3], QStringLiteral("tomado"));
            QVERIFY(!QFileInfo::exists(rompe));
        } else {
            QVERIFY2(partes[3].contains(QDir::toNativeSeparators(rompe)) && partes[3].contains("hay una carpeta llamada"),
                     qPrintable(partes[3]));
            QVERIFY(transcurrido < 1000);
        }
    }

    // The holder's own flock refused (a waiter examining the new file holds it
    // for an instant): asked again until it is taken, and never held without
    // it. Meanwhile a second copy in another process waits well past the
    // moments a new file is spared, and does not take it.
    void flockDelTitularRehusado_data() {
        QTest::addColumn<int>("rehusos");  // -1: always
        QTest::newRow("once") << 1;
        QTest::newRow("five times") << 5;
        QTest::newRow("always") << -1;
    }
    void flockDelTitularRehusado() {
        QFETCH(int, rehusos);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(CerrojoCarpeta::kArchivo);
        fallos = rehusos;
        llamadas = 0;
        CerrojoCarpeta::UsarBloqueo(BloqueoQueFalla);
        auto cerrojo = std::make_unique<CerrojoCarpeta>(carpeta.path(), "prueba", std::chrono::milliseconds(500));
        CerrojoCarpeta::UsarBloqueo(nullptr);
        if (rehusos < 0) {
            QVERIFY(!*cerrojo);
            QVERIFY(!QFileInfo::exists(ruta));
            return;
        }
        QVERIFY2(*cerrojo, qPrintable(cerrojo->Error()));
        auto otra = Ayudante({QStringLiteral("tomar"), carpeta.path(), QStringLiteral("3500")});
        QVERIFY(otra->waitForFinished(60'000));
        const QString salida = QString::fromUtf8(otra->readAllStandardOutput());
        QCOMPARE(otra->exitCode(), 1);
        QVERIFY2(salida.contains(QStringLiteral("proceso %1").arg(::getpid())), qPrintable(salida));
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QVERIFY(::flock(archivo.handle(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK);
        archivo.close();
        QCOMPARE(llamadas.load(), rehusos + 1);
        cerrojo.reset();
        QVERIFY(!QFileInfo::exists(ruta));
    }

    // The lock file is the group's to read and write and nobody else's,
    // whatever the umask, as the program's other files in the folder.
    void modoDelCerrojo_data() {
        QTest::addColumn<int>("mascara");
        QTest::newRow("umask 007") << 007;
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 077") << 077;
    }
    void modoDelCerrojo() {
        QFETCH(int, mascara);
        QTemporaryDir carpeta;
        const mode_t antes = ::umask(mode_t(mascara));
        const CerrojoCarpeta cerrojo(carpeta.path(), "prueba");
        ::umask(antes);
        QVERIFY(cerrojo);
        struct stat estado {};
        QVERIFY(::stat(QFile::encodeName(carpeta.filePath(CerrojoCarpeta::kArchivo)).constData(), &estado) == 0);
        QCOMPARE(estado.st_mode & 0777, mode_t(0660));
    }

    // An account that may not write in the folder is told so, with the
    // folder and the account named.
    void cuentaSinPermiso() {
        if (::geteuid() != 0) QSKIP("only root can act as another account here");
        QTemporaryDir carpeta;
        ::chmod(QFile::encodeName(carpeta.path()).constData(), 0755);
        const SalidaHijo hijo = EnHijo(
            [&] {
                if (!ComoOtraCuenta()) return QStringLiteral("no se pudo cambiar de cuenta");
                const CerrojoCarpeta cerrojo(carpeta.path(), "prueba", std::chrono::seconds(5));
                return cerrojo ? QStringLiteral("tomado") : cerrojo.Error();
            },
            60);
        const passwd* otra = ::getpwuid(kOtraCuenta);
        QVERIFY(otra);
        for (const QString& parte : {QStringLiteral("«%1»").arg(QString::fromLocal8Bit(otra->pw_name)),
                                     QDir::toNativeSeparators(carpeta.path())})
            QVERIFY2(hijo.texto.contains(parte), qPrintable(hijo.texto));
    }

    // A whole class at once: 30 copies, each registering a student, storing
    // two course steps with their results and archiving a line, all through
    // the same folder. Every change waits its turn: all are stored, the
    // count matches the records, every password opens its student, and no
    // result was left waiting.
    void unaClaseALaVez() {
        QTemporaryDir carpeta, colas;
        constexpr int kCopias = 30;
        std::vector<std::unique_ptr<QProcess>> copias;
        for (int i = 1; i <= kCopias; ++i)
            copias.push_back(Ayudante({QStringLiteral("aula"), carpeta.path(), QStringLiteral("P%1_").arg(i),
                                       colas.filePath(QStringLiteral("cola%1.json").arg(i))}));
        for (const auto& p : copias) {
            QVERIFY(p->waitForFinished(600'000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        Verificadores::UsarCoste({1, 8192});
        ArchivoAlumnos archivo(carpeta.path());
        QCOMPARE(*archivo.LeerUltimo(), kCopias);
        QCOMPARE(QFileInfo(archivo.RutaLista()).size(), qint64(kCopias * FichaAlumno::Longitud));
        const auto fichas = archivo.LeerFichas();
        QVERIFY(fichas);
        Historial historial(carpeta.path());
        QSet<QString> vistos;
        for (int n = 1; n <= kCopias; ++n) {
            const FichaAlumno& ficha = (*fichas)[n - 1];
            const QString nombre = FichaAlumno::SinBlancos(ficha.FNombre);
            const QString prefijo = nombre.chopped(1);
            QCOMPARE(ficha.Bytes().left(FichaAlumno::FinPersonales),
                     AlumnoConcurrente(prefijo, 1).Bytes().left(FichaAlumno::FinPersonales));
            QCOMPARE(ficha.Nivel(), 3);
            QCOMPARE(ficha.Ejercicio(), 2);
            const auto abre = archivo.ComprobarContrasena(n, ClaveConcurrente(prefijo, 1));
            QVERIFY2(abre && *abre, qPrintable(nombre));
            const auto resultados = historial.Resultados(n, ficha);
            QVERIFY2(resultados, qPrintable(resultados.Error()));
            QCOMPARE(resultados->size(), 2);
            vistos.insert(nombre);
        }
        QCOMPARE(vistos.size(), kCopias);
        const auto lineas = ArchivoPersonal(carpeta.path()).LeerArchivados();
        QVERIFY(lineas);
        QCOMPARE(lineas->size(), kCopias);
        QCOMPARE(QDir(colas.path()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(carpeta.filePath(CerrojoCarpeta::kArchivo)));
    }

    // A legacy file of many students is protected in batches, its progress
    // told. A copy started meanwhile leaves the work to the first; the first,
    // killed in the middle, keeps every record it did; the next start does
    // only the rest, and every password opens its student.
    void migracionInterrumpida() {
        QTemporaryDir carpeta;
        constexpr int kAlumnos = 600;
        constexpr int kParada = 200;
        QByteArray lista;
        for (int i = 1; i <= kAlumnos; ++i) {
            FichaAlumno ficha = AlumnoConcurrente(QStringLiteral("M"), i);
            ficha.FContrasena = ClaveConcurrente(QStringLiteral("M"), i);
            lista += ficha.Bytes();
        }
        ArchivoAlumnos archivo(carpeta.path());
        Escribir(archivo.RutaLista(), lista);
        Escribir(archivo.RutaUltimo(), QByteArray(" 600 \r\n"));

        auto primera = Ayudante({QStringLiteral("migrar"), carpeta.path(), QString::number(kParada)});
        int hechas = 0, total = 0;
        while (hechas < kParada) {
            QVERIFY(primera->waitForReadyRead(120'000));
            while (primera->canReadLine()) {
                const QList<QByteArray> partes = primera->readLine().trimmed().split(' ');
                hechas = partes.value(0).toInt();
                total = partes.value(1).toInt();
            }
        }
        QCOMPARE(total, kAlumnos);

        Verificadores::UsarCoste({1, 8192});
        int avisos = 0;
        QVERIFY(archivo.ProtegerContrasenas([&](int, int) { return ++avisos, true; }));
        QCOMPARE(avisos, 0);

        primera->kill();
        QVERIFY(primera->waitForFinished(10'000));
        const QByteArray mitad = Leer(archivo.RutaLista());
        const QByteArray clavesMitad = Leer(archivo.RutaClaves());
        QList<int> protegidas;
        for (int i = 1; i <= kAlumnos; ++i)
            if (mitad.mid((i - 1) * FichaAlumno::Longitud + FichaAlumno::CContrasena.Inicio, FichaAlumno::CContrasena.Ancho)
                    .trimmed()
                    .isEmpty())
                protegidas << i;
        QVERIFY(protegidas.size() >= kParada && protegidas.size() < kAlumnos);

        int pendientes = -1;
        const auto revisado = archivo.Revisar([&](int, int t) { return pendientes = t, true; });
        QVERIFY2(revisado, qPrintable(revisado.Error()));
        QCOMPARE(pendientes, kAlumnos - protegidas.size());
        QVERIFY(!archivo.HayContrasenasEnClaro());
        const QByteArray claves = Leer(archivo.RutaClaves());
        const qint64 ranura = Verificadores::TamanoRanura;
        for (const int i : protegidas) QCOMPARE(claves.mid((i - 1) * ranura, ranura), clavesMitad.mid((i - 1) * ranura, ranura));
        for (int i = 1; i <= kAlumnos; ++i) {
            const auto abre = archivo.ComprobarContrasena(i, ClaveConcurrente(QStringLiteral("M"), i));
            QVERIFY2(abre && *abre, qPrintable(QString::number(i)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_carpeta)
#include "tst_carpeta.moc"
