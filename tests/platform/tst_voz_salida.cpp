#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Leaving never waits for speech: a program whose voice is on leaves within
// a bound even when the speech service accepts the connection and then never
// answers (the voice's thread is then stuck in the client library's read).
class tst_voz_salida : public QObject {
    Q_OBJECT
private slots:
    void servicioMudo() {
        QTemporaryDir carpeta;
        QLocalServer servicio;
        QVERIFY(servicio.listen(carpeta.filePath(QStringLiteral("speechd.sock"))));

        QProcess programa;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + servicio.fullServerName());
        programa.setProcessEnvironment(entorno);
        programa.setProcessChannelMode(QProcess::ForwardedChannels);
        programa.start(QStringLiteral(AYUDANTE_VOZ), {});
        QVERIFY(programa.waitForStarted());

        // The service takes the connection and keeps it, silent.
        QVERIFY2(servicio.waitForNewConnection(10'000), "the voice never reached the service");
        QLocalSocket* cliente = servicio.nextPendingConnection();
        QVERIFY(cliente);

        QElapsedTimer reloj;
        reloj.start();
        const bool salio = programa.waitForFinished(8'000);
        if (!salio) {
            programa.kill();
            programa.waitForFinished();
        }
        QVERIFY2(salio, "the program waited for the silent speech service");
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
        // The half second the helper lingers plus the voice's bounded wait.
        QVERIFY2(reloj.elapsed() < 5'000, qPrintable(QString::number(reloj.elapsed())));
        delete cliente;
    }
};

QTEST_GUILESS_MAIN(tst_voz_salida)
#include "tst_voz_salida.moc"
