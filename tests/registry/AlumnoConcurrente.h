#pragma once

#include "registry/FichaAlumno.h"

// Student i of a copy that registers under `prefijo`, and the password it
// gives; the tests recognise each record by them.
inline FichaAlumno AlumnoConcurrente(const QString& prefijo, int i) {
    return FichaAlumno::Nueva(QStringLiteral("%1%2").arg(prefijo).arg(i),
                              QStringLiteral("Apellidos de %1").arg(prefijo),
                              QStringLiteral("Calle %1, %2\r\nPueblo").arg(prefijo).arg(i),
                              QStringLiteral("600 00 %1").arg(i), QStringLiteral("Colegio del aula %1").arg(prefijo),
                              QStringLiteral("2º"), QStringLiteral("16-12-2026"));
}

inline QString ClaveConcurrente(const QString& prefijo, int i) { return QStringLiteral("c%1%2").arg(prefijo).arg(i); }

// Custom line i of a copy that archives under `prefijo`: 55 characters.
inline QString LineaConcurrente(const QString& prefijo, int i) {
    return QStringLiteral("%1%2 ").arg(prefijo).arg(i).leftJustified(55, QLatin1Char('x'));
}
