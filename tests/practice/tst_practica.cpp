/*
 * Drives the three practice windows (another exercise, complementary lines, personal line) as a
 * student would, starting from the student list. A test builds its own BancoPractica on a fresh
 * folder, registers with AlAbrir what to do in each window that will open, and then calls EnLista,
 * which opens the list and from there the window under test. Results are read from the shared
 * session, the recorded messages, questions and beeps, and the bytes of the files on disk.
 * Handlers must be registered before the click that opens their window.
 */
#include "content/Contenido.h"
#include "examiner/frmResultados.h"
#include "help/TemasAyuda.h"
#include "help/frmAyuda.h"
#include "practice/BarraLimite.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"

#include <QAccessible>
#include <QtTest>

using Icono = Escritorio::Icono;
using std::chrono::seconds;

namespace {

// The values are used as numbers: they travel in int test columns, index the name arrays of
// cierre_data and bound loops that run from Otro to Personal. A new window needs those places and
// IconoDe changed too.
enum Ventana { Otro, Modelos, Personal };

// 55-character lines for the archive.
QString Renglon(int n) {
    // leftJustified pads on the right up to 55 characters: "mi linea 1 " has 11, so 44 letters k
    // follow. The number near the start makes each line distinct.
    return QStringLiteral("mi linea %1 ").arg(n).leftJustified(55, QLatin1Char('k'));
}
// Exactly 55 characters, so ARCHIVAR and COPIAR accept it. It holds one ampersand and one accented
// letter, which is what the doubling and the one-byte-per-character checks need.
const QString kConAmpersand = QStringLiteral("Pepe & Ana van al cine; luego cenan en casa de Ramón...");

// Four students: one at level 12, one in the speed tests, one who finished
// the course, one at level 9.
// Registered once (password hashing is slow on purpose) and copied into
// every test's folder.
QString Plantilla() {
    // Both statics are built on the first call only. The folder must come before the flag, whose
    // initializer writes into it, and it lives until the program ends so that later tests can
    // still copy from it.
    static QTemporaryDir carpeta;
    static const bool hecha = [] {
        ArchivoAlumnos archivo(carpeta.path());
        // Registers a student and then records the progress in a second step, since a new record
        // is created without level or exercise. Any failure stops the program with qFatal, as no
        // test could run on a half-made template.
        auto alta = [&](const QString& nombre, const QString& apellidos, const QString& clave, int nivel,
                        int ejercicio, int prueba) {
            const auto n = archivo.AltaFicha(
                FichaAlumno::Nueva(nombre, apellidos, QString(), QString(), QString(), QString(), "1-2-2026"), clave);
            if (!n) qFatal("AltaFicha: %s", qPrintable(n.Error()));
            // The record just stored is read back and passed along with the new progress, using
            // the number that AltaFicha returned.
            const auto r = archivo.GrabarProgreso(*n, *archivo.LeerFicha(*n), CambioProgreso{nivel, ejercicio, prueba});
            if (!r) qFatal("GrabarProgreso: %s", qPrintable(r.Error()));
        };
        // The order of these calls fixes the rows the tests click: Ana is row 1, Eva row 2, Mar
        // row 3 and Luis row 4. The passwords clave1 to clave4 follow the same order.
        alta("Ana", "Ruiz", "clave1", 12, 2, 0);
        alta("Eva", "Sanz", "clave2", 30, 3, 7);
        alta("Mar", "Gil", "clave3", 30, 3, 29);
        alta("Luis", QStringLiteral("Pérez"), "clave4", 9, 1, 0);
        return true;
    }();
    Q_UNUSED(hecha);
    return carpeta.path();
}

// A test bench with the four template students already in its folder. The personal archive files
// are not copied, so a test starts without an archive unless it calls Archivo or writes the files
// itself.
struct BancoPractica : BancoRegistro {
    BancoPractica() {
        for (const char* nombre : {"Lista.rnd", "Ultimo.dat", "Claves.rnd"})
            if (!QFile::copy(Plantilla() + "/" + nombre, Ruta(nombre))) qFatal("no se puede copiar %s", nombre);
    }

    // Opens the list from its tab, selects a student, types the password and
    // runs `dentro` while the list is open; a list that `dentro` leaves open
    // is then closed as by its close box.
    void EnLista(int fila, const QString& clave, const std::function<void(frmLista&)>& dentro) {
        // The handler must be in place before the tab changes below, because that change is what
        // opens the list. It copies its arguments, so it does not depend on the caller's
        // temporaries.
        escritorio.AlAbrir<frmLista>([=, this](frmLista& l) {
            ClicFila(l.lstLista, fila);
            Teclear(l.txtContrasenaL, clave);
            dentro(l);
            // Runs after `dentro` has returned, even when a failed check made it return early, so
            // the list does not stay open. It is also reached when `dentro` has already closed the
            // list through cmdEmpezar.
            escritorio.Cerrar(l);
        });
        principal.sstFichas->setCurrentIndex(1);
    }
    // The practice windows put their own name on the caption of tab 1 while they are open, so
    // reading it tells which one is showing.
    QString Pestana() const { return principal.sstFichas->tabText(1); }

    // The count is independent of the records given, which lets a test describe surplus lines. The
    // text around the number matches what the program writes: a blank before it, and a blank and a
    // line end after it.
    void Archivo(const QByteArray& listap, int cuenta) {
        Escribir("Listap.rnd", listap);
        Escribir("Ultimop.dat", " " + QByteArray::number(cuenta) + " \r\n");
    }

    // Types the model line nine times, the clock moving `segundos` in all.
    void TeclearEjercicio(int segundos, const QString& primera = QString()) {
        frmMecanografia& p = principal;
        // A copy, so the same text is typed nine times whatever happens to the session's line
        // along the way.
        const QString linea = sesion.cadena;
        for (int i = 0; i < 9; ++i) {
            // `primera` replaces only the first of the nine lines. A wrong line of 55 characters
            // is then one ninth of the 495 typed, about 11 percent.
            teclado::Escribir(p.txtTexto, i == 0 && !primera.isEmpty() ? primera : linea);
            if (i == 8) {
                // The clock jumps once, after the last line's text and before its Enter. Tick lets
                // the window take in the new time, so the elapsed seconds are already known when
                // the ninth Enter ends the exercise.
                escritorio.Avanzar(seconds(segundos));
                p.Tick();
            }
            teclado::Escribir(p.txtTexto, QStringLiteral("\r"));
        }
    }
};

// Records are joined without separators, so record n starts at byte 55 * (n - 1): the third one is
// at byte 110.
QByteArray Registros(std::initializer_list<int> numeros) {
    QByteArray b;
    for (int n : numeros) b += Renglon(n).toLatin1();
    return b;
}

// Any value other than Otro and Modelos falls through to the personal exercise button.
QPushButton* IconoDe(frmLista& l, int ventana) {
    return ventana == Otro ? l.cmdOtro : ventana == Modelos ? l.cmdComplementario : l.cmdPersonal;
}

bool Negrita(const QWidget* w) { return w->font().bold(); }

// A click on the upper arrow of a vertical scroll bar.
void FlechaSuperior(QScrollBar* barra) { QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, 3)); }

}  // namespace

// Most checks sit inside handler lambdas. A QCOMPARE that fails there marks the test as failed but
// returns from the lambda only, so the rest of the slot still runs.
class tst_practica : public QObject {
    Q_OBJECT
private slots:
    // frmOtro opens on the student's level with no exercise chosen; a student
    // past the exercises gets level 27, exercise 3, kept even after CANCELAR.
    void otro_apertura_data() {
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QStringList>("despues");  // LNivel, LEjercicio after CANCELAR
        QTest::newRow("nivel 12") << 1 << "clave1" << 12 << QStringList{"12", "2"};
        // The student is stored at level 30 with speed test 7, beyond the plain exercises, so the
        // window must fall back to level 27 and exercise 3.
        QTest::newRow("PV") << 2 << "clave2" << 27 << QStringList{"27", "3"};
        QTest::newRow("M") << 3 << "clave3" << 27 << QStringList{"27", "3"};
    }
    void otro_apertura() {
        QFETCH(int, fila);
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QStringList, despues);
        BancoPractica b;
        // Indexed by the row clicked in the list. Students start at row 1, so entry 0 is only a
        // filler.
        const QString nombre[] = {"", "Ana Ruiz", "Eva Sanz", "Mar Gil"};
        // Proves that the window really opened. Without it a handler that never ran would skip all
        // its checks and the test would pass.
        bool visto = false;
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& o) {
            visto = true;
            QCOMPARE(b.Pestana(), QStringLiteral("Selección"));
            QCOMPARE(o.windowTitle(), QStringLiteral("Selección de ejercicio"));
            QCOMPARE(o.lblNombre->text(), nombre[fila]);
            for (int k = 1; k <= 3; ++k) {
                QCOMPARE(o.lblEjercicio[k]->text(), Contenido::LineaModelo(nivel, k));
                QCOMPARE(o.Label1[k]->text(), QStringLiteral("Ejercicio %1").arg(k));
                QVERIFY(!Negrita(o.lblEjercicio[k]));
            }
            for (int i = 1; i <= 30; ++i) {
                // Walks all thirty options, so it catches both a wrong level and a second one left
                // checked, and it proves that no level is barred to the student.
                QCOMPARE(o.optNivel[i]->isChecked(), i == nivel);
                QVERIFY(o.optNivel[i]->isEnabled());
            }
            // The leading blank is part of the expected text: level 12 must read " 12" in both
            // labels.
            QCOMPARE(o.lblNivel->text(), " " + QString::number(nivel));
            QCOMPARE(o.lblNivelS->text(), " " + QString::number(nivel));
            QCOMPARE(o.lblEjercicioS->text(), QString());
            // The element type is spelled out so that a list of different widget classes can be
            // walked as plain QWidget pointers. All four shapes stay hidden while no exercise is
            // chosen.
            for (QWidget* w : std::initializer_list<QWidget*>{o.Shape1, o.Shape2, o.Shape3, o.Shape4})
                QVERIFY(w->isHidden());
            QTest::mouseClick(o.cmdCancelar, Qt::LeftButton);
        });
        b.EnLista(fila, clave, [&](frmLista& l) {
            QTest::mouseClick(l.cmdOtro, Qt::LeftButton);
            QVERIFY(l.isVisible());
            // CANCELAR discards the choice but not the adjustment made on opening: for the second
            // student the session keeps "27" and "3".
            QCOMPARE((QStringList{b.sesion.LNivel, b.sesion.LEjercicio}), despues);
            QVERIFY(l.lblMensaje->isHidden());
            QVERIFY(l.cmdOtro->isVisible());
            // Focus must return to the password box, and cmdOtro must still be visible, so the
            // student can go on as if the window had never been opened.
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);
        });
        QVERIFY(visto);
        QCOMPARE(b.Pestana(), "Lista de alumnos");
        QCOMPARE(b.escritorio.mensajes.size(), 0);
    }

    // Choosing an exercise marks it; another level clears the choice, and
    // ACEPTAR then warns and leaves the window open.
    void otro_eleccion() {
        BancoPractica b;
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& o) {
            // The caption is a label, not a button, yet a click on it must check the matching
            // option. One click has to update the option, the summary label, the bold type and the
            // shapes together.
            QTest::mouseClick(o.Label1[2], Qt::LeftButton);
            QVERIFY(o.optEjercicio2->isChecked());
            QCOMPARE(o.lblEjercicioS->text(), " 2");
            QVERIFY(Negrita(o.lblEjerS));
            QVERIFY(Negrita(o.lblEjercicio[2]) && Negrita(o.Label1[2]));
            QVERIFY(!Negrita(o.lblEjercicio[1]) && !Negrita(o.lblEjercicio[3]));
            // Shape2 goes with exercise 2, while Shape4 appears with it although the exercise
            // chosen is not the fourth of anything: there are only three.
            QVERIFY(o.Shape2->isVisible() && o.Shape4->isVisible());
            QVERIFY(o.Shape1->isHidden() && o.Shape3->isHidden());
            QTest::mouseClick(o.lblEjercicio[3], Qt::LeftButton);  // a line selects too
            QVERIFY(o.optEjercicio3->isChecked());
            QVERIFY(o.Shape3->isVisible() && o.Shape2->isHidden());

            // Moves from level 12 to 5 with exercise 3 chosen. The lines shown change, so the old
            // choice would point at another text; it must vanish from the options, the summary and
            // the shapes alike.
            QTest::mouseClick(o.optNivel[5], Qt::LeftButton);
            QCOMPARE(o.lblNivelS->text(), " 5");
            QCOMPARE(o.lblEjercicio[1]->text(), Contenido::LineaModelo(5, 1));
            QCOMPARE(o.lblEjercicioS->text(), QString());
            QVERIFY(!Negrita(o.lblEjerS));
            for (QRadioButton* r : {o.optEjercicio1, o.optEjercicio2, o.optEjercicio3}) QVERIFY(!r->isChecked());
            for (QWidget* w : std::initializer_list<QWidget*>{o.Shape1, o.Shape2, o.Shape3, o.Shape4})
                QVERIFY(w->isHidden());

            // With no exercise chosen, ACEPTAR gives one beep and one warning. The counts are
            // exact, so a second message or beep would fail here.
            QTest::mouseClick(o.cmdAceptar, Qt::LeftButton);
            QVERIFY(o.isVisible());
            QCOMPARE(b.escritorio.pitidos, 1);
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Advertencia);
            QCOMPARE(b.escritorio.mensajes[0].titulo, QStringLiteral("Selección"));
            QCOMPARE(b.escritorio.mensajes[0].texto, QStringLiteral("No has seleccionado el ejercicio."));
            // The window must recover after the refusal: choosing an exercise now lets the same
            // button close it.
            QTest::mouseClick(o.optEjercicio1, Qt::LeftButton);
            QTest::keyClick(o.optEjercicio1, Qt::Key_Return);  // ACEPTAR is the default button
            QVERIFY(!o.isVisible());
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(l.cmdOtro, Qt::LeftButton);
            // After ACEPTAR the session holds " 5" and " 1" with a leading blank, unlike the "12"
            // and "2" seen after CANCELAR. Code that compares these fields as text must allow for
            // both forms.
            QCOMPARE((QStringList{b.sesion.LNivel, b.sesion.LEjercicio}), (QStringList{" 5", " 1"}));
            QCOMPARE((QStringList{l.Label5->text(), l.lblNivelL->text(), l.Label4->text(), l.lblEjercicioL->text()}),
                     (QStringList{"Nivel", " 5", "Ejercicio", " 1"}));
            QVERIFY(l.lblMensaje->isVisible());
            // Once an exercise is chosen the other choices disappear and the list is disabled, so
            // neither the student nor the exercise can be changed before starting.
            for (QWidget* w : std::initializer_list<QWidget*>{l.cmdOtro, l.comListaSon, l.cmdComplementario,
                                                              l.cmdPersonal, l.cmdSonidosVarios, l.cmdVelocidad,
                                                              l.picAyuda})
                QVERIFY(w->isHidden());
            QVERIFY(!l.lstLista->isEnabled());
        });
    }

    // Every way of closing each practice window gives the list tab its
    // caption back; while the window is open the tab shows the window's name.
    void cierre_data() {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("forma");  // 0 ACEPTAR / COPIAR, 1 CANCELAR, 2 Esc, 3 close box
        QTest::addColumn<QString>("rotulo");
        const char* ventanas[] = {"frmOtro", "frmModelos", "frmPersonal"};
        const char* formas[] = {"aceptar", "CANCELAR", "Esc", "cierre"};
        const QString rotulos[] = {QStringLiteral("Selección"), "Complemento", "Personalizado"};
        // Three windows times four ways of closing give twelve rows, named like "frmOtro, Esc".
        for (int v = Otro; v <= Personal; ++v)
            for (int f = 0; f < 4; ++f) QTest::addRow("%s, %s", ventanas[v], formas[f]) << v << f << rotulos[v];
    }
    void cierre() {
        QFETCH(int, ventana);
        QFETCH(int, forma);
        QFETCH(QString, rotulo);
        BancoPractica b;
        QString durante;
        // Reads the tab caption first, because closing the window restores it. Of the four ways
        // only form 0 accepts; the other three must all count as leaving without a choice.
        auto cerrar = [&](QDialog& d, QPushButton* aceptar, QPushButton* cancelar) {
            durante = b.Pestana();
            if (forma == 0) QTest::mouseClick(aceptar, Qt::LeftButton);
            if (forma == 1) QTest::mouseClick(cancelar, Qt::LeftButton);
            if (forma == 2) QTest::keyClick(&d, Qt::Key_Escape);
            if (forma == 3) d.close();
            QVERIFY(!d.isVisible());
        };
        // Handlers for all three windows are registered, though a row opens just one. Each first
        // makes a valid choice, so that form 0 is accepted and the other forms have something to
        // discard.
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& o) {
            QTest::mouseClick(o.lblEjercicio[1], Qt::LeftButton);
            cerrar(o, o.cmdAceptar, o.cmdCancelar);
        });
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            ClicFila(m.lstModelo[1], 0);
            cerrar(m, m.cmdCopiar, m.cmdCancelar);
        });
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& p) {
            Teclear(p.txtPersonal, Renglon(1));
            cerrar(p, p.cmdCopiar, p.cmdCancelar);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(IconoDe(l, ventana), Qt::LeftButton);
            QCOMPARE(b.Pestana(), "Lista de alumnos");
            // The message label shows only when a choice was handed over, so this tells an
            // accepted window from one that was left in any other way.
            QCOMPARE(l.lblMensaje->isVisible(), forma == 0);
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);
        });
        // Checked out here because the text is filled in by the handler: if the window never
        // opened it is still empty and the comparison fails.
        QCOMPARE(durante, rotulo);
        QCOMPARE(b.escritorio.mensajes.size(), 0);
    }

    // frmModelos: the five lists, the limits it starts with, COPIAR refused
    // without a line, the line of the list clicked last handed over, and the
    // student's level and exercise left alone.
    void modelos() {
        BancoPractica b;
        frmMecanografia& p = b.principal;
        // Values other than the window's starting ones, so the check for 5, 300 and 6 below can
        // pass only if opening the window sets them.
        b.sesion.tiempomax = 3;
        b.sesion.porcenmax = 4;
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            QCOMPARE(m.windowTitle(), "Ejercicios complementarios");
            QCOMPARE(b.Pestana(), "Complemento");
            const QStringList titulos{" Niveles 5 al 12 ", " Niveles 13 al 19 ", " Niveles 20 al 26 ",
                                      " Niveles 27 y 28 ", " Niveles 29 y 30 "};
            // The lists are numbered from 1, so entry 0 is a filler. The titles start at 0, hence
            // the i - 1 in the loop.
            const int lineas[] = {0, 10, 10, 10, 5, 5};
            for (int i = 1; i <= 5; ++i) {
                QCOMPARE(m.Frame[i]->title(), titulos[i - 1]);
                QCOMPARE(m.lstModelo[i]->count(), lineas[i]);
                QVERIFY(m.lstModelo[i]->isEnabled());
            }
            // Five minutes give 5 * 60 = 300 seconds for the progress bar. The error limit is kept
            // one above what is shown: the label says 5% and the session holds 6.
            QCOMPARE((QList<int>{b.sesion.tiempomax, b.sesion.segundosbarra, b.sesion.porcenmax}), (QList<int>{5, 300, 6}));
            QCOMPARE(p.prgTiempo->maximum(), 300);
            QCOMPARE(p.prgTiempo->value(), 300);
            QCOMPARE(m.lblTiemComple->text(), "5 minutos");
            QCOMPARE(m.lblPorcenComple->text(), "5%");
            QCOMPARE(m.vsbTiempocomple->Valor(), 5);
            QCOMPARE(m.vsbPorcenerrorcomple->Valor(), 5);

            // COPIAR without a line must leave the window open and the session untouched, with one
            // beep and one warning.
            QTest::mouseClick(m.cmdCopiar, Qt::LeftButton);
            QVERIFY(m.isVisible());
            QCOMPARE(b.escritorio.pitidos, 1);
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Advertencia);
            QCOMPARE(b.escritorio.mensajes[0].titulo, "Modelo sin seleccionar");
            QCOMPARE(b.escritorio.mensajes[0].texto, "Selecciona un modelo.");
            QVERIFY(!b.sesion.complemen);

            ClicFila(m.lstModelo[2], 3);
            ClicFila(m.lstModelo[4], 1);
            QCOMPARE(m.ListaSeleccionada(), 4);
            QCOMPARE(m.focusWidget(), m.cmdCopiar);
            QTest::keyClick(m.cmdCopiar, Qt::Key_Return);  // the focused button answers Enter
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(l.cmdComplementario, Qt::LeftButton);
            QVERIFY(b.sesion.complemen);
            QCOMPARE(b.sesion.textocomplementario, Contenido::LineaComplementaria(4, 2));
            // A complementary line is not part of the course, so the stored level and exercise
            // stay at "12" and "2" while the list shows "C" in both places.
            QCOMPARE((QStringList{b.sesion.LNivel, b.sesion.LEjercicio}), (QStringList{"12", "2"}));
            QCOMPARE((QStringList{l.lblNivelL->text(), l.lblEjercicioL->text()}), (QStringList{"C", "C"}));
            QVERIFY(l.lblMensaje->isVisible());
            QVERIFY(l.cmdComplementario->isHidden());
            QVERIFY(!l.lstLista->isEnabled());
        });
    }

    // A line chosen with the keys is chosen as one clicked is: the arrows,
    // Home and End in a list choose its line, and a line chosen in one list
    // clears the others, so COPIAR hands over the one line highlighted. The
    // focus alone chooses nothing.
    // Steps: "<list> clic <row>", "<list> <key>" (after giving the list the
    // focus as Tab would).
    void modelos_teclado_data() {
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<int>("lista");  // 0: refused
        QTest::addColumn<int>("linea");
        QTest::newRow("arrows only") << QStringList{"3 Down", "3 Down"} << 3 << 3;
        QTest::newRow("Up back to the first line") << QStringList{"1 Down", "1 Up"} << 1 << 1;
        QTest::newRow("End") << QStringList{"2 End"} << 2 << 10;
        QTest::newRow("clicked in 2, arrows in 4") << QStringList{"2 clic 3", "4 Down"} << 4 << 2;
        QTest::newRow("arrows in 1, clicked in 5") << QStringList{"1 Down", "5 clic 0"} << 5 << 1;
        // The choice moves from list 2 to list 4 and back. The last Up lands on the first row of
        // list 2 and must clear the line that End chose in list 4.
        QTest::newRow("arrows in 4, back to 2") << QStringList{"2 Down", "4 End", "2 Up"} << 2 << 1;
        // Tab is not in the key table of the test, so this step only gives the list the focus. No
        // line may be chosen by that, and COPIAR must refuse.
        QTest::newRow("the focus only") << QStringList{"1 Tab"} << 0 << 0;
    }
    void modelos_teclado() {
        QFETCH(QStringList, pasos);
        QFETCH(int, lista);
        QFETCH(int, linea);
        BancoPractica b;
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            m.activateWindow();  // focus changes reach the lists as on a desktop
            QVERIFY(QTest::qWaitForWindowActive(&m));
            for (const QString& paso : pasos) {
                const QStringList partes = paso.split(u' ');
                QListWidget* l = m.lstModelo[partes[0].toInt()];
                if (partes[1] == QLatin1String("clic")) {
                    ClicFila(l, partes[2].toInt());
                    // A click chooses the line by itself, so the focus and key part of the loop is
                    // for key steps only.
                    continue;
                }
                l->setFocus(Qt::TabFocusReason);
                const QHash<QString, Qt::Key> teclas{{"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},
                                                      {"End", Qt::Key_End}, {"Home", Qt::Key_Home}};
                if (teclas.contains(partes[1])) QTest::keyClick(l, teclas[partes[1]]);
            }
            QCOMPARE(m.ListaSeleccionada(), lista);
            // Counts the highlighted lines in all five lists: one in the expected list and none
            // elsewhere. In the refused case `lista` is 0 and matches no list, so all five must be
            // empty.
            for (int i = 1; i <= 5; ++i)
                QCOMPARE(m.lstModelo[i]->selectedItems().size(), i == lista ? 1 : 0);
            // Space presses the focused button. The window closes if a line was chosen and stays
            // open after the warning if not.
            m.cmdCopiar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(m.cmdCopiar, Qt::Key_Space);
            QCOMPARE(m.isVisible(), lista == 0);
            // A refused window is still open, so it is rejected here to hand control back to the
            // list.
            if (m.isVisible()) m.reject();
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(l.cmdComplementario, Qt::LeftButton);
            QCOMPARE(b.sesion.complemen, lista != 0);
            // The session keeps the line with its ampersands doubled, so the source text is
            // doubled in the same way before comparing.
            if (lista != 0)
                QCOMPARE(b.sesion.textocomplementario,
                         QString(Contenido::LineaComplementaria(lista, linea)).replace("&", "&&"));
        });
        if (lista == 0) {
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].texto, "Selecciona un modelo.");
        } else {
            QVERIFY(b.escritorio.mensajes.isEmpty());
        }
    }

    // The limit bars of both windows: singular and plural captions, the
    // seconds of the time bar, the error limit one step above what is shown.
    void barras_data() {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("barra");  // 0 time, 1 error
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QList<int>>("campos");  // tiempomax, segundosbarra, porcenmax
        // Four rows for each of the two windows. The columns hold all three session fields, so
        // moving one bar also proves that the other limit keeps its starting value.
        for (int v : {Modelos, Personal}) {
            const char* n = v == Modelos ? "frmModelos" : "frmPersonal";
            QTest::addRow("%s, 1 minuto", n) << v << 0 << 1 << " 1 minuto" << QList<int>{1, 60, 6};
            QTest::addRow("%s, 9 minutos", n) << v << 0 << 9 << " 9 minutos" << QList<int>{9, 540, 6};
            // addRow formats its name as printf does, so the doubled sign prints one percent sign.
            // The bar at 0 gives an internal limit of 1, one above what is shown.
            QTest::addRow("%s, 0 %%", n) << v << 1 << 0 << " 0%" << QList<int>{5, 300, 1};
            QTest::addRow("%s, 9 %%", n) << v << 1 << 9 << " 9%" << QList<int>{5, 300, 10};
        }
    }
    void barras() {
        QFETCH(int, ventana);
        QFETCH(int, barra);
        QFETCH(int, valor);
        QFETCH(QString, rotulo);
        QFETCH(QList<int>, campos);
        BancoPractica b;
        frmMecanografia& p = b.principal;
        // One check for both windows, which name their bars and labels differently. `foco` is the
        // widget that should own the focus at the end: COPIAR in one window, the text box in the
        // other.
        auto comprobar = [&](BarraLimite* tiempo, BarraLimite* error, QLabel* lblTiempo, QLabel* lblError,
                             QWidget* foco) {
            BarraLimite* s = barra == 0 ? tiempo : error;
            QCOMPARE(s->orientation(), Qt::Vertical);
            QCOMPARE(s->Minimo(), barra == 0 ? 1 : 0);
            QCOMPARE(s->Maximo(), 9);
            // A stock vertical scroll bar lowers its value at the upper arrow. Here the start
            // value 5 must become 6, and the Down key must bring it back to 5, so the test then
            // sets its own value from a known state.
            FlechaSuperior(s);  // the upper arrow raises the value
            QCOMPARE(s->Valor(), 6);
            QTest::keyClick(s, Qt::Key_Down);
            QCOMPARE(s->Valor(), 5);
            s->PonerValor(valor);
            QCOMPARE((barra == 0 ? lblTiempo : lblError)->text(), rotulo);
            QCOMPARE((QList<int>{b.sesion.tiempomax, b.sesion.segundosbarra, b.sesion.porcenmax}), campos);
            // Maximum and value must both follow the new limit: at 1 minute the bar holds 60 of 60
            // seconds, that is, full. Updating only one of them would show time already spent.
            QCOMPARE(p.prgTiempo->maximum(), b.sesion.segundosbarra);
            QCOMPARE(p.prgTiempo->value(), b.sesion.segundosbarra);
            // Using a bar with the mouse must not keep the focus, so that the next key still goes
            // to the window's main control.
            QCOMPARE(s->window()->focusWidget(), foco);
        };
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            comprobar(m.vsbTiempocomple, m.vsbPorcenerrorcomple, m.lblTiemComple, m.lblPorcenComple, m.cmdCopiar);
            b.escritorio.Cerrar(m);
        });
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            comprobar(w.vsbTiempoper, w.vsbPorcenerrorper, w.lblTiemPerso, w.lblPorcenPerso, w.txtPersonal);
            b.escritorio.Cerrar(w);
        });
        // Both handlers are registered, and the row's window number decides which icon is clicked
        // and so which one runs.
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(IconoDe(l, ventana), Qt::LeftButton); });
    }

    // Both limit bars by keys alone: Shift+Tab from COPIAR reaches them,
    // Up raises the limit and the focus stays on the bar for the next key;
    // a screen reader gets each bar's name and the limit itself.
    void barrasPorTeclado_data() {
        QTest::addColumn<int>("ventana");
        QTest::newRow("frmModelos") << int(Modelos);
        QTest::newRow("frmPersonal") << int(Personal);
    }
    void barrasPorTeclado() {
        QFETCH(int, ventana);
        BancoPractica b;
        auto comprobar = [&](QDialog& w, BarraLimite* tiempo, BarraLimite* error, QPushButton* copiar,
                             const QString& nombreTiempo, const QString& nombreError) {
            // hasFocus is true only in the active window, unlike focusWidget, which the other
            // tests use. The window must therefore be shown and active before the Tab keys are
            // sent.
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            copiar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(copiar, Qt::Key_Backtab);
            QVERIFY(error->hasFocus());
            // Raises the error bar from 5 to 6. The focus check after it matters, because a bar
            // that gave up the focus at each change could be moved only one step per visit.
            QTest::keyClick(error, Qt::Key_Up);
            QCOMPARE(error->Valor(), 6);
            QVERIFY(error->hasFocus());
            QTest::keyClick(error, Qt::Key_Backtab);
            QVERIFY(tiempo->hasFocus());
            // Two steps up and one down take the time bar from 5 through 7 to 6, which also shows
            // that it accepts several keys in a row.
            QTest::keyClick(tiempo, Qt::Key_Up);
            QTest::keyClick(tiempo, Qt::Key_Up);
            QTest::keyClick(tiempo, Qt::Key_Down);
            QCOMPARE(tiempo->Valor(), 6);
            QVERIFY(tiempo->hasFocus());
            QCOMPARE(b.sesion.tiempomax, 6);
            // The error bar shows 6, so the session holds 7. The time limit has no such shift and
            // is 6 in both places.
            QCOMPARE(b.sesion.porcenmax, 7);
            // Going forward again proves the order in both directions: time, error, COPIAR.
            QTest::keyClick(tiempo, Qt::Key_Tab);
            QTest::keyClick(error, Qt::Key_Tab);
            QVERIFY(copiar->hasFocus());
            // What a screen reader would be given. The text carries the unit, "6 minutos", while
            // the numeric interface gives the bare 6 and the upper end 9, so neither may show an
            // inverted scroll position.
            QAccessibleInterface* t = QAccessible::queryAccessibleInterface(tiempo);
            QVERIFY(t);
            QCOMPARE(t->text(QAccessible::Name), nombreTiempo);
            QCOMPARE(t->text(QAccessible::Value), QStringLiteral("6 minutos"));
            QVERIFY(t->valueInterface());
            QCOMPARE(t->valueInterface()->currentValue().toInt(), 6);
            QCOMPARE(t->valueInterface()->maximumValue().toInt(), 9);
            QAccessibleInterface* e = QAccessible::queryAccessibleInterface(error);
            QCOMPARE(e->text(QAccessible::Name), nombreError);
            QCOMPARE(e->text(QAccessible::Value), QStringLiteral("6%"));
            b.escritorio.Cerrar(w);
        };
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            comprobar(m, m.vsbTiempocomple, m.vsbPorcenerrorcomple, m.cmdCopiar, QStringLiteral("Tiempo"),
                      QStringLiteral("Porcentaje de error"));
        });
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            comprobar(w, w.vsbTiempoper, w.vsbPorcenerrorper, w.cmdCopiar, QStringLiteral("Tiempo máximo"),
                      QStringLiteral("Porcentaje máximo de error"));
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(IconoDe(l, ventana), Qt::LeftButton); });
    }

    // The last line of list 5 holds one "&": stored doubled, typed single,
    // practised with the limits the window set (1 minute, 0 %).
    void modelos_ampersand() {
        BancoPractica b;
        frmMecanografia& p = b.principal;
        const QString linea = Contenido::LineaComplementaria(5, 5);
        // Guards the test's own premise: if the content changed and this line lost its ampersand,
        // the checks on doubling below would prove nothing.
        QCOMPARE(linea.count(QLatin1Char('&')), 1);
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            m.vsbTiempocomple->PonerValor(1);
            m.vsbPorcenerrorcomple->PonerValor(0);
            ClicFila(m.lstModelo[5], 4);
            QTest::mouseClick(m.cmdCopiar, Qt::LeftButton);
        });
        // The student is in the middle of the speed tests, so pruebavel must drop to 0 for the
        // practice to count as a plain exercise with the limits chosen here.
        b.EnLista(2, "clave2", [&](frmLista& l) {  // a student of the speed tests
            QTest::mouseClick(l.cmdComplementario, Qt::LeftButton);
            QCOMPARE(b.sesion.textocomplementario.count(QStringLiteral("&&")), 1);
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        // The doubled ampersand exists only on the way between windows: the line to be typed and
        // the model shown both have the single one again.
        QCOMPARE(b.sesion.cadena, linea);
        QCOMPARE(p.lblModelo1->text(), linea);
        QCOMPARE((QStringList{p.lblNivel->text(), p.lblEjercicio->text()}), (QStringList{"C", "C"}));
        QVERIFY(p.txtComplemen->isVisible());
        QCOMPARE(b.sesion.pruebavel, 0);
        QCOMPARE((QList<int>{b.sesion.tiempomax, b.sesion.segundosbarra, b.sesion.porcenmax}), (QList<int>{1, 60, 1}));
        // The notice shows the limit as the student chose it, 0%, although the session holds 1. It
        // also uses the singular for one minute.
        QCOMPARE(p.cmdAviso->text(), QStringLiteral("Tiempo máximo: 1 minuto. Porcentaje máximo de error: 0%."));
    }

    // The length check of ARCHIVAR and COPIAR: nothing written, nothing handed over.
    void longitud_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("archivar");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensaje");
        // One character short of the 55 that a line needs, the closest length that must still be
        // refused.
        const QString corto = Renglon(1).left(54);
        QTest::newRow("ARCHIVAR vacío") << QString() << true << "Caja sin texto" << "Debes escribir el texto.";
        QTest::newRow("ARCHIVAR 54") << corto << true << "Falta texto" << "Debes rellenar toda la caja.";
        QTest::newRow("COPIAR vacío") << QString() << false << "Caja sin texto" << "Debes escribir el texto.";
        QTest::newRow("COPIAR 54") << corto << false << "Falta texto" << "Debes rellenar toda la caja.";
    }
    void longitud() {
        QFETCH(QString, texto);
        QFETCH(bool, archivar);
        QFETCH(QString, titulo);
        QFETCH(QString, mensaje);
        BancoPractica b;
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            Teclear(w.txtPersonal, texto);
            // Both buttons run the same length check, so the test differs only in which one is
            // clicked. Either way the window stays open with the focus in the box, ready to go on
            // typing.
            QTest::mouseClick(archivar ? w.cmdArchivar : w.cmdCopiar, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QCOMPARE(w.focusWidget(), w.txtPersonal);
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(l.cmdPersonal, Qt::LeftButton);
            QVERIFY(l.lblMensaje->isHidden());
        });
        QCOMPARE(b.escritorio.pitidos, 1);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Advertencia);
        QCOMPARE(b.escritorio.mensajes[0].titulo, titulo);
        QCOMPARE(b.escritorio.mensajes[0].texto, mensaje);
        // Even the file's creation must not happen: the bench starts without an archive, so
        // finding one here would mean that the refused line got past the check.
        QVERIFY(!QFile::exists(b.Ruta("Listap.rnd")));
        QVERIFY(!b.sesion.personal);
    }

    // ARCHIVAR with two lines archived: record 3 at byte 110, then the count
    // 3; the list gains the line as item 3.
    void archivar() {
        BancoPractica b;
        b.Archivo(Registros({1, 2}), 2);
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QCOMPARE(w.windowTitle(), "Ejercicio personalizado");
            QCOMPARE(w.Cuenta(), 2);
            // Item 0 is the heading, so two archived lines make three items, and an item's index
            // equals its entry number.
            QCOMPARE(w.lstArchivados->count(), 3);
            QCOMPARE(w.lstArchivados->item(0)->text(), "LISTA DE EJERCICIOS");
            QVERIFY(w.lstArchivados->isHidden());
            Teclear(w.txtPersonal, kConAmpersand);
            QCOMPARE(w.txtPersonal->text(), kConAmpersand);
            QTest::mouseClick(w.cmdArchivar, Qt::LeftButton);
            QCOMPARE(w.Cuenta(), 3);
            QCOMPARE(w.lstArchivados->count(), 4);
            // The list shows the line with a single ampersand, as typed; the doubled form belongs
            // to the session's copy only.
            QCOMPARE(w.lstArchivados->item(3)->text(), kConAmpersand);
            QCOMPARE(w.focusWidget(), w.txtPersonal);
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Informacion);
            QCOMPARE(b.escritorio.mensajes[0].titulo, QStringLiteral("Información"));
            QCOMPARE(b.escritorio.mensajes[0].texto, "Ejercicio personalizado archivado.");
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        const QByteArray listap = b.Leer("Listap.rnd");
        // Three records of 55 bytes. The first 110 bytes must be the old records untouched, and
        // the new one fills the rest.
        QCOMPARE(listap.size(), 165);
        QCOMPARE(listap.left(110), Registros({1, 2}));
        QCOMPARE(listap.mid(110), kConAmpersand.toLatin1());  // single "&", one byte per character
        QCOMPARE(b.Leer("Ultimop.dat"), QByteArray(" 3 \r\n"));
    }

    // LISTA on an empty archive only says so; otherwise the list view opens
    // on the selected entry, a click on the heading selects entry 1, INSERTAR
    // copies the line into the box and CERRAR goes back.
    void lista() {
        BancoPractica b;
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            // There are no archive files in this part, so LISTA must leave the window in its entry
            // view and put the focus back in the box.
            QTest::mouseClick(w.cmdLista, Qt::LeftButton);
            QVERIFY(w.lstArchivados->isHidden());
            QCOMPARE(w.windowTitle(), "Ejercicio personalizado");
            QCOMPARE(b.escritorio.mensajes.size(), 1);
            QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Informacion);
            QCOMPARE(b.escritorio.mensajes[0].titulo, QStringLiteral("Lista vacía"));
            QCOMPARE(b.escritorio.mensajes[0].texto, "No hay ejercicios archivados.");
            QCOMPARE(w.focusWidget(), w.txtPersonal);
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });

        // The archive is written between two visits to the window, so the second opening has to
        // read the files again. The messages are cleared to let the final check cover this second
        // part alone.
        b.Archivo(Registros({1, 2, 3, 4}), 4);
        b.escritorio.mensajes.clear();
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QTest::keyClick(w.txtPersonal, Qt::Key_Return);  // LISTA is the default button
            QCOMPARE(w.windowTitle(), "Ejercicios archivados");
            for (QWidget* c : std::initializer_list<QWidget*>{w.lstArchivados, w.cmdInsertar, w.cmdBorrar, w.cmdCerrar})
                QVERIFY(c->isVisible());
            QCOMPARE(w.lstArchivados->currentRow(), 1);
            QCOMPARE(w.lstArchivados->toolTip(), "EJERCICIO SELECCIONADO: 1");
            ClicFila(w.lstArchivados, 3);
            QCOMPARE(w.lstArchivados->toolTip(), "EJERCICIO SELECCIONADO: 3");
            // The heading cannot stand as a choice: after a click on row 0 the current row, the
            // selected entry and the tooltip must all say 1.
            ClicFila(w.lstArchivados, 0);
            QCOMPARE(w.EntradaSeleccionada(), 1);
            QCOMPARE(w.lstArchivados->currentRow(), 1);
            QCOMPARE(w.lstArchivados->toolTip(), "EJERCICIO SELECCIONADO: 1");
            ClicFila(w.lstArchivados, 3);
            QTest::mouseClick(w.cmdInsertar, Qt::LeftButton);
            QCOMPARE(w.txtPersonal->text(), Renglon(3));
            QVERIFY(w.lstArchivados->isHidden());
            QCOMPARE(w.windowTitle(), "Ejercicio personalizado");
            QTest::mouseClick(w.cmdLista, Qt::LeftButton);
            // Neither INSERTAR nor leaving the list view resets the choice: entry 3 is still
            // current when LISTA is used again in the same window.
            QCOMPARE(w.lstArchivados->currentRow(), 3);  // the entry selected last
            QTest::mouseClick(w.cmdCerrar, Qt::LeftButton);
            QVERIFY(w.lstArchivados->isHidden() && w.cmdInsertar->isHidden());
            QVERIFY(w.cmdCopiar->isVisible());
            QCOMPARE(w.windowTitle(), "Ejercicio personalizado");
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        QCOMPARE(b.escritorio.mensajes.size(), 0);
    }

    // In the list view Enter on a line inserts it, as INSERTAR does; Escape
    // goes back to the entry view (not out of the window) and keeps a line
    // typed and not yet copied.
    void lista_enter_escape() {
        BancoPractica b;
        b.Archivo(Registros({1, 2, 3, 4}), 4);
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // Shorter than a full line on purpose, as only COPIAR and ARCHIVAR check the length.
            // Looking at the archive must not cost the student this text.
            Teclear(w.txtPersonal, QStringLiteral("a medio escribir"));
            QTest::keyClick(w.txtPersonal, Qt::Key_Return);  // LISTA
            QVERIFY(w.lstArchivados->hasFocus());
            QTest::keyClick(w.lstArchivados, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QVERIFY(w.lstArchivados->isHidden());
            QCOMPARE(w.windowTitle(), "Ejercicio personalizado");
            QCOMPARE(w.txtPersonal->text(), QStringLiteral("a medio escribir"));
            QCOMPARE(w.focusWidget(), w.txtPersonal);
            QTest::keyClick(w.txtPersonal, Qt::Key_Return);
            // Two presses of Down go from entry 1 to entry 3. Enter then replaces the unfinished
            // text with that line and must not reach the window's default button instead.
            QTest::keyClick(w.lstArchivados, Qt::Key_Down);
            QTest::keyClick(w.lstArchivados, Qt::Key_Down);
            QTest::keyClick(w.lstArchivados, Qt::Key_Return);
            QVERIFY(w.isVisible());
            QVERIFY(w.lstArchivados->isHidden());
            QCOMPARE(w.txtPersonal->text(), Renglon(3));
            QCOMPARE(w.focusWidget(), w.txtPersonal);
            // In the entry view Escape still leaves the window.
            QTest::keyClick(w.txtPersonal, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        QCOMPARE(b.escritorio.mensajes.size(), 0);
    }

    // The chosen entry follows the list's current row whichever key moves it,
    // the heading standing for entry 1; the tooltip, INSERTAR and BORRAR all
    // take that entry. Keys go to the real list, which has the focus after
    // LISTA; the archive is checked byte for byte after BORRAR.
    void lista_teclado_data() {
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<bool>("borrar");  // else INSERTAR
        // The keys start from entry 1. "Down Up Up" goes to 2, back to 1 and onto the heading,
        // which counts as 1 again. One page covers the short list, so PgDn reaches entry 4.
        const struct {
            const char* nombre;
            QList<int> teclas;
            int entrada;
        } casos[] = {
            {"Down", {Qt::Key_Down}, 2},
            {"Down Down Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 2},
            {"Up onto the heading", {Qt::Key_Up}, 1},
            {"Down Up Up", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, 1},
            {"End", {Qt::Key_End}, 4},
            {"End Home", {Qt::Key_End, Qt::Key_Home}, 1},
            {"PgDn", {Qt::Key_PageDown}, 4},
            {"End PgUp", {Qt::Key_End, Qt::Key_PageUp}, 1},
        };
        // Each key sequence runs twice, with INSERTAR and with BORRAR, because both must act on
        // the entry that the keys reached.
        for (const auto& c : casos)
            for (bool borrar : {false, true})
                QTest::addRow("%s, %s", c.nombre, borrar ? "BORRAR" : "INSERTAR") << c.teclas << c.entrada << borrar;
    }
    void lista_teclado() {
        QFETCH(QList<int>, teclas);
        QFETCH(int, entrada);
        QFETCH(bool, borrar);
        BancoPractica b;
        b.Archivo(Registros({1, 2, 3, 4}), 4);
        // The answer Yes is prepared in advance for the question BORRAR asks; the INSERTAR rows
        // never ask and leave it unused.
        b.escritorio.respuestas = {true};
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QTest::keyClick(w.txtPersonal, Qt::Key_Return);  // LISTA
            QCOMPARE(w.focusWidget(), w.lstArchivados);
            for (int tecla : teclas) QTest::keyClick(w.lstArchivados, Qt::Key(tecla));
            QCOMPARE(w.EntradaSeleccionada(), entrada);
            QCOMPARE(w.lstArchivados->currentRow(), entrada);
            // Exactly one highlighted item, and it must be the entry itself, even when the last
            // key moved onto the heading.
            QCOMPARE(w.lstArchivados->selectedItems(), QList<QListWidgetItem*>{w.lstArchivados->item(entrada)});
            QCOMPARE(w.lstArchivados->toolTip(), QStringLiteral("EJERCICIO SELECCIONADO: %1").arg(entrada));
            if (borrar) {
                QTest::mouseClick(w.cmdBorrar, Qt::LeftButton);
                // BORRAR closes the window after a Yes, so only the other branch has to leave it
                // by hand.
                QVERIFY(!w.isVisible());
            } else {
                QTest::mouseClick(w.cmdInsertar, Qt::LeftButton);
                QCOMPARE(w.txtPersonal->text(), Renglon(entrada));
                w.reject();
            }
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        QList<int> quedan{1, 2, 3, 4};
        if (borrar) {
            // A question is recorded as its title and text joined by a bar. The number in it must
            // be the entry the keys reached, as it is the student's last chance to notice a wrong
            // choice.
            QCOMPARE(b.escritorio.preguntas,
                     QStringList{QStringLiteral("Confirmación|¿Quieres borrar el ejercicio número %1?").arg(entrada)});
            // Builds the expected file: for entry 2, {1, 2, 3, 4} loses the 2 and gains a 4 at the
            // end, giving {1, 3, 4, 4}. For entry 4 the result is the original file, and only the
            // count changes.
            quedan.removeAt(entrada - 1);
            quedan << 4;  // the last record stays behind the new count
        }
        QByteArray listap;
        for (int n : quedan) listap += Renglon(n).toLatin1();
        QCOMPARE(b.Leer("Listap.rnd"), listap);
        QCOMPARE(b.Leer("Ultimop.dat"), borrar ? QByteArray(" 3 \r\n") : QByteArray(" 4 \r\n"));
    }

    // BORRAR asks first; Yes moves the later lines down, lowers the count and
    // closes the window; No changes nothing.
    void borrar_data() {
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("si");
        QTest::addColumn<QByteArray>("listap");
        QTest::addColumn<QByteArray>("ultimop");
        QTest::newRow("2 de 4") << 2 << true << Registros({1, 3, 4, 4}) << QByteArray(" 3 \r\n");
        // Deleting the last line moves nothing, so the records stay byte for byte the same and
        // only the count of 3 hides the fourth.
        QTest::newRow("la última") << 4 << true << Registros({1, 2, 3, 4}) << QByteArray(" 3 \r\n");
        QTest::newRow("No") << 2 << false << Registros({1, 2, 3, 4}) << QByteArray(" 4 \r\n");
    }
    void borrar() {
        QFETCH(int, fila);
        QFETCH(bool, si);
        QFETCH(QByteArray, listap);
        QFETCH(QByteArray, ultimop);
        BancoPractica b;
        b.Archivo(Registros({1, 2, 3, 4}), 4);
        b.escritorio.respuestas = {si};
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QTest::mouseClick(w.cmdLista, Qt::LeftButton);
            ClicFila(w.lstArchivados, fila);
            QTest::mouseClick(w.cmdBorrar, Qt::LeftButton);
            QCOMPARE(w.isVisible(), !si);
            // After a Yes the window is already closed at this point; the call is needed for the
            // row that answers No.
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(l.cmdPersonal, Qt::LeftButton);
            QCOMPARE(l.focusWidget(), l.txtContrasenaL);
        });
        QCOMPARE(b.escritorio.preguntas,
                 QStringList{QStringLiteral("Confirmación|¿Quieres borrar el ejercicio número %1?").arg(fila)});
        QCOMPARE(b.Leer("Listap.rnd"), listap);
        QCOMPARE(b.Leer("Ultimop.dat"), ultimop);
    }

    // Caps Lock on: a key that would change the box (a character, composed or
    // not, Backspace, Delete) beeps, shows the warning and changes nothing;
    // any other key of the window shows the warning without a beep. The first
    // key of any kind once Caps Lock is off, its own release included, lifts
    // the guard, and the box takes keys again.
    void mayusculas() {
        BancoPractica b;
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QVERIFY(w.lblAviBloq->isHidden());
            QCOMPARE(w.lblAviBloq->text(), QStringLiteral("No está permitido el uso de la tecla Bloqueo Mayúsculas. "
                                                          "Debes desactivarla para poder continuar."));
            teclado::Escribir(w.txtPersonal, "ab");
            // Sets the Caps Lock state on the test desktop. No key event goes with it, so the
            // window has to find out at the next key.
            b.escritorio.mayusculas = true;
            teclado::Escribir(w.txtPersonal, "A");
            teclado::Componer(w.txtPersonal, QStringLiteral("É"));
            teclado::Pulsar(w.txtPersonal, Qt::Key_Backspace);
            teclado::Pulsar(w.txtPersonal, Qt::Key_Home);
            teclado::Pulsar(w.txtPersonal, Qt::Key_Delete);
            QCOMPARE(w.txtPersonal->text(), QStringLiteral("ab"));
            QVERIFY(w.lblAviBloq->isVisible());
            // Four of the five keys would have changed the box: the letter, the composed one,
            // Backspace and Delete. Home changes nothing and must not add a beep.
            QCOMPARE(b.escritorio.pitidos, 4);

            // Caps Lock goes off: its own key lifts the guard.
            b.escritorio.mayusculas = false;
            teclado::Pulsar(w.txtPersonal, Qt::Key_CapsLock);
            QVERIFY(w.lblAviBloq->isHidden());
            QVERIFY(!w.txtPersonal->isReadOnly());
            // End puts the cursor after "ab" wherever Home left it. Backspace then leaves "a", and
            // the two characters typed next give "aaé".
            teclado::Pulsar(w.txtPersonal, Qt::Key_End);
            teclado::Pulsar(w.txtPersonal, Qt::Key_Backspace);
            teclado::Escribir(w.txtPersonal, "a");
            teclado::Componer(w.txtPersonal, QStringLiteral("é"));
            QCOMPARE(w.txtPersonal->text(), QStringLiteral("aaé"));
            QCOMPARE(b.escritorio.pitidos, 4);

            // On a button: the warning comes and goes with the key, no beep.
            b.escritorio.mayusculas = true;
            // Shift writes nothing and goes to a button, not the box, yet the guard must notice
            // it: it watches the keys of the whole window.
            teclado::Pulsar(w.cmdArchivar, Qt::Key_Shift);
            QVERIFY(w.lblAviBloq->isVisible());
            QVERIFY(w.txtPersonal->isReadOnly());
            b.escritorio.mayusculas = false;
            teclado::Pulsar(w.cmdArchivar, Qt::Key_Shift);
            QVERIFY(w.lblAviBloq->isHidden());
            QVERIFY(!w.txtPersonal->isReadOnly());
            QCOMPARE(b.escritorio.pitidos, 4);
            QCOMPARE(w.txtPersonal->text(), QStringLiteral("aaé"));
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
    }

    // A character the code page cannot hold goes in as "?", as the keyboard
    // would deliver it: the box holds what the exercise will compare.
    void caracteres_ajenos() {
        BancoPractica b;
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            Teclear(w.txtPersonal, QStringLiteral("añ"));
            // The key code is left unknown and only the text carries the letter, since the box
            // must judge the character that arrives and not the key. The next line brings a
            // character by composing instead.
            QTest::sendKeyEvent(QTest::Click, w.txtPersonal, Qt::Key_unknown, QStringLiteral("ő"), Qt::NoModifier);
            // This character takes two UTF-16 units but must become one question mark. With the
            // one for the letter before it, the box holds two.
            teclado::Componer(w.txtPersonal, QString::fromUcs4(U"\U0001F600"));
            Teclear(w.txtPersonal, QStringLiteral("€"));
            QCOMPARE(w.txtPersonal->text(), QStringLiteral("añ??€"));
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
    }

    // COPIAR keeps the "&" doubled for the main window; reopening the window
    // shows the line with its single "&" again.
    void personal_ampersand() {
        BancoPractica b;
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            Teclear(w.txtPersonal, kConAmpersand);
            QTest::mouseClick(w.cmdCopiar, Qt::LeftButton);
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            QTest::mouseClick(l.cmdPersonal, Qt::LeftButton);
            QVERIFY(b.sesion.personal);
            // The line has 55 characters as typed and 56 in the session, so code that reads
            // textopersonal must not count on a length of 55.
            QCOMPARE(b.sesion.textopersonal, QString(kConAmpersand).replace("&", "&&"));
            QCOMPARE((QStringList{l.lblNivelL->text(), l.lblEjercicioL->text()}), (QStringList{"P", "P"}));
            QCOMPARE((QStringList{b.sesion.LNivel, b.sesion.LEjercicio}), (QStringList{"12", "2"}));
            QVERIFY(l.cmdPersonal->isHidden());
        });
        QString mostrado;
        // Takes the text as the window opens, before anything is typed, and closes without COPIAR.
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) { mostrado = w.txtPersonal->text();  b.escritorio.Cerrar(w); });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        QCOMPARE(mostrado, kConAmpersand);
        // Reopening turns the session's copy back to the single ampersand and closing does not
        // double it again. Only another COPIAR does that.
        QCOMPARE(b.sesion.textopersonal, kConAmpersand);
    }

    // An archive whose count cannot be trusted: a message naming the file at
    // opening, an empty list, ARCHIVAR refused, the files left as they were.
    void archivo_danado() {
        BancoPractica b;
        b.Escribir("Listap.rnd", Registros({1, 2}));
        b.Escribir("Ultimop.dat", "dos\r\n");
        const QByteArray listap = b.Leer("Listap.rnd");
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QCOMPARE(w.Cuenta(), 0);
            // Only the heading is left. The two records on disk are not shown, because without a
            // readable count nothing says how many of them are valid.
            QCOMPARE(w.lstArchivados->count(), 1);
            Teclear(w.txtPersonal, Renglon(7));
            QTest::mouseClick(w.cmdArchivar, Qt::LeftButton);
            QCOMPARE(w.lstArchivados->count(), 1);
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        // One message comes from opening the window and the other from the refused ARCHIVAR, and
        // both must name the count file.
        QCOMPARE(b.escritorio.mensajes.size(), 2);
        for (const auto& m : b.escritorio.mensajes) {
            QCOMPARE(m.icono, Icono::Error);
            QVERIFY2(m.texto.contains("Ultimop.dat"), qPrintable(m.texto));
        }
        QCOMPARE(b.Leer("Listap.rnd"), listap);
        QCOMPARE(b.Leer("Ultimop.dat"), QByteArray("dos\r\n"));
    }

    // The help of each window: F1, and the icon with its sound, both open the
    // help window on the window's topic.
    void ayuda_data() {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("tema");
        QTest::newRow("frmOtro") << int(Otro) << tema::OtroEjercicio;
        QTest::newRow("frmModelos") << int(Modelos) << tema::Complementarios;
        QTest::newRow("frmPersonal") << int(Personal) << tema::Personalizado;
    }
    void ayuda() {
        QFETCH(int, ventana);
        QFETCH(int, tema);
        BancoPractica b;
        QList<int> temas;
        // Registered once and used for both requests of the row. It notes the topic and closes the
        // help window, so that control returns to the practice window.
        b.escritorio.AlAbrir<frmAyuda>([&](frmAyuda& a) {
            // The local variable `tema` does not get in the way: before a double colon only
            // namespaces and types are looked up.
            temas << tema::DeFila(a.lstIndice->currentRow());
            a.cmdAceptar->click();
        });
        auto pedir = [&](QDialog& d, QPushButton* icono, QWidget* foco) {
            QCOMPARE(icono->toolTip(), "AYUDA");
            // F1 goes to the widget with the focus, or to the dialog itself if none has it, as a
            // real key press would.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_F1);
            // Asking by key is silent and only the icon plays its sound, so this check has to come
            // before the click.
            QVERIFY(b.escritorio.sonidos.isEmpty());
            QTest::mouseClick(icono, Qt::LeftButton);
            QCOMPARE(b.escritorio.sonidos, QStringList{"ayuda.wav"});
            QCOMPARE(d.focusWidget(), foco);
        };
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& o) { pedir(o, o.picAyuda, o.cmdAceptar);  b.escritorio.Cerrar(o); });
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) { pedir(m, m.picAyuda, m.cmdCopiar);  b.escritorio.Cerrar(m); });
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) { pedir(w, w.picAyuda, w.txtPersonal);  b.escritorio.Cerrar(w); });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            // Drops the sounds recorded before this point, so that pedir sees only those of the
            // practice window.
            b.escritorio.sonidos.clear();
            QTest::mouseClick(IconoDe(l, ventana), Qt::LeftButton);
        });
        QCOMPARE(temas, QList<int>({tema, tema}));
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // The 55-character lines fit their boxes in the fixed-pitch font.
    void lineas_visibles() {
        BancoPractica b;
        // The font is checked first: in a fixed-pitch font one sample line stands for any other of
        // 55 characters. The failure text gives both widths.
        auto cabe = [](QWidget* caja, const QString& texto, int ancho) {
            QVERIFY(QFontInfo(caja->font()).fixedPitch());
            QVERIFY2(caja->fontMetrics().horizontalAdvance(texto) <= ancho,
                     qPrintable(QStringLiteral("%1 > %2").arg(caja->fontMetrics().horizontalAdvance(texto)).arg(ancho)));
        };
        const QString ancha = QString(55, QLatin1Char('W'));
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& o) {
            for (int k = 1; k <= 3; ++k) cabe(o.lblEjercicio[k], ancha, o.lblEjercicio[k]->contentsRect().width());
            b.escritorio.Cerrar(o);
        });
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            // Measured on the viewport, which leaves out the frame and any scroll bar. The 6
            // pixels taken off make the limit stricter than the bare width.
            for (int i = 1; i <= 5; ++i) cabe(m.lstModelo[i], ancha, m.lstModelo[i]->viewport()->width() - 6);
            b.escritorio.Cerrar(m);
        });
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            cabe(w.txtPersonal, ancha, w.txtPersonal->contentsRect().width() - 8);
            // The archive list is hidden in the entry view, so it is shown before its viewport is
            // measured.
            w.lstArchivados->show();
            cabe(w.lstArchivados, ancha, w.lstArchivados->viewport()->width() - 6);
            b.escritorio.Cerrar(w);
        });
        b.EnLista(1, "clave1", [&](frmLista& l) {
            // All three windows are opened from the same list. This works because each is closed
            // without a choice; a choice would hide the other icons.
            for (int v = Otro; v <= Personal; ++v) QTest::mouseClick(IconoDe(l, v), Qt::LeftButton);
        });
    }

    // A student at level 9 practises level 7 exercise 3 and passes, a
    // complementary line with 1 minute and 0 %, archives and practises a line
    // of his own, and deletes an archived line: the student file never
    // changes, and the archive holds exactly what it should.
    void paseo() {
        BancoPractica b;
        frmMecanografia& p = b.principal;
        // Snapshot of the student files. It is compared after each exercise and again at the end,
        // as nothing done in the practice windows may alter them.
        const QList<QByteArray> alumnos = b.Archivos();
        QString examinado;
        bool superado = false;
        // Registered once for the three exercises below. The results go to outer variables, since
        // the window is gone by the time they are checked.
        b.escritorio.AlAbrir<frmResultados>([&](frmResultados& r) {
            examinado = r.lblNivelE->text() + "/" + r.lblEjercicioE->text();
            superado = r.Resultado().superado;
            QTest::mouseClick(r.cmdAceptar, Qt::LeftButton);
        });
        // The state that each finished practice must leave: no student signed in, the typing box
        // disabled and both practice flags down, so that the next visit to the list starts clean.
        auto terminado = [&] {
            QCOMPARE(b.Archivos(), alumnos);
            QCOMPARE(b.sesion.nombreyape, QString());
            QVERIFY(!b.sesion.CajaHabilitada());
            QVERIFY(!b.sesion.personal && !b.sesion.complemen && !b.sesion.PracticaVisible());
            QCOMPARE(b.sesion.orden, 4);
        };

        // Any exercise: level 7, exercise 3, passed.
        b.escritorio.AlAbrir<frmOtro>([&](frmOtro& o) {
            QCOMPARE(o.lblNivelS->text(), " 9");
            QTest::mouseClick(o.optNivel[7], Qt::LeftButton);
            QTest::mouseClick(o.lblEjercicio[3], Qt::LeftButton);
            QTest::mouseClick(o.cmdAceptar, Qt::LeftButton);
        });
        b.EnLista(4, "clave4", [&](frmLista& l) {
            QTest::mouseClick(l.cmdOtro, Qt::LeftButton);
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        QCOMPARE(b.sesion.cadena, Contenido::LineaModelo(7, 3));
        // The level and exercise practised are 7 and 3, although the student is stored at level 9.
        // The limits are the usual 5 minutes and an internal 6 for 5%.
        QCOMPARE((QList<int>{b.sesion.nivel, b.sesion.ejercicio, b.sesion.tiempomax, b.sesion.porcenmax}), (QList<int>{7, 3, 5, 6}));
        QVERIFY(b.sesion.PracticaVisible());
        // 120 seconds without a wrong character, well inside the 300 allowed, so the exercise must
        // be passed.
        b.TeclearEjercicio(120);
        QCOMPARE(examinado, "7/3");
        QVERIFY(superado);
        terminado();

        // A complementary line with 1 minute and 0 %: one wrong character fails it.
        b.escritorio.AlAbrir<frmModelos>([&](frmModelos& m) {
            m.vsbTiempocomple->PonerValor(1);
            m.vsbPorcenerrorcomple->PonerValor(0);
            ClicFila(m.lstModelo[2], 0);
            QTest::mouseClick(m.cmdCopiar, Qt::LeftButton);
        });
        b.EnLista(4, "clave4", [&](frmLista& l) {
            QTest::mouseClick(l.cmdComplementario, Qt::LeftButton);
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        const QString complementaria = Contenido::LineaComplementaria(2, 1);
        QCOMPARE(b.sesion.cadena, complementaria);
        QCOMPARE((QList<int>{b.sesion.tiempomax, b.sesion.porcenmax}), (QList<int>{1, 1}));
        // 50 seconds is inside the one-minute limit, so the failure can only come from the errors
        // in the first line.
        b.TeclearEjercicio(50, QString(55, QLatin1Char('x')));  // about 10 % of errors
        QCOMPARE(examinado, "C/C");
        QVERIFY(!superado);
        terminado();

        // A line of his own, archived, then practised.
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            Teclear(w.txtPersonal, kConAmpersand);
            QTest::mouseClick(w.cmdArchivar, Qt::LeftButton);
            // COPIAR right after ARCHIVAR works because archiving leaves the line in the box. This
            // one visit tests both the file and the practice.
            QTest::mouseClick(w.cmdCopiar, Qt::LeftButton);
        });
        b.EnLista(4, "clave4", [&](frmLista& l) {
            QTest::mouseClick(l.cmdPersonal, Qt::LeftButton);
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        QCOMPARE(b.Leer("Listap.rnd"), kConAmpersand.toLatin1());
        QCOMPARE(b.Leer("Ultimop.dat"), QByteArray(" 1 \r\n"));
        QCOMPARE(b.sesion.cadena, kConAmpersand);
        QCOMPARE(p.lblModelo1->text(), kConAmpersand);
        QCOMPARE((QStringList{p.lblNivel->text(), p.lblEjercicio->text()}), (QStringList{"P", "P"}));
        // The bars were not touched, so the window's starting limit of 300 seconds applies and 100
        // seconds pass.
        b.TeclearEjercicio(100);
        QCOMPARE(examinado, "P/P");
        QVERIFY(superado);
        terminado();

        // Two more lines archived, then the first one deleted.
        b.escritorio.AlAbrir<frmPersonal>([&](frmPersonal& w) {
            QCOMPARE(w.txtPersonal->text(), kConAmpersand);  // the last custom line of this run
            for (int n : {1, 2}) {
                // The box still holds a full line, the custom one first and then the line just
                // archived, so it is emptied before the next is typed.
                w.txtPersonal->clear();
                Teclear(w.txtPersonal, Renglon(n));
                QTest::mouseClick(w.cmdArchivar, Qt::LeftButton);
            }
            QCOMPARE(w.Cuenta(), 3);
            QTest::mouseClick(w.cmdLista, Qt::LeftButton);
            b.escritorio.respuestas = {true};
            QTest::mouseClick(w.cmdBorrar, Qt::LeftButton);  // entry 1
        });
        b.EnLista(4, "clave4", [&](frmLista& l) { QTest::mouseClick(l.cmdPersonal, Qt::LeftButton); });
        QCOMPARE(b.Leer("Listap.rnd"), Registros({1, 2, 2}));
        QCOMPARE(b.Leer("Ultimop.dat"), QByteArray(" 2 \r\n"));
        QCOMPARE(b.Archivos(), alumnos);
        // Deleting adds nothing here: its question is recorded apart from the messages.
        QCOMPARE(b.escritorio.mensajes.size(), 3);  // "archivado" three times
    }
};

// Real widgets, focus and fonts are used, so this needs the full QApplication that QTEST_MAIN sets
// up when widgets are linked in.
QTEST_MAIN(tst_practica)
#include "tst_practica.moc"
