#pragma once

#include <QChar>

// How many keystrokes a typed character counts, as both typing engines (the
// exercise and the speed test) count them; a wrong character counts as many
// errors. 1 for every character, 2 for the capitals A-Z, Ñ, Ç, the shifted
// signs and the accented small vowels, 3 for the accented capital vowels.
int PesoCaracter(QChar c);
bool EsMayusculaPesada(QChar c);    // A-Z, Ñ, Ç
bool EsSignoConMayusculas(QChar c); // ! " $ % & ( ) * / : ; = > ? _ ª · ¿
// The accented vowels of Windows-1252: 1 small, 2 capital, 0 none.
int VocalAcentuada(QChar c);
