/*
 * Checks the grading of an exercise as a plain calculation, with no window: keystrokes, errors,
 * time and the two limits go in, and speed, error percentage, verdict and face come out. The table
 * of rows holds the limits and the rounding, one case to a row, and a separate test covers how the
 * time text is split.
 */
#include "examiner/Calificacion.h"

#include <QtTest>

// Lets the face travel through the data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(Calificacion::Cara)

class tst_calificacion : public QObject {
    Q_OBJECT
private slots:
    void calificar_data() {
        QTest::addColumn<int>("pulsatotal");
        QTest::addColumn<int>("errores");
        QTest::addColumn<QString>("tiempo");
        QTest::addColumn<int>("tiempomax");
        QTest::addColumn<int>("porcenmax");
        QTest::addColumn<int>("ppm");
        QTest::addColumn<int>("porcen");
        QTest::addColumn<bool>("superado");
        QTest::addColumn<Calificacion::Cara>("cara");
        using C = Calificacion::Cara;
        // 480 keystrokes in 270 seconds are 106.67 a minute, so 107; 6 errors in 480 are 1.25 %,
        // so 1.
        QTest::newRow("480/6 in 4:30") << 480 << 6 << "00:04:30" << 5 << 6 << 107 << 1 << true << C::Risuena;
        // Both limits are strict: five minutes exactly is not under 5, and in the next row 25
        // errors in 500, 5 %, is not under 5.
        QTest::newRow("exactly 5:00") << 480 << 0 << "00:05:00" << 5 << 6 << 96 << 0 << false << C::Neutra;
        QTest::newRow("5.0% against 5") << 500 << 25 << "00:04:00" << 5 << 5 << 125 << 5 << false << C::Neutra;
        QTest::newRow("5.0% against 6") << 500 << 25 << "00:04:00" << 5 << 6 << 125 << 5 << true << C::Sonriente;
        // Halves go to the even number: 2.5 gives 2 here and 3.5 gives 4 in the next row, which
        // also changes the face.
        QTest::newRow("2.5% to even 2") << 400 << 10 << "00:03:00" << 5 << 6 << 133 << 2 << true << C::Risuena;
        QTest::newRow("3.5% to even 4") << 400 << 14 << "00:03:00" << 5 << 6 << 133 << 4 << true << C::Sonriente;
        QTest::newRow("6% passes with no face") << 500 << 30 << "00:02:00" << 5 << 7 << 250 << 6 << true << C::Ninguna;
        // The hours count: 1 h 2 min is 62 minutes.
        QTest::newRow("1 h 2 min") << 480 << 0 << "01:02:00" << 5 << 6 << 8 << 0 << false << C::Neutra;
        // No time or no keystrokes: nothing divides by zero.
        QTest::newRow("0 seconds") << 480 << 0 << "00:00:00" << 5 << 6 << 0 << 0 << true << C::Risuena;
        // The time here is a bare "0", not hours, minutes and seconds, and has to be read as no
        // time.
        QTest::newRow("reset time") << 0 << 0 << "0" << 5 << 6 << 0 << 0 << true << C::Risuena;
    }
    void calificar() {
        QFETCH(int, pulsatotal);
        QFETCH(int, errores);
        QFETCH(QString, tiempo);
        QFETCH(int, tiempomax);
        QFETCH(int, porcenmax);
        QFETCH(int, ppm);
        QFETCH(int, porcen);
        QFETCH(bool, superado);
        QFETCH(Calificacion::Cara, cara);
        const Calificacion c = Calificar(pulsatotal, errores, tiempo, tiempomax, porcenmax);
        QCOMPARE(c.ppm, ppm);
        QCOMPARE(c.porcenError, porcen);
        QCOMPARE(c.precision, 100 - porcen);
        QCOMPARE(c.superado, superado);
        QCOMPARE(c.cara, cara);
    }

    // The seconds are what is left after the minutes, while the total holds both: 4 * 60 + 30 =
    // 270.
    void partesDelTiempo() {
        const Calificacion c = Calificar(480, 6, QStringLiteral("00:04:30"), 5, 6);
        QCOMPARE(c.minutos, 4);
        QCOMPARE(c.segundos, 30);
        QCOMPARE(c.segundosTotales, 270);
    }
};

QTEST_GUILESS_MAIN(tst_calificacion)
#include "tst_calificacion.moc"
