#pragma once

#include <QMetaObject>

#include <cstdint>

struct wl_display;
struct wl_event_queue;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;

// Caps Lock as a Wayland compositor reports it. A Wayland client cannot ask
// for the keyboard's state: the compositor sends it to every keyboard object
// of the client when one of its windows gets the focus and whenever it
// changes. This object keeps a keyboard of its own on Qt's connection, on a
// queue of its own served on every turn of the event loop, and remembers the
// last state sent. So the answer holds before the first key (Caps Lock
// switched on before the program started) and right after Caps Lock goes off
// (letters composed from a dead key reach no event filter, so the key events
// alone would leave a stale state).
// Build it once the application runs on the Wayland platform; it does
// nothing elsewhere.
class MayusculasWayland {
public:
    MayusculasWayland();
    ~MayusculasWayland();
    MayusculasWayland(const MayusculasWayland&) = delete;
    MayusculasWayland& operator=(const MayusculasWayland&) = delete;

    // Locked (toggled on) or held down.
    bool Activas();

private:
    friend struct OyentesWayland;  // libwayland's C callbacks
    void Global(wl_registry* registro, uint32_t nombre, const char* interfaz, uint32_t version);
    void Capacidades(uint32_t capacidades);
    // Runs what the compositor sent and sends our requests.
    void Atender();

    wl_display* pantalla_ = nullptr;  // Qt's connection; not ours to close
    wl_event_queue* cola_ = nullptr;
    wl_display* envoltura_ = nullptr;  // the connection seen through our queue
    wl_registry* registro_ = nullptr;
    wl_seat* asiento_ = nullptr;
    uint32_t versionAsiento_ = 0;
    wl_keyboard* teclado_ = nullptr;
    uint32_t modificadores_ = 0;  // depressed | latched | locked
    QMetaObject::Connection turno_;
};
