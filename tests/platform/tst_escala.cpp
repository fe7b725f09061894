// The zoom: the step picked for a screen, and a window laid out again at
// any factor from its 100 % layout; what Qt draws by itself (marks, scroll
// bars, message boxes, the focus frame) grows with it.
#include "content/Contenido.h"
#include "help/AyudaContextual.h"
#include "help/frmAyuda.h"
#include "history/frmResumenClase.h"
#include "platform/Controles.h"
#include "platform/Escala.h"
#include "platform/EscritorioQt.h"
#include "platform/Estilo.h"
#include "platform/Iconos.h"
#include "speedtest/CortadorLineas.h"
#include "speedtest/frmPruebas.h"
#include "tests/support/BancoRegistro.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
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
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        escala::VigilarDialogos();
    }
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

    // The marks of check boxes and radio buttons, scroll bars, the icons of
    // message boxes and the focus frame are the base style's at 100 %, times
    // the zoom.
    void estilo_data() {
        QTest::addColumn<int>("factor");
        for (int f : {75, 100, 150, 250, 300}) QTest::addRow("%d %%", f) << f;
    }
    void estilo() {
        QFETCH(int, factor);
        escala::PonerFactor(factor);
        std::unique_ptr<QStyle> base(QStyleFactory::create(QApplication::style()->name()));
        if (auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style()))
            base.reset(QStyleFactory::create(proxy->baseStyle()->name()));
        QVERIFY(base);
        for (auto m : {QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight, QStyle::PM_ExclusiveIndicatorWidth,
                       QStyle::PM_ExclusiveIndicatorHeight, QStyle::PM_ScrollBarExtent, QStyle::PM_MessageBoxIconSize,
                       QStyle::PM_MenuHMargin, QStyle::PM_MenuVMargin})
            QCOMPARE(QApplication::style()->pixelMetric(m), int(std::lround(base->pixelMetric(m) * factor / 100.0)));
        QVERIFY(estilo::GrosorFoco() >= 2 && estilo::GrosorFoco() >= 2.0 * factor / 100);
        QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin), estilo::GrosorFoco());
    }

    // The control with the focus is ringed outside by a frame as thick as the
    // zoom, in the highlight colour; the default button's frame is not that.
    // A box the student types into shows its caret instead.
    void marcoFoco_data() {
        QTest::addColumn<int>("factor");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("marco");
        for (int f : {100, 150, 300}) {
            QTest::addRow("help icon, %d %%", f) << f << "ayuda" << true;
            QTest::addRow("button, %d %%", f) << f << "boton" << true;
            QTest::addRow("list, %d %%", f) << f << "lista" << true;
            QTest::addRow("typing box, %d %%", f) << f << "caja" << false;
        }
    }
    void marcoFoco() {
        QFETCH(int, factor);
        QFETCH(QString, control);
        QFETCH(bool, marco);
        escala::PonerFactor(factor);
        QDialog v;
        v.setFixedSize(300, 200);
        auto* porDefecto = new QPushButton(QStringLiteral("ACEPTAR"), &v);
        porDefecto->setGeometry(200, 150, 80, 30);
        porDefecto->setDefault(true);
        auto* ayuda = new QPushButton(&v);
        ayuda::PrepararIcono(ayuda, 24);
        ayuda->setGeometry(20, 20, 30, 30);
        auto* boton = new QPushButton(QStringLiteral("BORRAR"), &v);
        boton->setGeometry(80, 20, 80, 30);
        auto* lista = new QListWidget(&v);
        lista->setGeometry(20, 70, 150, 60);
        auto* caja = new QLineEdit(&v);
        caja->setGeometry(180, 70, 100, 30);
        const QHash<QString, QWidget*> controles{{"ayuda", ayuda}, {"boton", boton}, {"lista", lista}, {"caja", caja}};
        v.show();  // at the run's zoom
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QWidget* w = controles[control];
        w->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w);
        QCOMPARE(estilo::MarcoFoco() != nullptr, marco);
        const QColor resalte = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const QImage imagen = v.grab().toImage();
        const double dpr = imagen.devicePixelRatio();
        auto color = [&](QPoint p) { return QColor(imagen.pixel((QPointF(p) * dpr).toPoint())); };
        const QRect r = w->geometry();
        // Just outside the control, on each side, and at the ring's outer edge.
        const int g = estilo::GrosorFoco();
        QVERIFY(g >= 2.0 * factor / 100);
        const QPoint fuera[] = {{r.left() - 1, r.center().y()}, {r.left() - g, r.center().y()}, {r.right() + g, r.center().y()},
                                {r.center().x(), r.top() - g}, {r.center().x(), r.bottom() + 1}};
        for (QPoint p : fuera)
            QVERIFY2((color(p) == resalte) == marco,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(color(p).name())));
        if (marco) {
            QCOMPARE(estilo::MarcoFoco()->geometry(), r.adjusted(-g, -g, g, g));
            QVERIFY(estilo::MarcoFoco()->isVisible());
        }
        // Beside the default button without the focus: no ring.
        const QRect d = porDefecto->geometry();
        QVERIFY(color({d.left() - 1, d.center().y()}) != resalte);
        QVERIFY(color({d.center().x(), d.top() - 1}) != resalte);
    }

    // The message and question boxes the course opens take the zoom: their
    // text, their icon and so their size.
    void mensaje_data() {
        QTest::addColumn<int>("factor");
        QTest::addColumn<bool>("pregunta");
        for (int f : {100, 300}) {
            QTest::addRow("message, %d %%", f) << f << false;
            QTest::addRow("question, %d %%", f) << f << true;
        }
    }
    void mensaje() {
        QFETCH(int, factor);
        QFETCH(bool, pregunta);
        escala::PonerFactor(factor);
        EscritorioQt escritorio(QDir::tempPath());
        double puntos = 0;
        QSize icono, tamano;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(caja);
            QTRY_VERIFY(caja->isVisible());
            puntos = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font().pointSizeF();
            icono = caja->iconPixmap().deviceIndependentSize().toSize();
            tamano = caja->size();
            caja->reject();
        });
        if (pregunta)
            escritorio.Pregunta(nullptr, QStringLiteral("Lista de alumnos"), QStringLiteral("¿Quieres borrarlo?"));
        else
            escritorio.Mensaje(nullptr, Escritorio::Icono::Advertencia, QStringLiteral("Contraseña"),
                               QStringLiteral("Escribe la contraseña."));
        QCOMPARE(puntos, QApplication::font().pointSizeF() * factor / 100);
        const QMessageBox aCien(QMessageBox::Warning, QString(), QString());  // never shown: as the style makes it
        QCOMPARE(icono.width(), int(std::lround(aCien.iconPixmap().deviceIndependentSize().width() * factor / 100.0)));
        QVERIFY2(tamano.height() >= icono.height(), qPrintable(QVariant(tamano).toString()));
    }

    // The class overview's columns hold their cells whole and its rows are
    // as tall as their text, at every zoom.
    void resumen_data() {
        QTest::addColumn<int>("factor");
        for (int f : {100, 125, 150, 200, 300}) QTest::addRow("%d %%", f) << f;
    }
    void resumen() {
        QFETCH(int, factor);
        escala::PonerFactor(100);
        BancoRegistro b;
        b.Alta(QStringLiteral("María Concepción"), QStringLiteral("Gil Pérez"), "clave1", 5, 2);
        b.Alta(QStringLiteral("Luis"), QStringLiteral("Gil"), "clave2", 30, 3, 4);
        escala::PonerFactor(factor);
        frmResumenClase v(b.ctx, &b.principal);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        escala::Escalar(&v, factor / 100.0);  // whole, though larger than the test's screen
        QCoreApplication::processEvents();
        QTableWidget* t = v.grdResumen;
        QCOMPARE(t->rowCount(), 2);
        const QFontMetrics letra = t->fontMetrics();
        QCOMPARE(t->font().pointSizeF(), 9.0 * factor / 100);
        for (int f = 0; f < t->rowCount(); ++f) {
            QVERIFY2(t->rowHeight(f) >= letra.height() + 2, qPrintable(QString::number(t->rowHeight(f))));
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem* celda = t->item(f, c);
                if (!celda || celda->text().isEmpty() || (t->columnSpan(f, c) == 1 && c > 0 && t->columnSpan(f, c - 1) > 1))
                    continue;
                const int ancho = t->visualItemRect(celda).width();
                QVERIFY2(letra.horizontalAdvance(celda->text()) + 6 <= ancho,
                         qPrintable(QStringLiteral("«%1» en %2").arg(celda->text()).arg(ancho)));
            }
        }
        // Every column in sight: the table never scrolls sideways.
        QCOMPARE(t->horizontalHeader()->length(), t->viewport()->width());
        // The headers' text grows too.
        QCOMPARE(t->horizontalHeader()->font().pointSizeF(), 8.0 * factor / 100);
        v.close();
    }

    // The help pictures are made for the size they are shown at: a keyboard
    // drawn across its place, a window's picture at its 100 % size times the
    // zoom, never beyond its place.
    void imagenesAyuda_data() {
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("pestana");  // 0: the preamble's window picture; 1: a finger's keyboard
        for (int f : {100, 300}) {
            QTest::addRow("window, %d %%", f) << f << 0;
            QTest::addRow("keyboard, %d %%", f) << f << 1;
        }
    }
    void imagenesAyuda() {
        QFETCH(int, factor);
        QFETCH(int, pestana);
        escala::PonerFactor(100);
        BancoPrincipal b;
        frmAyuda v(b.ctx, &b.principal);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.sstAyuda->setCurrentIndex(pestana);
        const int n = v.ImagenVisible();
        QVERIFY(n > 0);
        const QSize aCien = v.picImagen[static_cast<std::size_t>(n)]->pixmap().deviceIndependentSize().toSize();
        QVERIFY(!aCien.isEmpty());
        escala::Escalar(&v, factor / 100.0);  // whole, though larger than the test's screen
        QCoreApplication::processEvents();
        QLabel* l = v.picImagen[static_cast<std::size_t>(n)];
        const QSize ahora = l->pixmap().deviceIndependentSize().toSize();
        QVERIFY2(ahora.width() <= l->width() && ahora.height() <= l->height(),
                 qPrintable(QVariant(ahora).toString() + QStringLiteral(" en ") + QVariant(l->size()).toString()));
        QVERIFY2(std::abs(ahora.width() - aCien.width() * factor / 100) <= 2 ||
                     ahora.width() >= l->width() - 2 || ahora.height() >= l->height() - 2,
                 qPrintable(QVariant(ahora).toString() + QStringLiteral(" desde ") + QVariant(aCien).toString()));
        if (pestana == 1) QVERIFY(ahora.width() >= l->width() - 2);  // a keyboard spans its place
        QVERIFY(l->pixmap().devicePixelRatio() == v.devicePixelRatioF());
    }

    // The speed-test lines show every character to type at every zoom: a
    // pixel-sized font rounds its size (16 px at 85 % is 14, not 13.6), so
    // each line and its box take the width of their own text; the box holds
    // the typed line without scrolling its first character out of sight.
    void lineasPrueba_data() {
        QTest::addColumn<int>("factor");
        for (int f : {75, 85, 100, 125, 175, 300}) QTest::addRow("%d %%", f) << f;
    }
    void lineasPrueba() {
        QFETCH(int, factor);
        escala::PonerFactor(100);
        BancoRegistro b;
        frmPruebas v(b.ctx, &b.principal);
        v.ColocarTexto(EnsamblarTexto(Contenido::PrimeraMitad(3), Contenido::SegundaMitad(3)), Contenido::TemaPrueba(3));
        escala::PonerFactor(factor);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        escala::Escalar(&v, factor / 100.0);  // whole, though larger than the test's screen
        QCoreApplication::processEvents();
        for (int L = 1; L <= MotorPruebas::kLineasPorPagina; ++L) {
            LineaModelo* linea = v.lblLinea[L];
            const QString visible = linea->text().left(linea->Visibles());
            QVERIFY(!visible.isEmpty());
            const QFontMetricsF letra(linea->font());
            // The text starts two pixels into the frame; it ends before the right border.
            QVERIFY2(linea->contentsRect().right() - 2 - linea->contentsRect().left() >= letra.horizontalAdvance(visible),
                     qPrintable(QStringLiteral("línea %1: %2 de ancho para %3").arg(L).arg(linea->width())
                                    .arg(letra.horizontalAdvance(visible))));
            QLineEdit* caja = v.txtComposicion[L];
            caja->setEnabled(true);
            caja->setText(visible);
            caja->end(false);
            QCoreApplication::processEvents();
            const QRect cursor = caja->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const int inicio = cursor.center().x() - int(std::ceil(QFontMetricsF(caja->font()).horizontalAdvance(visible)));
            QVERIFY2(inicio >= 0, qPrintable(QStringLiteral("línea %1: empieza en %2").arg(L).arg(inicio)));
            QVERIFY(cursor.right() < caja->width());
        }
        v.hide();
    }
};

QTEST_MAIN(tst_escala)
#include "tst_escala.moc"
