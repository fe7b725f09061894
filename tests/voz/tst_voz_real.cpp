#include "platform/EscritorioQt.h"
#include "session/Locucion.h"
#include "session/Sesion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The course's own voice through a real speech service: the desktop's voice
// (a thread of its own, Qt's speech, speech-dispatcher) is given what the
// session announces, and voz.sh's speech-dispatcher writes each text its
// output module is handed to a file, taking three seconds to "say" it.
class tst_voz_real : public QObject {
    Q_OBJECT

    QString archivo_;
    QTemporaryDir carpeta_;

    QStringList Dicho() const {
        QFile f(archivo_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits until the service has been handed a text containing `texto`; the time it took.
    qint64 Esperar(const QString& texto, int tope = 60'000) {
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < tope) {
            for (const QString& linea : Dicho())
                if (linea.contains(texto)) return reloj.elapsed();
            QTest::qWait(20);
        }
        qWarning().noquote() << "Dicho hasta ahora:" << Dicho();
        return -1;
    }

private slots:
    void initTestCase() {
        archivo_ = qEnvironmentVariable("PULSARIA_VOZ_ARCHIVO");
        QVERIFY2(!archivo_.isEmpty(), "voz.sh sets PULSARIA_VOZ_ARCHIVO");
    }

    void lineaErrorVeredicto() {
        if (qEnvironmentVariable("VOZ_IDIOMA", QStringLiteral("es")) != QLatin1String("es"))
            QSKIP("the service has no Spanish voice here");
        EscritorioQt escritorio(carpeta_.path());
        Sesion s(escritorio, carpeta_.path());

        // Turning the voice on starts the speech service in its own thread;
        // the window's thread does not wait for it.
        QElapsedTimer reloj;
        reloj.start();
        s.ElegirVoz(true);
        QVERIFY2(reloj.elapsed() < 100, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(Esperar(QStringLiteral("Voz activada")) >= 0);

        // The first line of the course, as the session lays it out for a
        // student at work.
        s.orden = 1;
        s.HabilitarCaja(true);
        s.nivel = 1;
        s.ejercicio = 1;
        s.Textos();
        QVERIFY(s.cadena.startsWith(QStringLiteral("asdfgf ñlkjhj")));
        QVERIFY(Esperar(QStringLiteral("a s d f g f, espacio, eñe l k j h j, espacio, a s d f g f")) >= 0);

        // An error while the line is still being said cuts it short: the
        // service gets it long before the line's three seconds are over.
        const qint64 error = [&] {
            s.anuncios.Decir(Anuncios::Clase::Error, locucion::Esperaba(u'e'));
            return Esperar(QStringLiteral("tocaba e"));
        }();
        QVERIFY2(error >= 0 && error < 2'500, qPrintable(QString::number(error)));

        // The examiner's verdict and figures, then the box that follows it,
        // said after it rather than over it.
        s.anuncios.Decir(Anuncios::Clase::Veredicto,
                         QStringLiteral("¡Ejercicio superado! Pulsaciones por minuto: 120. Errores: 2 %."));
        QTimer::singleShot(200, [] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) caja->accept();
        });
        escritorio.Mensaje(nullptr, Escritorio::Icono::Informacion, QStringLiteral("Pulsaria"),
                           QStringLiteral("Has terminado el nivel."));
        QVERIFY(Esperar(QStringLiteral("Has terminado el nivel.")) >= 0);
        const QStringList dicho = Dicho();
        const auto veredicto = std::find_if(dicho.begin(), dicho.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("¡Ejercicio superado! Pulsaciones por minuto: 120"));
        });
        QVERIFY2(veredicto != dicho.end(), qPrintable(dicho.join(u'|')));
        // The service hands its module a sentence at a time; the figures follow.
        QVERIFY2(dicho.join(u' ').contains(QStringLiteral("Errores: 2 %.")), qPrintable(dicho.join(u'|')));
        QCOMPARE(dicho.last(), QStringLiteral("Has terminado el nivel."));

        // Off, nothing more is said.
        s.ElegirVoz(false);
        QVERIFY(Esperar(QStringLiteral("Voz desactivada")) >= 0);
        const int antes = Dicho().size();
        s.anuncios.Decir(Anuncios::Clase::Error, locucion::Esperaba(u'a'));
        // On again, the voice says so, and that is the first thing it says
        // since it went off.
        s.ElegirVoz(true);
        QTRY_VERIFY_WITH_TIMEOUT(Dicho().size() > antes, 60000);
        QCOMPARE(Dicho().mid(antes), QStringList{QStringLiteral("Voz activada")});
    }

    // A machine without a Spanish voice: turning the voice on says so once,
    // in a message that ends with what to do.
    void sinVozEspanola() {
        if (qEnvironmentVariable("VOZ_IDIOMA", QStringLiteral("es")) == QLatin1String("es"))
            QSKIP("the service has a Spanish voice here");
        EscritorioQt escritorio(carpeta_.path());
        Sesion s(escritorio, carpeta_.path());
        QStringList vistos;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, [&] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                vistos << caja->text();
                caja->accept();
            }
        });
        vigia.start(50);
        s.ElegirVoz(true);
        QTRY_COMPARE_WITH_TIMEOUT(vistos.size(), 1, 60000);
        QCOMPARE(vistos.first(), EscritorioQt::kSinVozEspanola);
        QVERIFY(vistos.first().endsWith(QStringLiteral("Avisa a tu profesor o profesora.")));
        // Once: more speech brings no second message.
        s.anuncios.Decir(Anuncios::Clase::Error, locucion::Esperaba(u'a'));
        s.ElegirVoz(false);
        s.ElegirVoz(true);
        QTest::qWait(1500);
        QCOMPARE(vistos.size(), 1);
    }
};

QTEST_MAIN(tst_voz_real)
#include "tst_voz_real.moc"
