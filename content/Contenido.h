#pragma once

#include <QString>

// The course content, loaded once from the embedded text files into constant
// tables. Numbers are 1-based as the course counts them; a number out of range
// is a programming error (Q_ASSERT) and gives an empty text in release builds.
namespace Contenido {

// Model line of an exercise: exactly 55 characters (level 1..30, exercise 1..3).
const QString& LineaModelo(int nivel, int ejercicio);

// Instructor message of a level (1..30): nine lines, each ended by CR LF.
const QString& MensajeNivel(int nivel);

// Complementary lines: five lists (1..5); each line is exactly 55 characters.
int NumeroListasComplementarias();
int LineasComplementarias(int lista);
const QString& LineaComplementaria(int lista, int linea);
// Caption of the frame that holds list `lista`.
const QString& TituloListaComplementaria(int lista);

// Speed tests 1..28: title ("Tema: ...") and the two halves of the text as
// stored (first half ends with blank CR LF, second with full stop CR LF).
constexpr int kPruebas = 28;
const QString& TemaPrueba(int n);
const QString& PrimeraMitad(int n);
const QString& SegundaMitad(int n);

}  // namespace Contenido
