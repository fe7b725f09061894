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
// "mayúscula", blanks and signs by their names ("espacio", "coma", "Intro").
QString Nombre(QChar c);

// A model line (or what is left of it) as it is to be said.
QString Linea(const QString& texto);

// After a keying error: what the line asked for ("esperaba e").
QString Esperaba(QChar c);

// What the voice says of an announcement: lines as above, the rest as written.
QString Decible(Anuncios::Clase clase, const QString& texto);

}  // namespace locucion
