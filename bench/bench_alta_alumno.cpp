// Registers one student ("Ana Ruiz", password given) in a working folder, so
// that benchmarks of the real program can log in at once.
#include "registry/ArchivoAlumnos.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: bench_alta_alumno CARPETA CLAVE\n");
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
    return 0;
}
