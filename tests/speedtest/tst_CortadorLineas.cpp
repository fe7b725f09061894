/*
 * Tests how a speed test's two halves are joined and cut into 24 lines, then applies the same cut
 * to the texts in Contenido. EnsamblarTexto runs first and CortarLineas works on its result;
 * positions in a LineaPrueba count from 1, so calls to mid subtract 1. Synthetic words of known
 * length pin the cutting rule, with its 61-character windows and its hidden line ends. The content
 * check gathers its complaints for one text and prints them with the cut lines.
 */
#include "content/Contenido.h"
#include "speedtest/CortadorLineas.h"

#include <QtTest>

namespace {

QString Repetir(QChar c, int veces)
{
    return QString(veces, c);
}

// Twelve words of 50 letters per half, so every line holds one word and its
// blank (51 characters): the window's next 10 characters never hold a blank.
QString MitadDePalabras(char primeraLetra, bool final)
{
    QStringList palabras;
    for (int k = 0; k < 12; ++k)
        palabras << Repetir(QLatin1Char(char(primeraLetra + k)), 50);
    // The last letter gives way to the full stop, so the final word still takes 50 characters: 49
    // letters and the stop.
    if (final) {
        palabras.last().chop(1);
        return palabras.join(QLatin1Char(' ')) + QStringLiteral(".\r\n");
    }
    return palabras.join(QLatin1Char(' ')) + QStringLiteral(" \r\n");
}

QString Visible(const QString& c)
{
    // Escapes CR and LF so that a line holding them still takes one row of the listing.
    QString s = c;
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

// The text cut into its numbered lines, for an author to see what to change.
QString Listado(const QString& texto, const LineasPrueba& lineas)
{
    QString listado;
    for (int L = 1; L <= kLineasPrueba; ++L) {
        const LineaPrueba& l = lineas[L];
        listado += QStringLiteral("\n  %1 [%2] |%3|")
                       .arg(L, 2)
                       .arg(l.longitud, 2)
                       .arg(Visible(texto.mid(l.inicio - 1, l.longitud)));
    }
    return listado;
}

}  // namespace

class tst_CortadorLineas : public QObject {
    Q_OBJECT
private slots:
    void ensamblar()
    {
        // The first half's LF becomes a blank and another blank is added at the very end. Both
        // halves thus end in a blank, the character lines are cut after.
        QCOMPARE(EnsamblarTexto(QStringLiteral("uno dos \r\n"), QStringLiteral("tres.\r\n")),
                 QStringLiteral("uno dos \r tres.\r\n "));
    }

    void cortar_data()
    {
        QTest::addColumn<QString>("texto");
        // May list fewer than 24 lengths; the lines after the list are still checked for start and
        // window, not for length.
        QTest::addColumn<QList<int>>("longitudes");   // the first lines' n(L)

        const QString valido = EnsamblarTexto(MitadDePalabras('a', false), MitadDePalabras('m', true));
        QList<int> todas(24, 51);
        todas[11] = 53;   // word, blank, CR, blank
        todas[23] = 53;   // word, full stop, CR, LF, blank
        QTest::newRow("one word per line, halves end on lines 12 and 24") << valido << todas;

        QTest::newRow("blank as 61st character gives 61")
            << Repetir(QLatin1Char('a'), 60) + QStringLiteral(" ") + Repetir(QLatin1Char('b'), 30)
                   + QStringLiteral(" c")
            << QList<int>{61, 31};

        // Windows 2 and 3 hold no blank: they keep line 1's B = 31.
        QTest::newRow("last blank carries over")
            << Repetir(QLatin1Char('a'), 30) + QStringLiteral(" ") + Repetir(QLatin1Char('b'), 100)
                   + QStringLiteral(" ") + Repetir(QLatin1Char('c'), 20)
            << QList<int>{31, 31, 31, 39};

        // With no earlier blank to fall back on the length is 0, so the start stays at 1 and all
        // 24 lines see the same window.
        QTest::newRow("no blank at all gives empty lines")
            << Repetir(QLatin1Char('a'), 200) << QList<int>(24, 0);

        QTest::newRow("text shorter than the lines") << QStringLiteral("uno dos ") << QList<int>{8, 8, 8};
        QTest::newRow("empty text") << QString() << QList<int>(24, 0);
    }

    void cortar()
    {
        QFETCH(QString, texto);
        QFETCH(QList<int>, longitudes);
        const LineasPrueba lineas = CortarLineas(texto);
        int inicio = 1;
        for (int L = 1; L <= kLineasPrueba; ++L) {
            QCOMPARE(lineas[L].inicio, inicio);
            // The start may lie past the end of a short text, so it is held at the text's size,
            // where mid gives an empty window.
            QCOMPARE(lineas[L].ventana, texto.mid(qMin<qsizetype>(inicio - 1, texto.size()), 61));
            if (L <= longitudes.size())
                QCOMPARE(lineas[L].longitud, longitudes.at(L - 1));
            // Each line must start right after the previous one, counting its hidden characters.
            inicio += lineas[L].longitud;
        }
    }

    void lineasOcultas()
    {
        const QString texto = EnsamblarTexto(MitadDePalabras('a', false), MitadDePalabras('m', true));
        const LineasPrueba lineas = CortarLineas(texto);
        for (int L : {1, 11, 13, 23})
            QCOMPARE(lineas[L].visible, lineas[L].longitud);
        QCOMPARE(lineas[12].visible, 51);
        QCOMPARE(lineas[24].visible, 50);
        // Line 12 reads into the second half but breaks at the replaced LF.
        QCOMPARE(lineas[12].ventana, Repetir(QLatin1Char('l'), 50) + QStringLiteral(" \r ")
                                         + Repetir(QLatin1Char('m'), 8));
        QCOMPARE(lineas[12].ventana.left(lineas[12].visible), Repetir(QLatin1Char('l'), 50) + ' ');
        // Eleven lines of 51 and one of 53 make 614 characters, the size of the first half, so the
        // second half opens at 615.
        QCOMPARE(lineas[13].inicio, 12 * 51 + 2 + 1);
        QCOMPARE(lineas[24].ventana, Repetir(QLatin1Char('x'), 49) + QStringLiteral(".\r\n "));
        QVERIFY(lineas[24].ventana.left(lineas[24].visible).endsWith(QLatin1Char('.')));
        QCOMPARE(lineas[24].inicio + lineas[24].longitud - 1, texto.size());
    }

    void textosEnviados_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= Contenido::kPruebas; ++n)
            QTest::addRow("prueba %02d", n) << n;
    }

    // Every invariant the layout relies on; a failure lists the cut lines.
    void textosEnviados()
    {
        QFETCH(int, n);
        const QString& tema = Contenido::TemaPrueba(n);
        const QString& primera = Contenido::PrimeraMitad(n);
        const QString& segunda = Contenido::SegundaMitad(n);
        const QString texto = EnsamblarTexto(primera, segunda);
        const LineasPrueba lineas = CortarLineas(texto);
        QStringList fallos;
        // Collects failures instead of stopping at the first, so that an author sees in one run
        // all that has to change in a text.
        auto exigir = [&fallos](bool condicion, const QString& fallo) {
            if (!condicion)
                fallos << fallo;
        };

        exigir(tema.startsWith(QStringLiteral("Tema: ")) && tema.endsWith(QLatin1Char('.')),
               QStringLiteral("title must be \"Tema: ...\" with a full stop"));
        // The lower limit is met exactly by "Tema: El olmo.", which has 14 characters.
        exigir(tema.size() >= 14 && tema.size() <= 60,
               QStringLiteral("title has %1 characters, not 14..60").arg(tema.size()));
        exigir(primera.endsWith(QStringLiteral(" \r\n")), QStringLiteral("first half must end with blank, CR, LF"));
        exigir(segunda.endsWith(QStringLiteral(".\r\n")), QStringLiteral("second half must end with full stop, CR, LF"));
        exigir(primera.size() >= 693 && primera.size() <= 716,
               QStringLiteral("first half has %1 characters, not 693..716").arg(primera.size()));
        exigir(segunda.size() >= 675 && segunda.size() <= 712,
               QStringLiteral("second half has %1 characters, not 675..712").arg(segunda.size()));
        // Not implied by the two ranges above: the halves at their shortest, plus the added blank,
        // give 693 + 675 + 1 = 1369, and at their longest 1429.
        exigir(texto.size() >= 1381 && texto.size() <= 1425,
               QStringLiteral("text has %1 characters, not 1381..1425").arg(texto.size()));

        const QString cuerpo = primera.chopped(3);
        exigir(!QStringLiteral(".!?").contains(cuerpo.back()),
               QStringLiteral("first half ends a sentence; the second must continue it"));
        // The text as prose, without CR and LF and with one blank at the join. A second half that
        // starts with a blank shows up here as a double blank.
        const QString todo = cuerpo + QLatin1Char(' ') + segunda.chopped(2);
        exigir(!todo.contains(QStringLiteral("  ")), QStringLiteral("double blank"));
        for (const QString& signo : {QStringLiteral(" ,"), QStringLiteral(" ."), QStringLiteral(" ;"),
                                     QStringLiteral(" :")})
            exigir(!todo.contains(signo), QStringLiteral("blank before \"%1\"").arg(signo.back()));

        int suma = 0;
        for (int L = 1; L <= kLineasPrueba; ++L) {
            const LineaPrueba& l = lineas[L];
            suma += l.longitud;
            exigir(l.longitud >= 28 && l.longitud <= 61,
                   QStringLiteral("line %1 has %2 characters, not 28..61").arg(L).arg(l.longitud));
            const QString mostrada = texto.mid(l.inicio - 1, l.visible);
            if (L != 24)
                exigir(mostrada.endsWith(QLatin1Char(' ')),
                       QStringLiteral("line %1 does not end in a blank").arg(L));
        }
        exigir(suma == texto.size(),
               QStringLiteral("the lines hold %1 characters, the text %2").arg(suma).arg(texto.size()));
        const LineaPrueba& l12 = lineas[12];
        exigir(l12.inicio + l12.longitud - 1 == primera.size(),
               QStringLiteral("line 12 must end exactly at the end of the first half (it ends at %1, the half at %2)")
                   .arg(l12.inicio + l12.longitud - 1).arg(primera.size()));
        exigir(texto.mid(l12.inicio - 1, l12.longitud).endsWith(QStringLiteral("\r ")),
               QStringLiteral("line 12 must end with CR and blank"));
        const LineaPrueba& l24 = lineas[24];
        exigir(l24.inicio + l24.longitud - 1 == texto.size(),
               QStringLiteral("line 24 must end exactly at the end of the text"));
        exigir(texto.mid(l24.inicio - 1, l24.visible).endsWith(QLatin1Char('.')),
               QStringLiteral("line 24 must show the final full stop last"));
        // Tries each 61-character window but the very last, which holds the blank added at the end
        // anyway. It stops at the first hit, since the windows overlap and one long stretch would
        // be reported many times.
        for (qsizetype i = 0; i + 61 < texto.size(); ++i) {
            if (!texto.mid(i, 61).contains(QLatin1Char(' '))) {
                fallos << QStringLiteral("61 characters without a blank from position %1").arg(i + 1);
                break;
            }
        }

        if (!fallos.isEmpty()) {
            // Qt Test cuts long failure messages, so the listing goes out on its own.
            qInfo().noquote() << QStringLiteral("%1 (%2 + %3 characters) cut into lines:")
                                     .arg(tema).arg(primera.size()).arg(segunda.size())
                                     + Listado(texto, lineas);
            // Ends the row as failed with the whole list, one complaint per line.
            QVERIFY2(false, qPrintable(fallos.join(QStringLiteral("\n  "))));
        }
    }

    void temasFijos()
    {
        QCOMPARE(Contenido::TemaPrueba(2), QStringLiteral("Tema: Las verduras."));
        QCOMPARE(Contenido::TemaPrueba(6), QStringLiteral("Tema: El olmo."));
    }
};

QTEST_GUILESS_MAIN(tst_CortadorLineas)
#include "tst_CortadorLineas.moc"
