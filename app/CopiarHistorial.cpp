/*
 * Copies the results history of a working folder into the one on a server and reports the counts
 * on the terminal. The settings are checked first, so neither Historial is built when they carry
 * an error or name no server. Failures go to stderr with status 1, the summary to stdout with
 * status 0.
 */
#include "app/CopiarHistorial.h"

#include "history/AjustesHistorial.h"
#include "history/Historial.h"

#include <cstdio>

namespace {
void Escribir(std::FILE* salida, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), salida);
    std::fflush(salida);
}
}  // namespace

int CopiarHistorial(const QString& carpeta, const AjustesHistorial& ajustes) {
    if (!ajustes.error.isEmpty()) {
        Escribir(stderr, QStringLiteral("Pulsaria2: %1\n").arg(ajustes.error));
        return 1;
    }
    if (!ajustes.EnServidor()) {
        Escribir(stderr, QStringLiteral("Pulsaria2: el historial de resultados se guarda en la carpeta de trabajo; "
                                        "para copiarlo a un servidor, indícalo antes en %1 (o con --historial).\n")
                             .arg(AjustesHistorial::kRutaSistema));
        return 1;
    }
    Historial local(carpeta);
    Historial servidor(carpeta, ajustes);
    servidor.Reintento = std::chrono::milliseconds(0);
    const Resultado<CopiaHistorial> copia = servidor.CopiarDesde(local);
    if (!copia) {
        Escribir(stderr, QStringLiteral("Pulsaria2: %1\n").arg(copia.Error()));
        return 1;
    }
    // The first arg call fills %1 to %3 together; the later ones take the lowest marker left, so
    // alumnos lands in %4, resultados in %5 and yaEstaban in %6.
    Escribir(stdout, QStringLiteral("Historial de %1 copiado al aula «%2» (%3): %4 alumnos y %5 resultados nuevos; "
                                    "%6 resultados ya estaban.\n")
                         .arg(local.Ruta(), servidor.Aula(), ajustes.Descripcion())
                         .arg(copia->alumnos)
                         .arg(copia->resultados)
                         .arg(copia->yaEstaban));
    return 0;
}
