// Caps Lock as the X server reports it. Alone in this file: X11's headers
// define macros (KeyPress, Bool, None, Status) that clash with Qt's.
#include <QGuiApplication>

#include <X11/XKBlib.h>

bool MayusculasX11() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* pantalla = x11 ? x11->display() : nullptr;
    if (!pantalla) return false;  // no X server (offscreen): never on
    XkbStateRec estado;
    if (XkbGetState(pantalla, XkbUseCoreKbd, &estado) != Success) return false;
    // Locked (toggled on) or held down.
    return ((estado.locked_mods | estado.mods) & LockMask) != 0;
}
