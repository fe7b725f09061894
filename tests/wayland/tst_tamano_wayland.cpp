// The main window on a compositor that tiles (headless sway, which gives its
// one window the whole output): a smaller zoom keeps the window the size of
// its tile and lays the controls out to fill it, centred, with no empty band.
// wayland.sh starts the compositor.
#include "platform/Escala.h"
#include "tests/support/BancoPrincipal.h"

#include <QtTest>

class tst_tamano_wayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("wayland"), "needs a Wayland compositor");
        QStandardPaths::setTestModeEnabled(true);
    }

    void menorEnSuMosaico() {
        escala::PonerFactor(100);
        BancoPrincipal b;
        QVERIFY(QTest::qWaitForWindowExposed(&b.principal));
        // The compositor's own size for the tile comes after the window shows.
        const QSize base = frmMecanografia::kTamano;
        QTRY_VERIFY2(b.principal.size() != base, "the compositor did not tile the window");
        const QSize mosaico = b.principal.size();
        qInfo("mosaico %dx%d, ventana a 100 %% %dx%d", mosaico.width(), mosaico.height(), base.width(), base.height());

        b.principal.ElegirTamano(escala::Vecino(100, -1));
        QCOMPARE(escala::Factor(), 85);
        QTRY_COMPARE(b.principal.size(), mosaico);
        // The layout fills the tile whole, centred: the typing box (148, 72,
        // 615 x 205 at 100 %) where the 100 % layout scaled to the tile puts it.
        const double f = std::min(mosaico.width() / double(base.width()), mosaico.height() / double(base.height()));
        const QPoint origen((mosaico.width() - qRound(base.width() * f)) / 2, (mosaico.height() - qRound(base.height() * f)) / 2);
        const QRect caja = b.principal.txtTexto->geometry();
        QVERIFY2(std::abs(caja.left() - (origen.x() + qRound(148 * f))) <= 2 && std::abs(caja.top() - (origen.y() + qRound(72 * f))) <= 2 &&
                     std::abs(caja.width() - qRound(615 * f)) <= 2,
                 qPrintable(QStringLiteral("caja %1, escala %2").arg(QVariant(caja).toString()).arg(f)));
    }
};

QTEST_MAIN(tst_tamano_wayland)
#include "tst_tamano_wayland.moc"
