// Leaves N results waiting in this account's queue for a working folder, by
// the program's own path: one student registered, then the folder's history
// refuses every write (a directory stands where Historial.db was) while N
// results are handed to it, so each one joins the queue as in a real run;
// then the history is put back. The next start of Pulsaria2 on that folder,
// under the same account, finds the N results waiting.
//
//   llenar_cola CARPETA N       prints how long queueing took (all, the last 100)
//   llenar_cola --contar CARPETA  prints how many results the history holds
//                                 and how many still wait
#include "history/Historial.h"
#include "registry/ArchivoAlumnos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

FichaAlumno Alumno() {
    return FichaAlumno::Nueva(QStringLiteral("Lucía"), QStringLiteral("Cola Larga"), QStringLiteral("Calle 1"), {},
                              QStringLiteral("Colegio"), QStringLiteral("2º"), QStringLiteral("16-12-2026"));
}

// The student's record as the program reads it.
bool Leer(const QString& carpeta, FichaAlumno* ficha) {
    const auto fichas = ArchivoAlumnos(carpeta).LeerFichas();
    if (!fichas || fichas->size() != 1) return false;
    *ficha = fichas->first();
    return true;
}

int Contar(const QString& carpeta) {
    FichaAlumno ficha;
    if (!Leer(carpeta, &ficha)) return 1;
    Historial historial(carpeta);
    const auto resultados = historial.Resultados(1, ficha);
    const auto cola = historial.UsarCola(ColaHistorial::RutaPara(carpeta));
    std::printf("%lld %lld\n", resultados ? static_cast<long long>(resultados->size()) : -1LL,
                cola ? static_cast<long long>(historial.Cola().Pendientes().size()) : -1LL);
    return resultados && cola ? 0 : 1;
}

int Llenar(const QString& carpeta, int n) {
    const FichaAlumno nueva = Alumno();
    const auto orden = ArchivoAlumnos(carpeta).AltaFicha(nueva, QStringLiteral("clave1"));
    if (!orden || *orden != 1) {
        std::fprintf(stderr, "llenar_cola: the student was not registered\n");
        return 1;
    }
    FichaAlumno ficha;
    if (!Leer(carpeta, &ficha)) return 1;
    {
        Historial historial(carpeta);
        if (auto r = historial.AltaAlumno(1, ficha); !r) {
            std::fprintf(stderr, "llenar_cola: %s\n", qPrintable(r.Error()));
            return 1;
        }
    }
    QDir dir(carpeta);
    const QString db = Historial::NombreArchivo, aparte = Historial::NombreArchivo + QStringLiteral(".aparte");
    if (!dir.rename(db, aparte) || !dir.mkdir(db)) return 1;
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimos = 0;
    int encolados = 0;
    {
        Historial historial(carpeta);
        if (auto r = historial.UsarCola(ColaHistorial::RutaPara(carpeta)); !r) {
            std::fprintf(stderr, "llenar_cola: %s\n", qPrintable(r.Error()));
            return 1;
        }
        for (int k = 1; k <= n; ++k) {
            if (k == n - 99) ultimos = reloj.elapsed();
            ResultadoHistorial r;
            r.Nivel = 1 + (k - 1) % 20;
            r.Ejercicio = 1 + (k - 1) % 3;
            r.Pulsaciones = 300 + k % 50;
            r.Errores = k % 7;
            r.Segundos = 60;
            r.Ppm = 100 + k % 90;
            r.PorcenError = k % 7;
            r.Superado = k % 2 == 0;
            for (QChar c : QStringLiteral("asdf ñlkj")) r.Teclas.Anotar(c, c);
            r.Teclas.Anotar(u'a', u's');
            const Historial::Recibo recibo = historial.Entregar(1, ficha, r);
            if (recibo.estado == Historial::Entrega::Pendiente) ++encolados;
        }
        encolados = historial.Cola().Pendientes().size() == n ? encolados : -1;
    }
    const qint64 total = reloj.elapsed();
    if (!dir.rmdir(db) || !dir.rename(aparte, db)) return 1;
    std::printf("%d results queued in %.1f s (the last 100: %.1f ms each)\n", encolados, total / 1000.0,
                n >= 100 ? double(total - ultimos) / 100 : 0.0);
    return encolados == n ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    // The program's account files are found under its own name.
    QCoreApplication::setApplicationName(QStringLiteral("Pulsaria2"));
    const QStringList args = aplicacion.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--contar")) return Contar(args[2]);
    if (args.size() == 3) return Llenar(args[1], args[2].toInt());
    std::fprintf(stderr, "usage: llenar_cola CARPETA N | llenar_cola --contar CARPETA\n");
    return 2;
}
