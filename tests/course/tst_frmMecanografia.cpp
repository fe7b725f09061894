/*
 * Drives the main typing window with synthetic key, mouse and drag events over a fake desktop, and
 * checks what comes out: session counters, labels, keyboard faces, and the recorded sounds,
 * questions and messages. Each test builds its own window and session, so no state passes from one
 * to the next. Apart from the load test, they go through a bench whose `Empezar` sets the model
 * line and puts a student to work. Dialog handlers and prepared answers must be in place before
 * the event that needs them, because the dialog or question runs inside that event. Time moves by
 * hand: a test advances the fake clock and then calls `Tick` to have it shown.
 */
#include "examiner/frmResultados.h"
#include "course/CarasTeclado.h"
#include "help/TemasAyuda.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"

#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

using namespace std::chrono;
using teclado::Escribir;
using teclado::Pulsar;

namespace {
// Eight groups of 6 characters and 7 spaces make 55, the length of a full line. Every character
// here weighs 1, so a line typed without mistakes adds 55 to `pulsatotal`. Tests that need other
// opening characters replace the same number, to keep the length.
const QString kLinea = QStringLiteral("asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj");
}

// Qt Test runs each private slot as a test, and once per table row where a slot of the same name
// ending in `_data` exists.
class tst_frmMecanografia : public QObject {
    Q_OBJECT
private slots:
    // The About box comes first, before the window shows; then level 1,
    // exercise 1, today's date, empty counters, full bar, rest tab.
    void carga() {
        EscritorioFalso escritorio;
        QTemporaryDir carpeta;
        Contexto ctx{escritorio, carpeta.path()};
        Sesion& sesion = ctx.sesion;
        frmMecanografia principal(ctx);
        VentanasCurso ventanas(ctx, principal);
        // The window set needs both the context and the main window to be built, so the pointer
        // back to it can be filled in only now, and it must be there before `Cargar` opens a
        // dialog.
        ctx.ventanas = &ventanas;
        // Both flags start at the value that fails the checks below, so a handler that never runs
        // cannot pass for a good result.
        bool visibleDuranteAcerca = true, acercaAbierta = false;
        escritorio.AlAbrir<frmAcerca>([&](frmAcerca& a) {
            visibleDuranteAcerca = principal.isVisible();
            a.cmdPulsariaweb->click();
            acercaAbierta = a.isVisible();  // the web button leaves the box open
            a.cmdAceptar->click();
        });
        // The handler runs inside this call, while the box is open. `show` comes afterwards, which
        // is why the handler must find the main window still hidden.
        principal.Cargar();
        principal.show();
        QCOMPARE(escritorio.modales, QStringList{"frmAcerca"});
        QVERIFY(!visibleDuranteAcerca);
        QVERIFY(acercaAbierta);
        QCOMPARE(escritorio.direcciones.size(), 1);
        QCOMPARE(escritorio.direcciones.first().toString(), QString::fromLatin1(kDireccionWeb));

        QCOMPARE(principal.lblNivel->text(), "1");
        QCOMPARE(principal.lblEjercicio->text(), "1");
        // The day and the weekday are literals, so the window has to take its date from the fake
        // desktop and not from the machine.
        QCOMPARE(principal.lblFecha->text(), "16-12-2026");
        QCOMPARE(principal.lblDiasem->text(), QStringLiteral("Miércoles"));
        QCOMPARE(principal.lblPulsaciones->text(), "0");
        QCOMPARE(principal.lblErrores->text(), "0");
        QCOMPARE(principal.lblTiempo->text(), "00:00");
        // The bar counts seconds: level 1 allows 5 minutes, and 5 * 60 = 300.
        QCOMPARE(principal.prgTiempo->maximum(), 300);
        QCOMPARE(principal.prgTiempo->value(), 300);
        QCOMPARE(principal.lblNombre->text(), "");
        QVERIFY(principal.cmdAviso->isHidden());
        QCOMPARE(principal.sstFichas->currentIndex(), frmMecanografia::kFichaReposo);
        QVERIFY(!principal.sstFichas->isTabVisible(frmMecanografia::kFichaReposo));  // selected, not drawn
        {
            // Not a mark of it either: the strip's top rows, above the tabs, are bare.
            const QImage barra = principal.sstFichas->grab().toImage();
            // The top right pixel serves as the background sample; it is used just to make a
            // failure message readable.
            const QColor fondo = barra.pixelColor(barra.width() - 1, 0);
            // Two logical rows are scanned whatever the screen scaling: at a ratio of 2 that is
            // four rows of device pixels. A pixel with a grey value of 96 or less counts as a
            // mark.
            for (int y = 0; y < 2 * barra.devicePixelRatio(); ++y)
                for (int x = 0; x < barra.width(); ++x)
                    QVERIFY2(qGray(barra.pixel(x, y)) > 96,
                             qPrintable(QStringLiteral("(%1, %2) %3 sobre %4").arg(x).arg(y)
                                            .arg(barra.pixelColor(x, y).name(), fondo.name())));
        }
        QCOMPARE(principal.sstFichas->tabText(1), " Lista de alumnos");
        QVERIFY(sesion.BloqueoTexto);
        QCOMPARE(sesion.cadena.size(), 55);
        QCOMPARE(principal.lblModelo1->text(), sesion.cadena);
        QVERIFY(!principal.mnuEmpezardenuevo->isVisible());
        QVERIFY(principal.mnuContodossonidos->isChecked());
        // With nobody at work nothing typed is counted.
        Escribir(principal.txtTexto, QStringLiteral("asd"));
        QCOMPARE(sesion.pulsatotal, 0);
        QVERIFY(!principal.tmrTiempo->isActive());
    }

    // Weights and comparison: a wrong character counts as many errors as its
    // weight; composed characters count whether they arrive as key presses
    // or as input-method commits.
    void pesos_data() {
        // `pulsatotal` is the weight of the typed character, and `errores` is that same weight
        // when it differs from the model, otherwise 0.
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("compuesto");
        QTest::addColumn<int>("pulsatotal");
        QTest::addColumn<int>("errores");
        QTest::addColumn<int>("cara");
        QTest::newRow("a right") << "a" << "a" << false << 1 << 0 << 33;
        // Case matters in the comparison. The weight is that of the typed A, 2, and not that of
        // the expected a, 1.
        QTest::newRow("A for a") << "a" << "A" << false << 2 << 2 << 33;
        QTest::newRow("A right") << "A" << "A" << false << 2 << 0 << 33;
        QTest::newRow("Ñ") << "Ñ" << "Ñ" << false << 2 << 0 << 76;
        QTest::newRow("ñ") << "ñ" << "ñ" << false << 1 << 0 << 76;
        QTest::newRow("Ç") << "Ç" << "Ç" << false << 2 << 0 << 77;
        QTest::newRow("! shifted") << "!" << "!" << false << 2 << 0 << 1;
        QTest::newRow("¿ right") << "¿" << "¿" << false << 2 << 0 << 73;
        QTest::newRow("¿ wrong") << "x" << "¿" << false << 2 << 2 << 73;
        QTest::newRow("¡ weight 1") << "¡" << "¡" << false << 1 << 0 << 74;
        QTest::newRow("# Alt Gr weight 1") << "#" << "#" << false << 1 << 0 << 3;
        QTest::newRow("@ Alt Gr weight 1") << "@" << "@" << false << 1 << 0 << 32;
        QTest::newRow("á key press") << "á" << "á" << false << 2 << 0 << 33;
        QTest::newRow("á committed") << "á" << "á" << true << 2 << 0 << 33;
        QTest::newRow("é for e") << "e" << "é" << true << 2 << 2 << 37;
        // The rows add up by parts: a weighs 1, a capital or an accent brings it to 2, and both
        // together to 3. As it does not match the model, the whole 3 goes to the errors too.
        QTest::newRow("Á for a") << "a" << "Á" << true << 3 << 3 << 33;
        QTest::newRow("Ú right") << "Ú" << "Ú" << true << 3 << 0 << 53;
        QTest::newRow("ü") << "ü" << "ü" << true << 2 << 0 << 53;
        QTest::newRow("lone ^") << "^" << "^" << false << 1 << 0 << 62;
        // The reverse of the accent rows: the model weighs 2, but the plain a that was typed
        // weighs 1, so the error costs 1.
        QTest::newRow("a for á") << "á" << "a" << false << 1 << 1 << 33;
    }
    void pesos() {
        QFETCH(QString, modelo);
        QFETCH(QString, tecleado);
        QFETCH(bool, compuesto);
        QFETCH(int, pulsatotal);
        QFETCH(int, errores);
        QFETCH(int, cara);
        BancoPrincipal b;
        // The model takes the place of the first character, 1 + 54, so the line stays at 55 and
        // the typed character is compared with the model at position 1.
        b.Empezar(modelo + kLinea.mid(1));
        if (compuesto)
            teclado::Componer(b.caja(), tecleado);
        else
            Escribir(b.caja(), tecleado);
        QCOMPARE(b.sesion.pulsatotal, pulsatotal);
        QCOMPARE(b.sesion.errores, errores);
        // `pulsaciones` is the position in the line and moves by one per character whatever its
        // weight: Á gives 3 in `pulsatotal` but 1 here.
        QCOMPARE(b.sesion.pulsaciones, 1);
        QCOMPARE(b.principal.lblPulsaciones->text(), QString::number(pulsatotal));
        QCOMPARE(b.principal.lblErrores->text(), QString::number(errores));
        // A wrong character stays in the box like a right one; the mistake shows in the counter
        // and the sound, not in the text.
        QCOMPARE(b.principal.txtTexto->toPlainText(), tecleado);
        QCOMPARE(b.escritorio.sonidos, QStringList{errores ? "Error1.wav" : "Pulsar1.wav"});
        QCOMPARE(b.sesion.sonido, 0);
        // The mark has moved one place to the right. At the start of a line it has no space before
        // it.
        QCOMPARE(b.principal.lblSenal1->text(), QStringLiteral(" ¯"));
        Q_UNUSED(cara);
    }

    // The face of a typed character is lit while its key is down; a dead
    // key's face comes in front of its multi-legend face with the vowel.
    void caras_data() {
        QTest::addColumn<QString>("caracter");
        QTest::addColumn<bool>("compuesto");
        QTest::addColumn<int>("cara");
        // A 0 in `muerta` means that the character needs no dead key, and the checks on that face
        // are skipped.
        QTest::addColumn<int>("muerta");
        QTest::newRow("a") << "a" << false << 33 << 0;
        QTest::newRow("á committed") << "á" << true << 33 << 70;
        QTest::newRow("à") << "à" << true << 33 << 64;
        QTest::newRow("ö") << "ö" << true << 47 << 75;
        QTest::newRow("ý") << "ý" << true << 57 << 70;
        QTest::newRow("¿") << "¿" << false << 73 << 0;
        QTest::newRow("space") << " " << false << 79 << 0;
    }
    void caras() {
        QFETCH(QString, caracter);
        QFETCH(bool, compuesto);
        QFETCH(int, cara);
        QFETCH(int, muerta);
        BancoPrincipal b;
        b.Empezar();
        auto& p = b.principal;
        if (compuesto) {
            teclado::Componer(b.caja(), caracter);
        } else {
            // The press is sent without its release, so that the lit face can be looked at in
            // between.
            QKeyEvent abajo(QEvent::KeyPress, teclado::ClaveDe(caracter[0]), Qt::NoModifier, caracter);
            QApplication::sendEvent(b.caja(), &abajo);
        }
        QVERIFY(p.teclado->Marco(cara));
        QVERIFY(p.teclado->Visible(cara));
        if (muerta) {
            QVERIFY(p.teclado->Marco(muerta));
            QVERIFY(p.teclado->Visible(muerta));
        }
        // The release names the A key in every row, even for the space or ¿, and the faces must go
        // out all the same: putting them out cannot depend on which key is let go.
        QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(b.caja(), &arriba);
        QVERIFY(!p.teclado->Marco(cara));
        // After the release the frame is gone in every case, but the face itself is hidden only if
        // it has a mask; one without a mask stays in view.
        QCOMPARE(p.teclado->Visible(cara), !p.teclado->TieneMascara(cara));
        if (muerta) {
            QVERIFY(!p.teclado->Marco(muerta));
            QVERIFY(!p.teclado->Visible(muerta));
        }
    }

    // Enter only at 55 characters; the 56th character is discarded; Enter
    // counts 1, plays the return sound and starts the next line at position 1.
    void linea() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        // One character short of the full line, the last place where Enter must still be refused.
        Escribir(b.caja(), kLinea.left(54));
        QCOMPARE(p.teclado->Consejo(89), QStringLiteral("MEÑIQUE. Tecla Enter bloqueada."));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(b.caja(), &enter);
        QCOMPARE(b.sesion.pulsaciones, 54);
        QCOMPARE(b.sesion.pulsaenter, 0);
        // A refused Enter paints both of its faces and the piece joining them red, and the
        // counters do not move. All three have to change together, or the key would look broken in
        // two.
        QVERIFY(p.teclado->Roja(89) && p.teclado->Roja(90));
        QCOMPARE(p.teclado->RellenoUnion(), QColor(Qt::red));
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(b.caja(), &suelta);
        QVERIFY(!p.teclado->Roja(89));
        // Letting the key go brings back the normal fill of the joining piece as well as that of
        // the faces.
        QCOMPARE(p.teclado->RellenoUnion(), QColor(128, 128, 0));

        // The 55th character, at index 54, is the one that unlocks Enter; the tip on the key must
        // change with it.
        Escribir(b.caja(), kLinea.mid(54, 1));
        QCOMPARE(p.teclado->Consejo(89), QStringLiteral("MEÑIQUE. Tecla Enter desbloqueada."));
        QCOMPARE(b.sesion.pulsatotal, 55);
        Escribir(b.caja(), QStringLiteral("x"));  // a complete line accepts only Enter
        QCOMPARE(b.sesion.pulsatotal, 55);
        QCOMPARE(b.sesion.pulsaciones, 55);
        // Emptied so that the comparison further down sees the sound of the Enter alone, without
        // the 55 that came before.
        b.escritorio.sonidos.clear();
        Escribir(b.caja(), QStringLiteral("\r"));
        // 55 characters and 1 for Enter. The total runs on through the lines, while the position
        // in the line goes back to 0.
        QCOMPARE(b.sesion.pulsatotal, 56);
        QCOMPARE(b.sesion.pulsaenter, 1);
        QCOMPARE(b.sesion.pulsaciones, 0);
        QCOMPARE(b.sesion.errores, 0);
        QCOMPARE(b.escritorio.sonidos, QStringList{"Retorno.wav"});
        QCOMPARE(p.teclado->Consejo(89), QStringLiteral("MEÑIQUE. Tecla Enter bloqueada."));
        QCOMPARE(p.lblSenal1->text(), QStringLiteral("¯"));
        // The finished line is kept in the box with its line break, so the text grows while the
        // comparison starts again at the first model character.
        QCOMPARE(p.txtTexto->toPlainText(), kLinea + "\n");
        Escribir(b.caja(), QStringLiteral("a"));  // compared with the first character again
        QCOMPARE(b.sesion.errores, 0);
        QCOMPARE(b.sesion.pulsaciones, 1);
    }

    // Editing keys never change the typed text.
    void teclasEdicion_data() {
        // The second column holds the control character that comes with the key; Left and Home
        // carry no text. Refusing keys by their text alone or by their code alone would not be
        // enough to cover all rows.
        QTest::addColumn<int>("clave");
        QTest::addColumn<QString>("texto");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f";
        QTest::newRow("Left") << int(Qt::Key_Left) << "";
        QTest::newRow("Home") << int(Qt::Key_Home) << "";
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "\x16";
    }
    void teclasEdicion() {
        QFETCH(int, clave);
        QFETCH(QString, texto);
        BancoPrincipal b;
        b.Empezar(kLinea);
        Escribir(b.caja(), QStringLiteral("asd"));
        Pulsar(b.caja(), Qt::Key(clave), texto);
        QCOMPARE(b.principal.txtTexto->toPlainText(), "asd");
        QCOMPARE(b.sesion.pulsatotal, 3);
        // The caret must remain at the end. If Left or Home moved it, the next character would
        // land inside the text already typed.
        QCOMPARE(b.principal.txtTexto->textCursor().position(), 3);
        // Typing the fourth model character after the refused key proves that position and
        // comparison are still in step.
        Escribir(b.caja(), QStringLiteral("f"));
        QCOMPARE(b.principal.txtTexto->toPlainText(), "asdf");
        QCOMPARE(b.sesion.errores, 0);
    }

    // Only typed characters enter the box: a dropped text is refused, and an
    // Alt chord is no character (its key still shows), while Alt Gr as
    // Control + Alt types its sign.
    void soltarYAcordesAlt() {
        BancoPrincipal b;
        // Two characters replace two, so the line still has 55. The @ comes first because it is
        // typed below with Alt Gr.
        b.Empezar(QStringLiteral("@a") + kLinea.mid(2));
        // In a scroll area the mouse and drag events arrive at the viewport, so they have to be
        // sent there and not to the box itself.
        QWidget* vista = b.principal.txtTexto->viewport();
        QMimeData datos;
        datos.setText(QStringLiteral("asdf"));
        const QPointF centro = vista->rect().center();
        QDragEnterEvent entrar(centro.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &entrar);
        QVERIFY(!entrar.isAccepted());
        // The drop is sent even though the entry was refused, to make sure that it inserts nothing
        // by itself either.
        QDropEvent soltar(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &soltar);
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString());

        QKeyEvent alt(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
        QApplication::sendEvent(b.caja(), &alt);
        QVERIFY(b.principal.teclado->Marco(87));
        QCOMPARE(b.sesion.pulsaciones, 0);
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString());
        // Windows reports Alt Gr as Control and Alt together, so this pair must not be thrown out
        // as an Alt chord. The total of 2 below is 1 for the @ and 1 for the a, with nothing from
        // the chord before.
        Pulsar(b.caja(), Qt::Key_2, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
        Escribir(b.caja(), QStringLiteral("a"));
        QCOMPARE(b.principal.txtTexto->toPlainText(), "@a");
        QCOMPARE(b.sesion.pulsatotal, 2);
        QCOMPARE(b.sesion.errores, 0);
    }

    // A refused key is red only while it is held down. Press and release are sent apart so that
    // both states can be checked.
    void retrocesoRojoHastaSoltar() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QApplication::sendEvent(b.caja(), &abajo);
        QVERIFY(b.principal.teclado->Roja(81));
        QVERIFY(b.principal.tmrTiempo->isActive());  // the first key starts the clock although refused
        QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(b.caja(), &arriba);
        QVERIFY(!b.principal.teclado->Roja(81));
    }

    // A click into the box consumes the next key.
    void clicConsumeTecla() {
        BancoPrincipal b;
        // With two x in front, whichever press is counted is right. The swallowed key therefore
        // shows in `pulsatotal` alone, which stays at 0 after the first x.
        b.Empezar(QStringLiteral("xx") + kLinea.mid(2));
        QTest::mouseClick(b.principal.txtTexto->viewport(), Qt::LeftButton);
        Escribir(b.caja(), QStringLiteral("x"));
        QCOMPARE(b.sesion.pulsatotal, 0);
        QCOMPARE(b.principal.txtTexto->toPlainText(), "");
        Escribir(b.caja(), QStringLiteral("x"));
        QCOMPARE(b.sesion.pulsatotal, 1);
        QCOMPARE(b.sesion.errores, 0);
        QVERIFY(b.escritorio.portapapelesVaciado > 0);
    }

    // The right button opens the pop-up menu and, like the left one,
    // consumes the next key.
    void menuEmergente() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        // This entry is hidden when the window loads and appears once a student is at work.
        QVERIFY(p.mnuEmpezardenuevo->isVisible());
        QTest::mouseClick(p.txtTexto->viewport(), Qt::RightButton);
        QVERIFY(p.mnuEmergente->isVisible());
        QCOMPARE(p.mnuEmergente->actions().first()->text(), "OPCIONES");
        p.mnuEmergente->close();
        Escribir(b.caja(), QStringLiteral("a"));
        QCOMPARE(b.sesion.pulsatotal, 0);
        Escribir(b.caja(), QStringLiteral("a"));
        QCOMPARE(b.sesion.pulsatotal, 1);
    }

    // The Menu key and Shift+F10 open the same menu from the typing box, in
    // the middle of an exercise: no keystroke, no error, nothing in the box,
    // and (unlike a click) the next key counts. Up, Up, Enter reaches
    // "Acerca de...".
    void menuPorTeclado_data() {
        QTest::addColumn<int>("clave");
        QTest::addColumn<int>("mods");
        // The Menu key comes without modifiers, so the Shift part of the test runs for the second
        // row alone.
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuPorTeclado() {
        QFETCH(int, clave);
        QFETCH(int, mods);
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        Escribir(b.caja(), QStringLiteral("as"));
        if (mods & Qt::ShiftModifier) {
            QKeyEvent mayus(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QApplication::sendEvent(b.caja(), &mayus);  // held down: let go only in the menu
            // The event does not say which Shift was pressed, so a frame on either side will do.
            QVERIFY(b.sesion.motor.Caras()[cara::kMayusIzq].marco || b.sesion.motor.Caras()[cara::kMayusDer].marco);
        }
        // Only the press reaches the box: the open menu takes the keys that follow.
        QKeyEvent menu(QEvent::KeyPress, Qt::Key(clave), Qt::KeyboardModifiers(mods));
        QApplication::sendEvent(b.caja(), &menu);
        QVERIFY(p.mnuEmergente->isVisible());
        // The Shift faces are not left framed under the menu.
        QVERIFY(!b.sesion.motor.Caras()[cara::kMayusIzq].marco);
        QVERIFY(!b.sesion.motor.Caras()[cara::kMayusDer].marco);
        // The menu position is in screen coordinates, so it is mapped back to check that the menu
        // opened over the box.
        QVERIFY(p.txtTexto->rect().contains(p.txtTexto->mapFromGlobal(p.mnuEmergente->pos())));
        QCOMPARE(b.sesion.pulsatotal, 2);
        QCOMPARE(b.sesion.errores, 0);
        QCOMPARE(p.txtTexto->toPlainText(), "as");
        bool acerca = false;
        // Set before the Enter that opens the box: the box is modal and has to be closed from its
        // own handler, or the test would stay inside it.
        b.escritorio.AlAbrir<frmAcerca>([&](frmAcerca& a) {
            acerca = true;
            a.cmdAceptar->click();
        });
        QTest::keyClick(p.mnuEmergente, Qt::Key_Up);  // from nothing, the last entry: "Salir"
        QTest::keyClick(p.mnuEmergente, Qt::Key_Up);
        QCOMPARE(p.mnuEmergente->activeAction(), p.mnuAcerca);
        QTest::keyClick(p.mnuEmergente, Qt::Key_Return);
        QVERIFY(acerca);
        QVERIFY(!p.mnuEmergente->isVisible());
        // Counted at once, 2 + 1 = 3. After a mouse click this first key would have been
        // swallowed.
        Escribir(b.caja(), QStringLiteral("d"));
        QCOMPARE(b.sesion.pulsatotal, 3);
        QCOMPARE(b.sesion.errores, 0);
        QCOMPARE(p.txtTexto->toPlainText(), "asd");
    }

    // With caps lock on, a key typed by a working student is not examined: it beeps, shows the
    // warning, locks the box and leaves the clock stopped. The next key with caps lock off lifts
    // all that and is itself counted, so no extra press is lost. The help topic follows the
    // warning in both directions.
    void bloqueoMayusculas() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        b.escritorio.mayusculas = true;
        // Taken as a starting point, so that the check is for exactly one more beep, whatever came
        // before.
        const int pitidos = b.escritorio.pitidos;
        Escribir(b.caja(), QStringLiteral("A"));
        QCOMPARE(b.escritorio.pitidos, pitidos + 1);
        QVERIFY(b.principal.lblAvisoBloqueo->isVisible());
        QVERIFY(b.sesion.BloqueoTexto);
        QCOMPARE(b.sesion.pulsatotal, 0);
        QVERIFY(!b.principal.tmrTiempo->isActive());
        QCOMPARE(b.principal.TemaAyuda(), tema::Bloqueo);
        b.escritorio.mayusculas = false;
        Escribir(b.caja(), QStringLiteral("a"));
        QVERIFY(!b.principal.lblAvisoBloqueo->isVisible());
        QCOMPARE(b.sesion.pulsatotal, 1);
        QCOMPARE(b.principal.txtTexto->toPlainText(), "a");
        QCOMPARE(b.principal.TemaAyuda(), tema::ErroresYTiempo);
    }

    // The same key and caps lock, but without `Empezar`. The box is locked because nobody is at
    // work, and that has to win over the caps lock check: no warning, no beep, and the help topic
    // stays on the exercises.
    void sinAlumnoNoHayAvisoDeMayusculas() {
        BancoPrincipal b;
        b.escritorio.mayusculas = true;
        Escribir(b.caja(), QStringLiteral("a"));
        QVERIFY(!b.principal.lblAvisoBloqueo->isVisible());
        QCOMPARE(b.escritorio.pitidos, 0);
        QVERIFY(b.sesion.BloqueoTexto);
        b.escritorio.mayusculas = false;
        QCOMPARE(b.principal.TemaAyuda(), tema::Ejercicios);
    }

    // The clock starts with the first examined key; the tick shows the time,
    // the error bar and the time left.
    void reloj() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        p.Tick();
        QCOMPARE(p.Label8->text(), "");  // no keystroke: the error bar is untouched
        Escribir(b.caja(), QStringLiteral("a"));
        QVERIFY(p.tmrTiempo->isActive());
        // 4:59 is 299 seconds, which leaves 300 - 299 = 1 on the bar.
        b.escritorio.Avanzar(seconds(4 * 60 + 59));
        // The counters are written straight into the session to get a known percentage without
        // typing: 6 errors in 480 is 1.25, shown as 1%.
        b.sesion.pulsatotal = 480;
        b.sesion.errores = 6;
        p.Tick();
        QCOMPARE(p.lblTiempo->text(), "00:04:59");
        QCOMPARE(b.sesion.tiempotot, "00:04:59");
        QCOMPARE(p.prgTiempo->value(), 1);
        QCOMPARE(p.Label8->text(), " 1%");
        // At 15 twips to the pixel, 30 twips are 2 pixels.
        QCOMPARE(p.shpErrorprovi1->height(), 2);  // 30 twips
        b.escritorio.Avanzar(seconds(1));
        p.Tick();
        QCOMPARE(p.prgTiempo->value(), 0);
        b.escritorio.Avanzar(hours(1));
        p.Tick();
        QCOMPARE(p.lblTiempo->text(), "01:05:00");
        QCOMPARE(p.prgTiempo->value(), 0);  // the hours count: the bar stays empty
    }

    // F4: the question pauses the clock; No goes on where it was, Yes resets.
    void empezarDeNuevo() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        Pulsar(b.caja(), Qt::Key_F4);
        QVERIFY(b.escritorio.preguntas.isEmpty());  // nothing typed: nothing asked
        Escribir(b.caja(), QStringLiteral("as"));
        b.escritorio.Avanzar(minutes(2));
        // The question itself takes a minute of fake time. With 2 minutes worked and 1 spent
        // answering, the label must read 2:00 and not 3:00.
        b.escritorio.alPreguntar = [&](const QString&, const QString&) { b.escritorio.Avanzar(minutes(1)); };
        b.escritorio.respuestas = {false};
        Pulsar(b.caja(), Qt::Key_F4);
        QCOMPARE(b.escritorio.preguntas,
                 QStringList{QStringLiteral("Ana...|¿Quieres empezar de nuevo? Tiempo interrumpido.")});
        QVERIFY(p.tmrTiempo->isActive());
        p.Tick();
        QCOMPARE(p.lblTiempo->text(), "00:02:00");

        b.escritorio.respuestas = {true};
        Pulsar(b.caja(), Qt::Key_F4);
        QVERIFY(!p.tmrTiempo->isActive());
        QCOMPARE(b.sesion.pulsatotal, 0);
        QCOMPARE(p.lblPulsaciones->text(), "0");
        QCOMPARE(p.lblTiempo->text(), "00:00:00");
        // The zeros are not the same text everywhere: after a reset the label reads 00:00:00 and
        // `tiempotot` reads 0, while a freshly loaded window shows 00:00.
        QCOMPARE(b.sesion.tiempotot, "0");
        QCOMPARE(p.txtTexto->toPlainText(), "");
        QCOMPARE(p.prgTiempo->value(), 300);
        Escribir(b.caja(), QStringLiteral("a"));
        b.escritorio.Avanzar(seconds(5));
        p.Tick();
        // The new clock counts from its own first key. If the 2 minutes kept from the earlier
        // pause were not dropped on reset, they would show up here.
        QCOMPARE(p.lblTiempo->text(), "00:00:05");
    }

    // The ninth Enter ends the exercise: the clock stops, the box is locked
    // and the examiner gets the finished exercise.
    void novenoEnter() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        bool visto = false;
        // The checks sit in the handler because the finished figures exist only while the examiner
        // is open; closing it resets the window.
        b.escritorio.AlAbrir<frmResultados>([&](frmResultados& r) {
            visto = true;
            QCOMPARE(b.sesion.pulsaenter, 9);
            // The first eight Enters put this back to 0, but the ninth leaves it at 55.
            QCOMPARE(b.sesion.pulsaciones, 55);
            // Nine lines of 55 characters and an Enter each: 9 * 56 = 504, the figure the examiner
            // shows.
            QCOMPARE(b.sesion.pulsatotal, 9 * 56);
            QCOMPARE(b.sesion.errores, 0);
            QVERIFY(!p.tmrTiempo->isActive());
            QVERIFY(b.sesion.CajaBloqueada());
            QCOMPARE(b.sesion.sonido, 3);  // no return sound on the ninth line
            // The Enter that ended it is let go in the examiner: its face is not left framed.
            QVERIFY(!b.sesion.motor.Caras()[cara::kEnter].marco);
            QVERIFY(!b.sesion.motor.Caras()[cara::kEnterBajo].marco);
            teclado::Escribir(p.txtTexto, QStringLiteral("a"));  // keys go nowhere meanwhile
            QCOMPARE(b.sesion.pulsatotal, 9 * 56);
            QCOMPARE(r.Label7->text(), " 504 pulsaciones");
            r.cmdAceptar->click();
        });
        for (int i = 0; i < 9; ++i) Escribir(b.caja(), kLinea + "\r");
        QVERIFY(visto);
        QCOMPARE(b.escritorio.modales.last(), "frmResultados");
        // Nine Enters, but the last one opens the examiner instead of sounding.
        QCOMPARE(b.escritorio.sonidos.count("Retorno.wav"), 8);
        QCOMPARE(b.sesion.pulsatotal, 0);  // the examiner resets the window when it closes
        QCOMPARE(p.txtTexto->toPlainText(), QString());
    }

    // Closing with part of an exercise typed asks first; No keeps everything
    // and the clock running.
    void cerrarConEjercicioEmpezado() {
        BancoRegistro b;
        // The student is registered first, and the session must hold the number that `Alta`
        // returns.
        b.sesion.orden = b.Alta("Ana", "Ruiz", "clave");
        b.Empezar(kLinea);
        auto& p = b.principal;
        Escribir(b.caja(), QStringLiteral("asd"));
        int fichaDuranteLaPregunta = -1;
        b.escritorio.alPreguntar = [&](const QString&, const QString&) {
            fichaDuranteLaPregunta = p.sstFichas->currentIndex();
        };
        b.escritorio.respuestas = {false};
        // `close` gives false when the window refuses to close, which is how the No shows here.
        QVERIFY(!p.close());
        QCOMPARE(b.escritorio.preguntas, QStringList{QStringLiteral("Salir del programa|¿Quieres salir sin terminar el ejercicio?")});
        // The exit tab is selected while the question is open, and the rest tab comes back after a
        // No. It can be read only from inside the question.
        QCOMPARE(fichaDuranteLaPregunta, 4);
        QCOMPARE(p.sstFichas->currentIndex(), frmMecanografia::kFichaReposo);
        QVERIFY(p.isVisible());
        QVERIFY(p.tmrTiempo->isActive());
        QCOMPARE(b.sesion.pulsatotal, 3);
        b.escritorio.respuestas = {true};
        // Selecting the tab from code starts the same exit as a click. The count of 2 below is one
        // question for each attempt, so the closing that follows a Yes must not ask again.
        p.sstFichas->setCurrentIndex(4);  // "Salir": the same single question
        QCOMPARE(b.escritorio.preguntas.size(), 2);
        QVERIFY(!p.isVisible());
    }

    // A student is at work but has typed nothing, so there is nothing to lose and the window
    // closes without a question.
    void cerrarSinNadaTecleadoNoPregunta() {
        BancoRegistro b;
        b.sesion.orden = b.Alta("Ana", "Ruiz", "clave");
        b.Empezar(kLinea);
        QVERIFY(b.principal.close());
        QVERIFY(b.escritorio.preguntas.isEmpty());
    }

    // "Nuevo alumno" while a student works, answered No: nothing changes.
    void nuevoAlumnoRespondidoNo() {
        BancoRegistro b;
        b.sesion.orden = b.Alta("Ana", "Ruiz", "clave");
        b.Empezar(kLinea);
        auto& p = b.principal;
        Escribir(b.caja(), QStringLiteral("as"));
        b.escritorio.respuestas = {false};
        p.sstFichas->setCurrentIndex(0);
        QCOMPARE(b.escritorio.preguntas, QStringList{QStringLiteral("Ana...|¿Quieres cancelar el ejercicio?")});
        // The selection has to go back after the No; if it stayed on the first tab, choosing that
        // tab again would be no change and would have no effect.
        QCOMPARE(p.sstFichas->currentIndex(), frmMecanografia::kFichaReposo);
        QCOMPARE(b.sesion.pulsatotal, 2);
        QCOMPARE(b.sesion.nombreyape, "Ana Ruiz");
        QVERIFY(b.sesion.CajaHabilitada());
        QVERIFY(!b.escritorio.modales.contains("frmNuevo"));
    }

    // The list needs a student file that can be trusted.
    void listaSinAlumnosOConCuentaDanada_data() {
        // An empty column means that the file is not written at all: the first row runs with
        // neither file, the second with a list but no count.
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<QByteArray>("ultimo");
        QTest::addColumn<int>("icono");
        QTest::addColumn<QString>("texto");
        QTest::newRow("no students") << QByteArray() << QByteArray() << int(Escritorio::Icono::Informacion)
                                     << "No hay alumnos en la lista. Debes pulsar en la ficha 'Nuevo alumno' para empezar.";
        QTest::newRow("count lost") << QByteArray(261, 'x') << QByteArray() << int(Escritorio::Icono::Error)
                                    << "Ultimo.dat";
        // The same list as in the row above, now with a count that claims more students than it
        // holds. The message must again name the count file.
        QTest::newRow("count beyond records") << QByteArray(261, 'x') << QByteArray(" 2 \r\n")
                                              << int(Escritorio::Icono::Error) << "Ultimo.dat";
    }
    void listaSinAlumnosOConCuentaDanada() {
        QFETCH(QByteArray, lista);
        QFETCH(QByteArray, ultimo);
        QFETCH(int, icono);
        QFETCH(QString, texto);
        BancoRegistro b;
        if (!lista.isEmpty()) b.Escribir("Lista.rnd", lista);
        if (!ultimo.isEmpty()) b.Escribir("Ultimo.dat", ultimo);
        // The contents are kept to compare at the end: a refusal must neither create, repair nor
        // alter a file.
        const QList<QByteArray> antes = b.Archivos();
        b.principal.sstFichas->setCurrentIndex(1);
        QVERIFY(!b.escritorio.modales.contains("frmLista"));
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(int(b.escritorio.mensajes[0].icono), icono);
        // The table holds just a part of the message, so the check looks for it inside the full
        // text and prints that text on failure.
        QVERIFY2(b.escritorio.mensajes[0].texto.contains(texto), qPrintable(b.escritorio.mensajes[0].texto));
        QCOMPARE(b.principal.sstFichas->currentIndex(), frmMecanografia::kFichaReposo);
        QCOMPARE(b.Archivos(), antes);
    }
};

// The tests build widgets, so this main creates a QApplication. The include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_frmMecanografia)
#include "tst_frmMecanografia.moc"
