#include "platform/Mezclador.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

QByteArray LeerWav(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray todo = f.readAll();
    if (todo.size() < 12 || !todo.startsWith("RIFF") || todo.mid(8, 4) != "WAVE") return {};
    int canales = 0, tasa = 0, bits = 0, formato = 0;
    for (qsizetype p = 12; p + 8 <= todo.size();) {
        const QByteArray id = todo.mid(p, 4);
        const qsizetype largo = qFromLittleEndian<quint32>(todo.constData() + p + 4);
        const char* d = todo.constData() + p + 8;
        if (largo < 0 || p + 8 + largo > todo.size()) return {};
        if (id == "fmt " && largo >= 16) {
            formato = qFromLittleEndian<quint16>(d);
            canales = qFromLittleEndian<quint16>(d + 2);
            tasa = static_cast<int>(qFromLittleEndian<quint32>(d + 4));
            bits = qFromLittleEndian<quint16>(d + 14);
        } else if (id == "data") {
            if (formato != 1 || bits != 16 || tasa != kTasaSonido || (canales != 1 && canales != 2)) return {};
            const qsizetype cuadros = largo / (2 * canales);
            QByteArray mono(cuadros * 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < cuadros; ++i) {
                int suma = 0;
                for (int c = 0; c < canales; ++c) suma += qFromLittleEndian<qint16>(d + (i * canales + c) * 2);
                qToLittleEndian<qint16>(static_cast<qint16>(suma / canales), mono.data() + i * 2);
            }
            return mono;
        }
        p += 8 + largo + (largo & 1);
    }
    return {};
}

void Mezclador::Cargar(const QString& archivo, QByteArray muestras) {
    if (!voces_.contains(archivo)) voces_.insert(archivo, Voz{std::move(muestras), -1});
}

void Mezclador::Disparar(const QString& archivo) {
    auto it = voces_.find(archivo);
    if (it != voces_.end() && !it->muestras.isEmpty()) it->posicion = 0;
}

bool Mezclador::Sonando() const {
    return std::any_of(voces_.begin(), voces_.end(), [](const Voz& v) { return v.posicion >= 0; });
}

QByteArray Mezclador::Mezclar(qint64 bytes) {
    const qint64 n = bytes / 2;
    suma_.assign(static_cast<size_t>(n), 0);
    for (Voz& v : voces_) {
        if (v.posicion < 0) continue;
        const qint64 total = v.muestras.size() / 2;
        const qint64 m = std::min(n, total - v.posicion);
        const char* origen = v.muestras.constData() + v.posicion * 2;
        for (qint64 i = 0; i < m; ++i) suma_[static_cast<size_t>(i)] += qFromLittleEndian<qint16>(origen + i * 2);
        v.posicion += m;
        if (v.posicion >= total) v.posicion = -1;
    }
    QByteArray datos(n * 2, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        qToLittleEndian<qint16>(static_cast<qint16>(std::clamp(suma_[static_cast<size_t>(i)], -32768, 32767)),
                                datos.data() + i * 2);
    return datos;
}
