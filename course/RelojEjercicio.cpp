/*
 * Works out one tick's figures from the time and the counters: 90,500 ms used of 300 seconds
 * leaves 210 on the bar, and a negative time counts as none used.
 */
#include "course/RelojEjercicio.h"

#include "platform/Fechas.h"
#include "platform/Numeros.h"

LecturaReloj LeerReloj(std::chrono::milliseconds transcurrido, int pulsatotal, int errores,
                       int segundosbarra) {
    LecturaReloj l;
    l.tiempo = TextoDuracion(transcurrido);
    if (pulsatotal != 0) l.porcentaje = DividirRedondeando(100LL * errores, pulsatotal);
    const long long usados = transcurrido.count() < 0 ? 0 : transcurrido.count() / 1000;
    const long long restantes = segundosbarra - usados;
    l.barra = restantes < 1 ? 0 : static_cast<int>(restantes);
    return l;
}
