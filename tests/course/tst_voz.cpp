/*
 * Drives the main window on a fake desktop that keeps the spoken words in a list, and checks what
 * the course's own voice says and when. A key, a menu entry or a direct announcement goes in
 * through the window or its session, and the list `dicho` shows what came out. Turning the voice
 * on is itself announced, so a test either clears the list first or counts that phrase. The
 * wording for single controls is checked without a session, and the last test rebuilds the window
 * to see that the choice is kept.
 */
#include "platform/VozPropia.h"
#include "sound/VozRecordada.h"
#include "sound/frmSonidos.h"
#include "tests/support/BancoPrincipal.h"
#include "tests/support/Teclado.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using teclado::Escribir;
using teclado::Pulsar;

namespace {
// Fifty-five characters, with blanks, a comma and an ñ so that their spoken names are heard. The
// double a occurs only at the end, so an announcement that ends in "a a" must have reached the end
// of the line.
const QString kModelo = QStringLiteral("asdfgf sala, dedo ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj aa");

// What a student does in the main window, with what the voice says then.
enum class Paso { InicioDeLinea, Error, ErrorEnBlanco, Resto, RestoAlFinal, LineaCompleta, OtraLinea, Pregunta, Veredicto };
}  // namespace
// The data table carries the step in a QVariant, which needs the type registered. The macro must
// stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Paso)

// The course's own voice on the fake desktop: the words said for each
// announcement with "Con voz" chosen, and nothing without it.
class tst_voz : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends the QStandardPaths locations to test folders, away from the user's own
    // files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each expected text is only the start of a phrase: dicho() compares with startsWith, so a row
    // may leave off the tail of the line.
    void dicho_data() {
        QTest::addColumn<Paso>("paso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("a line starts: a drill spelled whole")
            << Paso::InicioDeLinea << "a s d f g f, espacio, s a l a, coma, espacio, d e d o, espacio, eñe l k j h j";
        QTest::newRow("an error: the letter expected") << Paso::Error << "tocaba d";
        QTest::newRow("an error on a blank") << Paso::ErrorEnBlanco << "tocaba espacio";
        QTest::newRow("F5: the rest from the caret") << Paso::Resto << "f g f, espacio, s a l a, coma, espacio, d e d o";
        QTest::newRow("F5 after the whole line: Enter") << Paso::RestoAlFinal << "Enter";
        QTest::newRow("a complete line waits for Enter") << Paso::LineaCompleta << "tocaba Enter";
        QTest::newRow("Enter taken: the next copy of the line is said")
            << Paso::OtraLinea << "a s d f g f, espacio, s a l a, coma, espacio, d e d o, espacio, eñe l k j h j";
        QTest::newRow("a question box") << Paso::Pregunta << "¿Quieres empezar de nuevo? Tiempo interrumpido.";
        QTest::newRow("the examiner's verdict") << Paso::Veredicto << "¡Ejercicio superado! Nivel: 1";
    }
    // Runs the step twice, voice on and voice off, each time on a new window, so nothing said or
    // typed in one pass reaches the other.
    void dicho() {
        QFETCH(Paso, paso);
        QFETCH(QString, esperado);
        for (const bool conVoz : {true, false}) {
            BancoPrincipal b;
            b.sesion.ElegirVoz(conVoz);
            // Drops "Voz activada", which choosing the voice has just said; the check for silence
            // further down looks at the whole list.
            b.escritorio.dicho.clear();
            b.Empezar();
            b.sesion.cadena = kModelo;
            // The other steps start with the line already announced. `antes` is taken after this,
            // so that announcement is not mistaken for the answer to the step.
            if (paso != Paso::InicioDeLinea) b.sesion.anuncios.Decir(Anuncios::Clase::Linea, b.sesion.cadena);
            const int antes = b.escritorio.dicho.size();
            switch (paso) {
            case Paso::InicioDeLinea: b.sesion.anuncios.Decir(Anuncios::Clase::Linea, b.sesion.cadena); break;
            // The third key is wrong: after "as" the model has d, hence "tocaba d".
            case Paso::Error: Escribir(b.caja(), QStringLiteral("asx")); break;
            // The six letters of "asdfgf" are right; the seventh key is s where the model has a
            // blank.
            case Paso::ErrorEnBlanco: Escribir(b.caja(), QStringLiteral("asdfgfs")); break;
            case Paso::Resto: {
                Escribir(b.caja(), QStringLiteral("asd"));
                // Both values are taken after the three letters and before F5, so any change can
                // only come from F5.
                const int pulsaciones = b.sesion.pulsatotal;
                const QString caja = b.principal.txtTexto->toPlainText();
                Pulsar(b.caja(), Qt::Key_F5);
                // Never a keystroke: nothing typed, nothing counted.
                QCOMPARE(b.sesion.pulsatotal, pulsaciones);
                QCOMPARE(b.principal.txtTexto->toPlainText(), caja);
                break;
            }
            case Paso::RestoAlFinal:
                Escribir(b.caja(), kModelo);
                Pulsar(b.caja(), Qt::Key_F5);
                break;
            case Paso::LineaCompleta:
                // The line is full at 55, so the extra x brings the reminder about Enter and
                // `pulsaciones` stays at 55 instead of going to 56.
                Escribir(b.caja(), kModelo + QStringLiteral("x"));
                QCOMPARE(b.sesion.pulsaciones, 55);
                break;
            case Paso::OtraLinea:
                // Enter at the end of the line sets the position back to 0 and counts one line
                // done.
                Escribir(b.caja(), kModelo + QStringLiteral("\r"));
                QCOMPARE(b.sesion.pulsaciones, 0);
                QCOMPARE(b.sesion.pulsaenter, 1);
                break;
            case Paso::Pregunta:
                Escribir(b.caja(), QStringLiteral("as"));
                // The answer has to be in place before F4, because the question box comes up while
                // that key is being handled.
                b.escritorio.respuestas = {false};
                Pulsar(b.caja(), Qt::Key_F4);
                break;
            case Paso::Veredicto:
                // Spoken directly, without the examiner's window; tst_frmResultados checks the
                // text that the window itself composes.
                b.sesion.anuncios.Decir(Anuncios::Clase::Veredicto, QStringLiteral("¡Ejercicio superado! Nivel: 1"));
                break;
            }
            const QStringList nuevo = b.escritorio.dicho.mid(antes);
            // Silence is checked on the whole list, including the line announced before the step.
            // The checks below need at least one phrase, so this pass ends here.
            if (!conVoz) {
                QVERIFY2(b.escritorio.dicho.isEmpty(), qPrintable(b.escritorio.dicho.join(u'|')));
                continue;
            }
            // Must come before last(), which may not be called on an empty list.
            QVERIFY2(!nuevo.isEmpty(), "nada dicho");
            QVERIFY2(nuevo.last().startsWith(esperado), qPrintable(nuevo.join(u'|')));
            if (paso == Paso::Resto)  // to the end of the line, nothing after it
                QVERIFY(nuevo.last().endsWith(QStringLiteral("a a")));
        }
    }

    // A correct key says nothing: only errors speak while typing.
    void teclasBuenasCallan() {
        // The list is cleared after Empezar, so only the typing is judged. The first 20 characters
        // take in letters, three blanks and the comma.
        BancoPrincipal b;
        b.sesion.ElegirVoz(true);
        b.Empezar(kModelo);
        b.escritorio.dicho.clear();
        Escribir(b.caja(), kModelo.left(20));
        QCOMPARE(b.escritorio.dicho, QStringList());
    }

    // "Con voz" in the main window's sound menu and in the list's sound
    // chooser: either one changes the voice, both show it, the voice says it.
    void eleccion() {
        BancoPrincipal b;
        b.Empezar();
        QAction* menu = b.principal.mnuConvoz;
        QVERIFY(menu->isCheckable());
        QVERIFY(!menu->isChecked());
        menu->trigger();
        QVERIFY(b.sesion.Voz());
        QCOMPARE(b.escritorio.dicho, QStringList{"Voz activada"});

        // The handler is set before the menu entry opens the chooser, and works the window while
        // it is open. The voice is already off after the click on the box, before Aceptar.
        b.escritorio.AlAbrir<frmSonidos>([&](frmSonidos& s) {
            QVERIFY(s.chkVoz->isChecked());
            QCOMPARE(s.chkVoz->text(), "Con voz");
            s.chkVoz->click();
            QVERIFY(!b.sesion.Voz());
            s.cmdAceptar->click();
        });
        b.principal.mnuSonidosdisponibles->trigger();
        QVERIFY(!menu->isChecked());
        QCOMPARE(b.escritorio.dicho, (QStringList{"Voz activada", "Voz desactivada"}));
        // Off, the voice says no more.
        b.sesion.anuncios.Decir(Anuncios::Clase::Mensaje, QStringLiteral("Hola"));
        // Still the two phrases from the switching: the message was not added.
        QCOMPARE(b.escritorio.dicho.size(), 2);
    }

    // Without a mouse: the Menu key, up to "Sonidos" (the entries counted
    // from the end keep their places), into it, and up to its last entry.
    void porTeclado() {
        BancoPrincipal b;
        b.Empezar(kModelo);
        auto& p = b.principal;
        Pulsar(b.caja(), Qt::Key_Menu);
        QVERIFY(p.mnuEmergente->isVisible());
        // With no entry active, the first Up lands on the last one, so six presses reach the sixth
        // from the end. A new entry below "Sonidos" changes this count.
        for (int i = 0; i < 6; ++i) QTest::keyClick(p.mnuEmergente, Qt::Key_Up);
        QCOMPARE(p.mnuEmergente->activeAction(), p.mnuSonidos->menuAction());
        QTest::keyClick(p.mnuEmergente, Qt::Key_Right);
        // The submenu may take a moment to open, so the check is retried instead of made once.
        QTRY_VERIFY(p.mnuSonidos->isVisible());
        QTest::keyClick(p.mnuSonidos, Qt::Key_Up);
        QCOMPARE(p.mnuSonidos->activeAction(), p.mnuConvoz);
        QTest::keyClick(p.mnuSonidos, Qt::Key_Return);
        QVERIFY(b.sesion.Voz());
        QCOMPARE(b.escritorio.dicho, QStringList{"Voz activada"});
        QCOMPARE(b.sesion.pulsatotal, 0);  // none of it typed
    }

    // The words the course says for itself: a screen reader's, never a password.
    void palabrasPropias() {
        QWidget ventana;
        ventana.setWindowTitle(QStringLiteral("Nuevo alumno"));
        auto* clave = new QLineEdit(&ventana);
        clave->setAccessibleName(QStringLiteral("Contraseña:"));
        clave->setEchoMode(QLineEdit::Password);
        clave->setMaxLength(8);
        clave->setText(QStringLiteral("wzqxv"));
        // The colon of the accessible name is dropped, and the kind of field and its length limit
        // take the place of the text typed in it.
        QCOMPARE(VozPropia::Control(clave), QStringLiteral("Contraseña, contraseña, 8 caracteres como máximo"));
        auto* nombre = new QLineEdit(QStringLiteral("Sol"), &ventana);
        nombre->setAccessibleName(QStringLiteral("Nombre:"));
        QCOMPARE(VozPropia::Control(nombre), QStringLiteral("Nombre, cuadro de texto, Sol"));
        auto* casilla = new QCheckBox(QStringLiteral("Con &voz"), &ventana);
        casilla->setChecked(true);
        // The & that marks the shortcut letter is not spoken, and the state of the box comes last.
        QCOMPARE(VozPropia::Control(casilla), QStringLiteral("Con voz, casilla, marcada"));
        QCOMPARE(VozPropia::Ventana(&ventana), QStringLiteral("Nuevo alumno"));

        // addMenu does not take ownership of a submenu passed to it, so both menus can live on the
        // stack.
        QMenu menu, tamano(QStringLiteral("Tamaño"));
        QCOMPARE(VozPropia::Entrada(menu.addMenu(&tamano)), QStringLiteral("Tamaño, submenú"));
        QCOMPARE(VozPropia::Entrada(menu.addAction(QStringLiteral("Acerca de..."))), QStringLiteral("Acerca de"));
        QAction* voz = menu.addAction(QStringLiteral("Con voz"));
        voz->setCheckable(true);
        QCOMPARE(VozPropia::Entrada(voz), QStringLiteral("Con voz, sin marcar"));
    }

    // Control+Alt+V turns the voice on and off from the typing box itself:
    // never a keystroke, nothing typed. With the voice off the course says
    // nothing of its controls.
    void teclaDeLaVoz() {
        // `propia` has to exist before the keys are pressed and stay alive to the end: it is built
        // on this bench's desktop and session.
        BancoPrincipal b;
        VozPropia propia(b.escritorio, b.sesion);
        b.Empezar(kModelo);
        b.principal.show();
        b.caja()->setFocus();
        QTest::keyClick(b.caja(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(b.sesion.Voz());
        // value(0) gives an empty string when nothing was said, so the comparison fails cleanly
        // instead of reading past the list.
        QCOMPARE(b.escritorio.dicho.value(0), QStringLiteral("Voz activada"));
        QCOMPARE(b.sesion.pulsatotal, 0);
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString());
        QTest::keyClick(b.caja(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!b.sesion.Voz());
        // Looks for the phrase anywhere in the list, leaving room for words said about the
        // controls while the voice was on.
        QVERIFY(b.escritorio.dicho.contains(QStringLiteral("Voz desactivada")));
        const int antes = b.escritorio.dicho.size();
        b.principal.cmdAviso->show();
        b.principal.cmdAviso->setFocus();
        b.caja()->setFocus();
        // Moving the focus to the notice and back could bring a delayed announcement; the wait
        // gives it time to show up before the count.
        QTest::qWait(200);
        QCOMPARE(b.escritorio.dicho.size(), antes);
    }

    // The choice outlives the run: the next start finds it as it was left.
    void recordada() {
        // Removes what an earlier run stored, so that the first start finds no choice and has to
        // begin with the voice off.
        QSettings(QStringLiteral("Pulsaria"), QStringLiteral("Pulsaria2")).remove(QStringLiteral("sonido/voz"));
        {
            // Each block stands for one run of the program: the window is destroyed at its end,
            // and only the stored setting passes to the next.
            BancoPrincipal b;
            RecordarVoz(b.sesion);
            QVERIFY(!b.sesion.Voz());
            b.principal.mnuConvoz->trigger();
        }
        {
            BancoPrincipal b;
            RecordarVoz(b.sesion);
            QVERIFY(b.sesion.Voz());
            QVERIFY(b.principal.mnuConvoz->isChecked());
            QCOMPARE(b.escritorio.dicho, QStringList{"Voz activada"});  // told at start
            // Changed through the session this time, not the menu: the third start shows that this
            // way is remembered too.
            b.sesion.ElegirVoz(false);
        }
        BancoPrincipal b;
        RecordarVoz(b.sesion);
        QVERIFY(!b.sesion.Voz());
        QVERIFY(b.escritorio.dicho.isEmpty());
    }
};

QTEST_MAIN(tst_voz)
#include "tst_voz.moc"
