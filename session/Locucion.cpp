#include "session/Locucion.h"

#include "content/Contenido.h"
#include "course/ReglasCurso.h"

#include <QStringList>
#include <optional>

namespace locucion {

namespace {

bool EsVocal(QChar c) { return QStringLiteral("aeiouáéíóúü").contains(c); }
bool EsDebil(QChar c) { return QStringLiteral("iuüy").contains(c); }

// Consonant groups, with the digraphs ch, ll, rr and qu written as one sign
// each (1, 2, 3, 4) so that a group is a plain string.
bool EsAtaque(const QString& g) {  // may begin a syllable
    static const QStringList kDobles = {QStringLiteral("bl"), QStringLiteral("br"), QStringLiteral("cl"),
                                        QStringLiteral("cr"), QStringLiteral("dr"), QStringLiteral("fl"),
                                        QStringLiteral("fr"), QStringLiteral("gl"), QStringLiteral("gr"),
                                        QStringLiteral("kl"), QStringLiteral("kr"), QStringLiteral("pl"),
                                        QStringLiteral("pr"), QStringLiteral("tl"), QStringLiteral("tr")};
    if (g.size() == 1) return QStringLiteral("bcdfghjklmnñprstvwxyz1234").contains(g[0]);
    return kDobles.contains(g);
}
bool EsCierreInterior(const QString& g) {  // may close a syllable inside a word
    if (g.size() == 1) return QStringLiteral("bcdgklmnprstxz").contains(g[0]);
    return g == QLatin1String("ns") || g == QLatin1String("bs") || g == QLatin1String("rs") ||
           g == QLatin1String("ds");
}
bool EsCierreFinal(const QString& g) {  // may end a word
    if (g.size() == 1) return QStringLiteral("dljnrsxz").contains(g[0]);
    return g == QLatin1String("ns") || g == QLatin1String("rs") || g == QLatin1String("ps");
}
bool EsGrupoInterior(const QString& g) {
    if (g.isEmpty()) return true;  // two vowels side by side
    for (qsizetype corte = 0; corte <= g.size(); ++corte) {
        const QString cierre = g.left(corte), ataque = g.mid(corte);
        if ((cierre.isEmpty() || EsCierreInterior(cierre)) && !ataque.isEmpty() && EsAtaque(ataque)) return true;
    }
    return false;
}
// A run of vowels Spanish writes: one, two (a doubled one only "ee", "oo"),
// or three with a weak vowel at each end ("buey", "miau").
bool EsGrupoVocales(const QString& v) {
    if (v.size() == 1) return true;
    if (v.size() == 2) return v[0] != v[1] || v == QLatin1String("ee") || v == QLatin1String("oo");
    if (v.size() == 3) return EsDebil(v[0]) && !EsDebil(v[1]) && EsDebil(v[2]);
    return false;
}

// The word's letters in lower case with the digraphs folded into one sign
// each; empty when a letter is not Spanish at all or "q" is not "qu" before
// a vowel.
QString Plegar(const QString& minusculas) {
    QString r;
    const qsizetype n = minusculas.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = minusculas[i];
        const QChar sig = i + 1 < n ? minusculas[i + 1] : QChar();
        if (c == u'c' && sig == u'h') { r += u'1'; ++i; continue; }
        if (c == u'l' && sig == u'l') { r += u'2'; ++i; continue; }
        if (c == u'r' && sig == u'r') { r += u'3'; ++i; continue; }
        if (c == u'q') {
            if (sig != u'u' || i + 2 >= n || !EsVocal(minusculas[i + 2])) return {};
            r += u'4';
            ++i;
            continue;
        }
        // "y" after a vowel at the end of a word sounds as a vowel: "hoy", "muy".
        if (c == u'y' && i == n - 1 && i > 0 && EsVocal(minusculas[i - 1])) { r += u'i'; continue; }
        if (EsVocal(c) || QStringLiteral("bcdfghjklmnñprstvwxyz").contains(c)) { r += c; continue; }
        return {};
    }
    return r;
}

struct Signo {
    char16_t c;
    const char16_t* nombre;
};
constexpr Signo kSignos[] = {
    {u' ', u"espacio"},          {u'\n', u"Enter"},           {u'\r', u"Enter"},
    {u'\t', u"tabulador"},       {u',', u"coma"},             {u'.', u"punto"},
    {u';', u"punto y coma"},     {u':', u"dos puntos"},       {u'¿', u"abre interrogación"},
    {u'?', u"cierra interrogación"}, {u'¡', u"abre exclamación"}, {u'!', u"cierra exclamación"},
    {u'-', u"guion"},            {u'_', u"guion bajo"},       {u'(', u"abre paréntesis"},
    {u')', u"cierra paréntesis"}, {u'[', u"abre corchete"},   {u']', u"cierra corchete"},
    {u'{', u"abre llave"},       {u'}', u"cierra llave"},     {u'"', u"comillas"},
    {u'\'', u"apóstrofo"},       {u'«', u"abre comillas"},    {u'»', u"cierra comillas"},
    {u'/', u"barra"},            {u'\\', u"barra invertida"}, {u'|', u"barra vertical"},
    {u'@', u"arroba"},           {u'#', u"almohadilla"},      {u'$', u"dólar"},
    {u'%', u"por ciento"},       {u'&', u"et"},               {u'*', u"asterisco"},
    {u'+', u"más"},              {u'=', u"igual"},            {u'<', u"menor que"},
    {u'>', u"mayor que"},        {u'^', u"circunflejo"},      {u'`', u"acento grave"},
    {u'´', u"acento agudo"},     {u'¨', u"diéresis"},         {u'~', u"virgulilla"},
    {u'ª', u"ordinal femenino"}, {u'º', u"ordinal masculino"}, {u'·', u"punto medio"},
    {u'€', u"euro"},             {u'¬', u"negación"},         {u'ç', u"ce cedilla"},
    {u'ñ', u"eñe"},              {u'y', u"i griega"},         {u'w', u"uve doble"},
    {u'á', u"a con tilde"},      {u'é', u"e con tilde"},      {u'í', u"i con tilde"},
    {u'ó', u"o con tilde"},      {u'ú', u"u con tilde"},      {u'ü', u"u con diéresis"},
};

// One piece of a line as it is said.
struct Parte {
    enum class Tipo { Palabra, Puntuacion, Signo, Deletreo, Blanco } tipo;
    QString texto;
};

bool EsPuntuacion(QChar c) { return QStringLiteral(",.;:?!)»\"").contains(c); }

}  // namespace

bool EsPalabra(const QString& letras) {
    const QString minusculas = letras.toLower();
    if (minusculas.size() == 1) return QStringLiteral("aeouy").contains(minusculas[0]);
    const QString p = Plegar(minusculas);
    if (p.isEmpty()) return false;
    // Split into consonant groups and vowel runs: C V C V ... C.
    QStringList grupos, vocales;
    QString actual;
    bool enVocal = false;
    for (QChar c : p) {
        if (EsVocal(c) != enVocal) {
            (enVocal ? vocales : grupos) << actual;
            actual.clear();
            enVocal = !enVocal;
        }
        actual += c;
    }
    (enVocal ? vocales : grupos) << actual;
    if (enVocal) grupos << QString();  // nothing after the last vowel
    if (vocales.isEmpty()) return false;
    if (vocales.size() == 1 && grupos.first().isEmpty() && grupos.last().isEmpty() && p.size() > 1)
        return false;  // vowels alone ("aa", "oiu")
    for (const QString& v : vocales)
        if (!EsGrupoVocales(v)) return false;
    if (!grupos.first().isEmpty() && !EsAtaque(grupos.first())) return false;
    if (!grupos.last().isEmpty() && !EsCierreFinal(grupos.last())) return false;
    for (qsizetype i = 1; i + 1 < grupos.size(); ++i)
        if (!EsGrupoInterior(grupos[i])) return false;
    return true;
}

QString Nombre(QChar c) {
    const QChar minuscula = c.toLower();
    const bool capital = minuscula != c;
    QString nombre;
    for (const Signo& s : kSignos)
        if (s.c == minuscula.unicode()) {
            nombre = QString::fromUtf16(s.nombre);
            break;
        }
    if (nombre.isEmpty()) nombre = QString(minuscula);
    if (!capital) return nombre;
    // "a mayúscula con tilde": the letter first, then what marks it.
    if (const qsizetype con = nombre.indexOf(QStringLiteral(" con ")); con > 0)
        return nombre.left(con) + QStringLiteral(" mayúscula") + nombre.mid(con);
    return nombre + QStringLiteral(" mayúscula");
}

bool EsEjercicio(const QString& linea) {
    qsizetype grupos = 0, palabras = 0;
    const qsizetype n = linea.size();
    for (qsizetype i = 0; i < n;) {
        if (!linea[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype fin = i + 1;
        while (fin < n && linea[fin].isLetter()) ++fin;
        ++grupos;
        if (EsPalabra(linea.mid(i, fin - i))) ++palabras;
        i = fin;
    }
    return grupos > 0 && 2 * palabras <= grupos;
}

namespace {

// Whether the text is said as a drill: decided on the whole model line of the
// course it ends (what F5 leaves of a line), so that the last groups of a
// drill ("aña") are spelled like the rest; on the text itself otherwise.
bool DeEjercicio(const QString& texto) {
    std::optional<bool> modelo;
    for (int nivel = 1; nivel <= kNiveles; ++nivel)
        for (int ejercicio = 1; ejercicio <= kEjerciciosPorNivel; ++ejercicio) {
            const QString& linea = Contenido::LineaModelo(nivel, ejercicio);
            if (linea.isEmpty() || !linea.endsWith(texto)) continue;
            const bool es = EsEjercicio(linea);
            if (modelo && *modelo != es) return EsEjercicio(texto);  // lines that disagree: the text decides
            modelo = es;
        }
    return modelo ? *modelo : EsEjercicio(texto);
}

}  // namespace

QString Linea(const QString& texto) {
    using Tipo = Parte::Tipo;
    const bool ejercicio = !texto.isEmpty() && DeEjercicio(texto);
    QList<Parte> partes;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = texto[i];
        qsizetype fin = i + 1;
        if (c.isLetter()) {
            while (fin < n && texto[fin].isLetter()) ++fin;
            const QString letras = texto.mid(i, fin - i);
            if (!ejercicio && EsPalabra(letras)) {
                partes.append({Tipo::Palabra, letras});
            } else {
                QStringList deletreo;
                for (QChar l : letras) deletreo << Nombre(l);
                partes.append({Tipo::Deletreo, deletreo.join(QLatin1Char(' '))});
            }
        } else if (c.isDigit()) {
            while (fin < n && texto[fin].isDigit()) ++fin;
            if (ejercicio) {  // a drill's figures are typed one by one: "2 3 4"
                QStringList cifras;
                for (qsizetype d = i; d < fin; ++d) cifras << QString(texto[d]);
                partes.append({Tipo::Deletreo, cifras.join(QLatin1Char(' '))});
            } else {
                partes.append({Tipo::Palabra, texto.mid(i, fin - i)});
            }
        } else if (c == u' ') {
            while (fin < n && texto[fin] == u' ') ++fin;
            const qsizetype blancos = fin - i;
            if (blancos == 1) partes.append({Tipo::Blanco, Nombre(c)});
            else partes.append({Tipo::Signo, QStringLiteral("%1 espacios").arg(blancos)});
        } else {
            partes.append({EsPuntuacion(c) ? Tipo::Puntuacion : Tipo::Signo, Nombre(c)});
        }
        i = fin;
    }
    // A single blank between two words, or after a punctuation sign before a
    // word, is the ordinary gap of written text and goes unsaid; next to a
    // spelled group it is named: the listener cannot hear where a group ends.
    QString dicho;
    bool hueco = false;  // an unsaid blank before the next part
    for (qsizetype k = 0; k < partes.size(); ++k) {
        const Parte& p = partes[k];
        if (p.tipo == Tipo::Blanco && k > 0 && k + 1 < partes.size() && partes[k + 1].tipo == Tipo::Palabra &&
            (partes[k - 1].tipo == Tipo::Palabra || partes[k - 1].tipo == Tipo::Puntuacion)) {
            hueco = true;
            continue;
        }
        // Words run on as speech; anything else is set apart by a pause.
        if (!dicho.isEmpty())
            dicho += hueco && p.tipo == Tipo::Palabra && partes[k - 2].tipo == Tipo::Palabra ? QStringLiteral(" ")
                                                                                            : QStringLiteral(", ");
        dicho += p.texto;
        hueco = false;
    }
    return dicho;
}

QString Esperaba(QChar c) { return QStringLiteral("tocaba ") + Nombre(c); }

namespace {

// The examiner's verdict shows the line that was typed among its figures: it
// is said as the line was.
QString ConLineasDichas(QString texto) {
    for (int nivel = 1; nivel <= kNiveles; ++nivel)
        for (int ejercicio = 1; ejercicio <= kEjerciciosPorNivel; ++ejercicio) {
            const QString& linea = Contenido::LineaModelo(nivel, ejercicio);
            if (linea.isEmpty() || !texto.contains(linea)) continue;
            QString dicha = Linea(linea);
            // A sentence of its own: the verdict's reader added a full stop.
            const qsizetype donde = texto.indexOf(linea);
            if (texto.mid(donde + linea.size()).startsWith(u'.') && !linea.endsWith(u'.'))
                texto.remove(donde + linea.size(), 1);
            return texto.replace(linea, dicha + QLatin1Char('.'));
        }
    return texto;
}

}  // namespace

QString Decible(Anuncios::Clase clase, const QString& texto) {
    switch (clase) {
    case Anuncios::Clase::Linea:
    case Anuncios::Clase::Resto: return Linea(texto);
    case Anuncios::Clase::Veredicto: return ConLineasDichas(texto);
    default: return texto;
    }
}

}  // namespace locucion
