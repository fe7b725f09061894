// Keys typed on a real Wayland compositor (headless sway) by wtype, into the
// real typing windows, with the real desktop's Caps Lock check. wayland.sh
// starts the compositor.
//
// wtype types with a keyboard of its own that goes away when it ends, and
// its Caps Lock with it: each row is one wtype run, its pauses (-s) leaving
// time to look at the window between keys. Keys are named one by one (-k):
// wtype puts a blank between two texts.
#include "platform/Composicion.h"
#include "platform/EscritorioQt.h"
#include "tests/support/VentanasTecleo.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace tecleo;

namespace {

// wtype's first key can reach the program before the keymap it brings: a
// short wait before any key.
QStringList Argumentos(const QString& teclas) {
    return QStringList{QStringLiteral("-s"), QStringLiteral("100")} + teclas.split(u' ');
}

}  // namespace

class tst_teclado_wayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("wayland"), "needs a Wayland compositor");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("wtype")).isEmpty(), "needs wtype");
    }

    // The desktop's compose path works here as on X: dead keys, typed into
    // the exercise window.
    void teclear_data() {
        QTest::addColumn<QString>("teclas");  // wtype's arguments
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pulsaciones");
        QTest::newRow("letters around an accent") << "-k s -k dead_acute -k a -k l" << QStringLiteral("sál") << 4;
        QTest::newRow("diaeresis, ñ and a capital accented vowel")
            << "-k dead_diaeresis -k u -k ntilde -k dead_acute E" << QStringLiteral("üñÉ") << 6;
    }

    void teclear() {
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(int, pulsaciones);
        VentanaEjercicio v;
        v.Preparar(Modelo(texto));
        if (QTest::currentTestFailed()) return;
        EsperarFoco(v);
        if (QTest::currentTestFailed()) return;

        QProcess wtype;
        wtype.start(QStringLiteral("wtype"), Argumentos(teclas));
        QTRY_COMPARE_WITH_TIMEOUT(wtype.state(), QProcess::NotRunning, 60000);
        QCOMPARE(wtype.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(v.Texto(), texto, 60000);
        QGuiApplication::sync();  // whatever else the keys brought has arrived
        QCOMPARE(v.Texto(), texto);
        QCOMPARE(v.Caracteres(), int(texto.size()));
        QCOMPARE(v.Pulsaciones(), pulsaciones);
        QCOMPARE(v.Errores(), 0);
    }

    // Caps Lock, as the compositor reports it, locks typing out: the key
    // typed while it is on beeps, shows the warning and is not taken; the
    // first key after it goes off is taken. "antes": Caps Lock was switched
    // on before the program started, so no key showed it going on.
    void mayusculas_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<bool>("antes");
        // wtype's arguments. The desktop is asked when the key is handled, not
        // when it was pressed: pauses keep Caps Lock from changing meanwhile.
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("bloqueado");  // the box while Caps Lock is on
        QTest::addColumn<QString>("texto");      // the box at the end
        for (const char* ventana : {"ejercicio", "pruebas"}) {
            QTest::addRow("%s: switched on and off while typing", ventana)
                << ventana << false << "-k a -s 300 -M capslock -k b -s 400 -m capslock -k c" << "a" << "ac";
            QTest::addRow("%s: on before the program started", ventana)
                << ventana << true << "-M capslock -s 2000 -k b -s 400 -m capslock -k c" << "" << "c";
            // Letters composed from a dead key reach the window as the input
            // method's text, not as key presses.
            QTest::addRow("%s: composed letters", ventana)
                << ventana << false
                << "-k a -s 300 -M capslock -k dead_acute -k e -s 400 -m capslock -k dead_acute -k e" << "a"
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
        QProcess wtype;
        QElapsedTimer desdeWtype;
        if (antes) {
            wtype.start(QStringLiteral("wtype"), Argumentos(teclas));
            desdeWtype.start();
            QTest::qWait(400);  // Caps Lock is on before the desktop is asked
        }
        EscritorioQt real{QString()};
        v->Escritorio().mayusculasReales = [&real] { return real.MayusculasActivas(); };
        v->Preparar(Modelo(texto));
        if (QTest::currentTestFailed()) return;
        EsperarFoco(*v);
        if (QTest::currentTestFailed()) return;
        if (antes) QVERIFY2(desdeWtype.elapsed() < 2000, "the window was not ready before wtype's first key");
        else wtype.start(QStringLiteral("wtype"), Argumentos(teclas));

        ComprobarBloqueoMayusculas(*v, bloqueado, texto);
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE_WITH_TIMEOUT(wtype.state(), QProcess::NotRunning, 60000);
        QCOMPARE(wtype.exitCode(), 0);
    }
};

int main(int argc, char* argv[]) {
    composicion::Preparar();  // as the program does before its application object
    QApplication aplicacion(argc, argv);
    tst_teclado_wayland prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_teclado_wayland.moc"
