#pragma once

#include <QString>

// Nearest integer of a / b, a half going to the even neighbour; 0 when b is 0.
int DividirRedondeando(long long a, long long b);

// A number as the captions write it: one blank in the place of the sign
// (" 3", "-3").
QString ConSigno(long long n);
