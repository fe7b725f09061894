// The teacher's side of the class overview, through the real window: a
// student's new password (another copy deleting the student meanwhile, a disk
// that really refuses the write), the teacher's own password changed, and the
// overview following real processes that store results and register a
// student, in the working folder or on the server postgres.sh starts.

#include "history/Historial.h"
#include "history/VigiaClase.h"
#include "history/frmResumenClase.h"
#include "registry/ClaveProfesor.h"
#include "registry/Verificadores.h"
#include "registry/frmCambioContrasena.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/EnHijo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include <sys/resource.h>

namespace {

AjustesHistorial Destino() {
    const QString ruta = qEnvironmentVariable("PULSARIA2_HISTORIAL");
    return ruta.isEmpty() ? AjustesHistorial{} : AjustesHistorial::Leer(ruta, true);
}

// The students as the history helper names them ("Alumno", "Número N").
FichaAlumno Alumno(int n) {
    return FichaAlumno::Nueva(QStringLiteral("Alumno"), QStringLiteral("Número %1").arg(n), {}, {}, {}, {},
                              QStringLiteral("1-9-2026"));
}

struct Banco : BancoRegistro {
    Historial historial;
    explicit Banco(const AjustesHistorial& ajustes = Destino()) : historial(ctx.carpeta, ajustes) {
        ctx.historial = &historial;
    }
    void Alumnos(int cuantos) {
        ArchivoAlumnos archivo = Archivo();
        for (int n = 1; n <= cuantos; ++n)
            if (!archivo.AltaFicha(Alumno(n), QStringLiteral("clave%1").arg(n))) qFatal("AltaFicha");
    }
};

// Selects row `fila` of the overview with the keyboard, as a teacher would.
void Elegir(frmResumenClase& v, int fila) {
    v.grdResumen->setFocus(Qt::TabFocusReason);
    v.grdResumen->setCurrentCell(0, 1);
    for (int i = 0; i < fila; ++i) QTest::keyClick(v.grdResumen, Qt::Key_Down);
    QCOMPARE(v.grdResumen->currentRow(), fila);
}

// The window in front, so that the focused button takes Enter.
void Activar(QWidget& w) {
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// How many inotify watches process `pid` holds (its change notices).
int Vigilancias(qint64 pid) {
    int n = 0;
    const QDir fds(QStringLiteral("/proc/%1/fdinfo").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files)) {
        QFile f(fds.filePath(fd));
        if (f.open(QIODevice::ReadOnly)) n += int(f.readAll().count("inotify wd:"));
    }
    return n;
}

double SegundosCpu() {
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

void EsperarProceso(QProcess& p) {
    QVERIFY(p.waitForFinished(120'000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())));
}

}  // namespace

class tst_resumen_vivo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Verificadores::UsarCoste({1, 8192}); }

    // "NUEVA CONTRASEÑA" for the second student, typed in the two masked boxes.
    void nuevaContrasena_data() {
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("repetida");
        QTest::addColumn<QString>("estorbo");  // "": none; "borrar": another copy deletes student 1; "disco": full
        QTest::addColumn<QString>("dice");     // part of the message
        QTest::newRow("right") << "nueva1" << "nueva1" << "" << "Se ha cambiado la contraseña de Alumno Número 2";
        QTest::newRow("mismatched") << "nueva1" << "nueva2" << "" << "Las dos contraseñas no coinciden.";
        QTest::newRow("too long") << "123456789" << "123456789" << "" << "más de 8 caracteres";
        QTest::newRow("empty") << "" << "" << "" << "no puede estar vacía";
        // The message, read aloud by a screen reader, never names the character.
        QTest::newRow("a character the file cannot hold")
            << QStringLiteral("clave\u2603") << QStringLiteral("clave\u2603") << "" << "no admite: usa letras";
        QTest::newRow("deleted meanwhile by another copy")
            << "nueva1" << "nueva1" << "borrar" << "El alumno número 2 ya no es Alumno Número 2";
        QTest::newRow("full disk") << "nueva1" << "nueva1" << "disco" << "No se ha cambiado nada.";
    }
    void nuevaContrasena() {
        QFETCH(QString, nueva);
        QFETCH(QString, repetida);
        QFETCH(QString, estorbo);
        QFETCH(QString, dice);
        Banco b;
        b.Alumnos(3);
        frmResumenClase v(b.ctx, nullptr);
        v.show();
        Activar(v);
        Elegir(v, 1);
        const QList<QByteArray> antes = b.Archivos();

        bool abierta = false;
        QString titulo;
        b.escritorio.AlAbrir<frmCambioContrasena>([&](frmCambioContrasena& d) {
            abierta = true;
            Activar(d);
            titulo = d.windowTitle();
            QVERIFY(!d.txtActual);
            QCOMPARE(d.txtNueva->echoMode(), QLineEdit::Password);
            QCOMPARE(d.txtRepetida->echoMode(), QLineEdit::Password);
            QCOMPARE(d.focusWidget(), d.txtNueva);
            QVERIFY(!d.txtNueva->accessibleName().isEmpty());
            QVERIFY(d.lblAlumno->text().contains("Alumno Número 2"));
            if (estorbo == "borrar") {
                // Another copy of the program deletes student 1: the second moves up.
                QProcess otra;
                otra.start(AYUDANTE_CARPETA, {"borrar", b.ctx.carpeta, "1"});
                EsperarProceso(otra);
            }
            Teclear(d.txtNueva, nueva);
            QTest::keyClick(d.txtNueva, Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), d.txtRepetida);
            Teclear(d.txtRepetida, repetida);
            QTest::keyClick(d.txtRepetida, Qt::Key_Return);
            QCOMPARE(d.txtNueva->text(), QString());  // never left in a box
            if (d.isVisible()) d.cmdCancelar->click();
        });
        if (estorbo == "disco") {
            // In a child whose files may not grow past 100 bytes: the verifier
            // slot of student 2 lies beyond, so the kernel refuses its write.
            const SalidaHijo hijo = EnHijo(
                [&] {
                    v.cmdNuevaContrasena->setFocus();
                    QTest::keyClick(v.cmdNuevaContrasena, Qt::Key_Return);  // Enter on the focused button
                    return b.escritorio.mensajes.isEmpty() ? QString() : b.escritorio.mensajes.last().texto;
                },
                120, 100);
            QVERIFY(hijo.termino);
            QVERIFY2(hijo.texto.contains(dice) && hijo.texto.contains("Claves.rnd"), qPrintable(hijo.texto));
            QCOMPARE(b.Archivos(), antes);
            QCOMPARE(*b.Archivo().ComprobarContrasena(2, "clave2"), true);
            return;
        }
        v.cmdNuevaContrasena->setFocus();
        QTest::keyClick(v.cmdNuevaContrasena, Qt::Key_Return);
        QVERIFY(abierta);
        QCOMPARE(titulo, "Nueva contraseña");
        QVERIFY(!b.escritorio.mensajes.isEmpty());
        const auto& visto = b.escritorio.mensajes.first();
        QVERIFY2(visto.texto.contains(dice), qPrintable(visto.texto));
        QVERIFY(!visto.texto.contains(QChar(0x2603)));
        ArchivoAlumnos archivo = b.Archivo();
        if (dice.startsWith("Se ha cambiado")) {
            QCOMPARE(visto.icono, Escritorio::Icono::Informacion);
            QVERIFY(visto.texto.contains("Nada más ha cambiado"));
            QCOMPARE(*archivo.ComprobarContrasena(2, "nueva1"), true);
            QCOMPARE(*archivo.ComprobarContrasena(2, "clave2"), false);
            QCOMPARE(*archivo.ComprobarContrasena(1, "clave1"), true);
            QCOMPARE(*archivo.ComprobarContrasena(3, "clave3"), true);
            QCOMPARE(b.Leer("Lista.rnd"), antes[0]);  // the records as they were
            return;
        }
        QCOMPARE(visto.icono, Escritorio::Icono::Error);
        QVERIFY2(visto.texto.endsWith("No se ha cambiado nada."), qPrintable(visto.texto));
        if (estorbo == "borrar") {
            // Record 2 is now student 3: their password is untouched, and so is the one who moved up.
            QCOMPARE(*archivo.ComprobarContrasena(2, "clave3"), true);
            QCOMPARE(*archivo.ComprobarContrasena(1, "clave2"), true);
            QCOMPARE(*archivo.ComprobarContrasena(1, "nueva1"), false);
            return;
        }
        QCOMPARE(b.Archivos(), antes);
    }

    // No student chosen: told, nothing opened.
    void nuevaContrasenaSinElegir() {
        Banco b;
        b.Alumnos(1);
        frmResumenClase v(b.ctx, nullptr);
        v.cmdNuevaContrasena->click();
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QVERIFY(b.escritorio.mensajes[0].texto.startsWith("Elige primero"));
        QVERIFY(!b.escritorio.modales.contains("frmCambioContrasena"));
    }

    // "CAMBIAR LA CONTRASEÑA DEL PROFESORADO": the current one, the new one twice.
    void claveProfesorado_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("repetida");
        QTest::addColumn<QString>("abre");  // the password that opens afterwards
        QTest::addColumn<QString>("dice");
        QTest::newRow("right") << "Jefa 1" << "Jefa 2" << "Jefa 2" << "Jefa 2" << "Se ha cambiado";
        QTest::newRow("wrong current one") << "jefa 1" << "Jefa 2" << "Jefa 2" << "Jefa 1"
                                           << "La contraseña actual no es correcta. No se ha cambiado nada.";
        QTest::newRow("new ones differ") << "Jefa 1" << "Jefa 2" << "Jefa 3" << "Jefa 1" << "no coinciden";
    }
    void claveProfesorado() {
        QFETCH(QString, actual);
        QFETCH(QString, nueva);
        QFETCH(QString, repetida);
        QFETCH(QString, abre);
        QFETCH(QString, dice);
        Banco b;
        b.Alumnos(1);
        const ClaveProfesor profesor(b.ctx.carpeta);
        QVERIFY(profesor.Poner("Jefa 1").Correcto());
        frmResumenClase v(b.ctx, nullptr);
        v.show();
        Activar(v);
        b.escritorio.AlAbrir<frmCambioContrasena>([&](frmCambioContrasena& d) {
            Activar(d);
            QCOMPARE(d.windowTitle(), "Cambiar la contraseña del profesorado");
            QCOMPARE(d.focusWidget(), d.txtActual);
            for (QLineEdit* caja : {d.txtActual, d.txtNueva, d.txtRepetida})
                QCOMPARE(caja->echoMode(), QLineEdit::Password);
            Teclear(d.txtActual, actual);
            QTest::keyClick(d.txtActual, Qt::Key_Tab);
            Teclear(d.txtNueva, nueva);
            QTest::keyClick(d.txtNueva, Qt::Key_Tab);
            Teclear(d.txtRepetida, repetida);
            QTest::keyClick(d.txtRepetida, Qt::Key_Tab);
            QTest::keyClick(d.cmdCancelar, Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), d.cmdAceptar);
            QTest::keyClick(d.cmdAceptar, Qt::Key_Return);
            if (d.isVisible()) QTest::keyClick(d.txtActual, Qt::Key_Escape);
        });
        v.cmdClaveProfesorado->setFocus();
        QTest::keyClick(v.cmdClaveProfesorado, Qt::Key_Return);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QVERIFY2(b.escritorio.mensajes[0].texto.contains(dice), qPrintable(b.escritorio.mensajes[0].texto));
        QCOMPARE(*profesor.Comprobar(abre), true);
        if (abre != "Jefa 1") QCOMPARE(*profesor.Comprobar("Jefa 1"), false);
    }

    // The overview open while three copies store results, another registers
    // a student and a student moves on: each change shows within 2 s, the
    // selected student stays selected and the table where it was scrolled.
    // "avisos": the folder's change notices or the server's notifications
    // alone (the periodic check a minute away); "periodo": the periodic check
    // alone, as on a network folder that sends no notices.
    void sigueLaClase_data() {
        QTest::addColumn<bool>("avisos");
        QTest::newRow("notices") << true;
        QTest::newRow("periodic check only") << false;
    }
    void sigueLaClase() {
        QFETCH(bool, avisos);
        Banco b;
        b.Alumnos(30);
        frmResumenClase v(b.ctx, nullptr);
        QVERIFY(v.Vigia());
        QCOMPARE(v.Vigia()->Escuchando(), Destino().EnServidor());
        if (avisos)
            v.Vigia()->PonerPeriodo(std::chrono::minutes(1));
        else
            v.Vigia()->SoloPeriodo();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.grdResumen->rowCount(), 30);
        Elegir(v, 27);
        QScrollBar* barra = v.grdResumen->verticalScrollBar();
        QVERIFY(barra->maximum() > 0);
        barra->setValue(barra->maximum() - 1);
        const int desplazado = barra->value();
        const auto sigue = [&] {
            QCOMPARE(v.grdResumen->currentRow(), 27);
            QVERIFY(v.grdResumen->item(27, 0)->isSelected());
            QCOMPARE(barra->value(), desplazado);
        };

        // Three copies store a result each, at once.
        QList<QProcess*> copias;
        QHash<int, qint64> guardado;  // when each copy had stored (its exit)
        QElapsedTimer reloj;
        reloj.start();
        for (int n : {4, 5, 6}) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            connect(p, &QProcess::finished, this, [&guardado, &reloj, n] { guardado[n] = reloj.elapsed(); });
            p->start(AYUDANTE_HISTORIAL, {b.ctx.carpeta, QString::number(n), "1", "0"});
            copias << p;
        }
        QHash<int, qint64> visto;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (int n : {4, 5, 6})
                    if (!visto.contains(n) && !v.grdResumen->item(n - 1, 8)->text().isEmpty()) visto[n] = reloj.elapsed();
                return visto.size() == 3 && guardado.size() == 3;
            },
            60'000));
        for (QProcess* p : copias) {
            QCOMPARE(p->exitCode(), 0);
            delete p;
        }
        for (int n : {4, 5, 6}) {
            qInfo("copia %d: guardado a los %lld ms, visto a los %lld ms", n, guardado[n], visto[n]);
            QVERIFY2(visto[n] - guardado[n] <= 2000, qPrintable(QString::number(visto[n] - guardado[n])));
        }
        QVERIFY2(v.grdResumen->item(3, 8)->text().contains("no superado"), qPrintable(v.grdResumen->item(3, 8)->text()));
        sigue();

        // Another copy registers a student.
        QProcess alta;
        alta.start(AYUDANTE_CARPETA, {"alta", b.ctx.carpeta, "Nuevo", "1"});
        EsperarProceso(alta);
        reloj.restart();
        QVERIFY(QTest::qWaitFor([&] { return v.grdResumen->rowCount() == 31; }, 2000));
        qInfo("alta vista a los %lld ms", reloj.elapsed());
        QCOMPARE(v.grdResumen->item(30, 1)->text(), "Nuevo1 Apellidos de Nuevo");
        QVERIFY(v.lblTitulo->text().contains(QRegularExpression("(^|\\. )31 alumnos\\.")));
        sigue();

        // A student moves on (a course step stored in the student file).
        ArchivoAlumnos archivo = b.Archivo();
        QVERIFY(archivo.GrabarProgreso(2, *archivo.LeerFicha(2), CambioProgreso{4, 2, std::nullopt}).Correcto());
        reloj.restart();
        QVERIFY(QTest::qWaitFor([&] { return v.grdResumen->item(1, 2)->text() == "4"; }, 2000));
        qInfo("paso visto a los %lld ms", reloj.elapsed());
        sigue();
    }

    // What following the class costs: the teacher's copy (this process, the
    // overview open) over a minute of 30 copies storing a result every two
    // seconds, and a student's copy (the real program at its main window),
    // which watches nothing. A minute long: run with MEDIR_CPU=1.
    void coste() {
        if (qEnvironmentVariableIntValue("MEDIR_CPU") != 1) QSKIP("a minute long: MEDIR_CPU=1 runs it");
        Banco b;
        b.Alumnos(30);
        QCOMPARE(Vigilancias(QCoreApplication::applicationPid()), 0);
        auto v = std::make_unique<frmResumenClase>(b.ctx, nullptr);
        v->show();
        const int delProfesor = Vigilancias(QCoreApplication::applicationPid());
        QVERIFY(delProfesor > 0);

        // CAPTURA=1: a class at different paces for a picture, without a student's window over it.
        const bool captura = qEnvironmentVariableIntValue("CAPTURA") == 1;
        QProcess alumno;
        if (const QString programa = qEnvironmentVariable("PULSARIA2"); !programa.isEmpty() && !captura) {
            alumno.start(programa, {"--carpeta", b.ctx.carpeta});
            QVERIFY(alumno.waitForStarted());
        }
        QList<QProcess*> copias;
        for (int n = 1; n <= 30; ++n) {
            auto* p = new QProcess(this);
            const int pausa = captura ? 1500 + 1500 * (n % 4) : 2000;
            p->start(AYUDANTE_HISTORIAL, {b.ctx.carpeta, QString::number(n), QString::number(60'000 / pausa),
                                          QString::number(pausa)});
            copias << p;
        }
        const double antes = SegundosCpu();
        QElapsedTimer reloj;
        reloj.start();
        int recargas = 0;
        connect(v->Vigia(), &VigiaClase::Cambio, this, [&recargas] { ++recargas; });
        QTest::qWait(60'000);
        const double cpu = SegundosCpu() - antes;
        const double segundos = reloj.elapsed() / 1000.0;
        int delAlumno = -1;
        if (alumno.state() == QProcess::Running) delAlumno = Vigilancias(alumno.processId());
        qInfo("profesor: %.2f s de CPU en %.1f s (%.1f %%), %d recargas, %d vigilancias de archivos", cpu, segundos,
              100 * cpu / segundos, recargas, delProfesor);
        qInfo("alumno (Pulsaria2 en su ventana): %d vigilancias de archivos", delAlumno);
        for (QProcess* p : copias) {
            p->waitForFinished(180'000);
            delete p;
        }
        if (alumno.state() == QProcess::Running) {
            QCOMPARE(delAlumno, 0);
            alumno.kill();
            alumno.waitForFinished();
        }
        v.reset();
        QCOMPARE(Vigilancias(QCoreApplication::applicationPid()), 0);  // nothing left watching once closed
    }

    // A class at rest costs nothing: reading the history to show it is no
    // change of its own that would read it again, and again.
    void enReposo() {
        Banco b;
        b.Alumnos(2);
        ResultadoHistorial r;
        r.Ppm = 100;
        QVERIFY(b.historial.Anotar(1, Alumno(1), r).Correcto());
        frmResumenClase v(b.ctx, nullptr);
        v.show();
        int recargas = 0;
        connect(v.Vigia(), &VigiaClase::Cambio, this, [&recargas] { ++recargas; });
        v.Recargar();
        QTest::qWait(4000);
        QCOMPARE(recargas, 0);
    }

    // Results that cannot be read are said in words under the table, and the
    // count of students agrees with its number.
    void historialIlegible() {
        if (Destino().EnServidor()) QSKIP("the folder's file");
        Banco b;
        b.Alumnos(1);
        b.Escribir("Historial.db", QByteArray(4096, 'x'));
        frmResumenClase v(b.ctx, nullptr);
        QVERIFY2(v.lblHistorial->text().startsWith("No se pueden mostrar los resultados: "),
                 qPrintable(v.lblHistorial->text()));
        QVERIFY(v.lblHistorial->text().size() > 40);
        QVERIFY(v.lblTitulo->text().contains(QRegularExpression("(^|\\. )1 alumno\\. ")));
        QCOMPARE(v.grdResumen->horizontalHeaderItem(0)->text(), "N.º");
    }

    // Who is marked, and in which words: results of student 2 given as
    // "minutes ago:level.exercise:passed", newest last.
    void marcaAtencion_data() {
        QTest::addColumn<QStringList>("resultados");
        QTest::addColumn<QString>("celda");
        QTest::newRow("the same exercise failed three times")
            << QStringList{"3:5.2:0", "2:5.2:0", "1:5.2:0"} << "¡Atención! 3 fallos seguidos";
        QTest::newRow("passed the third time") << QStringList{"3:5.2:0", "2:5.2:0", "1:5.2:1"}
                                               << "Hace 1 min: ejercicio 5.2, superado";
        QTest::newRow("three failures, two exercises")
            << QStringList{"3:5.1:0", "2:5.2:0", "1:5.2:0"} << "Hace 1 min: ejercicio 5.2, no superado";
        QTest::newRow("21 minutes at work without a pass")
            << QStringList{"22:5.1:0", "18:5.2:0", "14:5.1:0", "10:5.2:0", "6:5.1:0", "2:5.2:0"}
            << "¡Atención! 20 min sin superar";
        QTest::newRow("a pass 10 minutes ago")
            << QStringList{"22:5.1:0", "18:5.2:0", "14:5.1:0", "10:5.2:1", "6:5.1:0", "2:5.2:0"}
            << "Hace 2 min: ejercicio 5.2, no superado";
        QTest::newRow("a pause of half an hour between")
            << QStringList{"52:5.1:0", "48:5.2:0", "14:5.1:0", "10:5.2:0", "6:5.1:0", "2:5.2:0"}
            << "Hace 2 min: ejercicio 5.2, no superado";
        QTest::newRow("nothing in the last 10 minutes") << QStringList{"12:5.1:1"} << "";
    }
    void marcaAtencion() {
        QFETCH(QStringList, resultados);
        QFETCH(QString, celda);
        Banco b;
        b.Alumnos(2);
        const QDateTime ahora = b.historial.Reloj();
        for (const QString& r : resultados) {
            const QStringList partes = r.split(':');
            ResultadoHistorial h;
            h.Nivel = partes[1].section('.', 0, 0).toInt();
            h.Ejercicio = partes[1].section('.', 1, 1).toInt();
            h.Superado = partes[2] == "1";
            h.Segundos = 60;
            h.Fecha = ahora.addSecs(-60 * partes[0].toInt());
            QVERIFY(b.historial.Anotar(2, Alumno(2), h).Correcto());
        }
        frmResumenClase v(b.ctx, nullptr);
        const QTableWidgetItem* c = v.grdResumen->item(1, 8);
        QCOMPARE(c->text(), celda);
        QVERIFY(v.grdResumen->item(0, 8)->text().isEmpty());
        QVERIFY(v.lblLeyenda->text().contains("¡Atención!"));
        const QString nombre = v.grdResumen->item(1, 1)->data(Qt::AccessibleDescriptionRole).toString();
        if (!celda.startsWith("¡Atención!")) {
            QVERIFY(nombre.isEmpty());
            return;
        }
        // Said in words to a screen reader, not only by its colour.
        QVERIFY(nombre.startsWith("Necesita atención: "));
        const QString dicho = c->data(Qt::AccessibleTextRole).toString();
        QVERIFY2(dicho.startsWith("¡Atención! ") && dicho.size() > celda.size() && dicho.contains("Hace "),
                 qPrintable(dicho));
        QCOMPARE(c->toolTip(), c->data(Qt::AccessibleTextRole).toString());
        QVERIFY(c->background().color() != v.grdResumen->item(0, 8)->background().color());
    }
};

QTEST_MAIN(tst_resumen_vivo)
#include "tst_resumen_vivo.moc"
