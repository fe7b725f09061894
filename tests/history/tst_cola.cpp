// The queue of results waiting for the history: its file shared by the copies
// of one account, damage, size and interrupted writes.
#include "history/ColaHistorial.h"
#include "history/Historial.h"
#include "tests/support/Archivos.h"
#include "tests/support/EnHijo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using prueba::Leer;

FichaAlumno Ana() {
    FichaAlumno f = FichaAlumno::Nueva(QStringLiteral("Ana"), QStringLiteral("Ruiz"), {}, {}, {}, {},
                                       QStringLiteral("1-2-2026"));
    f.FNivel = f.FEjercicio = FichaAlumno::TextoProgreso(1);
    f.FPrueba = FichaAlumno::TextoProgreso(0);
    return f;
}

PendienteHistorial Pendiente(int ppm, const QString& marca) {
    ResultadoHistorial r;
    r.Fecha = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    r.Nivel = r.Ejercicio = 1;
    r.Pulsaciones = 500;
    r.Ppm = ppm;
    r.Teclas.Anotar(u'ñ', u'n');
    return {1, Ana().Bytes(), r, marca};
}

QStringList Marcas(const ColaHistorial& cola) {
    QStringList marcas;
    for (const PendienteHistorial& p : cola.Pendientes()) marcas << p.marca;
    return marcas;
}

// Runs `tarea(i)` in `n` processes started together; true when all ended well.
bool EnProcesos(int n, const std::function<bool(int)>& tarea) {
    int salida[2];
    if (::pipe(salida) != 0) return false;
    QList<pid_t> hijos;
    for (int i = 0; i < n; ++i) {
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            ::close(salida[1]);
            ::alarm(120);
            char c;
            (void)!::read(salida[0], &c, 1);  // the start, for all at once
            ::_exit(tarea(i) ? 0 : 1);
        }
        hijos << hijo;
    }
    ::close(salida[0]);
    ::close(salida[1]);
    bool bien = true;
    for (const pid_t hijo : hijos) {
        int estado = 0;
        ::waitpid(hijo, &estado, 0);
        bien = bien && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    }
    return bien;
}

QStringList Ocultos(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

class tst_cola : public QObject {
    Q_OBJECT
private slots:
    // Two copies of the program under one account queue and store results
    // at once, each in its own process: every result the other left waiting
    // is still there, once.
    void dosCopias() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("cuenta/pendientes.json"));
        QVERIFY(EnProcesos(2, [&](int copia) {
            ColaHistorial cola(ruta);
            if (!cola.Cargar()) return false;
            for (int k = 0; k < 30; ++k) {
                if (!cola.Anadir(Pendiente(100 + k, QStringLiteral("%1-%2").arg(copia).arg(k)))) return false;
                // A third of them reach the history.
                if (k % 3 == 2 && !cola.Quitar(1)) return false;
            }
            return cola.Pendientes().size() == 20 && cola.SoloEnMemoria() == 0;
        }));
        ColaHistorial despues(ruta);
        QVERIFY(despues.Cargar());
        QStringList esperadas;
        for (int copia = 0; copia < 2; ++copia)
            for (int k = 10; k < 30; ++k) esperadas << QStringLiteral("%1-%2").arg(copia).arg(k);
        QStringList marcas = Marcas(despues);
        QCOMPARE(marcas.size(), 40);
        marcas.sort();
        esperadas.sort();
        QCOMPARE(marcas, esperadas);
        QCOMPARE(despues.Pendientes().front().resultado.Teclas.Pares().size(), 1);
    }

    // A copy that starts while another still has results waiting leaves them
    // to it; once that one is gone, the next start takes what it left.
    void otraCopiaViva() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pendientes.json"));
        auto primera = std::make_unique<ColaHistorial>(ruta);
        QVERIFY(primera->Anadir(Pendiente(101, QStringLiteral("a1"))));
        QVERIFY(primera->Anadir(Pendiente(102, QStringLiteral("a2"))));
        {
            ColaHistorial segunda(ruta);
            QVERIFY(segunda.Cargar());
            QVERIFY(segunda.Vacia());
            QVERIFY(segunda.Anadir(Pendiente(201, QStringLiteral("b1"))));
            QVERIFY(primera->Quitar(1));
            // The first copy ends with a result still waiting, never stored.
            primera.reset();
            ColaHistorial tercera(ruta);
            QVERIFY(tercera.Cargar());
            QCOMPARE(Marcas(tercera), QStringList{"a2"});
            QVERIFY(segunda.Quitar(1));
            QVERIFY(tercera.Quitar(1));
        }
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(Ocultos(dir.path()), QStringList());  // no mark of a copy left behind
    }

    // A queue file that is no plain file (a folder, a FIFO): the student is
    // told to tell the teacher, not to clean a working folder it is not in.
    void archivoQueNoEsArchivo() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pendientes.json"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pendientes.json")));
        ColaHistorial cola(ruta);
        const Resultado<void> cargada = cola.Cargar();
        QVERIFY(!cargada);
        QCOMPARE(cargada.Error(), QStringLiteral("No se pueden leer los resultados que faltaban por guardar en el "
                                                 "historial: «%1» no es un archivo normal. Avisa a tu profesor o "
                                                 "profesora.")
                                      .arg(QDir::toNativeSeparators(ruta)));
    }

    // A damaged queue file is kept beside exactly as it was, reported once
    // with what to do, and the results that could be read wait on; the next
    // result that must wait never writes over it.
    void archivoDanado_data() {
        QTest::addColumn<QString>("dano");
        QTest::addColumn<int>("leidos");
        QTest::newRow("cut by one byte") << "corto" << 3;
        QTest::newRow("a byte changed") << "cambiado" << 2;
        QTest::newRow("older format cut") << "antiguo" << 0;
        QTest::newRow("not ours") << "ajeno" << 0;
    }
    void archivoDanado() {
        QFETCH(QString, dano);
        QFETCH(int, leidos);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pendientes.json"));
        {
            ColaHistorial antes(ruta);
            for (int k = 1; k <= 3; ++k) QVERIFY(antes.Anadir(Pendiente(100 + k, QString::number(k))));
        }
        QByteArray bytes = Leer(ruta);
        if (dano == "corto") bytes.chop(1);
        else if (dano == "cambiado") bytes[bytes.indexOf("\"ppm\":102") + 7] = '9';
        else if (dano == "antiguo") bytes = "[{\"orden\":1,\"ppm\":101},{\"orden\":1,\"pp";
        else bytes = "Esto no es una cola.\n";
        prueba::Escribir(ruta, bytes);

        ColaHistorial cola(ruta);
        const Resultado<void> cargada = cola.Cargar();
        QVERIFY(!cargada);
        QVERIFY2(cargada.Error().contains(QStringLiteral("dañado")) &&
                     cargada.Error().endsWith(QStringLiteral(". Avisa a tu profesor o profesora.")),
                 qPrintable(cargada.Error()));
        const QStringList apartados = QDir(dir.path()).entryList({QStringLiteral("pendientes.json.danado-*")});
        QCOMPARE(apartados.size(), 1);
        QVERIFY2(cargada.Error().contains(apartados[0]), qPrintable(cargada.Error()));
        QCOMPARE(Leer(dir.filePath(apartados[0])), bytes);
        QCOMPARE(cola.Pendientes().size(), leidos);

        QVERIFY(cola.Anadir(Pendiente(200, QStringLiteral("nuevo"))));
        QCOMPARE(Leer(dir.filePath(apartados[0])), bytes);
        ColaHistorial despues(ruta);
        cola = ColaHistorial();  // this copy ends
        QVERIFY(despues.Cargar());
        QCOMPARE(despues.Pendientes().size(), leidos + 1);
        QCOMPARE(despues.Pendientes().back().marca, QStringLiteral("nuevo"));
    }

    // A file of the older format (the whole list rewritten at each change)
    // is read as it is and carried on in the new one.
    void formatoAnterior() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pendientes.json"));
        prueba::Escribir(ruta, QByteArray("[{\"orden\":1,\"ficha\":\"\",\"fecha\":\"2026-12-01T10:00:00\",\"ppm\":130,"
                                          "\"teclas\":[[241,110,1]],\"marca\":\"m1\"},{\"orden\":2,\"ppm\":90}]"));
        ColaHistorial cola(ruta);
        QVERIFY(cola.Cargar());
        QCOMPARE(cola.Pendientes().size(), 2);
        QCOMPARE(cola.Pendientes()[0].resultado.Ppm, 130);
        QCOMPARE(cola.Pendientes()[0].marca, QStringLiteral("m1"));
        QCOMPARE(cola.Pendientes()[1].orden, 2);
        QVERIFY(Leer(ruta).startsWith("#pulsaria2-cola"));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*danado*")}).isEmpty());
    }

    // What a kill during a rewrite of the queue left beside it (a temporary
    // file of 128 KB) is removed by the next start; the queue is read whole.
    void temporalAbandonado() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pendientes.json"));
        {
            ColaHistorial antes(ruta);
            QVERIFY(antes.Anadir(Pendiente(101, QStringLiteral("1"))));
        }
        const QString temporal = dir.filePath(QStringLiteral(".pendientes.json.Xa9Qz2"));
        prueba::Escribir(temporal, QByteArray(128 << 10, '['));
        ColaHistorial cola(ruta);
        QVERIFY(cola.Cargar());
        QCOMPARE(cola.Pendientes().size(), 1);
        QVERIFY(!QFile::exists(temporal));
    }

    // A write the disk really refuses (the file at the size limit of its
    // process): reported with the reason, the result kept in memory, and the
    // file left as it was, with nothing half-written in it.
    void escrituraRechazada() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pendientes.json"));
        {
            ColaHistorial antes(ruta);
            QVERIFY(antes.Anadir(Pendiente(101, QStringLiteral("1"))));
        }
        const QByteArray antes = Leer(ruta);
        const SalidaHijo hijo = EnHijo(
            [&] {
                ColaHistorial cola(ruta);
                if (!cola.Cargar()) return QStringLiteral("no se ha cargado");
                const Resultado<void> r = cola.Anadir(Pendiente(102, QStringLiteral("2")));
                if (r) return QStringLiteral("grabado");
                return QStringLiteral("%1|%2").arg(cola.SoloEnMemoria()).arg(r.Error());
            },
            60, antes.size() + 40);
        QVERIFY(hijo.termino);
        QVERIFY2(hijo.texto.startsWith(QStringLiteral("1|No se ha podido grabar el archivo")) &&
                     hijo.texto.contains(QStringLiteral("tamaño máximo")),
                 qPrintable(hijo.texto));
        ColaHistorial cola(ruta);
        QVERIFY(cola.Cargar());
        QCOMPARE(Marcas(cola), QStringList{"1"});
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*danado*")}).isEmpty());
    }

    // 2,000 results queued one by one, then stored by the next start: each
    // one appended and marked on its own, not the whole file each time
    // (which took minutes).
    void dosMilPendientes() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("cuenta/pendientes.json"));
        constexpr int kResultados = 2000;
        QElapsedTimer reloj;
        reloj.start();
        {
            ColaHistorial cola(ruta);
            for (int k = 0; k < kResultados; ++k) QVERIFY(cola.Anadir(Pendiente(100 + k % 50, QString::number(k))));
        }
        const qint64 encolar = reloj.restart();
        Historial historial(dir.path());
        QVERIFY(historial.UsarCola(ruta));
        QCOMPARE(historial.Cola().Pendientes().size(), kResultados);
        QVERIFY(historial.Vaciar());
        const qint64 vaciar = reloj.elapsed();
        qInfo("2000 results: queued in %lld ms, stored at the next start in %lld ms", encolar, vaciar);
        QCOMPARE(historial.Resultados(1, Ana())->size(), kResultados);
        QVERIFY(!QFile::exists(ruta));
        // Generous for a loaded machine with sanitizers; rewriting the whole
        // file for each one took well over a minute for each half.
        QVERIFY2(encolar < 40'000, qPrintable(QString::number(encolar)));
        QVERIFY2(vaciar < 60'000, qPrintable(QString::number(vaciar)));
    }
};

QTEST_GUILESS_MAIN(tst_cola)
#include "tst_cola.moc"
