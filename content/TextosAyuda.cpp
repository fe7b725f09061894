/*
 * Parses the help text into named sections and serves their paragraphs by position. Leer accepts
 * the content only if its headings match the list from NombresEsperados exactly, so the accessors
 * can use fixed indexes without searching by name. The first access to a text runs Cargadas, which
 * reads the embedded file once and keeps the result; a defect there ends the program. Entry names
 * come from the static lists and need no loading.
 */
#include "content/TextosAyuda.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QStringDecoder>

namespace TextosAyuda {

namespace {

// The sections of the file, in their order; the list entries of the help
// window use the same names.
const QStringList& NombresDedos() {
    static const QStringList n = {
        QStringLiteral("Líneas del teclado"),     QStringLiteral("Teclas del dedo meñique"),
        QStringLiteral("Teclas del dedo anular"), QStringLiteral("Teclas del dedo corazón"),
        QStringLiteral("Teclas del dedo índice"), QStringLiteral("Tecla del dedo pulgar"),
    };
    return n;
}

const QStringList& NombresTemas() {
    static const QStringList n = {
        QStringLiteral("Acerca de..."),
        QStringLiteral("Bloqueo de mayúsculas"),
        QStringLiteral("Ejercicios"),
        QStringLiteral("Ejercicios complementarios"),
        QStringLiteral("Ejercicio personalizado"),
        QStringLiteral("Empezar de nuevo"),
        QStringLiteral("Errores y tiempo"),
        QStringLiteral("Examinador"),
        QStringLiteral("Ficha del alumno"),
        QStringLiteral("Instructor"),
        QStringLiteral("Lista de alumnos"),
        QStringLiteral("Nuevo alumno"),
        QStringLiteral("Opciones"),
        QStringLiteral("Otra prueba"),
        QStringLiteral("Otro ejercicio"),
        QStringLiteral("Pruebas de velocidad"),
        QStringLiteral("Requisitos"),
        QStringLiteral("Sonidos disponibles"),
        QStringLiteral("Mis progresos"),
        QStringLiteral("Resumen de la clase"),
        QStringLiteral("Profesorado"),
    };
    return n;
}

// Fixes the file layout: 3 general sections, 6 keyboard entries, then 20 topics, 29 in all. The
// accessors index by this order, so a change here must go with the constants below and the file.
QStringList NombresEsperados() {
    QStringList n = {QStringLiteral("Preámbulo"), QStringLiteral("Consejos"), QStringLiteral("Normas")};
    n += NombresDedos();
    // Topic 0 has an entry in the list but no section, so it is dropped here.
    n += NombresTemas().mid(1);
    return n;
}

constexpr int kPrimerDedo = 3;
// 3 + 6 - 1 = 8, so topic 1 is at index 9 and topic 20 at 28, the last section.
constexpr int kPrimerTema = kPrimerDedo + kDedos - 1;  // topic 1 is at this index + 1

const QList<Seccion>& Cargadas() {
    // The static initialiser runs once, on first use; the accessors return references into this
    // list, which stay valid because it is never changed afterwards.
    static const QList<Seccion> secciones = [] {
        QFile f(QStringLiteral(":/contenido/ayuda.txt"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("Contenido dañado: ayuda.txt: no se puede abrir");
        QString error;
        QList<Seccion> s = Leer(f.readAll(), &error);
        // The file is built in: a defect is a defect of the build.
        if (s.isEmpty()) qFatal("Contenido dañado: ayuda.txt: %s", qUtf8Printable(error));
        return s;
    }();
    return secciones;
}

}  // namespace

QList<Seccion> Leer(const QByteArray& contenido, QString* error) {
    const auto fallo = [error](int linea, const QString& motivo) {
        if (error) *error = linea > 0 ? QStringLiteral("línea %1: %2").arg(linea).arg(motivo) : motivo;
        return QList<Seccion>();
    };
    const QStringList esperados = NombresEsperados();
    QList<Seccion> secciones;
    const QList<QByteArray> lineas = contenido.split('\n');
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const int numero = static_cast<int>(i + 1);
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString texto = utf8.decode(lineas[i]);
        if (utf8.hasError()) return fallo(numero, QStringLiteral("no es UTF-8 válido"));
        if (i == 0 && texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
        if (texto.endsWith(QLatin1Char('\r'))) texto.chop(1);
        // Comments are skipped before the character check, so they may hold characters outside
        // Windows-1252. An indented '#' is not a comment and fails later for its leading blank.
        if (texto.trimmed().isEmpty() || texto.startsWith(QLatin1Char('#'))) continue;
        for (const QChar c : texto)
            if (!cp1252::Representable(c))
                return fallo(numero, QStringLiteral("el carácter U+%1 no existe en Windows-1252")
                                         .arg(QString::number(c.unicode(), 16).toUpper()));
        if (texto.startsWith(QLatin1Char('[')) && texto.endsWith(QLatin1Char(']'))) {
            const QString nombre = texto.mid(1, texto.size() - 2);
            // The number of sections read so far is the index of the next expected name: after
            // three, only [Líneas del teclado] is accepted. This rejects repeated, unknown and
            // misplaced headings; the size test comes first to keep the index in range.
            if (secciones.size() >= esperados.size() || nombre != esperados[secciones.size()])
                return fallo(numero, QStringLiteral("se esperaba la sección [%1] y no [%2]")
                                         .arg(secciones.size() < esperados.size() ? esperados[secciones.size()]
                                                                                  : QStringLiteral("fin"),
                                              nombre));
            // A section can only be judged empty once the next heading arrives; the last one is
            // checked after the loop.
            if (!secciones.isEmpty() && secciones.last().parrafos.isEmpty())
                return fallo(numero, QStringLiteral("la sección [%1] está vacía").arg(secciones.last().nombre));
            secciones.append({nombre, {}});
            continue;
        }
        if (secciones.isEmpty()) return fallo(numero, QStringLiteral("texto fuera de una sección"));
        if (texto != texto.trimmed()) return fallo(numero, QStringLiteral("blancos sobrantes al principio o al final"));
        secciones.last().parrafos << texto;
    }
    // The loop never accepts more sections than expected, so a difference means too few, and the
    // count indexes the first missing name.
    if (secciones.size() != esperados.size())
        return fallo(0, QStringLiteral("falta la sección [%1]").arg(esperados[secciones.size()]));
    if (secciones.last().parrafos.isEmpty())
        return fallo(0, QStringLiteral("la sección [%1] está vacía").arg(secciones.last().nombre));
    if (secciones[1].parrafos.size() != kConsejos)
        return fallo(0, QStringLiteral("[Consejos] debe tener %1 párrafos").arg(kConsejos));
    if (secciones[2].parrafos.size() != kNormas)
        return fallo(0, QStringLiteral("[Normas] debe tener %1 párrafos").arg(kNormas));
    return secciones;
}

const QList<Seccion>& Secciones() { return Cargadas(); }
const QStringList& Preambulo() { return Cargadas()[0].parrafos; }
const QStringList& Consejos() { return Cargadas()[1].parrafos; }
const QStringList& Normas() { return Cargadas()[2].parrafos; }

const QString& EntradaDedo(int i) {
    Q_ASSERT(i >= 0 && i < kDedos);
    // Q_ASSERT vanishes in release builds; there the clamp turns a bad index into the nearest
    // valid entry.
    return NombresDedos()[qBound(0, i, kDedos - 1)];
}
const QStringList& Dedo(int i) {
    Q_ASSERT(i >= 0 && i < kDedos);
    return Cargadas()[kPrimerDedo + qBound(0, i, kDedos - 1)].parrafos;
}

const QString& EntradaTema(int tema) {
    Q_ASSERT(tema >= 0 && tema <= kTemas);
    return NombresTemas()[qBound(0, tema, kTemas)];
}
const QStringList& Tema(int tema) {
    Q_ASSERT(tema >= 1 && tema <= kTemas);
    return Cargadas()[kPrimerTema + qBound(1, tema, kTemas)].parrafos;
}

}  // namespace TextosAyuda
