/*
 * Checks the small platform helpers by their exact results: rounding division, signed number text,
 * dates, durations, the cp1252 conversions and the choice of a compose table for dead keys. Slots
 * with a matching _data function run once per row, and the rest hold their cases inline. The
 * helpers are called directly and no window is opened. Only the compose check touches shared
 * state, the process environment, and it puts that back when it ends.
 */
#include "platform/Composicion.h"
#include "platform/Fechas.h"
#include "platform/Numeros.h"
#include "platform/cp1252.h"

#include <QtTest>

class tst_platform : public QObject {
    Q_OBJECT
private slots:
    void redondeo_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("esperado");
        // The divisor pairs are picked so that ties show: 1000 / 400 is 2.5 and gives 2, while
        // 1400 / 400 is 3.5 and gives 4. Plain half-up rounding would give 3 for the first.
        QTest::newRow("1.25 down") << 600 << 480 << 1;
        QTest::newRow("2.5 to even 2") << 1000 << 400 << 2;
        QTest::newRow("3.5 to even 4") << 1400 << 400 << 4;
        QTest::newRow("0.5 to even 0") << 1 << 2 << 0;
        QTest::newRow("106.67 up") << 480 * 60 << 270 << 107;
        QTest::newRow("exact") << 300 << 60 << 5;
        // A zero divisor must yield 0 instead of reaching the division, which would be undefined
        // for int.
        QTest::newRow("zero divisor") << 7 << 0 << 0;
    }
    void redondeo() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, esperado);
        QCOMPARE(DividirRedondeando(a, b), esperado);
    }

    void conSigno() {
        QCOMPARE(ConSigno(3), QStringLiteral(" 3"));
        QCOMPARE(ConSigno(480), QStringLiteral(" 480"));
        QCOMPARE(ConSigno(-2), QStringLiteral("-2"));
    }

    void fechas_data() {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dia");
        QTest::newRow("no leading zeros") << QDate(2006, 3, 7) << "7-3-2006" << "Martes";
        QTest::newRow("sunday first") << QDate(2026, 12, 13) << "13-12-2026" << "Domingo";
        QTest::newRow("saturday") << QDate(2026, 12, 19) << "19-12-2026" << QStringLiteral("Sábado");
    }
    void fechas() {
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        QFETCH(QString, dia);
        QCOMPARE(TextoFecha(fecha), texto);
        QCOMPARE(NombreDia(fecha), dia);
    }

    void duracion() {
        using namespace std::chrono;
        QCOMPARE(TextoDuracion(milliseconds(0)), QStringLiteral("00:00:00"));
        // The 999 milliseconds must be dropped, not rounded: 270.999 seconds reads 00:04:30, not
        // 00:04:31.
        QCOMPARE(TextoDuracion(seconds(4 * 60 + 30) + milliseconds(999)), QStringLiteral("00:04:30"));
        QCOMPARE(TextoDuracion(hours(1) + minutes(2) + seconds(3)), QStringLiteral("01:02:03"));
    }

    void codigo() {
        // Every byte survives the round trip; the euro sign and the curly
        // quotes live in 0x80..0x9F.
        QByteArray todos;
        // The loop counts in int because a char could not hold 256 and the loop would never end.
        for (int b = 0; b < 256; ++b) todos.append(static_cast<char>(b));
        QCOMPARE(cp1252::Codificar(cp1252::Decodificar(todos)), todos);
        QCOMPARE(cp1252::Decodificar(QByteArray("\x80\xf1\xd1\xbf")), QStringLiteral("€ñÑ¿"));
        QCOMPARE(cp1252::Codificar(QStringLiteral("año€")), QByteArray("a\xf1o\x80"));
        QCOMPARE(cp1252::Normalizar(QChar(0x0151)), QChar(u'?'));  // ő is not in the code page
        QVERIFY(!cp1252::Representable(QChar(0x3042)));
        QVERIFY(cp1252::Representable(QChar(u'ü')));
    }

    // A locale whose compose table loads is left alone; one without a table
    // (an ungenerated name) gets the UTF-8 table.
    void composicion_data() {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("xcomposefile");
        QTest::addColumn<bool>("cambia");
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << false;
        QTest::newRow("es_ES.UTF-8") << QByteArray("es_ES.UTF-8") << QByteArray() << false;
        QTest::newRow("es_ES, no table") << QByteArray("es_ES") << QByteArray() << true;
        QTest::newRow("bad XCOMPOSEFILE, no table")
            << QByteArray("es_ES") << QByteArray("/nonexistent/Compose") << true;
    }
    void composicion() {
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, xcomposefile);
        QFETCH(bool, cambia);
        const QByteArray nombres[] = {"LC_ALL", "LC_CTYPE", "LANG", "XCOMPOSEFILE"};
        QByteArray antes[4];
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing. The guard below relies on that difference to unset the first kind and rewrite
        // the second.
        for (int i = 0; i < 4; ++i) antes[i] = qgetenv(nombres[i]);
        auto restaurar = qScopeGuard([&] {
            for (int i = 0; i < 4; ++i) antes[i].isNull() ? qunsetenv(nombres[i]) : qputenv(nombres[i], antes[i]);
        });
        // LC_ALL and LC_CTYPE outrank LANG when a locale is looked up, so they must go before the
        // row's LANG can count.
        qunsetenv("LC_ALL");
        qunsetenv("LC_CTYPE");
        qputenv("LANG", lang);
        xcomposefile.isEmpty() ? qunsetenv("XCOMPOSEFILE") : qputenv("XCOMPOSEFILE", xcomposefile);
        QCOMPARE(composicion::LocaleDeComposicion(), lang);
        QCOMPARE(composicion::HayTabla(), !cambia);
        QVERIFY(composicion::Preparar());
        QVERIFY(composicion::HayTabla());
        // An unset variable reads as a null array, which compares equal to the row's empty one, so
        // the rows without XCOMPOSEFILE need no case of their own.
        QCOMPARE(qgetenv("XCOMPOSEFILE") != xcomposefile, cambia);
        if (cambia) QCOMPARE(QString::fromLocal8Bit(qgetenv("XCOMPOSEFILE")), composicion::TablaUtf8());
    }
};

QTEST_GUILESS_MAIN(tst_platform)
#include "tst_platform.moc"
