/*
 * Rounds quotients using integers alone and formats signed numbers.
 */
#include "platform/Numeros.h"

int DividirRedondeando(long long a, long long b) {
    if (b == 0) return 0;
    if (b < 0) { a = -a; b = -b; }
    long long q = a / b;
    long long r = a % b;
    if (r < 0) { r += b; --q; }  // floor division
    const long long doble = 2 * r;
    // For -7 / 2, q is -4 and r is 1: a tie, so the even -4 stays.
    if (doble > b || (doble == b && (q % 2 != 0))) ++q;
    return static_cast<int>(q);
}

QString ConSigno(long long n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}
