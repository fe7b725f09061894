/*
 * Decides where the results history is kept by reading one INI file into an AjustesHistorial, and
 * turns the server settings into a password, a description and libpq options. Elegir picks the
 * file and Leer reads it, checking each restricted value before it can reach a connection string.
 * A problem does not throw: the returned settings carry a text in error, and may already hold some
 * of the values read. So a caller has to look at error before it acts on EnServidor.
 */
#include "history/AjustesHistorial.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <sys/stat.h>

namespace {

// Takes the settings by value, so whatever was read before the fault goes back with the message. A
// wrong port, for example, returns with destino already set to PostgreSQL.
AjustesHistorial ConError(AjustesHistorial a, const QString& texto) {
    a.error = QStringLiteral("El archivo de ajustes del historial (%1) no vale: %2").arg(a.origen, texto);
    return a;
}

}  // namespace

AjustesHistorial AjustesHistorial::Elegir(const QString& indicado) {
    if (!indicado.isEmpty()) return Leer(indicado, true);
    // An environment variable that is set but empty counts as unset, and the system file is tried
    // next. A file named here has to exist, just like one named on the command line.
    if (const QString variable = qEnvironmentVariable(kVariable.toLatin1().constData()); !variable.isEmpty())
        return Leer(variable, true);
    return Leer(kRutaSistema, false);
}

AjustesHistorial AjustesHistorial::Leer(const QString& ruta, bool obligatorio) {
    AjustesHistorial a;
    a.origen = ruta;
    const QFileInfo info(ruta);
    if (!info.exists()) {
        if (obligatorio) return ConError(a, QStringLiteral("no existe."));
        // An empty origen tells the default apart from a file that was read and chose the folder.
        a.origen.clear();
        return a;
    }
    if (!info.isReadable()) return ConError(a, QStringLiteral("no se puede leer."));
    QSettings ini(ruta, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return ConError(a, QStringLiteral("no se entiende."));
    ini.beginGroup(QStringLiteral("historial"));
    const QString destino = ini.value(QStringLiteral("destino")).toString().trimmed().toLower();
    // With the folder as destination the rest of the group is not looked at, so a bad port or ssl
    // value left there does no harm.
    if (destino.isEmpty() || destino == QLatin1String("carpeta")) return a;
    if (destino != QLatin1String("postgresql"))
        return ConError(a, QStringLiteral("«destino» es «carpeta» o «postgresql», no «%1».").arg(destino));
    a.destino = Destino::PostgreSQL;
    a.servidor = ini.value(QStringLiteral("servidor")).toString().trimmed();
    a.base = ini.value(QStringLiteral("base")).toString().trimmed();
    a.usuario = ini.value(QStringLiteral("usuario")).toString().trimmed();
    a.archivoContrasena = ini.value(QStringLiteral("archivo_contrasena")).toString().trimmed();
    a.aula = ini.value(QStringLiteral("aula")).toString().trimmed();
    a.certificadoRaiz = ini.value(QStringLiteral("certificado_raiz")).toString().trimmed();
    // Goes into libpq's options as it is: a plain absolute path only.
    static const QRegularExpression kRutaLlana(QStringLiteral("^/[^\\s'\"\\\\;=]*$"));
    // The options are one string split at semicolons, so a path such as "/etc/a;sslmode=disable"
    // would add an option of its own. Such a path is refused here, because OpcionesConexion
    // appends the value without quoting it.
    if (!a.certificadoRaiz.isEmpty() && !kRutaLlana.match(a.certificadoRaiz).hasMatch())
        return ConError(a, QStringLiteral("«certificado_raiz» es una ruta absoluta sin espacios, comillas, «;» ni «=»."));
    if (ini.contains(QStringLiteral("contrasena")))
        return ConError(a, QStringLiteral("la contraseña no se escribe en él, sino en su propio archivo "
                                          "(«archivo_contrasena»)."));
    bool numero = true;
    const QString puerto = ini.value(QStringLiteral("puerto")).toString().trimmed();
    // An empty value keeps the default 5432. "abc" clears numero, while "70000" converts well and
    // is stopped by the range check below.
    if (!puerto.isEmpty()) a.puerto = puerto.toInt(&numero);
    if (!numero || a.puerto < 1 || a.puerto > 65535)
        return ConError(a, QStringLiteral("«puerto» es un número del 1 al 65535."));
    if (a.base.isEmpty()) return ConError(a, QStringLiteral("falta «base», el nombre de la base de datos."));
    const QString ssl = ini.value(QStringLiteral("ssl")).toString().trimmed().toLower();
    static const QStringList kModos = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                       QStringLiteral("require"), QStringLiteral("verify-ca"),
                                       QStringLiteral("verify-full")};
    if (!ssl.isEmpty()) {
        // The value goes into the connection options unquoted, so only these exact words pass. An
        // absent key keeps "prefer".
        if (!kModos.contains(ssl))
            return ConError(a, QStringLiteral("«ssl» es uno de estos: %1.").arg(kModos.join(QStringLiteral(", "))));
        a.ssl = ssl;
    }
    return a;
}

// Reads the first line of the password file at each call and keeps no copy in the settings. The
// result is a Fallo when the file is missing, is not a regular file, is open to other accounts or
// cannot be opened.
Resultado<QString> AjustesHistorial::Contrasena() const {
    if (archivoContrasena.isEmpty()) return QString();
    struct stat datos {};
    if (::stat(QFile::encodeName(archivoContrasena).constData(), &datos) != 0 || !S_ISREG(datos.st_mode))
        return Fallo{QStringLiteral("No se encuentra el archivo de la contraseña del historial (%1).")
                         .arg(archivoContrasena)};
    // Only the permissions for others are tested, so that a group can share the file: mode 0640
    // passes, and 0644 is refused because 0644 & 0006 is 4.
    if (datos.st_mode & (S_IROTH | S_IWOTH))
        return Fallo{QStringLiteral("El archivo de la contraseña del historial (%1) lo pueden leer todas las cuentas "
                                    "del equipo; no se usa hasta que quien administra los equipos le quite ese permiso "
                                    "(chmod o-rwx).")
                         .arg(archivoContrasena)};
    QFile f(archivoContrasena);
    if (!f.open(QIODevice::ReadOnly))
        return Fallo{QStringLiteral("No se puede leer el archivo de la contraseña del historial (%1); esta cuenta "
                                    "tiene que estar en su grupo.")
                         .arg(archivoContrasena)};
    // Just the line ending is cut, "\n" or "\r\n" alike. Spaces stay, since they may belong to the
    // password.
    QByteArray linea = f.readLine(4096);
    while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
    return QString::fromUtf8(linea);
}

QString AjustesHistorial::Descripcion() const {
    // An empty server name means the local socket, where a port would tell the reader nothing, so
    // "local" stands alone. Otherwise the text reads like "servidor bd.lan:5432, base pulsaria2".
    return QStringLiteral("servidor %1, base %2")
        .arg(servidor.isEmpty() ? QStringLiteral("local") : QStringLiteral("%1:%2").arg(servidor).arg(puerto), base);
}

// connect_timeout and the keepalive times are in seconds, tcp_user_timeout in milliseconds. On an
// idle connection the first probe goes out after 5 seconds and the next 2 seconds later, and two
// without an answer end it.
QString AjustesHistorial::OpcionesConexion() const {
    // A server away must not hold the window long: a short wait to connect,
    // and a connection whose network went quiet is given up in seconds. Every
    // value here is checked when the file is read.
    QString opciones = QStringLiteral("connect_timeout=3;sslmode=%1;application_name=Pulsaria2;keepalives=1;"
                                      "keepalives_idle=5;keepalives_interval=2;keepalives_count=2;tcp_user_timeout=8000")
                           .arg(ssl);
    if (!certificadoRaiz.isEmpty()) opciones += QStringLiteral(";sslrootcert=") + certificadoRaiz;
    return opciones;
}
