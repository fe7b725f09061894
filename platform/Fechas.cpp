/*
 * Turns dates and durations into the text shown to the user, with Spanish day names.
 */
#include "platform/Fechas.h"

#include <QStringList>

// Day and month get no leading zero, as in 5-3-2024.
QString TextoFecha(const QDate& fecha) {
    return QStringLiteral("%1-%2-%3").arg(fecha.day()).arg(fecha.month()).arg(fecha.year());
}

// Sunday comes first because NombreDia takes the weekday modulo 7, which makes it 0.
const QStringList& DiasSemana() {
    static const QStringList dias = {QStringLiteral("Domingo"), QStringLiteral("Lunes"),
                                     QStringLiteral("Martes"),  QStringLiteral("Miércoles"),
                                     QStringLiteral("Jueves"),  QStringLiteral("Viernes"),
                                     QStringLiteral("Sábado")};
    return dias;
}

QString NombreDia(const QDate& fecha) {
    return DiasSemana().at(fecha.dayOfWeek() % 7);  // Qt: Monday 1 .. Sunday 7
}

QString TextoDuracion(std::chrono::milliseconds t) {
    // Negative times count as zero and part seconds are dropped: 3725999 ms gives 01:02:05.
    const long long s = t.count() < 0 ? 0 : t.count() / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
