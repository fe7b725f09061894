/*
 * Loads the catalogue into a translator before installing it, so a failed load leaves the
 * application untouched; installing takes no ownership, which stays with the parent.
 */
#include "platform/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool CargarTraduccionesQt(QCoreApplication& aplicacion, const QString& carpeta) {
    const QString donde = carpeta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : carpeta;
    auto* traductor = new QTranslator(&aplicacion);  // lives as long as the application
    if (!traductor->load(QStringLiteral("qtbase_es"), donde)) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}
