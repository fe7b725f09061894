#include "examiner/Calificacion.h"

#include "platform/Numeros.h"

#include <QStringList>

Calificacion Calificar(int pulsatotal, int errores, const QString& tiempotot, int tiempomax, int porcenmax) {
    Calificacion c;
    const QStringList partes = tiempotot.split(QLatin1Char(':'));
    if (partes.size() == 3) {
        c.minutos = partes[0].toInt() * 60 + partes[1].toInt();
        c.segundos = partes[2].toInt();
    }
    c.segundosTotales = c.minutos * 60 + c.segundos;
    c.ppm = DividirRedondeando(60LL * pulsatotal, c.segundosTotales);
    c.porcenError = DividirRedondeando(100LL * errores, pulsatotal);
    c.precision = 100 - c.porcenError;
    c.superado = c.minutos < tiempomax && c.porcenError < porcenmax;
    if (c.superado)
        c.cara = c.porcenError < 3   ? Calificacion::Cara::Risuena
                 : c.porcenError < 6 ? Calificacion::Cara::Sonriente
                                     : Calificacion::Cara::Ninguna;
    return c;
}
