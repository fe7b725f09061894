/*
 * Holds course steps that the student list has not taken yet, in memory and, when there is a path,
 * in a queue file. Two lists run in parallel: `pendientes_[i]` is a step, and `archivados_[i]`
 * tells which file records carry it and whether the newest still matches. Loading and setting
 * aside join steps by record number and mark the joined entry as out of date. `Grabar` then writes
 * one fresh record for such an entry and retires the ones it replaces. Memory changes before the
 * file does, so a failed write still leaves the step waiting in this run.
 */
#include "session/ProgresoApartado.h"

#include "platform/EscrituraSegura.h"
#include "registry/ArchivoCuenta.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// Steps of a class over a long absence; anything larger is not ours.
constexpr qint64 kMaximoArchivo = 16 << 20;

// An unset field is stored as JSON null, which the reverse overload turns back into "unchanged". A
// stored 0 stays a real 0.
QJsonValue Paso(const std::optional<int>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
std::optional<int> Paso(const QJsonValue& v) { return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt; }

QJsonObject AJson(const CambioApartado& c) {
    // The record's bytes are binary, so they travel as Base64 inside the JSON string.
    return QJsonObject{{QStringLiteral("orden"), c.orden},
                       {QStringLiteral("ficha"), QString::fromLatin1(c.ficha.toBase64())},
                       {QStringLiteral("nivel"), Paso(c.cambios.Nivel)},
                       {QStringLiteral("ejercicio"), Paso(c.cambios.Ejercicio)},
                       {QStringLiteral("prueba"), Paso(c.cambios.Prueba)}};
}

CambioApartado DeJson(const QJsonObject& o) {
    CambioApartado c;
    // A missing or non-numeric "orden" reads as 0, which `Cargar` does not take.
    c.orden = o.value(QStringLiteral("orden")).toInt();
    c.ficha = QByteArray::fromBase64(o.value(QStringLiteral("ficha")).toString().toLatin1());
    c.cambios.Nivel = Paso(o.value(QStringLiteral("nivel")));
    c.cambios.Ejercicio = Paso(o.value(QStringLiteral("ejercicio")));
    c.cambios.Prueba = Paso(o.value(QStringLiteral("prueba")));
    return c;
}

}  // namespace

ProgresoApartado::ProgresoApartado(QString ruta) : ruta_(std::move(ruta)), archivo_(ruta_, kMaximoArchivo) {}

QString ProgresoApartado::RutaPara(const QString& carpeta) {
    return ArchivoCuenta::RutaPara(QStringLiteral("progresos-pendientes"), carpeta);
}

namespace {
// Why this account's file could not be read, for the student: the file lies
// in the account's own folder, not in the working folder.
QString NoLeido(const QString& ruta, const QString& error) {
    // Only the error text arrives here, so the case is recognised by comparing it with the text
    // for a file that is not regular.
    if (error == EscrituraSegura::ExplicarLectura(EscrituraSegura::Lectura::NoRegular, ruta))
        return QStringLiteral("No se pueden leer los progresos que faltaban por guardar en la lista de alumnos: "
                              "«%1» no es un archivo normal. Avisa a tu profesor o profesora.")
            .arg(QDir::toNativeSeparators(ruta));
    return error + QStringLiteral(" Avisa a tu profesor o profesora.");
}
}  // namespace

Resultado<void> ProgresoApartado::Cargar() {
    if (ruta_.isEmpty()) return {};
    ArchivoCola::Carga carga;
    QString error;
    const bool leido = archivo_.Cargar([](ArchivoCola::Registro&) { return true; }, &carga, &error);
    // Entries below this index were in memory before the load; those from it on come from the
    // file. With two steps waiting, index 2 is the first one read.
    const qsizetype deEstaVez = pendientes_.size();
    for (const ArchivoCola::Registro& r : carga.registros) {
        const CambioApartado c = DeJson(r.datos);
        const auto igual = [&c](const CambioApartado& p) { return p.orden == c.orden; };
        const qsizetype i = std::find_if(pendientes_.cbegin(), pendientes_.cend(), igual) - pendientes_.cbegin();
        if (i == pendientes_.size()) {
            // Record numbers start at 1, since 0 stands for nobody chosen.
            if (c.orden < 1) continue;
            pendientes_.append(c);
            // A single record holds exactly this step, so there is nothing to write again.
            archivados_.append(EnArchivo{{r.id}, true});
            continue;
        }
        // A step of this run is newer; a later record of the same student
        // (two copies joined steps at once) adds to the earlier one.
        archivados_[i].registros.append(r.id);
        if (i < deEstaVez) continue;
        CambioApartado& p = pendientes_[i];
        p.ficha = c.ficha;
        // Only fields that are set replace earlier ones: level 3, exercise 4 followed by a record
        // with exercise 5 alone gives level 3, exercise 5.
        if (c.cambios.Nivel) p.cambios.Nivel = c.cambios.Nivel;
        if (c.cambios.Ejercicio) p.cambios.Ejercicio = c.cambios.Ejercicio;
        if (c.cambios.Prueba) p.cambios.Prueba = c.cambios.Prueba;
        // The step is now spread over several records; the next `Grabar` replaces them with one.
        archivados_[i].alDia = false;
    }
    if (carga.apartado.isEmpty()) return leido ? Resultado<void>() : Fallo{NoLeido(ruta_, error)};

    // Counts students, not records: two records joined into one step count once.
    const int n = int(std::count_if(archivados_.cbegin(), archivados_.cend(),
                                    [](const EnArchivo& a) { return !a.registros.isEmpty(); }));
    QString texto =
        QStringLiteral("El archivo «%1», con los progresos que faltaban por guardar en la lista de alumnos, estaba "
                       "dañado. Se ha guardado aparte sin cambiarlo, como «%2», ")
            .arg(QDir::toNativeSeparators(ruta_), QDir::toNativeSeparators(carga.apartado));
    texto += n == 0   ? QStringLiteral("y no se ha podido leer ningún progreso de él.")
             : n == 1 ? QStringLiteral("y el progreso que se ha podido leer se guardará en la lista de alumnos.")
                      : QStringLiteral("y los progresos de %1 alumnos que se han podido leer se guardarán en la "
                                       "lista de alumnos.")
                            .arg(n);
    if (!leido) texto += QLatin1Char(' ') + error;
    // A failure is returned even when steps were recovered, so the caller must still look at
    // `Pendientes`.
    return Fallo{texto + QStringLiteral(" Avisa a tu profesor o profesora.")};
}

Resultado<void> ProgresoApartado::Apartar(const CambioApartado& cambio) {
    bool unido = false;
    for (qsizetype i = 0; i < pendientes_.size(); ++i) {
        CambioApartado& p = pendientes_[i];
        if (p.orden != cambio.orden) continue;
        p.ficha = cambio.ficha;
        if (cambio.cambios.Nivel) p.cambios.Nivel = cambio.cambios.Nivel;
        if (cambio.cambios.Ejercicio) p.cambios.Ejercicio = cambio.cambios.Ejercicio;
        if (cambio.cambios.Prueba) p.cambios.Prueba = cambio.cambios.Prueba;
        // The old record ids stay listed, because `Grabar` needs them to retire those records.
        archivados_[i].alDia = false;
        unido = true;
    }
    if (!unido) {
        pendientes_.append(cambio);
        archivados_.append(EnArchivo{});
    }
    return Grabar();
}

Resultado<void> ProgresoApartado::Quitar(int orden) {
    QStringList quitar;
    // Goes backwards so that a removal does not shift the indexes still to be visited. Both lists
    // lose the same index, or steps and records would no longer match.
    for (qsizetype i = pendientes_.size() - 1; i >= 0; --i) {
        if (pendientes_[i].orden != orden) continue;
        quitar += archivados_[i].registros;
        pendientes_.removeAt(i);
        archivados_.removeAt(i);
    }
    if (quitar.isEmpty()) {
        // No record has to be retired, so the file is left alone. The step removed may have been
        // the last one missing from the file, hence the flag is worked out again.
        soloEnMemoria_ = std::any_of(archivados_.cbegin(), archivados_.cend(), [](const EnArchivo& a) { return !a.alDia; });
        return {};
    }
    return Grabar(quitar);
}

Resultado<void> ProgresoApartado::Grabar(const QStringList& quitar) {
    QList<ArchivoCola::Registro> nuevos;
    QList<qsizetype> cuales;
    QStringList viejos = quitar;
    for (qsizetype i = 0; i < pendientes_.size(); ++i) {
        if (archivados_[i].alDia) continue;
        // Remembers which entry each new record belongs to: if entries 0 and 2 are out of date,
        // `nuevos[1]` belongs to entry 2.
        cuales.append(i);
        nuevos.append({ArchivoCola::NuevoId(), AJson(pendientes_[i])});
        viejos += archivados_[i].registros;
    }
    // Taken as true until the write succeeds; without a path the return below leaves it so.
    soloEnMemoria_ = !cuales.isEmpty();
    if (ruta_.isEmpty() || (nuevos.isEmpty() && viejos.isEmpty())) return {};
    QString error;
    // On failure the entries stay out of date with their old ids, so a later call tries them again
    // under new ids.
    if (!archivo_.Cambiar(nuevos, viejos, pendientes_.isEmpty(), &error)) return Fallo{error};
    for (qsizetype k = 0; k < cuales.size(); ++k) archivados_[cuales[k]] = EnArchivo{{nuevos[k].id}, true};
    soloEnMemoria_ = false;
    return {};
}
