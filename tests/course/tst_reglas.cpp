/*
 * Checks the course rules on plain values, without a window: the limits of each level, the reading
 * of the clock and the arithmetic of a pause. Times are passed in as arguments, so nothing here
 * waits or depends on the machine's clock.
 */
#include "course/ReglasCurso.h"
#include "course/RelojEjercicio.h"

#include <QtTest>

using namespace std::chrono;

class tst_reglas : public QObject {
    Q_OBJECT
private slots:
    void reglaNivel_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("tiempomax");
        QTest::addColumn<int>("porcenmax");
        // Each entry is level, `tiempomax`, `porcenmax`. The levels chosen lie mostly at the edges
        // where the limits change, such as 7 and 8.
        const int tabla[][3] = {{1, 5, 6},  {7, 5, 6},  {8, 4, 5},  {9, 4, 5},  {10, 3, 4}, {12, 3, 4},
                                {13, 5, 6}, {15, 5, 6}, {16, 4, 5}, {17, 3, 4}, {19, 3, 4}, {20, 5, 6},
                                {22, 5, 6}, {23, 4, 5}, {24, 3, 4}, {25, 3, 4}, {26, 5, 6}, {29, 5, 6},
                                {30, 4, 5}};
        for (const auto& f : tabla) QTest::addRow("nivel %d", f[0]) << f[0] << f[1] << f[2];
    }
    void reglaNivel() {
        QFETCH(int, nivel);
        QFETCH(int, tiempomax);
        QFETCH(int, porcenmax);
        const auto limites = ReglaNivel(nivel);
        QVERIFY(limites);
        QCOMPARE(limites->tiempomax, tiempomax);
        QCOMPARE(limites->porcenmax, porcenmax);
    }
    // Levels run from 1 to 30; just outside, the result is empty rather than a default.
    void fueraDeRango() {
        QVERIFY(!ReglaNivel(0));
        QVERIFY(!ReglaNivel(31));
    }

    // The seconds left on the bar count the hours too: after an hour the bar
    // stays empty instead of filling up again.
    void barra_data() {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<int>("barra");
        QTest::addColumn<QString>("tiempo");
        QTest::newRow("start") << 0 << 300 << "00:00:00";
        QTest::newRow("4:59") << 299 << 1 << "00:04:59";
        QTest::newRow("5:00") << 300 << 0 << "00:05:00";
        QTest::newRow("over") << 400 << 0 << "00:06:40";
        QTest::newRow("1 h 0 min 30 s") << 3630 << 0 << "01:00:30";
    }
    void barra() {
        QFETCH(int, segundos);
        QFETCH(int, barra);
        QFETCH(QString, tiempo);
        // The extra 999 ms must be cut off, not rounded: 299.999 s still reads 00:04:59 and leaves
        // 1.
        const LecturaReloj l = LeerReloj(seconds(segundos) + milliseconds(999), 0, 0, 300);
        QCOMPARE(l.barra, barra);
        QCOMPARE(l.tiempo, tiempo);
        QVERIFY(!l.porcentaje);  // no keystroke: the error bar is not touched
    }

    void pausa() {
        // Time spent paused is not counted; a steady clock has no midnight.
        RelojEjercicio r;
        r.Iniciar(milliseconds(86'399'000));
        auto suspendido = r.Pausar(milliseconds(86'399'000 + 120'000), milliseconds(0));
        QCOMPARE(suspendido, milliseconds(120'000));
        r.Iniciar(milliseconds(86'399'000 + 180'000));
        // 120 s before the pause and 10 s after it make 130; the 60 s between are left out, even
        // though the day's 86,400 s are passed meanwhile.
        QCOMPARE(r.Transcurrido(milliseconds(86'399'000 + 190'000), suspendido), milliseconds(130'000));
    }
};

QTEST_GUILESS_MAIN(tst_reglas)
#include "tst_reglas.moc"
