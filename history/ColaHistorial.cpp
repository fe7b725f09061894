#include "history/ColaHistorial.h"

#include "registry/ArchivoCuenta.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kFormatoFecha = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// Far more than a class produces while its history is away.
constexpr qint64 kMaximoArchivo = 64 << 20;

QJsonObject AJson(const PendienteHistorial& p) {
    const ResultadoHistorial& r = p.resultado;
    QJsonArray teclas;
    for (const DetalleTeclas::Par& par : r.Teclas.Pares())
        teclas.append(QJsonArray{int(par.esperado.unicode()), int(par.tecleado.unicode()), par.veces});
    QJsonObject o{{QStringLiteral("orden"), p.orden},
                       {QStringLiteral("ficha"), QString::fromLatin1(p.ficha.toBase64())},
                       {QStringLiteral("fecha"), r.Fecha.toString(kFormatoFecha)},
                       {QStringLiteral("modo"), int(r.Modo)},
                       {QStringLiteral("nivel"), r.Nivel},
                       {QStringLiteral("ejercicio"), r.Ejercicio},
                       {QStringLiteral("prueba"), r.Prueba},
                       {QStringLiteral("pulsaciones"), r.Pulsaciones},
                       {QStringLiteral("errores"), r.Errores},
                       {QStringLiteral("segundos"), r.Segundos},
                       {QStringLiteral("ppm"), r.Ppm},
                       {QStringLiteral("porcen_error"), r.PorcenError},
                       {QStringLiteral("superado"), r.Superado},
                       {QStringLiteral("teclas"), teclas}};
    if (!p.marca.isEmpty()) o.insert(QStringLiteral("marca"), p.marca);
    return o;
}

PendienteHistorial DeJson(const QJsonObject& o) {
    PendienteHistorial p;
    p.orden = o.value(QStringLiteral("orden")).toInt();
    p.ficha = QByteArray::fromBase64(o.value(QStringLiteral("ficha")).toString().toLatin1());
    p.marca = o.value(QStringLiteral("marca")).toString();
    ResultadoHistorial& r = p.resultado;
    r.Fecha = QDateTime::fromString(o.value(QStringLiteral("fecha")).toString(), kFormatoFecha);
    r.Modo = ModoResultado(o.value(QStringLiteral("modo")).toInt());
    r.Nivel = o.value(QStringLiteral("nivel")).toInt();
    r.Ejercicio = o.value(QStringLiteral("ejercicio")).toInt();
    r.Prueba = o.value(QStringLiteral("prueba")).toInt();
    r.Pulsaciones = o.value(QStringLiteral("pulsaciones")).toInt();
    r.Errores = o.value(QStringLiteral("errores")).toInt();
    r.Segundos = o.value(QStringLiteral("segundos")).toInt();
    r.Ppm = o.value(QStringLiteral("ppm")).toInt();
    r.PorcenError = o.value(QStringLiteral("porcen_error")).toInt();
    r.Superado = o.value(QStringLiteral("superado")).toBool();
    for (const QJsonValue& v : o.value(QStringLiteral("teclas")).toArray()) {
        const QJsonArray t = v.toArray();
        r.Teclas.Sumar(QChar(char16_t(t.at(0).toInt())), QChar(char16_t(t.at(1).toInt())), t.at(2).toInt());
    }
    return p;
}

}  // namespace

ColaHistorial::ColaHistorial(QString ruta) : ruta_(std::move(ruta)) {}

QString ColaHistorial::RutaPara(const QString& carpeta) {
    return ArchivoCuenta::RutaPara(QStringLiteral("resultados-pendientes"), carpeta);
}

Resultado<void> ColaHistorial::Cargar() {
    if (ruta_.isEmpty()) return {};
    const Resultado<QJsonArray> lista = ArchivoCuenta::Leer(
        ruta_, kMaximoArchivo, QStringLiteral("los resultados que faltaban por guardar en el historial"));
    if (!lista) return Fallo{lista.Error()};
    QList<PendienteHistorial> leidos;
    for (const QJsonValue& v : *lista) leidos.append(DeJson(v.toObject()));
    pendientes_ = leidos + pendientes_;
    return {};
}

Resultado<void> ColaHistorial::Grabar() {
    if (ruta_.isEmpty()) {
        soloEnMemoria_ = int(pendientes_.size());
        return {};
    }
    QJsonArray lista;
    for (const PendienteHistorial& p : pendientes_) lista.append(AJson(p));
    const Resultado<void> grabado = ArchivoCuenta::Grabar(ruta_, lista);
    soloEnMemoria_ = grabado ? 0 : int(pendientes_.size());
    return grabado;
}

Resultado<void> ColaHistorial::Anadir(const PendienteHistorial& pendiente) {
    pendientes_.append(pendiente);
    return Grabar();
}

Resultado<void> ColaHistorial::Quitar(int n) {
    pendientes_.remove(0, std::min<qsizetype>(n, pendientes_.size()));
    return Grabar();
}
