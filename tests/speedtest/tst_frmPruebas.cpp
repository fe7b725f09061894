#include "content/Contenido.h"
#include "examiner/frmDiploma.h"
#include "examiner/frmResulPruebas.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "help/TemasAyuda.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"
#include "platform/Escala.h"
#include "platform/EscritorioQt.h"
#include "platform/Numeros.h"
#include "session/Locucion.h"

#include <QMenu>
#include <QPrinter>

#include <QtTest>

using namespace std::chrono;

namespace {

// The characters the student sees and types, line after line.
QString Mostrado(const frmPruebas& v) {
    QString s;
    const LineasPrueba& l = v.Motor().Lineas();
    for (int L = 1; L <= kLineasPrueba; ++L) s += v.Motor().Texto().mid(l[L].inicio - 1, l[L].visible);
    return s;
}

// Types `cuantos` characters of the test into the current box, right or all
// wrong, 100 ms apart with the clock ticking in between.
void Teclear(frmPruebas& v, EscritorioFalso& e, int cuantos, bool bien = true) {
    for (int i = 0; i < cuantos && !v.pruebaterminada; ++i) {
        const QChar esperado = v.Motor().Texto().at(v.Motor().Posicion());
        const QChar c = bien ? esperado : (esperado == u'x' ? QChar(u'y') : QChar(u'x'));
        teclado::Escribir(v.txtComposicion[v.Motor().Linea()], QString(c));
        e.Avanzar(100ms);
        if (!v.pruebaterminada) v.Tick();
    }
}
void TeclearTodo(frmPruebas& v, EscritorioFalso& e, bool bien = true) { Teclear(v, e, 100000, bien); }

QList<int> Visibles(const frmPruebas& v) {
    QList<int> r;
    for (int L = 1; L <= kLineasPrueba; ++L)
        if (v.txtComposicion[L]->isVisible() && v.lblLinea[L]->isVisible() && v.lblNumLinea[L]->isVisible()) r << L;
    return r;
}
QList<int> Pagina(int p) {
    QList<int> r;
    for (int L = (p - 1) * 8 + 1; L <= p * 8; ++L) r << L;
    return r;
}

// The main window, list and instructor of a run, with a student at work in
// the speed tests (as the list leaves them) and the speed-test window.
struct Banco : BancoRegistro {
    int orden = 0;
    explicit Banco(int prueba = 3) {
        orden = Alta("Ana", "Ruiz", "clave", 30, 3, prueba);
        escritorio.AlAbrir<frmLista>([](frmLista& l) { l.close(); });
        lista.Abrir();  // selects the first student, read as progress writes need it
        escritorio.modales.clear();
        sesion.orden = orden;
        sesion.nombreyape = QStringLiteral("Ana Ruiz");
        sesion.Nombre = QStringLiteral("Ana");
        sesion.DiploApellidos = QStringLiteral("Ruiz");
        sesion.pruebavel = prueba;
        lista.lblNivelL->setText(prueba == 29 ? QStringLiteral("M") : QStringLiteral("PV"));
        escritorio.AlAbrir<frmRequisitos>([](frmRequisitos& r) { r.cmdAceptar->click(); });
    }
    // Opens the window and runs `en` while it is open.
    template <class F>
    void Abrir(F&& en) {
        escritorio.AlAbrir<frmPruebas>([this, en = std::forward<F>(en)](frmPruebas& v) {
            en(v);
            escritorio.Cerrar(v);
        });
        frmPruebas v(ctx, &principal);
        v.Abrir();
    }
};

}  // namespace

class tst_frmPruebas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }  // the remembered size is the test's own
    // Course mode: the student's test laid out, its requirements shown first,
    // the counters at zero and line 1 ready on page 1.
    void abrirCurso() {
        Banco b(17);
        QString requisitos;
        b.escritorio.AlAbrir<frmRequisitos>([&](frmRequisitos& r) {
            requisitos = r.Label1->text() + '|' + r.Label7->text() + '|' + r.Label4->text();
            r.cmdAceptar->click();
        });
        b.Abrir([&](frmPruebas& v) {
            QCOMPARE(requisitos, QStringLiteral("Prueba  17| 250| 2%"));
            QCOMPARE(v.mediaexigida, 249);
            QCOMPARE(v.porcenmaxP, 3);
            QCOMPARE(v.windowTitle(), QStringLiteral("Curso de Mecanografía Pulsaria 2.0 (pruebas de velocidad)"));
            QCOMPARE(v.lblNombreP->text(), "Ana Ruiz");
            QCOMPARE(v.lblFechaP->text(), "16-12-2026");
            QCOMPARE(v.lblDiasemP->text(), QStringLiteral("Miércoles"));
            QCOMPARE(v.Label5->text(), "Prueba");
            QCOMPARE(v.lblPruebaP->text(), "17");
            QCOMPARE(v.lblTema->text(), Contenido::TemaPrueba(17));
            QVERIFY(v.lblTema->text().startsWith(QStringLiteral("Tema: ")));
            QVERIFY(v.txtCursoNor->isVisible());
            QVERIFY(!v.PracticaVisible());
            QCOMPARE(Visibles(v), Pagina(1));
            QVERIFY(v.txtComposicion[1]->isEnabled());
            for (int L = 2; L <= 24; ++L) QVERIFY(!v.txtComposicion[L]->isEnabled());
            QCOMPARE(v.lblPag1->text(), QStringLiteral("Página 1"));
            QCOMPARE(v.lblMedia->text(), "0");
            QCOMPARE(v.lblTiempoP->text(), "00:00:00");
            QVERIFY(!v.tmrTiempoP->isActive());
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));
            QVERIFY(v.mnuEmpezardenuevo->isVisible());
            QVERIFY(!v.mnuComenzarlaprueba->isVisible());
        });
        QCOMPARE(b.escritorio.modales, (QStringList{"frmRequisitos", "frmPruebas"}));
    }

    // Every shipped test laid out one after another in the same window: line
    // 12 shows n - 2 characters, line 24 n - 3 ending in the full stop, the
    // others n ending in a blank; widths and limits follow each new test.
    void colocarTodas() {
        Banco b(1);
        b.Abrir([&](frmPruebas& v) {
            const QFontMetricsF m(v.lblLinea[1]->font());
            for (int n = 1; n <= Contenido::kPruebas; ++n) {
                if (n > 1) {
                    teclado::Escribir(v.txtComposicion[1], QStringLiteral("x"));  // a test under way is dropped
                    b.sesion.pruebavel = n;
                    v.ColocarPrueba();
                }
                const LineasPrueba& lineas = v.Motor().Lineas();
                QCOMPARE(v.lblTema->text(), Contenido::TemaPrueba(n));
                QCOMPARE(v.pulsatotalP, 0);
                QVERIFY(v.txtComposicion[1]->text().isEmpty());
                for (int L = 1; L <= kLineasPrueba; ++L) {
                    const LineaPrueba& l = lineas[L];
                    const QString mostrado = v.lblLinea[L]->text().left(l.visible);
                    QCOMPARE(v.lblLinea[L]->text(), l.ventana);
                    QCOMPARE(l.visible, L == 12 ? l.longitud - 2 : L == 24 ? l.longitud - 3 : l.longitud);
                    if (L == 24) QVERIFY(mostrado.endsWith(QLatin1Char('.')));
                    else if (L != 12) QVERIFY(mostrado.endsWith(QLatin1Char(' ')));
                    // Exactly the shown characters drawn, and room for them.
                    QCOMPARE(v.lblLinea[L]->Visibles(), l.visible);
                    const qreal ancho = m.horizontalAdvance(mostrado);
                    QVERIFY(v.lblLinea[L]->width() >= ancho);
                    QVERIFY(v.lblLinea[L]->width() < ancho + m.horizontalAdvance(QLatin1Char('M')));
                    QCOMPARE(v.txtComposicion[L]->maxLength(), l.longitud);
                    QVERIFY(v.txtComposicion[L]->width() > ancho);
                }
            }
        });
    }

    // Typing: each box takes its line, completing line 8 turns to page 2 and
    // line 16 to page 3; the finished lines are disabled.
    void paginas() {
        Banco b(5);
        b.Abrir([&](frmPruebas& v) {
            const LineasPrueba& l = v.Motor().Lineas();
            int hasta8 = 0, hasta16 = 0;
            for (int L = 1; L <= 8; ++L) hasta8 += l[L].visible;
            for (int L = 9; L <= 16; ++L) hasta16 += l[L].visible;
            Teclear(v, b.escritorio, l[1].visible);
            QCOMPARE(v.txtComposicion[1]->text(), l[1].ventana.left(l[1].visible));
            QVERIFY(!v.txtComposicion[1]->isEnabled());
            QVERIFY(v.txtComposicion[2]->isEnabled());
            QVERIFY(!v.lblNumLinea[1]->isEnabled());
            QCOMPARE(v.lblNumLinea[2]->frameShape(), QFrame::Box);
            Teclear(v, b.escritorio, hasta8 - l[1].visible);
            QCOMPARE(Visibles(v), Pagina(2));
            QCOMPARE(v.NumPagina, 2);
            QCOMPARE(v.lblPag1->text(), QStringLiteral("Página 2"));
            QCOMPARE(v.lblPag2->text(), QStringLiteral("Página 2"));
            QCOMPARE(v.lblPaginaP->text(), "2");
            QCOMPARE(v.Motor().Linea(), 9);
            QVERIFY(v.txtComposicion[9]->isEnabled());
            Teclear(v, b.escritorio, hasta16);
            QCOMPARE(Visibles(v), Pagina(3));
            QCOMPARE(v.lblPaginaP->text(), "3");
            QCOMPARE(v.Motor().Linea(), 17);
            QCOMPARE(v.erroresP, 0);
            QCOMPARE(v.lblErroresP->text(), "0");
            QCOMPARE(v.lblPulsacionesP->text(), QString::number(v.pulsatotalP));
        });
    }

    // Weights through the window, with the key sound or the error sound.
    void pesos_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("compuesto");
        QTest::addColumn<int>("pulsaciones");
        QTest::addColumn<int>("errores");
        QTest::newRow("Ñ pressed") << QStringLiteral("Ñ") << false << 2 << 2;
        QTest::newRow("á committed") << QStringLiteral("á") << true << 2 << 2;
        QTest::newRow("Á committed") << QStringLiteral("Á") << true << 3 << 3;
        QTest::newRow("¡ pressed") << QStringLiteral("¡") << false << 1 << 1;
    }
    void pesos() {
        QFETCH(QString, tecleado);
        QFETCH(bool, compuesto);
        QFETCH(int, pulsaciones);
        QFETCH(int, errores);
        Banco b(1);  // "El agua...": the first character is "E"
        b.Abrir([&](frmPruebas& v) {
            b.escritorio.sonidos.clear();
            if (compuesto) teclado::Componer(v.txtComposicion[1], tecleado);
            else teclado::Escribir(v.txtComposicion[1], tecleado);
            QCOMPARE(v.pulsatotalP, pulsaciones);
            QCOMPARE(v.erroresP, errores);
            QCOMPARE(v.txtComposicion[1]->text(), tecleado);
            QCOMPARE(b.escritorio.sonidos, QStringList{"Error1.wav"});
            QCOMPARE(b.sesion.sonido, 0);
            QVERIFY(v.tmrTiempoP->isActive());
        });
    }

    // A click on a box, a model line or the background: the clipboard is
    // emptied and the next key starts the clock but is not counted. Editing
    // keys and control characters do nothing to the box.
    void clicYEdicion_data() {
        QTest::addColumn<int>("donde");
        QTest::newRow("box") << 0;
        QTest::newRow("model line") << 1;
        QTest::newRow("background") << 2;
    }
    void clicYEdicion() {
        QFETCH(int, donde);
        Banco b(1);
        b.Abrir([&](frmPruebas& v) {
            Teclear(v, b.escritorio, 3);
            const int pulsaciones = v.pulsatotalP;
            const int vaciado = b.escritorio.portapapelesVaciado;
            QWidget* w = donde == 0 ? static_cast<QWidget*>(v.txtComposicion[1])
                         : donde == 1 ? static_cast<QWidget*>(v.lblLinea[1]) : static_cast<QWidget*>(&v);
            QTest::mouseClick(w, Qt::LeftButton, {}, donde == 2 ? QPoint(5, 560) : QPoint(5, 5));
            QVERIFY(b.escritorio.portapapelesVaciado > vaciado);
            teclado::Escribir(v.txtComposicion[1], QStringLiteral("l"));
            QCOMPARE(v.pulsatotalP, pulsaciones);
            QCOMPARE(v.txtComposicion[1]->text(), "El ");
            for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete, Qt::Key_Tab,
                              Qt::Key_Return, Qt::Key_Escape})
                teclado::Pulsar(v.txtComposicion[1], k);
            QVERIFY(v.isVisible());  // Escape does not close it
            QCOMPARE(v.txtComposicion[1]->text(), "El ");
            Teclear(v, b.escritorio, 1);
            QCOMPARE(v.txtComposicion[1]->text(), "El a");
            QCOMPARE(v.txtComposicion[1]->cursorPosition(), 4);
            QCOMPARE(v.erroresP, 0);
        });
    }

    // Paging away from the current line suspends typing while the clock runs;
    // back on its page, typing goes on where it was.
    void hojear() {
        Banco b(1);
        b.Abrir([&](frmPruebas& v) {
            Teclear(v, b.escritorio, 5);
            const int pulsaciones = v.pulsatotalP;
            b.escritorio.sonidos.clear();
            QTest::mouseClick(v.lblFlechaDe, Qt::LeftButton);
            QCOMPARE(Visibles(v), Pagina(2));
            QCOMPARE(v.NumPagina, 2);
            QCOMPARE(v.lblFlechaDe->frameShape(), QFrame::Box);
            QCOMPARE(b.escritorio.sonidos, QStringList{"Pulsar1.wav"});
            teclado::Escribir(v.txtComposicion[1], QStringLiteral("a"));
            QCOMPARE(v.pulsatotalP, pulsaciones);
            QVERIFY(v.tmrTiempoP->isActive());
            QTest::mouseClick(v.lblFlechaDe, Qt::LeftButton);
            QCOMPARE(Visibles(v), Pagina(3));
            QTest::mouseClick(v.lblFlechaIz, Qt::LeftButton);
            QCOMPARE(Visibles(v), Pagina(2));
            QTest::mouseClick(v.lblFlechaIz, Qt::LeftButton);
            QCOMPARE(Visibles(v), Pagina(1));
            QCOMPARE(v.lblFlechaIz->frameShape(), QFrame::NoFrame);
            QVERIFY(v.txtComposicion[1]->isEnabled());
            b.escritorio.Avanzar(30s);
            v.Tick();
            QCOMPARE(v.tiempototP, "00:00:30");
            Teclear(v, b.escritorio, 1);
            QCOMPARE(v.pulsatotalP, pulsaciones + 1);
            QCOMPARE(v.txtComposicion[1]->text(), Mostrado(v).left(6));
        });
    }

    // After a test every page is reached by keys: PgDn and PgUp turn the
    // pages as the arrows do, going round, and so do the menu's entries.
    void hojearPorTeclado() {
        Banco b(1);
        b.escritorio.AlAbrir<frmResulPruebas>([](frmResulPruebas& r) { r.reject(); });
        b.Abrir([&](frmPruebas& v) {
            TeclearTodo(v, b.escritorio);
            QVERIFY(v.pruebaterminada);
            QWidget* caja = QApplication::focusWidget() ? QApplication::focusWidget() : v.txtComposicion[1];
            const int antes = v.NumPagina;
            teclado::Pulsar(caja, Qt::Key_PageDown);
            QCOMPARE(v.NumPagina, antes % 3 + 1);
            QCOMPARE(Visibles(v), Pagina(v.NumPagina));
            QCOMPARE(v.lblFlechaDe->frameShape(), QFrame::Box);
            caja = QApplication::focusWidget() ? QApplication::focusWidget() : v.txtComposicion[1];
            teclado::Pulsar(caja, Qt::Key_PageDown);
            QCOMPARE(v.NumPagina, (antes + 1) % 3 + 1);
            teclado::Pulsar(caja, Qt::Key_PageUp);
            QCOMPARE(v.NumPagina, antes % 3 + 1);
            QCOMPARE(v.lblFlechaIz->frameShape(), QFrame::Box);
            const int pagina = v.NumPagina;
            v.mnuPaginaSiguiente->trigger();
            QCOMPARE(v.NumPagina, pagina % 3 + 1);
            v.mnuPaginaAnterior->trigger();
            QCOMPARE(v.NumPagina, pagina);
            QCOMPARE(Visibles(v), Pagina(pagina));
        });
    }

    // Ctrl+-, Ctrl++ and Ctrl+0 size the window as in the main window: never
    // typed, never counted, the clock not started; the pop-up menu shows the
    // main window's own "Tamaño".
    void tamanoPorTeclado() {
        escala::PonerFactor(100);
        Banco b(1);
        b.Abrir([&](frmPruebas& v) {
            QMenu* tamano = b.ventanas.MenuTamano();
            QVERIFY(v.mnuEmergenteP->actions().contains(tamano->menuAction()));
            const QSize antes = v.size();
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_Minus, QStringLiteral("-"), Qt::ControlModifier);
            QCOMPARE(escala::Factor(), 85);
            QCOMPARE(escala::Recordado(), 85);
            QVERIFY2(v.width() < antes.width(), "the window follows the size chosen");
            const QSize chico = v.size();
            for (QAction* a : tamano->actions()) QCOMPARE(a->isChecked(), a->data().toInt() == 85);
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
            QCOMPARE(escala::Factor(), 100);
            QVERIFY(v.width() > chico.width());
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier);
            QVERIFY(escala::Factor() >= 100);
            QCOMPARE(v.txtComposicion[1]->text(), QString());
            QCOMPARE(v.pulsatotalP, 0);
            QCOMPARE(v.erroresP, 0);
            QVERIFY(!v.tmrTiempoP->isActive());
            escala::PonerFactor(100);
        });
    }

    // F4: nothing before the first key; the question stops the clock; No goes
    // on without the time spent answering; Yes clears the typing and the
    // counters but keeps the laid-out lines.
    void empezarDeNuevo() {
        Banco b(2);
        b.Abrir([&](frmPruebas& v) {
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F4);
            QVERIFY(b.escritorio.preguntas.isEmpty());
            Teclear(v, b.escritorio, 70);
            const QString tiempo = v.tiempototP;
            b.escritorio.alPreguntar = [&](const QString&, const QString&) { b.escritorio.Avanzar(5min); };
            b.escritorio.respuestas = {false};
            teclado::Pulsar(v.txtComposicion[2], Qt::Key_F4);
            QCOMPARE(b.escritorio.preguntas,
                     QStringList{QStringLiteral("Ana...|¿Quieres empezar de nuevo? Tiempo interrumpido.")});
            QVERIFY(v.tmrTiempoP->isActive());
            v.Tick();
            QCOMPARE(v.tiempototP, tiempo);
            QCOMPARE(v.pulsatotalP, v.Motor().Posicion() > 0 ? v.pulsatotalP : -1);
            const QString linea1 = v.lblLinea[1]->text();
            b.escritorio.respuestas = {true};
            teclado::Pulsar(v.txtComposicion[2], Qt::Key_F4);
            QCOMPARE(v.pulsatotalP, 0);
            QCOMPARE(v.erroresP, 0);
            QCOMPARE(v.lblPulsacionesP->text(), "0");
            QCOMPARE(v.lblTiempoP->text(), "00:00:00");
            QCOMPARE(v.lblMedia->text(), "0");
            QCOMPARE(v.Label9->text(), "");
            QCOMPARE(v.tiempototP, "0");
            QVERIFY(!v.tmrTiempoP->isActive());
            QCOMPARE(v.lblLinea[1]->text(), linea1);
            for (int L = 1; L <= 24; ++L) QVERIFY(v.txtComposicion[L]->text().isEmpty());
            QVERIFY(v.txtComposicion[1]->isEnabled());
            QVERIFY(!v.txtComposicion[2]->isEnabled());
            QCOMPARE(v.Motor().Linea(), 1);
            QCOMPARE(Visibles(v), Pagina(1));
            Teclear(v, b.escritorio, 1);
            QCOMPARE(v.pulsatotalP, PesoCaracter(v.Motor().Texto().at(0)));
        });
    }

    // Start again from the pop-up menu: the right click that opened it stays
    // pending, so the first key starts the clock but is not counted.
    void empezarDesdeMenu() {
        Banco b(2);
        b.Abrir([&](frmPruebas& v) {
            Teclear(v, b.escritorio, 4);
            QTest::mouseClick(v.txtComposicion[1], Qt::RightButton);
            v.mnuEmergenteP->hide();
            b.escritorio.respuestas = {true};
            v.mnuEmpezardenuevo->trigger();
            QCOMPARE(v.pulsatotalP, 0);
            teclado::Escribir(v.txtComposicion[1], QString(v.Motor().Texto().at(0)));
            QCOMPARE(v.pulsatotalP, 0);
            QVERIFY(v.tmrTiempoP->isActive());
            QVERIFY(v.txtComposicion[1]->text().isEmpty());
        });
    }

    // With Caps Lock on every key beeps and nothing is typed; the first key
    // after it is off counts.
    void mayusculas() {
        Banco b(1);
        b.Abrir([&](frmPruebas& v) {
            b.escritorio.mayusculas = true;
            teclado::Escribir(v.txtComposicion[1], QStringLiteral("El"));
            QCOMPARE(b.escritorio.pitidos, 2);
            QVERIFY(v.lblAvisoBloqueoP->isVisible());
            QVERIFY(v.BloqueoTextoP);
            QVERIFY(v.txtComposicion[1]->isReadOnly());
            QCOMPARE(v.pulsatotalP, 0);
            QVERIFY(!v.tmrTiempoP->isActive());
            QCOMPARE(v.TemaAyuda(), tema::Bloqueo);
            b.escritorio.mayusculas = false;
            teclado::Escribir(v.txtComposicion[1], QStringLiteral("E"));
            QVERIFY(!v.lblAvisoBloqueoP->isVisible());
            QCOMPARE(v.pulsatotalP, 2);
            QCOMPARE(v.txtComposicion[1]->text(), "E");
        });
    }

    // F3: nothing while a course test runs; after a pass the next test, after
    // a failure the same one, each with its requirements.
    void siguiente_data() {
        QTest::addColumn<bool>("bien");
        QTest::addColumn<int>("siguiente");
        QTest::newRow("passed") << true << 13;
        QTest::newRow("failed") << false << 12;
    }
    void siguiente() {
        QFETCH(bool, bien);
        QFETCH(int, siguiente);
        Banco b(12);
        const QByteArray antes = b.Leer("Lista.rnd");
        bool superada = !bien;
        b.escritorio.AlAbrir<frmResulPruebas>([&](frmResulPruebas& r) {
            superada = r.Resultado().superado;
            QVERIFY(r.Label19->isVisible());
            r.cmdAceptar->click();
        });
        b.Abrir([&](frmPruebas& v) {
            Teclear(v, b.escritorio, 10);
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(b.escritorio.modales.count("frmRequisitos"), 1);
            TeclearTodo(v, b.escritorio, bien);
            QVERIFY(v.pruebaterminada);
            QVERIFY(v.mnuComenzarlaprueba->isVisible());
            QVERIFY(!v.mnuEmpezardenuevo->isVisible());
            QCOMPARE(Visibles(v), Pagina(1));
            for (int L = 1; L <= 24; ++L) QVERIFY(!v.txtComposicion[L]->isEnabled());
            QCOMPARE(b.sesion.pruebavel, siguiente);
            QByteArray esperado = antes;
            if (bien) esperado.replace((b.orden - 1) * 261 + 248, 3, Campo(" 13", 3));
            QCOMPARE(b.Leer("Lista.rnd").mid(230), esperado.mid(230));
            QCOMPARE(b.Leer("Lista.rnd"), esperado);
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(b.escritorio.modales.count("frmRequisitos"), 2);
            QVERIFY(!v.pruebaterminada);
            QCOMPARE(v.lblPruebaP->text(), QString::number(siguiente));
            QCOMPARE(v.lblTema->text(), Contenido::TemaPrueba(siguiente));
            QVERIFY(v.txtComposicion[1]->isEnabled());
            QVERIFY(v.mnuEmpezardenuevo->isVisible());
        });
        QCOMPARE(superada, bien);
    }

    // The examiner shows the speed the window worked out at its last tick, as
    // it stands, and grades by it; it does not work the speed out again from
    // the keystrokes and the time. Here the one tick came after 40 characters
    // in a minute and the rest of the test was typed before the next: worked
    // out again, the speed would be far above what test 3 asks.
    void velocidadDelExaminador() {
        Banco b(3);
        QString velocidad;
        bool superado = true;
        b.escritorio.AlAbrir<frmResulPruebas>([&](frmResulPruebas& r) {
            velocidad = r.Label9->text();
            superado = r.Resultado().superado;
            r.cmdAceptar->click();
        });
        int media = 0, pulsaciones = 0;
        b.Abrir([&](frmPruebas& v) {
            auto siguiente = [&] {
                teclado::Escribir(v.txtComposicion[v.Motor().Linea()], QString(v.Motor().Texto().at(v.Motor().Posicion())));
            };
            for (int i = 0; i < 40; ++i) siguiente();
            b.escritorio.Avanzar(60s);
            v.Tick();
            media = v.mediaalumno;
            QCOMPARE(v.lblMedia->text(), QString::number(media));
            while (!v.pruebaterminada) siguiente();
            pulsaciones = v.pulsatotalP;
            QCOMPARE(v.mediaalumno, media);
        });
        QVERIFY(media >= 40 && media < 150);
        QVERIFY(pulsaciones > 150);  // in the one minute on the clock
        QCOMPARE(velocidad, ConSigno(media));
        QVERIFY(!superado);
    }

    // A speed below 5 once 30 keystrokes count stops the test with a word of
    // why, stores nothing and leaves the window as after a failed test.
    void lenta() {
        Banco b(4);
        const QByteArray antes = b.Leer("Lista.rnd");
        b.Abrir([&](frmPruebas& v) {
            while (v.pulsatotalP < 26) Teclear(v, b.escritorio, 1);
            b.escritorio.Avanzar(10min);  // the student stops: no speed yet below 30 keystrokes
            v.Tick();
            QVERIFY(!v.pruebaterminada);
            QCOMPARE(v.lblMedia->text(), "0");
            Teclear(v, b.escritorio, 6);  // 30 keystrokes in over ten minutes
            QVERIFY(v.pulsatotalP >= 30);
            QVERIFY(v.pruebaterminada);
            QVERIFY(v.mediaalumno < 5);
            QVERIFY(!v.tmrTiempoP->isActive());
            QCOMPARE(b.escritorio.terminado, 0);
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QVERIFY(b.escritorio.mensajes[0].texto.contains(QStringLiteral("5 pulsaciones por minuto")));
            QCOMPARE(Visibles(v), Pagina(1));
            QVERIFY(!v.txtComposicion[1]->isEnabled());
            QVERIFY(v.mnuComenzarlaprueba->isVisible());
            QVERIFY(!b.escritorio.modales.contains("frmResulPruebas"));
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(v.lblPruebaP->text(), "4");
            QVERIFY(!v.pruebaterminada);
        });
        QCOMPARE(b.Leer("Lista.rnd"), antes);
    }

    // The other two modes: practice from the list (the choice opens at once;
    // cancelled by its button or Escape, the window has no test but shows the
    // practice strip, not "CURSO") and course completed. In both, typing does
    // nothing until "Otra prueba" lays out a test, which then runs as practice.
    void modos_data() {
        QTest::addColumn<bool>("practica");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QList<int>>("preselecciones");
        QTest::newRow("practice, CANCELAR") << true << false << QStringLiteral("Práctica") << " "
                                            << QStringLiteral("Selecciona 'Otra prueba'") << QList<int>{1, 1};
        QTest::newRow("practice, Escape") << true << true << QStringLiteral("Práctica") << " "
                                          << QStringLiteral("Selecciona 'Otra prueba'") << QList<int>{1, 1};
        QTest::newRow("completed") << false << false << QStringLiteral("Mecanógrafo") << "M"
                                   << QStringLiteral("Mecanógrafo/a...") << QList<int>{28};
    }
    void modos() {
        QFETCH(bool, practica);
        QFETCH(bool, escape);
        QFETCH(QString, rotulo);
        QFETCH(QString, numero);
        QFETCH(QString, titulo);
        QFETCH(QList<int>, preselecciones);
        Banco b(practica ? 9 : 29);
        b.sesion.Practica = practica;
        QList<int> vistas;
        b.escritorio.AlAbrir<frmOtraPrueba>([&](frmOtraPrueba& o) {
            vistas << o.seleccionP;
            if (practica && vistas.size() == 1) {
                if (escape) QTest::keyClick(&o, Qt::Key_Escape);
                else o.cmdCancelar->click();
            } else {
                QTest::mouseClick(o.cmdNumPrueba[5], Qt::LeftButton);
                o.cmdAceptar->click();
            }
            QVERIFY(!o.isVisible());
        });
        b.Abrir([&](frmPruebas& v) {
            QCOMPARE(v.Label5->text(), rotulo);
            QCOMPARE(v.lblPruebaP->text(), numero);
            QVERIFY(v.pruebaterminada);
            QVERIFY(!v.txtComposicion[1]->isEnabled());
            QCOMPARE(v.PracticaVisible(), practica);
            // What the side strip shows: the practice marker over "CURSO".
            const QLabel* tira = qobject_cast<QLabel*>(v.childAt(v.txtCursoNor->geometry().center()));
            QVERIFY(tira);
            QCOMPARE(tira->text().remove(u'\n'), practica ? QStringLiteral("PRÁCTICA") : QStringLiteral("CURSO"));
            teclado::Escribir(v.txtComposicion[1], QStringLiteral("E"));
            QCOMPARE(v.pulsatotalP, 0);
            QVERIFY(v.txtComposicion[1]->text().isEmpty());
            QVERIFY(!v.tmrTiempoP->isActive());
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].titulo, titulo);
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));

            // "Otra prueba" lays out test 5 as practice.
            v.sstFichasPrue->setCurrentIndex(1);
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));
            QVERIFY(v.PracticaVisible());
            QCOMPARE(v.Label5->text(), QStringLiteral("Prueba"));
            QCOMPARE(v.lblPruebaP->text(), "5");
            QCOMPARE(v.lblTema->text(), Contenido::TemaPrueba(5));
            QVERIFY(!v.pruebaterminada);
            QVERIFY(v.txtComposicion[1]->isEnabled());
            Teclear(v, b.escritorio, 1);
            QCOMPARE(v.pulsatotalP, PesoCaracter(v.Motor().Texto().at(0)));
        });
        QCOMPARE(vistas, preselecciones);
        QCOMPARE(b.escritorio.modales.count("frmRequisitos"), 1);
    }

    // Chosen by Tab, a test takes the highlight from the one the window
    // opened on, as a test under the mouse does.
    void otraPruebaTeclado() {
        Banco b(9);
        frmPruebas pruebas(b.ctx, &b.principal);
        frmOtraPrueba o(b.ctx, pruebas);
        o.show();
        o.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&o));
        QCOMPARE(o.ColorBoton(9), QColor(0, 128, 0));
        o.cmdNumPrueba[9]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(o.cmdNumPrueba[9], Qt::Key_Tab);
        QVERIFY(o.cmdNumPrueba[10]->hasFocus());
        QCOMPARE(o.seleccionP, 10);
        QCOMPARE(o.ColorBoton(10), QColor(0, 128, 0));
        QVERIFY(o.ColorBoton(9) != QColor(0, 128, 0));
        QTest::keyClick(o.cmdNumPrueba[10], Qt::Key_Backtab);
        QCOMPARE(o.seleccionP, 9);
        QCOMPARE(o.ColorBoton(9), QColor(0, 128, 0));
        QVERIFY(o.ColorBoton(10) != QColor(0, 128, 0));
        o.reject();
    }

    // The choice in course mode preselects the student's test; accepting
    // another abandons the running one without a question and lays it out in
    // practice mode; F3 then points to 'Volver'.
    void otraPrueba() {
        Banco b(9);
        b.escritorio.AlAbrir<frmOtraPrueba>([&](frmOtraPrueba& o) {
            QCOMPARE(o.seleccionP, 9);
            QCOMPARE(o.lblPrueba->text(), " 9");
            QCOMPARE(o.lblTema->text(), Contenido::TemaPrueba(9));
            QCOMPARE(o.lblNombre->text(), "Ana Ruiz");
            QCOMPARE(o.ColorBoton(9), QColor(0, 128, 0));
            QCOMPARE(o.ColorBoton(1), QColor(Qt::white));
            QCOMPARE(o.ColorBoton(27), QColor(0, 0, 192));
            QTest::mouseClick(o.cmdNumPrueba[21], Qt::LeftButton);
            QCOMPARE(o.seleccionP, 21);
            QCOMPARE(o.lblTema->text(), Contenido::TemaPrueba(21));
            QTest::keyClick(&o, Qt::Key_Return);
        });
        QString requisitos;
        b.Abrir([&](frmPruebas& v) {
            Teclear(v, b.escritorio, 20);
            b.escritorio.AlAbrir<frmRequisitos>([&](frmRequisitos& r) {
                requisitos = r.Label1->text() + '|' + r.Label7->text() + '|' + r.Label4->text();
                r.cmdAceptar->click();
            });
            v.mnuOtraprueba->trigger();
            QVERIFY(b.escritorio.preguntas.isEmpty());
            QCOMPARE(b.sesion.pruebavel, 21);
            QVERIFY(v.PracticaVisible());
            QCOMPARE(v.Label5->text(), "Prueba");
            QCOMPARE(v.lblPruebaP->text(), "21");
            QCOMPARE(v.pulsatotalP, 0);
            QVERIFY(!v.tmrTiempoP->isActive());
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(b.escritorio.mensajes.last().titulo, QStringLiteral("Selecciona 'Volver'"));
        });
        QCOMPARE(requisitos, QStringLiteral("Prueba  21| 275| 2%"));
    }

    // Closing: nothing typed asks nothing; during a test it asks and No keeps
    // it running; afterwards the main window shows nobody at level 1.
    void cerrar() {
        Banco b(6);
        b.Abrir([&](frmPruebas& v) {
            Teclear(v, b.escritorio, 3);
            b.escritorio.respuestas = {false};
            v.sstFichasPrue->setCurrentIndex(0);
            QCOMPARE(b.escritorio.preguntas, QStringList{QStringLiteral("Ana...|¿Quieres cancelar la prueba?")});
            QVERIFY(v.isVisible());
            QVERIFY(v.tmrTiempoP->isActive());
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));
            Teclear(v, b.escritorio, 1);
            QCOMPARE(v.Motor().Posicion(), 4);
            b.escritorio.respuestas = {true};
            v.mnuVolver->trigger();
            QVERIFY(!v.isVisible());
        });
        QCOMPARE(b.escritorio.preguntas.size(), 2);
        frmMecanografia& p = b.principal;
        QCOMPARE(b.sesion.pruebavel, 0);
        QCOMPARE(b.sesion.nombreyape, QString());
        QCOMPARE(p.lblNombre->text(), QString());
        QCOMPARE(b.sesion.nivel, 1);
        QCOMPARE(b.sesion.ejercicio, 1);
        QCOMPARE(p.lblNivel->text(), "1");
        QVERIFY(b.sesion.BloqueoTexto);
        QVERIFY(!b.sesion.CajaHabilitada());
        QCOMPARE(b.sesion.orden, 0);
        QVERIFY(!b.sesion.Practica);
        // Closing with nothing typed asks nothing.
        Banco c(6);
        c.Abrir([](frmPruebas& v) { v.close(); });
        QVERIFY(c.escritorio.preguntas.isEmpty());
    }

    // The diploma: the question on closing unprinted, titled "Nombre...";
    // a cancelled printer dialog is no print; one print lets ACEPTAR close;
    // the third print closes it.
    void diploma_data() {
        QTest::addColumn<QString>("guion");  // n: No, y: Yes, c: cancelled print, p: print, a: ACEPTAR
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<int>("impresiones");
        QTest::newRow("No then Yes") << "ny" << 2 << 0;
        QTest::newRow("cancelled print") << "cy" << 1 << 0;
        QTest::newRow("one print then ACEPTAR") << "pa" << 0 << 1;
        QTest::newRow("three prints") << "ppp" << 0 << 3;
    }
    void diploma() {
        QFETCH(QString, guion);
        QFETCH(int, preguntas);
        QFETCH(int, impresiones);
        Banco b(28);
        b.Abrir([&](frmPruebas& v) {
            frmDiploma d(b.ctx, &v, &v);
            QCOMPARE(d.txtCajaNombre->text(), "Ana");
            QCOMPARE(d.txtCajaApellidos->text(), "Ruiz");
            QCOMPARE(d.txtCajaFecha->text(), "16-12-2026");
            d.show();
            for (QChar paso : guion) {
                switch (paso.unicode()) {
                case 'n': b.escritorio.respuestas = {false}; d.close(); QVERIFY(d.isVisible()); break;
                case 'y': b.escritorio.respuestas = {true}; d.close(); break;
                case 'c': b.escritorio.imprimirAcepta = false; d.cmdImprimir->click(); b.escritorio.imprimirAcepta = true; break;
                case 'p': d.cmdImprimir->click(); break;
                case 'a': d.cmdAceptar->click(); break;
                }
            }
            QVERIFY(!d.isVisible());
            QCOMPARE(b.escritorio.preguntas.size(), preguntas);
            for (const QString& q : b.escritorio.preguntas)
                QCOMPARE(q, QStringLiteral("Ana...|¿Quieres salir sin imprimir el diploma?"));
            QCOMPARE(b.escritorio.impresiones, impresiones);
            QCOMPARE(v.sstFichasPrue->currentIndex(), int(frmPruebas::kFichaReposo));
        });
    }
    // The diploma reaches a PDF printer as drawing commands, not as a
    // screen-sized picture: its words are text in the file, sharp at any size.
    void diplomaImpreso() {
        Banco b(28);
        frmDiploma d(b.ctx, &b.principal, nullptr);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = b.Ruta("diploma.pdf");
        impresora.setOutputFileName(pdf);
        QVERIFY(EscritorioQt::PintarVentana(impresora, *d.picDiploma));
        const QByteArray bytes = b.Leer("diploma.pdf");
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY2(!bytes.contains("/Subtype /Image"), "the certificate was printed as a picture");
        QVERIFY(bytes.contains("LiberationSerif"));
        QVERIFY(bytes.contains("LiberationSans"));
    }

    // The whole road from the student list: test 27 passed (the record holds
    // 28), test 28 failed (nothing written), passed, the diploma printed; the
    // record holds 29 and the list shows "M". Then a practice test from the
    // list's speed-test button, passed, writes nothing.
    void recorrido() {
        BancoRegistro b;
        b.Alta("Luis", "Pardo", "otra");
        const int orden = b.Alta("Ana", QStringLiteral("Ruiz Núñez"), "clave", 30, 3, 27);
        QByteArray archivo = b.Leer("Lista.rnd");
        const qsizetype campo = (orden - 1) * 261 + 248;
        auto registro = [&](const char* prueba) {
            archivo.replace(campo, 3, prueba);
            return archivo;
        };
        b.escritorio.AlAbrir<frmRequisitos>([](frmRequisitos& r) { QTest::keyClick(&r, Qt::Key_Return); });
        QStringList examenes;
        b.escritorio.AlAbrir<frmResulPruebas>([&](frmResulPruebas& r) {
            examenes << r.lblPruebaE->text() + (r.Resultado().superado ? " superada" : " no superada") +
                            (r.Label15->isVisible() ? " practica" : "");
            QTest::keyClick(&r, Qt::Key_Escape);
        });
        int impresas = -1;
        b.escritorio.AlAbrir<frmDiploma>([&](frmDiploma& d) {
            QCOMPARE(d.txtCajaNombre->text(), "Ana");
            QCOMPARE(d.txtCajaApellidos->text(), QStringLiteral("Ruiz Núñez"));
            QCOMPARE(b.lista.lblNivelL->text(), "M");
            QCOMPARE(b.Leer("Lista.rnd"), archivo);  // 29 only once the diploma has closed
            d.cmdImprimir->click();
            impresas = b.escritorio.impresiones;
            d.cmdAceptar->click();
        });
        b.escritorio.AlAbrir<frmPruebas>([&](frmPruebas& v) {
            QCOMPARE(v.lblPruebaP->text(), "27");
            TeclearTodo(v, b.escritorio);
            QCOMPARE(b.Leer("Lista.rnd"), registro(" 28"));
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(v.lblPruebaP->text(), "28");
            TeclearTodo(v, b.escritorio, false);
            QCOMPARE(b.Leer("Lista.rnd"), archivo);
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(v.lblPruebaP->text(), "28");
            TeclearTodo(v, b.escritorio);
            QCOMPARE(b.Leer("Lista.rnd"), registro(" 29"));
            QCOMPARE(b.sesion.pruebavel, 29);
            teclado::Pulsar(v.txtComposicion[1], Qt::Key_F3);
            QCOMPARE(b.escritorio.mensajes.last().titulo, QStringLiteral("Mecanógrafo/a..."));
            v.sstFichasPrue->setCurrentIndex(0);  // "Volver"
        });
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, orden);
            QCOMPARE(l.lblNivelL->text(), "PV");
            QCOMPARE(l.lblEjercicioL->text(), "27");
            Teclear(l.txtContrasenaL, "clave");
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
            QVERIFY(!l.isVisible());
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(examenes, (QStringList{"27 superada", "28 no superada", "28 superada"}));
        QCOMPARE(impresas, 1);
        QCOMPARE(b.lista.lblNivelL->text(), "M");
        QCOMPARE(b.Leer("Lista.rnd"), registro(" 29"));
        QCOMPARE(b.sesion.nombreyape, QString());
        QCOMPARE(b.principal.lblNivel->text(), "1");
        // Deliberately, EMPEZAR does not load the instructor after a course
        // speed-test session: the speed-test window has closed, nobody is at
        // work and no exercise waits, so a notice of limits would speak of
        // nothing.
        QVERIFY(!b.principal.cmdAviso->isVisible());
        QCOMPARE(b.principal.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));

        // A practice test from the list: the choice opens at once.
        examenes.clear();
        b.escritorio.AlAbrir<frmOtraPrueba>([&](frmOtraPrueba& o) {
            QCOMPARE(o.seleccionP, 1);
            QTest::mouseClick(o.cmdNumPrueba[2], Qt::LeftButton);
            o.cmdAceptar->click();
        });
        b.escritorio.AlAbrir<frmPruebas>([&](frmPruebas& v) {
            QVERIFY(v.PracticaVisible());
            QCOMPARE(v.lblPruebaP->text(), "2");
            TeclearTodo(v, b.escritorio);
            b.escritorio.Cerrar(v);
        });
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, orden);
            QCOMPARE(l.lblNivelL->text(), "M");
            Teclear(l.txtContrasenaL, "clave");
            QTest::mouseClick(l.cmdVelocidad, Qt::LeftButton);
            QVERIFY(!l.isVisible());
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(examenes, QStringList{"2 superada practica"});
        QCOMPARE(b.Leer("Lista.rnd"), archivo);
        QVERIFY(!b.sesion.Practica);
        QCOMPARE(b.sesion.orden, 0);
        QCOMPARE(b.sesion.pruebavel, 0);
        QCOMPARE(b.escritorio.terminado, 0);
    }

    // With the voice on, the speed test says each line as it comes, what an
    // error should have been, and on F5 what is left of the line; F5 types
    // nothing. Without it, nothing is said.
    void voz() {
        for (const bool conVoz : {true, false}) {
            Banco b;
            b.sesion.ElegirVoz(conVoz);
            b.escritorio.dicho.clear();
            b.Abrir([&](frmPruebas& v) {
                const LineasPrueba& l = v.Motor().Lineas();
                const QString primera = v.Motor().Texto().mid(l[1].inicio - 1, l[1].longitud);
                // The first line is said once the window is in use.
                v.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&v));
                if (conVoz) {
                    // Said after the window's own name (the course speaks for itself with the voice on).
                    QTRY_VERIFY(b.escritorio.dicho.contains(locucion::Linea(primera)));
                    QCOMPARE(b.escritorio.dicho.count(locucion::Linea(primera)), 1);
                    b.escritorio.dicho.clear();
                }
                Teclear(v, b.escritorio, 3);
                const QChar esperado = v.Motor().Texto().at(v.Motor().Posicion());
                Teclear(v, b.escritorio, 1, false);
                const int pulsaciones = v.pulsatotalP;
                teclado::Pulsar(v.txtComposicion[1], Qt::Key_F5);
                QCOMPARE(v.pulsatotalP, pulsaciones);
                QCOMPARE(v.txtComposicion[1]->text().size(), 4);
                Teclear(v, b.escritorio, l[1].longitud - 4);
                QCOMPARE(v.Motor().Linea(), 2);
                if (!conVoz) {
                    QCOMPARE(b.escritorio.dicho, QStringList());
                    return;
                }
                const QString segunda = v.Motor().Texto().mid(l[2].inicio - 1, l[2].longitud);
                QCOMPARE(b.escritorio.dicho, (QStringList{locucion::Esperaba(esperado),
                                                           locucion::Linea(primera.mid(4)), locucion::Linea(segunda)}));
            });
        }
    }
};

QTEST_MAIN(tst_frmPruebas)
#include "tst_frmPruebas.moc"
