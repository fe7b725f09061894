#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// The mixer's format: 16-bit mono at this rate. Every WAV file is converted
// to it when it is loaded, so the audio path only adds samples.
constexpr int kTasaSonido = 44100;

struct SonidoWav {
    std::vector<qint16> muestras;  // mono, kTasaSonido
    QString error;                 // why the file could not be read (Spanish); empty when it was
    bool falta = false;            // the file does not exist (not an error: that sound is silent)
};

// Decodes a WAV file held in memory: integer PCM of 8 to 32 bits, 32- and
// 64-bit float, any rate from 1,000 to 768,000 Hz and any number of channels,
// with the plain or the extensible format header. Channels are averaged,
// other rates resampled with a windowed-sinc filter.
SonidoWav DecodificarWav(const QByteArray& archivo);

// Reads and decodes a WAV file.
SonidoWav LeerSonidoWav(const QString& ruta);
