/*
 * Mixes preloaded voices into one stream of 16-bit samples. Cargar fills a slot and publishes it
 * by raising publicadas_; Disparar only raises a counter, and Mezclar compares that counter with
 * its own copy to rewind the voice. Each voice then advances its own position until its samples
 * run out.
 */
#include "platform/Mezclador.h"

#include <algorithm>

bool Mezclador::Cargar(const QString& archivo, std::vector<qint16> muestras) {
    // Relaxed is enough here, since this function is the sole writer of the count.
    const int n = publicadas_.load(std::memory_order_relaxed);
    if (indices_.contains(archivo) || n >= kMaxVoces) return false;
    voces_[static_cast<size_t>(n)].muestras = std::move(muestras);
    indices_.insert(archivo, n);
    publicadas_.store(n + 1, std::memory_order_release);  // the samples are visible before the voice
    return true;
}

bool Mezclador::Disparar(const QString& archivo) {
    const auto it = indices_.constFind(archivo);
    if (it == indices_.cend()) return false;
    Voz& voz = voces_[static_cast<size_t>(*it)];
    if (voz.muestras.empty()) return false;
    voz.peticiones.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool Mezclador::Sonando() const noexcept {
    const int n = publicadas_.load(std::memory_order_acquire);
    for (int v = 0; v < n; ++v) {
        const Voz& voz = voces_[static_cast<size_t>(v)];
        // A request not yet taken by Mezclar counts as sound, so the feeder does not stop before
        // mixing it.
        if (voz.posicion >= 0 || voz.peticiones.load(std::memory_order_relaxed) != voz.atendidas) return true;
    }
    return false;
}

qsizetype Mezclador::Mezclar(qint16* destino, qsizetype cuadros) noexcept {
    const int n = publicadas_.load(std::memory_order_acquire);
    for (int v = 0; v < n; ++v) {
        Voz& voz = voces_[static_cast<size_t>(v)];
        const quint32 peticiones = voz.peticiones.load(std::memory_order_relaxed);
        if (peticiones != voz.atendidas) {
            // Several requests since the last mix merge into one restart.
            voz.atendidas = peticiones;
            voz.posicion = 0;
        }
    }
    constexpr qsizetype kBloque = 256;
    // The sums cannot overflow: 64 voices at -32768 reach -2097152, well inside int. Clipping
    // waits until all voices are added.
    int suma[kBloque];
    qsizetype conSonido = 0;
    for (qsizetype hecho = 0; hecho < cuadros; hecho += kBloque) {
        const qsizetype m = std::min(kBloque, cuadros - hecho);
        std::fill_n(suma, m, 0);
        for (int v = 0; v < n; ++v) {
            Voz& voz = voces_[static_cast<size_t>(v)];
            if (voz.posicion < 0) continue;
            const auto total = static_cast<qsizetype>(voz.muestras.size());
            const qsizetype k = std::min(m, total - voz.posicion);
            const qint16* origen = voz.muestras.data() + voz.posicion;
            for (qsizetype i = 0; i < k; ++i) suma[i] += origen[i];
            // With 300 samples asked and one voice 100 from its end, this yields 100; the
            // remaining 200 are silence.
            conSonido = std::max(conSonido, hecho + k);
            voz.posicion += k;
            if (voz.posicion >= total) voz.posicion = -1;
        }
        for (qsizetype i = 0; i < m; ++i) destino[hecho + i] = static_cast<qint16>(std::clamp(suma[i], -32768, 32767));
    }
    return conSonido;
}
