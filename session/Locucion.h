#pragma once

#include "session/Anuncios.h"

#include <QChar>
#include <QString>

// How the course's own voice says what is announced. A speech engine reads
// a typing drill such as "asdfg" as a made-up word nobody could copy, and
// keeps quiet about blanks and most signs; here a model line becomes words
// where they can be pronounced as written, and letters spelled one by one
// elsewhere, with every sign and every blank that is not a plain gap between
// two words named.
namespace locucion {

// True when the letters can be said as one Spanish word and a listener
// would write them back: at least one vowel, every group of consonants one
// Spanish allows where it stands (at the start, between vowels, at the end),
// no run of vowels Spanish does not write.
bool EsPalabra(const QString& letras);

// The name of one character as it is spelled: a lower-case letter as itself
// ("ñ", "y" and the accented ones by their names), a capital with
// "mayúscula" ("a mayúscula con tilde"), blanks and signs by their names
// ("espacio", "coma", "Enter", "virgulilla").
QString Nombre(QChar c);

// True when a line is a typing drill rather than text: no more than half of
// its groups of letters can be said as words ("fjf dkd sls aña", "a1a s2s").
// A drill is spelled whole, its pronounceable groups ("aña", "lol") and
// figures too: the student copies letters, not words.
bool EsEjercicio(const QString& linea);

// A model line (or what is left of it) as it is to be said: a drill spelled
// (what is left of a course line is judged by the whole line), the words of
// any other line said as words, with groups that are no words spelled.
QString Linea(const QString& texto);

// After a keying error: what the line asked for ("tocaba e").
QString Esperaba(QChar c);

// What the voice says of an announcement: lines as above; the examiner's
// verdict with the course line it shows said as that line; the rest as written.
QString Decible(Anuncios::Clase clase, const QString& texto);

}  // namespace locucion
