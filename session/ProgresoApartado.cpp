#include "session/ProgresoApartado.h"

#include "registry/ArchivoCuenta.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// A few records; anything larger is not ours.
constexpr qint64 kMaximoArchivo = 1 << 20;

QJsonValue Paso(const std::optional<int>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
std::optional<int> Paso(const QJsonValue& v) { return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt; }

QJsonObject AJson(const CambioApartado& c) {
    return QJsonObject{{QStringLiteral("orden"), c.orden},
                       {QStringLiteral("ficha"), QString::fromLatin1(c.ficha.toBase64())},
                       {QStringLiteral("nivel"), Paso(c.cambios.Nivel)},
                       {QStringLiteral("ejercicio"), Paso(c.cambios.Ejercicio)},
                       {QStringLiteral("prueba"), Paso(c.cambios.Prueba)}};
}

CambioApartado DeJson(const QJsonObject& o) {
    CambioApartado c;
    c.orden = o.value(QStringLiteral("orden")).toInt();
    c.ficha = QByteArray::fromBase64(o.value(QStringLiteral("ficha")).toString().toLatin1());
    c.cambios.Nivel = Paso(o.value(QStringLiteral("nivel")));
    c.cambios.Ejercicio = Paso(o.value(QStringLiteral("ejercicio")));
    c.cambios.Prueba = Paso(o.value(QStringLiteral("prueba")));
    return c;
}

}  // namespace

ProgresoApartado::ProgresoApartado(QString ruta) : ruta_(std::move(ruta)) {}

QString ProgresoApartado::RutaPara(const QString& carpeta) {
    return ArchivoCuenta::RutaPara(QStringLiteral("progresos-pendientes"), carpeta);
}

Resultado<void> ProgresoApartado::Cargar() {
    if (ruta_.isEmpty()) return {};
    const Resultado<QJsonArray> lista = ArchivoCuenta::Leer(
        ruta_, kMaximoArchivo, QStringLiteral("los progresos que faltaban por guardar en la lista de alumnos"));
    if (!lista) return Fallo{lista.Error()};
    for (const QJsonValue& v : *lista) {
        const CambioApartado c = DeJson(v.toObject());
        const bool deEstaVez = std::any_of(pendientes_.cbegin(), pendientes_.cend(),
                                           [&c](const CambioApartado& p) { return p.orden == c.orden; });
        if (c.orden >= 1 && !deEstaVez) pendientes_.append(c);  // a step of this run is newer
    }
    return {};
}

Resultado<void> ProgresoApartado::Apartar(const CambioApartado& cambio) {
    bool unido = false;
    for (CambioApartado& p : pendientes_) {
        if (p.orden != cambio.orden) continue;
        p.ficha = cambio.ficha;
        if (cambio.cambios.Nivel) p.cambios.Nivel = cambio.cambios.Nivel;
        if (cambio.cambios.Ejercicio) p.cambios.Ejercicio = cambio.cambios.Ejercicio;
        if (cambio.cambios.Prueba) p.cambios.Prueba = cambio.cambios.Prueba;
        unido = true;
    }
    if (!unido) pendientes_.append(cambio);
    return Grabar();
}

Resultado<void> ProgresoApartado::Quitar(int orden) {
    const auto antes = pendientes_.size();
    pendientes_.removeIf([orden](const CambioApartado& c) { return c.orden == orden; });
    if (pendientes_.size() == antes) return {};
    return Grabar();
}

Resultado<void> ProgresoApartado::Grabar() {
    if (ruta_.isEmpty()) {
        soloEnMemoria_ = !pendientes_.isEmpty();
        return {};
    }
    QJsonArray lista;
    for (const CambioApartado& c : pendientes_) lista.append(AJson(c));
    const Resultado<void> grabado = ArchivoCuenta::Grabar(ruta_, lista);
    soloEnMemoria_ = !grabado && !pendientes_.isEmpty();
    return grabado;
}
