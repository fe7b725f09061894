#include "registry/CerrojoCarpeta.h"

#include <QDir>

CerrojoCarpeta::CerrojoCarpeta(const QString& carpeta, std::chrono::milliseconds espera)
    : cerrojo_(QDir(carpeta).filePath(QString::fromLatin1(kArchivo))) {
    cerrojo_.setStaleLockTime(static_cast<int>(kVigencia.count()));
    if (cerrojo_.tryLock(static_cast<int>(espera.count()))) return;
    const QString ruta = QDir::toNativeSeparators(QDir(carpeta).filePath(QString::fromLatin1(kArchivo)));
    switch (cerrojo_.error()) {
    case QLockFile::LockFailedError:
        error_ = QStringLiteral("Otra copia del programa está grabando en la carpeta de trabajo \"%1\" y no ha "
                                "terminado. No se ha grabado nada; vuelve a intentarlo dentro de un momento.")
                     .arg(QDir::toNativeSeparators(carpeta));
        break;
    case QLockFile::PermissionError:
        error_ = QStringLiteral("No se puede grabar en la carpeta de trabajo \"%1\": este usuario no tiene permiso "
                                "para escribir en ella. No se ha grabado nada.")
                     .arg(QDir::toNativeSeparators(carpeta));
        break;
    default:
        error_ = QStringLiteral("No se puede crear el archivo \"%1\", que evita que dos copias del programa graben "
                                "a la vez. Comprueba que el disco no esté lleno ni protegido contra escritura. "
                                "No se ha grabado nada.")
                     .arg(ruta);
        break;
    }
}
