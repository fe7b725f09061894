// Cost of one keystroke through the real speed-test window: the key event
// handled by the window and its box, and the window repainted (offscreen).
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "tests/support/BancoRegistro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

// The order matters: the session is filled and both window handlers are registered before Abrir,
// because the samples are taken inside the frmPruebas handler and sorted once Abrir has returned.
int main(int argc, char* argv[]) {
    // Qt picks its platform plugin while QApplication is being built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    constexpr int kTeclas = 10'000;

    BancoRegistro banco;
    frmMecanografia& p = banco.principal;
    banco.sesion.nombreyape = QStringLiteral("Ana Ruiz");
    banco.sesion.Nombre = QStringLiteral("Ana");
    banco.sesion.pruebavel = 1;
    banco.lista.lblNivelL->setText(QStringLiteral("PV"));
    banco.escritorio.AlAbrir<frmRequisitos>([](frmRequisitos& r) { r.cmdAceptar->click(); });

    std::vector<qint64> tiempos;
    tiempos.reserve(kTeclas);
    banco.escritorio.AlAbrir<frmPruebas>([&](frmPruebas& v) {
        QApplication::processEvents();
        QElapsedTimer reloj;
        for (int i = 0; i < kTeclas; ++i) {
            const MotorPruebas& m = v.Motor();
            // With four or fewer characters left the test changes, so the reads below stay inside
            // the text.
            if (m.Posicion() >= m.Texto().size() - 4) {  // keep clear of the examiner: a new test
                // Steps through tests 1 to 28 and wraps round: 27 gives 28, and 28 % 28 + 1 gives
                // 1.
                banco.sesion.pruebavel = banco.sesion.pruebavel % 28 + 1;
                v.ColocarPrueba();
                // Painting the new test happens before the clock starts, so it isn't charged to
                // the next key.
                QApplication::processEvents();
            }
            QLineEdit* caja = v.txtComposicion[m.Linea()];
            const QString c(m.Texto().at(m.Posicion()));
            // The key code is the same for each character; the one being typed travels in the
            // event's text.
            QKeyEvent abajo(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, c);
            QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, c);
            reloj.start();
            QApplication::sendEvent(caja, &abajo);
            QApplication::sendEvent(caja, &arriba);
            QApplication::processEvents();  // the repaint
            tiempos.push_back(reloj.nsecsElapsed());
            // Emptied outside the timed stretch, so the list can't keep growing over the run.
            if (banco.escritorio.sonidos.size() > 1000) banco.escritorio.sonidos.clear();
        }
    });
    frmPruebas pruebas(banco.ctx, &p);
    pruebas.Abrir();

    std::sort(tiempos.begin(), tiempos.end());
    // With 10,000 sorted samples these are indexes 5,000 and 9,000, turned from ns into µs.
    std::printf("keystroke through the speed-test window (median of %d): %.1f µs (90th percentile %.1f µs)\n",
                kTeclas, tiempos[tiempos.size() / 2] / 1000.0, tiempos[tiempos.size() * 9 / 10] / 1000.0);
    return 0;
}
