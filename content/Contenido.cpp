/*
 * Turns three embedded text files into constant tables and hands out their strings by 1-based
 * number. Each table is loaded by the first call that needs it and then kept, so a defect in a
 * file appears only when its table is first asked for. LeerArchivo removes comments and empty
 * lines but keeps the file's line numbers, and each loader checks the order and shape of what is
 * left, stopping the program at the first mismatch. The messages also use the model lines, so
 * loading them loads that table too. The references returned stay valid because the tables are
 * static and constant.
 */
#include "content/Contenido.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <array>

namespace {

// Together with kEjercicios this demands exactly 30 * 3 = 90 model lines; changing either means
// changing the content files as well.
constexpr int kNiveles = 30;
constexpr int kEjercicios = 3;
// Lines stored in the file for each message; the loader puts a ninth in front of them.
constexpr int kLineasMensaje = 8;

// One line of a content file with its 1-based number, for error messages.
struct Linea {
    int numero = 0;
    QString texto;
};

// The content files are built in: a defect in one is a defect of the build,
// so it stops the program at once with the file and line to correct.
[[noreturn]] void Defecto(const QString& archivo, int linea, const QString& motivo) {
    if (linea > 0)
        qFatal("Contenido dañado: %s, línea %d: %s", qUtf8Printable(archivo), linea,
               qUtf8Printable(motivo));
    qFatal("Contenido dañado: %s: %s", qUtf8Printable(archivo), qUtf8Printable(motivo));
}

// The meaningful lines of an embedded file: decoded as strict UTF-8, without
// comments ('#' first) and empty lines; CR LF endings are accepted too.
QList<Linea> LeerArchivo(const QString& archivo) {
    QFile f(QStringLiteral(":/contenido/") + archivo);
    if (!f.open(QIODevice::ReadOnly)) Defecto(archivo, 0, QStringLiteral("no se puede abrir"));
    // Splitting the bytes before decoding works because 0x0A never occurs inside a multi-byte
    // UTF-8 character, and it lets an encoding error name its line.
    const QList<QByteArray> partes = f.readAll().split('\n');

    QList<Linea> lineas;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        // A new decoder for each line, so no state passes from one line to the next.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString texto = utf8.decode(partes[i]);
        if (utf8.hasError()) Defecto(archivo, static_cast<int>(i + 1), QStringLiteral("no es UTF-8 válido"));
        // A byte order mark left in place would keep the first line from matching '#', "==" or its
        // key.
        if (i == 0 && texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
        if (texto.endsWith(QLatin1Char('\r'))) texto.chop(1);
        if (texto.isEmpty() || texto.startsWith(QLatin1Char('#'))) continue;
        // The number comes from the position in the file, not in the list: an entry after two
        // comment lines is number 3.
        lineas.append({static_cast<int>(i + 1), texto});
    }
    return lineas;
}

// Every character must be one byte of Windows-1252 (the program's only
// character set), or the student could never type it as stored.
void ComprobarCaracteres(const QString& archivo, const Linea& linea, const QString& texto) {
    for (const QChar c : texto)
        if (!cp1252::Representable(c))
            Defecto(archivo, linea.numero,
                    QStringLiteral("el carácter U+%1 no existe en Windows-1252")
                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
}

// The text between the first and the last '|' from position `desde`; the
// delimiters keep blanks at both ends visible, and the text may hold '|'.
QString Delimitado(const QString& archivo, const Linea& linea, qsizetype desde = 0) {
    // Example: "01-1|a|b|" with desde 4 finds the delimiters at 4 and 8 and returns "a|b".
    const qsizetype primero = linea.texto.indexOf(QLatin1Char('|'), desde);
    const qsizetype ultimo = linea.texto.lastIndexOf(QLatin1Char('|'));
    // The first test rejects anything standing between `desde` and the opening '|'; the second
    // rejects a single '|', which would be both ends at once. "||" passes and gives an empty text.
    if (primero != desde || ultimo <= primero)
        Defecto(archivo, linea.numero, QStringLiteral("el texto debe ir entre '|' y '|'"));
    const QString texto = linea.texto.mid(primero + 1, ultimo - primero - 1);
    ComprobarCaracteres(archivo, linea, texto);
    return texto;
}

// Pads with a zero to two digits, as the files write level numbers: 7 gives "07".
QString DosCifras(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// --- Model lines -------------------------------------------------------------

using TablaLineas = std::array<std::array<QString, kEjercicios>, kNiveles>;

TablaLineas CargarLineasModelo() {
    const QString archivo = QStringLiteral("lineas_modelo.txt");
    const QList<Linea> lineas = LeerArchivo(archivo);
    TablaLineas tabla;
    // The position alone decides the level and exercise: i = 5 gives level 5 / 3 + 1 = 2 and
    // exercise 5 % 3 + 1 = 3, so the key must be "02-3" and the text goes to tabla[1][2].
    for (int i = 0; i < kNiveles * kEjercicios; ++i) {
        const int nivel = i / kEjercicios + 1;
        const int ejercicio = i % kEjercicios + 1;
        // The key in front of each line keeps the table in its order.
        const QString clave = DosCifras(nivel) + QLatin1Char('-') + QString::number(ejercicio);
        if (i >= lineas.size())
            Defecto(archivo, 0, QStringLiteral("faltan las líneas modelo desde la %1").arg(clave));
        const Linea& linea = lineas[i];
        // Once this holds, the opening '|' stands exactly at clave.size(), where Delimitado
        // requires it.
        if (!linea.texto.startsWith(clave + QLatin1Char('|')))
            Defecto(archivo, linea.numero, QStringLiteral("se esperaba la línea %1|...|").arg(clave));
        tabla[nivel - 1][ejercicio - 1] = Delimitado(archivo, linea, clave.size());
    }
    if (lineas.size() > kNiveles * kEjercicios)
        Defecto(archivo, lineas[kNiveles * kEjercicios].numero,
                QStringLiteral("sobra texto tras la línea 30-3"));
    return tabla;
}

// The local static is initialised once, on the first call, even if several threads arrive
// together.
const TablaLineas& LineasModelo() {
    static const TablaLineas tabla = CargarLineasModelo();
    return tabla;
}

// --- Instructor messages -------------------------------------------------------

using TablaMensajes = std::array<QString, kNiveles>;

TablaMensajes CargarMensajes() {
    const QString archivo = QStringLiteral("mensajes.txt");
    const QList<Linea> lineas = LeerArchivo(archivo);
    const QString fin = QStringLiteral("\r\n");
    TablaMensajes tabla;
    // Runs through the whole file across levels, moving one heading and eight lines forward for
    // each.
    qsizetype i = 0;
    for (int nivel = 1; nivel <= kNiveles; ++nivel) {
        const QString cabecera = QStringLiteral("== ") + DosCifras(nivel);
        if (i >= lineas.size())
            Defecto(archivo, 0, QStringLiteral("falta el mensaje del nivel %1").arg(nivel));
        // Blanks around a heading are forgiven; those of message lines are not touched, since they
        // belong to the text.
        if (lineas[i].texto.trimmed() != cabecera)
            Defecto(archivo, lineas[i].numero, QStringLiteral("se esperaba \"%1\"").arg(cabecera));
        ++i;
        // The first line is the level's first model line by construction.
        QString mensaje = LineasModelo()[nivel - 1][0] + fin;
        for (int n = 0; n < kLineasMensaje; ++n, ++i) {
            // A message that is too short is caught here, because the next heading doesn't start
            // with '|'. One that is too long fails the next heading check or, after the last
            // level, the check below the loop.
            if (i >= lineas.size() || !lineas[i].texto.startsWith(QLatin1Char('|')))
                Defecto(archivo, i < lineas.size() ? lineas[i].numero : 0,
                        QStringLiteral("el mensaje del nivel %1 debe tener %2 líneas entre '|'")
                            .arg(nivel)
                            .arg(kLineasMensaje));
            mensaje += Delimitado(archivo, lineas[i]) + fin;
        }
        tabla[nivel - 1] = mensaje;
    }
    if (i < lineas.size())
        Defecto(archivo, lineas[i].numero, QStringLiteral("sobra texto tras el nivel %1").arg(kNiveles));
    return tabla;
}

const TablaMensajes& Mensajes() {
    static const TablaMensajes tabla = CargarMensajes();
    return tabla;
}

// --- Complementary lines -------------------------------------------------------

struct ListaComplementaria {
    QString titulo;
    QStringList lineas;
};

// The number of lists and their lengths come from the file itself: each heading opens a list and
// the lines after it join the last one opened.
QList<ListaComplementaria> CargarComplementarias() {
    const QString archivo = QStringLiteral("complementarias.txt");
    const QList<Linea> lineas = LeerArchivo(archivo);
    QList<ListaComplementaria> listas;
    for (const Linea& linea : lineas) {
        if (linea.texto.startsWith(QStringLiteral("=="))) {
            // "== |caption|" keeps the caption's blanks; a bare "== caption" is taken as is.
            QString titulo = linea.texto.mid(2);
            // Only one blank is taken off, the separator after "==". From "== | Uno |" this leaves
            // "| Uno |", and the caption becomes " Uno " with its blanks.
            if (titulo.startsWith(QLatin1Char(' '))) titulo.remove(0, 1);
            if (titulo.startsWith(QLatin1Char('|')))
                titulo = Delimitado(archivo, {linea.numero, titulo});
            else
                ComprobarCaracteres(archivo, linea, titulo);
            // A list can only be known to be empty when the next heading arrives; the last one is
            // checked after the loop.
            if (!listas.isEmpty() && listas.last().lineas.isEmpty())
                Defecto(archivo, linea.numero, QStringLiteral("la lista anterior está vacía"));
            listas.append({titulo, {}});
        } else {
            // Has to come before last(), which needs a list to exist.
            if (listas.isEmpty())
                Defecto(archivo, linea.numero, QStringLiteral("línea antes del primer \"== título\""));
            listas.last().lineas.append(Delimitado(archivo, linea));
        }
    }
    if (listas.isEmpty() || listas.last().lineas.isEmpty())
        Defecto(archivo, 0, QStringLiteral("no hay listas o la última está vacía"));
    return listas;
}

const QList<ListaComplementaria>& Complementarias() {
    static const QList<ListaComplementaria> listas = CargarComplementarias();
    return listas;
}

// The accessors return references, so the empty answer must be an object that outlives the call.
const QString& Vacio() {
    static const QString vacio;
    return vacio;
}

}  // namespace

namespace Contenido {

const QString& LineaModelo(int nivel, int ejercicio) {
    // The result is kept because Q_ASSERT disappears from release builds; the plain test below
    // still prevents indexing outside the table.
    const bool valido = nivel >= 1 && nivel <= kNiveles && ejercicio >= 1 && ejercicio <= kEjercicios;
    Q_ASSERT(valido);
    if (!valido) return Vacio();
    return LineasModelo()[nivel - 1][ejercicio - 1];
}

const QString& MensajeNivel(int nivel) {
    const bool valido = nivel >= 1 && nivel <= kNiveles;
    Q_ASSERT(valido);
    if (!valido) return Vacio();
    return Mensajes()[nivel - 1];
}

int NumeroListasComplementarias() { return static_cast<int>(Complementarias().size()); }

// A wrong number gives 0, so a loop from 1 to the result does nothing.
int LineasComplementarias(int lista) {
    const bool valido = lista >= 1 && lista <= NumeroListasComplementarias();
    Q_ASSERT(valido);
    if (!valido) return 0;
    return static_cast<int>(Complementarias()[lista - 1].lineas.size());
}

const QString& LineaComplementaria(int lista, int linea) {
    // The list number is tested first because the line limit is read from that list; the && stops
    // before indexing with a bad one.
    const bool valido = lista >= 1 && lista <= NumeroListasComplementarias() && linea >= 1 &&
                        linea <= Complementarias()[lista - 1].lineas.size();
    Q_ASSERT(valido);
    if (!valido) return Vacio();
    return Complementarias()[lista - 1].lineas[linea - 1];
}

const QString& TituloListaComplementaria(int lista) {
    const bool valido = lista >= 1 && lista <= NumeroListasComplementarias();
    Q_ASSERT(valido);
    if (!valido) return Vacio();
    return Complementarias()[lista - 1].titulo;
}

}  // namespace Contenido
