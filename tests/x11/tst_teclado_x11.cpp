// Keys typed on a real X server (Xvfb with the Spanish layout) by xdotool,
// through the desktop's own compose path, into the real typing windows.
// x11.sh starts the server and runs this program once per locale.
//
// A window under test is a Ventana; each row of teclear_data() names one
// ("ejercicio"), the xdotool keys, the model text and what the engine must
// have counted. Another typing window adds a Ventana subclass, one line in
// CrearVentana() and its rows.
#include "platform/Composicion.h"
#include "speedtest/frmPruebas.h"
#include "tests/support/BancoRegistro.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

// A typing window on which a student is at work on a given model text.
class Ventana {
public:
    virtual ~Ventana() = default;
    virtual QWidget* Principal() = 0;
    virtual void Preparar(const QString& modelo) = 0;
    virtual QWidget* Caja() = 0;   // the box being typed into
    virtual QString Texto() = 0;   // what the box shows
    virtual int Caracteres() = 0;  // characters the engine accepted on the line
    virtual int Pulsaciones() = 0; // weighted keystrokes
    virtual int Errores() = 0;
};

// The exercise window, left as the student list leaves it: the box disabled
// while a modal window with a focused password box is open over it, enabled
// by EMPEZAR, then the modal window closes.
class VentanaEjercicio : public Ventana {
public:
    QWidget* Principal() override { return &banco_.principal; }
    void Preparar(const QString& modelo) override {
        auto& p = banco_.principal;
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.HabilitarCaja(false);
        QDialog lista(&p);
        lista.setModal(true);
        QLineEdit clave(&lista);
        clave.setEchoMode(QLineEdit::Password);
        lista.show();
        QVERIFY(QTest::qWaitForWindowActive(&lista));
        clave.setFocus();
        QTRY_COMPARE(QApplication::focusObject(), &clave);
        banco_.Empezar(modelo);
        lista.hide();
    }
    QWidget* Caja() override { return banco_.principal.txtTexto; }
    QString Texto() override { return banco_.principal.txtTexto->toPlainText(); }
    int Caracteres() override { return banco_.principal.pulsaciones; }
    int Pulsaciones() override { return banco_.principal.pulsatotal; }
    int Errores() override { return banco_.principal.errores; }

private:
    BancoPrincipal banco_;
};

// The speed-test window with the model laid out as its text, shown over the
// main window as the student list leaves them.
class VentanaPruebas : public Ventana {
public:
    QWidget* Principal() override { return pruebas_.get(); }
    void Preparar(const QString& modelo) override {
        auto& p = banco_.principal;
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.nombreyape = QStringLiteral("Ana Ruiz");
        pruebas_ = std::make_unique<frmPruebas>(banco_.ctx, &p);
        pruebas_->ColocarTexto(modelo, QStringLiteral("Tema: Teclado."));
        pruebas_->show();
        QVERIFY(QTest::qWaitForWindowExposed(pruebas_.get()));
    }
    QWidget* Caja() override { return pruebas_->txtComposicion[1]; }
    QString Texto() override { return pruebas_->txtComposicion[1]->text(); }
    int Caracteres() override { return pruebas_->pulsacionesP; }
    int Pulsaciones() override { return pruebas_->pulsatotalP; }
    int Errores() override { return pruebas_->erroresP; }

private:
    BancoRegistro banco_;
    std::unique_ptr<frmPruebas> pruebas_;
};

std::unique_ptr<Ventana> CrearVentana(const QString& nombre) {
    if (nombre == QLatin1String("ejercicio")) return std::make_unique<VentanaEjercicio>();
    if (nombre == QLatin1String("pruebas")) return std::make_unique<VentanaPruebas>();
    return nullptr;
}

// A model text of a full line: the given characters, then blanks.
QString Modelo(const QString& inicio) { return inicio.leftJustified(55, u' '); }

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
        QVERIFY(QTest::qWaitForWindowActive(v->Principal()));  // given back when the modal window closed
        QTRY_COMPARE(QApplication::focusObject(), v->Caja());
        QTest::qWait(500);  // the X server's focus changes have settled
        QCOMPARE(QApplication::focusObject(), v->Caja());

        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
                          teclas.split(u' '));
        QTRY_COMPARE_WITH_TIMEOUT(xdotool.state(), QProcess::NotRunning, 15000);
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(v->Texto(), texto, 3000);
        QTest::qWait(100);  // nothing more arrives
        QCOMPARE(v->Texto(), texto);
        QCOMPARE(v->Caracteres(), caracteres);
        QCOMPARE(v->Pulsaciones(), pulsaciones);
        QCOMPARE(v->Errores(), errores);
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
        QVERIFY(QTest::qWaitForWindowActive(v->Principal()));
        QTRY_COMPARE(QApplication::focusObject(), v->Caja());
        QTest::qWait(500);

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
