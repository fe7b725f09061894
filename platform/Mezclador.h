#pragma once

#include "platform/SonidoWav.h"

#include <QHash>
#include <QString>
#include <array>
#include <atomic>
#include <vector>

// The sum of the sounds playing: each file is one voice, and a new request
// restarts its voice from the start, as a player rewound before playing.
//
// Voices are loaded and requested on the window thread and mixed on the audio
// thread. A loaded voice is published once and never changed again, and a
// request is one atomic increment, so mixing takes no lock and allocates
// nothing, and a request never waits for the audio thread.
class Mezclador {
public:
    static constexpr int kMaxVoces = 64;

    // Window thread. Adds the file's voice (16-bit mono at kTasaSonido);
    // false when it is already loaded or every voice is taken.
    bool Cargar(const QString& archivo, std::vector<qint16> muestras);
    bool Cargado(const QString& archivo) const { return indices_.contains(archivo); }
    // Window thread. Restarts the file's voice; false when nothing will sound
    // (the file is not loaded or holds no samples).
    bool Disparar(const QString& archivo);

    // Audio thread. Writes the next `cuadros` samples of the mix, clipped to
    // the sample range, silence once every voice has ended; returns how many
    // of them hold sound (up to the end of the last voice that played).
    qsizetype Mezclar(qint16* destino, qsizetype cuadros) noexcept;
    // Audio thread. Whether a voice is playing or has been requested.
    bool Sonando() const noexcept;

private:
    struct Voz {
        std::vector<qint16> muestras;         // written before the voice is published, then read-only
        std::atomic<quint32> peticiones{0};   // requests made (window thread)
        quint32 atendidas = 0;                // requests taken (audio thread)
        qsizetype posicion = -1;              // next sample, -1 while silent (audio thread)
    };
    std::array<Voz, kMaxVoces> voces_;
    std::atomic<int> publicadas_{0};          // voices the audio thread may read
    QHash<QString, int> indices_;             // window thread
};
