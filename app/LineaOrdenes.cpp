/*
 * Turns the program's arguments into a LineaOrdenes and holds the texts for help, version and
 * errors. QCommandLineParser splits the arguments; what it rejects is explained in Spanish by
 * ExplicarFallo, and what it accepts still passes checks for repeated options, empty values, loose
 * words and tasks that exclude one another. The first problem found ends the reading with
 * Accion::Error. Nothing is printed or opened here: the caller acts on the result and prints the
 * texts.
 */
#include "app/LineaOrdenes.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// Starts from a fresh LineaOrdenes, so values read before the problem, such as carpeta, are
// dropped and the caller sees them as absent.
LineaOrdenes Error(const QString& texto) {
    LineaOrdenes orden;
    orden.accion = LineaOrdenes::Accion::Error;
    orden.error = texto;
    return orden;
}

QString Comillas(const QString& texto) { return QStringLiteral("«%1»").arg(texto); }

// The option as written: its dashes and name, without a value after "=".
QString NombreEscrito(const QString& argumento) {
    // Cuts at the first "=": "--carpeta=a=b" gives "--carpeta", and an argument without "=" comes
    // back whole.
    const qsizetype igual = argumento.indexOf(u'=');
    return igual < 0 ? argumento : argumento.left(igual);
}

// Removes the leading dashes, however many: "--con-voz" and "-con-voz" both give "con-voz", the
// form in which the parser reports names. A text made of dashes alone gives an empty string.
QString SinGuiones(const QString& nombre) {
    qsizetype i = 0;
    while (i < nombre.size() && nombre.at(i) == u'-') ++i;
    return nombre.mid(i);
}

// The parser's own errors are English sentences: each is told again in
// Spanish from what was written. Empty for a missing value, which the caller
// tells with the option's own words.
QString ExplicarFallo(const QCommandLineParser& lector, const QStringList& argumentos,
                      const QStringList& conValor) {
    // Unknown options are looked for first. The parser gives their names without dashes, so the
    // arguments are searched for the one that matches, to quote it as it was typed: "-carpetas=x"
    // is told as «-carpetas».
    if (const QStringList desconocidas = lector.unknownOptionNames(); !desconocidas.isEmpty()) {
        for (const QString& argumento : argumentos)
            if (argumento.startsWith(u'-') && SinGuiones(NombreEscrito(argumento)) == desconocidas.first())
                return QStringLiteral("la opción %1 no existe.").arg(Comillas(NombreEscrito(argumento)));
        // Reached when no argument matches the reported name; two dashes are then put before it.
        return QStringLiteral("la opción %1 no existe.").arg(Comillas(QStringLiteral("--") + desconocidas.first()));
    }
    // An option that takes no value was given one: "--con-voz=si" is cut to "con-voz", which is
    // not in conValor, and the message names «--con-voz».
    for (const QString& argumento : argumentos)
        if (argumento.startsWith(u'-') && argumento.contains(u'=') &&
            !conValor.contains(SinGuiones(NombreEscrito(argumento))))
            return QStringLiteral("la opción %1 no lleva ningún valor.").arg(Comillas(NombreEscrito(argumento)));
    // A value can be missing only at the end of the line, because an option without "=" takes the
    // next argument as its value. So the last argument is the one looked at.
    if (!argumentos.isEmpty() && conValor.contains(SinGuiones(argumentos.last()))) return {};
    return QStringLiteral("la línea de órdenes no se entiende.");
}

// Here opcion comes without dashes and que carries its article: "carpeta" and "la carpeta" give
// "falta la carpeta después de «--carpeta»."
QString FaltaValor(const QString& opcion, const QString& que) {
    return QStringLiteral("falta %1 después de %2.").arg(que, Comillas(QStringLiteral("--") + opcion));
}

}  // namespace

LineaOrdenes LeerLineaOrdenes(const QStringList& argumentos) {
    QCommandLineParser lector;
    // "-carpeta" is not "-c -a -r ...": a word after one dash is one option.
    lector.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The third argument, the value's name, is what makes an option take a value; those built from
    // a name alone are plain switches. A new option with a value must also be added to the list
    // given to ExplicarFallo below, or a failed line could be explained wrongly.
    const QCommandLineOption carpeta(QStringLiteral("carpeta"), QString(), QStringLiteral("CARPETA"));
    const QCommandLineOption nuevaContrasena(QStringLiteral("nueva-contrasena"), QString(), QStringLiteral("N"));
    const QCommandLineOption contrasenaProfesor(QStringLiteral("contrasena-profesor"));
    const QCommandLineOption historial(QStringLiteral("historial"), QString(), QStringLiteral("ARCHIVO"));
    const QCommandLineOption copiarHistorial(QStringLiteral("copiar-historial"));
    const QCommandLineOption conVoz(QStringLiteral("con-voz"));
    // Declared as ordinary options: parse() neither prints nor exits for them, so the choice of
    // action below decides what they do.
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    lector.addOptions({carpeta, nuevaContrasena, contrasenaProfesor, historial, copiarHistorial, conVoz, ayuda, version});

    // The parser expects the program's name first.
    if (!lector.parse(QStringList{QStringLiteral("Pulsaria2")} + argumentos)) {
        const QString explicacion =
            ExplicarFallo(lector, argumentos, {QStringLiteral("carpeta"), QStringLiteral("nueva-contrasena"),
                                              QStringLiteral("historial")});
        // An empty explanation means a missing value. Reading goes on, because the parser has
        // already noted the option as set with an empty value, and the checks below name what is
        // missing.
        if (!explicacion.isEmpty()) return Error(explicacion);
    }
    // optionNames() repeats a name as often as it was found. This runs before the values are read,
    // so "--carpeta a --carpeta" is told as a repeated option and not as a missing folder.
    // --con-voz, help and version are left out, as repeating them changes nothing.
    for (const QCommandLineOption* opcion : {&carpeta, &nuevaContrasena, &contrasenaProfesor, &historial, &copiarHistorial})
        if (lector.optionNames().count(opcion->names().first()) > 1)
            return Error(QStringLiteral("la opción %1 aparece más de una vez.")
                             .arg(Comillas(QStringLiteral("--") + opcion->names().first())));

    LineaOrdenes orden;
    orden.conVoz = lector.isSet(conVoz);
    // In the result an empty string stands for an absent option, so an option given with an empty
    // value, as in "--carpeta=", has to be refused here. The same holds for the two values that
    // follow.
    if (lector.isSet(carpeta)) {
        orden.carpeta = lector.value(carpeta);
        if (orden.carpeta.isEmpty()) return Error(FaltaValor(QStringLiteral("carpeta"), QStringLiteral("la carpeta")));
    }
    if (lector.isSet(nuevaContrasena)) {
        // Kept as text; NuevaContrasena checks later that it is a number and within the range of
        // the folder's students.
        orden.alumno = lector.value(nuevaContrasena);
        if (orden.alumno.isEmpty())
            return Error(FaltaValor(QStringLiteral("nueva-contrasena"), QStringLiteral("el número del alumno")));
    }
    if (lector.isSet(historial)) {
        orden.historial = lector.value(historial);
        if (orden.historial.isEmpty())
            return Error(FaltaValor(QStringLiteral("historial"), QStringLiteral("el archivo de ajustes del historial")));
    }
    // A bare word such as "clase" would otherwise be ignored and the program would work in another
    // folder. The message shows how to name it with --carpeta.
    if (const QStringList sueltos = lector.positionalArguments(); !sueltos.isEmpty())
        return Error(QStringLiteral("no se esperaba %1; para trabajar en esa carpeta escribe «--carpeta %2».")
                         .arg(Comillas(sueltos.first()), sueltos.first()));
    // These conflicts are checked before help and version are considered, so a line that joins two
    // tasks is an error even with --help.
    if (lector.isSet(nuevaContrasena) && lector.isSet(contrasenaProfesor))
        return Error(QStringLiteral("«--nueva-contrasena» y «--contrasena-profesor» no van juntas."));
    if (lector.isSet(copiarHistorial) && (lector.isSet(nuevaContrasena) || lector.isSet(contrasenaProfesor)))
        return Error(QStringLiteral("«--copiar-historial» va sola, sin otra tarea."));

    // Help wins over the version, and both over what would change anything.
    if (lector.isSet(ayuda)) orden.accion = LineaOrdenes::Accion::Ayuda;
    else if (lector.isSet(version)) orden.accion = LineaOrdenes::Accion::Version;
    else if (lector.isSet(nuevaContrasena)) orden.accion = LineaOrdenes::Accion::NuevaContrasena;
    else if (lector.isSet(contrasenaProfesor)) orden.accion = LineaOrdenes::Accion::ContrasenaProfesor;
    else if (lector.isSet(copiarHistorial)) orden.accion = LineaOrdenes::Accion::CopiarHistorial;
    // With no task, help or version option, accion keeps its initial value, Empezar.
    return orden;
}

// Both folders go in through a single arg call, so a "%2" inside the first path is not taken for
// the marker of the second.
QString TextoAyuda(const QString& carpeta, const QString& sonidos) {
    return QStringLiteral(
               "Uso: Pulsaria2 [--carpeta CARPETA] [--con-voz]\n"
               "     Pulsaria2 [--carpeta CARPETA] --nueva-contrasena N\n"
               "     Pulsaria2 [--carpeta CARPETA] --contrasena-profesor\n"
               "     Pulsaria2 [--carpeta CARPETA] [--historial ARCHIVO] --copiar-historial\n"
               "\n"
               "Curso de Mecanografía Pulsaria 2.0.\n"
               "\n"
               "Opciones:\n"
               "  --carpeta CARPETA      Trabaja con los alumnos y los ejercicios archivados de\n"
               "                         CARPETA, que se crea si no existe.\n"
               "  --nueva-contrasena N   Pone una contraseña nueva al alumno número N de la\n"
               "                         carpeta de trabajo (la pide en el terminal) y termina.\n"
               "  --contrasena-profesor  Pone la contraseña del profesorado, que abre el resumen\n"
               "                         de la clase (la pide dos veces en el terminal) y\n"
               "                         termina.\n"
               "  --historial ARCHIVO    Lee del ARCHIVO dónde se guarda el historial de\n"
               "                         resultados, en lugar de /etc/pulsaria2/historial.conf.\n"
               "  --copiar-historial     Copia el historial de la carpeta de trabajo\n"
               "                         (Historial.db) al servidor del centro y termina; lo ya\n"
               "                         copiado no se repite.\n"
               "  --con-voz              Empieza con la voz del curso, que lee en voz alta lo que\n"
               "                         pasa en las ventanas (queda elegida para esta cuenta).\n"
               "                         Control+Alt+V la enciende y la apaga en cualquier ventana.\n"
               "  -h, --help             Muestra esta ayuda y termina.\n"
               "  -v, --version          Muestra la versión y termina.\n"
               "\n"
               "Sin --carpeta se usa la carpeta que indique la variable de entorno\n"
               "PULSARIA2_CARPETA y, si no está definida, la común del equipo.\n"
               "\n"
               "Carpeta de trabajo: %1\n"
               "Sonidos: %2\n"
               "(un archivo .wav de la carpeta de trabajo sustituye al del mismo nombre)\n")
        .arg(QDir::toNativeSeparators(carpeta), QDir::toNativeSeparators(sonidos));
}

// PULSARIA_VERSION is joined to its neighbours by the compiler, so it must be defined as a string
// literal.
QString TextoVersion() {
    return QStringLiteral("Pulsaria2 " PULSARIA_VERSION "\nCurso de Mecanografía Pulsaria 2.0\n");
}

// The text follows "Pulsaria2: ", which is why the messages built above start in lower case and
// end with a full stop.
QString TextoError(const QString& error) {
    return QStringLiteral("Pulsaria2: %1\nEscribe «Pulsaria2 --help» para ver las opciones.\n").arg(error);
}
