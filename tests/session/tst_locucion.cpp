/*
 * Checks the wording in the locucion namespace against tables of inputs and expected phrases, with
 * no state shared between rows. EsPalabra judges one group of letters, EsEjercicio a whole line,
 * and Linea gives the spoken form, in which groups are either said as words or spelled. Esperaba
 * names a single expected character, and Decible rewords a text or leaves it alone according to
 * its announcement class. The last test runs over the model lines in Contenido, so editing those
 * can require changing its list of drills.
 */
#include "session/Locucion.h"

#include "content/Contenido.h"

#include <QTest>

// How a model line, an error and the other announcements are put into words.
class TstLocucion : public QObject {
    Q_OBJECT
private slots:
    // The tags name the spelling trait each row is about. The rejected rows include near misses of
    // accepted ones, such as "aqa" beside "queso" and "poiuyu" beside "buey".
    void palabra_data() {
        QTest::addColumn<QString>("letras");
        QTest::addColumn<bool>("esPalabra");
        // Words of the course's lines.
        QTest::newRow("sala") << "sala" << true;
        QTest::newRow("llagas: ll, g") << "llagas" << true;
        QTest::newRow("queso: qu") << "queso" << true;
        QTest::newRow("golpe: l then p") << "golpe" << true;
        QTest::newRow("leche: ch") << "leche" << true;
        QTest::newRow("zorro: rr") << "zorro" << true;
        QTest::newRow("brazo: br") << "brazo" << true;
        QTest::newRow("nariz: z at the end") << "nariz" << true;
        QTest::newRow("instante: ns then t") << "instante" << true;
        QTest::newRow("hoy: y as a vowel") << "hoy" << true;
        QTest::newRow("buey: three vowels") << "buey" << true;
        QTest::newRow("leer: doubled e") << "leer" << true;
        QTest::newRow("árbol: accent") << "árbol" << true;
        QTest::newRow("Capital") << "Juan" << true;
        QTest::newRow("y alone") << "y" << true;
        QTest::newRow("a alone") << "a" << true;
        // Drills.
        QTest::newRow("no vowel") << "ñlkjh" << false;
        QTest::newRow("fjf") << "fjf" << false;
        QTest::newRow("consonants after the vowel") << "asdfgf" << false;
        QTest::newRow("q without u") << "aqa" << false;
        QTest::newRow("k cannot end a word") << "kik" << false;
        QTest::newRow("ñ cannot end a word") << "ñañ" << false;
        QTest::newRow("gh cannot begin") << "ghi" << false;
        QTest::newRow("bc cannot sit between vowels") << "abc" << false;
        // Having a vowel is not enough: "aa" is refused although "a" alone and the doubled e of
        // "leer" are accepted.
        QTest::newRow("vowels alone") << "aa" << false;
        QTest::newRow("oiu is no triphthong") << "poiuyu" << false;
        QTest::newRow("alphabet") << "abcdefghijklmnñopqrstuvwxyz" << false;
        QTest::newRow("single consonant") << "s" << false;
        QTest::newRow("foreign letter") << "garçon" << false;
    }
    void palabra() {
        QFETCH(QString, letras);
        QFETCH(bool, esPalabra);
        QCOMPARE(locucion::EsPalabra(letras), esPalabra);
    }

    // In the expected text, commas separate the spoken parts. A blank between two words is left
    // unsaid, while one beside a spelled group is named "espacio".
    void linea_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("dicha");
        QTest::newRow("words run on") << "sala hada falda" << "sala hada falda";
        QTest::newRow("drill spelled, blanks named")
            << "asdfgf ñlkjhj" << "a s d f g f, espacio, eñe l k j h j";
        // One unpronounceable group does not turn the line into a drill: "sala mesa" is still said
        // as words.
        QTest::newRow("blank between a word and a group that is none")
            << "sala mesa fjf" << "sala mesa, espacio, f j f";
        // The written comma becomes the word "coma", and the blank after it is dropped, unlike the
        // blank between the two signs in the next row.
        QTest::newRow("signs named, the gap after a comma unsaid")
            << "Hola, mundo." << "Hola, coma, mundo, punto";
        QTest::newRow("opening signs, the blank before a sign named")
            << "¿Qué? ¡Ya!"
            << "abre interrogación, Qué, cierra interrogación, espacio, abre exclamación, Ya, cierra exclamación";
        QTest::newRow("capital spelled") << "JFJ" << "j mayúscula f mayúscula j mayúscula";
        // A run of blanks is counted, since a single blank here would go unsaid.
        QTest::newRow("two blanks") << "sal  pan" << "sal, 2 espacios, pan";
        QTest::newRow("blank at the start and the end") << " sal " << "espacio, sal, espacio";
        // Outside a drill the figures stay together; the drill "a23454 ñ98767" below has them said
        // one by one.
        QTest::newRow("numbers as numbers") << "año 1997" << "año 1997";
        QTest::newRow("accented letter spelled") << "áéí" << "a con tilde e con tilde i con tilde";
        // The order is letter, "mayúscula", then the mark, the same as in esperaba_data().
        QTest::newRow("capital accented letter: the mark last") << "ÁÜ" << "a mayúscula con tilde u mayúscula con diéresis";
        QTest::newRow("end of line: Enter, as the screen and the help say") << "\n" << "Enter";
        // "Tilde" already means the accent in "a con tilde", so this sign needs a different name.
        QTest::newRow("~ is no tilde") << "~" << "virgulilla";
        // Drills are spelled whole, their pronounceable groups too.
        QTest::newRow("drill: aña spelled") << "fjf dkd sls aña"
                                            << "f j f, espacio, d k d, espacio, s l s, espacio, a eñe a";
        // "juj", "ded" and "lol" could be pronounced, but the other groups make the whole line a
        // drill, so they are spelled as well.
        QTest::newRow("drill: juj ded lol spelled") << "frf juj ded kik sws lol"
            << "f r f, espacio, j u j, espacio, d e d, espacio, k i k, espacio, s uve doble s, espacio, l o l";
        QTest::newRow("drill: figures one by one") << "a23454 ñ98767"
                                                   << "a, 2 3 4 5 4, espacio, eñe, 9 8 7 6 7";
        QTest::newRow("F5's rest of a drill is judged by its whole line")
            << "ñañ hgh fjf dkd sls aña" << "eñe a eñe, espacio, h g h, espacio, f j f, espacio, d k d, espacio, s l s, espacio, a eñe a";
        // No neighbouring group marks this as a drill, yet it must sound as it did at the end of
        // the longer line above.
        QTest::newRow("F5's last group of a drill") << "aña" << "a eñe a";
        // Only "kayak" is spelled, because a word cannot end in k; one such group among four
        // leaves the rest as words.
        QTest::newRow("word list with a loan word") << "kiosco koala kayak taxi" << "kiosco koala, espacio, k a i griega a k, espacio, taxi";
        // Capitals alone do not cause spelling: these groups read as words, while "JFJ" above does
        // not.
        QTest::newRow("capitals drill of real words") << "Ama Ese Iba" << "Ama Ese Iba";
    }
    void linea() {
        QFETCH(QString, linea);
        QFETCH(QString, dicha);
        QCOMPARE(locucion::Linea(linea), dicha);
    }

    void esperaba_data() {
        QTest::addColumn<QChar>("caracter");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("letter") << QChar(u'e') << "tocaba e";
        QTest::newRow("capital") << QChar(u'E') << "tocaba e mayúscula";
        QTest::newRow("capital with its accent") << QChar(u'Á') << "tocaba a mayúscula con tilde";
        QTest::newRow("blank") << QChar(u' ') << "tocaba espacio";
        QTest::newRow("comma") << QChar(u',') << "tocaba coma";
        // Enter is a carriage return here and a line feed in linea_data(); both must be said the
        // same way.
        QTest::newRow("Enter") << QChar(u'\r') << "tocaba Enter";
        QTest::newRow("ñ") << QChar(u'ñ') << "tocaba eñe";
        QTest::newRow("~") << QChar(u'~') << "tocaba virgulilla";
    }
    void esperaba() {
        QFETCH(QChar, caracter);
        QFETCH(QString, dicho);
        QCOMPARE(locucion::Esperaba(caracter), dicho);
    }

    // Only lines are reworded; the instructor's message or a box's text is said as written.
    void soloLasLineas() {
        // The same "fjf" is spelled for Resto and left alone for Mensaje, so the class decides,
        // not the text.
        QCOMPARE(locucion::Decible(Anuncios::Clase::Resto, QStringLiteral("fjf")), QStringLiteral("f j f"));
        QCOMPARE(locucion::Decible(Anuncios::Clase::Mensaje, QStringLiteral("fjf")), QStringLiteral("fjf"));
        QCOMPARE(locucion::Decible(Anuncios::Clase::Aviso, QStringLiteral("asdf, ñlk")),
                 QStringLiteral("asdf, ñlk"));
    }

    // The verdict shows the line that was typed: it is said as the line was.
    void veredictoConLinea() {
        // The line includes "aña" and "ñañ", which must be spelled even though they sit inside a
        // sentence of ordinary words.
        const QString linea = QStringLiteral("fjf dkd sls aña ghg jfj kdk lsl ñañ hgh fjf dkd sls aña");
        const QString dicho = locucion::Decible(
            Anuncios::Clase::Veredicto,
            QStringLiteral("¡Ejercicio superado! Sol Mar. 1. 2. %1. Pulsaciones por minuto: 120.").arg(linea));
        // Only the inserted line may change: the name, the figures "1. 2." and the 120 keep their
        // written form.
        QCOMPARE(dicho, QStringLiteral("¡Ejercicio superado! Sol Mar. 1. 2. %1. Pulsaciones por minuto: 120.")
                            .arg(locucion::Linea(linea)));
        // The comparison above would also hold if Linea returned its input untouched; this fixed
        // text proves that the drill was spelled.
        QVERIFY(dicho.contains(QStringLiteral("f j f, espacio, d k d")));
    }

    // Every drill of the course is spelled whole, every word line said as words.
    void lineasDelCurso_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<bool>("ejercicioDeLetras");
        // The 15 level and exercise pairs expected to be drills; the other 75 of the 90 rows must
        // be judged as words.
        const QList<std::pair<int, int>> ejercicios = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1},
                                                       {4, 2}, {4, 3}, {9, 1}, {13, 1}, {25, 1}, {27, 1}, {27, 2}, {30, 2}};
        for (int nivel = 1; nivel <= 30; ++nivel)
            for (int ejercicio = 1; ejercicio <= 3; ++ejercicio)
                QTest::addRow("%02d-%d", nivel, ejercicio)
                    << nivel << ejercicio << ejercicios.contains({nivel, ejercicio});
    }
    void lineasDelCurso() {
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        QFETCH(bool, ejercicioDeLetras);
        const QString linea = Contenido::LineaModelo(nivel, ejercicio);
        // Only the judgement is checked here; the wording that follows from it is covered by
        // linea().
        QCOMPARE(locucion::EsEjercicio(linea), ejercicioDeLetras);
    }
};

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TstLocucion)
#include "tst_locucion.moc"
