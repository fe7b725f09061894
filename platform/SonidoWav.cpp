/*
 * Decodes WAV data into 16-bit mono samples at kTasaSonido. LeerSonidoWav loads the file and
 * DecodificarWav walks its chunks; LeerFormato has to describe the frames before Convertir can cut
 * the data into them, average the channels and, when the rate differs, pass them through
 * Remuestrear. Samples stay in double until the last step, so rounding to 16 bits happens once.
 * Failures come back as a Spanish reason in the result, while a missing file sets falta instead.
 */
#include "platform/SonidoWav.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr qint64 kTamanoMaximo = 64 * 1024 * 1024;  // bytes of file
constexpr qint64 kSegundosMaximos = 60;             // typing sounds last a fraction of a second
constexpr int kTasaMinima = 1000;
constexpr int kTasaMaxima = 768000;
constexpr int kCanalesMaximos = 64;

constexpr quint16 kFormatoPcm = 1;
constexpr quint16 kFormatoFlotante = 3;
constexpr quint16 kFormatoExtensible = 0xFFFE;
// The last 14 bytes of the sub-format GUID of an extensible header, shared by
// PCM and float (the first two bytes hold the format code).
constexpr unsigned char kColaGuid[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

SonidoWav Fallo(const QString& motivo) {
    SonidoWav s;
    s.error = motivo;
    return s;
}

struct Formato {
    quint16 codigo = 0;     // PCM or float once the extensible header is resolved
    int canales = 0;
    int tasa = 0;
    int bloque = 0;         // bytes per frame
    int bits = 0;           // container bits per sample
};

// Reads the format chunk; returns a Spanish reason on failure.
QString LeerFormato(const char* d, qint64 largo, Formato& f) {
    if (largo < 16) return QStringLiteral("está dañado (su cabecera de formato está incompleta)");
    f.codigo = qFromLittleEndian<quint16>(d);
    f.canales = qFromLittleEndian<quint16>(d + 2);
    const quint32 tasa = qFromLittleEndian<quint32>(d + 4);
    f.bloque = qFromLittleEndian<quint16>(d + 12);
    f.bits = qFromLittleEndian<quint16>(d + 14);
    if (f.codigo == kFormatoExtensible) {
        // The extensible header needs 40 bytes: 16 of basic format, 2 for the extension's length
        // and 22 of extension.
        if (largo < 40 || qFromLittleEndian<quint16>(d + 16) < 22)
            return QStringLiteral("está dañado (su cabecera de formato está incompleta)");
        const char* guid = d + 24;
        if (std::memcmp(guid + 2, kColaGuid, sizeof kColaGuid) != 0)
            return QStringLiteral("guarda el sonido en un formato que este programa no lee");
        // Replaces the extensible code with the real one, so that the checks below and Muestra
        // deal only with PCM or float.
        f.codigo = qFromLittleEndian<quint16>(guid);
    }
    if (f.codigo != kFormatoPcm && f.codigo != kFormatoFlotante)
        return QStringLiteral("guarda el sonido comprimido (formato %1); solo se leen sonidos PCM o de coma flotante")
            .arg(f.codigo);
    if (f.canales < 1 || f.canales > kCanalesMaximos)
        return QStringLiteral("dice tener %1 canales").arg(f.canales);
    // Checked while still unsigned: a rate beyond int's range is refused here instead of turning
    // negative in the conversion below.
    if (tasa < kTasaMinima || tasa > kTasaMaxima)
        return QStringLiteral("tiene una frecuencia de muestreo de %1 Hz, que no se puede reproducir").arg(tasa);
    f.tasa = static_cast<int>(tasa);
    const bool valido = f.codigo == kFormatoPcm ? (f.bits >= 1 && f.bits <= 32) : (f.bits == 32 || f.bits == 64);
    if (!valido) return QStringLiteral("tiene muestras de %1 bits, que no se pueden leer").arg(f.bits);
    // A sample fills whole bytes; narrower samples sit in the high bits.
    const int bytesMuestra = (f.bits + 7) / 8;
    // Stereo at 16 bits needs frames of at least 4 bytes. Larger frames are accepted and their
    // extra bytes skipped. This also guarantees that bloque is at least 1, which Convertir divides
    // by.
    if (f.bloque < f.canales * bytesMuestra) return QStringLiteral("está dañado (el tamaño de sus muestras no cuadra)");
    return {};
}

// One sample as a value in [-1, 1].
double Muestra(const unsigned char* p, const Formato& f) {
    if (f.codigo == kFormatoFlotante) {
        double v;
        if (f.bits == 32) {
            const quint32 u = qFromLittleEndian<quint32>(p);
            float x;
            std::memcpy(&x, &u, sizeof x);
            v = x;
        } else {
            const quint64 u = qFromLittleEndian<quint64>(p);
            std::memcpy(&v, &u, sizeof v);
        }
        // A NaN or an infinity becomes silence; left alone, it would spread through the channel
        // average and the resampling sums.
        return std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 0.0;
    }
    switch ((f.bits + 7) / 8) {
    case 1: return (p[0] - 128) / 128.0;  // 8-bit WAV samples are unsigned
    case 2: return qFromLittleEndian<qint16>(p) / 32768.0;
    case 3: {
        // The three bytes go to the top of the 32-bit word so that the shift back down carries the
        // sign: FF FF FF gives -1, not 16777215.
        const qint32 v = static_cast<qint32>((quint32(p[0]) << 8) | (quint32(p[1]) << 16) | (quint32(p[2]) << 24));
        return (v >> 8) / 8388608.0;
    }
    default: return qFromLittleEndian<qint32>(p) / 2147483648.0;
    }
}

// Windowed-sinc interpolation kernel (Kaiser window), tabulated over
// kCruces zero crossings with kPasos points per crossing.
constexpr int kCruces = 16;
constexpr int kPasos = 512;

// Sums the power series of the modified Bessel function of order zero, stopping once a term no
// longer matters beside the sum.
double BesselI0(double x) {
    double suma = 1.0, termino = 1.0;
    for (int k = 1; k < 40; ++k) {
        termino *= (x / (2.0 * k)) * (x / (2.0 * k));
        suma += termino;
        if (termino < suma * 1e-12) break;
    }
    return suma;
}

// Built on the first call and kept. Only the positive half is stored, as the kernel is symmetric;
// entry i lies i / kPasos crossings from the centre.
const std::vector<double>& Nucleo() {
    static const std::vector<double> tabla = [] {
        constexpr double beta = 9.0;
        std::vector<double> t(kCruces * kPasos + 2, 0.0);
        for (int i = 0; i <= kCruces * kPasos; ++i) {
            const double u = static_cast<double>(i) / kPasos;
            const double sinc = i == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
            const double r = u / kCruces;
            t[static_cast<size_t>(i)] = sinc * BesselI0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(beta);
        }
        return t;
    }();
    return tabla;
}

// Each output sample is a weighted sum of the source samples around its position, with weights
// read from the kernel table. From twice kTasaSonido, paso is 2, corte 0.47 and alcance about 34
// source samples on either side; the wider kernel removes frequencies the output rate cannot hold.
std::vector<double> Remuestrear(const std::vector<double>& x, int tasa) {
    const double paso = static_cast<double>(tasa) / kTasaSonido;          // source samples per output sample
    const double corte = std::min(1.0, 1.0 / paso) * 0.94;                 // below the lower Nyquist frequency
    const double alcance = kCruces / corte;                                // kernel half-width in source samples
    const auto& nucleo = Nucleo();
    const qint64 n = static_cast<qint64>(x.size());
    // Rounds up, so a final fraction of an output sample still gets its place.
    const qint64 salida = (n * kTasaSonido + tasa - 1) / tasa;
    std::vector<double> y(static_cast<size_t>(salida));
    for (qint64 j = 0; j < salida; ++j) {
        const double centro = j * paso;
        // The range is cut at both ends of the sound, which treats everything outside it as
        // silence.
        const qint64 desde = std::max<qint64>(0, static_cast<qint64>(std::ceil(centro - alcance)));
        const qint64 hasta = std::min<qint64>(n - 1, static_cast<qint64>(std::floor(centro + alcance)));
        double suma = 0.0;
        for (qint64 k = desde; k <= hasta; ++k) {
            const double u = std::abs(centro - k) * corte * kPasos;
            const auto i = static_cast<size_t>(u);
            // Keeps i + 1 within the table when a sample falls right on the kernel's edge.
            if (i >= static_cast<size_t>(kCruces * kPasos)) continue;
            const double fraccion = u - i;
            suma += x[static_cast<size_t>(k)] * (nucleo[i] + (nucleo[i + 1] - nucleo[i]) * fraccion);
        }
        // A lower corte spreads the kernel over more samples; multiplying by it keeps the volume
        // unchanged.
        y[static_cast<size_t>(j)] = suma * corte;
    }
    return y;
}

SonidoWav Convertir(const char* datos, qint64 largo, const Formato& f) {
    const qint64 cuadros = largo / f.bloque;  // a trailing partial frame is dropped
    if (cuadros == 0) return Fallo(QStringLiteral("no contiene ningún sonido"));
    // Compares frames, not seconds: at 8000 Hz the limit is 480000, and exactly one minute still
    // passes.
    if (cuadros > kSegundosMaximos * f.tasa) return Fallo(QStringLiteral("dura más de un minuto"));
    const int bytesMuestra = (f.bits + 7) / 8;
    std::vector<double> mono(static_cast<size_t>(cuadros));
    for (qint64 i = 0; i < cuadros; ++i) {
        const auto* cuadro = reinterpret_cast<const unsigned char*>(datos + i * f.bloque);
        double suma = 0.0;
        for (int c = 0; c < f.canales; ++c) suma += Muestra(cuadro + c * bytesMuestra, f);
        // Averaging instead of adding keeps the value within [-1, 1] however many channels there
        // are.
        mono[static_cast<size_t>(i)] = suma / f.canales;
    }
    if (f.tasa != kTasaSonido) mono = Remuestrear(mono, f.tasa);
    SonidoWav s;
    s.muestras.resize(mono.size());
    // Full scale 1.0 would become 32768, one too many for 16 bits, so it is clamped to 32767; -1.0
    // fits exactly.
    for (size_t i = 0; i < mono.size(); ++i)
        s.muestras[i] = static_cast<qint16>(std::clamp(std::lround(mono[i] * 32768.0), -32768L, 32767L));
    return s;
}

}  // namespace

SonidoWav DecodificarWav(const QByteArray& archivo) {
    const qint64 total = archivo.size();
    if (total < 12 || !archivo.startsWith("RIFF") || archivo.mid(8, 4) != "WAVE")
        return Fallo(QStringLiteral("no es un archivo WAV"));
    Formato formato;
    bool hayFormato = false;
    // Chunks start after the 12 bytes of RIFF, size and WAVE, and each needs a whole 8-byte
    // header. The position is 64-bit, so a huge declared size moves it past the end and stops the
    // loop instead of wrapping round.
    for (qint64 p = 12; p + 8 <= total;) {
        const char* cabecera = archivo.constData() + p;
        const qint64 declarado = qFromLittleEndian<quint32>(cabecera + 4);
        const qint64 largo = std::min(declarado, total - p - 8);
        const char* d = cabecera + 8;
        if (std::memcmp(cabecera, "fmt ", 4) == 0) {
            // Unlike sound data, a format chunk cut short is of no use, so the walk ends with the
            // error below.
            if (largo < declarado) break;
            const QString motivo = LeerFormato(d, largo, formato);
            if (!motivo.isEmpty()) return Fallo(motivo);
            hayFormato = true;
        } else if (std::memcmp(cabecera, "data", 4) == 0) {
            if (!hayFormato) return Fallo(QStringLiteral("está dañado (falta la descripción de su formato)"));
            // A data chunk running past the end (a recording cut short, or a
            // size left unwritten) plays what is there.
            return Convertir(d, largo, formato);
        }
        // Unknown chunks are stepped over the same way: one of 5 bytes advances 8 + 5 + 1 = 14.
        p += 8 + declarado + (declarado & 1);  // chunks are padded to an even size
    }
    return Fallo(QStringLiteral("está cortado o dañado"));
}

SonidoWav LeerSonidoWav(const QString& ruta) {
    QFile f(ruta);
    // A missing file is told apart from one that exists but cannot be opened, which gets a reason
    // instead.
    if (!f.exists()) {
        SonidoWav s;
        s.falta = true;
        return s;
    }
    if (!f.open(QIODevice::ReadOnly)) return Fallo(QStringLiteral("no se puede abrir"));
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (f.size() > kTamanoMaximo) return Fallo(QStringLiteral("es demasiado grande"));
    return DecodificarWav(f.readAll());
}
