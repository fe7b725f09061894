// Every window of the course on a real X server (Xvfb) at the zoom picked for
// that screen: it fits the screen's available area, the main window fills
// most of its height, and no control leaves its window or covers a sibling
// it does not cover at 100 %. A screenshot of each screen is saved to look
// at. tamano.sh starts one server per screen.
#include "examiner/frmDiploma.h"
#include "examiner/frmResulPruebas.h"
#include "examiner/frmResultados.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "platform/Escala.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "registry/frmClaveProfesor.h"
#include "registry/frmFicha.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "tests/support/BancoRegistro.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QtTest>

namespace {

// Where a window's code places its controls (Qt's compound widgets place
// their own parts).
bool Colocado(const QWidget* w) {
    const QMetaObject* clase = w->parentWidget()->metaObject();
    while (clase->className()[0] != 'Q' && clase->superClass()) clase = clase->superClass();
    const char* nombre = clase->className();
    return qstrcmp(nombre, "QWidget") == 0 || qstrcmp(nombre, "QFrame") == 0 || qstrcmp(nombre, "QDialog") == 0 ||
           qstrcmp(nombre, "QLabel") == 0 || qstrcmp(nombre, "QGroupBox") == 0;
}

// Which controls stick out of their parent and which siblings overlap.
struct Relaciones {
    QSet<const QWidget*> fuera;
    QSet<std::pair<const QWidget*, const QWidget*>> solapes;
};

Relaciones Medir(QWidget& ventana) {
    Relaciones r;
    QHash<const QWidget*, QList<const QWidget*>> hermanos;
    for (const QWidget* w : ventana.findChildren<QWidget*>()) {
        if (w->isWindow() || !Colocado(w) || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        if (!w->parentWidget()->rect().contains(w->geometry())) r.fuera.insert(w);
        hermanos[w->parentWidget()].append(w);
    }
    for (const auto& grupo : std::as_const(hermanos))
        for (qsizetype i = 0; i < grupo.size(); ++i)
            for (qsizetype j = i + 1; j < grupo.size(); ++j)
                if (grupo[i]->geometry().intersects(grupo[j]->geometry())) r.solapes.insert({grupo[i], grupo[j]});
    return r;
}

QString Nombre(const QWidget* w) {
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->property("text").toString().left(20));
}

QRect Zona() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Capturas() {
    return qEnvironmentVariable("PULSARIA_CAPTURAS", QDir::tempPath() + QStringLiteral("/pulsaria_capturas"));
}

void Captura(const QString& que) {
    QDir().mkpath(Capturas());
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
    QVERIFY2(Zona().contains(ventana.frameGeometry()),
             qPrintable(QStringLiteral("%1 %2 fuera de %3")
                            .arg(titulo)
                            .arg(QVariant(ventana.frameGeometry()).toString(), QVariant(Zona()).toString())));
    const Relaciones despues = Medir(ventana);
    for (const QWidget* w : despues.fuera)
        QVERIFY2(antes.fuera.contains(w) || !w->isVisibleTo(&ventana),
                 qPrintable(titulo + QStringLiteral(": se sale ") + Nombre(w)));
    for (const auto& [a, b] : despues.solapes)
        QVERIFY2(antes.solapes.contains(std::pair(a, b)) || !a->isVisibleTo(&ventana) || !b->isVisibleTo(&ventana),
                 qPrintable(titulo + QStringLiteral(": se tapan ") + Nombre(a) + QStringLiteral(" y ") + Nombre(b)));
}

// A dialog built, measured at 100 %, then shown at the run's zoom.
template <class V>
void Dialogo(V& ventana) {
    const Relaciones antes = Medir(ventana);
    Revisar(ventana, antes);
    ventana.hide();
}

}  // namespace

class tst_tamano_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X server");
        QStandardPaths::setTestModeEnabled(true);  // the remembered zoom is the test's own
        escala::VigilarDialogos();
    }

    void ventanas() {
        const int factor = escala::Inicial(frmMecanografia::kTamano, Zona().size(), 0);
        qInfo("pantalla %dx%d disponible (escala del escritorio %s): %d %%", Zona().width(), Zona().height(),
              qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"))), factor);

        // The main window is built at 100 % to measure its layout, then zoomed.
        escala::PonerFactor(100);
        BancoRegistro b;
        b.principal.hide();
        const Relaciones principal = Medir(b.principal);
        b.principal.ElegirTamano(factor);
        QCOMPARE(escala::Factor(), factor);
        b.principal.show();
        Revisar(b.principal, principal);
        QVERIFY2(b.principal.frameGeometry().height() >= 0.6 * Zona().height(),
                 qPrintable(QStringLiteral("alto %1 de %2").arg(b.principal.frameGeometry().height()).arg(Zona().height())));
        Captura(QStringLiteral("principal"));

        const int n = b.Alta(QStringLiteral("Ana"), QStringLiteral("Ruiz"), QStringLiteral("clave1"));
        auto modal = [&](auto& v) { Dialogo(v); v.hide(); };
        b.escritorio.AlAbrir<frmAcerca>([&](frmAcerca& a) { modal(a); a.cmdAceptar->click(); });
        b.ventanas.AbrirAcerca(&b.principal);
        b.escritorio.AlAbrir<frmNuevo>([&](frmNuevo& v) { modal(v); v.reject(); });
        b.ventanas.AbrirNuevo();
        b.escritorio.AlAbrir<frmLista>([&](frmLista& v) {
            Dialogo(v);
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

        const FichaAlumno ficha = *b.Archivo().LeerFicha(n);
        b.sesion.orden = n;
        {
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
            frmAyuda v(b.ctx, &b.principal);
            Dialogo(v);
        }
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

    // Ctrl+-, Ctrl++ and Ctrl+0 from the real keyboard zoom the main window
    // and type nothing.
    void teclas() {
        const int tope = escala::MayorQueCabe(frmMecanografia::kTamano, Zona().size(), 1.0);
        const int factor = escala::Inicial(frmMecanografia::kTamano, Zona().size(), 0);
        escala::PonerFactor(factor);
        BancoPrincipal b;
        b.Empezar();
        QVERIFY(QTest::qWaitForWindowActive(&b.principal, 60000));
        QGuiApplication::sync();  // every focus change the X server had in flight has arrived
        auto tecla = [](const char* t) {
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(t)});
            QVERIFY(xdotool.waitForFinished(60000));
            QCOMPARE(xdotool.exitCode(), 0);
            QGuiApplication::sync();  // the key has been handled and the window resized
        };
        tecla("ctrl+minus");
        QCOMPARE(escala::Factor(), escala::Vecino(factor, -1));
        QCOMPARE(b.principal.size(), escala::Tamano(frmMecanografia::kTamano, escala::Factor() / 100.0));
        tecla("ctrl+plus");
        QCOMPARE(escala::Factor(), std::min(escala::Vecino(escala::Vecino(factor, -1), +1), tope));
        tecla("ctrl+0");
        QCOMPARE(escala::Factor(), std::min(100, tope));
        QVERIFY(Zona().contains(b.principal.frameGeometry()));
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString());
        QCOMPARE(b.sesion.pulsatotal, 0);
    }
};

QTEST_MAIN(tst_tamano_x11)
#include "tst_tamano_x11.moc"
