// The results history: appending one result (commit included), opening
// "Mis progresos" for a student with 10,000 results, opening the class
// overview of 1,000 students with 100 results each (offscreen), and 30
// copies of the program appending at once. Prints the median of several runs
// of each, on the working folder's SQLite file and, when PULSARIA2_HISTORIAL
// names a setting for a PostgreSQL server, on that server too
// (tests/history/postgres.sh starts a throwaway one:
//   tests/history/postgres.sh build/release/bench/bench_historial). With --mostrar, shows both windows filled
// with a small class instead, for looking at them; with --montar CARPETA,
// leaves that class in CARPETA, for the program to open (the students have
// no password until one is given with --nueva-contrasena).

#include "history/Historial.h"
#include "history/frmProgresos.h"
#include "history/frmResumenClase.h"
#include "platform/Contexto.h"
#include "registry/FichaAlumno.h"
#include "tests/support/EscritorioFalso.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// An even number of values gives the mean of the middle two: 1, 2, 3, 10 gives 2.5. The vector
// must not be empty, since the even branch would then index before its start.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A class of made-up students spread over the course; past the names, numbered ones.
FichaAlumno Alumno(int i) {
    static const QStringList nombres = {"Lucía", "Hugo", "Martina", "Mateo", "Sofía", "Leo", "Julia", "Daniel",
                                        "Paula", "Álvaro", "Valeria", "Pablo"};
    static const QStringList apellidos = {"García Pérez", "Martín Soler", "López Ibáñez", "Sánchez Gil",
                                          "Romero Vidal", "Navarro Peña", "Torres Ruiz", "Domínguez Mora"};
    // The first 24 students get real-looking names, each first name twice but with a different
    // surname: 1 takes surname index 5 % 8 = 5 and 13 takes 65 % 8 = 1. From 25 on they are
    // "Alumno25 Apellido25".
    const bool nombrado = i <= nombres.size() * 2;
    FichaAlumno f = FichaAlumno::Nueva(
        nombrado ? nombres[(i - 1) % nombres.size()] : QStringLiteral("Alumno%1").arg(i),
        nombrado ? apellidos[(i * 5) % apellidos.size()] : QStringLiteral("Apellido%1").arg(i), {}, {}, {}, {},
        QStringLiteral("1-9-2026"));
    // 7 and 30 share no factor, so any 30 consecutive students cover all 30 levels; student 1 is
    // at level 8 and student 17 at level 30.
    const int nivel = 1 + (i * 7) % 30;
    f.FNivel = FichaAlumno::TextoProgreso(nivel);
    f.FEjercicio = FichaAlumno::TextoProgreso(1 + i % 3);
    // Only students at level 30 get a speed test number; student 17 gets 1 + 17 % 29 = 18 and
    // those at lower levels get 0.
    f.FPrueba = FichaAlumno::TextoProgreso(nivel == 30 ? 1 + i % 29 : 0);
    return f;
}

// Builds a result from its index alone, so every run and every writer stores the same sequence.
// The figures cycle with i; the speed, for instance, goes from 100 to 179.
ResultadoHistorial Ejemplo(int i) {
    ResultadoHistorial r;
    r.Nivel = 1 + i % 30;
    r.Ejercicio = 1 + i % 3;
    r.Pulsaciones = 500;
    r.Errores = i % 20;
    r.Segundos = 200;
    r.Ppm = 100 + i % 80;
    r.PorcenError = i % 7;
    r.Superado = i % 2;
    const QString linea = QStringLiteral("casa mesa luna gato pera lago nube rosa vaso dedo cielo");
    // Nine passes over the 55 characters note 495 keystrokes, close to the 500 declared above. An
    // x is typed where j + k + i is a multiple of 97: for i = 0 that is only the very first c.
    for (int k = 0; k < 9; ++k)
        for (int j = 0; j < linea.size(); ++j) r.Teclas.Anotar(linea[j], (j + k + i) % 97 ? linea[j] : QChar(u'x'));
    return r;
}

// The same class written on the server, made there by SQL in one transaction
// (row by row, two million keystroke rows would take minutes).
bool MontarEnServidor(const QString& carpeta, int alumnos, int resultados, const AjustesHistorial& a) {
    bool bien = false;
    {
        // The inner block makes the connection and its queries go out of scope before
        // removeDatabase, which Qt requires to be called with none of them left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("montar"));
        db.setHostName(a.servidor);
        db.setPort(a.puerto);
        db.setDatabaseName(a.base);
        db.setUserName(a.usuario);
        const auto clave = a.Contrasena();
        if (!clave) return false;
        db.setPassword(*clave);
        // Prints the query's error and returns false, so each failing step can be left with a
        // single return.
        const auto fallo = [&](const QSqlQuery& q) {
            std::fprintf(stderr, "montar: %s\n", qPrintable(q.lastError().text()));
            return false;
        };
        // The steps run in a lambda so that a return from any of them still passes through
        // removeDatabase below.
        bien = [&] {
            if (!db.open() || !db.transaction()) return false;
            QSqlQuery q(db);
            // The class is looked up by the folder's name, so its row must exist already: Montar
            // has a Historial register one student before calling this.
            q.prepare("SELECT clave FROM aulas WHERE nombre = ?");
            q.addBindValue(QDir(carpeta).dirName());
            if (!q.exec() || !q.next()) return fallo(q);
            const qint64 aula = q.value(0).toLongLong();
            // Clears the student registered to create the class, so that the loop below can insert
            // every one from number 1.
            q.prepare("DELETE FROM alumnos WHERE aula = ?");
            q.addBindValue(aula);
            if (!q.exec()) return fallo(q);
            q.prepare("INSERT INTO alumnos(aula, orden, nombre, apellidos, alta) VALUES(?,?,?,?,?)");
            for (int i = 1; i <= alumnos; ++i) {
                const FichaAlumno f = Alumno(i);
                // Values are bound by position, so their order here must follow the column list of
                // the INSERT.
                for (const QVariant& v : {QVariant(aula), QVariant(i), QVariant(FichaAlumno::SinBlancos(f.FNombre)),
                                          QVariant(FichaAlumno::SinBlancos(f.FApellidos)),
                                          QVariant(QStringLiteral("1-9-2026"))})
                    q.addBindValue(v);
                if (!q.exec()) return fallo(q);
            }
            // At least 1, because the statement divides by it; with no results the series from 0
            // to -1 is empty and no row is inserted.
            const int n = std::max(1, resultados);
            // Same sums as the SQLite loop in Montar, so both stores hold comparable classes;
            // change them together. With 100 results, k = 50 of student 1 gives 60 + 60 + 1861 %
            // 25 = 131 for the speed. The rows are inserted by student and k because the last
            // INSERT numbers each student's results by id.
            q.prepare("INSERT INTO resultados(alumno, fecha, modo, nivel, ejercicio, prueba, pulsaciones, errores, "
                      "segundos, ppm, porcen_error, superado) SELECT a.clave, to_char(timestamp '2026-09-01 09:00:00' "
                      "+ k * interval '1 hour', 'YYYY-MM-DD\"T\"HH24:MI:SS'), 1, 1 + k % 30, 1 + k % 3, 0, 500, k % 20, "
                      "200, 60 + 120 * k / ? + (k * 37 + a.orden * 11) % 25, greatest(0, 6 - 5 * k / ? + (k * 13 + "
                      "a.orden) % 4 - 1), 1 FROM alumnos a CROSS JOIN generate_series(0, ? - 1) k WHERE a.aula = ? "
                      "ORDER BY a.orden, k");
            for (const QVariant& v : {QVariant(n), QVariant(n), QVariant(resultados), QVariant(aula)}) q.addBindValue(v);
            if (!q.exec()) return fallo(q);
            // A NULL delimiter makes string_to_array split the text into single characters, giving
            // 19 rows for each result, each key typed correctly 9 times.
            q.prepare("INSERT INTO teclas(resultado, esperado, tecleado, veces) SELECT r.id, ascii(c), ascii(c), 9 "
                      "FROM resultados r JOIN alumnos a ON a.clave = r.alumno CROSS JOIN "
                      "unnest(string_to_array('asdfjklñgh qweruiop', NULL)) c WHERE a.aula = ?");
            q.addBindValue(aula);
            if (!q.exec()) return fallo(q);
            // Adds three weak keys per result, all mistyped as l. row_number minus 1 recovers k
            // from the order of the ids, and the + 1 is there because substr counts from 1 where
            // the C++ string counts from 0.
            q.prepare("INSERT INTO teclas(resultado, esperado, tecleado, veces) SELECT x.id, "
                      "ascii(substr('ñgqpo', (x.orden + d) % 5 + 1, 1)), ascii('l'), (3 - d) * (? - x.k) / "
                      "greatest(1, ? / 4) + d FROM (SELECT r.id, a.orden, row_number() OVER (PARTITION BY r.alumno "
                      "ORDER BY r.id) - 1 AS k FROM resultados r JOIN alumnos a ON a.clave = r.alumno WHERE a.aula = ?) x "
                      "CROSS JOIN generate_series(0, 2) d");
            for (const QVariant& v : {QVariant(resultados), QVariant(resultados), QVariant(aula)}) q.addBindValue(v);
            if (!q.exec()) return fallo(q);
            if (!db.commit()) return false;
            // What autovacuum does on a server in use: the planner knows the tables.
            return q.exec("ANALYZE") || fallo(q);
        }();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("montar"));
    return bien;
}

// Students and results written straight into the files, in one transaction.
bool Montar(const QString& carpeta, int alumnos, int resultados, const AjustesHistorial& ajustes = {}) {
    // Records are appended in order from student 1, so a record's position in Lista.rnd matches
    // the number used for that student in the history.
    QByteArray lista;
    for (int i = 1; i <= alumnos; ++i) lista += Alumno(i).Bytes();
    QFile l(carpeta + "/Lista.rnd"), u(carpeta + "/Ultimo.dat");
    if (!l.open(QIODevice::WriteOnly) || l.write(lista) != lista.size()) return false;
    if (!u.open(QIODevice::WriteOnly) || u.write(QStringLiteral(" %1 \r\n").arg(alumnos).toLatin1()) < 0) return false;
    {
        // The block closes this Historial before the same store is opened directly below.
        // Registering a student here also leaves the class row that MontarEnServidor looks for.
        Historial h(carpeta, ajustes);  // creates the schema
        if (!h.AltaAlumno(1, Alumno(1))) return false;
    }
    // With a server the list files still come from here, and only the history is filled elsewhere.
    if (ajustes.EnServidor()) return MontarEnServidor(carpeta, alumnos, resultados, ajustes);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("montar"));
        db.setDatabaseName(carpeta + "/Historial.db");
        if (!db.open() || !db.transaction()) return false;
        // The three statements are prepared once and run again with new values, which avoids
        // parsing the SQL for each of the many rows.
        QSqlQuery a(db), r(db), t(db);
        // Student 1 is already in the table from the registration above, so a plain INSERT could
        // collide with that row; REPLACE overwrites it.
        a.prepare("INSERT OR REPLACE INTO alumnos(clave, orden, nombre, apellidos, alta) VALUES(?,?,?,?,?)");
        r.prepare("INSERT INTO resultados(alumno, fecha, modo, nivel, ejercicio, prueba, pulsaciones, errores, "
                  "segundos, ppm, porcen_error, superado) VALUES(?,?,1,?,?,0,500,?,200,?,?,1)");
        t.prepare("INSERT INTO teclas(resultado, esperado, tecleado, veces) VALUES(?,?,?,?)");
        for (int i = 1; i <= alumnos; ++i) {
            const FichaAlumno f = Alumno(i);
            for (const QVariant& v : {QVariant(i), QVariant(i), QVariant(FichaAlumno::SinBlancos(f.FNombre)),
                                      QVariant(FichaAlumno::SinBlancos(f.FApellidos)), QVariant(QStringLiteral("1-9-2026"))})
                a.addBindValue(v);
            if (!a.exec()) return false;
            for (int k = 0; k < resultados; ++k) {
                // Results are an hour apart from 9:00 on 1 September 2026, so dates grow with k: k
                // = 24 falls at 9:00 the next day.
                const QDateTime fecha = QDateTime(QDate(2026, 9, 1), QTime(9, 0)).addSecs(qint64(k) * 3600);
                // Speed grows and errors fall over the course, with the ups and downs of real days.
                const int ppm = 60 + 120 * k / std::max(1, resultados) + (k * 37 + i * 11) % 25;
                // Integer division makes the base fall from 6 in steps, and max keeps the
                // percentage from going below 0. With 100 results, k = 50 of student 1 gives 6 - 2
                // + 651 % 4 - 1 = 6.
                const int porcen = std::max(0, 6 - 5 * k / std::max(1, resultados) + (k * 13 + i) % 4 - 1);
                for (const QVariant& v : {QVariant(i), QVariant(fecha.toString(Qt::ISODate)), QVariant(1 + k % 30),
                                          QVariant(1 + k % 3), QVariant(k % 20), QVariant(ppm), QVariant(porcen)})
                    r.addBindValue(v);
                if (!r.exec()) return false;
                // The new row's id has to be taken before r runs again, since it ties the
                // keystroke rows below to this result.
                const qint64 id = r.lastInsertId().toLongLong();
                for (QChar c : QStringLiteral("asdfjklñgh qweruiop")) {
                    for (const QVariant& v : {QVariant(id), QVariant(int(c.unicode())), QVariant(int(c.unicode())), QVariant(9)})
                        t.addBindValue(v);
                    if (!t.exec()) return false;
                }
                // Each student misses a few keys of their own, more at first.
                const QString debiles = QStringLiteral("ñgqpo");
                // Student 1 misses g, q and p, typing l instead. With 100 results the counts are
                // 12, 9 and 6 at k = 0 and have dropped to 0, 1 and 2 at k = 99. max(1, ...)
                // avoids dividing by zero with fewer than four results.
                for (int d = 0; d < 3; ++d) {
                    const QChar c = debiles[(i + d) % debiles.size()];
                    for (const QVariant& v : {QVariant(id), QVariant(int(c.unicode())), QVariant(int(u'l')),
                                              QVariant((3 - d) * (resultados - k) / std::max(1, resultados / 4) + d)})
                        t.addBindValue(v);
                    if (!t.exec()) return false;
                }
            }
        }
        // Nothing written since transaction() is kept unless this succeeds; one commit for all
        // rows also spares a disk sync per row.
        if (!db.commit()) return false;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("montar"));
    return true;
}

// The median time of opening a window (`abrir`, false when it came out
// wrong) on a class of `alumnos` with `resultados` results each; negative on failure.
template <class F>
double MedirVentana(EscritorioFalso& escritorio, int alumnos, int resultados, const AjustesHistorial& ajustes,
                    F&& abrir) {
    QTemporaryDir dir;
    // The class is written before the Historial under test opens, and outside the timed part.
    if (!Montar(dir.path(), alumnos, resultados, ajustes)) return -1;
    Historial h(dir.path(), ajustes);
    Contexto ctx{escritorio, dir.path()};
    // The context only points to h, so a window opened by abrir must be gone before this function
    // returns; the callers keep theirs local to the lambda.
    ctx.historial = &h;
    std::vector<double> tiempos;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // The window is a local of abrir, so the time covers building, showing and destroying it.
        // All seven openings share one Historial.
        if (!abrir(ctx)) return -1;
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    return Mediana(tiempos);
}

// One of the writers: appends `n` results of student `alumno` from the
// moment `inicio` (ms since the epoch) on; prints the median time of one and
// how long all took.
int Escritor(const QString& carpeta, bool servidor, int alumno, int n, qint64 inicio) {
    // Only a flag is passed on the command line; a writer for the server chooses the settings
    // again itself, as main does.
    Historial h(carpeta, servidor ? AjustesHistorial::Elegir({}) : AjustesHistorial{});
    const FichaAlumno ficha = Alumno(alumno);
    if (!h.AltaAlumno(alumno, ficha)) return 1;  // connected and ready before the start
    // A writer that got ready after the agreed moment starts at once: max turns a negative wait
    // into 0, which msleep, taking an unsigned number, could not represent.
    QThread::msleep(std::max<qint64>(0, inicio - QDateTime::currentMSecsSinceEpoch()));
    std::vector<double> tiempos;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < n; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        if (const auto r = h.Anotar(alumno, ficha, Ejemplo(i)); !r) {
            std::fprintf(stderr, "%s\n", qPrintable(r.Error()));
            return 1;
        }
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // TreintaEscritores expects exactly these two numbers with one space between them, the median
    // first and the total second, both in milliseconds.
    std::printf("%f %f\n", Mediana(tiempos), total.nsecsElapsed() / 1e6);
    return 0;
}

// 30 writers at once, 50 results each: the median of their medians, the
// slowest one's total time, and results stored per second over it.
bool TreintaEscritores(const char* programa, const QString& nombre, bool servidor) {
    QTemporaryDir dir;
    const int kEscritores = 30, kResultados = 50;
    {
        Historial h(dir.path(), servidor ? AjustesHistorial::Elegir({}) : AjustesHistorial{});  // the schema, first
        if (!h.AltaAlumno(1, Alumno(1))) return false;
    }
    // The common start lies three seconds ahead, giving the processes time to launch and connect
    // so that they write together rather than one after another.
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 3000;
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 1; i <= kEscritores; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QString::fromLocal8Bit(programa),
                 {QStringLiteral("--escritor"), dir.path(), servidor ? QStringLiteral("1") : QStringLiteral("0"),
                  QString::number(i), QString::number(kResultados), QString::number(inicio)});
        procesos.push_back(std::move(p));
    }
    std::vector<double> medianas;
    double peor = 0;
    for (auto& p : procesos) {
        // Each wait is limited to 300 seconds. On a failure the function returns early, and
        // destroying the remaining QProcess objects kills the writers still running.
        if (!p->waitForFinished(300'000) || p->exitCode() != 0) {
            std::fprintf(stderr, "escritor: %s\n", p->readAllStandardError().constData());
            return false;
        }
        const QList<QByteArray> cifras = p->readAllStandardOutput().trimmed().split(' ');
        if (cifras.size() != 2) return false;
        medianas.push_back(cifras[0].toDouble());
        // The slowest writer's own total sets the rate, so process start-up is left out: 1,500
        // results over 3,000 ms would be 500 per second.
        peor = std::max(peor, cifras[1].toDouble());
    }
    std::printf("[%s] 30 copias anotando a la vez, 50 resultados cada una: mediana %.2f ms por resultado, "
                "%.0f ms la más lenta (%.0f resultados por segundo)\n",
                qPrintable(nombre), Mediana(medianas), peor, kEscritores * kResultados / (peor / 1000));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Handled before QApplication is built, because a writer shows no window and needs only the
    // core application. Seven arguments are the program name plus the six passed by
    // TreintaEscritores.
    if (argc == 7 && QByteArray(argv[1]) == "--escritor") {
        QCoreApplication nucleo(argc, argv);
        return Escritor(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "1", atoi(argv[4]), atoi(argv[5]),
                        QByteArray(argv[6]).toLongLong());
    }
    QApplication aplicacion(argc, argv);
    EscritorioFalso escritorio;

    // 24 students are exactly those with real-looking names in Alumno.
    if (argc > 2 && QByteArray(argv[1]) == "--montar") return Montar(QString::fromLocal8Bit(argv[2]), 24, 120) ? 0 : 5;
    if (argc > 1 && QByteArray(argv[1]) == "--mostrar") {
        QTemporaryDir dir;
        if (!Montar(dir.path(), 24, 120)) return 5;
        Historial h(dir.path());
        Contexto ctx{escritorio, dir.path()};
        ctx.historial = &h;
        frmProgresos progresos(ctx, nullptr, 1, Alumno(1));
        progresos.move(10, 10);
        progresos.show();
        frmResumenClase resumen(ctx, nullptr);
        resumen.move(620, 60);
        resumen.show();
        // The windows close by themselves after 40 seconds. They, the Historial and the temporary
        // folder are locals, so they last until exec returns.
        QTimer::singleShot(std::chrono::seconds(40), &aplicacion, &QApplication::quit);
        return aplicacion.exec();
    }

    QList<QPair<QString, AjustesHistorial>> destinos = {{QStringLiteral("SQLite"), AjustesHistorial{}}};
    // The server is measured only when one is configured and its settings carry no error;
    // otherwise just SQLite runs.
    if (const AjustesHistorial servidor = AjustesHistorial::Elegir({}); servidor.EnServidor() && servidor.error.isEmpty())
        destinos.append({QStringLiteral("PostgreSQL"), servidor});
    for (const auto& [nombre, ajustes] : destinos) {
        // n points into this array, so the array must be a named variable that lives as long as
        // the loop body.
        const QByteArray etiqueta = nombre.toUtf8();
        const char* n = etiqueta.constData();
        {
            QTemporaryDir dir;
            Historial h(dir.path(), ajustes);
            const FichaAlumno ana = Alumno(1);
            std::vector<double> tiempos;
            // The result is built before the clock starts, so only Anotar is timed. With 201 runs
            // the median is the value at index 100.
            for (int i = 0; i < 201; ++i) {
                const ResultadoHistorial r = Ejemplo(i);
                QElapsedTimer reloj;
                reloj.start();
                if (!h.Anotar(1, ana, r)) return 1;
                tiempos.push_back(reloj.nsecsElapsed() / 1e6);
            }
            std::printf("[%s] Anotar un resultado (con su commit): mediana %.2f ms (objetivo < 5 ms)\n", n,
                        Mediana(tiempos));
        }
        // processEvents lets the pending layout and paint events run inside the measured time, not
        // just the construction of the window.
        const double progresos = MedirVentana(escritorio, 1, 10000, ajustes, [](Contexto& ctx) {
            frmProgresos v(ctx, nullptr, 1, Alumno(1));
            v.show();
            QApplication::processEvents();
            return true;
        });
        // Each stage has its own exit code: 1 for appending, 2 for this window, 3 for the class
        // overview and 4 for the simultaneous writers.
        if (progresos < 0) return 2;
        std::printf("[%s] Abrir «Mis progresos» con 10.000 resultados: mediana %.1f ms (objetivo < 150 ms)\n", n,
                    progresos);
        const double resumen = MedirVentana(escritorio, 1000, 100, ajustes, [](Contexto& ctx) {
            frmResumenClase v(ctx, nullptr);
            v.show();
            QApplication::processEvents();
            // An overview counts only if it loaded all 1,000 rows and the last has a median speed,
            // so a half-filled window is not timed as a fast one. The size is tested before index
            // 999 is used.
            return v.Cargado() && v.Filas().size() == 1000 && !v.Filas()[999].MedianaPpm.isEmpty();
        });
        if (resumen < 0) return 3;
        std::printf("[%s] Resumen de la clase, 1.000 alumnos con 100 resultados: mediana %.1f ms (objetivo < 300 ms)\n",
                    n, resumen);
        // The writers are started from argv[0], the same executable, which recognises --escritor
        // at the top of main.
        if (!TreintaEscritores(argv[0], nombre, ajustes.EnServidor())) return 4;
    }
    return 0;
}
