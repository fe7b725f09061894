#include "content/Contenido.h"
#include "course/CarasTeclado.h"
#include "course/TecladoPantalla.h"
#include "platform/cp1252.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr int kAncho = 55;

bool EsCaraDeLetra(int n) { return cara::EsLetra(n) || n == cara::kEnie || n == cara::kCedilla; }

// Each dead key of the keyboard with the accent it puts on the next letter.
struct TeclaMuerta {
    int cara;
    char16_t marca;  // combining mark
};
constexpr TeclaMuerta kMuertas[] = {
    {cara::kAgudo, u'\u0301'},       {cara::kGrave, u'\u0300'}, {cara::kCircunflejo, u'\u0302'},
    {cara::kDieresis, u'\u0308'}, {cara::kTilde, u'\u0303'},
};

// What a student can type with the keys the on-screen keyboard shows: the
// sign of every face below the function keys (letters in both cases), the
// blank, and every letter after a dead key when the two make one
// Windows-1252 character, as the desktop composes them. A dead key and the
// blank give the accent alone, which is a face of its own.
const QString& Tecleables() {
    static const QString tecleables = [] {
        QString s(QLatin1Char(' '));
        for (int n = 1; n < cara::kEspacio; ++n) {
            const QString signo = SignoCara(n);
            s += signo;
            if (EsCaraDeLetra(n)) s += signo.toLower();
        }
        for (int n = 1; n < cara::kEspacio; ++n) {
            if (!EsCaraDeLetra(n)) continue;
            for (const QString& letra : {SignoCara(n), SignoCara(n).toLower()})
                for (const TeclaMuerta& m : kMuertas) {
                    const QString junta = (letra + QChar(m.marca)).normalized(QString::NormalizationForm_C);
                    if (junta.size() == 1 && cp1252::Representable(junta.front())) s += junta;
                }
        }
        return s;
    }();
    return tecleables;
}

bool Tecleable(QChar c) { return Tecleables().contains(c); }

QString Citar(const QString& texto) {
    return QStringLiteral("\"%1\" (%2 caracteres)").arg(texto, QString::number(texto.size()));
}

// The first character that breaks `regla`, described for the author.
template <typename Regla>
QString Intruso(const QString& texto, Regla regla) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!regla(texto[i]))
            return QStringLiteral("carácter '%1' (U+%2) en la posición %3 de %4")
                .arg(QString(texto[i]),
                     QString::number(texto[i].unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                     QString::number(i + 1),
                     // A long text is cited around the character only.
                     texto.size() <= 80 ? Citar(texto)
                                        : QStringLiteral("\"...%1...\"").arg(texto.mid(qMax<qsizetype>(0, i - 30), 60)));
    return {};
}

// A 55-character line the student can type, as model and complementary
// lines must be.
void ComprobarLineaATeclear(const QString& linea) {
    QVERIFY2(linea.size() == kAncho,
             qPrintable(QStringLiteral("debe tener %1 caracteres: %2").arg(kAncho).arg(Citar(linea))));
    const QString fuera = Intruso(linea, [](QChar c) { return cp1252::Representable(c); });
    QVERIFY2(fuera.isEmpty(), qPrintable(QStringLiteral("fuera de Windows-1252: ") + fuera));
    const QString raro = Intruso(linea, Tecleable);
    QVERIFY2(raro.isEmpty(), qPrintable(QStringLiteral("el teclado no lo escribe: ") + raro));
}

bool EsVocalAcentuada(QChar c) {
    return QStringLiteral("áéíóúàèìòùâêîôûäëïöüÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜ").contains(c);
}

// A message shown line by line with the length of each, so that an author
// sees at once which line to shorten or lengthen.
QString VolcarMensaje(const QString& mensaje) {
    QString volcado = QStringLiteral("\n  total %1 caracteres:").arg(mensaje.size());
    QStringList lineas = mensaje.split(QStringLiteral("\r\n"));
    if (lineas.last().isEmpty()) lineas.removeLast();
    for (const QString& linea : std::as_const(lineas))
        volcado += QStringLiteral("\n  %1 |%2|").arg(linea.size(), 2).arg(linea);
    return volcado;
}

// The keys a character needs, as a level's message names them: the letter,
// digit or sign of its key (letters in lower case), and for a composed
// letter also its dead key's accent. ñ and ç have keys of their own.
QString TeclasDe(QChar c) {
    if (QStringLiteral("ñÑçÇ").contains(c)) return QString(c.toLower());
    const QString partes = QString(c).normalized(QString::NormalizationForm_D);
    QString teclas(partes.front().toLower());
    for (qsizetype i = 1; i < partes.size(); ++i)
        for (const TeclaMuerta& m : kMuertas)
            if (partes[i] == QChar(m.marca)) teclas += SignoCara(m.cara);
    return teclas;
}

// Whether a message names a key: a letter or digit standing as a word of
// its own ("la g", "el 4"), any other sign written out or called by name.
// Signs that every message writes anyway (comma, full stop) always pass.
bool Nombra(const QString& texto, QChar tecla) {
    if (tecla.isLetterOrNumber()) {
        const QRegularExpression suelta(QStringLiteral("(?<![\\p{L}\\p{N}])%1(?![\\p{L}\\p{N}])")
                                            .arg(QRegularExpression::escape(QString(tecla))),
                                        QRegularExpression::CaseInsensitiveOption);
        return texto.contains(suelta);
    }
    static const QHash<QChar, QString> nombres = {
        {u',', QStringLiteral("coma")},         {u'.', QStringLiteral("punto")},
        {u'-', QStringLiteral("guion")},        {u':', QStringLiteral("dos puntos")},
        {u';', QStringLiteral("punto y coma")}, {u'´', QStringLiteral("acento")},
        {u'¨', QStringLiteral("diéresis")},
    };
    return texto.contains(tecla) || (nombres.contains(tecla) && texto.contains(nombres.value(tecla)));
}

}  // namespace

class tst_contenido : public QObject {
    Q_OBJECT
private slots:
    void lineaModelo_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        for (int nivel = 1; nivel <= 30; ++nivel)
            for (int ejercicio = 1; ejercicio <= 3; ++ejercicio)
                QTest::addRow("%02d-%d", nivel, ejercicio) << nivel << ejercicio;
    }
    void lineaModelo() {
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        const QString& linea = Contenido::LineaModelo(nivel, ejercicio);
        ComprobarLineaATeclear(linea);
        if (QTest::currentTestFailed()) return;

        // Nothing is asked before the course has taught it.
        struct Etapa {
            int hastaNivel;
            const char* falta;
            bool (*prohibido)(QChar);
        };
        const Etapa etapas[] = {
            {8, "solo letras minúsculas y blancos",
             [](QChar c) { return !(c.isLower() || c == QLatin1Char(' ')) || EsVocalAcentuada(c); }},
            {12, "aún sin vocales acentuadas", EsVocalAcentuada},
            {19, "aún sin mayúsculas", [](QChar c) { return c.isUpper(); }},
            {24, "aún sin dos puntos ni punto y coma",
             [](QChar c) { return c == QLatin1Char(':') || c == QLatin1Char(';'); }},
            {26, "aún sin cifras", [](QChar c) { return c.isDigit(); }},
        };
        for (const Etapa& etapa : etapas) {
            if (nivel > etapa.hastaNivel) continue;
            const QString raro = Intruso(linea, [&](QChar c) { return !etapa.prohibido(c); });
            QVERIFY2(raro.isEmpty(),
                     qPrintable(QStringLiteral("nivel %1, %2: %3").arg(nivel).arg(etapa.falta, raro)));
        }
    }

    void lineasDeMuestra_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("01-1") << 1 << "asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj";
        QTest::newRow("04-1") << 4 << "abcdefghijklmnñopqrstuvwxyz abcdefghijklmnñopqrstuvwxyz";
        QTest::newRow("27-1") << 27 << "a23454 ñ98767 a23454 ñ98767 a23454 ñ98767 a23454 ñ98767";
    }
    void lineasDeMuestra() {
        QFETCH(int, nivel);
        QFETCH(QString, esperada);
        QCOMPARE(Contenido::LineaModelo(nivel, 1), esperada);
    }

    void mensaje_data() {
        QTest::addColumn<int>("nivel");
        for (int nivel = 1; nivel <= 30; ++nivel) QTest::addRow("nivel %02d", nivel) << nivel;
    }
    void mensaje() {
        QFETCH(int, nivel);
        const QString& mensaje = Contenido::MensajeNivel(nivel);
        const QString volcado = VolcarMensaje(mensaje);
        // Kept as bytes: the text must outlive the check that prints it.
        const auto falla = [&](const char* regla) {
            return QStringLiteral("nivel %1: %2%3").arg(nivel).arg(QString::fromUtf8(regla), volcado).toUtf8();
        };

        QVERIFY2(mensaje.endsWith(QStringLiteral("\r\n")), falla("cada línea termina en CR LF").constData());
        QStringList lineas = mensaje.split(QStringLiteral("\r\n"));
        lineas.removeLast();
        QVERIFY2(lineas.size() == 9, falla("debe tener 9 líneas").constData());
        for (const QString& linea : std::as_const(lineas)) {
            QVERIFY2(!linea.contains(QLatin1Char('\r')) && !linea.contains(QLatin1Char('\n')),
                     falla("CR o LF sueltos dentro de una línea").constData());
            QVERIFY2(linea.size() <= 56, falla("cada línea tiene como mucho 56 caracteres").constData());
        }
        QVERIFY2(lineas.first() == Contenido::LineaModelo(nivel, 1),
                 falla("la primera línea es la línea modelo del ejercicio 1").constData());
        QVERIFY2(mensaje.size() >= 465 && mensaje.size() <= 510,
                 falla("el mensaje tiene de 465 a 510 caracteres").constData());
        if (nivel == 1)
            QVERIFY2(lineas.last().endsWith(QStringLiteral("Selecciona 'Lista de alumnos'.")),
                     falla("el nivel 1 termina enviando a la lista de alumnos").constData());
        else
            QVERIFY2(lineas.last().endsWith(QStringLiteral("Pulsa F2.")) ||
                         lineas.last().endsWith(QStringLiteral("Puedes pulsar F2.")),
                     falla("termina con \"Pulsa F2.\" o \"Puedes pulsar F2.\"").constData());
        const QString fuera = Intruso(mensaje, [](QChar c) { return cp1252::Representable(c); });
        QVERIFY2(fuera.isEmpty(), falla("fuera de Windows-1252").constData());
    }

    void listasComplementarias_data() {
        QTest::addColumn<int>("lista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("lineas");
        QTest::newRow("lista 1") << 1 << " Niveles 5 al 12 " << 10;
        QTest::newRow("lista 2") << 2 << " Niveles 13 al 19 " << 10;
        QTest::newRow("lista 3") << 3 << " Niveles 20 al 26 " << 10;
        QTest::newRow("lista 4") << 4 << " Niveles 27 y 28 " << 5;
        QTest::newRow("lista 5") << 5 << " Niveles 29 y 30 " << 5;
    }
    void listasComplementarias() {
        QFETCH(int, lista);
        QFETCH(QString, titulo);
        QFETCH(int, lineas);
        QCOMPARE(Contenido::NumeroListasComplementarias(), 5);
        QCOMPARE(Contenido::TituloListaComplementaria(lista), titulo);
        QCOMPARE(Contenido::LineasComplementarias(lista), lineas);
    }

    void lineaComplementaria_data() {
        QTest::addColumn<int>("lista");
        QTest::addColumn<int>("linea");
        for (int lista = 1; lista <= Contenido::NumeroListasComplementarias(); ++lista)
            for (int linea = 1; linea <= Contenido::LineasComplementarias(lista); ++linea)
                QTest::addRow("lista %d línea %02d", lista, linea) << lista << linea;
    }
    void lineaComplementaria() {
        QFETCH(int, lista);
        QFETCH(int, linea);
        ComprobarLineaATeclear(Contenido::LineaComplementaria(lista, linea));
    }

    void muestrasComplementarias_data() {
        QTest::addColumn<int>("lista");
        QTest::addColumn<QString>("muestra");
        QTest::newRow("lista 1") << 1 << "rododendro clavija carabela expositor quijada arroyuelo";
        QTest::newRow("lista 2") << 2 << "excursión lábil escuálido obsesión pífano mojón estéril";
        QTest::newRow("lista 4") << 4 << "España tiene 504.782 kilómetros cuadrados de superficie";
    }
    void muestrasComplementarias() {
        QFETCH(int, lista);
        QFETCH(QString, muestra);
        QStringList lineas;
        for (int linea = 1; linea <= Contenido::LineasComplementarias(lista); ++linea)
            lineas << Contenido::LineaComplementaria(lista, linea);
        QVERIFY2(lineas.contains(muestra), qPrintable(QStringLiteral("falta en la lista %1: %2")
                                                          .arg(lista)
                                                          .arg(Citar(muestra))));
    }

    // The ampersand exercise: the window doubles it for its labels and the
    // student types it once, so the line must hold exactly one.
    void ampersandDeLaLista5() {
        const int ultima = Contenido::LineasComplementarias(5);
        const QString& linea = Contenido::LineaComplementaria(5, ultima);
        QVERIFY2(linea.count(QLatin1Char('&')) == 1,
                 qPrintable(QStringLiteral("la última línea de la lista 5 lleva un solo '&': ") + Citar(linea)));
    }
    // The typable set is read off the keyboard's faces: every face below
    // the blank must show one sign, or the set would be wrong.
    void carasDelTeclado() {
        for (int n = 1; n < cara::kEspacio; ++n)
            QVERIFY2(SignoCara(n).size() == 1,
                     qPrintable(QStringLiteral("la cara %1 muestra \"%2\"").arg(n).arg(SignoCara(n))));
        for (QChar c : QStringLiteral("aZñÇ¡¿@~¬`^´¨áÜàêõÿ\"'"))
            QVERIFY2(Tecleable(c), qPrintable(QStringLiteral("'%1' debería poder teclearse").arg(c)));
        for (QChar c : QStringLiteral("«»€“”—\t"))
            QVERIFY2(!Tecleable(c), qPrintable(QStringLiteral("'%1' no está en el teclado").arg(c)));
    }

    void textoDePrueba_data() {
        QTest::addColumn<int>("prueba");
        QTest::addColumn<int>("mitad");
        for (int n = 1; n <= Contenido::kPruebas; ++n)
            for (int mitad = 1; mitad <= 2; ++mitad) QTest::addRow("prueba %02d, mitad %d", n, mitad) << n << mitad;
    }
    // Every character of a speed-test text can be typed on the keyboard the
    // window shows; the stored line endings are not typed.
    void textoDePrueba() {
        QFETCH(int, prueba);
        QFETCH(int, mitad);
        const QString texto = mitad == 1 ? Contenido::PrimeraMitad(prueba).chopped(3)
                                         : Contenido::SegundaMitad(prueba).chopped(2);
        const QString raro = Intruso(texto, Tecleable);
        QVERIFY2(raro.isEmpty(), qPrintable(QStringLiteral("prueba %1 (%2), el teclado no lo escribe: %3")
                                                .arg(prueba)
                                                .arg(Contenido::TemaPrueba(prueba), raro)));
    }

    void mensajeNombraTeclasNuevas_data() { mensaje_data(); }
    // A level's message names every key its lines use for the first time in
    // the course, so that no key is drilled before it is taught.
    void mensajeNombraTeclasNuevas() {
        QFETCH(int, nivel);
        QString vistas(QLatin1Char(' '));
        for (int antes = 1; antes < nivel; ++antes)
            for (int ejercicio = 1; ejercicio <= 3; ++ejercicio)
                for (QChar c : Contenido::LineaModelo(antes, ejercicio)) vistas += TeclasDe(c);
        QString nuevas;
        for (int ejercicio = 1; ejercicio <= 3; ++ejercicio)
            for (QChar c : Contenido::LineaModelo(nivel, ejercicio))
                for (QChar tecla : TeclasDe(c))
                    if (!vistas.contains(tecla) && !nuevas.contains(tecla)) nuevas += tecla;

        // The first line is the model line itself; the teaching follows it.
        const QString& mensaje = Contenido::MensajeNivel(nivel);
        const QString consejo = mensaje.mid(mensaje.indexOf(QStringLiteral("\r\n")) + 2);
        QString sinNombrar;
        for (QChar tecla : std::as_const(nuevas))
            if (!Nombra(consejo, tecla)) sinNombrar += tecla;
        QVERIFY2(sinNombrar.isEmpty(),
                 qPrintable(QStringLiteral("nivel %1: sus líneas introducen \"%2\" y el mensaje no lo nombra%3")
                                .arg(nivel)
                                .arg(sinNombrar, VolcarMensaje(mensaje))));
    }
};

QTEST_GUILESS_MAIN(tst_contenido)
#include "tst_contenido.moc"
