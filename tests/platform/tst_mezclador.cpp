#include "platform/Mezclador.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray Muestras(std::initializer_list<int> valores) {
    QByteArray b;
    for (int v : valores) {
        char dos[2];
        qToLittleEndian<qint16>(static_cast<qint16>(v), dos);
        b.append(dos, 2);
    }
    return b;
}

QList<int> Valores(const QByteArray& b) {
    QList<int> v;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2) v << qFromLittleEndian<qint16>(b.constData() + i);
    return v;
}

QByteArray Trozo(const char* id, const QByteArray& datos) {
    char largo[4];
    qToLittleEndian<quint32>(static_cast<quint32>(datos.size()), largo);
    return QByteArray(id, 4) + QByteArray(largo, 4) + datos;
}

// A WAV file: a format chunk, optionally another chunk, then the samples.
QByteArray Wav(int canales, int tasa, int bits, const QByteArray& datos, bool otroTrozo = false) {
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(static_cast<quint16>(canales), fmt.data() + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(tasa), fmt.data() + 4);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), fmt.data() + 14);
    QByteArray cuerpo = QByteArray("WAVE") + Trozo("fmt ", fmt);
    if (otroTrozo) cuerpo += Trozo("LIST", QByteArray("abc\0", 4));
    cuerpo += Trozo("data", datos);
    return Trozo("RIFF", cuerpo);
}

}  // namespace

class tst_mezclador : public QObject {
    Q_OBJECT
private slots:
    void leerWav_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QList<int>>("esperado");
        QTest::newRow("mono") << Wav(1, 44100, 16, Muestras({1, -2, 300})) << QList<int>{1, -2, 300};
        QTest::newRow("stereo folded") << Wav(2, 44100, 16, Muestras({100, 300, -50, -150})) << QList<int>{200, -100};
        QTest::newRow("other chunk skipped") << Wav(1, 44100, 16, Muestras({7}), true) << QList<int>{7};
        QTest::newRow("other rate") << Wav(1, 22050, 16, Muestras({7})) << QList<int>{};
        QTest::newRow("8 bits") << Wav(1, 44100, 8, QByteArray("\x10\x20", 2)) << QList<int>{};
        QTest::newRow("cut short") << Wav(1, 44100, 16, Muestras({1, 2, 3})).left(40) << QList<int>{};
        QTest::newRow("not a wav") << QByteArray("hola") << QList<int>{};
    }
    void leerWav() {
        QFETCH(QByteArray, archivo);
        QFETCH(QList<int>, esperado);
        QTemporaryDir carpeta;
        QFile f(carpeta.filePath("s.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(archivo);
        f.close();
        QCOMPARE(Valores(LeerWav(f.fileName())), esperado);
    }

    void archivoQueFalta() { QVERIFY(LeerWav(QStringLiteral("/no/existe.wav")).isEmpty()); }

    // Voices add up and clip; a new request restarts a voice; silence after.
    void mezclar() {
        Mezclador m;
        m.Cargar("a", Muestras({1000, 2000, 3000}));
        m.Cargar("b", Muestras({30000, 31000}));
        m.Cargar("vacio", QByteArray());
        QVERIFY(!m.Sonando());
        m.Disparar("vacio");
        m.Disparar("otro");
        QVERIFY(!m.Sonando());

        m.Disparar("a");
        m.Disparar("b");
        QVERIFY(m.Sonando());
        QCOMPARE(Valores(m.Mezclar(2 * 2)), (QList<int>{31000, 32767}));
        m.Disparar("a");  // from its start again
        QCOMPARE(Valores(m.Mezclar(4 * 2)), (QList<int>{1000, 2000, 3000, 0}));
        QVERIFY(!m.Sonando());
        QCOMPARE(Valores(m.Mezclar(2 * 2)), (QList<int>{0, 0}));
    }
};

QTEST_GUILESS_MAIN(tst_mezclador)
#include "tst_mezclador.moc"
