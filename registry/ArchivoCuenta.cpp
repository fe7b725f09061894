/*
 * Keeps JSON lists in files under the account's data folder. RutaPara gives the path that Leer and
 * Grabar work on, and nothing is remembered between calls. No file and an empty list mean the
 * same: Grabar deletes the file for an empty list, and Leer answers a missing one with an empty
 * list.
 */
#include "registry/ArchivoCuenta.h"

#include "platform/EscrituraSegura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace ArchivoCuenta {

QString RutaPara(const QString& prefijo, const QString& carpeta) {
    // The path is made absolute first, so a relative and a full name of one folder give the same
    // hash. Links are not resolved: a folder reached through a link gets another file.
    const QByteArray huella =
        QCryptographicHash::hash(QFile::encodeName(QDir(carpeta).absolutePath()), QCryptographicHash::Sha256).toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("%1-%2.json").arg(prefijo, QString::fromLatin1(huella.left(16))));
}

Resultado<QJsonArray> Leer(const QString& ruta, qint64 maximo, const QString& contenido) {
    using EscrituraSegura::Lectura;
    QByteArray datos;
    const Lectura lectura = EscrituraSegura::LeerEntero(ruta, maximo, &datos);
    if (lectura == Lectura::Falta) return QJsonArray();
    if (lectura != Lectura::Leido) return Fallo{EscrituraSegura::ExplicarLectura(lectura, ruta)};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    // An empty file also ends here, as it holds no array.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return Fallo{QStringLiteral("El archivo \"%1\", con %2, está dañado; no se ha modificado.")
                         .arg(QDir::toNativeSeparators(ruta), contenido)};
    return doc.array();
}

Resultado<void> Grabar(const QString& ruta, const QJsonArray& lista) {
    QString error;
    if (lista.isEmpty()) {
        // remove() also fails when there is no file, so saving an empty list twice still succeeds.
        if (QFile::remove(ruta) || !QFile::exists(ruta)) return {};
        return Fallo{QStringLiteral("No se puede borrar el archivo \"%1\".").arg(QDir::toNativeSeparators(ruta))};
    }
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    if (EscrituraSegura::Reemplazar(ruta, QJsonDocument(lista).toJson(QJsonDocument::Compact), &error,
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    return Fallo{error};
}

}  // namespace ArchivoCuenta
