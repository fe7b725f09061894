// Speed-test titles and texts, read once from the embedded pruebas.txt.
//
// File format (UTF-8): lines starting with '#' and empty lines may stand
// between entries. Each entry is four lines: "== NN" (the test number, two
// digits, in order), the title, the first half and the second half of the
// text, each half on one line without its stored ending. The first half is
// stored ending in " \r\n" and the second in "\r\n", as the layout expects.
// A damaged file is a build fault, so it stops the program with the entry named.

#include "content/Contenido.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace {

struct Prueba {
    QString tema;
    QString primera;
    QString segunda;
};

using TablaPruebas = std::array<Prueba, Contenido::kPruebas + 1>;   // index 0 unused

const QString kRecurso = QStringLiteral(":/contenido/pruebas.txt");

[[noreturn]] void Fallo(const QString& donde, const QString& que)
{
    qFatal("%s: %s: %s", qPrintable(kRecurso), qPrintable(donde), qPrintable(que));
}

// Every character must be one Windows-1252 byte and typeable: no control
// characters inside a line (the endings are added by the loader).
void ComprobarCaracteres(const QString& donde, const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (!cp1252::Representable(c))
            Fallo(donde, QStringLiteral("character U+%1 at column %2 is not in Windows-1252")
                             .arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(i + 1));
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            Fallo(donde, QStringLiteral("control character at column %1").arg(i + 1));
    }
}

void ComprobarMitad(const QString& donde, const QString& mitad)
{
    if (mitad.isEmpty())
        Fallo(donde, QStringLiteral("empty line"));
    if (mitad.front() == QLatin1Char(' ') || mitad.back() == QLatin1Char(' '))
        Fallo(donde, QStringLiteral("leading or trailing blank"));
    ComprobarCaracteres(donde, mitad);
}

QStringList LeerLineas()
{
    QFile archivo(kRecurso);
    if (!archivo.open(QIODevice::ReadOnly))
        Fallo(QStringLiteral("file"), QStringLiteral("cannot be opened"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(archivo.readAll());
    if (utf8.hasError())
        Fallo(QStringLiteral("file"), QStringLiteral("is not valid UTF-8"));
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString& linea : lineas) {
        if (linea.endsWith(QLatin1Char('\r')))   // tolerate a CRLF checkout
            linea.chop(1);
    }
    return lineas;
}

bool EntreEntradas(const QString& linea)
{
    return linea.isEmpty() || linea.startsWith(QLatin1Char('#'));
}

TablaPruebas Cargar()
{
    const QStringList lineas = LeerLineas();
    TablaPruebas tabla;
    qsizetype i = 0;
    for (int n = 1; n <= Contenido::kPruebas; ++n) {
        const QString cabecera = QStringLiteral("== %1").arg(n, 2, 10, QLatin1Char('0'));
        while (i < lineas.size() && EntreEntradas(lineas.at(i)))
            ++i;
        if (i >= lineas.size())
            Fallo(cabecera, QStringLiteral("missing (the file holds %1 of %2 tests)")
                                .arg(n - 1).arg(Contenido::kPruebas));
        if (lineas.at(i) != cabecera)
            Fallo(cabecera, QStringLiteral("expected here, line %1 reads \"%2\"")
                                .arg(i + 1).arg(lineas.at(i).left(40)));
        if (i + 3 >= lineas.size())
            Fallo(cabecera, QStringLiteral("needs a title and two halves"));
        Prueba& prueba = tabla[n];
        prueba.tema = lineas.at(i + 1);
        if (!prueba.tema.startsWith(QStringLiteral("Tema: ")) || !prueba.tema.endsWith(QLatin1Char('.')))
            Fallo(cabecera, QStringLiteral("title must read \"Tema: ...\" and end with a full stop"));
        ComprobarCaracteres(cabecera + QStringLiteral(" title"), prueba.tema);
        ComprobarMitad(cabecera + QStringLiteral(" first half"), lineas.at(i + 2));
        ComprobarMitad(cabecera + QStringLiteral(" second half"), lineas.at(i + 3));
        if (!lineas.at(i + 3).endsWith(QLatin1Char('.')))
            Fallo(cabecera, QStringLiteral("second half must end with a full stop"));
        prueba.primera = lineas.at(i + 2) + QStringLiteral(" \r\n");
        prueba.segunda = lineas.at(i + 3) + QStringLiteral("\r\n");
        i += 4;
    }
    for (; i < lineas.size(); ++i) {
        if (!EntreEntradas(lineas.at(i)))
            Fallo(QStringLiteral("line %1").arg(i + 1),
                  QStringLiteral("text after the last test"));
    }
    return tabla;
}

const TablaPruebas& Tabla()
{
    static const TablaPruebas tabla = Cargar();
    return tabla;
}

const Prueba* Buscar(int n)
{
    Q_ASSERT(n >= 1 && n <= Contenido::kPruebas);
    if (n < 1 || n > Contenido::kPruebas)
        return nullptr;
    return &Tabla()[n];
}

const QString& Vacio()
{
    static const QString vacio;
    return vacio;
}

}  // namespace

namespace Contenido {

const QString& TemaPrueba(int n)
{
    const Prueba* prueba = Buscar(n);
    return prueba ? prueba->tema : Vacio();
}

const QString& PrimeraMitad(int n)
{
    const Prueba* prueba = Buscar(n);
    return prueba ? prueba->primera : Vacio();
}

const QString& SegundaMitad(int n)
{
    const Prueba* prueba = Buscar(n);
    return prueba ? prueba->segunda : Vacio();
}

}  // namespace Contenido
