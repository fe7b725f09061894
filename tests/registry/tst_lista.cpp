#include "content/Contenido.h"
#include "course/MotorTeclas.h"
#include "registry/frmFicha.h"
#include "registry/frmNuevo.h"
#include "sound/frmSonidos.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"

#include <QtTest>

using Icono = Escritorio::Icono;

namespace {

// Five students, one in each state the list tells apart.
struct BancoLista : BancoRegistro {
    BancoLista() {
        Alta("Ana", "Ruiz", "Clave1");                        // 1: level 1, exercise 1
        Alta("Luis", QStringLiteral("Pérez"), "clave2", 12, 2); // 2: level 12, exercise 2
        Alta("Eva", "Sanz", "clave3", 30, 3, 7);              // 3: speed test 7
        Alta("Mar", "Gil", "clave4", 30, 3, 29);              // 4: course completed
        Alta(QStringLiteral("Pío"), "Rey", "clave5");         // 5: damaged below
        Escribir("Lista.rnd", "31 ", 4 * 261 + FichaAlumno::CNivel.Inicio);
    }
};

enum Boton { Empezar, Ficha, Otro, Complementario, Personal, Velocidad };

QPushButton* BotonDe(frmLista& l, int b) {
    QPushButton* botones[] = {l.cmdEmpezar, l.cmdFicha, l.cmdOtro, l.cmdComplementario, l.cmdPersonal, l.cmdVelocidad};
    return botones[b];
}

}  // namespace

class tst_lista : public QObject {
    Q_OBJECT
private slots:
    // Every opening lists the students, selects the first whoever worked last,
    // shows the sound mode, and takes the main window out of any work.
    void apertura() {
        BancoLista b;
        b.sesion.orden = 3;
        b.sesion.SelecSonido = 2;
        b.sesion.personal = true;
        b.sesion.HabilitarCaja(true);
        b.sesion.MostrarAviso("aviso");
        b.sesion.MostrarModo(Sesion::Modo::Practica);
        bool visto = false;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            visto = true;
            QCOMPARE(l.windowTitle(), "Lista de alumnos");
            QCOMPARE(b.sesion.orden, 1);
            QStringList lineas;
            for (int i = 0; i < l.lstLista->count(); ++i) lineas << l.lstLista->item(i)->text();
            QCOMPARE(lineas, (QStringList{"LISTA DE ALUMNOS", " 1. Ana Ruiz", QStringLiteral(" 2. Luis Pérez"),
                                          " 3. Eva Sanz", " 4. Mar Gil", QStringLiteral(" 5. Pío Rey (ficha dañada)")}));
            QCOMPARE(l.lstLista->currentRow(), 1);
            QCOMPARE(l.lblNivelL->text(), "1");
            QCOMPARE(l.Label4->text(), "Ejercicio");
            QCOMPARE(l.comListaSon->currentIndex(), 2);
            QVERIFY(b.principal.mnuSinsonidotecla->isChecked());  // the menu mark follows the entry
            QVERIFY(!b.principal.mnuContodossonidos->isChecked());
            QCOMPARE(b.sesion.SelecSonido, 2);
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);
            QVERIFY(l.lblMensaje->isHidden());
            QVERIFY(!b.sesion.CajaHabilitada());
            QVERIFY(b.principal.cmdAviso->isHidden());
            QVERIFY(!b.sesion.PracticaVisible());
            QVERIFY(!b.sesion.personal);
            QCOMPARE(l.txtContrasenaL->maxLength(), 8);
            QCOMPARE(l.txtContrasenaL->echoMode(), QLineEdit::Password);
            Teclear(l.txtContrasenaL, "abc");
            QCOMPARE(l.txtContrasenaL->displayText(), "***");
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        QVERIFY(visto);
        QCOMPARE(b.escritorio.mensajes.size(), 0);
    }

    // What the displays show for each state of the course, set by a click on
    // the student's line; a click on the title line selects student 1.
    void pantallas_data() {
        QTest::addColumn<int>("previa");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("orden");
        QTest::addColumn<QStringList>("pantalla");  // Label5, lblNivelL, Label4, lblEjercicioL
        QTest::addColumn<QStringList>("campos");    // LNivel, LEjercicio, LPrueba
        const QString m = QStringLiteral("Mecanógrafo");
        QTest::newRow("ejercicios") << 1 << 2 << 2 << QStringList{"Nivel", "12", "Ejercicio", "2"}
                                    << QStringList{"12", "2", "0"};
        QTest::newRow("pruebas") << 1 << 3 << 3 << QStringList{"Nivel", "PV", "Prueba", "7"}
                                 << QStringList{"30", "3", "7"};
        QTest::newRow("terminado") << 1 << 4 << 4 << QStringList{m, "M", m, "M"} << QStringList{"30", "3", "29"};
        QTest::newRow("dañada") << 1 << 5 << 5 << QStringList{"Nivel", "?", "Ejercicio", "?"}
                                << QStringList{"31", "1", "0"};
        QTest::newRow("título") << 4 << 0 << 1 << QStringList{"Nivel", "1", "Ejercicio", "1"}
                                << QStringList{"1", "1", "0"};
    }
    void pantallas() {
        QFETCH(int, previa);
        QFETCH(int, fila);
        QFETCH(int, orden);
        QFETCH(QStringList, pantalla);
        QFETCH(QStringList, campos);
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, previa);
            Teclear(l.txtContrasenaL, "abc");
            ClicFila(l.lstLista, fila);
            QCOMPARE(b.sesion.orden, orden);
            QCOMPARE(l.lstLista->currentRow(), orden);
            QCOMPARE((QStringList{l.Label5->text(), l.lblNivelL->text(), l.Label4->text(), l.lblEjercicioL->text()}),
                     pantalla);
            QCOMPARE((QStringList{b.sesion.LNivel, b.sesion.LEjercicio, b.sesion.LPrueba}), campos);
            QCOMPARE(l.txtContrasenaL->text(), "abc");  // kept across selections
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);  // the list never keeps the focus
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // Every button that starts something asks for the password first: an
    // empty box or a wrong password (letter case counts) stops it.
    void contrasena_data() {
        QTest::addColumn<int>("boton");
        QTest::addColumn<QString>("clave");
        const char* nombres[] = {"EMPEZAR", "FICHA", "cmdOtro", "cmdComplementario", "cmdPersonal", "cmdVelocidad"};
        for (int b = Empezar; b <= Velocidad; ++b) {
            QTest::addRow("%s, vacía", nombres[b]) << b << QString();
            QTest::addRow("%s, otra letra", nombres[b]) << b << "clave1";
        }
        QTest::addRow("EMPEZAR, un blanco de más") << int(Empezar) << "Clave1 ";
    }
    void contrasena() {
        QFETCH(int, boton);
        QFETCH(QString, clave);
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            Teclear(l.txtContrasenaL, clave);
            QTest::mouseClick(BotonDe(l, boton), Qt::LeftButton);
            QVERIFY(l.isVisible());
            QCOMPARE(b.sesion.orden, 1);
            QCOMPARE(l.txtContrasenaL->text(), QString());
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        QCOMPARE(b.escritorio.pitidos, 1);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        const auto& m = b.escritorio.mensajes[0];
        if (clave.isEmpty()) {
            QCOMPARE(m.icono, Icono::Advertencia);
            QCOMPARE(m.titulo, QStringLiteral("Contraseña"));
            QCOMPARE(m.texto, "Escribe la contraseña.");
        } else {
            QCOMPARE(m.icono, Icono::Error);
            QCOMPARE(m.titulo, "Acceso denegado");
            QCOMPARE(m.texto, QStringLiteral("La contraseña no es correcta."));
        }
        QCOMPARE(b.escritorio.modales, QStringList{"frmLista"});
        QCOMPARE(b.sesion.nombreyape, QString());
    }

    // Claves.rnd lost (a school restored only the two files of the older
    // version): the student is told that the password cannot be checked, not
    // that it is wrong, and the work does not start.
    void contrasena_no_comprobable() {
        BancoLista b;
        QVERIFY(QFile::remove(b.Ruta("Claves.rnd")));
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            Teclear(l.txtContrasenaL, "Clave1");
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
            QVERIFY(l.isVisible());
            QCOMPARE(l.txtContrasenaL->text(), QString());
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        QCOMPARE(b.escritorio.pitidos, 1);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Error);
        QCOMPARE(b.escritorio.mensajes[0].texto,
                 QStringLiteral("No se puede comprobar la contraseña de este alumno: falta el archivo de contraseñas "
                                "o está dañado. El profesorado puede ponerle una contraseña nueva desde el resumen de la clase."));
        QCOMPARE(b.sesion.nombreyape, QString());
    }

    // The sound button needs no password; the sound list sets the main
    // window's sound mode and ticks exactly its entry.
    void sonidos() {
        BancoLista b;
        QString rotulo;
        b.escritorio.AlAbrir<frmSonidos>([&](frmSonidos& s) {
            rotulo = b.principal.sstFichas->tabText(b.principal.sstFichas->currentIndex());
            b.escritorio.Cerrar(s);
        });
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            QTest::mouseClick(l.cmdSonidosVarios, Qt::LeftButton);
            QVERIFY(l.isVisible());
            QAction* entradas[] = {b.principal.mnuContodossonidos, b.principal.mnuSinsonidoerror,
                                   b.principal.mnuSinsonidotecla, b.principal.mnuSinsonidosaltar,
                                   b.principal.mnuSinsonidos};
            for (int k = 1; k <= 4; ++k) {
                QTest::keyClick(l.comListaSon, Qt::Key_Down);
                QCOMPARE(b.sesion.SelecSonido, k);
                for (int i = 0; i < 5; ++i) QCOMPARE(entradas[i]->isChecked(), i == k);
            }
            QTest::keyClick(l.comListaSon, Qt::Key_Home);
            QCOMPARE(b.sesion.SelecSonido, 0);
            QVERIFY(entradas[0]->isChecked() && !entradas[4]->isChecked());
            b.escritorio.Cerrar(l);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(b.escritorio.modales, (QStringList{"frmLista", "frmSonidos"}));
        QCOMPARE(rotulo, "Sonidos");
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // EMPEZAR with the right password (Enter answers it): the student's place
    // in the course goes to the main window, the model line is laid out, the
    // level's limits are set and shown, and the list closes onto the rest tab.
    void empezar_data() {
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("nivel 1") << 1 << "Clave1" << 1 << 1
                                 << QStringLiteral("Tiempo máximo: 5 minutos. Porcentaje máximo de error: 5%.");
        QTest::newRow("nivel 12") << 2 << "clave2" << 12 << 2
                                  << QStringLiteral("Tiempo máximo: 3 minutos. Porcentaje máximo de error: 3%.");
    }
    void empezar() {
        QFETCH(int, fila);
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        QFETCH(QString, aviso);
        BancoLista b;
        const QByteArray archivo = b.Leer("Lista.rnd");
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, fila);
            Teclear(l.txtContrasenaL, clave);
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
            QVERIFY(!l.isVisible());
        });
        const int vaciados = b.escritorio.portapapelesVaciado;
        b.principal.sstFichas->setCurrentIndex(1);
        frmMecanografia& p = b.principal;
        QVERIFY(b.escritorio.mensajes.isEmpty());
        QCOMPARE(b.escritorio.modales, QStringList{"frmLista"});
        QVERIFY(b.escritorio.portapapelesVaciado > vaciados);
        QCOMPARE(b.sesion.orden, fila);
        QCOMPARE(b.sesion.nivel, nivel);
        QCOMPARE(b.sesion.ejercicio, ejercicio);
        QCOMPARE(b.sesion.pruebavel, 0);
        QCOMPARE(b.sesion.nombreyape, fila == 1 ? QStringLiteral("Ana Ruiz") : QStringLiteral("Luis Pérez"));
        QCOMPARE(b.sesion.Nombre, fila == 1 ? QStringLiteral("Ana") : QStringLiteral("Luis"));
        QCOMPARE(b.sesion.DiploApellidos, fila == 1 ? QStringLiteral("Ruiz") : QStringLiteral("Pérez"));
        QCOMPARE(p.lblNombre->text(), b.sesion.nombreyape);
        QCOMPARE(b.sesion.cadena, Contenido::LineaModelo(nivel, ejercicio));
        QCOMPARE(p.lblNivel->text(), QString::number(nivel));
        QCOMPARE(p.lblEjercicio->text(), QString::number(ejercicio));
        QVERIFY(!b.sesion.BloqueoTexto);
        QVERIFY(b.sesion.CajaHabilitada());
        QVERIFY(!b.sesion.CajaBloqueada());
        QVERIFY(p.cmdAviso->isVisible());
        QCOMPARE(p.cmdAviso->text(), aviso);
        QCOMPARE(b.sesion.segundosbarra, b.sesion.tiempomax * 60);
        QCOMPARE(p.prgTiempo->value(), b.sesion.segundosbarra);
        QVERIFY(p.mnuEmpezardenuevo->isVisible());
        QCOMPARE(p.lblTiempo->text(), "00:00:00");
        QCOMPARE(b.sesion.pulsatotal, 0);
        QVERIFY(!b.mensajes.Escribiendo());
        QVERIFY(!b.sesion.PracticaVisible());
        QCOMPARE(p.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));
        QCOMPARE(b.Leer("Lista.rnd"), archivo);  // starting stores nothing
    }

    // A record whose progress lies outside the course cannot start work, but
    // its card still opens.
    void ficha_danada() {
        BancoLista b;
        QStringList abiertas;
        QString nombreEnFicha;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, 5);
            for (int boton : {Empezar, Otro}) {
                Teclear(l.txtContrasenaL, "clave5");
                QTest::mouseClick(BotonDe(l, boton), Qt::LeftButton);
                QVERIFY(l.isVisible());
                QTest::mouseClick(l.txtContrasenaL, Qt::LeftButton);  // empties it
            }
            Teclear(l.txtContrasenaL, "clave5");
            QTest::mouseClick(l.cmdFicha, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmFicha>([&](frmFicha& f) { nombreEnFicha = f.txtNombre->text(); b.escritorio.Cerrar(f); });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(b.escritorio.mensajes.size(), 2);
        for (const auto& m : b.escritorio.mensajes) {
            QCOMPARE(m.icono, Icono::Error);
            QCOMPARE(m.titulo, QStringLiteral("Ficha dañada"));
        }
        QCOMPARE(b.sesion.nombreyape, QString());
        QCOMPARE(b.escritorio.modales, (QStringList{"frmLista", "frmFicha"}));
        QCOMPARE(nombreEnFicha, QStringLiteral("Pío"));
    }

    // Leaving the list without starting: no student selected, the main
    // window's box disabled, its modes off, its notice hidden, rest tab.
    void cancelar_data() {
        QTest::addColumn<int>("forma");  // 0 CANCELAR, 1 Esc, 2 close box
        QTest::newRow("CANCELAR") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("cierre") << 2;
    }
    void cancelar() {
        QFETCH(int, forma);
        BancoLista b;
        int fichaDurante = -1;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            fichaDurante = b.principal.sstFichas->currentIndex();
            ClicFila(l.lstLista, 2);
            Teclear(l.txtContrasenaL, "clave2");
            b.sesion.HabilitarCaja(true);
            b.sesion.complemen = true;
            b.sesion.MostrarAviso("aviso");
            if (forma == 0) QTest::mouseClick(l.cmdCancelar, Qt::LeftButton);
            if (forma == 1) QTest::keyClick(l.txtContrasenaL, Qt::Key_Escape);
            if (forma == 2) b.escritorio.Cerrar(l);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(fichaDurante, 1);
        QCOMPARE(b.sesion.orden, 0);
        QVERIFY(!b.sesion.CajaHabilitada());
        QVERIFY(!b.sesion.complemen);
        QVERIFY(b.principal.cmdAviso->isHidden());
        QCOMPARE(b.principal.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));
        QCOMPARE(b.sesion.nombreyape, QString());
        QCOMPARE(b.lista.txtContrasenaL->text(), QString());  // the password does not outlive the list
    }

    // In the password box the arrows, the page keys, Home and End move the
    // selection with everything a click does; the box keeps its text and
    // the focus, and the heading line is never reached.
    void teclasSeleccion_data() {
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<int>("orden");
        QTest::addColumn<QStringList>("pantalla");  // lblNivelL, lblEjercicioL
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 2 << QStringList{"12", "2"};
        QTest::newRow("Down Down Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 2
                                      << QStringList{"12", "2"};
        QTest::newRow("Up on the first") << QList<int>{Qt::Key_Up} << 1 << QStringList{"1", "1"};
        QTest::newRow("Down x3") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 4
                                 << QStringList{"M", "M"};
        QTest::newRow("End") << QList<int>{Qt::Key_End} << 5 << QStringList{"?", "?"};
        QTest::newRow("End Down") << QList<int>{Qt::Key_End, Qt::Key_Down} << 5 << QStringList{"?", "?"};
        QTest::newRow("End Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1 << QStringList{"1", "1"};
        QTest::newRow("PgDn") << QList<int>{Qt::Key_PageDown} << 5 << QStringList{"?", "?"};
        QTest::newRow("End PgUp") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 1 << QStringList{"1", "1"};
    }
    void teclasSeleccion() {
        QFETCH(QList<int>, teclas);
        QFETCH(int, orden);
        QFETCH(QStringList, pantalla);
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            Teclear(l.txtContrasenaL, "abc");
            for (int t : teclas) QTest::keyClick(l.txtContrasenaL, Qt::Key(t));
            QCOMPARE(b.sesion.orden, orden);
            QCOMPARE(l.lstLista->currentRow(), orden);
            QCOMPARE((QStringList{l.lblNivelL->text(), l.lblEjercicioL->text()}), pantalla);
            QCOMPARE(l.txtContrasenaL->text(), "abc");
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // A student chosen by keys logs in with Enter, as one chosen by a click.
    void empezarPorTeclado() {
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Down);
            Teclear(l.txtContrasenaL, QStringLiteral("clave2"));
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
        });
        b.lista.Abrir();
        QCOMPARE(b.sesion.nombreyape, QStringLiteral("Luis Pérez"));
        QCOMPARE(b.sesion.nivel, 12);
        QCOMPARE(b.sesion.ejercicio, 2);
    }

    // A press on one line dragged to another before the release chooses the
    // line where the highlight ends, and EMPEZAR starts that student with
    // that student's password; dragged onto the title it is the first.
    void arrastre_data() {
        QTest::addColumn<QList<int>>("filas");  // pressed, moved over..., released
        QTest::addColumn<int>("orden");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QStringList>("pantalla");  // lblNivelL, lblEjercicioL
        QTest::newRow("1 to 2") << QList<int>{1, 2} << 2 << "clave2" << QStringList{"12", "2"};
        QTest::newRow("3 over 4 to 2") << QList<int>{3, 4, 2} << 2 << "clave2" << QStringList{"12", "2"};
        QTest::newRow("4 to the title") << QList<int>{4, 0} << 1 << "Clave1" << QStringList{"1", "1"};
    }
    void arrastre() {
        QFETCH(QList<int>, filas);
        QFETCH(int, orden);
        QFETCH(QString, clave);
        QFETCH(QStringList, pantalla);
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            QWidget* vista = l.lstLista->viewport();
            auto centro = [&](int fila) { return l.lstLista->visualItemRect(l.lstLista->item(fila)).center(); };
            QTest::mousePress(vista, Qt::LeftButton, {}, centro(filas.first()));
            for (int fila : filas.mid(1)) QTest::mouseMove(vista, centro(fila));
            QTest::mouseRelease(vista, Qt::LeftButton, {}, centro(filas.last()));
            QTRY_COMPARE(l.lstLista->currentRow(), orden);
            QCOMPARE(b.sesion.orden, orden);
            QCOMPARE((QStringList{l.lblNivelL->text(), l.lblEjercicioL->text()}), pantalla);
            QCOMPARE(l.lstLista->selectedItems(), QList<QListWidgetItem*>{l.lstLista->item(orden)});
            Teclear(l.txtContrasenaL, clave);
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
        });
        b.lista.Abrir();
        QVERIFY(b.escritorio.mensajes.isEmpty());
        QCOMPARE(b.sesion.orden, orden);
        QCOMPARE(b.sesion.nombreyape, (orden == 1 ? QStringLiteral("Ana Ruiz") : QStringLiteral("Luis Pérez")));
    }

    // Tab goes from the password box through the buttons row by row; with
    // the focus a picture button takes Enter (the sound button needs no
    // password), and Esc still cancels.
    void tabulador() {
        BancoLista b;
        QStringList recorrido;
        bool sonidos = false;
        b.escritorio.AlAbrir<frmSonidos>([&](frmSonidos& s) {
            sonidos = true;
            b.escritorio.Cerrar(s);
        });
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            const QList<QWidget*> esperado = {l.cmdVelocidad, l.cmdOtro, l.cmdProgresos, l.cmdSonidosVarios,
                                              l.cmdResumen, l.cmdComplementario, l.cmdPersonal, l.comListaSon,
                                              l.cmdCancelar, l.cmdFicha, l.cmdEmpezar, l.picAyuda, l.txtContrasenaL};
            QList<QWidget*> visto;
            for (int i = 0; i < esperado.size(); ++i) {
                QTest::keyClick(l.focusWidget(), Qt::Key_Tab);
                visto << l.focusWidget();
            }
            QCOMPARE(visto, esperado);
            l.cmdSonidosVarios->setFocus();
            QTest::keyClick(l.cmdSonidosVarios, Qt::Key_Return);
            QVERIFY(sonidos);
            QVERIFY(l.isVisible());
            QTest::keyClick(l.focusWidget(), Qt::Key_Escape);
            QVERIFY(!l.isVisible());
        });
        b.lista.Abrir();
        QCOMPARE(b.sesion.orden, 0);
    }

    // A student registered in this run is the one selected at the next
    // opening only; if another copy has changed the file under that number,
    // the first student is, as always.
    void alumnoNuevoSeleccionado_data() {
        QTest::addColumn<bool>("borradoPorOtraCopia");
        QTest::addColumn<int>("primera");
        QTest::newRow("registered") << false << 6;
        QTest::newRow("file changed meanwhile") << true << 1;
    }
    void alumnoNuevoSeleccionado() {
        QFETCH(bool, borradoPorOtraCopia);
        QFETCH(int, primera);
        BancoLista b;
        b.escritorio.AlAbrir<frmNuevo>([](frmNuevo& v) {
            Teclear(v.txtNombre, "Sol");
            Teclear(v.txtApellidos, "Mar");
            Teclear(v.txtContrasena, "clave6");
            Teclear(v.txtRepiteContra, "clave6");
            QTest::keyClick(v.txtRepiteContra, Qt::Key_Return);
        });
        b.principal.sstFichas->setCurrentIndex(0);
        QCOMPARE(b.Leer("Ultimo.dat"), QByteArray(" 6 \r\n"));
        if (borradoPorOtraCopia) QVERIFY(b.Archivo().BorrarFicha(2));
        QList<int> elegidos;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            elegidos << b.sesion.orden;
            QCOMPARE(l.lstLista->currentRow(), b.sesion.orden);
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        b.lista.Abrir();
        QCOMPARE(elegidos, (QList<int>{primera, 1}));
    }

    // A student file that cannot be trusted: its message, and no list.
    void archivo_ilegible_data() {
        QTest::addColumn<QByteArray>("ultimo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cuenta dañada") << QByteArray("abc\r\n") << QStringLiteral("dañado");
        QTest::newRow("más alumnos que fichas") << QByteArray(" 9 \r\n") << QStringLiteral("solo contiene");
    }
    void archivo_ilegible() {
        QFETCH(QByteArray, ultimo);
        QFETCH(QString, texto);
        BancoLista b;
        b.sesion.orden = 2;
        b.Escribir("Ultimo.dat", ultimo);
        QCOMPARE(b.lista.Abrir(), 0);
        QVERIFY(b.escritorio.modales.isEmpty());
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Error);
        QVERIFY(b.escritorio.mensajes[0].texto.contains(texto));
        QCOMPARE(b.sesion.orden, 0);
    }

    // A course step is stored for the selected student from the record read
    // at selection; a record that is no longer that student is not written.
    void grabar_progreso() {
        BancoLista b;
        b.sesion.GrabarProgreso(CambioProgreso{5, 2, {}});  // nobody selected: nothing
        const QByteArray inicial = b.Leer("Lista.rnd");
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, 2);
            Teclear(l.txtContrasenaL, "clave2");
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(b.Leer("Lista.rnd"), inicial);

        b.sesion.GrabarProgreso(CambioProgreso{10, 1, {}});
        QByteArray esperado = inicial;
        esperado.replace(261 + 243, 5, " 10 1");
        QCOMPARE(b.Leer("Lista.rnd"), esperado);
        QVERIFY(b.escritorio.mensajes.isEmpty());

        b.Escribir("Lista.rnd", "Otro", 261);  // someone else's record now
        const QByteArray cambiado = b.Leer("Lista.rnd");
        b.sesion.GrabarProgreso(CambioProgreso{10, 2, {}});
        QCOMPARE(b.Leer("Lista.rnd"), cambiado);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Error);
        QVERIFY(b.escritorio.mensajes[0].texto.contains(QStringLiteral("ya no es la del alumno")));
    }

    // The practice state, as the practice windows leave it: the notice over
    // the buttons, the list locked, the chosen exercise shown; EMPEZAR then
    // starts a practice exercise at level 0 of the speed tests.
    void estado_practica() {
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            ClicFila(l.lstLista, 3);  // a student in the speed tests
            b.sesion.LNivel = "4";
            b.sesion.LEjercicio = "2";
            b.sesion.PonerEstadoPractica("4", "2");
            QVERIFY(l.lblMensaje->isVisible());
            for (QWidget* w : std::initializer_list<QWidget*>{l.cmdOtro, l.comListaSon, l.cmdComplementario,
                                                              l.cmdPersonal, l.cmdSonidosVarios, l.cmdVelocidad,
                                                              l.picAyuda})
                QVERIFY(w->isHidden());
            QVERIFY(!l.lstLista->isEnabled());
            QCOMPARE(l.Label5->text(), "Nivel");
            QCOMPARE(l.lblNivelL->text(), "4");
            QCOMPARE(l.lblEjercicioL->text(), "2");
            Teclear(l.txtContrasenaL, "clave3");
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
            b.escritorio.Cerrar(l);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QVERIFY(b.escritorio.mensajes.isEmpty());
        QCOMPARE(b.sesion.pruebavel, 0);
        QCOMPARE(b.sesion.nivel, 4);
        QCOMPARE(b.sesion.ejercicio, 2);
        QVERIFY(b.sesion.PracticaVisible());
        QCOMPARE(b.sesion.cadena, Contenido::LineaModelo(4, 2));

        // The next opening starts afresh.
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            QVERIFY(l.lblMensaje->isHidden());
            QVERIFY(l.cmdOtro->isVisible());
            QVERIFY(l.lstLista->isEnabled());
            b.escritorio.Cerrar(l);
        });
        b.escritorio.respuestas = {true};  // yes, leave the exercise
        b.principal.sstFichas->setCurrentIndex(1);
        QVERIFY(!b.sesion.PracticaVisible());
    }

    // Help from the list: F1 in the password box or the help icon.
    void ayuda() {
        BancoLista b;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            QCOMPARE(l.picAyuda->toolTip(), "AYUDA");
            QTest::keyClick(l.txtContrasenaL, Qt::Key_F1);
            QTest::mouseClick(l.picAyuda, Qt::LeftButton);
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        QCOMPARE(b.escritorio.modales, (QStringList{"frmLista", "frmAyuda", "frmAyuda"}));
    }

    // A student's first steps, all through the main window: register, let the
    // instructor present level 1, log in (a wrong password first), start, and
    // type the first line.
    void primer_dia() {
        BancoRegistro b;
        frmMecanografia& p = b.principal;
        b.escritorio.AlAbrir<frmNuevo>([](frmNuevo& v) {
            Teclear(v.txtNombre, "Ana");
            Teclear(v.txtApellidos, "Ruiz");
            Teclear(v.txtContrasena, "Clave1");
            Teclear(v.txtRepiteContra, "Clave1");
            QTest::mouseClick(v.cmdGuardar, Qt::LeftButton);
        });
        p.sstFichas->setCurrentIndex(0);
        QCOMPARE(b.escritorio.modales, QStringList{"frmNuevo"});
        QCOMPARE(p.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));
        QCOMPARE(b.Leer("Ultimo.dat"), QByteArray(" 1 \r\n"));
        b.TerminarMensaje();
        const QString introduccion = QString(Contenido::MensajeNivel(1)).remove('\r').chopped(1);
        QCOMPARE(p.txtTexto->toPlainText(), introduccion);
        teclado::Pulsar(p.txtTexto, Qt::Key_F2);  // level 1: the text stays until the login
        QVERIFY(!b.sesion.menterminado);
        QCOMPARE(p.txtTexto->toPlainText(), introduccion);

        QString error;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            Teclear(l.txtContrasenaL, "clave1");
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
            QVERIFY(l.isVisible());
            QCOMPARE(l.txtContrasenaL->text(), QString());
            error = b.escritorio.mensajes.value(0).texto;
            Teclear(l.txtContrasenaL, "Clave1");
            QTest::keyClick(l.txtContrasenaL, Qt::Key_Return);
        });
        p.sstFichas->setCurrentIndex(1);
        QCOMPARE(error, QStringLiteral("La contraseña no es correcta."));
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.sesion.nombreyape, "Ana Ruiz");
        QCOMPARE(p.cmdAviso->text(), QStringLiteral("Tiempo máximo: 5 minutos. Porcentaje máximo de error: 5%."));
        QVERIFY(p.cmdAviso->isVisible());
        QCOMPARE(p.txtTexto->toPlainText(), QString());

        const QString linea = b.sesion.cadena;
        QCOMPARE(linea, Contenido::LineaModelo(1, 1));
        teclado::Escribir(p.txtTexto, linea);
        QVERIFY(p.cmdAviso->isHidden());
        QVERIFY(p.tmrTiempo->isActive());
        teclado::Pulsar(p.txtTexto, Qt::Key_Return, "\r");
        int peso = 1;  // the Enter that closes the line
        for (QChar c : linea) peso += PesoCaracter(c);
        QCOMPARE(b.sesion.pulsatotal, peso);
        QCOMPARE(b.sesion.errores, 0);
        QCOMPARE(b.sesion.pulsaenter, 1);
        QCOMPARE(p.lblPulsaciones->text(), QString::number(peso));
        QCOMPARE(p.lblErrores->text(), "0");
        QCOMPARE(b.Leer("Lista.rnd").mid(243, 8), QByteArray("1  1 0  "));
    }
};

QTEST_MAIN(tst_lista)
#include "tst_lista.moc"
