#pragma once

#include "history/Historial.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The weak-key practice line: 55 characters of real Spanish words taken from
// the course's own texts, only with keys the student's level has taught, as
// rich as possible in the keys the student misses most.
namespace TeclasDebiles {

constexpr int kLongitud = 55;

// Every character the model lines of levels 1..nivel use.
QSet<QChar> TeclasEnsenadas(int nivel);
// The words of the course texts (model lines, complementary lines, speed
// tests) written in lower case there, each once, in order of appearance.
const QStringList& PalabrasDelCurso();
// The words of `palabras` made only of `teclas`.
QStringList PalabrasPosibles(const QStringList& palabras, const QSet<QChar>& teclas);
// The weight of each taught key: its error rate, smoothed so that a key
// seldom typed does not count as weak on one slip.
QHash<QChar, double> Pesos(const QHash<QChar, AciertosTecla>& teclas, const QSet<QChar>& ensenadas);
// Up to `cuantas` keys, weakest first, whose weight is well above the
// student's error rate over all keys.
QList<QChar> MasDebiles(const QHash<QChar, double>& pesos, const QHash<QChar, AciertosTecla>& teclas, int cuantas = 5);
// Words separated by single blanks, exactly kLongitud characters, chosen to
// carry the most weight. Empty when the words
// cannot fill the line. Each word is used once when possible, else at most
// three times.
QString Componer(const QStringList& palabras, const QHash<QChar, double>& pesos);
// The same with each word used at most `usos` times.
QString ComponerCon(const QStringList& palabras, const QHash<QChar, double>& pesos, int usos);
// The whole road for a student at `nivel` with these per-key figures.
QString Linea(const QHash<QChar, AciertosTecla>& teclas, int nivel);

}  // namespace TeclasDebiles
