/*
 * Checks which WAV names get played after menu choices, typed characters and clicks in the sound
 * dialog. Tests build a fresh BancoPrincipal, trigger entries of its main window and compare the
 * recorded list b.escritorio.sonidos with what the mode allows. The list keeps growing, so it is
 * cleared before a stretch that is judged alone. Dialog steps go to AlAbrir before the menu entry
 * is triggered, since they must be waiting when the dialog opens.
 */
#include "sound/frmSonidos.h"
#include "tests/support/BancoPrincipal.h"
#include "tests/support/Teclado.h"

#include <QtTest>

using teclado::Escribir;

namespace {
// 55 characters: with 53 typed ahead, 'h' is the next right key and 'j' the last, so modosDelMenu
// gets a right key, a wrong key and the line return in a row.
const QString kLinea = QStringLiteral("asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj");
}

class tst_frmSonidos : public QObject {
    Q_OBJECT
private slots:
    // The main window's Sonidos submenu: one entry checked, the mode applied
    // to typing.
    void modosDelMenu_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QStringList>("esperados");  // right key, wrong key, line return
        QTest::newRow("all") << 0 << QStringList{"Pulsar1.wav", "Error1.wav", "Retorno.wav"};
        QTest::newRow("no error") << 1 << QStringList{"Pulsar1.wav", "Retorno.wav"};
        QTest::newRow("no key") << 2 << QStringList{"Error1.wav", "Retorno.wav"};
        QTest::newRow("no return") << 3 << QStringList{"Pulsar1.wav", "Error1.wav"};
        QTest::newRow("none") << 4 << QStringList{};
    }
    void modosDelMenu() {
        QFETCH(int, modo);
        QFETCH(QStringList, esperados);
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        QAction* entradas[] = {p.mnuContodossonidos, p.mnuSinsonidoerror, p.mnuSinsonidotecla, p.mnuSinsonidosaltar,
                               p.mnuSinsonidos};
        entradas[modo]->trigger();
        QCOMPARE(b.sesion.SelecSonido, modo);
        for (int i = 0; i < 5; ++i) QCOMPARE(entradas[i]->isChecked(), i == modo);
        Escribir(b.caja(), kLinea.left(53));
        b.escritorio.sonidos.clear();
        Escribir(b.caja(), QStringLiteral("h"));   // right
        Escribir(b.caja(), QStringLiteral("x"));   // wrong
        Escribir(b.caja(), QStringLiteral("\r"));  // line return
        QCOMPARE(b.escritorio.sonidos, esperados);
        // The pending request is back to 0 even in the modes that played nothing.
        QCOMPARE(b.sesion.sonido, 0);
    }

    // Mode 4 plays nothing for the pending request, yet must still consume it, or it would stay
    // set after the call.
    void modoSinSonidosDejaSonidoACero() {
        BancoPrincipal b;
        b.sesion.SelecSonido = 4;
        b.sesion.sonido = 1;
        b.sesion.SubrutinaSonidos();
        QVERIFY(b.escritorio.sonidos.isEmpty());
        QCOMPARE(b.sesion.sonido, 0);
    }

    // A click previews the sound (whatever the mode) and makes it the choice.
    void elegir() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        auto& p = b.principal;
        p.mnuSinsonidotecla->trigger();
        b.escritorio.AlAbrir<frmSonidos>([](frmSonidos& s) {
            s.cmdSonTecla[7]->click();
            s.cmdSonError[3]->click();
            s.cmdSonError[12]->click();
            s.cmdAceptar->click();
        });
        p.mnuSonidosdisponibles->trigger();
        // Mode 2 mutes keys while typing, but the preview of Pulsar7 is listed all the same. Of
        // the two error clicks the later one wins, hence ruidoer 12.
        QCOMPARE(b.escritorio.sonidos, (QStringList{"Pulsar7.wav", "Error3.wav", "Error12.wav"}));
        QCOMPARE(b.sesion.ruido, 7);
        QCOMPARE(b.sesion.ruidoer, 12);
        b.escritorio.sonidos.clear();
        Escribir(b.caja(), QStringLiteral("a"));  // "Sin sonido de tecla": silent
        QVERIFY(b.escritorio.sonidos.isEmpty());
        p.mnuContodossonidos->trigger();
        // 's' is the second letter of the line, after the 'a' typed above; 'x' stands where 'd' is
        // expected, so it is the error.
        Escribir(b.caja(), QStringLiteral("sx"));
        QCOMPARE(b.escritorio.sonidos, (QStringList{"Pulsar7.wav", "Error12.wav"}));

        // Opened and closed without a click: the choice stays; the rest tab keeps its caption.
        b.escritorio.AlAbrir<frmSonidos>([](frmSonidos& s) { s.close(); });
        p.mnuSonidosdisponibles->trigger();
        QCOMPARE(b.sesion.ruido, 7);
        QCOMPARE(b.sesion.ruidoer, 12);
        QCOMPARE(p.sstFichas->tabText(frmMecanografia::kFichaReposo), "Tab 5");
    }

    // A click on a help icon sounds, whatever the mode; F1 does not.
    void sonidoDeAyuda() {
        BancoPrincipal b;
        b.principal.mnuSinsonidos->trigger();
        b.escritorio.AlAbrir<frmSonidos>([](frmSonidos& s) {
            s.picAyuda->click();
            QTest::keyClick(&s, Qt::Key_F1);
            s.cmdAceptar->click();
        });
        b.principal.mnuSonidosdisponibles->trigger();
        QCOMPARE(b.escritorio.sonidos, QStringList{"ayuda.wav"});
        // Click and F1 both open frmAyuda, so the single entry in the sound list shows that F1 did
        // it silently.
        QCOMPARE(b.escritorio.modales.count("frmAyuda"), 2);
    }
};

QTEST_MAIN(tst_frmSonidos)
#include "tst_frmSonidos.moc"
