// A whole classroom on one working folder: 30 copies of the program at once,
// each registering 3 students and storing 20 course steps with their results
// (a progress write and a history result each), through the real library and
// the real password hashing. Prints the wall time, how long changes waited
// for the folder's lock (median, p99, max), how long each kind of change held
// it, how long a result took to reach the history, and anything refused.
//
//   bench_aula [CARPETA]      (a new temporary folder when none is given)
#include "history/Historial.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CerrojoCarpeta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Together these expect 30 x 3 = 90 students in the list and, with nothing refused, 30 x 20 = 600
// delivered results.
constexpr int kCopias = 30;
constexpr int kAltas = 3;
constexpr int kResultados = 20;

// The copy number and the index both go into the name, so no two students share one: copy 4,
// student 2 is "C4A2".
FichaAlumno Alumno(int copia, int i) {
    return FichaAlumno::Nueva(QStringLiteral("C%1A%2").arg(copia).arg(i), QStringLiteral("Aula %1").arg(copia),
                              QStringLiteral("Calle %1").arg(i), {}, QStringLiteral("Colegio"), QStringLiteral("2º"),
                              QStringLiteral("16-12-2026"));
}

// One copy: prints "M kind wait hold" per lock taken, "H ms" per result,
// "R text" per refusal.
int Copia(const QString& carpeta, int copia, const QString& cola) {
    ArchivoAlumnos archivo(carpeta);
    Historial historial(carpeta);
    (void)historial.UsarCola(cola);
    int primero = 0;
    FichaAlumno ficha;
    // The parent reads the output line by line, so line breaks inside a message become spaces to
    // keep one refusal on one line.
    const auto rechazo = [](const QString& texto) { std::printf("R %s\n", qPrintable(QString(texto).replace(u'\n', u' '))); };
    // A refused registration is reported and skipped. Only the first student goes on to store
    // results; if that one is refused, primero stays 0 and the second loop does not run.
    for (int i = 1; i <= kAltas; ++i) {
        const FichaAlumno nueva = Alumno(copia, i);
        const auto n = archivo.AltaFicha(nueva, QStringLiteral("clave%1").arg(i));
        if (!n) {
            rechazo(n.Error());
            continue;
        }
        if (auto r = historial.AltaAlumno(*n, nueva); !r) rechazo(r.Error());
        // The comma joins both assignments under the if, so the number and the record of the first
        // student are kept together.
        if (i == 1) primero = *n, ficha = nueva;
    }
    // Every three results move up one level: k = 1 is level 1 exercise 1, k = 4 is level 2
    // exercise 1, and k = 20 is level 7 exercise 2. The progress write and the history result use
    // the same sum.
    for (int k = 1; k <= kResultados && primero > 0; ++k) {
        if (auto r = archivo.GrabarProgreso(primero, ficha, CambioProgreso{1 + (k - 1) / 3, 1 + (k - 1) % 3, {}}); !r)
            rechazo(r.Error());
        ResultadoHistorial resultado;
        resultado.Nivel = 1 + (k - 1) / 3;
        resultado.Ejercicio = 1 + (k - 1) % 3;
        resultado.Ppm = 100 + k;
        for (QChar c : QStringLiteral("asdf ñlkj")) resultado.Teclas.Anotar(c, c);
        QElapsedTimer reloj;
        reloj.start();
        const Historial::Recibo recibo = historial.Entregar(primero, ficha, resultado);
        std::printf("H %.3f\n", reloj.nsecsElapsed() / 1e6);
        // Any state other than Guardado counts as a refusal, although its time has already been
        // printed and enters the statistics.
        if (recibo.estado != Historial::Entrega::Guardado) rechazo(QStringLiteral("historial: ") + recibo.error);
    }
    // Spaces in the kind become underscores because the parent splits the line at spaces and
    // accepts an M line only with exactly four fields.
    for (const CerrojoCarpeta::Medida& m : CerrojoCarpeta::Medidas())
        std::printf("M %s %.3f %.3f\n", qPrintable(QString(m.tipo).replace(u' ', u'_')), m.esperaMs, m.retencionMs);
    return 0;
}

// Takes the nearest position in the sorted values, without interpolating. For 600 values p99 is
// 0.99 x 599 + 0.5 = 593.51, so index 593. An empty vector gives 0.
double Percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void Linea(const char* que, const std::vector<double>& v) {
    // max_element on an empty vector returns end(), which must not be dereferenced, hence the
    // separate 0.
    std::printf("  %-22s n=%4zu  mediana %8.2f ms  p99 %8.2f ms  max %8.2f ms\n", que, v.size(), Percentil(v, 0.5),
                Percentil(v, 0.99), v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    // The program starts itself again for each copy; these five arguments tell a copy from the
    // parent and must match the list passed to start below.
    if (args.size() == 5 && args[1] == QLatin1String("--copia")) return Copia(args[2], args[3].toInt(), args[4]);

    // Both folders live until main returns, after all copies have been waited for. Each copy gets
    // its own queue path inside colas.
    QTemporaryDir temporal, colas;
    const QString carpeta = args.size() > 1 ? args[1] : temporal.path();
    QElapsedTimer reloj;
    reloj.start();
    std::vector<std::unique_ptr<QProcess>> copias;
    for (int i = 1; i <= kCopias; ++i) {
        auto p = std::make_unique<QProcess>();
        // Error output of the copies goes straight to the parent's, while standard output stays
        // readable here for the M, H and R lines.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(aplicacion.applicationFilePath(),
                 {QStringLiteral("--copia"), carpeta, QString::number(i), colas.filePath(QStringLiteral("cola%1").arg(i))});
        copias.push_back(std::move(p));
    }
    QMap<QString, std::vector<double>> esperas, retenciones;
    std::vector<double> todas, historial;
    QStringList rechazos;
    // All copies are already running by now, so waiting for them in starting order does not make
    // them take turns.
    for (const auto& p : copias) {
        p->waitForFinished(-1);
        for (const QByteArray& linea : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> c = linea.split(' ');
            if (c.value(0) == "M" && c.size() == 4) {
                const QString tipo = QString::fromUtf8(c[1]);
                esperas[tipo].push_back(c[2].toDouble());
                todas.push_back(c[2].toDouble());
                // A negative hold time marks a lock that was not obtained: its wait still counts
                // above, but it is listed as a refusal instead of entering the hold times.
                if (c[3].toDouble() >= 0) retenciones[tipo].push_back(c[3].toDouble());
                else rechazos << QStringLiteral("cerrojo no tomado (%1)").arg(tipo);
            } else if (c.value(0) == "H" && c.size() == 2) {
                historial.push_back(c[1].toDouble());
            } else if (c.value(0) == "R") {
                rechazos << QString::fromUtf8(linea.mid(2));
            }
        }
    }
    // The wall time covers starting the processes and reading their output as well as the work
    // itself.
    const double pared = reloj.nsecsElapsed() / 1e9;

    const auto cuenta = ArchivoAlumnos(carpeta).LeerUltimo();
    std::printf("bench_aula: %d copias x (%d altas + %d resultados con su progreso)\n", kCopias, kAltas, kResultados);
    std::printf("  tiempo total          %.2f s\n", pared);
    std::printf("  alumnos en la lista   %d (esperados %d)\n", cuenta ? *cuenta : -1, kCopias * kAltas);
    std::printf("espera del cerrojo de la carpeta\n");
    Linea("todas", todas);
    for (auto it = esperas.cbegin(); it != esperas.cend(); ++it) Linea(qPrintable(it.key()), it.value());
    std::printf("tiempo con el cerrojo tomado, por clase de cambio\n");
    for (auto it = retenciones.cbegin(); it != retenciones.cend(); ++it) Linea(qPrintable(it.key()), it.value());
    std::printf("resultado entregado al historial\n");
    Linea("resultado", historial);
    std::printf("rechazados: %lld\n", static_cast<long long>(rechazos.size()));
    for (const QString& r : rechazos.mid(0, 10)) std::printf("  %s\n", qPrintable(r));
    // Success needs no refusals and a readable count of exactly 90, so a folder given on the
    // command line must start without students.
    return rechazos.isEmpty() && cuenta && *cuenta == kCopias * kAltas ? 0 : 1;
}
