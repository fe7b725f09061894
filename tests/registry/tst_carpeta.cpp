// The working folder shared by several copies of the program: its first
// start, and the lock that keeps their changes apart, tested across real
// processes.
#include "AlumnoConcurrente.h"
#include "history/Historial.h"
#include "practice/ArchivoPersonal.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "registry/CerrojoCarpeta.h"
#include "tests/support/Archivos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

namespace {

using prueba::Leer;
using prueba::Escribir;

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
            for (const QString& nombre : Entradas(carpeta)) {
                struct stat estado {};
                QVERIFY(::stat(QFile::encodeName(QDir(carpeta).filePath(nombre)).constData(), &estado) == 0);
                QVERIFY2((estado.st_mode & 0777) == 0660,
                         qPrintable(QStringLiteral("%1: %2").arg(nombre).arg(estado.st_mode & 0777, 3, 8)));
            }
            QVERIFY(Entradas(carpeta).contains(QStringLiteral("Claves.rnd")));
            QVERIFY(Entradas(carpeta).contains(QStringLiteral("Historial.db-wal")));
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
        QVERIFY(proceso.readAllStandardError().contains("disco no esté lleno"));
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

        const CerrojoCarpeta ocupado(carpeta.path(), std::chrono::milliseconds(300));
        QVERIFY(!ocupado);
        QVERIFY2(ocupado.Error().contains("Otra copia del programa"), qPrintable(ocupado.Error()));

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
        const CerrojoCarpeta cerrojo(carpeta.path(), std::chrono::milliseconds(300));
        QCOMPARE(bool(cerrojo), tomado);
    }
};

QTEST_GUILESS_MAIN(tst_carpeta)
#include "tst_carpeta.moc"
