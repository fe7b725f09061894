#include "platform/SonidoWav.h"
#include "sound/EsquemaSonidos.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace EsquemaSonidos;

namespace {

constexpr int Frecuencia = 44100;

// A WAV file as the tests see it: its format fields and its samples.
struct Wav {
    QString fallo;  // empty when the file is a well-formed 16-bit PCM WAV
    int formato = 0, canales = 0, frecuencia = 0, bytesPorSegundo = 0, bloque = 0, bits = 0;
    QList<qint16> muestras;
    // Divides by the expected rate, not by the rate in the file, and takes one channel: 4410
    // samples give 100 ms. It holds only after frecuencia and canales have been compared, as
    // archivosGenerados does first.
    double Milisegundos() const { return muestras.size() * 1000.0 / Frecuencia; }
};

// Walks the RIFF chunks instead of assuming a 44-byte header.
Wav LeerWav(const QString& ruta) {
    Wav w;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        w.fallo = "no existe";
        return w;
    }
    const QByteArray b = f.readAll();
    auto u16 = [&](qsizetype i) { return int(qFromLittleEndian<quint16>(b.constData() + i)); };
    // Widened to 64 bits so that a huge chunk size added to an offset cannot wrap round and pass
    // the bounds check below. Neither reader checks the range itself; the caller must know that
    // the bytes exist.
    auto u32 = [&](qsizetype i) { return qint64(qFromLittleEndian<quint32>(b.constData() + i)); };
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") {
        w.fallo = "sin cabecera RIFF/WAVE";
        return w;
    }
    // The RIFF size field leaves out the first 8 bytes, the tag and the field itself, so a file of
    // 1044 bytes must say 1036.
    if (u32(4) != b.size() - 8) {
        w.fallo = "tamaño RIFF erróneo";
        return w;
    }
    bool hayFormato = false, hayDatos = false;
    // Chunks start after the 12-byte RIFF/WAVE header. Each has 4 bytes of name and 4 of size, so
    // the loop needs 8 bytes left before it reads one.
    for (qsizetype i = 12; i + 8 <= b.size();) {
        const QByteArray id = b.mid(i, 4);
        const qint64 tam = u32(i + 4);
        if (i + 8 + tam > b.size()) {
            w.fallo = "trozo " + QString::fromLatin1(id) + " cortado";
            return w;
        }
        // The fields read here reach 16 bytes into the chunk. A shorter one is passed over and
        // ends up reported as missing. The values are only stored; archivosGenerados compares
        // them.
        if (id == "fmt " && tam >= 16) {
            hayFormato = true;
            w.formato = u16(i + 8);
            w.canales = u16(i + 10);
            w.frecuencia = int(u32(i + 12));
            w.bytesPorSegundo = int(u32(i + 16));
            w.bloque = u16(i + 20);
            w.bits = u16(i + 22);
        } else if (id == "data") {
            hayDatos = true;
            // Stops before a lone last byte, which would be half a sample.
            for (qsizetype k = 0; k + 1 < tam; k += 2)
                w.muestras << qint16(qFromLittleEndian<quint16>(b.constData() + i + 8 + k));
        }
        // RIFF pads chunks of odd size to an even offset without counting the pad: a chunk of 5
        // bytes moves i by 8 + 5 + 1 = 14. Without this the next name would be read one byte
        // early.
        i += 8 + tam + (tam & 1);
    }
    if (!hayFormato || !hayDatos) w.fallo = "falta fmt o data";
    return w;
}

QString Carpeta() { return QStringLiteral(CARPETA_SONIDOS); }

}  // namespace

class tst_sonidos : public QObject {
    Q_OBJECT
private slots:
    // Every kind of request in every mode, with key click 7 and error 3 chosen.
    void archivoParaSonido_data() {
        QTest::addColumn<int>("sonido");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("archivo");
        // The bare _ is an empty QString, the answer for silence, and keeps the table below
        // readable as a grid of modes.
        const QString P = "Pulsar7.wav", E = "Error3.wav", L = "Limpio.wav", R = "Retorno.wav", _;
        const struct {
            const char* nombre;
            int sonido;
            QString porModo[5];  // modes 0..4
        } tabla[] = {
            {"tecla", SonidoTecla, {P, P, _, P, _}},
            {"error", SonidoError, {E, _, E, E, _}},
            {"limpio", SonidoLimpio, {L, L, L, _, _}},
            {"retorno", SonidoRetorno, {R, R, R, _, _}},
            {"otro 4", 4, {_, _, _, _, _}},
            {"otro -1", -1, {_, _, _, _, _}},
        };
        // Six requests by five modes give 30 rows. Mode 3 silences Limpio as well as Retorno, and
        // the unknown requests 4 and -1 are silent in all modes.
        for (const auto& fila : tabla)
            for (int modo = 0; modo <= 4; ++modo)
                QTest::addRow("%s, modo %d", fila.nombre, modo) << fila.sonido << modo << fila.porModo[modo];
    }
    void archivoParaSonido() {
        QFETCH(int, sonido);
        QFETCH(int, modo);
        QFETCH(QString, archivo);
        QCOMPARE(ArchivoParaSonido(sonido, modo, 7, 3), archivo);
    }

    void eleccionDeSonido() {
        for (int n = 1; n <= NumSonidos; ++n) {
            QCOMPARE(ArchivoParaSonido(SonidoTecla, ModoTodos, n, 1), QString("Pulsar%1.wav").arg(n));
            QCOMPARE(ArchivoParaSonido(SonidoError, ModoTodos, 1, n), QString("Error%1.wav").arg(n));
        }
        // The key click choice does not leak into an error, and vice versa.
        QCOMPARE(ArchivoParaSonido(SonidoError, ModoTodos, 9, 2), QString("Error2.wav"));
        QCOMPARE(ArchivoParaSonido(SonidoTecla, ModoTodos, 9, 2), QString("Pulsar9.wav"));
        // A choice outside the tables is silent, not a read past their ends.
        QCOMPARE(ArchivoParaSonido(SonidoTecla, ModoTodos, 0, 1), QString());
        QCOMPARE(ArchivoParaSonido(SonidoTecla, ModoTodos, 13, 1), QString());
        QCOMPARE(ArchivoParaSonido(SonidoError, ModoTodos, 1, -1), QString());
    }

    void tablasYTextos() {
        // Slot 0 is empty so that a choice, numbered from 1, can index the table directly.
        QVERIFY(TablaPulsar()[0].isEmpty());
        QVERIFY(TablaError()[0].isEmpty());
        QCOMPARE(TablaPulsar()[12], QString("Pulsar12.wav"));
        QCOMPARE(TablaError()[10], QString("Error10.wav"));
        const QStringList todos = TodosLosArchivos();
        // 27 names: 12 key clicks, 12 errors, and the return, clear and help sounds. The set below
        // has the same size only if no name is repeated.
        QCOMPARE(todos.size(), 27);
        QCOMPARE(QSet<QString>(todos.begin(), todos.end()).size(), 27);
        for (const char* a : {"Retorno.wav", "Limpio.wav", "ayuda.wav", "Pulsar1.wav", "Error12.wav"})
            QVERIFY2(todos.contains(a), qPrintable(a));
        QCOMPARE(TextosModos(), (QStringList{"Con todos los sonidos", "Sin sonido de error", "Sin sonido de tecla",
                                             "Sin sonido al saltar de línea", "Sin sonidos"}));
    }

    // The files the build generates: present, well formed, short, immediate,
    // unclipped.
    void archivosGenerados_data() {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<double>("maximoMs");
        for (const QString& a : TodosLosArchivos()) {
            const bool deTecleo = a.startsWith("Pulsar") || a.startsWith("Error");
            QTest::newRow(qPrintable(a)) << a << (deTecleo ? 150.0 : 1000.0);
        }
    }
    void archivosGenerados() {
        QFETCH(QString, archivo);
        QFETCH(double, maximoMs);
        const Wav w = LeerWav(Carpeta() + "/" + archivo);
        QVERIFY2(w.fallo.isEmpty(), qPrintable(w.fallo));
        QCOMPARE(w.formato, 1);
        QCOMPARE(w.canales, 1);
        QCOMPARE(w.frecuencia, Frecuencia);
        QCOMPARE(w.bits, 16);
        QCOMPARE(w.bloque, 2);
        QCOMPARE(w.bytesPorSegundo, Frecuencia * 2);
        QVERIFY(!w.muestras.isEmpty());
        QVERIFY2(w.Milisegundos() < maximoMs, qPrintable(QString::number(w.Milisegundos())));

        // Sound from the first millisecond: a click must not lag the key.
        int inicio = 0;
        // The first 44 samples, one millisecond at 44100 Hz. Samples are widened to int, where the
        // absolute value of -32768 fits.
        for (int i = 0; i < Frecuencia / 1000; ++i) inicio = std::max(inicio, std::abs(int(w.muestras[i])));
        // The limit is 655 in integer arithmetic, about 2% of full scale. A file that opens with
        // silence fails here even if it is loud later.
        QVERIFY2(inicio > 32768 / 50, qPrintable(QString::number(inicio)));

        // Headroom: nothing at or near full scale.
        int pico = 0;
        for (qint16 m : w.muestras) pico = std::max(pico, std::abs(int(m)));
        // The peak must lie between 3276 and 29491, both excluded, roughly 10% to 90% of full
        // scale.
        QVERIFY2(pico < 32768 * 9 / 10, qPrintable(QString::number(pico)));
        QVERIFY(pico > 32768 / 10);  // and not inaudibly quiet

        // The program's own decoder plays it sample for sample.
        const SonidoWav leido = LeerSonidoWav(Carpeta() + "/" + archivo);
        QCOMPARE(leido.error, QString());
        QCOMPARE(QList<qint16>(leido.muestras.begin(), leido.muestras.end()), w.muestras);
    }

    // Twelve choices must sound like twelve different sounds, not one sound at
    // twelve levels: samples differ and are far from proportional.
    void sonidosDistintos_data() {
        QTest::addColumn<QString>("prefijo");
        QTest::newRow("teclas") << "Pulsar";
        QTest::newRow("errores") << "Error";
    }
    void sonidosDistintos() {
        QFETCH(QString, prefijo);
        QList<Wav> sonidos;
        for (int n = 1; n <= NumSonidos; ++n) {
            sonidos << LeerWav(QString("%1/%2%3.wav").arg(Carpeta(), prefijo).arg(n));
            QVERIFY(sonidos.last().fallo.isEmpty());
        }
        // Compares each pair once: 12 sounds make 66 pairs.
        for (int a = 0; a < NumSonidos; ++a)
            for (int b = a + 1; b < NumSonidos; ++b) {
                const auto& x = sonidos[a].muestras;
                const auto& y = sonidos[b].muestras;
                const qsizetype n = std::min(x.size(), y.size());
                double xy = 0, xx = 0, yy = 0;
                for (qsizetype i = 0; i < n; ++i) {
                    xy += double(x[i]) * y[i];
                    xx += double(x[i]) * x[i];
                    yy += double(y[i]) * y[i];
                }
                // Scale does not matter to this ratio: {100, 200} against {50, 100} gives 25000 /
                // sqrt(50000 * 12500) = 1, so a quieter copy is caught. An inverted copy gives -1,
                // hence the absolute value below. An all-zero sound gives NaN, which fails the
                // comparison too.
                const double correlacion = xy / std::sqrt(xx * yy);
                QVERIFY2(x != y && std::abs(correlacion) < 0.9,
                         qPrintable(QString("%1%2 ~ %1%3: %4").arg(prefijo).arg(a + 1).arg(b + 1).arg(correlacion)));
            }
    }
};

QTEST_GUILESS_MAIN(tst_sonidos)
#include "tst_sonidos.moc"
