// The main window's zoom: the keys and the menu that change it, what they
// leave untouched, and the layout grown to fill a larger (maximized) window.
#include "content/Contenido.h"
#include "platform/Escala.h"
#include "tests/support/BancoPrincipal.h"
#include "tests/support/Teclado.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using teclado::Pulsar;

namespace {
const QString kLinea = QStringLiteral("asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj");

QSize TamanoA(int porcentaje) { return escala::Tamano(frmMecanografia::kTamano, porcentaje / 100.0); }
}  // namespace

class tst_tamano : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { escala::PonerFactor(100); }

    // The offscreen screen (800 x 600) holds the window whole up to 100 %:
    // no key makes it larger than the screen.
    void teclas_data() {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado");
        QTest::newRow("Ctrl++") << 75 << int(Qt::Key_Plus) << "+" << 85;
        QTest::newRow("Ctrl+= (the plus of other layouts)") << 75 << int(Qt::Key_Equal) << "=" << 85;
        QTest::newRow("Ctrl+- ") << 85 << int(Qt::Key_Minus) << "-" << 75;
        QTest::newRow("Ctrl+- at the smallest") << 75 << int(Qt::Key_Minus) << "-" << 75;
        QTest::newRow("Ctrl+0") << 75 << int(Qt::Key_0) << "0" << 100;
        QTest::newRow("Ctrl++ beyond the screen") << 100 << int(Qt::Key_Plus) << "+" << 100;
    }
    void teclas() {
        QFETCH(int, desde);
        QFETCH(int, tecla);
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        escala::PonerFactor(desde);
        BancoPrincipal b;
        b.Empezar(kLinea);
        QCOMPARE(b.principal.size(), TamanoA(desde));
        Pulsar(b.caja(), Qt::Key(tecla), texto, Qt::ControlModifier);
        QCOMPARE(escala::Factor(), esperado);
        QCOMPARE(escala::Recordado(), esperado);
        QCOMPARE(b.principal.size(), TamanoA(esperado));
        // The layout follows: the model line's place and its font.
        QCOMPARE(b.principal.lblModelo1->x(), qRound(Tw(2235) * esperado / 100.0));
        QCOMPARE(b.principal.lblModelo1->font().pixelSize(), qRound(18 * esperado / 100.0));
        // Never a typed key: nothing in the box, nothing counted.
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString());
        QCOMPARE(b.sesion.pulsatotal, 0);
        QCOMPARE(b.sesion.pulsaciones, 0);
        // The menu shows the step now in use.
        for (QAction* a : b.principal.mnuTamano->actions())
            QCOMPARE(a->isChecked(), a->data().toInt() == esperado);
    }

    // Alt Gr is Control + Alt on some desktops: Alt Gr with 0 or + types.
    void altGrEscribe() {
        BancoPrincipal b;
        b.Empezar(kLinea);
        Pulsar(b.caja(), Qt::Key_Plus, QStringLiteral("]"), Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(escala::Factor(), 100);
        QCOMPARE(b.principal.txtTexto->toPlainText(), QStringLiteral("]"));
    }

    // "Tamaño" in the pop-up menu: the steps larger than the screen cannot be
    // chosen; the one chosen is checked, applied and remembered.
    void menu() {
        BancoPrincipal b;
        QMenu* menu = b.principal.mnuTamano;
        QCOMPARE(menu->title(), QStringLiteral("Tamaño"));
        QStringList textos;
        for (QAction* a : menu->actions()) textos << a->text();
        QCOMPARE(textos, (QStringList{"75 %", "85 %", "100 %", "125 %", "150 %", "175 %", "200 %", "250 %", "300 %"}));
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) QCOMPARE(a->isEnabled(), a->data().toInt() <= 100);
        QCOMPARE(menu->actions().at(2)->isChecked(), true);
        menu->actions().at(0)->trigger();
        QCOMPARE(escala::Factor(), 75);
        QCOMPARE(escala::Recordado(), 75);
        QCOMPARE(b.principal.size(), TamanoA(75));
        QCOMPARE(b.principal.lblNivel->font().pointSizeF(), 24 * 0.75);
        QVERIFY(menu->actions().at(0)->isChecked());
        QVERIFY(!menu->actions().at(2)->isChecked());
    }

    // A level's message, written out and waiting for F2, shows its nine lines
    // whole: the first (the level's first model line) stays in sight, at the
    // window's own size and larger.
    void mensajeNivelVisible_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("porcentaje");
        for (int nivel : {1, 5, 8})
            for (int porcentaje : {100, 125})
                QTest::addRow("level %d at %d %%", nivel, porcentaje) << nivel << porcentaje;
    }
    void mensajeNivelVisible() {
        QFETCH(int, nivel);
        QFETCH(int, porcentaje);
        escala::PonerFactor(porcentaje);
        BancoPrincipal b;
        Sesion& s = b.sesion;
        s.nivel = nivel;
        s.ejercicio = 1;
        s.superada = true;
        s.mensajes.Cargar();
        for (int i = 0; i < 2000 && s.mensajes.Escribiendo(); ++i) s.mensajes.Tick();
        QVERIFY(s.menterminado);
        QPlainTextEdit* caja = b.principal.txtTexto;
        QCOMPARE(caja->verticalScrollBar()->value(), 0);
        QTextCursor inicio(caja->document());
        QVERIFY(caja->cursorRect(inicio).top() >= 0);
        const QStringList lineas = caja->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lineas.first(), Contenido::LineaModelo(nivel, 1));
        QCOMPARE(lineas.size(), 9);
        QTextCursor fin(caja->document());
        fin.movePosition(QTextCursor::End);
        QVERIFY2(caja->cursorRect(fin).bottom() < caja->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(caja->cursorRect(fin).bottom()).arg(caja->viewport()->height())));
    }

    // A larger window (maximized, or stretched) shows the whole layout as
    // large as it fits, centred; back at its own size, the layout of the step.
    void agrandada_data() {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPoint>("origen");
        QTest::newRow("twice, exactly") << QSize(1588, 1136) << 2.0 << QPoint(0, 0);
        QTest::newRow("wider: centred across") << QSize(2000, 1136) << 2.0 << QPoint(206, 0);
        QTest::newRow("taller: centred down") << QSize(1588, 1500) << 2.0 << QPoint(0, 182);
    }
    void agrandada() {
        QFETCH(QSize, tamano);
        QFETCH(double, factor);
        QFETCH(QPoint, origen);
        BancoPrincipal b;
        const QRect modelo = b.principal.lblModelo1->geometry();
        const QRect reloj = b.principal.lblTiempo->geometry();
        b.principal.resize(tamano);
        QCOMPARE(b.principal.size(), tamano);
        QCOMPARE(b.principal.lblModelo1->geometry().topLeft(), origen + modelo.topLeft() * factor);
        QCOMPARE(b.principal.lblTiempo->geometry().bottomRight() + QPoint(1, 1),
                 origen + (reloj.bottomRight() + QPoint(1, 1)) * factor);
        QCOMPARE(b.principal.lblNivel->font().pointSizeF(), 24 * factor);
        b.principal.resize(frmMecanografia::kTamano);
        QCOMPARE(b.principal.lblModelo1->geometry(), modelo);
        QCOMPARE(b.principal.lblNivel->font().pointSizeF(), 24.0);
    }
};

QTEST_MAIN(tst_tamano)
#include "tst_tamano.moc"
