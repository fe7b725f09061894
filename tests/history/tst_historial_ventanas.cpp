/*
 * Drives the typing tutor's windows with simulated keys and clicks, then checks what reached the
 * results history, the student files and the messages shown. A test builds a bench, adds students,
 * registers with AlAbrir what to do in the windows to come, and only then changes the tab of the
 * main window, which opens the student list. The registered handlers run nested inside that call,
 * so they must be in place before it and anything they capture by reference must outlive it.
 * Results are read back through the history class, and the typed slips by a separate SQL
 * connection. The same tests run on a SQLite file or a PostgreSQL server, and those that make
 * sense on only one of them skip themselves on the other.
 */
#include "examiner/frmResulPruebas.h"
#include "examiner/frmResultados.h"
#include "history/AvisoHistorial.h"
#include "history/Historial.h"
#include "history/LineaTeclasDebiles.h"
#include "history/MapaCalor.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "platform/EscritorioQt.h"
#include "practice/frmModelos.h"
#include "practice/frmOtro.h"
#include "practice/frmPersonal.h"
#include "registry/ClaveProfesor.h"
#include "registry/frmClaveProfesor.h"
#include "registry/frmFicha.h"
#include "speedtest/frmOtraPrueba.h"
#include "speedtest/frmPruebas.h"
#include "speedtest/frmRequisitos.h"
#include "tests/support/BancoRegistro.h"
#include "tests/support/Teclado.h"

#include <QChartView>
#include <QPrinter>
#include <QValueAxis>
#include <QHeaderView>
#include <QLineSeries>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace std::chrono;
using Icono = Escritorio::Icono;

namespace {

// The back end of these tests: the working folder's file, or the PostgreSQL
// server whose setting PULSARIA2_HISTORIAL names (postgres.sh starts one).
// On a server each run's folder is a classroom of its own.
AjustesHistorial Destino() {
    // An unset or empty variable selects the default settings, which stand for the file in the
    // working folder. The variable is read again on each call, so helpers and tests agree on the
    // back end without sharing any state.
    const QString ruta = qEnvironmentVariable("PULSARIA2_HISTORIAL");
    return ruta.isEmpty() ? AjustesHistorial{} : AjustesHistorial::Leer(ruta, true);
}
bool EnServidor() { return Destino().EnServidor(); }

// The main window and the list of a run with its history in the working
// folder or on the server.
struct BancoHistorial : BancoRegistro {
    // The base class is built first, so ctx.carpeta is ready when the history is constructed from
    // it.
    Historial historial;
    explicit BancoHistorial(const AjustesHistorial& ajustes = Destino()) : historial(ctx.carpeta, ajustes) {
        // The context keeps the address of this member, so a bench has to stay where it was built:
        // a copied or moved one would leave ctx pointing at the old history.
        ctx.historial = &historial;
        // A fixed clock lets the tests compare whole dates, 16-12-2026 11:30, without tolerance.
        historial.Reloj = [] { return QDateTime(QDate(2026, 12, 16), QTime(11, 30)); };
    }
    // The read is dereferenced at once, so n has to be a record that exists, counting from 1. The
    // file is read afresh on each call, which is how the tests see changes that the windows have
    // saved.
    FichaAlumno FichaDe(int n) { return *Archivo().LeerFicha(n); }
    QList<ResultadoHistorial> Resultados(int n) {
        const auto r = historial.Resultados(n, FichaDe(n));
        // QVERIFY cannot be used here, because it leaves with a bare return and this function
        // returns a value; qFatal stops the run instead, with the history's own error text.
        if (!r) qFatal("%s", qPrintable(r.Error()));
        return *r;
    }
};

// Logs a student in through the list: line, password, EMPEZAR.
void Entrar(BancoRegistro& b, int fila, const QString& clave) {
    // The handler captures by value and is registered before the tab changes, since the list opens
    // during the call below and runs it there.
    b.escritorio.AlAbrir<frmLista>([fila, clave](frmLista& l) {
        ClicFila(l.lstLista, fila);
        QTest::keyClicks(l.txtContrasenaL, clave);
        l.cmdEmpezar->click();
    });
    b.principal.sstFichas->setCurrentIndex(1);
}

// Types the model line nine times with real key events; `cambios` replaces
// characters of the first line (position, typed character).
void TeclearEjercicio(BancoRegistro& b, int segundos, const QList<QPair<int, QChar>>& cambios = {}) {
    frmMecanografia& p = b.principal;
    // Copied before typing starts, because the last Return completes the exercise and the session
    // then moves on to other text.
    const QString linea = b.sesion.cadena;
    for (int i = 0; i < 9; ++i) {
        QString texto = linea;
        // Only the first of the nine lines carries the slips. With the pair (0, 's') a line that
        // starts "asdf" is typed "ssdf", and the other eight lines go in as the model has them.
        if (i == 0)
            for (const auto& [pos, c] : cambios) texto[pos] = c;
        teclado::Escribir(p.txtTexto, texto);
        // The whole duration is added in one go just before the last Return. Tick has to run
        // before that key, since the key ends the exercise and the time is graded with it; later
        // time would not count.
        if (i == 8) {
            b.escritorio.Avanzar(seconds(segundos));
            p.Tick();
        }
        teclado::Escribir(p.txtTexto, QStringLiteral("\r"));
    }
}

// What the history holds for the last result of the folder's classroom:
// "expected>typed×times".
QStringList FallosDelUltimo(const QString& carpeta) {
    // The inner block ends the lives of the query and the connection handle before removeDatabase
    // is called below; Qt requires that no handle or query still uses a connection when it is
    // removed.
    QStringList fallos;
    {
        const AjustesHistorial a = Destino();
        QSqlDatabase db;
        if (a.EnServidor()) {
            // The connection has a name of its own, so it neither replaces nor borrows the one the
            // history uses.
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("mirar"));
            db.setHostName(a.servidor);
            db.setPort(a.puerto);
            db.setDatabaseName(a.base);
            db.setUserName(a.usuario);
            db.setPassword(a.Contrasena().Valor());
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mirar"));
            db.setDatabaseName(carpeta + QStringLiteral("/Historial.db"));
        }
        db.open();
        QSqlQuery q(db);
        if (a.EnServidor()) {
            // One server holds several classrooms, so the highest result id is looked for only
            // among students of this folder's classroom. Rows where the typed key equals the
            // expected one are correct keystrokes and are left out.
            q.prepare(QStringLiteral("SELECT esperado, tecleado, veces FROM teclas WHERE tecleado <> esperado AND "
                                     "resultado = (SELECT max(r.id) FROM resultados r JOIN alumnos a ON a.clave = "
                                     "r.alumno JOIN aulas u ON u.clave = a.aula WHERE u.nombre = ?) "
                                     "ORDER BY esperado, tecleado"));
            q.addBindValue(Historial(carpeta, a).Aula());
            q.exec();
        } else {
            // The file belongs to a single classroom, so here the highest id alone identifies the
            // last result.
            q.exec(QStringLiteral("SELECT esperado, tecleado, veces FROM teclas WHERE tecleado <> esperado AND "
                                  "resultado = (SELECT max(id) FROM resultados) ORDER BY esperado, tecleado"));
        }
        // Characters are stored as UTF-16 code numbers: a row 97, 115, 1 becomes "a>s×1". Sorting
        // by number gives the order the expected lists must follow. If the connection or the query
        // failed there are no rows and the list is empty, which the callers notice because they
        // expect at least one slip.
        while (q.next())
            fallos << QStringLiteral("%1>%2×%3")
                          .arg(QChar(char16_t(q.value(0).toInt())))
                          .arg(QChar(char16_t(q.value(1).toInt())))
                          .arg(q.value(2).toInt());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mirar"));
    return fallos;
}

// Types the whole speed test, 100 ms a character with the clock ticking;
// the first character is an "x" instead of what the text asks.
void TeclearPrueba(frmPruebas& v, EscritorioFalso& e) {
    // The engine is asked again on each pass for its position and line, so the key goes to the box
    // of the line being typed even when the text has moved on to the next one.
    while (!v.pruebaterminada) {
        const QChar esperado = v.Motor().Texto().at(v.Motor().Posicion());
        teclado::Escribir(v.txtComposicion[v.Motor().Linea()], QString(v.Motor().Posicion() == 0 ? u'x' : esperado));
        e.Avanzar(100ms);
        // The last character ends the test, and the clock must not tick again once it is over.
        if (!v.pruebaterminada) v.Tick();
    }
}

// What a run of two exercises leaves behind: the bytes of the two student files, the messages
// shown and the final place in the course. Two runs can then be compared field by field after
// their benches are gone.
struct Tanda {
    QByteArray lista, ultimo;
    QList<EscritorioFalso::MensajeVisto> mensajes;
    int nivel = 0, ejercicio = 0;
};

}  // namespace

// Test slots build their own bench, so no student, history or registered handler passes from one
// test to another. A failed QCOMPARE inside a window handler is recorded but returns only from
// that handler; the test itself goes on.
class tst_historial_ventanas : public QObject {
    Q_OBJECT
private slots:
    // A course exercise typed with known mistakes, through the real keys.
    void ejercicioDelCursoConSusFallos() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1");
        Entrar(b, 1, "clave1");
        b.escritorio.AlAbrir<frmResultados>([](frmResultados& r) { r.cmdAceptar->click(); });
        const QString linea = b.sesion.cadena;
        // The slips below are given by position, so this pins the text they rely on: a at 0, s at
        // 1 and d at 2.
        QCOMPARE(linea.left(6), "asdfgf");
        // a→s, then d→f, and a capital S for s (two keystrokes, one slip).
        TeclearEjercicio(b, 150, {{0, u's'}, {2, u'f'}, {1, u'S'}});
        const QList<ResultadoHistorial> r = b.Resultados(1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(int(r[0].Modo), int(ModoResultado::EjercicioCurso));
        QCOMPARE(r[0].Nivel, 1);
        QCOMPARE(r[0].Ejercicio, 1);
        QCOMPARE(r[0].Prueba, 0);
        QCOMPARE(r[0].Fecha, QDateTime(QDate(2026, 12, 16), QTime(11, 30)));
        QCOMPARE(r[0].Segundos, 150);
        // Three slips give four errors: the two wrong small letters weigh one each and the capital
        // S two, one for each of its keystrokes. The table of keys, checked below, still holds it
        // as a single slip.
        QCOMPARE(r[0].Errores, 4);
        // Nine lines of 56 keystrokes, Return included, make 504, and the capital S adds one more
        // for Shift: 505.
        QCOMPARE(r[0].Pulsaciones, 9 * 56 + 1);
        QCOMPARE(r[0].Superado, true);
        QCOMPARE(FallosDelUltimo(b.ctx.carpeta), (QStringList{"a>s×1", "d>f×1", "s>S×1"}));
        const auto teclas = b.historial.Teclas(1, b.FichaDe(1));
        QCOMPARE(teclas->value(u'a').Errores, 1);
        // Attempts count the times the key was asked for, right or wrong, so the slip on the first
        // a is still among them.
        QCOMPARE(teclas->value(u'a').Intentos, 9 * linea.count(u'a'));
        // The course went on as always.
        QCOMPARE(b.sesion.ejercicio, 2);
        // Both the running session and the saved file must have moved to exercise 2.
        QCOMPARE(b.FichaDe(1).Ejercicio(), 2);
    }

    // Each practice window, as the student uses it from the list: the result
    // of the exercise holds what the examiner graded and the one slip typed,
    // and the student file is not moved on.
    void practicasPorSusVentanas_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("ejercicio");
        // Ana is at level 4, exercise 2, and practises exercise 3, so the row shows that the
        // history records the exercise practised and not her place in the course. The other two
        // kinds have no place in the course and store zeros.
        QTest::newRow("otro ejercicio") << int(ModoResultado::Practica) << 4 << 3;
        QTest::newRow("complementario") << int(ModoResultado::Complementario) << 0 << 0;
        QTest::newRow("personalizado") << int(ModoResultado::Personalizado) << 0 << 0;
    }
    void practicasPorSusVentanas() {
        QFETCH(int, modo);
        QFETCH(int, nivel);
        QFETCH(int, ejercicio);
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 4, 2);
        const QByteArray lista = b.Leer("Lista.rnd");
        // Handlers for the three practice windows are registered in every row, although each row
        // opens just one of them, the one whose button the list handler picks from the mode.
        b.escritorio.AlAbrir<frmOtro>([](frmOtro& o) {
            QTest::mouseClick(o.lblEjercicio[3], Qt::LeftButton);
            QTest::mouseClick(o.cmdAceptar, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmModelos>([](frmModelos& m) {
            ClicFila(m.lstModelo[1], 0);
            QTest::mouseClick(m.cmdCopiar, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmPersonal>([](frmPersonal& w) {
            Teclear(w.txtPersonal, QStringLiteral("una linea nuestra para ver que queda en el historial ya"));
            QTest::mouseClick(w.cmdCopiar, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmLista>([modo](frmLista& l) {
            ClicFila(l.lstLista, 1);
            Teclear(l.txtContrasenaL, "clave1");
            QPushButton* icono = modo == int(ModoResultado::Practica)         ? l.cmdOtro
                                 : modo == int(ModoResultado::Complementario) ? l.cmdComplementario
                                                                              : l.cmdPersonal;
            QTest::mouseClick(icono, Qt::LeftButton);
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        // Filled in by the handler below while the results window is open. The session's counters
        // are read before Aceptar is clicked, because closing the window lets the session leave
        // the exercise.
        Calificacion nota;
        int pulsaciones = 0, errores = 0;
        b.escritorio.AlAbrir<frmResultados>([&](frmResultados& r) {
            nota = r.Resultado();
            pulsaciones = b.sesion.pulsatotal;
            errores = b.sesion.errores;
            r.cmdAceptar->click();
        });
        const QChar primera = b.sesion.cadena.at(0);
        // The slip typed is an x in first place; if the line began with x it would be no slip, and
        // the check on the stored slips would mean nothing.
        QVERIFY(primera != u'x');
        TeclearEjercicio(b, 200, {{0, u'x'}});

        const QList<ResultadoHistorial> r = b.Resultados(1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(int(r[0].Modo), modo);
        QCOMPARE(r[0].Nivel, nivel);
        QCOMPARE(r[0].Ejercicio, ejercicio);
        QCOMPARE(r[0].Prueba, 0);
        QCOMPARE(r[0].Fecha, QDateTime(QDate(2026, 12, 16), QTime(11, 30)));
        // Guards the comparisons that follow: without it, two counters left at zero would agree.
        QVERIFY(pulsaciones > 9 * 50);
        QCOMPARE(r[0].Pulsaciones, pulsaciones);
        QCOMPARE(r[0].Errores, errores);
        QCOMPARE(r[0].Segundos, 200);
        QCOMPARE(r[0].Ppm, nota.ppm);
        QCOMPARE(r[0].PorcenError, nota.porcenError);
        QCOMPARE(r[0].Superado, nota.superado);
        QCOMPARE(FallosDelUltimo(b.ctx.carpeta), QStringList{QStringLiteral("%1>x×1").arg(primera)});
        // Practice must leave the student file as it was, byte for byte.
        QCOMPARE(b.Leer("Lista.rnd"), lista);
    }

    // The speed tests, course and practice, through the speed-test window
    // opened from the list, typed with one slip at the start.
    void pruebasPorSuVentana_data() {
        QTest::addColumn<bool>("practica");
        QTest::addColumn<int>("prueba");
        // The student stands at speed test 5 and practises number 2, so a mix-up between the test
        // practised and the test due would show.
        QTest::newRow("prueba del curso") << false << 5;
        QTest::newRow("prueba de práctica") << true << 2;
    }
    void pruebasPorSuVentana() {
        QFETCH(bool, practica);
        QFETCH(int, prueba);
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 30, 3, 5);
        b.escritorio.AlAbrir<frmRequisitos>([](frmRequisitos& r) { r.cmdAceptar->click(); });
        b.escritorio.AlAbrir<frmOtraPrueba>([](frmOtraPrueba& o) {
            QTest::mouseClick(o.cmdNumPrueba[2], Qt::LeftButton);
            o.cmdAceptar->click();
        });
        Calificacion nota;
        // Registered before the speed-test window's handler runs, since the grade window opens
        // from inside it as soon as the last character is typed.
        b.escritorio.AlAbrir<frmResulPruebas>([&](frmResulPruebas& r) {
            nota = r.Resultado();
            r.cmdAceptar->click();
        });
        int pulsaciones = 0, errores = 0;
        QChar primera;
        b.escritorio.AlAbrir<frmPruebas>([&](frmPruebas& v) {
            QCOMPARE(v.PracticaVisible(), practica);
            primera = v.Motor().Texto().at(0);
            TeclearPrueba(v, b.escritorio);
            // Read after the typing has ended but before the window closes, while its counters
            // still exist.
            pulsaciones = v.pulsatotalP;
            errores = v.erroresP;
            b.escritorio.Cerrar(v);
        });
        b.escritorio.AlAbrir<frmLista>([practica](frmLista& l) {
            ClicFila(l.lstLista, 1);
            Teclear(l.txtContrasenaL, "clave1");
            QTest::mouseClick(practica ? l.cmdVelocidad : l.cmdEmpezar, Qt::LeftButton);
        });
        // The list, the speed test and the grade window all open and close inside this call, so
        // when it returns the result is already stored. Course exercises differ: there the list
        // closes first and the typing comes afterwards in the main window.
        b.principal.sstFichas->setCurrentIndex(1);

        const QList<ResultadoHistorial> r = b.Resultados(1);
        QCOMPARE(r.size(), 1);
        QCOMPARE(int(r[0].Modo), int(practica ? ModoResultado::PruebaPractica : ModoResultado::PruebaCurso));
        QCOMPARE(r[0].Prueba, prueba);
        // Level and exercise are zero although her file says level 30, exercise 3: a speed test is
        // identified by its number alone.
        QCOMPARE(r[0].Nivel, 0);
        QCOMPARE(r[0].Ejercicio, 0);
        QVERIFY(pulsaciones > 1000);
        QCOMPARE(r[0].Pulsaciones, pulsaciones);
        QCOMPARE(r[0].Errores, errores);
        QCOMPARE(r[0].Segundos, nota.segundosTotales);
        // At 100 ms a character, a text of 1,200 characters takes 120 s, so a time under 100 s
        // would mean that the clock had not run with the typing.
        QVERIFY(r[0].Segundos > 100);
        QCOMPARE(r[0].Ppm, nota.ppm);
        QCOMPARE(r[0].PorcenError, nota.porcenError);
        QVERIFY(nota.superado);
        QCOMPARE(r[0].Superado, true);
        QCOMPARE(FallosDelUltimo(b.ctx.carpeta), QStringList{QStringLiteral("%1>x×1").arg(primera)});
        // Only a passed course test moves the student on.
        QCOMPARE(b.FichaDe(1).Prueba(), practica ? 5 : 6);
    }

    // Deleting student 2 of 3 through the card keeps student 3's history
    // with student 3, who is now record 2.
    void borrarDesdeLaFicha() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1");
        b.Alta("Luis", "Gil", "clave2");
        b.Alta("Eva", "Sanz", "clave3");
        for (int n = 1; n <= 3; ++n) {
            ResultadoHistorial r;
            // Speeds 101, 102 and 103 mark whose result is whose once the records are renumbered.
            r.Ppm = 100 + n;
            QVERIFY(b.historial.Anotar(n, b.FichaDe(n), r).Correcto());
        }
        b.escritorio.AlAbrir<frmLista>([](frmLista& l) {
            ClicFila(l.lstLista, 2);
            Teclear(l.txtContrasenaL, "clave2");
            QTest::mouseClick(l.cmdFicha, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmFicha>([&](frmFicha& f) {
            // The reply given to the card's question, so that the deletion goes ahead with nobody
            // at the screen.
            b.escritorio.respuestas = {true};
            QTest::mouseClick(f.cmdBorrar, Qt::LeftButton);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(*b.Archivo().LeerUltimo(), 2);
        QCOMPARE(FichaAlumno::SinBlancos(b.FichaDe(2).FNombre), "Eva");
        QCOMPARE(b.Resultados(2).size(), 1);
        // Eva was record 3 and her 103 has to follow her to record 2; a 102 here would mean she
        // had inherited the deleted student's results.
        QCOMPARE(b.Resultados(2)[0].Ppm, 103);
        QCOMPARE(b.Resultados(1)[0].Ppm, 101);
        const auto resumen = b.historial.Resumenes(*b.Archivo().LeerFichas());
        // Two summaries, not three: nothing of the deleted student remains. With a single result,
        // Eva's median is that result, 103.
        QCOMPARE(resumen->size(), 2);
        QCOMPARE(resumen->value(2).MedianaPpm, 103.0);
    }

    // Changing the name on the card must not cut a student off from earlier results. The last
    // lookup is made with the edited card, which already says Anabel, and still has to find the
    // result stored under Ana.
    void editarLaFichaConservaElHistorial() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1");
        QVERIFY(b.historial.Anotar(1, b.FichaDe(1), ResultadoHistorial{}).Correcto());
        b.escritorio.AlAbrir<frmLista>([](frmLista& l) {
            Teclear(l.txtContrasenaL, "clave1");
            QTest::mouseClick(l.cmdFicha, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmFicha>([](frmFicha& f) {
            f.txtNombre->clear();
            Teclear(f.txtNombre, "Anabel");
            QTest::mouseClick(f.cmdGuardar, Qt::LeftButton);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QCOMPARE(FichaAlumno::SinBlancos(b.FichaDe(1).FNombre), "Anabel");
        QCOMPARE(b.Resultados(1).size(), 1);
    }

    // A wrong password shows one message and leaves the progress window unopened. The handler
    // closes the list itself, because the change of tab does not return while the list is open.
    void misProgresosPideLaContrasena() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1");
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            Teclear(l.txtContrasenaL, "mala");
            QTest::mouseClick(l.cmdProgresos, Qt::LeftButton);
            b.escritorio.Cerrar(l);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QVERIFY(!b.escritorio.modales.contains("frmProgresos"));
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].titulo, "Acceso denegado");
    }

    // The chart holds the course's results only; the keyboard the error
    // rate of each key, told on hover.
    void misProgresos() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 3, 1);
        b.Alta("Luis", "Gil", "clave2");
        const FichaAlumno ana = b.FichaDe(1);
        for (int i = 0; i < 5; ++i) {
            ResultadoHistorial r;
            // The third result is a practice one. The chart leaves it out, so its speeds are 100,
            // 110, 130 and 140 and the third point is (3, 130), but the keyboard still counts its
            // keystrokes.
            r.Modo = i == 2 ? ModoResultado::Practica : ModoResultado::EjercicioCurso;
            r.Ppm = 100 + 10 * i;
            r.PorcenError = i;
            // Two of 30 go wrong in each of five results: 10 errors in 150 attempts, which is 6.67
            // % and is shown as 6,7 %.
            for (int k = 0; k < 30; ++k) r.Teclas.Anotar(u'ñ', k < 2 ? u'l' : u'ñ');
            // An á typed as a plain a counts against two keys, the A and the accent. Over five
            // results A collects 5 × (60 + 1) = 305 attempts and 5 errors, and the accent key the
            // same 5 errors.
            r.Teclas.Anotar(u'á', u'a');
            for (int k = 0; k < 60; ++k) r.Teclas.Anotar(u'a', u'a');
            QVERIFY(b.historial.Anotar(1, ana, r).Correcto());
        }
        // A result of another student, which must not appear in Ana's counts.
        QVERIFY(b.historial.Anotar(2, b.FichaDe(2), ResultadoHistorial{}).Correcto());
        // The checks live in the handler, so a window that failed to open would let the test pass
        // unnoticed; this flag catches that.
        bool visto = false;
        b.escritorio.AlAbrir<frmProgresos>([&](frmProgresos& v) {
            visto = true;
            QCOMPARE(v.lblAlumno->text(), "Progresos de Ana Ruiz");
            QCOMPARE(v.serVelocidad->count(), 4);
            QCOMPARE(v.serVelocidad->at(2), QPointF(3, 130));
            QCOMPARE(v.serPrecision->at(3), QPointF(4, 96));
            QCOMPARE(v.picTeclado->Tecla("Ñ").Intentos, 150);
            QCOMPARE(v.picTeclado->Tecla("Ñ").Errores, 10);
            QCOMPARE(v.picTeclado->Tecla("A").Errores, 5);
            QCOMPARE(v.picTeclado->Tecla("A").Intentos, 305);
            QCOMPARE(v.picTeclado->Tecla("´").Errores, 5);  // the accent's dead key
            QCOMPARE(v.picTeclado->Tecla("Q").Intentos, 0);
            v.show();
            v.picTeclado->resize(544, 200);
            QString ayuda;
            // Scans across the row in steps of 4 pixels until the Ñ answers, so the test does not
            // depend on the key's exact place.
            for (int x = 0; x < 544 && ayuda.isEmpty(); x += 4)
                if (v.picTeclado->TextoEn(QPointF(x, 100)).startsWith("Tecla Ñ")) ayuda = v.picTeclado->TextoEn(QPointF(x, 100));
            QCOMPARE(ayuda, "Tecla Ñ: 10 errores de 150 pulsaciones (6,7 %)");
            QVERIFY(v.lblDebiles->text().contains(QStringLiteral("ñ")));
            QTest::mouseClick(v.cmdCerrar, Qt::LeftButton);
        });
        b.escritorio.AlAbrir<frmLista>([](frmLista& l) {
            Teclear(l.txtContrasenaL, "clave1");
            QTest::mouseClick(l.cmdProgresos, Qt::LeftButton);
            // The list is still open when the progress window closes, and has to be cancelled for
            // the change of tab to return.
            l.cmdCancelar->click();
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QVERIFY(visto);
    }

    // A long history is drawn as averages of neighbouring results, from the
    // first to the last, and the title still counts every result.
    void muchosResultadosPromediados() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 3, 1);
        const int n = 3 * frmProgresos::kPuntosMaximos;  // three results a point
        for (int i = 0; i < n; ++i) {
            ResultadoHistorial r;
            // Each group of three averages (100 + 102 + 104) / 3 = 102, so a point at any other
            // height would show that results were grouped wrongly or dropped.
            r.Ppm = 100 + 2 * (i % 3);  // 100, 102, 104, ...
            r.PorcenError = i < n / 2 ? 4 : 1;
            QVERIFY(b.historial.Anotar(1, b.FichaDe(1), r).Correcto());
        }
        frmProgresos v(b.ctx, nullptr, 1, b.FichaDe(1));
        QCOMPARE(v.serVelocidad->count(), frmProgresos::kPuntosMaximos);
        // A point lies at the average position of its results: 1, 2 and 3 give 2, and the last
        // three, n - 2, n - 1 and n, give n - 1.
        QCOMPARE(v.serVelocidad->at(0).x(), 2.0);
        QCOMPARE(v.serVelocidad->at(frmProgresos::kPuntosMaximos - 1).x(), n - 1.0);
        for (const QPointF& p : v.serVelocidad->points()) QCOMPARE(p.y(), 102.0);
        // Precision is 100 minus the error rate: 96 for the first half and 99 for the second. Only
        // the end points are checked, so it does not matter in which group the change falls.
        QCOMPARE(v.serPrecision->at(0).y(), 96.0);
        QCOMPARE(v.serPrecision->at(frmProgresos::kPuntosMaximos - 1).y(), 99.0);
        QVERIFY(v.chtProgresos->chart()->title().startsWith(QString::number(n) + " resultados del curso"));
    }

    // A first result is seen: a dot inside both axes, whose labels are whole
    // numbers (no "1 1 1 2" under one result), a fast typist's speed included.
    void primerResultado_data() {
        QTest::addColumn<int>("ppm");
        QTest::newRow("beginner") << 45;
        QTest::newRow("very fast") << 3780;
    }
    void primerResultado() {
        QFETCH(int, ppm);
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 1, 1);
        ResultadoHistorial r;
        r.Ppm = ppm;
        QVERIFY(b.historial.Anotar(1, b.FichaDe(1), r).Correcto());
        frmProgresos v(b.ctx, nullptr, 1, b.FichaDe(1));
        QCOMPARE(v.serVelocidad->count(), 1);
        QVERIFY(v.serVelocidad->pointsVisible() && v.serPrecision->pointsVisible());
        const auto ejes = v.chtProgresos->chart()->axes();
        for (int e = 0; e < 3; ++e) {
            auto* eje = static_cast<QValueAxis*>(ejes[e]);
            // The axes are taken in the order of result number, speed and precision. The default
            // result has no errors, so its precision is 100, and the strict comparison below
            // requires the axis to reach beyond 100 for the dot to be seen whole.
            const double valor = e == 0 ? 1.0 : e == 1 ? double(ppm) : 100.0;
            QVERIFY2(eje->min() < valor && valor < eje->max(), qPrintable(QString::number(e)));
            QCOMPARE(eje->tickType(), QValueAxis::TicksDynamic);
            QCOMPARE(eje->tickInterval(), std::round(eje->tickInterval()));
            // At most ten steps between labels, with half a step of slack; at 3780 a fixed small
            // step would crowd the axis.
            QVERIFY((eje->max() - eje->min()) / eje->tickInterval() <= 10.5);
        }
    }

    // A history that cannot be read is said to be unread, not shown as an
    // empty one: the chart's title and the weak keys say so.
    void misProgresosIlegibles() {
        if (EnServidor()) QSKIP("about the working folder's file");
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 1, 1);
        QFile archivo(b.ctx.carpeta + "/Historial.db");
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // Bytes that cannot be taken for a SQLite database, replacing whatever the file held.
        archivo.write(QByteArray(4096, 'x'));
        archivo.close();
        frmProgresos v(b.ctx, nullptr, 1, b.FichaDe(1));
        QCOMPARE(v.chtProgresos->chart()->title(), "No se ha podido leer tu historial de resultados.");
        QVERIFY2(v.lblDebiles->text().startsWith("No se pueden mostrar tus teclas más débiles"),
                 qPrintable(v.lblDebiles->text()));
        // The chart and the weak keys both report the failure in their own place, but only one
        // message interrupts the student.
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QVERIFY2(b.escritorio.mensajes[0].texto.contains("dañado") &&
                     b.escritorio.mensajes[0].texto.endsWith(" Avisa a tu profesor o profesora."),
                 qPrintable(b.escritorio.mensajes[0].texto));
    }

    // The weak-key button hands its line to the list as a custom exercise:
    // graded and kept in the history, the course left where it was.
    void practicaDeTeclasDebiles() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 3, 2);
        ResultadoHistorial previo;
        // Twelve of forty v's typed as b, an error rate of 30 %, make v the one weak key on
        // record.
        for (int k = 0; k < 40; ++k) previo.Teclas.Anotar(u'v', k < 12 ? u'b' : u'v');
        QVERIFY(b.historial.Anotar(1, b.FichaDe(1), previo).Correcto());
        const QByteArray lista = b.Leer("Lista.rnd");
        QString linea;
        b.escritorio.AlAbrir<frmProgresos>([](frmProgresos& v) { QTest::mouseClick(v.cmdDebiles, Qt::LeftButton); });
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            Teclear(l.txtContrasenaL, "clave1");
            QTest::mouseClick(l.cmdProgresos, Qt::LeftButton);
            // Back in the list, the exercise is prepared but not started: a notice is shown, the
            // level reads P and the progress button is gone. EMPEZAR then starts it.
            QVERIFY(!l.lblMensaje->isHidden());
            QCOMPARE(l.lblNivelL->text(), "P");
            QVERIFY(l.cmdProgresos->isHidden());
            QTest::mouseClick(l.cmdEmpezar, Qt::LeftButton);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QVERIFY(b.sesion.personal);
        linea = b.sesion.cadena;
        // The built line has to fill a model line, 55 characters before Return, repeat the weak
        // key at least three times and ask only for keys taught up to level 3, her own level.
        QCOMPARE(linea.size(), 55);
        QVERIFY2(linea.count(u'v') >= 3, qPrintable(linea));
        for (QChar c : linea) QVERIFY(TeclasDebiles::TeclasEnsenadas(3).contains(c));
        b.escritorio.AlAbrir<frmResultados>([](frmResultados& r) {
            QVERIFY(!r.Label13->isHidden());
            r.cmdAceptar->click();
        });
        TeclearEjercicio(b, 120);
        const auto r = b.Resultados(1);
        // Results come back oldest first, so r[0] is the one stored by hand and r[1] the practice
        // just typed.
        QCOMPARE(r.size(), 2);
        QCOMPARE(int(r[1].Modo), int(ModoResultado::Personalizado));
        QVERIFY2(r[1].Superado, qPrintable(QStringLiteral("%1 pulsaciones, %2 errores, %3 s, «%4»")
                                                .arg(r[1].Pulsaciones).arg(r[1].Errores).arg(r[1].Segundos).arg(linea)));
        QCOMPARE(b.Leer("Lista.rnd"), lista);
        // The custom mode must end with its exercise, or the next one would be taken for practice
        // too.
        QVERIFY(!b.sesion.personal);
    }

    void resumenDeLaClase() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 5, 2);
        b.Alta("Luis", "Gil", "clave2", 30, 3, 4);
        // The middle one of 100, 110 and 120 is 110, shown as the speed; two per cent of errors
        // gives the precision of 98. Ana has no results, so her speed cell stays empty.
        for (int ppm : {100, 120, 110}) {
            ResultadoHistorial r;
            r.Ppm = ppm;
            r.PorcenError = 2;
            QVERIFY(b.historial.Anotar(2, b.FichaDe(2), r).Correcto());
        }
        QTemporaryDir destino;
        b.escritorio.archivoParaGuardar = destino.filePath("clase.csv");
        QList<FilaResumen> filas;
        b.escritorio.AlAbrir<frmResumenClase>([&](frmResumenClase& v) {
            // Kept outside the handler, because the exported file is compared with these rows
            // after the window has closed.
            filas = v.Filas();
            QCOMPARE(v.grdResumen->rowCount(), 2);
            QCOMPARE(v.grdResumen->item(0, 1)->text(), "Ana Ruiz");
            QCOMPARE(v.grdResumen->item(0, 2)->text(), "5");
            QCOMPARE(v.grdResumen->item(0, 6)->text(), "");
            // The stage in words across the level and exercise columns, whole.
            QCOMPARE(v.grdResumen->item(1, 2)->text(), "Pruebas de velocidad");
            QCOMPARE(v.grdResumen->columnSpan(1, 2), 2);
            QCOMPARE(v.grdResumen->columnSpan(0, 2), 1);
            QCOMPARE(v.grdResumen->item(1, 4)->text(), "3");
            QCOMPARE(v.grdResumen->item(1, 5)->text(), "16-12-2026 11:30");
            QCOMPARE(v.grdResumen->item(1, 6)->text(), "110");
            QCOMPARE(v.grdResumen->item(1, 7)->text(), "98");
            v.show();  // every column in sight, the names not cut
            // The columns add up to exactly the visible width, so there is neither a horizontal
            // scroll bar nor an empty strip.
            QCOMPARE(v.grdResumen->horizontalHeader()->length(), v.grdResumen->viewport()->width());
            QVERIFY(v.grdResumen->columnWidth(1) >= 180);
            const int etapa = v.grdResumen->fontMetrics().horizontalAdvance("Pruebas de velocidad");
            // The 8 pixels leave room for the cell's margins around the text that spans both
            // columns.
            QVERIFY2(etapa + 8 <= v.grdResumen->columnWidth(2) + v.grdResumen->columnWidth(3), qPrintable(QString::number(etapa)));
            QTest::mouseClick(v.cmdExportar, Qt::LeftButton);
            QTest::mouseClick(v.cmdImprimir, Qt::LeftButton);
            b.escritorio.Cerrar(v);
        });
        // The teacher's password is set first, because the list's summary button asks for it
        // before opening the window.
        QVERIFY(ClaveProfesor(b.ctx.carpeta).Poner("profe").Correcto());
        b.escritorio.AlAbrir<frmClaveProfesor>([](frmClaveProfesor& d) {
            QTest::keyClicks(d.txtClave, "profe");
            QTest::keyClick(d.txtClave, Qt::Key_Return);
        });
        b.escritorio.AlAbrir<frmLista>([](frmLista& l) {
            QTest::mouseClick(l.cmdResumen, Qt::LeftButton);  // after the teacher's password
            l.cmdCancelar->click();
        });
        b.principal.sstFichas->setCurrentIndex(1);
        QFile csv(destino.filePath("clase.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll(), ResumenClase::Csv(filas));
        QCOMPARE(b.escritorio.documentos.size(), 1);
        QVERIFY(b.escritorio.documentos[0].contains("<td>Luis Gil</td>"));
        QVERIFY(b.escritorio.documentos[0].contains("<td colspan=\"2\">Pruebas de velocidad</td>"));
        QVERIFY(!b.escritorio.documentos[0].contains("1-2-2026"));  // nothing of the card but the name
    }

    // On a school's server the overview shows another classroom: its own
    // student file, its own results.
    void resumenDeOtraAula() {
        if (!EnServidor()) QSKIP("needs the server: run through postgres.sh");
        // Two benches have two folders and so two classrooms on the same server. Different levels
        // and speeds, 7 and 150 against 5 and 90, show which classroom is on screen.
        BancoHistorial otra;
        otra.Alta("Eva", "Sanz", "clave3", 7, 1);
        ResultadoHistorial r;
        r.Ppm = 150;
        QVERIFY(otra.historial.Anotar(1, otra.FichaDe(1), r).Correcto());
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 5, 2);
        r.Ppm = 90;
        QVERIFY(b.historial.Anotar(1, b.FichaDe(1), r).Correcto());
        frmResumenClase v(b.ctx, nullptr);
        QVERIFY(v.cboAula);
        QCOMPARE(v.cboAula->currentText(), b.historial.Aula());
        QCOMPARE(v.grdResumen->item(0, 1)->text(), "Ana Ruiz");
        const int indice = v.cboAula->findText(otra.historial.Aula());
        QVERIFY(indice >= 0);
        v.cboAula->setCurrentIndex(indice);
        // Qt emits activated only when a user chooses an entry, not when the index is set in code,
        // so the signal is sent by hand after the new entry is current.
        emit v.cboAula->activated(indice);
        QCOMPARE(v.grdResumen->rowCount(), 1);
        QCOMPARE(v.grdResumen->item(0, 1)->text(), "Eva Sanz");
        QCOMPARE(v.grdResumen->item(0, 2)->text(), "7");
        QCOMPARE(v.grdResumen->item(0, 6)->text(), "150");
    }

    // Tab and Shift+Tab leave the overview's table and reach its buttons;
    // the arrows move within it.
    void resumenTabulador() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 5, 2);
        b.Alta("Luis", "Gil", "clave2", 30, 3, 4);
        frmResumenClase v(b.ctx, nullptr);
        v.show();
        v.activateWindow();
        // Widgets report focus only in the active window, so the checks below would fail if the
        // keys were sent earlier.
        QVERIFY(QTest::qWaitForWindowActive(&v));
        v.grdResumen->setFocus(Qt::TabFocusReason);
        v.grdResumen->setCurrentCell(0, 1);
        QTest::keyClick(v.grdResumen, Qt::Key_Down);
        QCOMPARE(v.grdResumen->currentRow(), 1);
        QVERIFY(v.grdResumen->hasFocus());
        QTest::keyClick(v.grdResumen, Qt::Key_Tab);
        QVERIFY2(v.cmdExportar->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
        QTest::keyClick(v.cmdExportar, Qt::Key_Tab);
        QVERIFY(v.cmdImprimir->hasFocus());
        QTest::keyClick(v.cmdImprimir, Qt::Key_Backtab);
        QTest::keyClick(v.cmdExportar, Qt::Key_Backtab);
        QVERIFY(v.grdResumen->hasFocus());
        QTest::keyClick(v.grdResumen, Qt::Key_Backtab);
        QVERIFY(!v.grdResumen->hasFocus());
    }

    // The overview reaches a real PDF printer as text, every student on it.
    void resumenImpreso() {
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1", 5, 2);
        b.Alta("Luis", "Gil", "clave2", 30, 3, 4);
        frmResumenClase v(b.ctx, nullptr);
        QVERIFY(v.Cargado());
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(b.Ruta("clase.pdf"));
        QVERIFY(EscritorioQt::PintarDocumento(impresora, v.Html()));
        const QByteArray bytes = b.Leer("clase.pdf");
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Type /Page"));
        // An image object in the PDF would mean that the page had been painted as a picture
        // instead of as text.
        QVERIFY2(!bytes.contains("/Subtype /Image"), "the overview was printed as a picture");
        // A file the printer cannot write is a failure, not a printed page.
        QPrinter imposible(QPrinter::HighResolution);
        imposible.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the printer cannot create its file and the failure has to
        // come back as false.
        imposible.setOutputFileName(b.Ruta("no/existe/clase.pdf"));
        QVERIFY(!EscritorioQt::PintarDocumento(imposible, v.Html()));
    }

    // A history that cannot be written: said once, and the course and the
    // student file go on exactly as without it.
    void historialInservible_data() {
        QTest::addColumn<QString>("estado");
        // The state does two jobs: DosEjercicios uses it to choose the trouble to set up, and the
        // warning's text must contain the same words.
        QTest::newRow("bloqueado") << "bloqueado";
        QTest::newRow("dañado") << "dañado";
        QTest::newRow("servidor caído") << "no se puede conectar";
    }
    void historialInservible() {
        QFETCH(QString, estado);
        // The unreachable server makes sense only on the server back end, and the locked and
        // damaged files only on the other, so each back end skips the rows that are not its own.
        if (EnServidor() != (estado == "no se puede conectar")) QSKIP("for the other back end");
        // A healthy run gives the bytes to compare with, and must itself show no message.
        const Tanda sana = DosEjercicios(QString());
        QVERIFY(sana.mensajes.isEmpty());
        const Tanda mala = DosEjercicios(estado);
        QCOMPARE(mala.lista, sana.lista);
        QCOMPARE(mala.ultimo, sana.ultimo);
        QCOMPARE(mala.nivel, 1);
        // Two passed exercises take her from 1 to 3, the same as with a working history. Both
        // results fail to be stored, yet only one warning appears.
        QCOMPARE(mala.ejercicio, 3);
        QCOMPARE(mala.mensajes.size(), 1);
        QCOMPARE(mala.mensajes[0].icono, Icono::Advertencia);
        QCOMPARE(mala.mensajes[0].titulo, "Historial de resultados");
        QVERIFY2(mala.mensajes[0].texto.contains(estado), qPrintable(mala.mensajes[0].texto));
    }

    // Results that could be kept neither in the history nor in the queue
    // file are told at the end of the run, naming that file.
    void perdidosAlCerrar_data() {
        QTest::addColumn<int>("resultados");
        QTest::addColumn<QString>("comienzo");
        // The count selects the wording: one result is written out in words, several begin with
        // the number.
        QTest::newRow("uno") << 1 << "Un resultado no";
        QTest::newRow("tres") << 3 << "3 resultados no";
    }
    void perdidosAlCerrar() {
        if (EnServidor()) QSKIP("about the working folder's SQLite file");
        QFETCH(int, resultados);
        QFETCH(QString, comienzo);
        BancoHistorial b;
        b.Alta("Ana", "Ruiz", "clave1");
        // Both ways of keeping a result are blocked: the history file is not a database, and
        // "cuenta" is a plain file where the queue would need a folder.
        b.Escribir("Historial.db", QByteArray("no es un historial"));
        b.Escribir("cuenta", QByteArray("no es una carpeta"));
        const QString cola = b.Ruta("cuenta/pendientes.json");  // can never be written
        (void)b.historial.UsarCola(cola);
        ResultadoHistorial r;
        r.Nivel = r.Ejercicio = 1;
        for (int i = 0; i < resultados; ++i)
            QCOMPARE(b.historial.Entregar(1, b.FichaDe(1), r).estado, Historial::Entrega::SoloEnMemoria);
        AvisoHistorial::Despedir(b.ctx);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        const QString texto = b.escritorio.mensajes[0].texto;
        QVERIFY2(texto.startsWith(comienzo) && texto.contains(QDir::toNativeSeparators(cola)), qPrintable(texto));
    }

private:
    // Ana passes two exercises with the history healthy, locked by another
    // program, or damaged (whose bytes must stay as they were).
    static Tanda DosEjercicios(const QString& estado) {
        AjustesHistorial ajustes = Destino();
        if (estado == "no se puede conectar") ajustes.puerto = 1;  // nothing listens there
        BancoHistorial b(ajustes);
        b.Alta("Ana", "Ruiz", "clave1");
        const QString ruta = b.historial.Ruta();
        QByteArray basura;
        // Holds the second connection only in the locked case, and lets it be dropped before the
        // connection is removed at the end.
        std::optional<QSqlDatabase> otra;
        if (estado == "dañado") {
            // The file starts like a SQLite one but what follows is junk. A copy is kept to check
            // later that the program has not touched it.
            basura = QByteArray("SQLite format 3") + QByteArray(4096, '\x7f');
            b.Escribir("Historial.db", basura);
        } else if (estado == "bloqueado") {
            // A short wait, so that each attempt against the lock gives up after 200 ms instead of
            // slowing the test down.
            b.historial.Espera = std::chrono::milliseconds(200);
            // The file and its tables have to exist before the other connection locks them, so the
            // student is registered in the history first.
            if (!b.historial.AltaAlumno(1, b.FichaDe(1)).Correcto()) qFatal("alta");
            otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra"));
            otra->setDatabaseName(ruta);
            otra->open();
            // The lock belongs to the connection and not to this temporary query, so it lasts
            // through both exercises until the ROLLBACK below.
            QSqlQuery(*otra).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        const QByteArray claves = b.Leer("Claves.rnd");
        Entrar(b, 1, "clave1");
        // Registered once, it accepts the results window of both exercises.
        b.escritorio.AlAbrir<frmResultados>([](frmResultados& r) { r.cmdAceptar->click(); });
        TeclearEjercicio(b, 100);
        b.TerminarMensaje();
        TeclearEjercicio(b, 100);
        Tanda t{b.Leer("Lista.rnd"), b.Leer("Ultimo.dat"), b.escritorio.mensajes, b.sesion.nivel,
                b.sesion.ejercicio};
        // The function returns a value, so a failed check ends the run with qFatal; here, trouble
        // with the history must not alter the password file either.
        if (b.Leer("Claves.rnd") != claves) qFatal("Claves.rnd cambió");
        if (!basura.isEmpty() && b.Leer("Historial.db") != basura) qFatal("el historial dañado cambió");
        if (otra) {
            // The order matters: release the lock, close, drop the handle, and only then remove
            // the connection, which Qt wants free of users.
            QSqlQuery(*otra).exec(QStringLiteral("ROLLBACK"));
            otra->close();
            otra.reset();
            QSqlDatabase::removeDatabase(QStringLiteral("otra"));
        }
        return t;
    }
};

// Supplies main with an application object for the widgets. The class with Q_OBJECT is declared in
// a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(tst_historial_ventanas)
#include "tst_historial_ventanas.moc"
