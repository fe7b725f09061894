// Registers one student ("Ana Ruiz", password given) in a working folder, so
// that benchmarks of the real program can log in at once; with a test number
// the student is placed at that speed test.
#include "registry/ArchivoAlumnos.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: bench_alta_alumno CARPETA CLAVE [PRUEBA]\n");
        return 2;
    }
    ArchivoAlumnos archivo(QString::fromLocal8Bit(argv[1]));
    const auto n = archivo.AltaFicha(FichaAlumno::Nueva(QStringLiteral("Ana"), QStringLiteral("Ruiz"), {}, {}, {}, {},
                                                        QStringLiteral("16-12-2026")),
                                     QString::fromLocal8Bit(argv[2]));
    if (!n) {
        std::fprintf(stderr, "%s\n", qPrintable(n.Error()));
        return 1;
    }
    if (argc == 4) {
        const auto r = archivo.GrabarProgreso(*n, *archivo.LeerFicha(*n), CambioProgreso{30, 3, std::atoi(argv[3])});
        if (!r) {
            std::fprintf(stderr, "%s\n", qPrintable(r.Error()));
            return 1;
        }
    }
    return 0;
}
