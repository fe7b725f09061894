/*
 * Converts between UTF-16 text and Windows-1252 bytes. BuscarByte is the one place that decides
 * whether a character has a byte, so encoding, testing and normalizing agree. Decodificar reads
 * the same table the other way and maps each byte to one character.
 */
#include "platform/cp1252.h"

#include <QList>

#include <array>

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes with no character.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

// Byte for a code point, or -1.
int BuscarByte(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // The index is the byte's distance from 0x80: 0x20AC at index 0 gives 0x80, and 0x201C at 19
    // gives 0x93.
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] != 0 && kAltos[i] == u) return 0x80 + i;
    // The five unassigned bytes decode to their C1 control; keep the round trip.
    if (u >= 0x80 && u < 0xA0 && kAltos[u - 0x80] == 0) return u;
    return -1;
}

}  // namespace

namespace cp1252 {

char Byte(QChar c) {
    const int b = BuscarByte(c.unicode());
    return static_cast<char>(b < 0 ? '?' : b);
}

bool Representable(QChar c) { return BuscarByte(c.unicode()) >= 0; }

QByteArray Codificar(const QString& texto) {
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) bytes[i] = Byte(texto[i]);
    return bytes;
}

QString Decodificar(const QByteArray& bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0 && kAltos[b - 0x80] != 0) u = kAltos[b - 0x80];
        texto[i] = QChar(u);
    }
    return texto;
}

QChar Normalizar(QChar c) { return Representable(c) ? c : QChar(u'?'); }

QString Normalizar(const QString& texto) {
    QString normal;
    normal.reserve(texto.size());
    // UCS-4 joins a surrogate pair into one value, so it becomes one '?'; Codificar works by
    // UTF-16 unit and would write two.
    for (char32_t c : texto.toUcs4()) normal += c <= 0xffff ? Normalizar(QChar(char16_t(c))) : QChar(u'?');
    return normal;
}

}  // namespace cp1252
