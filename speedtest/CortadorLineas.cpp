#include "speedtest/CortadorLineas.h"

#include <algorithm>

QString EnsamblarTexto(const QString& primera, const QString& segunda)
{
    QString texto = primera;
    if (!texto.isEmpty())
        texto.back() = QLatin1Char(' ');
    texto += segunda;
    texto += QLatin1Char(' ');
    return texto;
}

LineasPrueba CortarLineas(const QString& texto)
{
    LineasPrueba lineas{};
    qsizetype total = 0;     // characters already given to earlier lines
    int ultimoBlanco = 0;    // place in its window of the last blank seen; not reset per line
    for (int L = 1; L <= kLineasPrueba; ++L) {
        LineaPrueba& linea = lineas[L];
        linea.inicio = int(total) + 1;
        linea.ventana = texto.mid(std::min(total, texto.size()), kAnchoVentana);
        for (qsizetype k = 0; k < linea.ventana.size(); ++k) {
            if (linea.ventana.at(k) == QLatin1Char(' '))
                ultimoBlanco = int(k) + 1;
        }
        linea.longitud = ultimoBlanco;
        int ocultos = 0;
        if (L == kLineaFinMitad)
            ocultos = 2;    // CR and the blank that replaced LF
        else if (L == kLineasPrueba)
            ocultos = 3;    // CR, LF and the appended blank
        // A malformed text can give a line shorter than its hidden tail.
        linea.visible = std::max(0, linea.longitud - ocultos);
        total += linea.longitud;
    }
    return lineas;
}
