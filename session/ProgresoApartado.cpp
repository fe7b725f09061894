#include "session/ProgresoApartado.h"

#include "platform/EscrituraSegura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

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
    const QByteArray huella =
        QCryptographicHash::hash(QFile::encodeName(QDir(carpeta).absolutePath()), QCryptographicHash::Sha256).toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("progresos-pendientes-%1.json").arg(QString::fromLatin1(huella.left(16))));
}

Resultado<void> ProgresoApartado::Cargar() {
    if (ruta_.isEmpty()) return {};
    using EscrituraSegura::Lectura;
    QByteArray datos;
    const Lectura lectura = EscrituraSegura::LeerEntero(ruta_, kMaximoArchivo, &datos);
    if (lectura == Lectura::Falta) return {};
    if (lectura != Lectura::Leido) return Fallo{EscrituraSegura::ExplicarLectura(lectura, ruta_)};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return Fallo{QStringLiteral("El archivo \"%1\", con los progresos que faltaban por guardar en la lista de "
                                    "alumnos, está dañado; no se ha modificado.")
                         .arg(QDir::toNativeSeparators(ruta_))};
    for (const QJsonValue& v : doc.array()) {
        const CambioApartado c = DeJson(v.toObject());
        if (c.orden < 1) continue;
        bool unido = false;
        for (CambioApartado& p : pendientes_)
            if (p.orden == c.orden) unido = true;  // a step of this run is newer
        if (!unido) pendientes_.append(c);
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
    QString error;
    bool grabado;
    if (pendientes_.isEmpty()) {
        grabado = QFile::remove(ruta_) || !QFile::exists(ruta_);
        if (!grabado) error = QStringLiteral("No se puede borrar el archivo \"%1\".").arg(QDir::toNativeSeparators(ruta_));
    } else {
        QJsonArray lista;
        for (const CambioApartado& c : pendientes_) lista.append(AJson(c));
        QDir().mkpath(QFileInfo(ruta_).absolutePath());
        grabado = EscrituraSegura::Reemplazar(ruta_, QJsonDocument(lista).toJson(QJsonDocument::Compact), &error,
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    soloEnMemoria_ = !grabado && !pendientes_.isEmpty();
    if (!grabado) return Fallo{error};
    return {};
}
