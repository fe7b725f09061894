#include "platform/MayusculasWayland.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// The compositor's modifier masks index the keymap it sent, compiled by
// xkbcommon, which always puts the eight real modifiers first in X11's order
// (Shift, Lock, Control, Mod1..Mod5): Lock is bit 1.
constexpr uint32_t kBloqueo = 1u << 1;

// Seat versions: 3 lets its keyboard be released; up to 5, the seat itself.
constexpr uint32_t kVersionMinima = 3;
constexpr uint32_t kVersionMaxima = 5;

// The events of our keyboard: only the modifiers matter.
void Mapa(void*, wl_keyboard*, uint32_t, int32_t descriptor, uint32_t) { close(descriptor); }
void Entrada(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void Salida(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void Tecla(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void Modificadores(void* datos, wl_keyboard*, uint32_t, uint32_t pulsados, uint32_t enganchados,
                   uint32_t bloqueados, uint32_t) {
    *static_cast<uint32_t*>(datos) = pulsados | enganchados | bloqueados;
}
void Repeticion(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kOyenteTeclado{Mapa, Entrada, Salida, Tecla, Modificadores, Repeticion};

}  // namespace

// Plain functions in front of the member functions, for libwayland's C calls.
struct OyentesWayland {
    static void Global(void* datos, wl_registry* registro, uint32_t nombre, const char* interfaz, uint32_t version) {
        static_cast<MayusculasWayland*>(datos)->Global(registro, nombre, interfaz, version);
    }
    static void GlobalRetirado(void*, wl_registry*, uint32_t) {}
    static void Capacidades(void* datos, wl_seat*, uint32_t capacidades) {
        static_cast<MayusculasWayland*>(datos)->Capacidades(capacidades);
    }
    static void Nombre(void*, wl_seat*, const char*) {}
};

namespace {
const wl_registry_listener kOyenteRegistro{OyentesWayland::Global, OyentesWayland::GlobalRetirado};
const wl_seat_listener kOyenteAsiento{OyentesWayland::Capacidades, OyentesWayland::Nombre};
}  // namespace

MayusculasWayland::MayusculasWayland() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("wayland")) return;
    QPlatformNativeInterface* nativo = QGuiApplication::platformNativeInterface();
    pantalla_ = nativo ? static_cast<wl_display*>(nativo->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!pantalla_) return;
    // Our own queue: Qt dispatches only its own. Ours is served in this
    // thread on every turn of the event loop, so a keyboard plugged in is
    // taken up at once, and again when asked.
    cola_ = wl_display_create_queue(pantalla_);
    envoltura_ = static_cast<wl_display*>(wl_proxy_create_wrapper(pantalla_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(envoltura_), cola_);
    registro_ = wl_display_get_registry(envoltura_);
    wl_registry_add_listener(registro_, &kOyenteRegistro, this);
    // The seat, then its keyboard, then (with a window focused) its state.
    for (int i = 0; i < 3; ++i) wl_display_roundtrip_queue(pantalla_, cola_);
    if (auto* despachador = QAbstractEventDispatcher::instance())
        turno_ = QObject::connect(despachador, &QAbstractEventDispatcher::aboutToBlock, [this] { Atender(); });
}

MayusculasWayland::~MayusculasWayland() {
    if (!pantalla_) return;
    QObject::disconnect(turno_);
    if (teclado_) wl_keyboard_release(teclado_);
    if (asiento_ && versionAsiento_ >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(asiento_);
    else if (asiento_) wl_seat_destroy(asiento_);
    wl_registry_destroy(registro_);
    wl_proxy_wrapper_destroy(envoltura_);
    wl_display_flush(pantalla_);
    wl_event_queue_destroy(cola_);
}

void MayusculasWayland::Global(wl_registry* registro, uint32_t nombre, const char* interfaz, uint32_t version) {
    // The first seat is the one Qt types with.
    if (asiento_ || std::strcmp(interfaz, wl_seat_interface.name) != 0 || version < kVersionMinima) return;
    versionAsiento_ = std::min(version, kVersionMaxima);
    asiento_ = static_cast<wl_seat*>(wl_registry_bind(registro, nombre, &wl_seat_interface, versionAsiento_));
    wl_seat_add_listener(asiento_, &kOyenteAsiento, this);
}

// A seat gains and loses its keyboard as keyboards are plugged and unplugged.
void MayusculasWayland::Capacidades(uint32_t capacidades) {
    const bool hay = capacidades & WL_SEAT_CAPABILITY_KEYBOARD;
    if (hay && !teclado_) {
        teclado_ = wl_seat_get_keyboard(asiento_);
        wl_keyboard_add_listener(teclado_, &kOyenteTeclado, &modificadores_);
    } else if (!hay && teclado_) {
        wl_keyboard_release(teclado_);
        teclado_ = nullptr;
        modificadores_ = 0;
    }
}

void MayusculasWayland::Atender() {
    wl_display_dispatch_queue_pending(pantalla_, cola_);
    wl_display_flush(pantalla_);
}

bool MayusculasWayland::Activas() {
    if (!pantalla_) return false;
    // Qt's reading thread has already put here what the compositor sent
    // before the key being handled.
    Atender();
    return (modificadores_ & kBloqueo) != 0;
}
