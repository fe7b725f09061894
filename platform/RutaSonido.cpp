/*
 * Chooses a sound's path by looking at the disk on each call, so a file added to the first folder
 * takes effect at the next lookup. The short form gets its second folder from
 * CarpetaSonidosInstalados, which falls back to a path fixed at build time.
 */
#include "platform/RutaSonido.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString RutaSonido(const QString& carpeta, const QString& instalados, const QString& archivo) {
    const QString propio = QDir(carpeta).filePath(archivo);
    if (QFileInfo(propio).isFile()) return propio;
    const QString instalado = QDir(instalados).filePath(archivo);
    if (!QFileInfo(instalado).isFile())
        qWarning("Pulsaria2: no se encuentra el sonido \"%s\" ni en \"%s\" ni en \"%s\".",
                 qUtf8Printable(archivo), qUtf8Printable(QDir::toNativeSeparators(carpeta)),
                 qUtf8Printable(QDir::toNativeSeparators(instalados)));
    // Returned even when the file is missing, after the warning, so the caller must still handle a
    // failed read.
    return instalado;
}

QString RutaSonido(const QString& carpeta, const QString& archivo) {
    return RutaSonido(carpeta, CarpetaSonidosInstalados(), archivo);
}

QString CarpetaSonidosInstalados() {
    // Relative to the executable, so that an installation moved as a whole
    // (or staged under DESTDIR) still finds its own sounds.
    if (QCoreApplication::instance()) {
        // applicationDirPath needs an application object, hence the check above.
        const QString junto = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/" PULSARIA_SONIDOS_RELATIVO));
        if (QFileInfo(junto).isDir()) return junto;
    }
    return QStringLiteral(PULSARIA_SONIDOS_ABSOLUTO);
}
