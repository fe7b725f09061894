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
    bool conCarpeta = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        const qsizetype igual = argumento.startsWith(QLatin1String("--")) ? argumento.indexOf(u'=') : -1;
        const QString nombre = igual < 0 ? argumento : argumento.left(igual);
        if (nombre == QLatin1String("--carpeta")) {
            if (conCarpeta) return Error(QStringLiteral("la opción «--carpeta» aparece más de una vez."));
            QString valor;
            if (igual >= 0)
                valor = argumento.mid(igual + 1);
            else if (i + 1 < argumentos.size())
                valor = argumentos[++i];
            if (valor.isEmpty()) return Error(QStringLiteral("falta la carpeta después de «--carpeta»."));
            orden.carpeta = valor;
            conCarpeta = true;
        } else if (igual >= 0 && (nombre == QLatin1String("--help") || nombre == QLatin1String("--version"))) {
            return Error(QStringLiteral("la opción %1 no lleva ningún valor.").arg(Comillas(nombre)));
        } else if (argumento == QLatin1String("-h") || argumento == QLatin1String("--help")) {
            orden.accion = LineaOrdenes::Accion::Ayuda;
        } else if (argumento == QLatin1String("-v") || argumento == QLatin1String("--version")) {
            if (orden.accion != LineaOrdenes::Accion::Ayuda) orden.accion = LineaOrdenes::Accion::Version;
        } else if (argumento.startsWith(u'-') && argumento.size() > 1) {
            return Error(QStringLiteral("la opción %1 no existe.").arg(Comillas(nombre)));
        } else {
            return Error(QStringLiteral("no se esperaba %1; para trabajar en esa carpeta escribe "
                                        "«--carpeta %2».")
                             .arg(Comillas(argumento), argumento));
        }
    }
    return orden;
}

QString TextoAyuda(const QString& carpeta, const QString& sonidos) {
    return QStringLiteral(
               "Uso: Pulsaria2 [--carpeta CARPETA]\n"
               "\n"
               "Curso de Mecanografía Pulsaria 2.0.\n"
               "\n"
               "Opciones:\n"
               "  --carpeta CARPETA  Trabaja con los alumnos y los ejercicios archivados de\n"
               "                     CARPETA, que se crea si no existe.\n"
               "  -h, --help         Muestra esta ayuda y termina.\n"
               "  -v, --version      Muestra la versión y termina.\n"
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
