#pragma once

#include <QByteArray>
#include <QString>

// Dead keys on X11 are composed by the desktop's compose input context with
// the compose table of the locale named by LC_ALL, LC_CTYPE or LANG. A locale
// without a table (an ungenerated name such as "es_ES", or a broken
// XCOMPOSEFILE) would silently drop every dead key. Called before the
// application object is built, this checks with the same library the input
// context uses and, when no table loads, points XCOMPOSEFILE at the UTF-8
// table of the X locale folder. Returns whether a table loads afterwards.
namespace composicion {

bool Preparar();

// The locale name the compose input context reads.
QByteArray LocaleDeComposicion();
// Whether a compose table loads for that locale as things stand.
bool HayTabla();
// The UTF-8 compose table of the X locale folder ("" when not found).
QString TablaUtf8();

}  // namespace composicion
