#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the one character set of the student files and the course
// content. Every character is one byte on disk and one UTF-16 unit in memory.
namespace cp1252 {

// The byte for a character; '?' for a character the code page cannot hold.
char Byte(QChar c);
// True when the code page holds the character.
bool Representable(QChar c);
// The text as Windows-1252 bytes, one per character.
QByteArray Codificar(const QString& texto);
// Windows-1252 bytes as text, one character per byte.
QString Decodificar(const QByteArray& bytes);
// The character the program works with for a typed one: itself when the code
// page holds it, '?' otherwise (as the target keyboard would deliver it).
QChar Normalizar(QChar c);
// The same for every character of a text; a character outside the basic
// plane (two UTF-16 units) becomes one '?'.
QString Normalizar(const QString& texto);

}  // namespace cp1252
