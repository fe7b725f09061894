// The zoom: the step picked for a screen, and a window laid out again at
// any factor from its 100 % layout.
#include "platform/Controles.h"
#include "platform/Escala.h"
#include "platform/Estilo.h"
#include "platform/Iconos.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

namespace {

constexpr QSize kPrincipal(794, 568);

// A small window built as the program builds its own: fixed size, controls
// placed by hand, a container, a tab page and a picture button.
struct Ventana : QDialog {
    QLabel* puntos = new QLabel(QStringLiteral("a"), this);
    QLabel* pixeles = new QLabel(QStringLiteral("b"), this);
    QPushButton* boton = new QPushButton(this);
    QWidget* marco = new QWidget(this);
    QLabel* dentro = new QLabel(marco);
    QTabWidget* fichas = new QTabWidget(this);
    QWidget* pagina = new QWidget;
    QLabel* enPagina = new QLabel(pagina);

    Ventana() {
        setFixedSize(200, 100);
        puntos->setGeometry(10, 10, 50, 20);
        QFont f = font();
        f.setPointSizeF(10);
        puntos->setFont(f);
        pixeles->setGeometry(60, 10, 40, 20);  // touches `puntos`
        f.setPixelSize(18);
        pixeles->setFont(f);
        boton->setGeometry(10, 40, 30, 30);
        boton->setIcon(IconoAyuda());
        boton->setIconSize(QSize(16, 16));
        marco->setGeometry(100, 0, 100, 100);
        dentro->setGeometry(5, 5, 20, 20);
        fichas->setGeometry(40, 40, 60, 60);
        fichas->addTab(pagina, QStringLiteral("x"));
        enPagina->setGeometry(3, 3, 30, 30);
    }
};

}  // namespace

class tst_escala : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { escala::PonerFactor(100); }

    // The main window (794 x 568 at 100 %) within 90 % of the screen; a
    // remembered step is kept while the window fits the screen whole.
    void inicial_data() {
        QTest::addColumn<QSize>("disponible");
        QTest::addColumn<int>("recordado");
        QTest::addColumn<int>("esperado");
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 0 << 125;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 0 << 150;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 0 << 300;
        QTest::newRow("1920x1080 at 200 %: under 100 %") << QSize(960, 540) << 0 << 85;
        QTest::newRow("1366x768 with a panel") << QSize(1366, 740) << 0 << 100;
        QTest::newRow("too small for any: the smallest") << QSize(500, 400) << 0 << 75;
        QTest::newRow("remembered, fits whole beyond 90 %") << QSize(1920, 1080) << 175 << 175;
        QTest::newRow("remembered, no longer fits") << QSize(1920, 1080) << 200 << 150;
        QTest::newRow("remembered smaller") << QSize(3840, 2160) << 100 << 100;
        QTest::newRow("remembered, not a step") << QSize(1920, 1080) << 110 << 150;
    }
    void inicial() {
        QFETCH(QSize, disponible);
        QFETCH(int, recordado);
        QFETCH(int, esperado);
        QCOMPARE(escala::Inicial(kPrincipal, disponible, recordado), esperado);
    }

    void vecino_data() {
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<int>("sentido");
        QTest::addColumn<int>("esperado");
        QTest::newRow("up") << 100 << 1 << 125;
        QTest::newRow("down") << 100 << -1 << 85;
        QTest::newRow("top stays") << 300 << 1 << 300;
        QTest::newRow("bottom stays") << 75 << -1 << 75;
        QTest::newRow("not a step") << 110 << 1 << 100;
    }
    void vecino() {
        QFETCH(int, porcentaje);
        QFETCH(int, sentido);
        QFETCH(int, esperado);
        QCOMPARE(escala::Vecino(porcentaje, sentido), esperado);
    }

    // Positions, sizes, fonts and icon sizes scale together; edges that touch
    // still touch; Qt's own parts (the tab page) are left to Qt; and the
    // 100 % layout comes back exactly.
    void escalar() {
        Ventana v;
        escala::Escalar(&v, 1.5);
        QCOMPARE(v.size(), QSize(300, 150));
        QCOMPARE(v.minimumSize(), v.maximumSize());
        QCOMPARE(v.puntos->geometry(), QRect(15, 15, 75, 30));
        QCOMPARE(v.puntos->font().pointSizeF(), 15.0);
        QCOMPARE(v.pixeles->font().pixelSize(), 27);
        QCOMPARE(v.pixeles->geometry().left(), v.puntos->geometry().right() + 1);
        QCOMPARE(v.boton->iconSize(), QSize(24, 24));
        QCOMPARE(v.dentro->geometry(), QRect(8, 8, 30, 30));
        QCOMPARE(v.enPagina->geometry(), QRect(5, 5, 45, 45));
        QCOMPARE(v.fichas->geometry(), QRect(60, 60, 90, 90));

        escala::Escalar(&v, 1.0);
        QCOMPARE(v.size(), QSize(200, 100));
        QCOMPARE(v.puntos->geometry(), QRect(10, 10, 50, 20));
        QCOMPARE(v.puntos->font().pointSizeF(), 10.0);
        QCOMPARE(v.pixeles->font().pixelSize(), 18);
        QCOMPARE(v.boton->iconSize(), QSize(16, 16));
        QCOMPARE(v.dentro->geometry(), QRect(5, 5, 20, 20));
    }

    // A control the window's code moves while zoomed keeps its new place at
    // the next factor.
    void movidoPorElCodigo() {
        Ventana v;
        escala::Escalar(&v, 1.5);
        v.puntos->setGeometry(30, 30, 75, 30);
        QCOMPARE(escala::En(&v, 10), 15);
        escala::Escalar(&v, 2.0);
        QCOMPARE(v.puntos->geometry(), QRect(40, 40, 100, 40));
    }

    // A dialog opens at the run's factor, centred on its window, but never
    // larger than the screen: a smaller step, or less, when it would not fit.
    void dialogo_data() {
        QTest::addColumn<int>("factor");
        QTest::addColumn<double>("ancho");  // of the dialog, as a share of the screen's width at 100 %
        QTest::addColumn<bool>("entero");   // shown at the run's factor
        QTest::newRow("fits") << 150 << 0.25 << true;
        QTest::newRow("too wide at 200 %") << 200 << 0.6 << false;
        QTest::newRow("wider than the screen at 75 %") << 75 << 1.5 << false;
    }
    void dialogo() {
        QFETCH(int, factor);
        QFETCH(double, ancho);
        QFETCH(bool, entero);
        const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize base(int(zona.width() * ancho), zona.height() / 4);
        QWidget duena;
        duena.setGeometry(QRect(zona.topLeft(), zona.size() / 2));
        duena.show();
        QVERIFY(QTest::qWaitForWindowExposed(&duena));
        escala::PonerFactor(factor);
        QDialog d(&duena);
        d.setFixedSize(base);
        escala::Dialogo(&d);
        QVERIFY(zona.contains(d.geometry()));
        QCOMPARE(d.size() == escala::Tamano(base, factor / 100.0), entero);
        if (entero) QCOMPARE(d.geometry().center(), duena.frameGeometry().center());
    }

    // A counter draws its figure as a plain label does, pixel for pixel, at
    // the sizes zoom gives its font and on a screen of double density.
    void contadorComoEtiqueta_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("puntos");
        QTest::addColumn<int>("razon");
        for (int razon : {1, 2, 3})
            for (double puntos : {18.0, 16.0, 13.5, 22.5, 36.0})
                for (const char* texto : {"0", "7", "120", "1089", "45678", "11111"})
                    QTest::addRow("%s a %g pt, x%d", texto, puntos, razon)
                        << QString::fromLatin1(texto) << puntos << razon;
    }
    void contadorComoEtiqueta() {
        QFETCH(QString, texto);
        QFETCH(double, puntos);
        QFETCH(int, razon);
        QWidget padre;
        const QRect r(0, 0, qRound(72 * puntos / 18), qRound(28 * puntos / 18));
        QLabel* etiqueta = Etiqueta(&padre, r, texto, Qt::red, Qt::white, estilo::FuenteSans(puntos));
        QLabel* contador = Contador(&padre, r, QStringLiteral("1"), Qt::red, Qt::white, estilo::FuenteSans(18));
        contador->setFont(estilo::FuenteSans(puntos));  // as zoom sets it
        contador->setText(texto);
        const auto Dibujo = [&](QLabel* l) {
            QImage imagen(r.size() * razon, QImage::Format_ARGB32_Premultiplied);
            imagen.setDevicePixelRatio(razon);
            imagen.fill(Qt::black);
            l->render(&imagen);
            return imagen;
        };
        QCOMPARE(Dibujo(contador), Dibujo(etiqueta));
    }
};

QTEST_MAIN(tst_escala)
#include "tst_escala.moc"
