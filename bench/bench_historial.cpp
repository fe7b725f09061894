// The results history: appending one result (commit included), opening
// "Mis progresos" for a student with 10,000 results, and opening the class
// overview of 1,000 students with 100 results each (offscreen). Prints the
// median of several runs of each. With --mostrar, shows both windows filled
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
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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
    const bool nombrado = i <= nombres.size() * 2;
    FichaAlumno f = FichaAlumno::Nueva(
        nombrado ? nombres[(i - 1) % nombres.size()] : QStringLiteral("Alumno%1").arg(i),
        nombrado ? apellidos[(i * 5) % apellidos.size()] : QStringLiteral("Apellido%1").arg(i), {}, {}, {}, {},
        QStringLiteral("1-9-2026"));
    const int nivel = 1 + (i * 7) % 30;
    f.FNivel = FichaAlumno::TextoProgreso(nivel);
    f.FEjercicio = FichaAlumno::TextoProgreso(1 + i % 3);
    f.FPrueba = FichaAlumno::TextoProgreso(nivel == 30 ? 1 + i % 29 : 0);
    return f;
}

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
    for (int k = 0; k < 9; ++k)
        for (int j = 0; j < linea.size(); ++j) r.Teclas.Anotar(linea[j], (j + k + i) % 97 ? linea[j] : QChar(u'x'));
    return r;
}

// Students and results written straight into the files, in one transaction.
bool Montar(const QString& carpeta, int alumnos, int resultados) {
    QByteArray lista;
    for (int i = 1; i <= alumnos; ++i) lista += Alumno(i).Bytes();
    QFile l(carpeta + "/Lista.rnd"), u(carpeta + "/Ultimo.dat");
    if (!l.open(QIODevice::WriteOnly) || l.write(lista) != lista.size()) return false;
    if (!u.open(QIODevice::WriteOnly) || u.write(QStringLiteral(" %1 \r\n").arg(alumnos).toLatin1()) < 0) return false;
    {
        Historial h(carpeta);  // creates the schema
        if (!h.AltaAlumno(1, Alumno(1))) return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("montar"));
        db.setDatabaseName(carpeta + "/Historial.db");
        if (!db.open() || !db.transaction()) return false;
        QSqlQuery a(db), r(db), t(db);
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
                const QDateTime fecha = QDateTime(QDate(2026, 9, 1), QTime(9, 0)).addSecs(qint64(k) * 3600);
                // Speed grows and errors fall over the course, with the ups and downs of real days.
                const int ppm = 60 + 120 * k / std::max(1, resultados) + (k * 37 + i * 11) % 25;
                const int porcen = std::max(0, 6 - 5 * k / std::max(1, resultados) + (k * 13 + i) % 4 - 1);
                for (const QVariant& v : {QVariant(i), QVariant(fecha.toString(Qt::ISODate)), QVariant(1 + k % 30),
                                          QVariant(1 + k % 3), QVariant(k % 20), QVariant(ppm), QVariant(porcen)})
                    r.addBindValue(v);
                if (!r.exec()) return false;
                const qint64 id = r.lastInsertId().toLongLong();
                for (QChar c : QStringLiteral("asdfjklñgh qweruiop")) {
                    for (const QVariant& v : {QVariant(id), QVariant(int(c.unicode())), QVariant(int(c.unicode())), QVariant(9)})
                        t.addBindValue(v);
                    if (!t.exec()) return false;
                }
                // Each student misses a few keys of their own, more at first.
                const QString debiles = QStringLiteral("ñgqpo");
                for (int d = 0; d < 3; ++d) {
                    const QChar c = debiles[(i + d) % debiles.size()];
                    for (const QVariant& v : {QVariant(id), QVariant(int(c.unicode())), QVariant(int(u'l')),
                                              QVariant((3 - d) * (resultados - k) / std::max(1, resultados / 4) + d)})
                        t.addBindValue(v);
                    if (!t.exec()) return false;
                }
            }
        }
        if (!db.commit()) return false;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("montar"));
    return true;
}

// The median time of opening a window (`abrir`, false when it came out
// wrong) on a class of `alumnos` with `resultados` results each; negative on failure.
template <class F>
double MedirVentana(EscritorioFalso& escritorio, int alumnos, int resultados, F&& abrir) {
    QTemporaryDir dir;
    if (!Montar(dir.path(), alumnos, resultados)) return -1;
    Historial h(dir.path());
    Contexto ctx{escritorio, dir.path()};
    ctx.historial = &h;
    std::vector<double> tiempos;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        if (!abrir(ctx)) return -1;
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    return Mediana(tiempos);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    EscritorioFalso escritorio;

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
        QTimer::singleShot(std::chrono::seconds(40), &aplicacion, &QApplication::quit);
        return aplicacion.exec();
    }

    {
        QTemporaryDir dir;
        Historial h(dir.path());
        const FichaAlumno ana = Alumno(1);
        std::vector<double> tiempos;
        for (int i = 0; i < 201; ++i) {
            const ResultadoHistorial r = Ejemplo(i);
            QElapsedTimer reloj;
            reloj.start();
            if (!h.Anotar(1, ana, r)) return 1;
            tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        }
        std::printf("Anotar un resultado (con su commit): mediana %.2f ms (objetivo < 5 ms)\n", Mediana(tiempos));
    }
    const double progresos = MedirVentana(escritorio, 1, 10000, [](Contexto& ctx) {
        frmProgresos v(ctx, nullptr, 1, Alumno(1));
        v.show();
        QApplication::processEvents();
        return true;
    });
    if (progresos < 0) return 2;
    std::printf("Abrir «Mis progresos» con 10.000 resultados: mediana %.1f ms (objetivo < 150 ms)\n", progresos);
    const double resumen = MedirVentana(escritorio, 1000, 100, [](Contexto& ctx) {
        frmResumenClase v(ctx, nullptr);
        v.show();
        QApplication::processEvents();
        return v.Cargado() && v.Filas().size() == 1000 && !v.Filas()[999].MedianaPpm.isEmpty();
    });
    if (resumen < 0) return 3;
    std::printf("Resumen de la clase, 1.000 alumnos con 100 resultados: mediana %.1f ms (objetivo < 300 ms)\n",
                resumen);
    return 0;
}
