// Every window of the course on a real X server (Xvfb) at the zoom picked for
// that screen: it fits the screen's available area, the main window fills
// most of its height, and no control leaves its window or covers a sibling
// it does not cover at 100 %. What Qt draws by itself grows with the zoom
// too: menu entries whole, the class overview's rows as tall as their text,
// message boxes, the progress chart's text, the focus frame. A screenshot of
// each screen is saved to look at. tamano.sh starts one server per screen.
#include "examiner/frmDiploma.h"
#include "examiner/frmResulPruebas.h"
#include "examiner/frmResultados.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "history/Historial.h"
#include "platform/Escala.h"
#include "platform/EscritorioQt.h"
#include "platform/Estilo.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "registry/frmCambioContrasena.h"
#include "registry/frmClaveProfesor.h"
#include "registry/frmFicha.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "tests/support/BancoRegistro.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHeaderView>
#include <QLegend>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEngine>
#include <QProcess>
#include <QTableWidget>
#include <QScreen>
#include <QSet>
#include <QtTest>

namespace {

// Where a window's code places its controls (Qt's compound widgets place
// their own parts).
bool Colocado(const QWidget* w) {
    // Climbs from the parent's class to the first ancestor whose name starts with Q, so a window
    // class of the course counts as the Qt class it is built on. The parent is read unchecked: w
    // must have one, as every widget Medir passes does.
    const QMetaObject* clase = w->parentWidget()->metaObject();
    while (clase->className()[0] != 'Q' && clase->superClass()) clase = clase->superClass();
    const char* nombre = clase->className();
    // Whole names are compared, not inheritance. A table's viewport has a QTableWidget as parent
    // and is left out, although QTableWidget descends from QFrame; a button placed directly on a
    // dialog is kept.
    return qstrcmp(nombre, "QWidget") == 0 || qstrcmp(nombre, "QFrame") == 0 || qstrcmp(nombre, "QDialog") == 0 ||
           qstrcmp(nombre, "QLabel") == 0 || qstrcmp(nombre, "QGroupBox") == 0;
}

// Which controls stick out of their parent and which siblings overlap.
struct Relaciones {
    // The pointers serve as identities, so two measures can be compared only if they come from the
    // same window object with its controls still alive.
    QSet<const QWidget*> fuera;
    // Each pair is stored once, in the order findChildren lists the two widgets. Comparing two
    // measures relies on that order being the same in both.
    QSet<std::pair<const QWidget*, const QWidget*>> solapes;
};

// Hidden controls are measured too, because at 100 % the window is usually not shown yet; Revisar
// sets them aside afterwards. Nothing is changed in the window, so it can be measured before and
// after a zoom.
Relaciones Medir(QWidget& ventana) {
    Relaciones r;
    // Grouped by parent because geometry() is relative to the parent: rectangles of controls with
    // different parents are not in the same coordinates.
    QHash<const QWidget*, QList<const QWidget*>> hermanos;
    for (const QWidget* w : ventana.findChildren<QWidget*>()) {
        // A child that is itself a window has its geometry in screen coordinates and would look
        // misplaced here. The qt_ prefix is the one Qt gives to its internal parts.
        if (w->isWindow() || !Colocado(w) || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // Touching the edge still counts as inside. In a parent 100 wide, a control at x 80 with
        // width 20 fits; at width 21 it sticks out.
        if (!w->parentWidget()->rect().contains(w->geometry())) r.fuera.insert(w);
        hermanos[w->parentWidget()].append(w);
    }
    // Starting j at i + 1 tests each pair once and never a control against itself. Neighbours that
    // only touch do not intersect: one covering x 0 to 49 and the next starting at 50 are apart.
    for (const auto& grupo : std::as_const(hermanos))
        for (qsizetype i = 0; i < grupo.size(); ++i)
            for (qsizetype j = i + 1; j < grupo.size(); ++j)
                if (grupo[i]->geometry().intersects(grupo[j]->geometry())) r.solapes.insert({grupo[i], grupo[j]});
    return r;
}

// Identifies a control in a failure message. A widget without a text property gives empty
// brackets.
QString Nombre(const QWidget* w) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->property("text").toString().left(20));
}

// In Qt's device-independent pixels, the same units as the widgets' geometry, so the two compare
// directly even with QT_SCALE_FACTOR set.
QRect Zona() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Capturas() {
    return qEnvironmentVariable("PULSARIA_CAPTURAS", QDir::tempPath() + QStringLiteral("/pulsaria_capturas"));
}

// A failed save marks the test as failed but leaves only this function; the caller carries on with
// its next check.
void Captura(const QString& que) {
    QDir().mkpath(Capturas());
    // The screen's name goes first in the file name, so runs on several screens can share a
    // folder: without the variable, the list is saved as pantalla-lista.png.
    const QString pantalla = qEnvironmentVariable("PULSARIA_PANTALLA", QStringLiteral("pantalla"));
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
        Capturas() + QStringLiteral("/%1-%2.png").arg(pantalla, que)));
}

// The window shown at the run's zoom against its own 100 % layout `antes`.
void Revisar(QWidget& ventana, const Relaciones& antes) {
    if (!ventana.isVisible()) ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana, 60000));
    QGuiApplication::sync();  // placed and painted as the X server has it
    const QString titulo = ventana.windowTitle() + QStringLiteral(" / ") + ventana.metaObject()->className();
    // The frame is checked, not just the client area, so a title bar or border added around the
    // window has to fit as well.
    QVERIFY2(Zona().contains(ventana.frameGeometry()),
             qPrintable(QStringLiteral("%1 %2 fuera de %3")
                            .arg(titulo)
                            .arg(QVariant(ventana.frameGeometry()).toString(), QVariant(Zona()).toString())));
    const Relaciones despues = Medir(ventana);
    // Only what the zoom brings about fails: a control already out of its parent at 100 % is
    // accepted, and so is one that would stay hidden with the window shown.
    for (const QWidget* w : despues.fuera)
        QVERIFY2(antes.fuera.contains(w) || !w->isVisibleTo(&ventana),
                 qPrintable(titulo + QStringLiteral(": se sale ") + Nombre(w)));
    // Both controls must be showing for an overlap to count, so alternatives placed on the same
    // spot pass as long as one of them is hidden.
    for (const auto& [a, b] : despues.solapes)
        QVERIFY2(antes.solapes.contains(std::pair(a, b)) || !a->isVisibleTo(&ventana) || !b->isVisibleTo(&ventana),
                 qPrintable(titulo + QStringLiteral(": se tapan ") + Nombre(a) + QStringLiteral(" y ") + Nombre(b)));
}

// A dialog built, measured at 100 %, then shown at the run's zoom.
template <class V>
void Dialogo(V& ventana) {
    // Has to come before Revisar, which shows the window: this is the reference layout that the
    // zoomed one is held against.
    const Relaciones antes = Medir(ventana);
    Revisar(ventana, antes);
    // A failed check returns from Revisar alone, so the window is hidden in any case and does not
    // cover the next one. It is hidden, not destroyed, and callers may show it again for a
    // picture.
    ventana.hide();
}

// The strings a widget paints, as its painter hands them to the device: an
// entry Qt elides is painted with "…" in it.
class MotorTextos : public QPaintEngine {
public:
    // One entry per text item, in painting order, and never cleared: a second painting with the
    // same engine would add to the first.
    QStringList textos;
    // Claiming all features keeps QPainter from emulating the ones an engine lacks, which could
    // turn text into other drawing calls.
    MotorTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Must return true, or the painter does not become active and no text arrives.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // The drawing calls from here to drawPoints are swallowed: only text matters, and nothing is
    // rasterized.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    // The text arrives after layout, already elided or broken into lines. Callers look for a whole
    // string as one item, so a shortened or wrapped one does not match.
    void drawTextItem(const QPointF&, const QTextItem& t) override { textos << t.text(); }
    Type type() const override { return QPaintEngine::User; }
};

// A paint device with no pixels behind it. It reports the widget's own size and resolution, so
// that text is laid out as it is on the screen while the engine only notes the strings.
class LienzoTextos : public QPaintDevice {
public:
    // Fonts sized in points become pixels through the dpi. With a different value the text would
    // be wider or narrower than on the screen, and elision would not be judged fairly.
    LienzoTextos(const QWidget& w) : tamano_(w.size()), dpi_(w.logicalDpiY()) {}
    QStringList Textos() const { return motor_.textos; }
    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return tamano_.width();
        case PdmHeight: return tamano_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDepth: return 32;
        // A 32-bit depth has more colours than an int can hold, so the largest int stands for
        // them.
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this metric by the same scale to get the fractional ratio, so the result is
        // 1.0, in agreement with the metric above.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Mutable because paintEngine() is const yet must hand out a pointer through which the painter
    // changes the engine.
    mutable MotorTextos motor_;
    QSize tamano_;
    int dpi_;
};

QStringList TextosPintados(QWidget& w) {
    LienzoTextos lienzo(w);
    // render() paints the children as well, so the list also holds the texts of widgets inside w.
    // The screen is not involved: something covering w changes nothing.
    w.render(&lienzo);
    return lienzo.Textos();
}

// Every entry of a menu shown, and of its submenus, painted whole.
void MenuEntero(QMenu* menu, QPoint donde, const QString& captura) {
    // popup() returns at once, unlike exec(), so the checks can run while the menu stays open.
    menu->popup(donde);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(100);
    if (!captura.isEmpty()) Captura(captura);
    const QStringList pintados = TextosPintados(*menu);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        // The ampersand marks the mnemonic and is not painted: an action called "&Ayuda" is looked
        // for as "Ayuda".
        const QString texto = QString(a->text()).remove(QLatin1Char('&'));
        QVERIFY2(pintados.contains(texto),
                 qPrintable(QStringLiteral("«%1» en %2 px de ancho: %3")
                                .arg(texto)
                                .arg(menu->actionGeometry(a).width())
                                .arg(pintados.join(QStringLiteral(" | ")))));
    }
    // Submenus wait until every entry here has passed. This menu stays open meanwhile, since each
    // submenu is placed at the top right corner of its entry in screen coordinates.
    for (QAction* a : menu->actions())
        if (a->menu() && a->isVisible()) {
            const QString nombre = a->menu()->title();
            // The name grows with the depth: under "menu", a submenu titled "Letra" is saved as
            // menu-letr. An empty name stays empty all the way down and takes no pictures.
            MenuEntero(a->menu(), menu->mapToGlobal(menu->actionGeometry(a).topRight()),
                       captura.isEmpty() ? QString() : captura + QStringLiteral("-") + nombre.left(4).toLower());
        }
    menu->hide();
}

// The focus frame around `w`: as thick as the zoom, in the highlight
// colour on the screen just outside each side.
void Marco(QWidget* w) {
    // QApplication::focusWidget() refers to the active window, so the window has to be activated
    // before the focus can be checked.
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    // The frame may not exist yet, hence the null test before isVisible() on each try.
    QTRY_VERIFY(estilo::MarcoFoco() && estilo::MarcoFoco()->isVisible());
    const int g = estilo::GrosorFoco();
    // The floor is 2 pixels per 100 %: at 300 % the frame must be at least 6 thick.
    QVERIFY2(g >= 2.0 * escala::Factor() / 100, qPrintable(QString::number(g)));
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    // The Active group is named explicitly so that the expected colour does not depend on the
    // state the palette happens to be in.
    const QColor resalte = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QString fallo;
    // Takes a new picture of the screen on every call, because QTRY_VERIFY2 repeats it until the
    // frame has really been painted.
    auto enPantalla = [&] {
        const QImage pantalla = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const double dpr = pantalla.devicePixelRatio();
        // Samples both the innermost and the outermost pixel on the left, and one of them on the
        // other sides. For a control at x 100, 50 wide, with g = 6, the points are x 99, 94 and
        // 155: right() is 149, so the frame covers 150 to 155 there.
        for (QPoint p : {QPoint(r.left() - 1, r.center().y()), QPoint(r.left() - g, r.center().y()),
                         QPoint(r.right() + g, r.center().y()), QPoint(r.center().x(), r.top() - g),
                         QPoint(r.center().x(), r.bottom() + 1)}) {
            // The grabbed image is in physical pixels while the points are logical: at a ratio of
            // 2, x 94 is read at 188.
            const QColor visto = pantalla.pixelColor((QPointF(p) * dpr).toPoint());
            // Written before the comparison, so after a failure it holds the point that did not
            // match and the colour seen there.
            fallo = QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(visto.name());
            if (visto != resalte) return false;
        }
        return true;
    };
    QTRY_VERIFY2(enPantalla(), qPrintable(fallo));
}

}  // namespace

class tst_tamano_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A failure in initTestCase makes Qt Test skip all the test functions, so none of them
        // runs on an offscreen platform.
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QStandardPaths::setTestModeEnabled(true);  // the remembered zoom is the test's own
        escala::VigilarDialogos();
    }
    // Runs after each test function, failed ones included. The factor is shared by the whole
    // process, so without this a test would leave its zoom to the next.
    void cleanup() { escala::PonerFactor(100); }

    void ventanas() {
        const int factor = escala::Inicial(frmMecanografia::kTamano, Zona().size(), 0);
        qInfo("pantalla %dx%d disponible (escala del escritorio %s): %d %%", Zona().width(), Zona().height(),
              qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"))), factor);

        // The main window is built at 100 % to measure its layout, then zoomed.
        escala::PonerFactor(100);
        BancoRegistro b;
        b.principal.hide();
        // Measured before ElegirTamano and on the same object, since Revisar matches controls by
        // pointer.
        const Relaciones principal = Medir(b.principal);
        b.principal.ElegirTamano(factor);
        QCOMPARE(escala::Factor(), factor);
        b.principal.show();
        Revisar(b.principal, principal);
        // Fitting alone would also be met by a tiny window. With 1000 pixels available, the frame
        // must be at least 600 high.
        QVERIFY2(b.principal.frameGeometry().height() >= 0.6 * Zona().height(),
                 qPrintable(QStringLiteral("alto %1 de %2").arg(b.principal.frameGeometry().height()).arg(Zona().height())));
        Captura(QStringLiteral("principal"));

        const int n = b.Alta(QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("clave1"));
        auto modal = [&](auto& v) { Dialogo(v); v.hide(); };
        // From here to the class overview the pattern is the same: first the handler that will
        // receive the window, then the call that opens it. The order matters, and each handler
        // ends by closing its window so that the opening call can return.
        b.escritorio.AlAbrir<frmAcerca>([&](frmAcerca& a) { modal(a); a.cmdAceptar->click(); });
        b.ventanas.AbrirAcerca(&b.principal);
        b.escritorio.AlAbrir<frmNuevo>([&](frmNuevo& v) { modal(v); v.reject(); });
        b.ventanas.AbrirNuevo();
        b.escritorio.AlAbrir<frmLista>([&](frmLista& v) {
            Dialogo(v);
            // Dialogo has just hidden the window, so it is shown again for the picture.
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v, 60000));
            QGuiApplication::sync();
            Captura(QStringLiteral("lista"));
            v.reject();
        });
        b.ventanas.AbrirLista();
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& v) { modal(v); v.reject(); });
        b.ventanas.AbrirOtro(&b.principal);
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& v) { modal(v); v.reject(); });
        b.ventanas.AbrirComplementario(&b.principal);
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& v) { modal(v); v.reject(); });
        b.ventanas.AbrirPersonal(&b.principal);
        b.escritorio.AlAbrir<frmSonidos>([&](frmSonidos& v) {
            Dialogo(v);
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v, 60000));
            QGuiApplication::sync();
            Captura(QStringLiteral("sonidos"));
            v.reject();
        });
        b.ventanas.AbrirSonidos(&b.principal);
        b.escritorio.AlAbrir<frmResultados>([&](frmResultados& v) { modal(v); v.reject(); });
        b.ventanas.AbrirResultados();
        b.escritorio.AlAbrir<frmResumenClase>([&](frmResumenClase& v) { modal(v); v.reject(); });
        b.ventanas.AbrirResumenClase(&b.principal);

        // Dereferenced unchecked: n comes from the Alta above, so the record is expected to be
        // there.
        const FichaAlumno ficha = *b.Archivo().LeerFicha(n);
        b.sesion.orden = n;
        {
            // From here on the windows are built directly. Each has its own block, so it is
            // destroyed before the next one is built.
            frmFicha v(b.ctx, &b.lista, QStringLiteral("clave1"));
            Dialogo(v);
        }
        {
            frmProgresos v(b.ctx, &b.principal, n, ficha);
            Dialogo(v);
        }
        {
            frmClaveProfesor v(b.ctx, &b.principal);
            Dialogo(v);
        }
        {
            frmCambioContrasena v(b.ctx, &b.principal);
            Dialogo(v);
        }
        {
            // The same class as the block above, built this time for a given student; both forms
            // are measured.
            frmCambioContrasena v(b.ctx, &b.principal, n, ficha);
            Dialogo(v);
        }
        {
            frmAyuda v(b.ctx, &b.principal);
            Dialogo(v);
        }
        // Outlives the blocks that follow, because the windows built in them are constructed on
        // it. It stays shown behind them until the end.
        frmPruebas pruebas(b.ctx, &b.principal);
        Dialogo(pruebas);
        pruebas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pruebas));
        Captura(QStringLiteral("pruebas"));
        {
            frmRequisitos v(b.ctx, pruebas);
            Dialogo(v);
        }
        {
            frmOtraPrueba v(b.ctx, pruebas);
            Dialogo(v);
        }
        {
            frmResulPruebas v(b.ctx, pruebas);
            Dialogo(v);
        }
        {
            frmDiploma v(b.ctx, &pruebas, &pruebas);
            Dialogo(v);
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v));
            Captura(QStringLiteral("diploma"));
            v.hide();
        }
        pruebas.hide();
        b.escritorio.modales.clear();
    }

    // What Qt draws by itself, at the zoom picked for the screen (300 % on
    // 3840x2160): the main window's menus with every entry whole, the class
    // overview's rows as tall as their text, a message box the course opens
    // and the progress chart's text at the zoom, the focus frame as thick as
    // it.
    void legible() {
        const int factor = escala::Inicial(frmMecanografia::kTamano, Zona().size(), 0);
        // The zoom as a ratio, by which the sizes below are multiplied: 300 % gives 3.0.
        const double f = factor / 100.0;
        escala::PonerFactor(100);
        BancoRegistro b;
        b.principal.ElegirTamano(factor);
        b.Empezar();
        QVERIFY(QTest::qWaitForWindowExposed(&b.principal));
        MenuEntero(b.principal.mnuEmergente, b.principal.mapToGlobal(QPoint(20, 20)), QStringLiteral("menu"));

        Historial historial(b.ctx.carpeta);
        // A fixed clock makes the date of the results predictable: the overview is later searched
        // for "18-12-2026 10:30".
        historial.Reloj = [] { return QDateTime(QDate(2026, 12, 18), QTime(10, 30)); };
        b.ctx.historial = &historial;
        // The context keeps a bare pointer to a local object. The guard clears it on every way
        // out, early returns of failed checks included, and runs before historial and b are
        // destroyed.
        const auto suelto = qScopeGuard([&] { b.ctx.historial = nullptr; });
        // A long name with accents, to put the width of the overview's columns and the height of
        // its rows to the test.
        b.Alta(QStringLiteral("María Concepción"), QStringLiteral("Gil Pérez"), "clave1", 5, 2);
        const int n = b.Alta(QStringLiteral("Luis"), QStringLiteral("Gil"), "clave2", 30, 3, 4);
        const FichaAlumno ficha = *b.Archivo().LeerFicha(n);
        // Three results with different speeds give the chart a line to draw and the overview a
        // last date to show.
        for (int ppm : {180, 200, 215}) {
            ResultadoHistorial r;
            r.Ppm = ppm;
            r.PorcenError = 1;
            QVERIFY(historial.Anotar(n, ficha, r).Correcto());
        }
        {
            frmResumenClase v(b.ctx, &b.principal);
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v));
            QTableWidget* t = v.grdResumen;
            const QFontMetrics letra = t->fontMetrics();
            // The base is 9 points at 100 %, so a ratio of 3 asks for 27.
            QCOMPARE(t->font().pointSizeF(), 9.0 * escala::FactorEn(&v));
            for (int fila = 0; fila < t->rowCount(); ++fila)
                QVERIFY2(t->rowHeight(fila) >= letra.height(),
                         qPrintable(QStringLiteral("fila %1 de %2 px, letra de %3").arg(fila).arg(t->rowHeight(fila)).arg(letra.height())));
            // Only the viewport is rendered, so the texts found are those of cells; the headers
            // are widgets of their own outside it.
            const QStringList celdas = TextosPintados(*t->viewport());
            for (const QString& texto : {QStringLiteral("María Concepción Gil Pérez"),
                                         QStringLiteral("Pruebas de velocidad"), QStringLiteral("18-12-2026 10:30")})
                QVERIFY2(celdas.contains(texto), qPrintable(texto + QStringLiteral(": ") + celdas.join(" | ")));
            Marco(v.picAyuda);
            Captura(QStringLiteral("resumen"));
            Marco(v.cmdImprimir);
            v.close();
        }
        {
            frmProgresos v(b.ctx, &b.principal, n, ficha);
            v.show();
            QVERIFY(QTest::qWaitForWindowExposed(&v));
            QChart* grafico = v.chtProgresos->chart();
            const double base = QApplication::font().pointSizeF();
            for (QAbstractAxis* eje : grafico->axes()) {
                // The floor leaves room for fonts a quarter smaller than the application's: from a
                // 10-point font at 300 %, the axes and the legend need at least 22.5.
                QVERIFY2(eje->labelsFont().pointSizeF() >= 0.75 * base * f, qPrintable(eje->titleText()));
                QVERIFY2(eje->titleFont().pointSizeF() >= 0.75 * base * f, qPrintable(eje->titleText()));
            }
            QVERIFY(grafico->legend()->font().pointSizeF() >= 0.75 * base * f);
            QTest::qWait(100);
            const QStringList textos = TextosPintados(*v.chtProgresos);
            for (const QString& texto : {QStringLiteral("Pulsaciones/min"), QStringLiteral("Precisión"),
                                         QStringLiteral("Pulsaciones por minuto")})
                QVERIFY2(textos.contains(texto), qPrintable(texto + QStringLiteral(": ") + textos.join(" | ")));
            Captura(QStringLiteral("progresos"));
            v.close();
        }

        // A message box of the real desktop over the main window.
        EscritorioQt escritorio(b.ctx.carpeta);
        QSize caja;
        double puntos = 0;
        // Queued before Mensaje because the box holds up this function: the timer fires inside the
        // box's own event loop. The locals captured by reference stay alive, as the function
        // cannot go on until the box closes.
        QTimer::singleShot(0, [&] {
            // Retried because the timer may fire before the box has become the active modal
            // widget.
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(QTest::qWaitForWindowExposed(m));
            QTest::qWait(100);
            Captura(QStringLiteral("mensaje"));
            caja = m->size();
            // This is the object name QMessageBox gives to the label with its text.
            puntos = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font().pointSizeF();
            // Closes the box, which lets Mensaje return and the sizes be checked; they were copied
            // first because the box may not outlive the call.
            m->accept();
        });
        escritorio.Mensaje(&b.principal, Escritorio::Icono::Advertencia, QStringLiteral("Lista de alumnos"),
                           QStringLiteral("Escribe la contraseña."));
        QCOMPARE(puntos, QApplication::font().pointSizeF() * f);
        // At 100 % the box is about 206 x 84.
        QVERIFY2(caja.width() >= 150 * f && caja.height() >= 70 * f, qPrintable(QVariant(caja).toString()));
    }

    // Ctrl+-, Ctrl++ and Ctrl+0 from the real keyboard zoom the main window
    // and type nothing.
    void teclas() {
        // The largest zoom that fits this screen; the expectations below are capped by it.
        const int tope = escala::MayorQueCabe(frmMecanografia::kTamano, Zona().size(), 1.0);
        const int factor = escala::Inicial(frmMecanografia::kTamano, Zona().size(), 0);
        escala::PonerFactor(factor);
        BancoPrincipal b;
        // With an exercise under way, a key that slipped through as typing would show in the text
        // or in the count checked at the end.
        b.Empezar();
        QVERIFY(QTest::qWaitForWindowActive(&b.principal, 60000));
        QGuiApplication::sync();  // every focus change the X server had in flight has arrived
        // The checks inside return from the lambda only; a failure is recorded, and the test goes
        // on to the comparison after the call.
        auto tecla = [](const char* t) {
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(t)});
            QVERIFY(xdotool.waitForFinished(60000));
            QCOMPARE(xdotool.exitCode(), 0);
            QGuiApplication::sync();  // the key has been handled and the window resized
        };
        tecla("ctrl+minus");
        // The three keys build on one another: each expected value starts from the zoom the
        // previous key left.
        QCOMPARE(escala::Factor(), escala::Vecino(factor, -1));
        QCOMPARE(b.principal.size(), escala::Tamano(frmMecanografia::kTamano, escala::Factor() / 100.0));
        tecla("ctrl+plus");
        // One step down and one up, but no further than the cap: if the step up would pass tope,
        // tope is expected.
        QCOMPARE(escala::Factor(), std::min(escala::Vecino(escala::Vecino(factor, -1), +1), tope));
        tecla("ctrl+0");
        // Ctrl+0 means 100 % only where that fits: on a screen with a cap of 80, it gives 80.
        QCOMPARE(escala::Factor(), std::min(100, tope));
        QVERIFY(Zona().contains(b.principal.frameGeometry()));
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString());
        QCOMPARE(b.sesion.pulsatotal, 0);
    }
};

// Creates the QApplication the widgets need and runs the slots in the order they are declared.
QTEST_MAIN(tst_tamano_x11)
#include "tst_tamano_x11.moc"
