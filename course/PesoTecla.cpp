/*
 * Weighs a character by testing for an accented vowel first and for a heavy capital or shifted
 * sign only after that, so weights do not add up: "Á" is 3, "Ñ" 2 and "ñ" 1.
 */
#include "course/PesoTecla.h"

#include <QStringView>

bool EsMayusculaPesada(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || u == u'Ñ' || u == u'Ç';
}

bool EsSignoConMayusculas(QChar c) {
    return QStringView(u"!\"$%&()*/:;=>?_ª·¿").contains(c);
}

int VocalAcentuada(QChar c) {
    if (QStringView(u"àáâãäèéêëìíîïòóôõöùúûü").contains(c)) return 1;
    if (QStringView(u"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ").contains(c)) return 2;
    return 0;
}

int PesoCaracter(QChar c) {
    switch (VocalAcentuada(c)) {
    case 1: return 2;
    case 2: return 3;
    default: return EsMayusculaPesada(c) || EsSignoConMayusculas(c) ? 2 : 1;
    }
}
