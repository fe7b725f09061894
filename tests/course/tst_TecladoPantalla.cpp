#include "course/TecladoPantalla.h"
#include "platform/Estilo.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QtTest>
#include <memory>

namespace {

// A keyboard on a window of the main window's colour, shown offscreen.
struct Banco {
    QWidget ventana;
    TecladoPantalla* teclado;
    Banco() : teclado(new TecladoPantalla(&ventana)) {
        QPalette fondo = ventana.palette();
        fondo.setColor(QPalette::Window, estilo::kNaranjaClaro);
        ventana.setPalette(fondo);
        ventana.resize(teclado->geometry().bottomRight().x() + 10, teclado->geometry().bottomRight().y() + 10);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    }
};

CarasTeclado::Cara Marcada(bool roja = false, bool delante = false) { return {true, roja, delante}; }

// Records the rectangles the keyboard is asked to repaint.
struct Pintados : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) region |= static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

}  // namespace

class tst_TecladoPantalla : public QObject {
    Q_OBJECT
private slots:
    // Frame, red and the face in front show at every size, with borders that
    // grow with it.
    void caraPintada_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("cara");
        QTest::addColumn<bool>("roja");
        QTest::newRow("A at 100 %") << 1.0 << 33 << false;
        QTest::newRow("Backspace red at 100 %") << 1.0 << 81 << true;
        QTest::newRow("@ in front at 200 %") << 2.0 << 32 << false;
        QTest::newRow("Enter red at 300 %") << 3.0 << 89 << true;
        QTest::newRow("space at 75 %") << 0.75 << 79 << false;
    }
    void caraPintada() {
        QFETCH(double, factor);
        QFETCH(int, cara);
        QFETCH(bool, roja);
        Banco b;
        auto* t = b.teclado;
        const QRect antes = t->RectCara(cara);
        b.ventana.resize(b.ventana.size() * factor);
        t->resize(t->size() * factor);
        const QRect r = t->RectCara(cara);
        QVERIFY(qAbs(r.width() - antes.width() * factor) <= 1 && qAbs(r.left() - antes.left() * factor) <= 1);
        t->Poner(cara, Marcada(roja, t->TieneMascara(cara)));
        QVERIFY(t->Visible(cara));
        const QImage imagen = t->grab().toImage();
        const int borde = std::max(1, qRound(factor));
        for (int i = 0; i < borde; ++i) {
            QCOMPARE(imagen.pixelColor(r.left() + i, r.center().y()), QColor(Qt::black));
            QCOMPARE(imagen.pixelColor(r.center().x(), r.bottom() - i), QColor(Qt::black));
        }
        const QColor dentro = imagen.pixelColor(r.left() + borde, r.bottom() - borde);
        QCOMPARE(dentro, t->Fondo(cara));
        QCOMPARE(dentro == QColor(Qt::red), roja);
    }

    // A masked face comes out in front and goes back behind its key's
    // multi-legend face, which shows its several signs again.
    void mascara() {
        Banco b;
        auto* t = b.teclado;
        QVERIFY(t->TieneMascara(17) && !t->Visible(17));
        const QImage tapada = t->grab(t->RectCara(17)).toImage();
        t->Poner(17, Marcada(false, true));
        QVERIFY(t->Visible(17));
        QVERIFY(t->grab(t->RectCara(17)).toImage() != tapada);
        t->Poner(17, {});
        QVERIFY(!t->Visible(17));
        QCOMPARE(t->grab(t->RectCara(17)).toImage(), tapada);
    }

    // Faces are copied from pictures kept between paints: a face that
    // changed, a keyboard resized by zoom or drawn for a denser screen shows
    // what a keyboard drawn afresh shows.
    void dibujoGuardado() {
        const auto Poner = [](TecladoPantalla* t, bool final) {
            t->Poner(33, Marcada());
            t->Poner(89, Marcada(true));
            t->Poner(17, Marcada(false, true));
            if (!final) return;
            t->Poner(33, Marcada(true));
            t->Poner(89, {});
            t->Poner(17, {});
            t->Poner(32, Marcada(false, true));
        };
        const auto Dibujo = [](TecladoPantalla* t, int razon) {
            QImage imagen(t->size() * razon, QImage::Format_RGB32);
            imagen.setDevicePixelRatio(razon);
            t->render(&imagen);
            return imagen;
        };
        // The same states on a keyboard never drawn before, at a size.
        const auto Nuevo = [&](QSize tamano) {
            auto b = std::make_unique<Banco>();
            Poner(b->teclado, true);
            b->teclado->resize(tamano);
            return b;
        };
        Banco usado;
        auto* t = usado.teclado;
        Poner(t, false);
        Dibujo(t, 1);
        Poner(t, true);
        QCOMPARE(Dibujo(t, 1), Dibujo(Nuevo(t->size())->teclado, 1));

        t->resize(t->size() * 3 / 2);
        QCOMPARE(Dibujo(t, 1), Dibujo(Nuevo(t->size())->teclado, 1));

        const QImage doble = Dibujo(t, 2);
        QCOMPARE(doble, Dibujo(Nuevo(t->size())->teclado, 2));
        // A face drawn at the denser screen's own pixels, not a picture of
        // the plain screen stretched, which would be made of 2x2 blocks.
        const QRect r = t->RectCara(33);
        const QImage cara = doble.copy(QRect(r.topLeft() * 2, r.size() * 2));
        QVERIFY(cara != cara.scaled(r.size()).scaled(cara.size()));
    }

    // Only the keys that changed are repainted.
    void repintaSoloLoCambiado() {
        Banco b;
        auto* t = b.teclado;
        Pintados pintados;
        t->installEventFilter(&pintados);
        QApplication::processEvents();
        pintados.region = {};
        t->Poner(33, Marcada());
        t->Poner(89, Marcada(true));
        t->PonerUnion(true);
        QTRY_VERIFY(!pintados.region.isEmpty());
        const QRegion esperada = QRegion(t->RectCara(33)) | t->RectCara(89) | t->RectUnion();
        QCOMPARE(pintados.region.subtracted(esperada), QRegion());
        QCOMPARE(t->RellenoUnion(), QColor(Qt::red));
    }

    // A released key is drawn with the next change, in the same frame, or by
    // itself once the short wait is over when nothing follows.
    void soltarSeDibujaConLaSiguiente() {
        Banco b;
        auto* t = b.teclado;
        t->Poner(33, Marcada());
        Pintados pintados;
        t->installEventFilter(&pintados);
        QTest::qWait(50);  // the first change drawn
        pintados.region = {};

        t->Diferir(true);
        t->Poner(33, {});
        t->Diferir(false);
        QApplication::processEvents();
        QCOMPARE(pintados.region, QRegion());  // nothing drawn yet
        QVERIFY(!t->Marco(33));                 // though the state is already changed
        t->Poner(40, Marcada());
        QTRY_VERIFY(pintados.region.contains(t->RectCara(40)));
        QVERIFY(pintados.region.contains(t->RectCara(33)));

        pintados.region = {};
        t->Diferir(true);
        t->Poner(40, {});
        t->Diferir(false);
        QTest::qWait(TecladoPantalla::kEsperaDiferida / 2);
        QCOMPARE(pintados.region, QRegion());
        QTRY_VERIFY_WITH_TIMEOUT(pintados.region.contains(t->RectCara(40)), 1000);
    }

    // Every key is a child of the keyboard for assistive technology, named by
    // its caption(s), at its place on the screen.
    void accesible_data() {
        QTest::addColumn<int>("cara");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("descripcion");
        QTest::newRow("letter") << 33 << "A" << "MEÑIQUE";
        QTest::newRow("three signs") << 17 << "1 ! |" << "MEÑIQUE";
        QTest::newRow("word") << 84 << "Bloq. May." << "MEÑIQUE. Tecla bloqueada.";
        QTest::newRow("space") << 79 << "Barra espaciadora"
                               << "PULGAR IZQUIERDO O DERECHO, DEPENDIENDO DE LA ÚLTIMA MANO UTILIZADA";
        QTest::newRow("Enter") << 89 << "Enter" << "MEÑIQUE. Tecla Enter bloqueada.";
    }
    void accesible() {
        QFETCH(int, cara);
        QFETCH(QString, nombre);
        QFETCH(QString, descripcion);
        Banco b;
        QAccessibleInterface* teclado = QAccessible::queryAccessibleInterface(b.teclado);
        QVERIFY(teclado);
        QCOMPARE(teclado->childCount(), int(TeclasFisicas().size()));
        const QRect r = b.teclado->RectCara(cara);
        const QRect enPantalla(b.teclado->mapToGlobal(r.topLeft()), r.size());
        QAccessibleInterface* tecla = teclado->childAt(enPantalla.center().x(), enPantalla.center().y());
        QVERIFY(tecla);
        QCOMPARE(tecla->text(QAccessible::Name), nombre);
        QCOMPARE(tecla->text(QAccessible::Description), descripcion);
        QCOMPARE(tecla->rect(), enPantalla);
        QCOMPARE(tecla->role(), QAccessible::StaticText);
        QCOMPARE(tecla->parent(), teclado);
        QCOMPARE(teclado->child(teclado->indexOfChild(tecla)), tecla);
        QVERIFY(!tecla->state().invisible);
    }
};

QTEST_MAIN(tst_TecladoPantalla)
#include "tst_TecladoPantalla.moc"
