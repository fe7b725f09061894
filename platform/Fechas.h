#pragma once

#include <QDate>
#include <QString>
#include <chrono>

// A date as "d-m-yyyy", without leading zeros.
QString TextoFecha(const QDate& fecha);
// The Spanish name of the date's weekday ("Domingo" .. "Sábado").
QString NombreDia(const QDate& fecha);
// The weekday names, Sunday first (index 0).
const QStringList& DiasSemana();
// An elapsed time as "hh:mm:ss", whole seconds (hours beyond 99 keep growing).
QString TextoDuracion(std::chrono::milliseconds t);
