#include "session/Locucion.h"

#include <QTest>

// How a model line, an error and the other announcements are put into words.
class TstLocucion : public QObject {
    Q_OBJECT
private slots:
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

    void linea_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("dicha");
        QTest::newRow("words run on") << "sala hada falda" << "sala hada falda";
        QTest::newRow("drill spelled, blanks named")
            << "asdfgf ñlkjhj" << "a s d f g f, espacio, eñe l k j h j";
        QTest::newRow("blank between a word and a drill")
            << "sala fjf" << "sala, espacio, f j f";
        QTest::newRow("signs named, the gap after a comma unsaid")
            << "Hola, mundo." << "Hola, coma, mundo, punto";
        QTest::newRow("opening signs, the blank before a sign named")
            << "¿Qué? ¡Ya!"
            << "abre interrogación, Qué, cierra interrogación, espacio, abre exclamación, Ya, cierra exclamación";
        QTest::newRow("capital spelled") << "JFJ" << "j mayúscula f mayúscula j mayúscula";
        QTest::newRow("two blanks") << "sal  pan" << "sal, 2 espacios, pan";
        QTest::newRow("blank at the start and the end") << " sal " << "espacio, sal, espacio";
        QTest::newRow("numbers as numbers") << "año 1997" << "año 1997";
        QTest::newRow("accented letter spelled") << "áéí" << "a con tilde e con tilde i con tilde";
        QTest::newRow("end of line") << "\n" << "Intro";
    }
    void linea() {
        QFETCH(QString, linea);
        QFETCH(QString, dicha);
        QCOMPARE(locucion::Linea(linea), dicha);
    }

    void esperaba_data() {
        QTest::addColumn<QChar>("caracter");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("letter") << QChar(u'e') << "esperaba e";
        QTest::newRow("capital") << QChar(u'E') << "esperaba e mayúscula";
        QTest::newRow("blank") << QChar(u' ') << "esperaba espacio";
        QTest::newRow("comma") << QChar(u',') << "esperaba coma";
        QTest::newRow("Enter") << QChar(u'\r') << "esperaba Intro";
        QTest::newRow("ñ") << QChar(u'ñ') << "esperaba eñe";
    }
    void esperaba() {
        QFETCH(QChar, caracter);
        QFETCH(QString, dicho);
        QCOMPARE(locucion::Esperaba(caracter), dicho);
    }

    // Only lines are reworded; the instructor's message or a box's text is said as written.
    void soloLasLineas() {
        QCOMPARE(locucion::Decible(Anuncios::Clase::Resto, QStringLiteral("fjf")), QStringLiteral("f j f"));
        QCOMPARE(locucion::Decible(Anuncios::Clase::Mensaje, QStringLiteral("fjf")), QStringLiteral("fjf"));
        QCOMPARE(locucion::Decible(Anuncios::Clase::Aviso, QStringLiteral("asdf, ñlk")),
                 QStringLiteral("asdf, ñlk"));
    }
};

QTEST_APPLESS_MAIN(TstLocucion)
#include "tst_locucion.moc"
