/*
 * Checks that a compose table loads and, if none does, looks for a UTF-8 one to use instead.
 * Preparar asks libxkbcommon through HayTabla, takes a path from TablaUtf8 only after a failure,
 * exports it and asks again. The functions share no state but the process environment.
 */
#include "platform/Composicion.h"

#include <QFile>
#include <QTextStream>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace composicion {

QByteArray LocaleDeComposicion() {
    // The first variable that is not empty wins, so LC_ALL set to nothing counts as unset and
    // LC_CTYPE is tried next.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray valor = qgetenv(variable);
        if (!valor.isEmpty()) return valor;
    }
    return QByteArrayLiteral("C");
}

bool HayTabla() {
    xkb_context* contexto = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    if (!contexto) return false;
    xkb_context_set_log_level(contexto, XKB_LOG_LEVEL_CRITICAL);  // a table that fails to parse is an answer here
    xkb_compose_table* tabla =
        xkb_compose_table_new_from_locale(contexto, LocaleDeComposicion().constData(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    const bool hay = tabla != nullptr;
    xkb_compose_table_unref(tabla);
    xkb_context_unref(contexto);
    return hay;
}

QString TablaUtf8() {
    QString carpeta = qEnvironmentVariable("XLOCALEDIR");
    if (carpeta.isEmpty()) carpeta = QStringLiteral("/usr/share/X11/locale");
    // compose.dir maps locale names to table files: "en_US.UTF-8/Compose  C.UTF-8".
    QFile indice(carpeta + QStringLiteral("/compose.dir"));
    if (!indice.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream entrada(&indice);
    QString linea;
    while (entrada.readLineInto(&linea)) {
        const QStringList campos = linea.simplified().split(u' ');
        if (campos.size() < 2 || campos[0].startsWith(u'#')) continue;
        QString nombre = campos[1];
        if (nombre.endsWith(u':')) nombre.chop(1);
        if (nombre == QStringLiteral("C.UTF-8") || nombre == QStringLiteral("en_US.UTF-8")) {
            const QString archivo = carpeta + u'/' + campos[0];
            // An entry whose table is missing does not end the search; a later line may name one
            // that exists.
            if (QFile::exists(archivo)) return archivo;
        }
    }
    return {};
}

bool Preparar() {
    if (HayTabla()) return true;
    const QString archivo = TablaUtf8();
    if (archivo.isEmpty()) return false;
    // The library prefers this variable to the locale's own table, so the second HayTabla tests
    // this very file.
    qputenv("XCOMPOSEFILE", QFile::encodeName(archivo));
    return HayTabla();
}

}  // namespace composicion
