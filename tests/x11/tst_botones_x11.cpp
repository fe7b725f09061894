// Keys on a real X server (Xvfb with the Spanish layout) typed by xdotool:
// Enter on a focused button presses that button, not the window's default
// one; PgDn and PgUp turn the speed-test window's pages after a test.
// x11.sh starts the server.
#include "examiner/frmDiploma.h"
#include "examiner/frmResulPruebas.h"
#include "registry/frmClaveProfesor.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"

#include <QLineEdit>
#include <QProcess>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Keys typed by xdotool, one after another.
void Teclas(const QStringList& teclas) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + teclas);
    QVERIFY(xdotool.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(xdotool.state(), QProcess::NotRunning, 15000);
    QCOMPARE(xdotool.exitCode(), 0);
}

// Tab, as a student would press it, until the focus reaches `destino`.
void TabHasta(QWidget* destino) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != destino; ++i) {
        QWidget* antes = QApplication::focusWidget();
        Teclas({QStringLiteral("Tab")});
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() != antes, 5000);
    }
    QCOMPARE(QApplication::focusWidget(), destino);
}

// Shows a window over the main window, modal, and waits until it has the keyboard.
void Activa(QWidget& principal, QDialog& ventana) {
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    ventana.setModal(true);
    ventana.show();
    ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    QTRY_COMPARE(QApplication::activeWindow(), &ventana);
}

}  // namespace

class tst_botones_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "needs xdotool");
    }

    // The teacher's password: Tab to CANCELAR, Enter cancels (ACEPTAR, the
    // default, would have said "Escribe la contraseña.").
    void cancelarClave() {
        BancoRegistro b;
        frmClaveProfesor c(b.ctx, &b.principal);
        Activa(b.principal, c);
        if (QTest::currentTestFailed()) return;
        TabHasta(c.cmdCancelar);
        if (QTest::currentTestFailed()) return;
        Teclas({QStringLiteral("Return")});
        QTRY_VERIFY(!c.isVisible());
        QCOMPARE(c.result(), int(QDialog::Rejected));
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // The diploma: Tab to IMPRIMIR, Enter prints; no question about leaving
    // unprinted, and the diploma stays open.
    void imprimirDiploma() {
        BancoRegistro b;
        frmDiploma d(b.ctx, &b.principal, nullptr);
        Activa(b.principal, d);
        if (QTest::currentTestFailed()) return;
        TabHasta(d.cmdImprimir);
        if (QTest::currentTestFailed()) return;
        Teclas({QStringLiteral("Return")});
        QTRY_COMPARE(b.escritorio.impresiones, 1);
        QVERIFY(b.escritorio.preguntas.isEmpty());
        QVERIFY(d.isVisible());
        d.hide();
    }

    // A finished speed test: PgDn and PgUp turn its pages, going round.
    void paginasPruebas() {
        BancoRegistro b;
        const int orden = b.Alta(QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("clave"), 30, 3, 1);
        b.escritorio.AlAbrir<frmLista>([](frmLista& l) { l.close(); });
        b.lista.Abrir();
        b.escritorio.modales.clear();
        b.sesion.orden = orden;
        b.sesion.nombreyape = QStringLiteral("Ana Ruiz");
        b.sesion.Nombre = QStringLiteral("Ana");
        b.sesion.pruebavel = 1;
        b.escritorio.AlAbrir<frmRequisitos>([](frmRequisitos& r) { r.cmdAceptar->click(); });
        b.escritorio.AlAbrir<frmResulPruebas>([](frmResulPruebas& r) { r.reject(); });
        QList<int> paginas;
        b.escritorio.AlAbrir<frmPruebas>([&](frmPruebas& v) {
            Activa(b.principal, v);
            if (QTest::currentTestFailed()) return b.escritorio.Cerrar(v);
            // The whole test typed right, 100 ms apart on the fake clock.
            while (!v.pruebaterminada) {
                const QChar c = v.Motor().Texto().at(v.Motor().Posicion());
                teclado::Escribir(v.txtComposicion[v.Motor().Linea()], QString(c));
                b.escritorio.Avanzar(100ms);
                if (!v.pruebaterminada) v.Tick();
            }
            QTRY_VERIFY(v.isActiveWindow());
            paginas << v.NumPagina;
            for (const char* tecla : {"Next", "Next", "Prior"}) {
                const int antes = v.NumPagina;
                Teclas({QString::fromLatin1(tecla)});
                if (QTest::currentTestFailed()) break;
                QTRY_VERIFY_WITH_TIMEOUT(v.NumPagina != antes, 5000);
                paginas << v.NumPagina;
            }
            b.escritorio.Cerrar(v);
        });
        frmPruebas v(b.ctx, &b.principal);
        v.Abrir();
        QCOMPARE(paginas.size(), 4);
        const int p = paginas[0];
        QCOMPARE(paginas, (QList<int>{p, p % 3 + 1, (p + 1) % 3 + 1, p % 3 + 1}));
    }
};

QTEST_MAIN(tst_botones_x11)
#include "tst_botones_x11.moc"
