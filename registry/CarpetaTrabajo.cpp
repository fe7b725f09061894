#include "registry/CarpetaTrabajo.h"

#include "platform/EscrituraSegura.h"
#include "registry/CerrojoCarpeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CarpetaTrabajo {

QString Comun() { return QStringLiteral(PULSARIA_CARPETA_COMUN); }

QString Elegir(const QString& opcion, const QString& entorno, const QString& actual) {
    const QString elegida = !opcion.isEmpty() ? opcion : !entorno.isEmpty() ? entorno : Comun();
    return QDir::cleanPath(QDir(actual).absoluteFilePath(elegida));
}

Resultado<void> Preparar(const QString& carpeta) {
    const QString nombre = QDir::toNativeSeparators(carpeta);
    const QFileInfo info(carpeta);
    if (info.exists() && !info.isDir())
        return Fallo{QStringLiteral("\"%1\" no es una carpeta: no puede ser la carpeta de trabajo.").arg(nombre)};
    if (!info.exists() && !QDir().mkpath(carpeta))
        return Fallo{QStringLiteral("No se puede crear la carpeta de trabajo \"%1\". Indica otra con la opción "
                                    "--carpeta o pide a quien administra los equipos que la cree.")
                         .arg(nombre)};

    const CerrojoCarpeta cerrojo(carpeta, "arranque");
    if (!cerrojo) {
        if (!cerrojo.SinPermiso()) return Fallo{cerrojo.Error()};
        return Fallo{cerrojo.Error() + QStringLiteral(" Si es la carpeta común del equipo, pide al administrador que "
                                                      "añada esta cuenta al grupo \"users\".")};
    }

    // Every replacement of these files runs under the lock held here, so any
    // temporary file of theirs is what a copy stopped in mid-change left.
    const QDir dir(carpeta);
    for (const char* nombre : {"Lista.rnd", "Ultimo.dat", "Claves.rnd", "Listap.rnd", "Ultimop.dat"})
        EscrituraSegura::BorrarTemporales(dir.filePath(QString::fromLatin1(nombre)));

    // The archive's count is part of a new folder. A missing count beside an
    // archive that holds lines is left alone for the archive to report.
    const QFileInfo ultimop(dir.filePath(QStringLiteral("Ultimop.dat")));
    const QFileInfo listap(dir.filePath(QStringLiteral("Listap.rnd")));
    if (ultimop.exists() || (listap.exists() && listap.size() > 0)) return {};
    if (!EscrituraSegura::Reemplazar(ultimop.filePath(), QByteArrayLiteral(" 0 \r\n"), nullptr))
        return Fallo{QStringLiteral("No se puede crear el archivo \"%1\" en la carpeta de trabajo. Comprueba que el "
                                    "disco no esté lleno ni protegido contra escritura.")
                         .arg(QDir::toNativeSeparators(ultimop.filePath()))};
    return {};
}

}  // namespace CarpetaTrabajo
