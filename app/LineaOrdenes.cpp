#include "app/LineaOrdenes.h"

#include <QDir>

namespace {

LineaOrdenes Error(const QString& texto) {
    LineaOrdenes orden;
    orden.accion = LineaOrdenes::Accion::Error;
    orden.error = texto;
    return orden;
}

QString Comillas(const QString& texto) { return QStringLiteral("«%1»").arg(texto); }

}  // namespace

LineaOrdenes LeerLineaOrdenes(const QStringList& argumentos) {
    LineaOrdenes orden;
    bool conCarpeta = false, conAlumno = false, ayuda = false, version = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        const qsizetype igual = argumento.startsWith(QLatin1String("--")) ? argumento.indexOf(u'=') : -1;
        const QString nombre = igual < 0 ? argumento : argumento.left(igual);
        // An option with a value: "--opcion valor" or "--opcion=valor".
        const auto valor = [&] {
            if (igual >= 0) return argumento.mid(igual + 1);
            if (i + 1 < argumentos.size()) return argumentos[++i];
            return QString();
        };
        if (nombre == QLatin1String("--carpeta")) {
            if (conCarpeta) return Error(QStringLiteral("la opción «--carpeta» aparece más de una vez."));
            orden.carpeta = valor();
            if (orden.carpeta.isEmpty()) return Error(QStringLiteral("falta la carpeta después de «--carpeta»."));
            conCarpeta = true;
        } else if (nombre == QLatin1String("--nueva-contrasena")) {
            if (conAlumno) return Error(QStringLiteral("la opción «--nueva-contrasena» aparece más de una vez."));
            orden.alumno = valor();
            if (orden.alumno.isEmpty())
                return Error(QStringLiteral("falta el número del alumno después de «--nueva-contrasena»."));
            conAlumno = true;
        } else if (igual >= 0 && (nombre == QLatin1String("--help") || nombre == QLatin1String("--version"))) {
            return Error(QStringLiteral("la opción %1 no lleva ningún valor.").arg(Comillas(nombre)));
        } else if (argumento == QLatin1String("-h") || argumento == QLatin1String("--help")) {
            ayuda = true;
        } else if (argumento == QLatin1String("-v") || argumento == QLatin1String("--version")) {
            version = true;
        } else if (argumento.startsWith(u'-') && argumento.size() > 1) {
            return Error(QStringLiteral("la opción %1 no existe.").arg(Comillas(nombre)));
        } else {
            return Error(QStringLiteral("no se esperaba %1; para trabajar en esa carpeta escribe "
                                        "«--carpeta %2».")
                             .arg(Comillas(argumento), argumento));
        }
    }
    // Help wins over the version, and both over what would change anything.
    if (ayuda) orden.accion = LineaOrdenes::Accion::Ayuda;
    else if (version) orden.accion = LineaOrdenes::Accion::Version;
    else if (conAlumno) orden.accion = LineaOrdenes::Accion::NuevaContrasena;
    return orden;
}

QString TextoAyuda(const QString& carpeta, const QString& sonidos) {
    return QStringLiteral(
               "Uso: Pulsaria2 [--carpeta CARPETA]\n"
               "     Pulsaria2 [--carpeta CARPETA] --nueva-contrasena N\n"
               "\n"
               "Curso de Mecanografía Pulsaria 2.0.\n"
               "\n"
               "Opciones:\n"
               "  --carpeta CARPETA     Trabaja con los alumnos y los ejercicios archivados de\n"
               "                        CARPETA, que se crea si no existe.\n"
               "  --nueva-contrasena N  Pone una contraseña nueva al alumno número N de la\n"
               "                        carpeta de trabajo (la pide en el terminal) y termina.\n"
               "  -h, --help            Muestra esta ayuda y termina.\n"
               "  -v, --version         Muestra la versión y termina.\n"
               "\n"
               "Sin --carpeta se usa la carpeta que indique la variable de entorno\n"
               "PULSARIA2_CARPETA y, si no está definida, la común del equipo.\n"
               "\n"
               "Carpeta de trabajo: %1\n"
               "Sonidos: %2\n"
               "(un archivo .wav de la carpeta de trabajo sustituye al del mismo nombre)\n")
        .arg(QDir::toNativeSeparators(carpeta), QDir::toNativeSeparators(sonidos));
}

QString TextoVersion() {
    return QStringLiteral("Pulsaria2 " PULSARIA_VERSION "\nCurso de Mecanografía Pulsaria 2.0\n");
}

QString TextoError(const QString& error) {
    return QStringLiteral("Pulsaria2: %1\nEscribe «Pulsaria2 --help» para ver las opciones.\n").arg(error);
}
