// Keys typed on a real X server (Xvfb with the Spanish layout) by xdotool,
// through the desktop's own compose path, into the real typing windows.
// x11.sh starts the server and runs this program once per locale.
//
// The windows under test and the table of what is typed in them: each row
// of teclear_data() names a window ("ejercicio"), the xdotool keys, the model
// text and what the engine must have counted.
#include "platform/Composicion.h"
#include "platform/EscritorioQt.h"
#include "tests/support/VentanasTecleo.h"

#include <QProcess>
#include <QtTest>
#include <memory>

using namespace tecleo;

namespace {

// Runs xdotool with these arguments to its end; false if it failed.
bool Xdotool(const QStringList& argumentos) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), argumentos);
    return xdotool.waitForFinished(60000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

}  // namespace

class tst_teclado_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "needs xdotool");
    }

    void teclear_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("teclas");  // xdotool key names
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("caracteres");
        QTest::addColumn<int>("pulsaciones");
        QTest::addColumn<int>("errores");
        const QString ejercicio = QStringLiteral("ejercicio");
        QTest::newRow("ejercicio: acute on each vowel")
            << ejercicio << "dead_acute a dead_acute e dead_acute i dead_acute o dead_acute u" << QStringLiteral("áéíóú")
            << QStringLiteral("áéíóú") << 5 << 10 << 0;
        QTest::newRow("ejercicio: letters around an accent")
            << ejercicio << "s dead_acute a l" << QStringLiteral("sál") << QStringLiteral("sál") << 3 << 4 << 0;
        QTest::newRow("ejercicio: diaeresis on u")
            << ejercicio << "dead_diaeresis u" << QStringLiteral("ü") << QStringLiteral("ü") << 1 << 2 << 0;
        QTest::newRow("ejercicio: capital accented vowel")
            << ejercicio << "dead_acute shift+e" << QStringLiteral("É") << QStringLiteral("É") << 1 << 3 << 0;
        QTest::newRow("ejercicio: capital accented vowel for a")
            << ejercicio << "dead_acute shift+a" << QStringLiteral("a") << QStringLiteral("Á") << 1 << 3 << 3;
        // The desktop's table: acute + t has no composition and gives the bare
        // letter; acute + s gives a letter the course's code page lacks ("?");
        // acute + space gives the apostrophe.
        QTest::newRow("ejercicio: acute then a consonant without a composition")
            << ejercicio << "dead_acute t a" << QStringLiteral("ta") << QStringLiteral("ta") << 2 << 2 << 0;
        QTest::newRow("ejercicio: acute then a consonant outside the code page")
            << ejercicio << "dead_acute s" << QStringLiteral("s") << QStringLiteral("?") << 1 << 2 << 2;
        QTest::newRow("ejercicio: acute then space")
            << ejercicio << "dead_acute space" << QStringLiteral("'") << QStringLiteral("'") << 1 << 1 << 0;
        QTest::newRow("ejercicio: an Alt chord is no character")
            << ejercicio << "alt+a s" << QStringLiteral("s") << QStringLiteral("s") << 1 << 1 << 0;
        const QString pruebas = QStringLiteral("pruebas");
        QTest::newRow("pruebas: acute on each vowel")
            << pruebas << "dead_acute a dead_acute e dead_acute i dead_acute o dead_acute u" << QStringLiteral("áéíóú")
            << QStringLiteral("áéíóú") << 5 << 10 << 0;
        QTest::newRow("pruebas: letters around an accent")
            << pruebas << "s dead_acute a l" << QStringLiteral("sál") << QStringLiteral("sál") << 3 << 4 << 0;
        QTest::newRow("pruebas: diaeresis on u")
            << pruebas << "dead_diaeresis u" << QStringLiteral("ü") << QStringLiteral("ü") << 1 << 2 << 0;
        QTest::newRow("pruebas: capital accented vowel for a")
            << pruebas << "dead_acute shift+a" << QStringLiteral("a") << QStringLiteral("Á") << 1 << 3 << 3;
        QTest::newRow("pruebas: acute then space")
            << pruebas << "dead_acute space" << QStringLiteral("'") << QStringLiteral("'") << 1 << 1 << 0;
        QTest::newRow("pruebas: ñ and the inverted marks")
            << pruebas << "ntilde exclamdown questiondown" << QStringLiteral("ñ¡¿") << QStringLiteral("ñ¡¿") << 3
            << 4 << 0;
    }

    void teclear() {
        QFETCH(QString, ventana);
        QFETCH(QString, teclas);
        QFETCH(QString, modelo);
        QFETCH(QString, texto);
        QFETCH(int, caracteres);
        QFETCH(int, pulsaciones);
        QFETCH(int, errores);
        std::unique_ptr<Ventana> v = CrearVentana(ventana);
        QVERIFY2(v, qPrintable(ventana));
        v->Preparar(Modelo(modelo));
        if (QTest::currentTestFailed()) return;
        EsperarFoco(*v);
        if (QTest::currentTestFailed()) return;

        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
                          teclas.split(u' '));
        QTRY_COMPARE_WITH_TIMEOUT(xdotool.state(), QProcess::NotRunning, 60000);
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(v->Texto(), texto, 60000);
        QGuiApplication::sync();  // whatever else the keys brought has arrived
        QCOMPARE(v->Texto(), texto);
        QCOMPARE(v->Caracteres(), caracteres);
        QCOMPARE(v->Pulsaciones(), pulsaciones);
        QCOMPARE(v->Errores(), errores);
    }

    // Caps Lock, as the X server reports it, locks typing out: the key typed
    // while it is on beeps, shows the warning and is not taken; the first key
    // after it goes off is taken. "antes": Caps Lock was switched on before
    // the program started.
    void mayusculas_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<bool>("antes");
        // xdotool's commands in steps (" | "). The desktop is asked when the key
        // is handled, not when it was pressed: each step is handled before the
        // next changes Caps Lock. The step before the last leaves it on.
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("bloqueado");  // the box while Caps Lock is on
        QTest::addColumn<QString>("texto");      // the box at the end
        for (const char* ventana : {"ejercicio", "pruebas"}) {
            QTest::addRow("%s: switched on and off while typing", ventana)
                << ventana << false << "key a | key Caps_Lock b | key Caps_Lock c" << "a" << "ac";
            QTest::addRow("%s: on before the program started", ventana)
                << ventana << true << "key b | key Caps_Lock c" << "" << "c";
            QTest::addRow("%s: composed letters", ventana)
                << ventana << false
                << "key a | key Caps_Lock dead_acute e | key Caps_Lock dead_acute e" << "a"
                << QStringLiteral("aé");
        }
    }

    void mayusculas() {
        QFETCH(QString, ventana);
        QFETCH(bool, antes);
        QFETCH(QString, teclas);
        QFETCH(QString, bloqueado);
        QFETCH(QString, texto);
        std::unique_ptr<Ventana> v = CrearVentana(ventana);
        if (antes) QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
        EscritorioQt real{QString()};
        QCOMPARE(real.MayusculasActivas(), antes);
        v->Escritorio().mayusculasReales = [&real] { return real.MayusculasActivas(); };
        v->Preparar(Modelo(texto));
        if (QTest::currentTestFailed()) return;
        EsperarFoco(*v);
        if (QTest::currentTestFailed()) return;

        const QStringList pasos = teclas.split(QStringLiteral(" | "));
        for (qsizetype i = 0; i < pasos.size(); ++i) {
            QVERIFY2(Xdotool(pasos[i].split(u' ')), qPrintable(pasos[i]));
            QGuiApplication::sync();  // this step's keys are handled before the next
            if (i == pasos.size() - 2) {  // Caps Lock on: the key beeped and was not taken
                QTRY_COMPARE_WITH_TIMEOUT(v->Escritorio().pitidos, 1, 60000);
                QCOMPARE(v->Texto(), bloqueado);
                QVERIFY(v->AvisoMayusculas()->isVisible());
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(v->Texto(), texto, 60000);
        QVERIFY(!v->AvisoMayusculas()->isVisible());
        QCOMPARE(v->Escritorio().pitidos, 1);
        QCOMPARE(v->Caracteres(), int(texto.size()));
        QCOMPARE(v->Errores(), 0);
        QVERIFY(!real.MayusculasActivas());
    }

    // A failed row must not leave Caps Lock on for the next ones.
    void cleanup() {
        if (EscritorioQt{QString()}.MayusculasActivas()) Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    }

    // Keys typed while the window is busy (a slow machine, a long repaint)
    // reach the program together once it is free: the composed letters keep
    // their place among the plain ones.
    void ocupada_data() {
        QTest::addColumn<QString>("ventana");
        QTest::newRow("ejercicio") << QStringLiteral("ejercicio");
        QTest::newRow("pruebas") << QStringLiteral("pruebas");
    }
    void ocupada() {
        QFETCH(QString, ventana);
        const QString texto = QStringLiteral("el árbol está");
        std::unique_ptr<Ventana> v = CrearVentana(ventana);
        v->Preparar(Modelo(texto));
        if (QTest::currentTestFailed()) return;
        EsperarFoco(*v);
        if (QTest::currentTestFailed()) return;

        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"),
                                  QStringLiteral("e"), QStringLiteral("l"), QStringLiteral("space"),
                                  QStringLiteral("dead_acute"), QStringLiteral("a"), QStringLiteral("r"),
                                  QStringLiteral("b"), QStringLiteral("o"), QStringLiteral("l"),
                                  QStringLiteral("space"), QStringLiteral("e"), QStringLiteral("s"),
                                  QStringLiteral("t"), QStringLiteral("dead_acute"), QStringLiteral("a")});
        QVERIFY(xdotool.waitForFinished(15000));  // the window handles nothing meanwhile
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(v->Texto(), texto, 3000);
        QCOMPARE(v->Caracteres(), int(texto.size()));
        QCOMPARE(v->Errores(), 0);
    }
};

int main(int argc, char* argv[]) {
    composicion::Preparar();  // as the program does before its application object
    QApplication aplicacion(argc, argv);
    tst_teclado_x11 prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_teclado_x11.moc"
