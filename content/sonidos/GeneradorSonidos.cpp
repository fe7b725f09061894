// Builds the program's 27 WAV files (16-bit PCM, mono, 44100 Hz) into the
// folder given on the command line. Everything is synthesised here from
// fixed seeds, so two builds give the same bytes.
//
// Typing sounds are heard hundreds of times per exercise: they are kept short,
// soft at the top of the spectrum, well below full scale, and they start at
// once (no leading silence) so that the sound follows the key without lag.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Frecuencia = 44100;
constexpr double Pi = std::numbers::pi;

using Senal = std::vector<double>;

int Muestras(double ms) { return static_cast<int>(std::lround(ms * Frecuencia / 1000.0)); }

Senal Silencio(double ms) { return Senal(static_cast<std::size_t>(Muestras(ms)), 0.0); }

// Small, fully specified generator (xorshift32): the noise must not depend on
// the standard library's distributions, which differ between implementations.
class Azar {
public:
    explicit Azar(std::uint32_t semilla) : estado(semilla ? semilla : 1u) {}
    double Siguiente() {  // uniform in [-1, 1)
        estado ^= estado << 13;
        estado ^= estado >> 17;
        estado ^= estado << 5;
        return static_cast<double>(estado) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t estado;
};

// Second-order filter (RBJ cookbook forms).
class Filtro {
public:
    enum class Tipo { PasoBajo, PasoBanda };

    Filtro(Tipo tipo, double fc, double q) {
        const double w = 2.0 * Pi * fc / Frecuencia;
        const double alfa = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (tipo) {
        case Tipo::PasoBajo:
            b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2;
            break;
        case Tipo::PasoBanda:
            b0 = alfa; b1 = 0; b2 = -alfa;
            break;
        }
        const double a0 = 1 + alfa;
        nb0 = b0 / a0; nb1 = b1 / a0; nb2 = b2 / a0;
        na1 = -2 * c / a0; na2 = (1 - alfa) / a0;
    }

    void Aplicar(Senal& s) {
        for (double& x : s) {
            const double y = nb0 * x + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2;
            x2 = x1; x1 = x; y2 = y1; y1 = y;
            x = y;
        }
    }

private:
    double nb0, nb1, nb2, na1, na2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Raised-cosine rise over `ataque` ms, then exponential decay with time
// constant `caida` ms.
double Percusion(double t, double ataque, double caida) {
    if (t < 0) return 0;
    if (t < ataque) return 0.5 - 0.5 * std::cos(Pi * t / ataque);
    return std::exp(-(t - ataque) / caida);
}

// Rise over `ataque` ms, hold, and a cosine release over the last `suelta` ms.
double Sostenido(double t, double duracion, double ataque, double suelta) {
    if (t < 0 || t >= duracion) return 0;
    if (t < ataque) return 0.5 - 0.5 * std::cos(Pi * t / ataque);
    if (t > duracion - suelta) return 0.5 + 0.5 * std::cos(Pi * (t - (duracion - suelta)) / suelta);
    return 1;
}

// Adds a sine whose frequency glides exponentially from f0 to f1 over
// `deslizamiento` ms, shaped by `envolvente(t)` (t in ms from `inicio`).
void SumarTono(Senal& s, double inicio, double f0, double f1, double deslizamiento, double amplitud,
               const std::function<double(double)>& envolvente) {
    double fase = 0;
    const int desde = Muestras(inicio);
    for (int i = desde; i < static_cast<int>(s.size()); ++i) {
        const double t = (i - desde) * 1000.0 / Frecuencia;
        const double avance = deslizamiento > 0 ? std::min(t / deslizamiento, 1.0) : 1.0;
        const double f = f0 * std::pow(f1 / f0, avance);
        s[static_cast<std::size_t>(i)] += amplitud * envolvente(t) * std::sin(fase);
        fase += 2 * Pi * f / Frecuencia;
    }
}

// A struck resonance: a sine with a percussive envelope.
void SumarModo(Senal& s, double inicio, double f, double amplitud, double ataque, double caida) {
    SumarTono(s, inicio, f, f, 0, amplitud, [=](double t) { return Percusion(t, ataque, caida); });
}

// Adds a burst of noise, shaped by `envolvente` and then coloured by `filtros`.
void SumarRuido(Senal& s, Azar& azar, double inicio, double amplitud, const std::function<double(double)>& envolvente,
                std::vector<Filtro> filtros) {
    Senal r(s.size() - std::min(s.size(), static_cast<std::size_t>(Muestras(inicio))), 0.0);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = azar.Siguiente() * envolvente(i * 1000.0 / Frecuencia);
    for (Filtro& f : filtros) f.Aplicar(r);
    const std::size_t desde = s.size() - r.size();
    for (std::size_t i = 0; i < r.size(); ++i) s[desde + i] += amplitud * r[i];
}

Filtro Banda(double fc, double q) { return Filtro(Filtro::Tipo::PasoBanda, fc, q); }
Filtro Bajo(double fc, double q = 0.707) { return Filtro(Filtro::Tipo::PasoBajo, fc, q); }

// Fades the last `ms` to zero (no click at the end) and scales the peak to
// `pico` of full scale; a sustained sound is then brought down to `rmsMaximo`
// so that it is not much louder than a short one.
void Terminar(Senal& s, double pico, double ms = 5, double rmsMaximo = 1) {
    const int n = std::min(Muestras(ms), static_cast<int>(s.size()));
    for (int i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(Pi * i / n);
        s[s.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
    double maximo = 0;
    for (double x : s) maximo = std::max(maximo, std::abs(x));
    if (maximo == 0) return;
    double energia = 0;
    for (double x : s) energia += x * x;
    const double rms = std::sqrt(energia / static_cast<double>(s.size())) * pico / maximo;
    const double ganancia = pico / maximo * std::min(1.0, rmsMaximo / rms);
    for (double& x : s) x *= ganancia;
}

void Escribir16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}

void Escribir32(std::ofstream& f, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    f.write(b, 4);
}

bool GrabarWav(const std::filesystem::path& ruta, const Senal& s) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const auto datos = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    Escribir32(f, 36 + datos);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    Escribir32(f, 16);
    Escribir16(f, 1);                    // PCM
    Escribir16(f, 1);                    // mono
    Escribir32(f, Frecuencia);
    Escribir32(f, Frecuencia * 2);       // bytes per second
    Escribir16(f, 2);                    // bytes per frame
    Escribir16(f, 16);                   // bits per sample
    f.write("data", 4);
    Escribir32(f, datos);
    for (double x : s) {
        const long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        Escribir16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

// ---- Key clicks: 60 to 120 ms, peak at half of full scale -----------------

constexpr double PicoTecla = 0.5;

Senal Pulsar1() {  // soft tick: a breath of mid-band noise over a faint body
    Senal s = Silencio(60);
    Azar azar(101);
    SumarRuido(s, azar, 0, 1.0, [](double t) { return Percusion(t, 0.2, 5); }, {Banda(1800, 1.2), Bajo(5000)});
    SumarModo(s, 0, 900, 0.25, 0.3, 8);
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar2() {  // wooden knock
    Senal s = Silencio(90);
    Azar azar(102);
    SumarModo(s, 0, 620, 1.0, 0.4, 18);
    SumarModo(s, 0, 1710, 0.4, 0.3, 7);
    SumarRuido(s, azar, 0, 0.6, [](double t) { return Percusion(t, 0.1, 1.5); }, {Banda(2500, 1.0)});
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar3() {  // typewriter tap: type bar strike and a small thump
    Senal s = Silencio(80);
    Azar azar(103);
    SumarRuido(s, azar, 0, 1.0, [](double t) { return Percusion(t, 0.15, 4); }, {Banda(3000, 0.8), Bajo(6000)});
    SumarRuido(s, azar, 12, 0.5, [](double t) { return Percusion(t, 0.3, 5); }, {Banda(1500, 1.0)});
    SumarModo(s, 0, 140, 0.2, 0.5, 12);
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar4() {  // low wooden knock
    Senal s = Silencio(110);
    Azar azar(104);
    SumarModo(s, 0, 330, 1.0, 0.5, 25);
    SumarModo(s, 0, 910, 0.35, 0.4, 8);
    SumarRuido(s, azar, 0, 0.5, [](double t) { return Percusion(t, 0.1, 3); }, {Bajo(1200)});
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar5() {  // bubble: a short rising pop
    Senal s = Silencio(70);
    SumarTono(s, 0, 500, 1100, 40, 1.0, [](double t) { return Percusion(t, 0.5, 15); });
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar6() {  // marimba bar
    Senal s = Silencio(120);
    SumarModo(s, 0, 880, 1.0, 0.5, 30);
    SumarModo(s, 0, 3520, 0.12, 0.3, 5);
    SumarModo(s, 0, 2420, 0.08, 0.3, 8);
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar7() {  // muffled press
    Senal s = Silencio(70);
    Azar azar(107);
    SumarRuido(s, azar, 0, 1.0, [](double t) { return Percusion(t, 0.2, 10); }, {Bajo(1200), Bajo(1200)});
    SumarModo(s, 0, 200, 0.25, 0.5, 10);
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar8() {  // mechanical key: press, then bottoming out
    Senal s = Silencio(80);
    Azar azar(108);
    SumarRuido(s, azar, 0, 0.8, [](double t) { return Percusion(t, 0.1, 3); }, {Banda(2200, 1.2)});
    SumarRuido(s, azar, 18, 1.0, [](double t) { return Percusion(t, 0.2, 4); }, {Banda(1600, 1.0)});
    SumarModo(s, 18, 450, 0.5, 0.4, 10);
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar9() {  // drop: a short falling pop
    Senal s = Silencio(70);
    SumarTono(s, 0, 1400, 700, 30, 1.0, [](double t) { return Percusion(t, 0.4, 12); });
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar10() {  // high wood block
    Senal s = Silencio(80);
    Azar azar(110);
    SumarModo(s, 0, 1250, 1.0, 0.3, 15);
    SumarModo(s, 0, 3400, 0.25, 0.2, 5);
    SumarRuido(s, azar, 0, 0.3, [](double t) { return Percusion(t, 0.1, 1.5); }, {Banda(2000, 0.9)});
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar11() {  // muted pluck (Karplus-Strong string, strongly damped)
    const int periodo = Frecuencia / 262;
    Senal s = Silencio(100);
    Azar azar(111);
    std::vector<double> cuerda(static_cast<std::size_t>(periodo));
    for (double& x : cuerda) x = azar.Siguiente();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t k = i % cuerda.size();
        const double siguiente = cuerda[(k + 1) % cuerda.size()];
        s[i] = cuerda[k];
        cuerda[k] = 0.965 * 0.5 * (cuerda[k] + siguiente);
    }
    Bajo(3000).Aplicar(s);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-(i * 1000.0 / Frecuencia) / 30.0);
    Terminar(s, PicoTecla);
    return s;
}

Senal Pulsar12() {  // soft glass tick, quieter than the rest
    Senal s = Silencio(70);
    SumarModo(s, 0, 2100, 1.0, 0.3, 10);
    SumarModo(s, 0, 5400, 0.12, 0.2, 3);
    SumarModo(s, 0, 700, 0.3, 0.3, 6);
    Terminar(s, 0.35);
    return s;
}

// ---- Error sounds: 120 to 140 ms, low and round ----------------------------

constexpr double PicoError = 0.45;
constexpr double RmsError = 0.16;  // about -16 dBFS

void TerminarError(Senal& s) { Terminar(s, PicoError, 5, RmsError); }

Senal Error1() {  // soft low buzz: a rounded sawtooth at 130 Hz
    Senal s = Silencio(130);
    for (int n = 1; n <= 8; ++n)
        SumarTono(s, 0, 130.0 * n, 130.0 * n, 0, 1.0 / std::pow(n, 1.5),
                  [](double t) { return Sostenido(t, 130, 2, 50); });
    Bajo(1200).Aplicar(s);
    TerminarError(s);
    return s;
}

Senal Error2() {  // two-tone blip, high then low
    Senal s = Silencio(135);
    SumarTono(s, 0, 660, 660, 0, 1.0, [](double t) { return Sostenido(t, 60, 1, 10); });
    SumarTono(s, 60, 440, 440, 0, 1.0, [](double t) { return Sostenido(t, 75, 4, 35); });
    TerminarError(s);
    return s;
}

Senal Error3() {  // muted thud
    Senal s = Silencio(140);
    Azar azar(203);
    // Low enough to feel dull, high enough for small loudspeakers.
    SumarTono(s, 0, 220, 110, 60, 1.0, [](double t) { return Percusion(t, 1, 40); });
    SumarTono(s, 0, 440, 220, 60, 0.25, [](double t) { return Percusion(t, 1, 20); });
    SumarRuido(s, azar, 0, 0.6, [](double t) { return Percusion(t, 0.3, 10); }, {Bajo(600), Bajo(600)});
    TerminarError(s);
    return s;
}

Senal Error4() {  // descending tone, a touch of third harmonic
    Senal s = Silencio(135);
    auto env = [](double t) { return Sostenido(t, 135, 1.5, 40); };
    SumarTono(s, 0, 700, 280, 130, 1.0, env);
    SumarTono(s, 0, 2100, 840, 130, 1.0 / 9, env);
    TerminarError(s);
    return s;
}

Senal Error5() {  // two short low beeps
    Senal s = Silencio(125);
    for (double inicio : {0.0, 70.0}) {
        auto env = [](double t) { return Sostenido(t, 50, 1.5, 15); };
        SumarTono(s, inicio, 350, 350, 0, 1.0, env);
        SumarTono(s, inicio, 700, 700, 0, 0.2, env);
    }
    TerminarError(s);
    return s;
}

Senal Error6() {  // bonk: a sagging struck tone
    Senal s = Silencio(130);
    auto env = [](double t) { return Percusion(t, 1, 35); };
    SumarTono(s, 0, 240, 180, 80, 1.0, env);
    SumarTono(s, 0, 650, 490, 80, 0.3, [](double t) { return Percusion(t, 0.5, 12); });
    TerminarError(s);
    return s;
}

Senal Error7() {  // gentle discord: two close tones beating
    Senal s = Silencio(130);
    auto env = [](double t) { return Sostenido(t, 130, 2, 45); };
    SumarTono(s, 0, 370, 370, 0, 1.0, env);
    SumarTono(s, 0, 392, 392, 0, 1.0, env);
    TerminarError(s);
    return s;
}

Senal Error8() {  // wobble: a rounded square wave with fast vibrato
    Senal s = Silencio(130);
    double fase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = i * 1000.0 / Frecuencia;
        const double f = 260 + 20 * std::sin(2 * Pi * 25 * t / 1000);
        s[i] = Sostenido(t, 130, 2, 45) *
               (std::sin(fase) + std::sin(3 * fase) / 6 + std::sin(5 * fase) / 20);
        fase += 2 * Pi * f / Frecuencia;
    }
    Bajo(1500).Aplicar(s);
    TerminarError(s);
    return s;
}

Senal Error9() {  // two wooden notes, falling
    Senal s = Silencio(140);
    SumarModo(s, 0, 392, 1.0, 0.8, 25);
    SumarModo(s, 0, 1568, 0.1, 0.5, 5);
    SumarModo(s, 55, 294, 1.0, 0.8, 30);
    SumarModo(s, 55, 1176, 0.1, 0.5, 5);
    TerminarError(s);
    return s;
}

Senal Error10() {  // low boing: frequency modulation that dies away
    Senal s = Silencio(135);
    double fase = 0, faseMod = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = i * 1000.0 / Frecuencia;
        const double indice = 3.0 * std::exp(-t / 30);
        s[i] = Percusion(t, 1, 40) * std::sin(fase + indice * std::sin(faseMod));
        fase += 2 * Pi * 200 / Frecuencia;
        faseMod += 2 * Pi * 280 / Frecuencia;
    }
    Bajo(2000).Aplicar(s);
    TerminarError(s);
    return s;
}

Senal Error11() {  // muffled drum, twice
    Senal s = Silencio(130);
    Azar azar(211);
    for (auto [inicio, fuerza] : {std::pair{0.0, 1.0}, std::pair{60.0, 0.6}}) {
        SumarModo(s, inicio, 150, fuerza, 1, 25);
        SumarModo(s, inicio, 345, 0.3 * fuerza, 1, 12);
        SumarRuido(s, azar, inicio, 0.5 * fuerza, [](double t) { return Percusion(t, 0.3, 8); }, {Bajo(800), Bajo(800)});
    }
    TerminarError(s);
    return s;
}

Senal Error12() {  // triangle wave with tremolo
    Senal s = Silencio(130);
    for (int n = 1; n <= 7; n += 2) {
        const double signo = (n / 2) % 2 == 0 ? 1.0 : -1.0;
        SumarTono(s, 0, 220.0 * n, 220.0 * n, 0, signo / (n * n), [](double t) {
            return Sostenido(t, 130, 2, 40) * (0.7 + 0.3 * std::cos(2 * Pi * 35 * t / 1000));
        });
    }
    TerminarError(s);
    return s;
}

// ---- Line return, clean finish, help ---------------------------------------

Senal Retorno() {  // bell ding, the carriage sliding back on its ratchet, a soft stop
    Senal s = Silencio(380);
    Azar azar(301);
    SumarModo(s, 0, 1568, 1.0, 0.5, 110);
    SumarModo(s, 0, 4327, 0.06, 0.3, 20);
    SumarModo(s, 0, 3136, 0.12, 0.3, 40);
    SumarRuido(s, azar, 40, 0.25, [](double t) { return Sostenido(t, 260, 40, 80); }, {Banda(1200, 2.0)});
    for (int k = 0; k < 10; ++k)
        SumarRuido(s, azar, 50 + 25 * k, 0.5, [](double t) { return Percusion(t, 0.2, 2); }, {Banda(1800, 1.5)});
    SumarModo(s, 310, 180, 0.5, 1, 20);
    Terminar(s, 0.5, 10);
    return s;
}

void SumarCampana(Senal& s, double inicio, double f, double caida) {
    SumarModo(s, inicio, f, 1.0, 1, caida);
    SumarModo(s, inicio, 2 * f, 0.3, 1, caida / 2);
    SumarModo(s, inicio, 3 * f, 0.1, 1, caida / 4);
}

Senal Limpio() {  // rising major arpeggio C5 E5 G5 C6
    Senal s = Silencio(950);
    SumarCampana(s, 0, 523.25, 250);
    SumarCampana(s, 90, 659.26, 250);
    SumarCampana(s, 180, 783.99, 250);
    SumarCampana(s, 270, 1046.5, 350);
    Terminar(s, 0.5, 20);
    return s;
}

Senal Ayuda() {  // two soft notes asking a question
    Senal s = Silencio(300);
    SumarModo(s, 0, 880, 1.0, 1, 80);
    SumarModo(s, 0, 1760, 0.15, 1, 40);
    SumarModo(s, 90, 1318.5, 1.0, 1, 80);
    SumarModo(s, 90, 2637, 0.15, 1, 40);
    Terminar(s, 0.45, 10);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: GeneradorSonidos <carpeta>\n";
        return 2;
    }
    const std::filesystem::path carpeta = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);

    const std::vector<std::pair<std::string, Senal (*)()>> sonidos = {
        {"Pulsar1.wav", Pulsar1},   {"Pulsar2.wav", Pulsar2},   {"Pulsar3.wav", Pulsar3},
        {"Pulsar4.wav", Pulsar4},   {"Pulsar5.wav", Pulsar5},   {"Pulsar6.wav", Pulsar6},
        {"Pulsar7.wav", Pulsar7},   {"Pulsar8.wav", Pulsar8},   {"Pulsar9.wav", Pulsar9},
        {"Pulsar10.wav", Pulsar10}, {"Pulsar11.wav", Pulsar11}, {"Pulsar12.wav", Pulsar12},
        {"Error1.wav", Error1},     {"Error2.wav", Error2},     {"Error3.wav", Error3},
        {"Error4.wav", Error4},     {"Error5.wav", Error5},     {"Error6.wav", Error6},
        {"Error7.wav", Error7},     {"Error8.wav", Error8},     {"Error9.wav", Error9},
        {"Error10.wav", Error10},   {"Error11.wav", Error11},   {"Error12.wav", Error12},
        {"Retorno.wav", Retorno},   {"Limpio.wav", Limpio},     {"ayuda.wav", Ayuda},
    };
    for (const auto& [nombre, generar] : sonidos) {
        if (!GrabarWav(carpeta / nombre, generar())) {
            std::cerr << "GeneradorSonidos: no se pudo escribir " << (carpeta / nombre).string() << "\n";
            return 1;
        }
    }
    return 0;
}
