#include "content/Contenido.h"
#include "platform/cp1252.h"

#include <QtTest>

namespace {

constexpr int kAncho = 55;

// Characters the on-screen Spanish keyboard can produce, directly, with
// Shift or Alt Gr, or through a dead key followed by a vowel.
bool Tecleable(QChar c) {
    static const QString signos = QStringLiteral(
        " ºª\\!|\"@·#$~%&¬/()='?¡¿çÇ}`^[+*]´¨{<>,;.:-_ñÑ"
        "áéíóúàèìòùâêîôûäëïöüÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜ");
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           signos.contains(c);
}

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
                     QString::number(i + 1), Citar(texto));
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
};

QTEST_GUILESS_MAIN(tst_contenido)
#include "tst_contenido.moc"
