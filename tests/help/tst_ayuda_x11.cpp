// F1 typed by xdotool on a real X server (Xvfb with the Spanish layout) into
// the history windows: the help opens on the window's own topic with the
// hourglass on the window, and the pointer is normal again afterwards.
// tests/x11/x11.sh starts the server and runs this program.
#include "help/TemasAyuda.h"
#include "help/frmAyuda.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "tests/support/BancoRegistro.h"

#include <QProcess>
#include <QtTest>
#include <memory>

class tst_ayuda_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "needs xdotool");
    }

    void f1_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("tema");
        QTest::newRow("frmProgresos") << QStringLiteral("frmProgresos") << tema::Progresos;
        QTest::newRow("frmResumenClase") << QStringLiteral("frmResumenClase") << tema::ResumenClase;
    }
    void f1() {
        QFETCH(QString, ventana);
        QFETCH(int, tema);
        BancoRegistro b;
        const int n = b.Alta(QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("abc"), 4, 2);
        std::unique_ptr<QDialog> v;
        if (ventana == QLatin1String("frmProgresos"))
            v = std::make_unique<frmProgresos>(b.ctx, nullptr, n, *b.Archivo().LeerFicha(n));
        else
            v = std::make_unique<frmResumenClase>(b.ctx, nullptr);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        v->activateWindow();  // no window manager gives it the focus
        QVERIFY(QTest::qWaitForWindowActive(v.get(), 60000));
        QGuiApplication::sync();  // every focus change the X server had in flight has arrived

        int visto = -1;
        Qt::CursorShape puntero = Qt::ArrowCursor;
        b.escritorio.AlAbrir<frmAyuda>([&](frmAyuda& a) {
            visto = tema::DeFila(a.lstIndice->currentRow());
            puntero = v->cursor().shape();
            a.cmdAceptar->click();
        });
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F1")});
        QTRY_COMPARE_WITH_TIMEOUT(xdotool.state(), QProcess::NotRunning, 60000);
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(visto, tema, 60000);
        QCOMPARE(puntero, Qt::WaitCursor);
        QCOMPARE(v->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(b.escritorio.modales.count(QStringLiteral("frmAyuda")), 1);
    }
};

QTEST_MAIN(tst_ayuda_x11)
#include "tst_ayuda_x11.moc"
