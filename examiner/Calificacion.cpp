/*
 * Grades finished work from its raw keystrokes, errors and elapsed time. Both entry points measure
 * first, then decide the pass, and pick the face last, because the face depends on the pass and on
 * the error percentage. Nothing is kept between calls.
 */
#include "examiner/Calificacion.h"

#include "platform/Numeros.h"

#include <QStringList>

namespace {

// Time, error percentage and precision, as both examiners show them.
Calificacion Medir(int pulsatotal, int errores, const QString& tiempotot) {
    Calificacion c;
    // "01:02:30" gives 62 minutes and 30 seconds, 3750 seconds in all; text without three parts,
    // such as "0", leaves the time at 0.
    const QStringList partes = tiempotot.split(QLatin1Char(':'));
    if (partes.size() == 3) {
        c.minutos = partes[0].toInt() * 60 + partes[1].toInt();
        c.segundos = partes[2].toInt();
    }
    c.segundosTotales = c.minutos * 60 + c.segundos;
    c.porcenError = DividirRedondeando(100LL * errores, pulsatotal);
    c.precision = 100 - c.porcenError;
    return c;
}

void PonerCara(Calificacion& c) {
    // A fail keeps the neutral face, and a pass with 6 percent or more shows none.
    if (c.superado)
        c.cara = c.porcenError < 3   ? Calificacion::Cara::Risuena
                 : c.porcenError < 6 ? Calificacion::Cara::Sonriente
                                     : Calificacion::Cara::Ninguna;
}

}  // namespace

Calificacion Calificar(int pulsatotal, int errores, const QString& tiempotot, int tiempomax, int porcenmax) {
    Calificacion c = Medir(pulsatotal, errores, tiempotot);
    c.ppm = DividirRedondeando(60LL * pulsatotal, c.segundosTotales);
    c.superado = c.minutos < tiempomax && c.porcenError < porcenmax;
    PonerCara(c);
    return c;
}

Calificacion CalificarPrueba(int pulsatotal, int errores, const QString& tiempotot, int mediaalumno,
                             int mediaexigida, int porcenmaxP) {
    Calificacion c = Medir(pulsatotal, errores, tiempotot);
    c.ppm = mediaalumno;
    // No keystrokes means 0 percent of errors, so pulsatotal > 0 is what fails an empty test.
    c.superado = pulsatotal > 0 && c.porcenError < porcenmaxP && mediaalumno > mediaexigida;
    PonerCara(c);
    return c;
}
