#include "content/Contenido.h"
#include "course/MotorTeclas.h"
#include "examiner/Calificacion.h"
#include "platform/cp1252.h"
#include "speedtest/MotorPruebas.h"

#include <QtTest>

using namespace std::chrono;
using Destino = MotorPruebas::Destino;

namespace {

// A test laid out in the engine, as ColocarPrueba leaves it.
struct Banco {
    EstadoPrueba estado;
    MotorPruebas motor{estado};
    QString texto;
    LineasPrueba lineas;
    milliseconds ahora{5'000'000};

    explicit Banco(int n = 1, const QString& primeros = QString()) {
        texto = EnsamblarTexto(Contenido::PrimeraMitad(n), Contenido::SegundaMitad(n));
        lineas = CortarLineas(texto);
        texto.replace(0, primeros.size(), primeros);  // the model's first characters, for a case
        motor.Preparar(texto, lineas);
    }
    MotorPruebas::Tecla Teclear(QChar c) { return motor.Teclear(c, ahora); }
    // The shown characters of the whole test, in order (the hidden ends skipped).
    QString Mostrado() const {
        QString s;
        for (int L = 1; L <= kLineasPrueba; ++L) s += texto.mid(lineas[L].inicio - 1, lineas[L].visible);
        return s;
    }
};

}  // namespace

class tst_MotorPruebas : public QObject {
    Q_OBJECT
private slots:
    void pesos_data() {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("pulsaciones");
        QTest::addColumn<int>("errores");
        QTest::newRow("A for a") << "a" << "A" << 2 << 2;
        QTest::newRow("á for a") << "a" << "á" << 2 << 2;
        QTest::newRow("Á right") << "Á" << "Á" << 3 << 0;
        QTest::newRow("ñ") << "ñ" << "ñ" << 1 << 0;
        QTest::newRow("Ñ") << "Ñ" << "Ñ" << 2 << 0;
        QTest::newRow("¿") << "¿" << "¿" << 2 << 0;
        QTest::newRow("¡") << "¡" << "¡" << 1 << 0;
        QTest::newRow("a for á") << "á" << "a" << 1 << 1;
        QTest::newRow("blank") << " " << " " << 1 << 0;
    }
    void pesos() {
        QFETCH(QString, modelo);
        QFETCH(QString, tecleado);
        QFETCH(int, pulsaciones);
        QFETCH(int, errores);
        Banco b(1, modelo);
        const auto r = b.Teclear(tecleado.at(0));
        QCOMPARE(r.destino, Destino::Pasar);
        QVERIFY(r.iniciarReloj);
        QCOMPARE(r.error, errores != 0);
        QCOMPARE(b.estado.pulsatotalP, pulsaciones);
        QCOMPARE(b.estado.erroresP, errores);
        QCOMPARE(b.estado.pulsacionesP, 1);
    }

    // One weights function for both engines: every character of the code
    // page, typed wrong, counts the same keystrokes and errors in each.
    void mismosPesosQueLosEjercicios() {
        for (int codigo = 32; codigo < 256; ++codigo) {
            if (codigo == 127) continue;
            const QChar c = cp1252::Normalizar(QString::fromLatin1(QByteArray(1, char(codigo))).at(0));
            EstadoEjercicio ejercicio;
            ejercicio.BloqueoTexto = false;
            ejercicio.cadena = QString(55, QChar(0x2022));  // a model nobody types
            MotorTeclas teclas(ejercicio);
            teclas.Teclear(c, true);
            Banco b(1, QString(QChar(0x2022)));
            b.Teclear(c);
            QCOMPARE(b.estado.pulsatotalP, ejercicio.pulsatotal);
            QCOMPARE(b.estado.erroresP, ejercicio.errores);
            QCOMPARE(b.estado.pulsatotalP, PesoCaracter(c));
        }
    }

    // The first key after a mouse press starts the clock but is neither
    // counted nor compared; control characters are dropped the same way.
    void clicYControles_data() {
        QTest::addColumn<bool>("clic");
        QTest::addColumn<QChar>("tecla");
        QTest::addColumn<int>("destino");
        QTest::newRow("click then a") << true << QChar(u'a') << int(Destino::Deshacer);
        QTest::newRow("Backspace") << false << QChar(u'\b') << int(Destino::Descartar);
        QTest::newRow("Tab") << false << QChar(u'\t') << int(Destino::Descartar);
        QTest::newRow("Enter") << false << QChar(u'\r') << int(Destino::Descartar);
        QTest::newRow("Escape") << false << QChar(0x1b) << int(Destino::Descartar);
    }
    void clicYControles() {
        QFETCH(bool, clic);
        QFETCH(QChar, tecla);
        QFETCH(int, destino);
        Banco b;
        if (clic) b.motor.Clic();
        const auto r = b.Teclear(tecla);
        QCOMPARE(int(r.destino), destino);
        QVERIFY(r.iniciarReloj);
        QVERIFY(b.motor.EnMarcha());
        QCOMPARE(b.estado.pulsatotalP, 0);
        QCOMPARE(b.motor.Posicion(), 0);
        QVERIFY(!b.motor.RatonPendiente());
        // The next character is the first one compared.
        b.Teclear(b.texto.at(0));
        QCOMPARE(b.estado.erroresP, 0);
        QCOMPARE(b.motor.Posicion(), 1);
    }

    // While Caps Lock blocks, a page other than the current one is shown, or
    // the test is over, nothing is counted and the clock does not start.
    void guardas_data() {
        QTest::addColumn<int>("guarda");
        QTest::newRow("Caps Lock") << 0;
        QTest::newRow("paging") << 1;
        QTest::newRow("ended") << 2;
    }
    void guardas() {
        QFETCH(int, guarda);
        Banco b;
        b.estado.BloqueoTextoP = guarda == 0;
        b.motor.Hojear(guarda == 1);
        b.estado.pruebaterminada = guarda == 2;
        const auto r = b.Teclear(b.texto.at(0));
        QCOMPARE(r.destino, Destino::Ignorar);
        QVERIFY(!b.motor.EnMarcha());
        QCOMPARE(b.estado.pulsatotalP, 0);
    }

    // Every shipped test typed without a fault: lines complete after their
    // shown characters, line 12 skips its hidden end, the pages turn at lines
    // 9 and 17, and the test ends on the last shown character of line 24.
    void pruebaEntera_data() {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= Contenido::kPruebas; ++n) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void pruebaEntera() {
        QFETCH(int, n);
        Banco b(n);
        const QString mostrado = b.Mostrado();
        QList<int> terminadas, paginas;
        int peso = 0, fin = 0;
        for (int i = 0; i < mostrado.size(); ++i) {
            const int linea = b.motor.Linea();
            QCOMPARE(b.texto.at(b.motor.Posicion()), mostrado.at(i));  // what the engine expects next
            const auto r = b.Teclear(mostrado.at(i));
            QCOMPARE(r.destino, Destino::Pasar);
            QVERIFY(!r.error);
            peso += PesoCaracter(mostrado.at(i));
            if (r.lineaTerminada) {
                QCOMPARE(r.lineaTerminada, linea);
                QCOMPARE(b.motor.Linea(), linea + 1);
                terminadas << linea;
            }
            if (r.paginaNueva) paginas << r.paginaNueva;
            if (r.fin) fin = i + 1;
        }
        QCOMPARE(terminadas.size(), 23);
        QCOMPARE(paginas, (QList<int>{2, 3}));
        QCOMPARE(fin, mostrado.size());
        QCOMPARE(b.motor.Posicion(), b.texto.size() - 3);
        QCOMPARE(b.motor.Linea(), 24);
        QVERIFY(b.estado.pruebaterminada);
        QVERIFY(!b.motor.EnMarcha());
        QCOMPARE(b.estado.pulsatotalP, peso);
        QCOMPARE(b.estado.erroresP, 0);
        QCOMPARE(b.estado.NumPagina, 3);
        // Nothing more is taken.
        QCOMPARE(b.Teclear(u'x').destino, Destino::Ignorar);
    }

    // After line 12 the next character is compared with line 13's first.
    void linea12() {
        Banco b;
        QString hasta12;
        for (int L = 1; L <= 12; ++L) hasta12 += b.texto.mid(b.lineas[L].inicio - 1, b.lineas[L].visible);
        for (QChar c : hasta12) b.Teclear(c);
        QCOMPARE(b.motor.Linea(), 13);
        QCOMPARE(b.estado.pulsacionesP, 0);
        QCOMPARE(b.motor.Posicion(), b.lineas[13].inicio - 1);
        const auto r = b.Teclear(b.texto.at(b.lineas[13].inicio - 1));
        QVERIFY(!r.error);
        QCOMPARE(b.estado.erroresP, 0);
    }

    // The clock: the error percentage rounds halves to even; the speed
    // appears at 30 weighted keystrokes, counts the hours, never divides by
    // zero, and below 5 per minute stops the test.
    void reloj_data() {
        QTest::addColumn<int>("pulsaciones");
        QTest::addColumn<int>("errores");
        QTest::addColumn<int>("milisegundos");
        QTest::addColumn<QString>("tiempo");
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<int>("media");  // -1: none shown
        QTest::addColumn<bool>("lenta");
        QTest::newRow("2.5% rounds to 2") << 40 << 1 << 20'000 << "00:00:20" << 2 << 120 << false;
        QTest::newRow("below 30: no speed") << 29 << 0 << 5'000 << "00:00:05" << 0 << -1 << false;
        QTest::newRow("300 in 2 minutes") << 300 << 6 << 120'900 << "00:02:00" << 2 << 150 << false;
        QTest::newRow("within the first second") << 30 << 0 << 400 << "00:00:00" << 0 << 1800 << false;
        QTest::newRow("over an hour") << 3700 << 37 << 3'700'000 << "01:01:40" << 1 << 60 << false;
        QTest::newRow("slower than 5") << 30 << 0 << 420'000 << "00:07:00" << 0 << 4 << true;
    }
    void reloj() {
        QFETCH(int, pulsaciones);
        QFETCH(int, errores);
        QFETCH(int, milisegundos);
        QFETCH(QString, tiempo);
        QFETCH(int, porcentaje);
        QFETCH(int, media);
        QFETCH(bool, lenta);
        Banco b;
        b.Teclear(b.texto.at(0));
        b.estado.pulsatotalP = pulsaciones;
        b.estado.erroresP = errores;
        b.ahora += milliseconds(milisegundos);
        const auto l = b.motor.Tick(b.ahora);
        QCOMPARE(l.tiempo, tiempo);
        QCOMPARE(b.estado.tiempototP, tiempo);
        QCOMPARE(l.porcentaje.value_or(-1), porcentaje);
        QCOMPARE(l.media.value_or(-1), media);
        QCOMPARE(l.lenta, lenta);
        QCOMPARE(b.estado.pruebaterminada, lenta);
        QCOMPARE(b.motor.EnMarcha(), !lenta);
    }

    // A pause folds the running stretch in; the time stopped is not counted.
    void pausa() {
        Banco b;
        b.Teclear(b.texto.at(0));
        b.ahora += 10s;
        b.motor.Pausar(b.ahora);
        QVERIFY(!b.motor.EnMarcha());
        QCOMPARE(b.estado.TiempoSuspenP, 10s);
        b.ahora += 1h;  // the restart question left open
        b.motor.Reanudar(b.ahora);
        b.ahora += 5s;
        QCOMPARE(b.motor.Tick(b.ahora).tiempo, "00:00:15");
        // The restart puts everything back but keeps a pending click.
        b.motor.Clic();
        b.motor.Reiniciar();
        QCOMPARE(b.estado.pulsatotalP, 0);
        QCOMPARE(b.estado.tiempototP, "0");
        QCOMPARE(b.estado.TiempoSuspenP, 0ms);
        QCOMPARE(b.motor.Linea(), 1);
        QVERIFY(!b.motor.EnMarcha());
        QVERIFY(b.motor.RatonPendiente());
    }

    void requisitos_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("mediaexigida");
        QTest::addColumn<int>("porcenmaxP");
        const int tabla[][3] = {{1, 149, 4},  {4, 149, 4},  {5, 174, 4},  {8, 174, 4},  {9, 199, 4},
                                {12, 199, 4}, {13, 224, 4}, {16, 224, 4}, {17, 249, 3}, {20, 249, 3},
                                {21, 274, 3}, {24, 274, 3}, {25, 299, 2}, {28, 299, 2}, {0, -1, -1},
                                {29, -1, -1}};
        for (const auto& f : tabla) QTest::newRow(qPrintable(QString::number(f[0]))) << f[0] << f[1] << f[2];
    }
    void requisitos() {
        QFETCH(int, n);
        QFETCH(int, mediaexigida);
        QFETCH(int, porcenmaxP);
        const auto r = RequisitosDePrueba(n);
        QCOMPARE(r.has_value(), mediaexigida >= 0);
        if (r) {
            QCOMPARE(r->mediaexigida, mediaexigida);
            QCOMPARE(r->porcenmaxP, porcenmaxP);
        }
    }

    // The examiner's rule at the edges of tests 3 and 17; time is not judged.
    void calificar_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("media");
        QTest::addColumn<int>("errores");  // of 100 keystrokes
        QTest::addColumn<QString>("tiempo");
        QTest::addColumn<bool>("superada");
        QTest::newRow("17: 250 and 2%") << 17 << 250 << 2 << "00:05:00" << true;
        QTest::newRow("17: 249") << 17 << 249 << 0 << "00:05:00" << false;
        QTest::newRow("17: 3%") << 17 << 300 << 3 << "00:05:00" << false;
        QTest::newRow("3: 150 and 3%") << 3 << 150 << 3 << "00:05:00" << true;
        QTest::newRow("3: 149") << 3 << 149 << 0 << "00:05:00" << false;
        QTest::newRow("3: 200 and 4%") << 3 << 200 << 4 << "00:05:00" << false;
        QTest::newRow("3: slower than any limit") << 3 << 151 << 0 << "02:30:00" << true;
    }
    void calificar() {
        QFETCH(int, n);
        QFETCH(int, media);
        QFETCH(int, errores);
        QFETCH(QString, tiempo);
        QFETCH(bool, superada);
        const auto r = RequisitosDePrueba(n);
        const Calificacion c = CalificarPrueba(100, errores, tiempo, media, r->mediaexigida, r->porcenmaxP);
        QCOMPARE(c.superado, superada);
        QCOMPARE(c.ppm, media);
        QCOMPARE(c.porcenError, errores);
    }
};

QTEST_GUILESS_MAIN(tst_MotorPruebas)
#include "tst_MotorPruebas.moc"
