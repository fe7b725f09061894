/*
 * Runs a table of scenarios in which each row stores its whole test as a function.
 * enterEnBoton_data fills the table without building any window. enterEnBoton then runs once per
 * row, creates a new BancoRegistro and hands it to that row's function. The function builds its
 * window on that bench, sends the key through Enter, and checks the window's state together with
 * what the bench's escritorio or sesion recorded.
 */
#include "examiner/frmDiploma.h"
#include "examiner/frmResultados.h"
#include "help/frmAcerca.h"
#include "history/frmProgresos.h"
#include "registry/frmClaveProfesor.h"
#include "sound/frmSonidos.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "tests/support/BancoRegistro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

// Enter on a focused button presses that button, in every window; Enter
// with the focus elsewhere still runs the window's default button. Each row
// builds a window, puts the focus on one control, presses Enter as a real
// key event and says what must have happened.
using Caso = std::function<void(BancoRegistro&)>;
// Qt Test carries column values as meta-types, so addColumn and QFETCH rely on Caso being one. The
// macro must stay outside any namespace.
Q_DECLARE_METATYPE(Caso)

namespace {

// Shows the window, makes it the active one and presses Enter on `foco`.
void Enter(QWidget& ventana, QWidget* foco) {
    ventana.show();
    ventana.activateWindow();
    // Qt gives keyboard focus only inside the active window, so the wait has to come before
    // setFocus. A failed QVERIFY leaves only this helper, and the row's remaining lines still run.
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    foco->setFocus(Qt::OtherFocusReason);  // not Tab: a test button is chosen only by Enter here
    QVERIFY(foco->hasFocus());
    // The key is delivered synchronously, so its handlers have run by the time this returns and
    // rows can check results without waiting.
    QTest::keyClick(foco, Qt::Key_Return);
}

}  // namespace

class tst_enter_botones : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with enterEnBoton through the _data suffix.
    void enterEnBoton_data() {
        QTest::addColumn<Caso>("caso");
        QTest::newRow("diploma IMPRIMIR prints, no exit question") << Caso([](BancoRegistro& b) {
            frmDiploma d(b.ctx, &b.principal, nullptr);
            Enter(d, d.cmdImprimir);
            QCOMPARE(b.escritorio.impresiones, 1);
            QCOMPARE(b.escritorio.preguntas, QStringList());
            QVERIFY(d.isVisible());
        });
        QTest::newRow("examiner IMPRIMIR prints, stays") << Caso([](BancoRegistro& b) {
            frmResultados r(b.ctx, &b.principal);
            Enter(r, r.cmdImprimir);
            QCOMPARE(b.escritorio.impresiones, 1);
            QVERIFY(r.isVisible());
        });
        QTest::newRow("test choice CANCELAR cancels") << Caso([](BancoRegistro& b) {
            frmPruebas pruebas(b.ctx, &b.principal);
            frmOtraPrueba o(b.ctx, pruebas);
            // Read before the key press, to show that cancelling leaves the chosen test unchanged.
            const QString antes = o.lblPrueba->text();
            Enter(o, o.cmdCancelar);
            QVERIFY(!o.isVisible());
            QCOMPARE(o.result(), int(QDialog::Rejected));
            QCOMPARE(b.escritorio.modales, QStringList());  // no requirements window
            QCOMPARE(o.lblPrueba->text(), antes);
        });
        QTest::newRow("test choice number selects it") << Caso([](BancoRegistro& b) {
            frmPruebas pruebas(b.ctx, &b.principal);
            frmOtraPrueba o(b.ctx, pruebas);
            Enter(o, o.cmdNumPrueba[5]);
            QVERIFY(o.isVisible());
            // Button index 5 must give the caption "5" once its padding is trimmed.
            QCOMPARE(o.lblPrueba->text().trimmed(), QStringLiteral("5"));
            QCOMPARE(b.escritorio.modales, QStringList());
        });
        QTest::newRow("teacher's password CANCELAR cancels") << Caso([](BancoRegistro& b) {
            frmClaveProfesor c(b.ctx, &b.principal);
            Enter(c, c.cmdCancelar);
            QVERIFY(!c.isVisible());
            QCOMPARE(c.result(), int(QDialog::Rejected));
            QCOMPARE(b.escritorio.mensajes.size(), 0);
        });
        QTest::newRow("teacher's password box runs ACEPTAR") << Caso([](BancoRegistro& b) {
            frmClaveProfesor c(b.ctx, &b.principal);
            // The box is left empty, so the single message below proves that the default button
            // ran, and the window stays open.
            Enter(c, c.txtClave);
            QVERIFY(c.isVisible());
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].texto, QStringLiteral("Escribe la contraseña."));
        });
        QTest::newRow("progress PRACTICAR MIS TECLAS DEBILES") << Caso([](BancoRegistro& b) {
            // The student must exist first: n is the number under which LeerFicha finds the record
            // dereferenced below.
            const int n = b.Alta(QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("clave1"));
            frmProgresos p(b.ctx, &b.principal, n, *b.Archivo().LeerFicha(n));
            Enter(p, p.cmdDebiles);
            // The weak-key line becomes the custom exercise (CERRAR would only close).
            QCOMPARE(p.result(), int(QDialog::Accepted));
            QVERIFY(b.sesion.personal);
            QVERIFY(!b.sesion.textopersonal.isEmpty());
        });
        QTest::newRow("sounds: a sound button plays it") << Caso([](BancoRegistro& b) {
            frmSonidos s(b.ctx, &b.principal);
            Enter(s, s.cmdSonTecla[3]);
            QCOMPARE(b.escritorio.sonidos.size(), 1);
            // The stored sound number equals the index of the button pressed, 3.
            QCOMPARE(b.sesion.ruido, 3);
            QVERIFY(s.isVisible());
        });
        QTest::newRow("about: the web address opens it") << Caso([](BancoRegistro& b) {
            frmAcerca a(b.ctx, &b.principal);
            Enter(a, a.cmdPulsariaweb);
            QCOMPARE(b.escritorio.direcciones.size(), 1);
            QVERIFY(a.isVisible());
        });
        QTest::newRow("about: ACEPTAR closes") << Caso([](BancoRegistro& b) {
            frmAcerca a(b.ctx, &b.principal);
            Enter(a, a.cmdAceptar);
            QVERIFY(!a.isVisible());
            // No address opened, so Enter reached ACEPTAR and not the web button.
            QCOMPARE(b.escritorio.direcciones.size(), 0);
        });
    }
    void enterEnBoton() {
        QFETCH(Caso, caso);
        BancoRegistro b;
        // Rows compare modales with an empty list, so only windows opened by the row itself may
        // count.
        b.escritorio.modales.clear();
        caso(b);
    }
};

QTEST_MAIN(tst_enter_botones)
#include "tst_enter_botones.moc"
