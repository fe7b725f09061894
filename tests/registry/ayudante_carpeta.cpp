// A second copy of the program at work on a folder, for the tests that need
// separate processes:
//   ayudante_carpeta alta CARPETA PREFIJO N   registers N students PREFIJO1..PREFIJON
//   ayudante_carpeta archivar CARPETA PREFIJO N   archives N custom lines PREFIJO1..PREFIJON
//   ayudante_carpeta retener CARPETA          takes the folder's lock and keeps it
//   ayudante_carpeta preparar CARPETA         prepares the folder for a first start
#include "AlumnoConcurrente.h"
#include "practice/ArchivoPersonal.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "registry/CerrojoCarpeta.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = aplicacion.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("alta")) {
        ArchivoAlumnos archivo(args[2]);
        for (int i = 1; i <= args[4].toInt(); ++i) {
            const auto n = archivo.AltaFicha(AlumnoConcurrente(args[3], i), ClaveConcurrente(args[3], i));
            if (!n) {
                std::fprintf(stderr, "%s\n", qUtf8Printable(n.Error()));
                return 1;
            }
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("archivar")) {
        ArchivoPersonal archivo(args[2]);
        for (int i = 1; i <= args[4].toInt(); ++i) {
            const auto n = archivo.ArchivarPersonal(LineaConcurrente(args[3], i));
            if (!n) {
                std::fprintf(stderr, "%s\n", qUtf8Printable(n.Error()));
                return 1;
            }
        }
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("retener")) {
        const CerrojoCarpeta cerrojo(args[2]);
        if (!cerrojo) return 1;
        std::puts("tomado");
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    }
    if (args.size() == 3 && args[1] == QLatin1String("preparar")) {
        const auto preparada = CarpetaTrabajo::Preparar(args[2]);
        if (preparada) return 0;
        std::fprintf(stderr, "%s\n", qUtf8Printable(preparada.Error()));
        return 1;
    }
    return 2;
}
