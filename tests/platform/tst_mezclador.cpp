/*
 * Checks the path of a sound from WAV bytes to mixed output, and the messages shown when a file
 * cannot be read. Small builders assemble WAV files in memory, so the decoder tests can vary one
 * header field or cut the file at a chosen byte. The mixer is fed plain sample vectors and its
 * output compared exactly, including with two threads at work. The last test puts real files in a
 * folder and drives the desktop class, with a timer closing the message boxes.
 */
#include "platform/EscritorioQt.h"
#include "platform/Mezclador.h"
#include "platform/SonidoWav.h"
#include "tests/support/Archivos.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

namespace {

using prueba::Escribir;

// Writes each value in little-endian order, as WAV requires, whatever the machine's own order. The
// type fixes the width, so callers name it: Bytes<quint32>({3}) gives 03 00 00 00.
template <typename T>
QByteArray Bytes(std::initializer_list<T> valores) {
    QByteArray b;
    for (T v : valores) {
        char c[sizeof(T)];
        qToLittleEndian<T>(v, c);
        b.append(c, sizeof(T));
    }
    return b;
}

QByteArray Muestras16(std::initializer_list<qint16> v) { return Bytes<qint16>(v); }

// Keeps the low three bytes of each value, lowest first: 0x000100 becomes 00 01 00 and -0x800000
// becomes 00 00 80.
QByteArray Muestras24(std::initializer_list<qint32> valores) {
    QByteArray b;
    for (qint32 v : valores) b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF)).append(static_cast<char>((v >> 16) & 0xFF));
    return b;
}

// Copies the bits of the float into an integer so that Bytes can order them; converting the value
// instead would lose the fraction.
QByteArray Flotantes(std::initializer_list<float> valores) {
    QByteArray b;
    for (float v : valores) {
        quint32 u;
        std::memcpy(&u, &v, sizeof u);
        b += Bytes<quint32>({u});
    }
    return b;
}

// Widens to int so that results compare directly with the expected lists.
QList<int> Valores(const std::vector<qint16>& v) { return QList<int>(v.begin(), v.end()); }

// Builds a RIFF chunk: four-character id, size, data. The size does not count the pad byte added
// after odd data, so "abc" has size 3 but takes 12 bytes in all. The id must have at least four
// characters, hence the space in "fmt ".
QByteArray Trozo(const char* id, const QByteArray& datos) {
    QByteArray t = QByteArray(id, 4) + Bytes<quint32>({static_cast<quint32>(datos.size())}) + datos;
    if (datos.size() & 1) t.append('\0');
    return t;
}

// Simple puts the format code straight in the header. The other two put 0xFFFE there and the code
// at the start of the 16-byte sub-format; they differ only in its last byte, which must make the
// decoder refuse the file.
enum class Cabecera { Simple, Extensible, ExtensibleDesconocida };

// A WAV file: a format chunk, optionally an odd-sized chunk, then the samples.
QByteArray Wav(quint16 codigo, int canales, int tasa, int bits, const QByteArray& datos,
               Cabecera cabecera = Cabecera::Simple, bool trozoImpar = false) {
    // Bytes per frame, with the bits rounded up to whole bytes: 16-bit stereo gives 4, 24-bit mono
    // 3 and 4-bit mono 1.
    const int bloque = canales * ((bits + 7) / 8);
    QByteArray fmt = Bytes<quint16>({cabecera == Cabecera::Simple ? codigo : quint16(0xFFFE),
                                     static_cast<quint16>(canales)}) +
                     Bytes<quint32>({static_cast<quint32>(tasa), static_cast<quint32>(tasa * bloque)}) +
                     Bytes<quint16>({static_cast<quint16>(bloque), static_cast<quint16>(bits)});
    if (cabecera != Cabecera::Simple) {
        // 22 is the length of the extension that follows it: 2 bytes of valid bits, 4 of channel
        // mask and 16 of sub-format.
        fmt += Bytes<quint16>({22, static_cast<quint16>(bits)}) + Bytes<quint32>({3});
        fmt += Bytes<quint16>({codigo}) +
               QByteArray::fromHex(cabecera == Cabecera::Extensible ? "000000001000800000aa00389b71"
                                                                    : "000000001000800000aa00389b72");
    }
    QByteArray cuerpo = QByteArray("WAVE") + Trozo("fmt ", fmt);
    // A reader that skips only the 3 stated bytes would land on the pad byte and miss the data
    // chunk.
    if (trozoImpar) cuerpo += Trozo("LIST", QByteArray("abc", 3));
    cuerpo += Trozo("data", datos);
    return Trozo("RIFF", cuerpo);
}

// The peak of 16000 stays well under the 16-bit limit, so clipping does not disturb the
// comparison, and it is the amplitude that the resampling rows expect.
QByteArray Seno(double hz, int tasa, int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<qint16>(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * i / tasa)));
        b += Muestras16({v});
    }
    return b;
}

}  // namespace

// Each decoder test is a table of files plus a short check; the mixer and desktop tests are single
// scenarios whose steps depend on their order.
class tst_mezclador : public QObject {
    Q_OBJECT
private slots:
    // Every sample format comes out as 16-bit mono at the mixer's rate.
    void decodificar_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QList<int>>("esperado");
        const QByteArray tres16 = Muestras16({1, -2, 300});
        QTest::newRow("16-bit mono, unchanged") << Wav(1, 1, 44100, 16, tres16) << QList<int>{1, -2, 300};
        // One output sample per frame: (100 + 300) / 2 = 200 and (-50 - 150) / 2 = -100.
        QTest::newRow("stereo averaged") << Wav(1, 2, 44100, 16, Muestras16({100, 300, -50, -150})) << QList<int>{200, -100};
        QTest::newRow("odd-sized chunk skipped with its pad byte")
            << Wav(1, 1, 44100, 16, Muestras16({7}), Cabecera::Simple, true) << QList<int>{7};
        // Silence is 128 in 8-bit files, so values are centred and then scaled by 256: 0xff gives
        // 127 * 256 = 32512 and 0 gives -32768.
        QTest::newRow("8-bit unsigned") << Wav(1, 1, 44100, 8, QByteArray("\x80\xff\x00", 3)) << QList<int>{0, 32512, -32768};
        // Scaled down by 256. The largest value comes to just under 32768 and must end at 32767
        // rather than wrap round.
        QTest::newRow("24-bit") << Wav(1, 1, 44100, 24, Muestras24({0x7FFFFF, 0x000100, -0x800000}))
                                << QList<int>{32767, 1, -32768};
        QTest::newRow("32-bit integer") << Wav(1, 1, 44100, 32, Bytes<qint32>({0x40000000, -0x40000000}))
                                        << QList<int>{16384, -16384};
        // Full scale is 32768, so 0.5 gives 16384. 2.0 stops at 32767, and NaN, which has no
        // integer value, must become 0.
        QTest::newRow("32-bit float, clipped, NaN silent")
            << Wav(3, 1, 44100, 32, Flotantes({0.5f, -1.0f, 2.0f, std::nanf("")})) << QList<int>{16384, -32768, 32767, 0};
        QTest::newRow("64-bit float") << Wav(3, 1, 44100, 64, Bytes<quint64>({0x3FD0000000000000ull})) << QList<int>{8192};
        QTest::newRow("extensible PCM stereo")
            << Wav(1, 2, 44100, 16, Muestras16({100, 300}), Cabecera::Extensible) << QList<int>{200};
        QTest::newRow("extensible float")
            << Wav(3, 1, 44100, 32, Flotantes({0.25f}), Cabecera::Extensible) << QList<int>{8192};
        // One byte is removed, so the chunk announces 6 bytes and holds 5. The two whole samples
        // are kept and the half of the third is dropped.
        QTest::newRow("data running past the end plays what is there")
            << Wav(1, 1, 44100, 16, tres16).chopped(1) << QList<int>{1, -2};
    }
    void decodificar() {
        QFETCH(QByteArray, archivo);
        QFETCH(QList<int>, esperado);
        const SonidoWav s = DecodificarWav(archivo);
        QCOMPARE(s.error, QString());
        QCOMPARE(Valores(s.muestras), esperado);
    }

    // A file that cannot be read says why, in Spanish, and gives no samples.
    void ilegibles_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QString>("motivo");
        const QByteArray bueno = Wav(1, 1, 44100, 16, Muestras16({1, 2, 3}));
        QTest::newRow("garbage") << QByteArray("hola, esto no es sonido") << "no es un archivo WAV";
        QTest::newRow("empty") << QByteArray() << "no es un archivo WAV";
        // With the simple header the format data takes bytes 20 to 35 and the data chunk starts at
        // 36. Cutting at 30 leaves 10 of the 16 format bytes; cutting at 36 leaves the format
        // whole with nothing after it.
        QTest::newRow("cut inside the format chunk") << bueno.left(30) << "está cortado o dañado";
        QTest::newRow("cut before the data chunk") << bueno.left(36) << "está cortado o dañado";
        QTest::newRow("compressed (ADPCM)") << Wav(2, 1, 44100, 4, QByteArray(8, '\0'))
                                            << "guarda el sonido comprimido (formato 2); solo se leen sonidos PCM o de coma flotante";
        QTest::newRow("unknown extensible sub-format")
            << Wav(1, 1, 44100, 16, Muestras16({1}), Cabecera::ExtensibleDesconocida)
            << "guarda el sonido en un formato que este programa no lee";
        QTest::newRow("no channels") << Wav(1, 0, 44100, 16, Muestras16({1})) << "dice tener 0 canales";
        QTest::newRow("rate zero") << Wav(1, 1, 0, 16, Muestras16({1}))
                                   << "tiene una frecuencia de muestreo de 0 Hz, que no se puede reproducir";
        // Six bytes are exactly one 48-bit sample, so the width is the only thing wrong with this
        // file.
        QTest::newRow("48-bit samples") << Wav(1, 1, 44100, 48, QByteArray(6, '\0'))
                                        << "tiene muestras de 48 bits, que no se pueden leer";
        // A well-formed file with an empty data chunk is an error, not an empty success.
        QTest::newRow("no samples") << Wav(1, 1, 44100, 16, QByteArray()) << "no contiene ningún sonido";
        QByteArray sinFormato = bueno;
        // Byte 12 holds the id of the format chunk. Renaming it makes the chunk an unknown one, so
        // the data chunk arrives with no format read.
        sinFormato.replace(12, 4, "junk");
        QTest::newRow("data before any format") << sinFormato << "está dañado (falta la descripción de su formato)";
    }
    void ilegibles() {
        QFETCH(QByteArray, archivo);
        QFETCH(QString, motivo);
        const SonidoWav s = DecodificarWav(archivo);
        QCOMPARE(s.error, motivo);
        QVERIFY(s.muestras.empty());
    }

    // A missing file sets its own flag and leaves the error empty, which lets a caller stay silent
    // about it and still report a damaged one.
    void archivoQueFalta() {
        const SonidoWav s = LeerSonidoWav(QStringLiteral("/no/existe.wav"));
        QVERIFY(s.falta);
        QVERIFY(s.error.isEmpty());
        QVERIFY(s.muestras.empty());
    }

    // Other rates keep their pitch and length; a tone above the new Nyquist
    // frequency is filtered out instead of folding back as a false tone.
    void remuestrear_data() {
        QTest::addColumn<int>("tasa");
        QTest::addColumn<double>("hz");
        QTest::addColumn<double>("amplitud");  // expected peak after conversion
        QTest::newRow("22050 up") << 22050 << 1000.0 << 16000.0;
        QTest::newRow("8000 up") << 8000 << 440.0 << 16000.0;
        QTest::newRow("48000 down") << 48000 << 3000.0 << 16000.0;
        // At the output rate of 44100 Hz the highest tone is 22050 Hz. Unfiltered, 30000 Hz would
        // come back as 44100 - 30000 = 14100 Hz, so the expected output is silence.
        QTest::newRow("96000, 30 kHz removed") << 96000 << 30000.0 << 0.0;
    }
    void remuestrear() {
        QFETCH(int, tasa);
        QFETCH(double, hz);
        QFETCH(double, amplitud);
        const int n = tasa / 10;  // 100 ms
        const SonidoWav s = DecodificarWav(Wav(1, 1, tasa, 16, Seno(hz, tasa, n)));
        QCOMPARE(s.error, QString());
        // 100 ms must last 100 ms at the new rate: 4800 samples at 48000 Hz become 4410.
        QCOMPARE(static_cast<qsizetype>(s.muestras.size()), 4410);
        // Away from the edges, compare with the ideal tone at the new rate.
        double peor = 0;
        // About 500 samples are left out at each end, where the tone starts and stops abruptly.
        // Comparing sample by sample also catches a shift in time, not just a wrong level.
        for (int i = 500; i < 3900; ++i) {
            const double ideal = amplitud * std::sin(2 * std::numbers::pi * hz * i / kTasaSonido);
            peor = std::max(peor, std::abs(s.muestras[static_cast<size_t>(i)] - ideal));
        }
        QVERIFY2(peor < 160, qPrintable(QString::number(peor)));  // within 1 % of the tone
    }

    // Voices add up and clip; a new request restarts a voice; silence after.
    void mezclar() {
        Mezclador m;
        QVERIFY(m.Cargar("a", {1000, 2000, 3000}));
        QVERIFY(m.Cargar("b", {30000, 31000}));
        QVERIFY(m.Cargar("vacio", {}));
        // A second load under a known name is refused and the first samples stay, as the values
        // mixed below confirm.
        QVERIFY(!m.Cargar("a", {5}));
        QVERIFY(!m.Sonando());
        // Neither an empty sound nor an unknown name starts a voice, and the result says so.
        QVERIFY(!m.Disparar("vacio"));
        QVERIFY(!m.Disparar("otro"));
        QVERIFY(!m.Sonando());

        std::vector<qint16> salida(4);
        QVERIFY(m.Disparar("a"));
        QVERIFY(m.Disparar("b"));
        QVERIFY(m.Sonando());
        QCOMPARE(m.Mezclar(salida.data(), 2), 2);
        // 1000 + 30000 = 31000 fits; 2000 + 31000 = 33000 is clipped to 32767. After these two
        // samples "b" has ended and "a" has one left.
        QCOMPARE(Valores({salida.begin(), salida.begin() + 2}), (QList<int>{31000, 32767}));
        // Without a restart the next sample would be 3000, not 1000.
        m.Disparar("a");  // from its start again
        // The result counts samples up to the end of the sound, but the whole buffer is written:
        // the fourth place becomes 0. With no voices left, the next call returns 0 and still
        // clears all four.
        QCOMPARE(m.Mezclar(salida.data(), 4), 3);  // sound up to the end of the last voice
        QCOMPARE(Valores(salida), (QList<int>{1000, 2000, 3000, 0}));
        QVERIFY(!m.Sonando());
        QCOMPARE(m.Mezclar(salida.data(), 4), 0);
        QCOMPARE(Valores(salida), (QList<int>{0, 0, 0, 0}));
    }

    // A mix longer than the mixer's inner block keeps every voice in step.
    void mezclarLargo() {
        Mezclador m;
        std::vector<qint16> rampa(1000);
        for (size_t i = 0; i < rampa.size(); ++i) rampa[i] = static_cast<qint16>(i);
        m.Cargar("rampa", rampa);
        m.Disparar("rampa");
        // Filled with -1, a value not expected anywhere in the result, so that a place the mixer
        // failed to write shows up.
        std::vector<qint16> salida(1200, -1);
        QCOMPARE(m.Mezclar(salida.data(), 700), 700);
        // The ramp resumes at 700 and has 300 samples left; the other 200 places must be zero.
        QCOMPARE(m.Mezclar(salida.data() + 700, 500), 300);
        for (size_t i = 0; i < salida.size(); ++i) QCOMPARE(salida[i], static_cast<qint16>(i < 1000 ? i : 0));
    }

    // Requests and loads on one thread while another mixes (run under
    // ThreadSanitizer to check the hand-over).
    void entreHilos() {
        Mezclador m;
        m.Cargar("uno", std::vector<qint16>(300, 100));
        std::atomic<bool> fin{false};
        // Avoid QVERIFY and QCOMPARE between here and the join: they return from the function on
        // failure, and destroying a thread that has not been joined ends the program.
        std::thread audio([&] {
            std::vector<qint16> bloque(64);
            while (!fin.load()) m.Mezclar(bloque.data(), 64);
        });
        for (int i = 0; i < 2000; ++i) {
            m.Disparar("uno");
            // Loads v0, v100 and so on while the other thread mixes; each is requested 50 turns
            // later, under the name built from i - 50.
            if (i % 100 == 0) m.Cargar(QStringLiteral("v%1").arg(i), std::vector<qint16>(50, 1));
            if (i % 100 == 50) m.Disparar(QStringLiteral("v%1").arg(i - 50));
        }
        fin = true;
        audio.join();
        std::vector<qint16> resto(400);
        // The longest sound has 300 samples, so one mix of 400 finishes whatever was still
        // playing. The second must then be pure silence.
        m.Mezclar(resto.data(), 400);  // everything has ended by now
        m.Mezclar(resto.data(), 400);
        QVERIFY(!m.Sonando());
        QCOMPARE(Valores(resto), QList<int>(400, 0));
    }

    // The real desktop names each file that is there but cannot be read, once
    // per run: at start-up in one message, later on the first request only.
    // Files that are converted or simply missing raise no message.
    void avisoUnaVez() {
        QTemporaryDir carpeta;
        // Stereo, 8 bits and half the output rate: it needs every conversion step and must still
        // raise no message.
        Escribir(carpeta.filePath("Bueno.wav"), Wav(1, 2, 22050, 8, QByteArray("\x90\x70", 2)));
        // Sixteen bytes that stop right after the id of the format chunk, so it is recognised as
        // WAV but is cut short.
        Escribir(carpeta.filePath("Roto.wav"), QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16));
        Escribir(carpeta.filePath("Comprimido.wav"), Wav(2, 1, 44100, 4, QByteArray(8, '\0')));
        Escribir(carpeta.filePath("Otro.wav"), QByteArray("no"));

        QStringList mensajes;
        QTimer cerrar;
        // A modal box runs its own event loop, where this timer still fires. It notes the title
        // and text and closes the box; without it the test would wait for a user. It must be
        // running before the desktop prepares any sound.
        connect(&cerrar, &QTimer::timeout, [&] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                mensajes << caja->windowTitle() + " | " + caja->text();
                caja->close();
            }
        });
        cerrar.start(10);

        EscritorioQt escritorio(carpeta.path());
        escritorio.PrepararSonidos({"Bueno.wav", "Roto.wav", "Comprimido.wav", "Falta.wav"});
        // One message covers both bad files, in the order they were requested. The good file and
        // the missing one are not named.
        QCOMPARE(mensajes,
                 QStringList{"Sonidos | No se pueden leer estos archivos de sonido, y en su lugar no sonará nada:\n\n"
                             "«Roto.wav» (está cortado o dañado)\n"
                             "«Comprimido.wav» (guarda el sonido comprimido (formato 2); solo se leen sonidos PCM o "
                             "de coma flotante)"});
        // Roto.wav was already reported at preparation, so repeated requests must add nothing to
        // the list.
        for (int i = 0; i < 3; ++i) {
            escritorio.Reproducir("Roto.wav");
            escritorio.Reproducir("Bueno.wav");
            escritorio.Reproducir("Falta.wav");
        }
        QCOMPARE(mensajes.size(), 1);
        // This file was left out of the preparation, so its first request is what reports it; the
        // second stays silent.
        escritorio.Reproducir("Otro.wav");
        escritorio.Reproducir("Otro.wav");
        QCOMPARE(mensajes.size(), 2);
        QCOMPARE(mensajes[1], "Sonidos | No se puede leer el archivo de sonido «Otro.wav» (no es un archivo WAV). "
                              "En su lugar no sonará nada.");
    }
};

// Message boxes need a full QApplication, so this test cannot use the main function without a GUI.
QTEST_MAIN(tst_mezclador)
#include "tst_mezclador.moc"
