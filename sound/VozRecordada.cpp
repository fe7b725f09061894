/*
 * Restores the stored voice choice first and connects afterwards, so turning the voice on at
 * startup is not written back through this connection.
 */
#include "sound/VozRecordada.h"

#include "session/Sesion.h"

#include <QSettings>

namespace {
QSettings Ajustes() { return QSettings(QStringLiteral("Pulsaria"), QStringLiteral("Pulsaria2")); }
const QString kClave = QStringLiteral("sonido/voz");
}  // namespace

void RecordarVoz(Sesion& sesion) {
    if (Ajustes().value(kClave, false).toBool()) sesion.ElegirVoz(true);
    QObject::connect(&sesion, &Sesion::vozCambiada, &sesion, [](bool conVoz) { Ajustes().setValue(kClave, conVoz); });
}
