#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// The sounds of the program are 16-bit PCM at this rate, mono.
constexpr int kTasaSonido = 44100;

// 16-bit mono samples of a WAV file at kTasaSonido (stereo is folded to
// mono); empty when the file is missing or in another format, so that sound
// is then silent.
QByteArray LeerWav(const QString& ruta);

// The sum of the sounds playing: each file is one voice, and a new request
// restarts its voice from the start, as a player rewound before playing.
class Mezclador {
public:
    void Cargar(const QString& archivo, QByteArray muestras);
    bool Cargado(const QString& archivo) const { return voces_.contains(archivo); }
    void Disparar(const QString& archivo);
    bool Sonando() const;
    // The next `bytes` of the mix (16-bit mono, little-endian), clipped to the
    // sample range; silence once every voice has ended.
    QByteArray Mezclar(qint64 bytes);

private:
    struct Voz {
        QByteArray muestras;  // 16-bit mono
        qint64 posicion;      // next sample; -1 while silent
    };
    QHash<QString, Voz> voces_;
    std::vector<int> suma_;
};
