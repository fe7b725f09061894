// The practice windows' lists driven from a real X server (Xvfb with the
// Spanish layout) by xdotool, keyboard only: the arrows choose the line that
// BORRAR, INSERTAR and COPIAR then act on. x11.sh starts the server.
#include "content/Contenido.h"
#include "practice/frmModelos.h"
#include "practice/frmPersonal.h"
#include "tests/support/BancoRegistro.h"

#include <QProcess>
#include <QtTest>

namespace {

// A 55-character line for the archive.
QByteArray Renglon(int n) { return ("linea archivada " + QByteArray::number(n) + ' ').leftJustified(55, 'x'); }

// Keys typed by xdotool, one after another.
void Teclas(const QStringList& teclas) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + teclas);
    QVERIFY(xdotool.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(xdotool.state(), QProcess::NotRunning, 60000);
    QCOMPARE(xdotool.exitCode(), 0);
    QGuiApplication::sync();  // the keys have reached the window and been handled
}

// Tab, as a student would press it, until the focus reaches `destino`.
void TabHasta(QWidget* destino) {
    for (int i = 0; i < 30 && QApplication::focusWidget() != destino; ++i) {
        Teclas({QStringLiteral("Tab")});
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(QApplication::focusWidget(), destino);
}

// Shows a practice window over the main window, modal as the list opens it,
// once the main window has settled, and waits until it has the keyboard.
void Activa(QWidget& principal, QDialog& ventana) {
    QVERIFY(QTest::qWaitForWindowActive(&principal, 60000));
    QGuiApplication::sync();  // the main window's focus changes have all arrived
    ventana.setModal(true);
    ventana.show();
    ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ventana, 60000));
    QGuiApplication::sync();  // and the practice window's
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &ventana, 60000);
}

}  // namespace

class tst_practica_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "needs xdotool");
    }

    // Two lines archived; LISTA (Enter), then the keys; the entry they land on
    // is the one INSERTAR copies or BORRAR deletes from the shared archive.
    void archivo_data() {
        QTest::addColumn<QStringList>("flechas");
        QTest::addColumn<bool>("borrar");  // else INSERTAR
        QTest::addColumn<int>("entrada");
        QTest::newRow("Down, BORRAR") << QStringList{"Down"} << true << 2;
        QTest::newRow("Down Up, BORRAR") << QStringList{"Down", "Up"} << true << 1;
        QTest::newRow("Up onto the heading, INSERTAR") << QStringList{"Up"} << false << 1;
        QTest::newRow("End, INSERTAR") << QStringList{"End"} << false << 2;
    }
    void archivo() {
        QFETCH(QStringList, flechas);
        QFETCH(bool, borrar);
        QFETCH(int, entrada);
        BancoRegistro b;
        b.Escribir(QStringLiteral("Listap.rnd"), Renglon(1) + Renglon(2));
        b.Escribir(QStringLiteral("Ultimop.dat"), " 2 \r\n");
        b.escritorio.respuestas = {true};
        frmPersonal w(b.ctx, &b.principal);
        Activa(b.principal, w);
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE(QApplication::focusWidget(), w.txtPersonal);
        Teclas({QStringLiteral("Return")});  // LISTA, the default button
        QTRY_COMPARE(QApplication::focusWidget(), w.lstArchivados);
        Teclas(flechas);
        // The line highlighted is the entry chosen.
        QTRY_COMPARE(w.EntradaSeleccionada(), entrada);
        QCOMPARE(w.lstArchivados->selectedItems(), QList<QListWidgetItem*>{w.lstArchivados->item(entrada)});
        TabHasta(borrar ? w.cmdBorrar : w.cmdInsertar);
        if (QTest::currentTestFailed()) return;
        Teclas({QStringLiteral("Return")});
        if (borrar) {
            QTRY_VERIFY(!w.isVisible());
            // Line 2 goes by the count alone; line 1 by line 2 moving down.
            QCOMPARE(b.Leer(QStringLiteral("Listap.rnd")), entrada == 2 ? Renglon(1) + Renglon(2) : Renglon(2) + Renglon(2));
            QCOMPARE(b.Leer(QStringLiteral("Ultimop.dat")), QByteArray(" 1 \r\n"));
            QCOMPARE(b.escritorio.preguntas,
                     QStringList{QStringLiteral("Confirmación|¿Quieres borrar el ejercicio número %1?").arg(entrada)});
        } else {
            QTRY_VERIFY(w.lstArchivados->isHidden());
            QCOMPARE(w.txtPersonal->text(), QString::fromLatin1(Renglon(entrada)));
            QVERIFY(b.escritorio.preguntas.isEmpty());
            w.reject();
            QCOMPARE(b.Leer(QStringLiteral("Listap.rnd")), Renglon(1) + Renglon(2));
            QCOMPARE(b.Leer(QStringLiteral("Ultimop.dat")), QByteArray(" 2 \r\n"));
        }
    }

    // Complementary lines: a line chosen with the arrows in one list, then
    // another in a second list; COPIAR (Enter on it) hands over the second,
    // the only one still highlighted.
    void modelos() {
        BancoRegistro b;
        frmModelos m(b.ctx, &b.principal);
        Activa(b.principal, m);
        if (QTest::currentTestFailed()) return;
        TabHasta(m.lstModelo[2]);
        Teclas({QStringLiteral("Down"), QStringLiteral("Down")});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(m.ListaSeleccionada(), 2);
        TabHasta(m.lstModelo[4]);
        Teclas({QStringLiteral("End"), QStringLiteral("Up")});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(m.ListaSeleccionada(), 4);
        QVERIFY(m.lstModelo[2]->selectedItems().isEmpty());
        TabHasta(m.cmdCopiar);
        Teclas({QStringLiteral("Return")});
        QTRY_VERIFY(!m.isVisible());
        QVERIFY(b.escritorio.mensajes.isEmpty());
        QVERIFY(b.sesion.complemen);
        const QString esperada = Contenido::LineaComplementaria(4, Contenido::LineasComplementarias(4) - 1);
        QCOMPARE(b.sesion.textocomplementario, QString(esperada).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
};

QTEST_MAIN(tst_practica_x11)
#include "tst_practica_x11.moc"
