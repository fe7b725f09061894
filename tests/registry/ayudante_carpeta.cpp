// A second copy of the program at work on a folder, for the tests that need
// separate processes:
//   ayudante_carpeta alta CARPETA PREFIJO N   registers N students PREFIJO1..PREFIJON
//   ayudante_carpeta archivar CARPETA PREFIJO N   archives N custom lines PREFIJO1..PREFIJON
//   ayudante_carpeta retener CARPETA          takes the folder's lock and keeps it
//   ayudante_carpeta tomar CARPETA MS         waits up to MS ms for the folder's lock; prints "tomado"
//                                             (exit 0) or why not (exit 1)
//   ayudante_carpeta borrar CARPETA N         deletes student N
//   ayudante_carpeta preparar CARPETA         prepares the folder for a first start
//   ayudante_carpeta aula CARPETA PREFIJO COLA   a student's session: registers PREFIJO1, stores two
//                                             course steps with their results, archives a line
//   ayudante_carpeta migrar CARPETA [PARADA]  the start's revision, printing "hechas total" lines;
//                                             with PARADA, it stops there and waits to be killed
// "aula" and "migrar" hash at the tests' low cost.
#include "AlumnoConcurrente.h"
#include "history/Historial.h"
#include "practice/ArchivoPersonal.h"
#include "registry/ArchivoAlumnos.h"
#include "registry/CarpetaTrabajo.h"
#include "registry/CerrojoCarpeta.h"
#include "registry/Verificadores.h"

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
    if (args.size() == 4 && args[1] == QLatin1String("tomar")) {
        const CerrojoCarpeta cerrojo(args[2], "prueba", std::chrono::milliseconds(args[3].toInt()));
        std::puts(cerrojo ? "tomado" : qUtf8Printable(cerrojo.Error()));
        return cerrojo ? 0 : 1;
    }
    if (args.size() == 4 && args[1] == QLatin1String("borrar")) {
        const auto borrado = ArchivoAlumnos(args[2]).BorrarFicha(args[3].toInt());
        if (borrado) return 0;
        std::fprintf(stderr, "%s\n", qUtf8Printable(borrado.Error()));
        return 1;
    }
    if (args.size() == 5 && args[1] == QLatin1String("aula")) {
        Verificadores::UsarCoste({1, 8192});
        const QString carpeta = args[2];
        const QString prefijo = args[3];
        const auto fallar = [](const QString& texto) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(texto));
            return 1;
        };
        ArchivoAlumnos archivo(carpeta);
        const FichaAlumno ficha = AlumnoConcurrente(prefijo, 1);
        const auto n = archivo.AltaFicha(ficha, ClaveConcurrente(prefijo, 1));
        if (!n) return fallar(n.Error());
        Historial historial(carpeta);
        (void)historial.UsarCola(args[4]);
        if (auto r = historial.AltaAlumno(*n, ficha); !r) return fallar(r.Error());
        for (int paso = 1; paso <= 2; ++paso) {
            if (auto r = archivo.GrabarProgreso(*n, ficha, CambioProgreso{1 + paso, 2, {}}); !r) return fallar(r.Error());
            ResultadoHistorial resultado;
            resultado.Nivel = paso;
            resultado.Ejercicio = 1;
            resultado.Ppm = 100 + paso;
            resultado.Superado = true;
            resultado.Teclas.Anotar(u'a', u'a');
            const Historial::Recibo recibo = historial.Entregar(*n, ficha, resultado);
            if (recibo.estado != Historial::Entrega::Guardado) return fallar(QStringLiteral("pendiente: ") + recibo.error);
        }
        const auto archivada = ArchivoPersonal(carpeta).ArchivarPersonal(LineaConcurrente(prefijo, 1));
        if (!archivada) return fallar(archivada.Error());
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("migrar")) {
        Verificadores::UsarCoste({1, 8192});
        const int parada = args.size() == 4 ? args[3].toInt() : -1;
        const auto revisado = ArchivoAlumnos(args[2]).Revisar([&](int hechas, int total) {
            std::printf("%d %d\n", hechas, total);
            std::fflush(stdout);
            if (parada >= 0 && hechas >= parada)
                for (;;) QThread::sleep(60);
            return true;
        });
        if (revisado) return 0;
        std::fprintf(stderr, "%s\n", qUtf8Printable(revisado.Error()));
        return 1;
    }
    if (args.size() == 3 && args[1] == QLatin1String("preparar")) {
        const auto preparada = CarpetaTrabajo::Preparar(args[2]);
        if (preparada) return 0;
        std::fprintf(stderr, "%s\n", qUtf8Printable(preparada.Error()));
        return 1;
    }
    return 2;
}
