// The student list under a real pointer: xdotool presses the button on one
// line, moves to another and releases it there (Xvfb; x11.sh starts it). The
// student chosen is the one whose line ends highlighted.
#include "tests/support/BancoRegistro.h"

#include <QProcess>
#include <QtTest>

namespace {

bool Xdotool(const QStringList& argumentos) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), argumentos);
    return xdotool.waitForFinished(60000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QStringList Punto(const QListWidget& lista, int fila) {
    const QPoint p = lista.viewport()->mapToGlobal(lista.visualItemRect(lista.item(fila)).center());
    return {QString::number(p.x()), QString::number(p.y())};
}

}  // namespace

class tst_lista_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "needs xdotool");
    }

    void arrastre() {
        BancoRegistro b;
        b.Alta(QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("clave1"));
        b.Alta(QStringLiteral("Luis"), QStringLiteral("Gil"), QStringLiteral("clave2"), 12, 2);
        b.Alta(QStringLiteral("Eva"), QStringLiteral("Sanz"), QStringLiteral("clave3"), 4, 3);
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            l.show();
            QVERIFY(QTest::qWaitForWindowExposed(&l, 60000));
            QGuiApplication::sync();  // placed where the X server has it
            QVERIFY(Xdotool(QStringList{"mousemove", "--sync"} + Punto(*l.lstLista, 2)));
            QVERIFY(Xdotool({"mousedown", "1"}));
            QVERIFY(Xdotool(QStringList{"mousemove", "--sync"} + Punto(*l.lstLista, 3)));
            QVERIFY(Xdotool({"mouseup", "1"}));
            QGuiApplication::sync();  // the press, the move and the release have been handled
            QTRY_COMPARE_WITH_TIMEOUT(l.lstLista->currentRow(), 3, 60000);
            QCOMPARE(b.sesion.orden, 3);
            QCOMPARE(l.lblNivelL->text(), "4");
            QCOMPARE(l.lblEjercicioL->text(), "3");
            Teclear(l.txtContrasenaL, QStringLiteral("clave3"));
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
        });
        b.lista.Abrir();
        QVERIFY(b.escritorio.mensajes.isEmpty());
        QCOMPARE(b.sesion.nombreyape, QStringLiteral("Eva Sanz"));
        QCOMPARE(b.sesion.nivel, 4);
        QCOMPARE(b.sesion.ejercicio, 3);
    }
};

QTEST_MAIN(tst_lista_x11)
#include "tst_lista_x11.moc"
